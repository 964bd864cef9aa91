/*
 * Turns a locale's items into the number and date patterns that ICU and java.text read, and finds
 * the system locale those items came from. The item table is read through OutsideItem and
 * OutsideNumber. BuildOutsidePatterns takes the sizes from GroupSizesOf, builds the digits once
 * and sets them into the templates with the caller's sign. EditedNamesOf compares against the base
 * from OpenBaseLocale, which may be nullptr.
 */
#include "taverin/export/outsideformats.h"

#include <string>

#include "host/locale/locale.h"
#include "host/text/text.h"
#include "taverin/common/items.h"
#include "taverin/common/templates.h"

// WriteProviderSource takes entries 0 to 3 as its TIME array and 4 to 7 as DATE. The place within
// each four is Java's style number, so the order matters.
const int kDateTimePatternItems[9] = {
    JavaTimePatternFull,  JavaTimePatternLong, JavaTimePatternMedium,
    JavaTimePatternShort, JavaDatePatternFull, JavaDatePatternLong,
    JavaDatePatternMedium, JavaDatePatternShort, JavaDateTimePattern,
};

namespace {

// The editor's digit counts stop at 4; a wild value must not build a
// pattern of millions of digits.
constexpr int kMaxDigits = 20;

// A negative count becomes 0, which leaves the separator out; cast to size_t it would ask for a
// huge string.
int Clamp(int32_t n) { return n < 0 ? 0 : n > kMaxDigits ? kMaxDigits : static_cast<int>(n); }

// An index outside the table falls back to entry 0, so the table needs at least one entry.
const char* Entry(const char* const* table, int count, int32_t index) {
  return table[index >= 0 && index < count ? index : 0];
}

// A template with its number ("1y000x") as core, 's' as sign and 'c' as
// the currency sign.
std::u16string FromTemplate(const char* tmpl, const std::u16string& core,
                            const std::u16string& sign) {
  std::u16string out;
  bool inNumber = false;
  for (const char* p = tmpl; *p; ++p) {
    if (*p == '1') {
      out += core;
      // The template's own digits are dropped up to and including the 'x': "(1y000x)" with core
      // "#,##0" gives "(#,##0)".
      inNumber = true;
    } else if (inNumber) {
      inNumber = *p != 'x';
    } else if (*p == 's') {
      out += sign;
    } else if (*p == 'c') {
      out += u'\u00a4';
    } else {
      out += static_cast<char16_t>(*p);
    }
  }
  return out;
}

// Sizes 3 and 2 give "#,##,##0", 3 alone "#,##0". The closing 0 is one of the primary digits,
// hence primary - 1 below.
std::u16string IntegerPart(const GroupSizes& g, bool withSecondary) {
  if (g.primary <= 0) return u"0";
  std::u16string out = u"#,";
  if (withSecondary && g.secondary != g.primary)
    out += std::u16string(static_cast<size_t>(g.secondary), u'#') + u",";
  out += std::u16string(static_cast<size_t>(g.primary - 1), u'#');
  return out + u"0";
}

}  // namespace

std::u16string OutsideItem(LocaleObject locale, int item) {
  const UniChar* value = localeItemTable.peekLocaleItem(localeDataHandle(locale), item);
  return value ? std::u16string(value) : std::u16string();
}

int32_t OutsideNumber(LocaleObject locale, int item) {
  return localeItemTable.peekLocaleNumber(localeDataHandle(locale), item);
}

std::string OutsideUtf8(const std::u16string& text) { return uniToUtf8(text); }

GroupSizes GroupSizesOf(LocaleObject locale) {
  std::u16string primary = OutsideItem(locale, DigitCodeA);
  std::u16string secondary = OutsideItem(locale, DigitCodeB);
  GroupSizes g;
  // The unit's code is the size itself: U+0003 means 3, while the character '3' (code 51) is out
  // of range and means no grouping.
  g.primary = primary.size() == 1 && primary[0] >= 1 && primary[0] <= 9 ? primary[0] : 0;
  g.secondary =
      secondary.size() == 1 && secondary[0] >= 1 && secondary[0] <= 9 ? secondary[0] : g.primary;
  if (g.primary == 0) g.secondary = 0;
  return g;
}

OutsidePatterns BuildOutsidePatterns(LocaleObject locale, bool withSecondary,
                                     const std::u16string& sign) {
  const std::u16string integer = IntegerPart(GroupSizesOf(locale), withSecondary);
  // The decimal separator only where digits follow it: a pattern ending in
  // it would show it after every whole number.
  const int numberDigits = Clamp(OutsideNumber(locale, NumberDecimals));
  const int moneyDigits = Clamp(OutsideNumber(locale, CurrencyDecimals));
  std::u16string number = integer, money = integer;
  // '#' drops trailing zeros and '0' keeps them: with two digits each, 1.5 stays 1.5 as a number
  // and becomes 1.50 as money.
  if (numberDigits > 0) number += u"." + std::u16string(static_cast<size_t>(numberDigits), u'#');
  if (moneyDigits > 0) money += u"." + std::u16string(static_cast<size_t>(moneyDigits), u'0');

  OutsidePatterns out;
  out.number = number + u";" +
               FromTemplate(Entry(decimalFormats, kDecimalFormatCount,
                                  OutsideNumber(locale, NegativeNumberFormat)),
                            number, sign);
  out.currency = FromTemplate(Entry(currencyFormats, kCurrencyFormatCount,
                                    OutsideNumber(locale, CurrencyFormat)),
                              money, sign) +
                 u";" +
                 FromTemplate(Entry(negcurrencyFormats, kNegCurrencyFormatCount,
                                    OutsideNumber(locale, NegativeCurrencyFormat)),
                              money, sign);
  return out;
}

std::u16string CldrDatePattern(const std::u16string& pattern) {
  std::u16string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size();) {
    char16_t c = pattern[i];
    // The quote itself is copied too; a doubled one toggles twice and leaves the state as it was.
    if (c == u'\'') quoted = !quoted;
    if (quoted || (c != u'd' && c != u't' && c != u'g')) {
      out += c;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    i += run;
    // One or two d stay the day of the month: "dddd d tt" becomes "EEEE d a".
    if (c == u'd')
      out += run == 3 ? u"EEE" : run >= 4 ? u"EEEE" : std::u16string(run, u'd');
    else if (c == u't')
      out += u'a';
    else
      out += u'G';
  }
  return out;
}

LocaleObject OpenBaseLocale(LocaleObject locale) {
  std::u16string base = OutsideItem(locale, LocaleName);
  // An empty name has no first unit to mark.
  if (base.empty() || base.size() > static_cast<size_t>(kMaxLocaleName)) return nullptr;
  // The marked form names the system locale only.
  base[0] = static_cast<char16_t>(base[0] | 0xFF00);
  LocaleObject object = nullptr;
  if (openLocale(base.c_str(), &object) != 0) return nullptr;
  return object;
}

bool DiffersFromBase(LocaleObject locale, LocaleObject base, int item) {
  // The null test comes first, so no item is read from a missing base.
  return base == nullptr || OutsideItem(locale, item) != OutsideItem(base, item);
}

EditedNames EditedNamesOf(LocaleObject locale, LocaleObject base) {
  auto any = [&](int first, int count) {
    // One differing name is enough to have the whole group written.
    for (int i = 0; i < count; ++i)
      if (DiffersFromBase(locale, base, first + i)) return true;
    return false;
  };
  EditedNames names;
  names.months = any(MonthName, 12);
  names.monthAbbreviations = any(AbbreviatedMonthName, 12);
  names.days = any(DayName, 7);
  names.dayAbbreviations = any(AbbreviatedDayName, 7);
  names.amPm = any(AmMarker, 2);
  return names;
}
