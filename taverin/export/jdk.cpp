// JDK level detection and Java string escaping.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "taverin/export/java.h"
#include "taverin/export/outsideformats.h"

namespace {

constexpr size_t kVersionBytes = 260;
// Larger numbers are no version; the cap keeps the code inside 32 bits.
constexpr long kMaxVersionNumber = 999999;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

long readNumber(const char* p) {
  long n = 0;
  while (isDigit(*p)) {
    if (n < kMaxVersionNumber) n = n * 10 + (*p - '0');
    if (n > kMaxVersionNumber) n = kMaxVersionNumber;
    ++p;
  }
  return n;
}

}  // namespace

int ParseJDKVersion(const char* text, size_t length) {
  // Room past the examined bytes: the cursor steps two characters at a time.
  char buffer[kVersionBytes + 4] = {};
  if (length > kVersionBytes) length = kVersionBytes;
  if (text && length) memcpy(buffer, text, length);
  const char* end = buffer + strnlen(buffer, kVersionBytes);
  const char* cursor = buffer;
  while (cursor < end && !isDigit(*cursor)) ++cursor;

  long code = 0;
  for (int field = 1; field <= 3 && cursor < end && isDigit(*cursor); ++field) {
    long number = readNumber(cursor);
    if (field == 1)
      code = number * 1000;
    else if (field == 2)
      code += number * 100;
    else
      code += number;
    cursor += 2;  // one digit and one separator
  }
  return static_cast<int>(code);
}

int GetCurrentJDKVersion() {
  const char* tmp = hostGetEnv("TMP");
  if (!tmp) return kJdk116;

  // "java -version" reports on its error stream; it goes to a private file
  // of our own rather than a fixed name another process could plant. A
  // run killed while java ran left its file behind.
  hostRemoveTempLeftovers(tmp, "taverin");
  std::string tempPath;
  if (hostCreateTempFile(tmp, "taverin", &tempPath) != kKernelOk) return kJdk116;

  int status = 0;
  uint32_t rc = hostRunProgram({"java", "-version"}, "/dev/null", tempPath.c_str(), &status);
  if (rc != kKernelOk) {
    hostDeleteFile(tempPath.c_str());
    return kJdk116;
  }

  HFILE file = kNoFile;
  if (hostOpenFile(tempPath.c_str(), &file, kOpenIfExists | kFailIfNew,
                   kAccessRead | kShareDenyNone | kNoInherit) != kKernelOk) {
    hostDeleteFile(tempPath.c_str());
    return ParseJDKVersion("1.1.6", 5);
  }
  char text[kVersionBytes] = {};
  size_t got = 0;
  hostReadFile(file, text, sizeof text, &got);
  hostCloseFile(file);
  hostDeleteFile(tempPath.c_str());
  return ParseJDKVersion(text, got);
}

char* ConvertToUniEscapes(const UniChar* text, char* out) {
  char* p = out;
  *p = 0;
  if (!text) return p;
  for (; *text; ++text) {
    UniChar c = *text;
    if (c == u'"' || c == u'\\') {
      *p++ = '\\';
      *p++ = static_cast<char>(c);
    } else if (c >= 0x20 && c <= 0x7E) {
      *p++ = static_cast<char>(c);
    } else if (c == u'\n' || c == u'\r') {
      // javac turns \u000a into a line end before it reads the literal.
      *p++ = '\\';
      *p++ = c == u'\n' ? 'n' : 'r';
    } else {
      snprintf(p, 7, "\\u%04x", static_cast<unsigned>(c));
      p += 6;
    }
  }
  *p = 0;
  return p;
}

void AppendUniEscapes(std::string& out, const UniChar* text) {
  if (!text) return;
  static const char kHex[] = "0123456789abcdef";
  for (; *text; ++text) {
    UniChar c = *text;
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else if (c == u'\n' || c == u'\r') {
      out += c == u'\n' ? "\\n" : "\\r";
    } else {
      char esc[6] = {'\\', 'u', kHex[(c >> 12) & 0xF], kHex[(c >> 8) & 0xF], kHex[(c >> 4) & 0xF],
                     kHex[c & 0xF]};
      out.append(esc, 6);
    }
  }
}

namespace {

void appendItem(int item, LocaleObject locale, std::string& text) {
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, item, &value) == kLocaleOk && value) AppendUniEscapes(text, value);
  if (value) freeHostMemory(value);
}

}  // namespace

std::u16string JavaDateFormatPattern(const std::u16string& pattern) {
  // The letters java.text.SimpleDateFormat takes.
  static const char16_t kKnown[] = u"GyYMLwWDdFEuaHkKhmsSzZX";
  std::u16string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size();) {
    char16_t c = pattern[i];
    if (c == u'\'') {
      quoted = !quoted;
      out += c;
      ++i;
      continue;
    }
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (quoted || !letter || std::u16string_view(kKnown).find(c) != std::u16string_view::npos) {
      out += c;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    i += run;
    switch (c) {
      case u't':  // the day-half marker's letter form ("tt")
      case u'B':  // flexible day periods
      case u'b':  // am, pm, noon, midnight
        out += u'a';
        break;
      case u'c':  // day of the week, stand-alone or local
      case u'e':
        out.append(run, run < 3 ? u'u' : u'E');
        break;
      case u'v':  // zone names
      case u'V':
      case u'O':
        out.append(run >= 4 ? 4 : 1, u'z');
        break;
      case u'x':
        out.append(run, u'X');
        break;
      case u'U':  // cyclic and related years
      case u'r':
        out.append(run, u'y');
        break;
      default:
        // No near letter: kept as literal text.
        out += u'\'';
        out.append(run, c);
        out += u'\'';
        break;
    }
  }
  return out;
}

void WriteJavaItem(int item, LocaleObject locale, std::string& text) {
  text += "\t\t\"";
  appendItem(item, locale, text);
  text += "\",\n";
}

void WriteJavaDatePattern(int item, LocaleObject locale, std::string& text) {
  UniChar* value = nullptr;
  std::u16string pattern;
  if (queryLocaleItem(locale, item, &value) == kLocaleOk && value) pattern = value;
  if (value) freeHostMemory(value);
  // The letter form's day names ("ddd") would be a day of the month to
  // java.text.
  AppendUniEscapes(text, JavaDateFormatPattern(CldrDatePattern(pattern)).c_str());
}

void WriteJavaItem116(int item, LocaleObject locale, std::string& text) {
  text += "\"";
  appendItem(item, locale, text);
  text += "\"";
}
