// The derivation of a locale's items from its CLDR record (rules:
// locale_items.md), the same whichever source filled the record.
#include <unicode/uchar.h>
#include <unicode/ulocdata.h>

#include <cstdio>
#include <map>

#include "host/locale/locale_internal.h"

namespace {

// Each byte becomes one UTF-16 unit, with no UTF-8 decoding, so this suits codes and digits, not
// display names. The cast through unsigned char keeps a byte above 0x7F from being sign-extended
// to 0xFFxx. The loop reads *s at once, so s must not be null.
std::u16string ascii(const char* s) {
  std::u16string out;
  for (; *s; ++s) out += static_cast<char16_t>(static_cast<unsigned char>(*s));
  return out;
}

// Plain decimal digits without grouping, with a leading "-" for a negative value: 1031 gives
// u"1031".
std::u16string number(long v) { return ascii(std::to_string(v).c_str()); }

// Windows ANSI code page of a language; languages that Windows serves
// only in Unicode get UTF-8.
int winCodepage(const std::string& lang, const std::string& script, const std::string& ctry) {
  // Consulted after the script tests below, so an entry here holds for the language's usual
  // script: "uz" in Latin script gets 1254 from this table, while "uz" in Cyrillic has already
  // returned 1251.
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
  // Script goes before language, because one language can be written in several scripts. Moving
  // the table lookup above this would give Cyrillic "az" the Turkish page 1254.
  if (script == "Cyrl") return 1251;
  // Cyrillic has returned by now, so 1251 here serves Serbian whose script is empty or something
  // other than Latin.
  if (lang == "sr") return script == "Latn" ? 1250 : 1251;
  // The country alone decides between traditional (950) and simplified (936); the script is not
  // looked at.
  if (lang == "zh") return (ctry == "TW" || ctry == "HK" || ctry == "MO") ? 950 : 936;
  if (script == "Arab") return 1256;
  auto it = byLang.find(lang);
  if (it != byLang.end()) return it->second;
  for (const char* u : unicodeOnly)
    if (lang == u) return 1208;
  // A language in neither list is judged by its script: a known script other than Latin gets UTF-8
  // (1208), while Latin or an empty script falls through to 1252.
  if (script != "Latn" && !script.empty()) return 1208;
  return 1252;
}

// Group sizes of a number pattern: primary and secondary.
void groupingOf(const std::u16string& pattern, int& primary, int& secondary) {
  // The integer part of the positive half is what counts. With neither "." nor ";" present,
  // find_first_of gives npos and substr takes the whole pattern. "#,##0.###" leaves "#,##0": the
  // comma is at 1, so primary is 5 - 1 - 1 = 3, and secondary repeats it for want of a second
  // comma. "#,##,##0.###" has commas at 1 and 4, which gives primary 3 and secondary 4 - 1 - 1 =
  // 2. Without a comma both stay 0.
  size_t end = pattern.find_first_of(u".;");
  std::u16string integer = pattern.substr(0, end);
  size_t last = integer.rfind(u',');
  primary = secondary = 0;
  if (last == std::u16string::npos) return;
  primary = static_cast<int>(integer.size() - last - 1);
  // For a comma at 0, last - 1 would wrap round to npos and the search would find the same comma
  // again, making secondary -1.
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
  // Steps over the conversion letter; what stood before it, such as the "1" of "%1I", sorts below
  // "A" and was skipped above. If the picture ends here, i may pass its size, which the next
  // loop's bound check catches, and the empty run yields the fallback.
  ++i;
  std::u16string run;
  while (i < picture.size() && picture[i] != u'%') run += picture[i++];
  // The first unit that is neither a blank nor a direction mark wins, so "%d. %m." gives "." and
  // not the space.
  for (char16_t c : run)
    if (c != u' ' && c != kNoBreakSpace && c != kNarrowNoBreakSpace && c != kLeftToRightMark &&
        c != kRightToLeftMark && c != kArabicLetterMark)
      return std::u16string(1, c);
  // A run made of blanks alone still separates, so its first unit is returned; the fallback is for
  // conversions with nothing between them.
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
  // Looks at one conversion after another until it meets an hour. In "%p %1I:%M:%S" the first is
  // "p" and is passed over; the second skips its width "1", matches "I" and gives ":".
  // firstSeparator would have returned the space after "%p".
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

// The pictures are built first, because separators, date order and letter forms are worked out
// from them, and the list separator reads the decimal separator's slot. Keep that order when
// adding items. A record field that is empty mostly yields an empty item; the exceptions have
// their default at the assignment.
void deriveItems(const LocaleCldrRecord& d, LocaleItemValues& v) {
  // The name alone selects the POSIX conventions, so it must be in the record before this call.
  // Items without a posix branch, such as the day names and the number pattern, still come from
  // the record.
  const bool posix = d.name == "C";
  // The caller may pass an array used before; a slot that is not assigned below ends up empty
  // instead of keeping another locale's value.
  for (auto& s : v) s.clear();
  // Patterns: DateTimePatterns holds time full, long, medium, short, then
  // date full, long, medium, short, then the date-time glue.
  const std::u16string& dateShort = d.dateTime[7];
  const std::u16string& timeMedium = d.dateTime[2];
  std::u16string datePicture = posix ? u"%m/%d/%y" : pictureOfPattern(dateShort);
  std::u16string timePicture = posix ? u"%H:%M:%S" : pictureOfPattern(timeMedium);
  // An empty time picture gets a 24-hour default. An empty date picture stays empty, and its
  // separator then falls back to "/".
  if (timePicture.empty()) timePicture = u"%H:%M:%S";
  v[slot::DatePicture] = datePicture;
  v[slot::TimePicture] = timePicture;
  {
    // The locale's %c: ICU's combination of %x and %X, so that an edit of
    // either picture shows in it.
    std::u16string glue = d.dateTime[8].empty() ? u"{1} {0}" : d.dateTime[8];
    std::u16string c;
    // Turns the glue into a %-picture: "{1}, {0}" becomes "%x, %X", and "{1} 'at' {0}" becomes "%x
    // at %X", the quotes dropped and their text kept. A literal "%" is doubled, or it would start
    // a conversion.
    for (size_t i = 0; i < glue.size(); ++i) {
      if (glue[i] == u'{' && i + 2 < glue.size() && glue[i + 2] == u'}') {
        c += glue[i + 1] == u'1' ? u"%x" : u"%X";
        // Together with the loop's own step this passes the three units of the placeholder.
        i += 2;
      } else if (glue[i] != u'\'') {
        c += glue[i] == u'%' ? std::u16string(u"%%") : std::u16string(1, glue[i]);
      }
    }
    v[slot::DateTimePicture] = c;
  }
  v[slot::AmMarker] = posix ? u"AM" : (d.am.empty() ? u"am" : d.am);
  v[slot::PmMarker] = posix ? u"PM" : (d.pm.empty() ? u"pm" : d.pm);
  // Index arithmetic on slots: it holds while the item list numbers the seven names of each kind
  // consecutively. The record starts at Sunday, so DayName1 is Sunday.
  for (int i = 0; i < 7; ++i)
    v[slot::AbbreviatedDayName1 + i] = d.dayAbbr[i], v[slot::DayName1 + i] = d.days[i];
  for (int i = 0; i < 12; ++i)
    v[slot::AbbreviatedMonthName1 + i] = d.monthAbbr[i], v[slot::MonthName1 + i] = d.months[i];

  v[slot::DecimalSeparator] = posix ? u"." : d.decimal;
  v[slot::NumberThousandsSeparator] = posix ? u"" : d.group;
  v[slot::NumberPattern] = d.decimalPattern;
  v[slot::CurrencyPattern] = d.currencyPattern;
  v[slot::CurrencySymbol] = posix ? u"" : d.currencySymbol;
  v[slot::ScientificPattern] = d.scientificPattern;
  v[slot::PerMilleSign] = d.perMille;
  {
    char hex[16];
    // Four hex digits of the low 16 bits: 0x0407 gives "0407", and a locale without an identifier
    // gives "0000". LocaleIdAlternate below takes the whole value in decimal, here "1031".
    snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(d.lcid & 0xFFFF));
    v[slot::LocaleId] = ascii(hex);
  }
  v[slot::CalendarType] = u"gregorian";
  v[slot::LocaleDigits] = posix ? u"0123456789" : d.digits;
  v[slot::NumberingSystem] = posix ? u"latn" : ascii(d.numberingSystem.c_str());
  v[slot::ScriptCode] = ascii(d.script.c_str());
  v[slot::ExtendedTextA] = d.displayEn;
  v[slot::InfinitySymbol] = d.infinity;
  v[slot::NaNSymbol] = d.nan;
  v[slot::AltQuotationStart] = d.quotes[2];
  v[slot::ExtendedTextB] = d.displayOwn;
  v[slot::UnorderedTextA] = d.currencyName;
  v[slot::UnorderedTextB] = d.currencyNameEn;
  v[slot::DateSeparator] = firstSeparator(datePicture, u"/");
  v[slot::TimeSeparator] = hourSeparator(timePicture, u":");
  {
    std::u16string list;
    const std::u16string& m = d.listMiddle;
    size_t a = m.find(u"{0}"), b = m.find(u"{1}");
    // Demands {0} before {1} with at least one unit between; otherwise list stays empty and the
    // default is chosen below. In "{0}, {1}" a is 0 and b is 5, so the two units ", " are examined
    // and "," remains.
    if (a != std::u16string::npos && b != std::u16string::npos && b > a + 3)
      for (char16_t c : m.substr(a + 3, b - a - 3))
        if (c != u' ' && c != 0x00A0) list += c;
    // A list separator equal to the decimal separator would make lists of
    // numbers ambiguous.
    // A middle pattern that is a word ("and") is no separator.
    for (char16_t c : list)
      if (u_isalpha(c)) list.clear();
    if (list.empty()) list = v[slot::DecimalSeparator] == u"," ? u";" : u",";
    // Needed for a separator that came from the pattern: with "," as both list and decimal
    // separator, the list takes ";".
    if (list == v[slot::DecimalSeparator]) list = u";";
    v[slot::ListSeparator] = posix ? u"," : list;
  }
  v[slot::MonetaryDecimalSeparator] = posix ? u"" : d.monDecimal;
  v[slot::MonetaryThousandsSeparator] = posix ? u"" : d.monGroup;
  {
    int primary = 0, secondary = 0;
    // Sizes outside 1 to 9 give an empty item, and so does "C", whose sizes stay 0. "#,##,##0.###"
    // stores U+0003 and U+0002, not the digits "3" and "2".
    if (!posix) groupingOf(d.decimalPattern, primary, secondary);
    // One unit whose code is the group size.
    v[slot::DigitCodeA] =
        primary > 0 && primary <= 9 ? std::u16string(1, static_cast<char16_t>(primary)) : u"";
    v[slot::DigitCodeB] =
        secondary > 0 && secondary <= 9 ? std::u16string(1, static_cast<char16_t>(secondary)) : u"";
  }
  // U.K. measurement counts as metric here, as does an unset record.
  v[slot::MeasurementSystem] = d.measurement == UMS_US ? u"1" : u"0";
  // 279 by 216 millimetres is US Letter; other sizes, including an unset 0 by 0, give "0".
  v[slot::PaperSize] = d.paperHeight == 279 && d.paperWidth == 216 ? u"1" : u"0";
  v[slot::NumberDecimals] = u"2";
  {
    bool twelve = false, leading = false;
    bool quoted = false;
    // The first hour letter outside quotes decides both items, and a doubled letter means a
    // leading zero. "h:mm:ss a" gives "0" and "0", "HH:mm:ss" gives "1" and "1". Quotes are
    // tracked so that a literal "h" in the text is not taken for an hour.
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
    v[slot::TimeFormat] = twelve ? u"0" : u"1";
    v[slot::TimeLeadingZero] = leading ? u"1" : u"0";
  }
  v[slot::DateFormat] = number(dateOrderOfPicture(datePicture));
  v[slot::CurrencyFormat] = number(posix ? 0 : currencyFormatOfPattern(d.currencyPattern));
  v[slot::CurrencyDecimals] = number(posix ? 0 : d.currencyDigits);
  v[slot::LeadingZero] = u"1";
  v[slot::NegativeNumberFormat] = number(negNumberFormatOfPattern(d.decimalPattern));
  v[slot::AltQuotationEnd] = d.quotes[3];
  v[slot::MinimalDaysInFirstWeek] = number(d.minimalDays);
  // ICU counts 1 = Sunday .. 7 = Saturday; the item 0 = Monday .. 6 = Sunday.
  v[slot::FirstDayOfWeek] = number(d.firstDay >= 1 ? (d.firstDay + 5) % 7 : 0);
  // Four days is the ISO 8601 rule for the first week; 7 asks for a full week, and other counts
  // fall to "0".
  v[slot::FirstWeekOfYear] = d.minimalDays == 4 ? u"2" : d.minimalDays == 7 ? u"1" : u"0";
  v[slot::NegativeCurrencyFormat] =
      number(posix ? 1 : negCurrencyFormatOfPattern(d.currencyPattern));
  {
    // Weekend as the first and last day of its run, 0 = Monday; ICU's
    // flags are indexed from Sunday.
    auto weekend = [&d](int k) { return d.weekend[(k + 1) % 7]; };
    // A day starts the run if the day before is no weekend day, and ends it if the day after is
    // none; the modulo lets a run cross from Sunday to Monday. Saturday and Sunday give 5 and 6,
    // Friday and Saturday 4 and 5. Without a weekend, or with seven weekend days, no edge is found
    // and both items are empty.
    int start = -1, end = -1;
    for (int k = 0; k < 7; ++k) {
      if (!weekend(k)) continue;
      if (!weekend((k + 6) % 7)) start = k;
      if (!weekend((k + 1) % 7)) end = k;
    }
    v[slot::WeekendStart] = start >= 0 ? number(start) : u"";
    v[slot::WeekendEnd] = end >= 0 ? number(end) : u"";
  }
  v[slot::IntlCurrencySymbol] = posix ? u"" : d.currencyCode;
  v[slot::ShortLanguageName] = ascii(d.iso3Language.c_str());
  v[slot::CollationLanguage] = ascii(d.language.c_str());
  v[slot::AccountingPattern] = d.accountingPattern;
  v[slot::TextDirection] = d.rightToLeft ? u"rtl" : u"ltr";
  v[slot::PositiveSign] = posix ? u"" : d.plus;
  // A missing minus gets the ASCII hyphen, whereas a missing plus stays empty.
  v[slot::NegativeSign] = d.minus.empty() ? u"-" : d.minus;
  v[slot::SingleCharA] = d.quotes[0];
  v[slot::SingleCharB] = d.quotes[1];
  v[slot::LocaleName] = ascii(d.name.c_str());
  v[slot::LanguageCode] = ascii(d.language.c_str());
  v[slot::CountryCode] = ascii(d.country.c_str());
  v[slot::EnglishLanguageName] = d.languageEn;
  v[slot::LanguageName] = d.languageOwn;
  v[slot::EnglishCountryName] = d.countryEn;
  v[slot::WinCountryName] = d.countryEn;
  v[slot::CountryName] = d.countryOwn;
  v[slot::NumericCountryCode] = number(localePhoneCode(d.country.c_str()));
  // Zero stands for no code and becomes an empty item, not "0".
  v[slot::RegionNumericCode] = d.regionNumeric > 0 ? number(d.regionNumeric) : u"";
  v[slot::WinCodepage] = number(winCodepage(d.language, d.script, d.country));
  v[slot::CodePage] = u"1208";
  v[slot::WideEraNames] = d.eraNames;
  v[slot::NarrowDayNames] = d.narrowDays;
  v[slot::NarrowMonthNames] = d.narrowMonths;
  v[slot::JavaDatePatternLong] = d.dateTime[5];
  v[slot::ShortCountryName] = ascii(d.iso3Country.c_str());
  v[slot::PercentPattern] = d.percentPattern;
  v[slot::PercentSign] = d.percent;
  v[slot::ExponentSymbol] = d.exponent;
  v[slot::JavaTimePatternFull] = d.dateTime[0];
  v[slot::JavaTimePatternLong] = d.dateTime[1];
  v[slot::JavaTimePatternShort] = d.dateTime[3];
  v[slot::JavaDatePatternFull] = d.dateTime[4];
  v[slot::JavaDatePatternMedium] = d.dateTime[6];
  v[slot::JavaDateTimePattern] = d.dateTime[8];
  v[slot::EraNames] = d.eras;
  v[slot::LocaleIdAlternate] = number(static_cast<long>(d.lcid));
  v[slot::AltLanguageCode] = ascii(d.language.c_str());
  v[slot::AltCountryCode] = ascii(d.country.c_str());
  // "C" is read from en_US_POSIX, which brings the United States along as country. These lines
  // take it out again, so they must follow the general assignments above.
  if (posix) {
    v[slot::LocaleName] = u"C";
    v[slot::CountryCode] = u"";
    v[slot::AltCountryCode] = u"";
    v[slot::EnglishCountryName] = v[slot::WinCountryName] = v[slot::CountryName] = u"";
    v[slot::ShortCountryName] = u"";
    v[slot::NumericCountryCode] = u"0";
    v[slot::RegionNumericCode] = u"";
    v[slot::WinCodepage] = u"1252";
  }
  // The letter forms are made from the pictures, never taken from the record.
  v[slot::JavaTimePatternMedium] = patternOfPicture(v[slot::TimePicture]);
  // For "C" this is therefore the letter form of "%m/%d/%y", whatever short date pattern ICU gave.
  v[slot::JavaDatePatternShort] = patternOfPicture(v[slot::DatePicture]);
}
