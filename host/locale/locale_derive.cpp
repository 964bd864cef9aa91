// The derivation of a system locale's items from CLDR through ICU (rules:
// locale_items.md), run when the locale is first opened in a process. The
// build records only the catalogue of system locales (gen/locale_gen.cpp).
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>
#include <unicode/ucal.h>
#include <unicode/uchar.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/decimfmt.h>
#include <unicode/listformatter.h>
#include <unicode/smpdtfmt.h>

#include <cstdio>
#include <map>
#include <memory>

#include "host/locale/locale_internal.h"

namespace {

std::u16string fromUnicodeString(const icu::UnicodeString& s) {
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

std::u16string ascii(const char* s) {
  std::u16string out;
  for (; *s; ++s) out += static_cast<char16_t>(static_cast<unsigned char>(*s));
  return out;
}

std::u16string number(long v) { return ascii(std::to_string(v).c_str()); }

// Windows ANSI code page of a language; languages that Windows serves
// only in Unicode get UTF-8.
int winCodepage(const std::string& lang, const std::string& script, const std::string& ctry) {
  static const std::map<std::string, int> byLang = {
      {"cs", 1250}, {"pl", 1250}, {"hu", 1250}, {"sk", 1250}, {"sl", 1250}, {"hr", 1250},
      {"ro", 1250}, {"sq", 1250}, {"bs", 1250}, {"tk", 1250}, {"hsb", 1250}, {"dsb", 1250},
      {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"kk", 1251},
      {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"tg", 1251}, {"ba", 1251}, {"sah", 1251},
      {"ce", 1251}, {"os", 1251}, {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"uz", 1254},
      {"he", 1255}, {"yi", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"ps", 1256},
      {"ug", 1256}, {"ckb", 1256}, {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258},
      {"th", 874},  {"ja", 932},  {"ko", 949},
  };
  static const char* const unicodeOnly[] = {
      "am", "as", "bn", "bo", "dz", "gu", "hi", "hy", "ka", "km", "kn", "kok", "lo", "ml",
      "mr", "my", "ne", "or", "pa", "si", "ta", "te", "ti", "dv", "syr", "iu", "chr", "sat",
      "mni", "brx", "doi", "ks", "sa", "sd", "ii", "ks"};
  if (script == "Cyrl") return 1251;
  if (lang == "sr") return script == "Latn" ? 1250 : 1251;
  if (lang == "zh") return (ctry == "TW" || ctry == "HK" || ctry == "MO") ? 950 : 936;
  if (script == "Arab") return 1256;
  auto it = byLang.find(lang);
  if (it != byLang.end()) return it->second;
  for (const char* u : unicodeOnly)
    if (lang == u) return 1208;
  if (script != "Latn" && !script.empty()) return 1208;
  return 1252;
}

std::u16string datePattern(const icu::DateFormat* format) {
  auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
  if (!simple) return {};
  icu::UnicodeString p;
  simple->toPattern(p);
  return fromUnicodeString(p);
}

std::unique_ptr<icu::DecimalFormat> numberFormat(const icu::Locale& loc, UNumberFormatStyle style) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(loc, style, status));
  if (U_FAILURE(status) || !dynamic_cast<icu::DecimalFormat*>(nf.get())) return nullptr;
  return std::unique_ptr<icu::DecimalFormat>(static_cast<icu::DecimalFormat*>(nf.release()));
}

std::u16string numberPattern(const icu::DecimalFormat* decimal) {
  if (!decimal) return {};
  icu::UnicodeString p;
  decimal->toPattern(p);
  return fromUnicodeString(p);
}

std::u16string joined(const icu::UnicodeString* list, int32_t count, int32_t from, int32_t n) {
  std::u16string out;
  for (int32_t i = from; i < from + n && i < count; ++i) {
    if (i > from) out += u';';
    out += fromUnicodeString(list[i]);
  }
  return out;
}

// Group sizes of a number pattern: primary and secondary.
void groupingOf(const std::u16string& pattern, int& primary, int& secondary) {
  size_t end = pattern.find_first_of(u".;");
  std::u16string integer = pattern.substr(0, end);
  size_t last = integer.rfind(u',');
  primary = secondary = 0;
  if (last == std::u16string::npos) return;
  primary = static_cast<int>(integer.size() - last - 1);
  size_t prev = last == 0 ? std::u16string::npos : integer.rfind(u',', last - 1);
  secondary = prev == std::u16string::npos ? primary : static_cast<int>(last - prev - 1);
}

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kNarrowNoBreakSpace = 0x202F;

std::u16string separatorAfter(const std::u16string& picture, size_t first,
                              std::u16string fallback) {
  // The text between the conversion at first and the next one, without
  // blanks, first unit only.
  size_t i = first + 1;
  while (i < picture.size() && picture[i] < u'A') ++i;
  ++i;
  std::u16string run;
  while (i < picture.size() && picture[i] != u'%') run += picture[i++];
  for (char16_t c : run)
    if (c != u' ' && c != kNoBreakSpace && c != kNarrowNoBreakSpace && c != kLeftToRightMark &&
        c != kRightToLeftMark && c != kArabicLetterMark)
      return std::u16string(1, c);
  return run.empty() ? fallback : run.substr(0, 1);
}

// The separator after the first conversion of a %-picture.
std::u16string firstSeparator(const std::u16string& picture, std::u16string fallback) {
  size_t first = picture.find(u'%');
  if (first == std::u16string::npos) return fallback;
  return separatorAfter(picture, first, std::move(fallback));
}

// The separator between hour and minute, also where a day-half marker comes
// first ("%p %1I:%M:%S").
std::u16string hourSeparator(const std::u16string& picture, std::u16string fallback) {
  for (size_t i = picture.find(u'%'); i != std::u16string::npos; i = picture.find(u'%', i + 1)) {
    size_t j = i + 1;
    while (j < picture.size() && picture[j] < u'A') ++j;
    if (j < picture.size() && (picture[j] == u'E' || picture[j] == u'O')) ++j;
    if (j < picture.size() && (picture[j] == u'H' || picture[j] == u'I'))
      return separatorAfter(picture, i, std::move(fallback));
  }
  return firstSeparator(picture, std::move(fallback));
}

}  // namespace

void localeGatherIcu(const char* icuName, LocaleIcuData& d) {
  UErrorCode status = U_ZERO_ERROR;
  std::string gregorian = std::string(icuName) + "@calendar=gregorian";
  icu::Locale loc(gregorian.c_str());
  // The formatters hold the locale's date and number symbols already; the
  // first of each kind is kept so that they serve instead of second
  // instances built from the same data.
  std::unique_ptr<icu::DateFormat> firstDateFormat;
  {
    // Patterns as ICU's formatters hold them: time full, long, medium,
    // short, then date full, long, medium, short, then the medium date-time
    // combination.
    using DF = icu::DateFormat;
    static const DF::EStyle styles[] = {DF::kFull, DF::kLong, DF::kMedium, DF::kShort};
    auto take = [&firstDateFormat](DF* created) {
      std::unique_ptr<DF> format(created);
      std::u16string pattern = datePattern(format.get());
      if (!firstDateFormat && dynamic_cast<icu::SimpleDateFormat*>(format.get()))
        firstDateFormat = std::move(format);
      return pattern;
    };
    for (int k = 0; k < 4; ++k) {
      d.dateTime[k] = take(DF::createTimeInstance(styles[k], loc));
      d.dateTime[4 + k] = take(DF::createDateInstance(styles[k], loc));
    }
    std::u16string both = take(DF::createDateTimeInstance(DF::kMedium, DF::kMedium, loc));
    // The combination as a glue of {1} (date) and {0} (time).
    size_t date = both.find(d.dateTime[6]);
    size_t time = both.find(d.dateTime[2]);
    if (!d.dateTime[6].empty() && !d.dateTime[2].empty() && date != std::u16string::npos &&
        time != std::u16string::npos) {
      std::u16string glue = both;
      if (date < time) {
        glue.replace(time, d.dateTime[2].size(), u"{0}");
        glue.replace(date, d.dateTime[6].size(), u"{1}");
      } else {
        glue.replace(date, d.dateTime[6].size(), u"{1}");
        glue.replace(time, d.dateTime[2].size(), u"{0}");
      }
      d.dateTime[8] = glue;
    } else {
      d.dateTime[8] = u"{1} {0}";
    }
  }
  {
    const icu::DateFormatSymbols* symbols = nullptr;
    std::unique_ptr<icu::DateFormatSymbols> own;
    if (firstDateFormat)
      symbols = static_cast<icu::SimpleDateFormat*>(firstDateFormat.get())->getDateFormatSymbols();
    if (!symbols) {
      own = std::make_unique<icu::DateFormatSymbols>(loc, status);
      if (U_SUCCESS(status)) symbols = own.get();
    }
    if (symbols) {
      const icu::DateFormatSymbols& dfs = *symbols;
      int32_t count = 0;
      const icu::UnicodeString* s;
      s = dfs.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
      for (int32_t i = 0; i < 12 && i < count; ++i) d.months[i] = fromUnicodeString(s[i]);
      s = dfs.getMonths(count, icu::DateFormatSymbols::STANDALONE,
                        icu::DateFormatSymbols::ABBREVIATED);
      for (int32_t i = 0; i < 12 && i < count; ++i) d.monthAbbr[i] = fromUnicodeString(s[i]);
      s = dfs.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
      d.narrowMonths = joined(s, count, 0, 12);
      // Weekdays are indexed 1 (Sunday) to 7.
      s = dfs.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
      for (int32_t i = 0; i < 7 && i + 1 < count; ++i) d.days[i] = fromUnicodeString(s[i + 1]);
      s = dfs.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                          icu::DateFormatSymbols::ABBREVIATED);
      for (int32_t i = 0; i < 7 && i + 1 < count; ++i) d.dayAbbr[i] = fromUnicodeString(s[i + 1]);
      s = dfs.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                          icu::DateFormatSymbols::NARROW);
      d.narrowDays = joined(s, count, 1, 7);
      s = dfs.getAmPmStrings(count);
      if (count >= 2) d.am = fromUnicodeString(s[0]), d.pm = fromUnicodeString(s[1]);
      s = dfs.getEras(count);
      d.eras = joined(s, count, 0, 2);
      s = dfs.getEraNames(count);
      d.eraNames = joined(s, count, 0, 2);
    }
  }
  std::unique_ptr<icu::DecimalFormat> decimalFormat = numberFormat(loc, UNUM_DECIMAL);
  d.decimalPattern = numberPattern(decimalFormat.get());
  d.currencyPattern = numberPattern(numberFormat(loc, UNUM_CURRENCY).get());
  d.accountingPattern = numberPattern(numberFormat(loc, UNUM_CURRENCY_ACCOUNTING).get());
  d.percentPattern = numberPattern(numberFormat(loc, UNUM_PERCENT).get());
  d.scientificPattern = numberPattern(numberFormat(loc, UNUM_SCIENTIFIC).get());
  status = U_ZERO_ERROR;
  {
    const icu::DecimalFormatSymbols* symbols =
        decimalFormat ? decimalFormat->getDecimalFormatSymbols() : nullptr;
    std::unique_ptr<icu::DecimalFormatSymbols> own;
    if (!symbols) {
      own = std::make_unique<icu::DecimalFormatSymbols>(loc, status);
      if (U_SUCCESS(status)) symbols = own.get();
    }
    if (symbols) {
      using S = icu::DecimalFormatSymbols;
      auto sym = [symbols](S::ENumberFormatSymbol k) {
        return fromUnicodeString(symbols->getSymbol(k));
      };
      d.decimal = sym(S::kDecimalSeparatorSymbol);
      d.group = sym(S::kGroupingSeparatorSymbol);
      d.monDecimal = sym(S::kMonetarySeparatorSymbol);
      d.monGroup = sym(S::kMonetaryGroupingSeparatorSymbol);
      d.plus = sym(S::kPlusSignSymbol);
      d.minus = sym(S::kMinusSignSymbol);
      d.percent = sym(S::kPercentSymbol);
      d.perMille = sym(S::kPerMillSymbol);
      d.exponent = sym(S::kExponentialSymbol);
      d.infinity = sym(S::kInfinitySymbol);
      d.nan = sym(S::kNaNSymbol);
      d.currencySymbol = sym(S::kCurrencySymbol);
      d.intlCurrency = sym(S::kIntlCurrencySymbol);
      static const S::ENumberFormatSymbol digits[] = {
          S::kZeroDigitSymbol,  S::kOneDigitSymbol,   S::kTwoDigitSymbol, S::kThreeDigitSymbol,
          S::kFourDigitSymbol,  S::kFiveDigitSymbol,  S::kSixDigitSymbol, S::kSevenDigitSymbol,
          S::kEightDigitSymbol, S::kNineDigitSymbol};
      for (auto k : digits) d.digits += sym(k);
    }
  }
  status = U_ZERO_ERROR;
  {
    std::unique_ptr<icu::NumberingSystem> ns(icu::NumberingSystem::createInstance(loc, status));
    d.numberingSystem = U_SUCCESS(status) && ns ? ns->getName() : "latn";
  }
  status = U_ZERO_ERROR;
  {
    std::unique_ptr<icu::ListFormatter> lf(icu::ListFormatter::createInstance(loc, status));
    if (U_SUCCESS(status) && lf) {
      // The separator between the first two of three items.
      const icu::UnicodeString items[] = {icu::UnicodeString(u'\uE000'),
                                          icu::UnicodeString(u'\uE001'),
                                          icu::UnicodeString(u'\uE002')};
      icu::UnicodeString joinedList;
      lf->format(items, 3, joinedList, status);
      int32_t a = joinedList.indexOf(u'\uE000'), b = joinedList.indexOf(u'\uE001');
      if (U_SUCCESS(status) && a >= 0 && b > a)
        d.listMiddle = u"{0}" + fromUnicodeString(joinedList.tempSubString(a + 1, b - a - 1)) +
                       u"{1}";
    }
  }

  status = U_ZERO_ERROR;
  UCalendar* cal = ucal_open(u"UTC", -1, icuName, UCAL_GREGORIAN, &status);
  if (U_SUCCESS(status)) {
    d.firstDay = ucal_getAttribute(cal, UCAL_FIRST_DAY_OF_WEEK);
    d.minimalDays = ucal_getAttribute(cal, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK);
    for (int day = UCAL_SUNDAY; day <= UCAL_SATURDAY; ++day) {
      UErrorCode st = U_ZERO_ERROR;
      UCalendarWeekdayType t =
          ucal_getDayOfWeekType(cal, static_cast<UCalendarDaysOfWeek>(day), &st);
      if (U_FAILURE(st)) continue;
      if (t == UCAL_WEEKEND_ONSET || t == UCAL_WEEKEND) d.weekend[day - 1] = true;
    }
  }
  ucal_close(cal);

  status = U_ZERO_ERROR;
  d.measurement = ulocdata_getMeasurementSystem(icuName, &status);
  status = U_ZERO_ERROR;
  ulocdata_getPaperSize(icuName, &d.paperHeight, &d.paperWidth, &status);
  status = U_ZERO_ERROR;
  if (ULocaleData* ld = ulocdata_open(icuName, &status); U_SUCCESS(status)) {
    const ULocaleDataDelimiterType kinds[] = {ULOCDATA_QUOTATION_START, ULOCDATA_QUOTATION_END,
                                              ULOCDATA_ALT_QUOTATION_START,
                                              ULOCDATA_ALT_QUOTATION_END};
    for (int k = 0; k < 4; ++k) {
      UChar buf[16];
      UErrorCode st = U_ZERO_ERROR;
      int32_t len = ulocdata_getDelimiter(ld, kinds[k], buf, 16, &st);
      if (U_SUCCESS(st) && len > 0 && len <= 16) d.quotes[k].assign(buf, buf + len);
    }
    ulocdata_close(ld);
  }

  status = U_ZERO_ERROR;
  UChar iso[4] = {};
  if (ucurr_forLocale(icuName, iso, 4, &status) == 3 && U_SUCCESS(status)) {
    d.currencyCode.assign(iso, iso + 3);
    status = U_ZERO_ERROR;
    d.currencyDigits = ucurr_getDefaultFractionDigits(iso, &status);
    UBool isChoice = false;
    int32_t len = 0;
    status = U_ZERO_ERROR;
    const UChar* nm = ucurr_getName(iso, icuName, UCURR_LONG_NAME, &isChoice, &len, &status);
    if (U_SUCCESS(status) && nm) d.currencyName.assign(nm, nm + len);
    status = U_ZERO_ERROR;
    nm = ucurr_getName(iso, "en", UCURR_LONG_NAME, &isChoice, &len, &status);
    if (U_SUCCESS(status) && nm) d.currencyNameEn.assign(nm, nm + len);
  }

  auto display = [&](auto fn, const char* in) {
    UChar buf[128];
    UErrorCode st = U_ZERO_ERROR;
    int32_t len = fn(icuName, in, buf, 128, &st);
    return U_SUCCESS(st) && len <= 128 ? std::u16string(buf, buf + len) : std::u16string();
  };
  d.languageEn = display(uloc_getDisplayLanguage, "en");
  d.languageOwn = display(uloc_getDisplayLanguage, icuName);
  d.countryEn = display(uloc_getDisplayCountry, "en");
  d.countryOwn = display(uloc_getDisplayCountry, icuName);
  d.displayEn = display(uloc_getDisplayName, "en");
  d.displayOwn = display(uloc_getDisplayName, icuName);
  d.iso3Language = uloc_getISO3Language(icuName);
  d.iso3Country = uloc_getISO3Country(icuName);
  char buf[ULOC_FULLNAME_CAPACITY] = {};
  status = U_ZERO_ERROR;
  uloc_getLanguage(icuName, buf, sizeof buf, &status);
  d.language = buf;
  status = U_ZERO_ERROR;
  uloc_getCountry(icuName, buf, sizeof buf, &status);
  d.country = buf;
  status = U_ZERO_ERROR;
  char likely[ULOC_FULLNAME_CAPACITY] = {};
  uloc_addLikelySubtags(icuName, likely, sizeof likely, &status);
  status = U_ZERO_ERROR;
  uloc_getScript(likely, buf, sizeof buf, &status);
  d.script = U_SUCCESS(status) ? buf : "";
  d.rightToLeft = uloc_isRightToLeft(icuName);
  d.lcid = uloc_getLCID(icuName);
}

void deriveSystemLocale(const SystemLocale& locale, std::array<std::u16string, kSlotCount>& v) {
  LocaleIcuData d;
  localeGatherIcu(locale.icuName.c_str(), d);
  deriveItems(locale, d, v);
}

void deriveItems(const SystemLocale& locale, const LocaleIcuData& d,
                 std::array<std::u16string, kSlotCount>& v) {
  const bool posix = locale.name == "C";
  for (auto& s : v) s.clear();
  // Patterns: DateTimePatterns holds time full, long, medium, short, then
  // date full, long, medium, short, then the date-time glue.
  const std::u16string& dateShort = d.dateTime[7];
  const std::u16string& timeMedium = d.dateTime[2];
  std::u16string datePicture = posix ? u"%m/%d/%y" : pictureOfPattern(dateShort);
  std::u16string timePicture = posix ? u"%H:%M:%S" : pictureOfPattern(timeMedium);
  if (timePicture.empty()) timePicture = u"%H:%M:%S";
  v[2] = datePicture;
  v[3] = timePicture;
  {
    // The locale's %c: ICU's combination of %x and %X, so that an edit of
    // either picture shows in it.
    std::u16string glue = d.dateTime[8].empty() ? u"{1} {0}" : d.dateTime[8];
    std::u16string c;
    for (size_t i = 0; i < glue.size(); ++i) {
      if (glue[i] == u'{' && i + 2 < glue.size() && glue[i + 2] == u'}') {
        c += glue[i + 1] == u'1' ? u"%x" : u"%X";
        i += 2;
      } else if (glue[i] != u'\'') {
        c += glue[i] == u'%' ? std::u16string(u"%%") : std::u16string(1, glue[i]);
      }
    }
    v[1] = c;
  }
  v[4] = posix ? u"AM" : (d.am.empty() ? u"am" : d.am);
  v[5] = posix ? u"PM" : (d.pm.empty() ? u"pm" : d.pm);
  for (int i = 0; i < 7; ++i) v[6 + i] = d.dayAbbr[i], v[13 + i] = d.days[i];
  for (int i = 0; i < 12; ++i) v[20 + i] = d.monthAbbr[i], v[32 + i] = d.months[i];

  v[44] = posix ? u"." : d.decimal;
  v[45] = posix ? u"" : d.group;
  v[46] = d.decimalPattern;
  v[47] = d.currencyPattern;
  v[48] = posix ? u"" : d.currencySymbol;
  v[49] = d.scientificPattern;
  v[50] = d.perMille;
  {
    char hex[16];
    snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(locale.lcid & 0xFFFF));
    v[51] = ascii(hex);
  }
  v[52] = u"gregorian";
  v[53] = posix ? u"0123456789" : d.digits;
  v[54] = posix ? u"latn" : ascii(d.numberingSystem.c_str());
  v[55] = ascii(d.script.c_str());
  v[56] = d.displayEn;
  v[57] = d.infinity;
  v[58] = d.nan;
  v[59] = d.quotes[2];
  v[60] = d.displayOwn;
  v[61] = d.currencyName;
  v[62] = d.currencyNameEn;
  v[63] = firstSeparator(datePicture, u"/");
  v[64] = hourSeparator(timePicture, u":");
  {
    std::u16string list;
    const std::u16string& m = d.listMiddle;
    size_t a = m.find(u"{0}"), b = m.find(u"{1}");
    if (a != std::u16string::npos && b != std::u16string::npos && b > a + 3)
      for (char16_t c : m.substr(a + 3, b - a - 3))
        if (c != u' ' && c != 0x00A0) list += c;
    // A list separator equal to the decimal separator would make lists of
    // numbers ambiguous.
    // A middle pattern that is a word ("and") is no separator.
    for (char16_t c : list)
      if (u_isalpha(c)) list.clear();
    if (list.empty()) list = v[44] == u"," ? u";" : u",";
    if (list == v[44]) list = u";";
    v[65] = posix ? u"," : list;
  }
  v[66] = posix ? u"" : d.monDecimal;
  v[67] = posix ? u"" : d.monGroup;
  {
    int primary = 0, secondary = 0;
    if (!posix) groupingOf(d.decimalPattern, primary, secondary);
    // One unit whose code is the group size.
    v[68] = primary > 0 && primary <= 9 ? std::u16string(1, static_cast<char16_t>(primary)) : u"";
    v[69] = secondary > 0 && secondary <= 9 ? std::u16string(1, static_cast<char16_t>(secondary))
                                            : u"";
  }
  v[70] = d.measurement == UMS_US ? u"1" : u"0";
  v[71] = d.paperHeight == 279 && d.paperWidth == 216 ? u"1" : u"0";
  v[72] = u"2";
  {
    bool twelve = false, leading = false;
    bool quoted = false;
    for (size_t i = 0; i < timeMedium.size(); ++i) {
      char16_t c = timeMedium[i];
      if (c == u'\'') quoted = !quoted;
      if (quoted) continue;
      if (c == u'h' || c == u'K' || c == u'H' || c == u'k') {
        twelve = c == u'h' || c == u'K';
        leading = i + 1 < timeMedium.size() && timeMedium[i + 1] == c;
        break;
      }
    }
    if (posix) twelve = false, leading = true;
    v[73] = twelve ? u"0" : u"1";
    v[84] = leading ? u"1" : u"0";
  }
  v[74] = number(dateOrderOfPicture(datePicture));
  v[75] = number(posix ? 0 : currencyFormatOfPattern(d.currencyPattern));
  v[76] = number(posix ? 0 : d.currencyDigits);
  v[77] = u"1";
  v[78] = number(negNumberFormatOfPattern(d.decimalPattern));
  v[79] = d.quotes[3];
  v[80] = number(d.minimalDays);
  // ICU counts 1 = Sunday .. 7 = Saturday; the item 0 = Monday .. 6 = Sunday.
  v[81] = number(d.firstDay >= 1 ? (d.firstDay + 5) % 7 : 0);
  v[82] = d.minimalDays == 4 ? u"2" : d.minimalDays == 7 ? u"1" : u"0";
  v[83] = number(posix ? 1 : negCurrencyFormatOfPattern(d.currencyPattern));
  {
    // Weekend as the first and last day of its run, 0 = Monday; ICU's
    // flags are indexed from Sunday.
    auto weekend = [&d](int k) { return d.weekend[(k + 1) % 7]; };
    int start = -1, end = -1;
    for (int k = 0; k < 7; ++k) {
      if (!weekend(k)) continue;
      if (!weekend((k + 6) % 7)) start = k;
      if (!weekend((k + 1) % 7)) end = k;
    }
    v[85] = start >= 0 ? number(start) : u"";
    v[86] = end >= 0 ? number(end) : u"";
  }
  v[87] = posix ? u"" : d.currencyCode;
  v[88] = ascii(d.iso3Language.c_str());
  v[89] = ascii(d.language.c_str());
  v[90] = d.accountingPattern;
  v[91] = d.rightToLeft ? u"rtl" : u"ltr";
  v[92] = posix ? u"" : d.plus;
  v[93] = d.minus.empty() ? u"-" : d.minus;
  v[94] = d.quotes[0];
  v[95] = d.quotes[1];
  v[100] = ascii(locale.name.c_str());
  v[101] = ascii(d.language.c_str());
  v[102] = ascii(d.country.c_str());
  v[103] = d.languageEn;
  v[104] = d.languageOwn;
  v[105] = d.countryEn;
  v[106] = d.countryEn;
  v[107] = d.countryOwn;
  v[108] = number(localePhoneCode(d.country.c_str()));
  v[109] = locale.regionNumeric > 0 ? number(locale.regionNumeric) : u"";
  v[110] = number(winCodepage(d.language, d.script, d.country));
  v[111] = u"1208";
  v[112] = d.eraNames;
  v[113] = d.narrowDays;
  v[114] = d.narrowMonths;
  v[123] = patternOfPicture(timePicture);
  v[124] = patternOfPicture(datePicture);
  v[125] = d.dateTime[5];
  v[126] = ascii(d.iso3Country.c_str());
  v[127] = d.percentPattern;
  v[128] = d.percent;
  v[129] = d.exponent;
  v[130] = d.dateTime[0];
  v[131] = d.dateTime[1];
  v[132] = d.dateTime[3];
  v[133] = d.dateTime[4];
  v[134] = d.dateTime[6];
  v[135] = d.dateTime[8];
  v[136] = d.eras;
  v[kSlotAlt51] = number(static_cast<long>(d.lcid));
  v[kSlotAlt101] = ascii(d.language.c_str());
  v[kSlotAlt102] = ascii(d.country.c_str());
  if (posix) {
    v[100] = u"C";
    v[102] = u"";
    v[kSlotAlt102] = u"";
    v[105] = v[106] = v[107] = u"";
    v[126] = u"";
    v[108] = u"0";
    v[109] = u"";
    v[110] = u"1252";
  }
}
