#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/profile/profile.h"
#include "taverin/convert/convert.h"
#include "taverin/export/report.h"
#include "taverin/export/writers.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"

namespace {

struct IntlKey {
  const char* key;
  int item;
  bool keepOld;
};

constexpr IntlKey kIntlKeys[] = {
    {"sLanguage", ShortLanguageName, true},
    {"sCountry", WinCountryName, true},
    {"iCountry", NumericCountryCode, true},
    {"iDate", DateFormat, false},
    {"iTime", TimeFormat, false},
    {"iTLZero", TimeLeadingZero, false},
    {"iCurrency", CurrencyFormat, false},
    {"iCurrDigits", CurrencyDecimals, false},
    {"iNegCurr", NegativeCurrencyFormat, false},
    {"iLzero", LeadingZero, false},
    {"iDigits", NumberDecimals, false},
    {"iMeasure", MeasurementSystem, false},
    {"s1159", AmMarker, false},
    {"s2359", PmMarker, false},
    {"sCurrency", CurrencySymbol, false},
    {"sThousand", NumberThousandsSeparator, false},
    {"sDecimal", DecimalSeparator, false},
    {"sDate", DateSeparator, false},
    {"sTime", TimeSeparator, false},
    {"sList", ListSeparator, false},
    {"sShortDate", JavaDatePatternShort, false},
    {"sLongDate", JavaDatePatternLong, false},
};

constexpr size_t kValueSize = 256;

// The value the old body gives key ("key=value"), if it gives one short
// enough to keep.
bool oldValue(std::string_view body, const char* key, std::string* value) {
  size_t at = body.find(key);
  if (at == std::string_view::npos) return false;
  size_t eq = at + strlen(key);
  if (eq >= body.size() || body[eq] != '=') return false;
  size_t begin = eq + 1;
  size_t end = body.find('\r', begin);
  if (end == std::string_view::npos) end = body.find('\n', begin);
  if (end == std::string_view::npos) end = body.size();
  if (end - begin >= kValueSize) return false;
  value->assign(body.substr(begin, end - begin));
  return true;
}

constexpr uint64_t kNotFound = ~uint64_t{0};
constexpr size_t kScanChunk = 64 * 1024;

// Searches the open file for text from offset from on, one chunk at a time;
// matches that straddle two chunks are found too. *failed tells a read
// error from a text that is not there.
uint64_t findInFile(HFILE file, uint64_t size, uint64_t from, std::string_view text,
                    std::string& chunk, bool* failed) {
  chunk.resize(kScanChunk);
  const size_t keep = text.size() - 1;
  for (uint64_t at = from; at < size;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - at));
    size_t got = 0;
    if (hostReadFileAt(file, at, chunk.data(), want, &got) != 0 || got < want) {
      *failed = true;
      return kNotFound;
    }
    std::string_view view(chunk.data(), got);
    size_t hit = view.find(text);
    if (hit != std::string_view::npos) return at + hit;
    if (at + got >= size) break;
    at += got - keep;
  }
  return kNotFound;
}

bool readRange(HFILE file, uint64_t from, uint64_t to, std::string* text) {
  try {
    text->resize(static_cast<size_t>(to - from));
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t got = 0;
  return hostReadFileAt(file, from, text->data(), text->size(), &got) == 0 && got == text->size();
}

// Where the section lies in the file: its body runs from bodyStart up to
// bodyEnd (the first line end of the blank line that closes it, or the end
// of the file); the body's bytes are read, the rest stays in the file.
struct Section {
  uint64_t bodyStart = 0;
  uint64_t bodyEnd = 0;
  std::string body;
};

bool findSection(HFILE file, uint64_t size, Section* section, bool* failed) {
  std::string chunk;
  *failed = false;
  uint64_t header = findInFile(file, size, 0, "[intl]", chunk, failed);
  if (header == kNotFound && !*failed) header = findInFile(file, size, 0, "[Intl]", chunk, failed);
  if (header == kNotFound || *failed) return false;
  // Only a header line of its own, ended by CR LF, is rewritten.
  std::string end;
  if (header + 8 > size) return false;
  if (!readRange(file, header + 6, header + 8, &end)) {
    *failed = true;
    return false;
  }
  if (end != "\r\n") return false;
  section->bodyStart = header + 8;
  // The search starts at the header's own line end, so that an empty
  // section (a blank line right after the header) stays empty.
  uint64_t blank = findInFile(file, size, header + 6, "\r\n\r\n", chunk, failed);
  if (*failed) return false;
  section->bodyEnd = blank == kNotFound ? size : blank + 2;
  *failed = !readRange(file, section->bodyStart, section->bodyEnd, &section->body);
  return !*failed;
}

// Why the file could not be opened or rewritten, from the kernel's code.
std::string fileReason(uint32_t rc, bool writing) {
  switch (rc) {
    case kKernelFileNotFound: return "does not exist";
    case kKernelPathNotFound: return "its folder does not exist";
    case kKernelAccessDenied:
      return writing ? "may not be written: it is read-only (its owner's write bit is clear) "
                       "or not a regular file"
                     : "may not be read, or is not a regular file (a folder, FIFO or device)";
    case kKernelNoMemory: return "is too large to be rewritten in the memory there is";
    case kKernelReadFault: return "cannot be read";
    default: return "cannot be written (a full disk, or another run changed it meanwhile); "
                    "it is as it was";
  }
}

// When the symbol cannot be written at all, consumers are better served by
// the international code ("EUR " without its blank) than by "?".
void currencyFallback(LocaleObject locale, Converter converter, const UniChar* symbol,
                      char* value, size_t size) {
  char probe[kValueSize];
  UcsSubstitutions counts{};
  convertStringFromUcs(converter, symbol, probe, sizeof probe, &counts);
  if (counts.lost == 0) return;
  UniChar* code = nullptr;
  if (queryLocaleItem(locale, IntlCurrencySymbol, &code) != 0 || !code) return;
  std::u16string trimmed(code);
  freeHostMemory(code);
  while (!trimmed.empty() && trimmed.back() == u' ') trimmed.pop_back();
  if (trimmed.empty()) return;
  char iso[kValueSize] = {0};
  convertStringFromUcs(converter, trimmed.c_str(), iso, sizeof iso, &counts);
  if (counts.lost != 0 || !iso[0]) return;
  snprintf(value, size, "%s", iso);
}

}  // namespace

int WriteIntlWinIni(const char* name) {
  ClearExportReport();
  char dir[260];
  if (queryProfileString(kUserProfile, "VX_INSTALL", "WINHSP_LOCATION", nullptr, dir, sizeof dir) ==
      0)
    return ExportFailed(1, ExportCause::NoFile, hostRoot() + "/profile.db",
                        "names no folder of WIN.INI (VX_INSTALL, WINHSP_LOCATION)");
  std::string path = std::string(dir) + "\\WIN.INI";
  const std::string shown = hostPath(path.c_str());

  // The file is not held whole: the part before and after the section is
  // copied from it by the host as the new file is written.
  HFILE file = kNoFile;
  if (uint32_t rc = hostOpenFile(path.c_str(), &file, kOpenIfExists | kFailIfNew,
                                 kAccessRead | kShareDenyNone | kNoInherit | kFailOnError);
      rc != 0)
    return ExportFailed(1, rc == kKernelAccessDenied ? ExportCause::FileRefused : ExportCause::NoFile,
                        shown, fileReason(rc, false));
  uint64_t size = 0;
  Section section;
  bool readFailed = false;
  if (hostFileSize(file, &size) != 0 || size == 0 ||
      !findSection(file, size, &section, &readFailed)) {
    hostCloseFile(file);
    if (readFailed || size == 0)
      return ExportFailed(1, ExportCause::FileRefused, shown, size == 0 ? "is empty" : "cannot be read");
    return ExportFailed(1, ExportCause::FileRefused, shown,
                        "has no [intl] section: no line \"[intl]\" (or \"[Intl]\") ended by CR LF");
  }
  std::string_view body(section.body);

  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0) {
    hostCloseFile(file);
    return ExportFailed(1, ExportCause::NoLocale, shown,
                        "the locale " + ShownLocaleName(name) + " cannot be opened; the file is as it was");
  }
  int32_t codepage = 0;
  queryLocaleValue(locale, WinCodepage, &codepage);
  UniChar converterName[12] = {0};
  converterNameForCodepage(static_cast<uint32_t>(codepage), converterName, 12);
  Converter converter = nullptr;
  if (createConverter(converterName, &converter) != 0 || !converter) {
    closeLocale(locale);
    hostCloseFile(file);
    return ExportFailed(1, ExportCause::WriteFailed, shown,
                        "no converter for the locale's Windows code page " +
                            std::to_string(codepage) + "; the file is as it was");
  }

  std::string text;
  for (const IntlKey& k : kIntlKeys) {
    char value[kValueSize] = {0};
    UniChar* item = nullptr;
    if (queryLocaleItem(locale, k.item, &item) == 0 && item) {
      ConvertFromUni(converter, item, value, sizeof value, static_cast<int>(uniStrlen(item)) + 1,
                     ReorderFlag(), nullptr);
      value[sizeof value - 1] = 0;
      if (k.item == CurrencySymbol) currencyFallback(locale, converter, item, value, sizeof value);
    }
    if (item) freeHostMemory(item);
    std::string line = value;
    if (k.keepOld) oldValue(body, k.key, &line);
    text += k.key;
    text += '=';
    text += line;
    text += "\r\n";
  }
  freeConverter(converter);
  closeLocale(locale);
  const HostFilePiece pieces[] = {
      {nullptr, 0, static_cast<size_t>(section.bodyStart)},
      {text.data(), 0, text.size()},
      {nullptr, section.bodyEnd, static_cast<size_t>(size - section.bodyEnd)},
  };
  uint32_t rc = hostRewriteFile(path.c_str(), file, pieces, 3);
  hostCloseFile(file);
  if (rc != 0)
    return ExportFailed(1, rc == kKernelAccessDenied ? ExportCause::FileRefused : ExportCause::WriteFailed,
                        shown, fileReason(rc, true));
  return 0;
}
