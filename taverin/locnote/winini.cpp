#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/profile/profile.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/writers.h"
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

bool readWholeFile(const std::string& path, std::string* text) {
  HFILE file = kNoFile;
  if (hostOpenFile(path.c_str(), &file, kOpenIfExists | kFailIfNew,
                   kAccessRead | kShareDenyNone | kNoInherit | kFailOnError) != 0)
    return false;
  uint64_t size = 0;
  bool ok = hostFileSize(file, &size) == 0 && size > 0;
  if (ok) {
    try {
      text->resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  size_t got = 0;
  ok = ok && hostReadFile(file, text->data(), text->size(), &got) == 0 && got > 0;
  hostCloseFile(file);
  if (ok) text->resize(got);
  return ok;
}

}  // namespace

int WriteIntlWinIni(const char* name) {
  char dir[260];
  if (queryProfileString(kUserProfile, "VX_INSTALL", "WINHSP_LOCATION", nullptr, dir, sizeof dir) ==
      0)
    return 1;
  std::string path = std::string(dir) + "\\WIN.INI";

  std::string old;
  if (!readWholeFile(path, &old)) return 1;

  size_t header = old.find("[intl]");
  if (header == std::string::npos) header = old.find("[Intl]");
  if (header == std::string::npos) return 1;
  // Only a header line of its own, ended by CR LF, is rewritten.
  if (old.compare(header + 6, 2, "\r\n") != 0) return 1;
  size_t bodyStart = header + 8;
  // The search starts at the header's own line end, so that an empty
  // section (a blank line right after the header) stays empty.
  size_t blank = old.find("\r\n\r\n", header + 6);
  size_t bodyEnd = blank == std::string::npos ? old.size() : blank + 2;
  std::string_view body(old.data() + bodyStart, bodyEnd - bodyStart);

  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0) return 1;
  int32_t codepage = 0;
  queryLocaleValue(locale, WinCodepage, &codepage);
  UniChar converterName[12] = {0};
  converterNameForCodepage(static_cast<uint32_t>(codepage), converterName, 12);
  Converter converter = nullptr;
  if (createConverter(converterName, &converter) != 0 || !converter) {
    closeLocale(locale);
    return 1;
  }

  std::string text;
  text.reserve(old.size() + 1024);
  text.append(old, 0, bodyStart);
  for (const IntlKey& k : kIntlKeys) {
    char value[kValueSize] = {0};
    UniChar* item = nullptr;
    if (queryLocaleItem(locale, k.item, &item) == 0 && item) {
      ConvertFromUni(converter, item, value, sizeof value, static_cast<int>(uniStrlen(item)) + 1,
                     ReorderFlag(), nullptr);
      value[sizeof value - 1] = 0;
    }
    if (item) freeHostMemory(item);
    std::string line = value;
    if (k.keepOld) oldValue(body, k.key, &line);
    text += k.key;
    text += '=';
    text += line;
    text += "\r\n";
  }
  text.append(old, bodyEnd, std::string::npos);

  freeConverter(converter);
  closeLocale(locale);
  return hostReplaceFile(path.c_str(), text.data(), text.size()) == 0 ? 0 : 1;
}
