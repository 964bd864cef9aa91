// Reading a system locale's CLDR record from ICU: the formatters' patterns
// and symbols, the calendar's week, the locale data, the currency and the
// display names (locale_items.md), run when the locale is first opened in a
// process. The build records only the catalogue of system locales
// (gen/locale_gen.cpp).
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>
#include <unicode/ucal.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/decimfmt.h>
#include <unicode/listformatter.h>
#include <unicode/smpdtfmt.h>

#include <memory>

#include "host/locale/locale_internal.h"

namespace {

// A UnicodeString's buffer need not end in NUL, so the length goes with it. The result is a copy
// and outlives s.
std::u16string fromUnicodeString(const icu::UnicodeString& s) {
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

// The cast also yields null for a null format, so a formatter ICU could not create and one without
// a pattern both give an empty string.
std::u16string datePattern(const icu::DateFormat* format) {
  auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
  if (!simple) return {};
  icu::UnicodeString p;
  simple->toPattern(p);
  return fromUnicodeString(p);
}

// Null on failure, or when ICU answers with another subclass, such as a rule-based format for an
// algorithmic numbering system. Callers must allow for that.
std::unique_ptr<icu::DecimalFormat> numberFormat(const icu::Locale& loc, UNumberFormatStyle style) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(loc, style, status));
  if (U_FAILURE(status) || !dynamic_cast<icu::DecimalFormat*>(nf.get())) return nullptr;
  // Ownership moves to the narrower pointer. The cast is already proven by the test above, and on
  // the early return nf still deletes the object.
  return std::unique_ptr<icu::DecimalFormat>(static_cast<icu::DecimalFormat*>(nf.release()));
}

// Null is accepted, so a failed numberFormat can be passed straight in and gives an empty pattern.
std::u16string numberPattern(const icu::DecimalFormat* decimal) {
  if (!decimal) return {};
  icu::UnicodeString p;
  decimal->toPattern(p);
  return fromUnicodeString(p);
}

// Joins up to n entries starting at index from, and stops early at count if ICU has fewer. Seven
// narrow weekdays from index 1 give "S;M;T;W;T;F;S" in English.
std::u16string joined(const icu::UnicodeString* list, int32_t count, int32_t from, int32_t n) {
  std::u16string out;
  for (int32_t i = from; i < from + n && i < count; ++i) {
    if (i > from) out += u';';
    out += fromUnicodeString(list[i]);
  }
  return out;
}

}  // namespace

// Each group of fields is read on its own, and a failure in one mostly leaves its fields at the
// record's defaults while the rest go on. ICU calls return at once when handed a failed status,
// hence the resets between groups. Pass a fresh record: digits are appended and weekend flags are
// set but not cleared, so a second run would add to the first. icuName must not be null.
void localeGatherIcu(const char* icuName, LocaleCldrRecord& d) {
  UErrorCode status = U_ZERO_ERROR;
  // Some locales default to another calendar, th_TH to the Buddhist one for instance; without the
  // keyword their patterns and era names would come from that calendar.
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
    // Takes ownership of created. The pattern is read before the possible move, since format is
    // empty afterwards; formatters that are not kept are deleted on return.
    auto take = [&firstDateFormat](DF* created) {
      std::unique_ptr<DF> format(created);
      std::u16string pattern = datePattern(format.get());
      if (!firstDateFormat && dynamic_cast<icu::SimpleDateFormat*>(format.get()))
        firstDateFormat = std::move(format);
      return pattern;
    };
    // Fills slots 0 to 3 with times and 4 to 7 with dates. This has to precede the glue below,
    // which searches for the medium patterns in slots 2 and 6.
    for (int k = 0; k < 4; ++k) {
      d.dateTime[k] = take(DF::createTimeInstance(styles[k], loc));
      d.dateTime[4 + k] = take(DF::createDateInstance(styles[k], loc));
    }
    std::u16string both = take(DF::createDateTimeInstance(DF::kMedium, DF::kMedium, loc));
    // The combination as a glue of {1} (date) and {0} (time).
    size_t date = both.find(d.dateTime[6]);
    size_t time = both.find(d.dateTime[2]);
    // The tests for empty are needed beside those for npos, because searching for an empty string
    // succeeds at 0.
    if (!d.dateTime[6].empty() && !d.dateTime[2].empty() && date != std::u16string::npos &&
        time != std::u16string::npos) {
      std::u16string glue = both;
      // The later part is replaced first, so the earlier one's offset stays valid. In "MMM d, y,
      // h:mm:ss a" the date is at 0 and the time at 10: replacing the time gives "MMM d, y, {0}",
      // then the date gives "{1}, {0}". The other way round, offset 10 would point into the middle
      // of the time.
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
    // Borrowed from firstDateFormat, or from own if there is none, so both must live until the
    // names are copied. The static_cast below relies on take keeping nothing but a
    // SimpleDateFormat.
    const icu::DateFormatSymbols* symbols = nullptr;
    std::unique_ptr<icu::DateFormatSymbols> own;
    if (firstDateFormat)
      symbols = static_cast<icu::SimpleDateFormat*>(firstDateFormat.get())->getDateFormatSymbols();
    if (!symbols) {
      own = std::make_unique<icu::DateFormatSymbols>(loc, status);
      if (U_SUCCESS(status)) symbols = own.get();
    }
    // If neither source worked, the names, day-half markers and eras stay empty.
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
      // Entry 0 of ICU's weekday array is unused, so d.days[0] takes s[1], Sunday. The bound tests
      // i + 1 because that is the index read.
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
      // Entry 0 is the era before, entry 1 the era after: "BC;AD" in English.
      d.eras = joined(s, count, 0, 2);
      s = dfs.getEraNames(count);
      d.eraNames = joined(s, count, 0, 2);
    }
  }
  // Kept beyond its pattern because its symbols are read further down; the formatters after it are
  // temporaries.
  std::unique_ptr<icu::DecimalFormat> decimalFormat = numberFormat(loc, UNUM_DECIMAL);
  d.decimalPattern = numberPattern(decimalFormat.get());
  // The temporary formatter lives to the end of the full expression, so the raw pointer is valid
  // while numberPattern runs.
  d.currencyPattern = numberPattern(numberFormat(loc, UNUM_CURRENCY).get());
  d.accountingPattern = numberPattern(numberFormat(loc, UNUM_CURRENCY_ACCOUNTING).get());
  d.percentPattern = numberPattern(numberFormat(loc, UNUM_PERCENT).get());
  d.scientificPattern = numberPattern(numberFormat(loc, UNUM_SCIENTIFIC).get());
  status = U_ZERO_ERROR;
  {
    // The symbols belong to decimalFormat; own is built if there was no decimal formatter to
    // borrow from.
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
      // Spelt out because ICU's constant for zero does not adjoin those for one to nine.
      static const S::ENumberFormatSymbol digits[] = {
          S::kZeroDigitSymbol,  S::kOneDigitSymbol,   S::kTwoDigitSymbol, S::kThreeDigitSymbol,
          S::kFourDigitSymbol,  S::kFiveDigitSymbol,  S::kSixDigitSymbol, S::kSevenDigitSymbol,
          S::kEightDigitSymbol, S::kNineDigitSymbol};
      // The order makes the string run from zero to nine. Digits outside the Basic Multilingual
      // Plane, such as Adlam's, take two units each, so the length can be 20 instead of 10.
      for (auto k : digits) d.digits += sym(k);
    }
  }
  status = U_ZERO_ERROR;
  {
    std::unique_ptr<icu::NumberingSystem> ns(icu::NumberingSystem::createInstance(loc, status));
    // The name belongs to ns, and the assignment copies it before ns is deleted. Without a
    // numbering system "latn" is assumed.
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
      // Three items are needed, as two would show the final joiner, " and " in English. The
      // private-use characters mark the items without clashing with the locale's own text. English
      // puts E000 at 0 and E001 at 3, so the two units ", " between them give "{0}, {1}".
      lf->format(items, 3, joinedList, status);
      int32_t a = joinedList.indexOf(u'\uE000'), b = joinedList.indexOf(u'\uE001');
      // If the markers are missing or reversed, listMiddle stays empty and deriveItems picks a
      // default separator.
      if (U_SUCCESS(status) && a >= 0 && b > a)
        d.listMiddle = u"{0}" + fromUnicodeString(joinedList.tempSubString(a + 1, b - a - 1)) +
                       u"{1}";
    }
  }

  status = U_ZERO_ERROR;
  // The zone has no bearing on the week rules read here. If the open fails, the record keeps
  // Sunday as first day, one minimal day and no weekend.
  UCalendar* cal = ucal_open(u"UTC", -1, icuName, UCAL_GREGORIAN, &status);
  if (U_SUCCESS(status)) {
    d.firstDay = ucal_getAttribute(cal, UCAL_FIRST_DAY_OF_WEEK);
    d.minimalDays = ucal_getAttribute(cal, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK);
    for (int day = UCAL_SUNDAY; day <= UCAL_SATURDAY; ++day) {
      UErrorCode st = U_ZERO_ERROR;
      UCalendarWeekdayType t =
          ucal_getDayOfWeekType(cal, static_cast<UCalendarDaysOfWeek>(day), &st);
      if (U_FAILURE(st)) continue;
      // A day on which the weekend begins part way counts as a whole weekend day; one on which it
      // ends part way (UCAL_WEEKEND_CEASE) does not. ICU's days start at 1, hence day - 1.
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
    // The order must match d.quotes, which deriveItems reads by index: start, end, alternate
    // start, alternate end.
    const ULocaleDataDelimiterType kinds[] = {ULOCDATA_QUOTATION_START, ULOCDATA_QUOTATION_END,
                                              ULOCDATA_ALT_QUOTATION_START,
                                              ULOCDATA_ALT_QUOTATION_END};
    for (int k = 0; k < 4; ++k) {
      UChar buf[16];
      UErrorCode st = U_ZERO_ERROR;
      int32_t len = ulocdata_getDelimiter(ld, kinds[k], buf, 16, &st);
      // A delimiter of exactly 16 units fills the buffer with no room for a NUL. ICU reports that
      // as a warning, not a failure, and assigning by length copes with it.
      if (U_SUCCESS(st) && len > 0 && len <= 16) d.quotes[k].assign(buf, buf + len);
    }
    ulocdata_close(ld);
  }

  status = U_ZERO_ERROR;
  // Three letters and a NUL: the calls below read the code as a terminated string.
  UChar iso[4] = {};
  // Without a three-letter code the currency fields stay empty and the fractional digits keep
  // their default of 2.
  if (ucurr_forLocale(icuName, iso, 4, &status) == 3 && U_SUCCESS(status)) {
    d.currencyCode.assign(iso, iso + 3);
    status = U_ZERO_ERROR;
    d.currencyDigits = ucurr_getDefaultFractionDigits(iso, &status);
    UBool isChoice = false;
    int32_t len = 0;
    status = U_ZERO_ERROR;
    const UChar* nm = ucurr_getName(iso, icuName, UCURR_LONG_NAME, &isChoice, &len, &status);
    // The text belongs to ICU and is copied. Where ICU has no name it returns the code itself with
    // a warning status, so the name may be the bare code, such as "EUR".
    if (U_SUCCESS(status) && nm) d.currencyName.assign(nm, nm + len);
    status = U_ZERO_ERROR;
    nm = ucurr_getName(iso, "en", UCURR_LONG_NAME, &isChoice, &len, &status);
    if (U_SUCCESS(status) && nm) d.currencyNameEn.assign(nm, nm + len);
  }

  // Works for the three uloc_getDisplay functions passed below because they share one signature.
  // The second argument is the language to answer in: for de_DE, "en" gives "German" and icuName
  // gives "Deutsch". A name over 128 units comes back empty, not cut short.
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
  // Most names carry no script: de_DE expands to de_Latn_DE, from which "Latn" is read below. The
  // code page choice in deriveItems depends on this script.
  uloc_addLikelySubtags(icuName, likely, sizeof likely, &status);
  status = U_ZERO_ERROR;
  uloc_getScript(likely, buf, sizeof buf, &status);
  d.script = U_SUCCESS(status) ? buf : "";
  d.rightToLeft = uloc_isRightToLeft(icuName);
  d.lcid = uloc_getLCID(icuName);
}

// The record is new on each call, as localeGatherIcu needs, and the name is set before
// deriveItems, which tests it for "C". That locale is thus read from en_US_POSIX yet keeps its own
// name. Earlier contents of v are cleared by deriveItems.
void deriveSystemLocale(const SystemLocale& locale, std::array<std::u16string, kSlotCount>& v) {
  LocaleCldrRecord d;
  d.name = locale.name;
  d.regionNumeric = locale.regionNumeric;
  localeGatherIcu(locale.icuName.c_str(), d);
  deriveItems(d, v);
}
