// What the exports for programs on ICU and on a JVM share: number patterns
// in the syntax of ICU's and java.text's DecimalFormat, made from the
// templates of the Numeric and Monetary pages, date patterns in CLDR's
// letters, and the locale the items were made from.
#pragma once

#include <cstdint>
#include <string>

#include "host/locale/locale.h"

// Group sizes from items 68 and 69 (one unit each whose code is the size):
// primary 0 means no grouping; secondary equals primary when item 69 has
// none.
struct GroupSizes {
  int primary = 0;
  int secondary = 0;
};
GroupSizes GroupSizesOf(LocaleObject locale);

// "positive;negative" patterns. In them "-" stands for the minus sign of
// the symbols and the currency sign U+00A4 for the currency symbol.
struct OutsidePatterns {
  std::u16string number;    // item 72 digits at most, the negative form of item 78
  std::u16string currency;  // item 76 digits, the forms of items 75 and 83
};
// withSecondary: the secondary group size is written too (ICU); java.text
// knows only one. sign is the text of the templates' sign: "-", or a
// quoted literal where the symbols cannot hold the item's minus sign.
OutsidePatterns BuildOutsidePatterns(LocaleObject locale, bool withSecondary,
                                     const std::u16string& sign);

// A date or time pattern with the letters of the editor's letter form
// ("ddd" and "dddd" the day names, "t" and "tt" the day half, "g" the era)
// as CLDR's ("EEE", "EEEE", "a", "G"); other letters are left alone.
std::u16string CldrDatePattern(const std::u16string& pattern);

// The items of the date and time patterns in ICU's order: time full, long,
// medium, short; date full, long, medium, short; date with time.
extern const int kDateTimePatternItems[9];

// The system locale a locale's items were made from (item 100), opened as
// the system's own even where a user locale of that name exists; nullptr
// when there is none. The caller closes it.
LocaleObject OpenBaseLocale(LocaleObject locale);

// The groups of names that differ from the base's: only those are written,
// so that the others keep every form the base has (a month's name within a
// date and standing alone differ in many languages, and the items hold
// only the latter).
struct EditedNames {
  bool months = true, monthAbbreviations = true, days = true, dayAbbreviations = true,
       amPm = true;
};
EditedNames EditedNamesOf(LocaleObject locale, LocaleObject base);

// Whether item differs between the locale and its base (always, without a
// base).
bool DiffersFromBase(LocaleObject locale, LocaleObject base, int item);

// The item's text; empty when it has none.
std::u16string OutsideItem(LocaleObject locale, int item);
int32_t OutsideNumber(LocaleObject locale, int item);
// UTF-8 of a value, for the notes.
std::string OutsideUtf8(const std::u16string& text);
