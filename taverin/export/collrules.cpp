// The collation rules data file "taverin.dat": sections of Java collation
// rules, one per language list, found by a key taken from the locale.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/kernel/settings.h"
#include "taverin/common/items.h"
#include "taverin/export/java.h"

// Filled by the first parse that reads the file and kept for the rest of the process. The start
// pointers that parse hands out point into it, so it must not be freed or moved while one is in
// use.
char* uchFileInputData = nullptr;
// Bytes really read, without the NUL that parse puts behind them.
size_t uchFileInputSize = 0;

namespace {

constexpr const char kDataFileName[] = "taverin.dat";

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool startsWith(const char* p, const char* end, std::string_view prefix) {
  return static_cast<size_t>(end - p) >= prefix.size() &&
         memcmp(p, prefix.data(), prefix.size()) == 0;
}

// Comments run to the next carriage return; a last line without one ends
// the data.
const char* skipCommentsIn(const char* p, const char* end) {
  for (;;) {
    while (p < end && isSpace(*p)) ++p;
    if (!startsWith(p, end, "//") && !startsWith(p, end, "/*")) return p;
    const void* cr = memchr(p, '\r', static_cast<size_t>(end - p));
    p = cr ? static_cast<const char*>(cr) : end;
  }
}

const char* find(const char* from, const char* end, std::string_view what) {
  std::string_view hay(from, static_cast<size_t>(end - from));
  size_t at = hay.find(what);
  return at == std::string_view::npos ? nullptr : from + at;
}

}  // namespace

void skipComments(const char** position) {
  if (!position || !*position) return;
  *position = skipCommentsIn(*position, *position + strlen(*position));
}

// Walks the data header by header: "[lang=" with its list up to the carriage return, then
// "[begin]", the rules and "[end]", with blanks and comments allowed between these parts. The key
// may stand anywhere in the list, compared byte for byte, and the first section that has it wins.
// Without a match length stays 0.
void FindCollationSection(const char* contents, size_t size, const char* key,
                          const char** start, size_t* length) {
  *start = nullptr;
  *length = 0;
  if (!contents || !key || !*key) return;
  const char* end = contents + size;
  const char* pos = skipCommentsIn(contents, end);
  const char* header = find(pos, end, "[lang=");
  while (header) {
    const char* listStart = header + 6;
    const char* cr = find(header, end, "\r");
    if (!cr) return;
    std::string_view list(listStart, static_cast<size_t>(cr - listStart));
    pos = skipCommentsIn(cr, end);
    if (!list.empty() && startsWith(pos, end, "[begin]")) {
      const char* sectionEnd = find(pos, end, "[end]");
      if (!sectionEnd) return;
      if (list.find(key) != std::string_view::npos) {
        // Seven characters of "[begin]" and two for its line end. In "[begin][end]" this would
        // land two characters past the start of "[end]", so the section is taken as empty.
        const char* text = pos + 9;
        *start = text < sectionEnd ? text : sectionEnd;
        *length = static_cast<size_t>(sectionEnd - *start);
        return;
      }
      pos = sectionEnd + 5;
    }
    // Comments go first, so that a "[lang=" inside one here is not taken for a header.
    pos = skipCommentsIn(pos, end);
    header = find(pos, end, "[lang=");
  }
}

// A negative handle returns 1 before start and length are set, so callers must set them
// beforehand. Once the data is loaded, the handle is checked but no longer read.
int parse(HFILE file, const UniChar* key, const char** start, size_t* length) {
  if (file < 0) return 1;
  *start = nullptr;
  *length = 0;
  if (!key || !*key) return 0;

  std::u16string lower(key);
  uniStrlwr(lower.data());
  std::string key8;
  // The search is by single lower-case bytes: u"zh_TW" is looked up as "zh_tw".
  for (UniChar c : lower) key8 += static_cast<char>(c & 0xFF);

  int status = 0;
  if (!uchFileInputData) {
    // Read once per process; a failed read is not retried and leaves what
    // was read (or nothing) to search.
    uint64_t size = 0;
    status = static_cast<int>(hostFileSize(file, &size));
    // At SIZE_MAX the extra byte for the NUL would wrap the allocation size to 0.
    if (status != 0 || size >= SIZE_MAX) size = 0;
    uchFileInputData = static_cast<char*>(calloc(static_cast<size_t>(size) + 1, 1));
    if (!uchFileInputData) return kKernelNoMemory;
    size_t got = 0;
    if (size) status = static_cast<int>(hostReadFile(file, uchFileInputData, size, &got));
    uchFileInputSize = got;
    uchFileInputData[got] = 0;
  }
  FindCollationSection(uchFileInputData, uchFileInputSize, key8.c_str(), start, length);
  return status;
}

// Takes the collation language, or the locale's language when that item fails or is empty. For
// Chinese the country is added, so "zh" with "TW" gives "zh_TW"; without a country the key is
// "zh_".
std::u16string ChooseCollationKey(LocaleObject locale) {
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, CollationLanguage, &value) != kLocaleOk || !value || !*value) {
    if (value) freeHostMemory(value);
    value = nullptr;
    if (queryLocaleItem(locale, LanguageCode, &value) != kLocaleOk) value = nullptr;
  }
  std::u16string key = value ? std::u16string(value) : std::u16string();
  if (value && uniStrcmpi(locale, value, u"zh") == 0) {
    UniChar* country = nullptr;
    key += u'_';
    if (queryLocaleItem(locale, CountryCode, &country) == kLocaleOk && country) key += country;
    if (country) freeHostMemory(country);
  }
  if (value) freeHostMemory(value);
  return key;
}

void AppendCollationRules(LocaleObject locale, std::string& text) {
  std::u16string key = ChooseCollationKey(locale);
  // The current directory first; an installed program keeps its copy beside it.
  const uint32_t flags = kOpenIfExists | kFailIfNew;
  const uint32_t mode = kAccessRead | kShareDenyNone | kNoInherit;
  HFILE file = kNoFile;
  if (hostOpenFile(kDataFileName, &file, flags, mode) != kKernelOk) {
    std::string beside = hostProgramDir() + "/" + kDataFileName;
    if (hostOpenFile(beside.c_str(), &file, flags, mode) != kKernelOk) file = kNoFile;
  }
  const char* start = nullptr;
  size_t length = 0;
  int status = parse(file, key.c_str(), &start, &length);
  if (file != kNoFile) hostCloseFile(file);
  // No file, no matching section and a failed read all end here, with an empty string literal in
  // place of the rules.
  if (status != 0 || length == 0 || !start)
    text += "\t\t\"\"\n";
  else
    text.append(start, length);
}
