// The locale items: one line each, the only list of them. The program's
// item names (taverin/common/items.h), the keywords (itemKeyword), the
// slots of the derivation and the Advanced page's rules are all made from
// it, so that a number, its name and its keyword cannot drift apart.
//
// X(number, name, kind, rule, cldr)
//   name  the item's name in code; for items 1..136 also its keyword
//   kind  how its text reads as a number: Text (not at all), Number
//         (decimal), Hex (hexadecimal digits, item 51), Code (one unit whose
//         code is the number, items 68 and 69)
//   rule  what the item accepts wherever it is typed (a page or the
//         Advanced page): CharsN (at most N characters, the direction marks
//         U+200E, U+200F and U+061C not counted), NumberN (a decimal number
//         0..N at the start of the text), Days7 (1..7), Currency (an ISO 4217
//         code that ICU knows, or nothing)
//   cldr  where CLDR holds it, as an LDML path below <ldml> ("" where the
//         value is made from other items, from ICU's own tables or from
//         CLDR's supplemental data); number symbols and patterns are those
//         of the locale's default numbering system
#pragma once

#include <cstdint>

// The path pieces below are macros and not constants because they are joined as adjacent string
// literals at compile time; their arguments must therefore be literals too.
// LOCALE_CLDR_DAY("wide", "sun"), for instance, ends up as one literal: this prefix, then
// /days/dayContext[@type='stand-alone']/dayWidth[@type='wide']/day[@type='sun']. The prefix has no
// slash at either end, so whatever follows it must bring its own.
#define LOCALE_CLDR_GREGORIAN "dates/calendars/calendar[@type='gregorian']"
// Stops at the day element without saying which day, so the path stands for the whole week of one
// width. Item 113 uses it like this for its narrow names, while the items for single days go
// through LOCALE_CLDR_DAY, which adds the day. A change of the context here therefore reaches
// both.
#define LOCALE_CLDR_DAYS(width)                                          \
  LOCALE_CLDR_GREGORIAN "/days/dayContext[@type='stand-alone']/dayWidth" \
                        "[@type='" width "']/day"
// The day is CLDR's three-letter key, not a number. The items count from Sunday: in the
// abbreviated names item 6 is sun and item 12 is sat, in the wide names item 13 is sun and item 19
// is sat. DayName1 is thus Sunday whatever the locale's first day of the week, which is item 81.
#define LOCALE_CLDR_DAY(width, day) LOCALE_CLDR_DAYS(width) "[@type='" day "']"
// Built like LOCALE_CLDR_DAYS, with the month element left open for item 114, which takes all
// narrow names. The stand-alone context is the form of a name used by itself; in languages that
// inflect, the format context can hold another form, the one that belongs beside a day number, so
// the two contexts are not interchangeable.
#define LOCALE_CLDR_MONTHS(width)                                              \
  LOCALE_CLDR_GREGORIAN "/months/monthContext[@type='stand-alone']/monthWidth" \
                        "[@type='" width "']/month"
// The month is its number written as text, from "1" for January, because it lands inside a quoted
// attribute. Month m is item 19 + m when abbreviated and item 31 + m when wide: March is item 22
// and item 34. The thirteenth month names, items 98 and 99, do not use this macro and have an
// empty path.
#define LOCALE_CLDR_MONTH(width, month) LOCALE_CLDR_MONTHS(width) "[@type='" month "']"
// The kind is used three times, as the stem of three nested element names: "date" with "short"
// gives dateFormats/dateFormatLength[@type='short']/dateFormat/pattern below the calendar, and
// "dateTime" works the same way. Two items may share a path, as 1 and 135 do with the medium
// dateTime pattern, so a path cannot serve as a key that finds one item.
#define LOCALE_CLDR_FORMAT(kind, length)                                       \
  LOCALE_CLDR_GREGORIAN "/" kind "Formats/" kind "FormatLength[@type='" length \
                        "']/" kind "Format/pattern"
// Only the period varies, "am" for item 4 and "pm" for item 5. Context and width are fixed at
// format and wide, unlike the day and month names above, which use the stand-alone context and
// take their width as an argument.
#define LOCALE_CLDR_AMPM(period)                                                           \
  LOCALE_CLDR_GREGORIAN "/dayPeriods/dayPeriodContext[@type='format']/dayPeriodWidth" \
                        "[@type='wide']/dayPeriod[@type='" period "']"
// The argument is the symbol's element name, with no type attribute: "decimal" gives
// numbers/symbols/decimal. The string does not name a numbering system, so whoever follows the
// path has to apply the rule about the default system given at the top.
#define LOCALE_CLDR_SYMBOL(name) "numbers/symbols/" name
// Here type is a complete predicate with its brackets, or an empty literal, and not a bare word
// like the length of LOCALE_CLDR_FORMAT. With "" the decimal kind gives
// numbers/decimalFormats/decimalFormatLength/decimalFormat/pattern. Items 47 and 90 differ only in
// this argument, which picks the standard or the accounting currency pattern.
#define LOCALE_CLDR_NUMBER(kind, type) \
  "numbers/" kind "Formats/" kind "FormatLength/" kind "Format" type "/pattern"

// To use the list, define a macro with five parameters, pass its name as X and undefine it
// afterwards; each entry then expands through it, and columns the macro ignores leave nothing
// behind. Numbers must run from 1 without a gap and end at kItemCount, or the static_assert in
// locale_items.cpp stops the build. That is why reserved numbers keep an entry: dropping one would
// break the run. Kind and rule are independent, as item 108 shows with Number and Chars255. Every
// line but the last needs its backslash, so no line comment can stand between entries.
#define LOCALE_ITEMS(X)                                                                                 \
  X(1, DateTimePicture, Text, Chars255, LOCALE_CLDR_FORMAT("dateTime", "medium"))                \
  X(2, DatePicture, Text, Chars255, LOCALE_CLDR_FORMAT("date", "short"))                         \
  X(3, TimePicture, Text, Chars255, LOCALE_CLDR_FORMAT("time", "medium"))                        \
  X(4, AmMarker, Text, Chars255, LOCALE_CLDR_AMPM("am"))                                         \
  X(5, PmMarker, Text, Chars255, LOCALE_CLDR_AMPM("pm"))                                         \
  X(6, AbbreviatedDayName1, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "sun"))               \
  X(7, AbbreviatedDayName2, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "mon"))               \
  X(8, AbbreviatedDayName3, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "tue"))               \
  X(9, AbbreviatedDayName4, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "wed"))               \
  X(10, AbbreviatedDayName5, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "thu"))              \
  X(11, AbbreviatedDayName6, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "fri"))              \
  X(12, AbbreviatedDayName7, Text, Chars255, LOCALE_CLDR_DAY("abbreviated", "sat"))              \
  X(13, DayName1, Text, Chars255, LOCALE_CLDR_DAY("wide", "sun"))                                \
  X(14, DayName2, Text, Chars255, LOCALE_CLDR_DAY("wide", "mon"))                                \
  X(15, DayName3, Text, Chars255, LOCALE_CLDR_DAY("wide", "tue"))                                \
  X(16, DayName4, Text, Chars255, LOCALE_CLDR_DAY("wide", "wed"))                                \
  X(17, DayName5, Text, Chars255, LOCALE_CLDR_DAY("wide", "thu"))                                \
  X(18, DayName6, Text, Chars255, LOCALE_CLDR_DAY("wide", "fri"))                                \
  X(19, DayName7, Text, Chars255, LOCALE_CLDR_DAY("wide", "sat"))                                \
  X(20, AbbreviatedMonthName1, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "1"))            \
  X(21, AbbreviatedMonthName2, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "2"))            \
  X(22, AbbreviatedMonthName3, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "3"))            \
  X(23, AbbreviatedMonthName4, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "4"))            \
  X(24, AbbreviatedMonthName5, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "5"))            \
  X(25, AbbreviatedMonthName6, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "6"))            \
  X(26, AbbreviatedMonthName7, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "7"))            \
  X(27, AbbreviatedMonthName8, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "8"))            \
  X(28, AbbreviatedMonthName9, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "9"))            \
  X(29, AbbreviatedMonthName10, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "10"))          \
  X(30, AbbreviatedMonthName11, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "11"))          \
  X(31, AbbreviatedMonthName12, Text, Chars255, LOCALE_CLDR_MONTH("abbreviated", "12"))          \
  X(32, MonthName1, Text, Chars255, LOCALE_CLDR_MONTH("wide", "1"))                              \
  X(33, MonthName2, Text, Chars255, LOCALE_CLDR_MONTH("wide", "2"))                              \
  X(34, MonthName3, Text, Chars255, LOCALE_CLDR_MONTH("wide", "3"))                              \
  X(35, MonthName4, Text, Chars255, LOCALE_CLDR_MONTH("wide", "4"))                              \
  X(36, MonthName5, Text, Chars255, LOCALE_CLDR_MONTH("wide", "5"))                              \
  X(37, MonthName6, Text, Chars255, LOCALE_CLDR_MONTH("wide", "6"))                              \
  X(38, MonthName7, Text, Chars255, LOCALE_CLDR_MONTH("wide", "7"))                              \
  X(39, MonthName8, Text, Chars255, LOCALE_CLDR_MONTH("wide", "8"))                              \
  X(40, MonthName9, Text, Chars255, LOCALE_CLDR_MONTH("wide", "9"))                              \
  X(41, MonthName10, Text, Chars255, LOCALE_CLDR_MONTH("wide", "10"))                            \
  X(42, MonthName11, Text, Chars255, LOCALE_CLDR_MONTH("wide", "11"))                            \
  X(43, MonthName12, Text, Chars255, LOCALE_CLDR_MONTH("wide", "12"))                            \
  X(44, DecimalSeparator, Text, Chars1, LOCALE_CLDR_SYMBOL("decimal"))                           \
  X(45, NumberThousandsSeparator, Text, Chars1, LOCALE_CLDR_SYMBOL("group"))                     \
  X(46, NumberPattern, Text, Chars255, LOCALE_CLDR_NUMBER("decimal", ""))                        \
  X(47, CurrencyPattern, Text, Chars255, LOCALE_CLDR_NUMBER("currency", "[@type='standard']"))   \
  X(48, CurrencySymbol, Text, Chars16, "numbers/currencies/currency/symbol")                     \
  X(49, ScientificPattern, Text, Chars255, LOCALE_CLDR_NUMBER("scientific", ""))                 \
  X(50, PerMilleSign, Text, Chars255, LOCALE_CLDR_SYMBOL("perMille"))                            \
  X(51, LocaleId, Hex, Chars255, "")                                                             \
  X(52, CalendarType, Text, Chars255, "")                                                        \
  X(53, LocaleDigits, Text, Chars255, "numbers/defaultNumberingSystem")                          \
  X(54, NumberingSystem, Text, Chars255, "numbers/defaultNumberingSystem")                       \
  X(55, ScriptCode, Text, Chars255, "")                                                          \
  X(56, ExtendedTextA, Text, Chars4095, "")                                                      \
  X(57, InfinitySymbol, Text, Chars255, LOCALE_CLDR_SYMBOL("infinity"))                          \
  X(58, NaNSymbol, Text, Chars255, LOCALE_CLDR_SYMBOL("nan"))                                    \
  X(59, AltQuotationStart, Text, Chars255, "delimiters/alternateQuotationStart")                 \
  X(60, ExtendedTextB, Text, Chars4095, "")                                                      \
  X(61, UnorderedTextA, Text, Chars255, "numbers/currencies/currency/displayName")               \
  X(62, UnorderedTextB, Text, Chars255, "")                                                      \
  X(63, DateSeparator, Text, Chars16, "")                                                        \
  X(64, TimeSeparator, Text, Chars16, "")                                                        \
  X(65, ListSeparator, Text, Chars1, "listPatterns/listPattern/listPatternPart[@type='middle']") \
  X(66, MonetaryDecimalSeparator, Text, Chars1, LOCALE_CLDR_SYMBOL("currencyDecimal"))           \
  X(67, MonetaryThousandsSeparator, Text, Chars1, LOCALE_CLDR_SYMBOL("currencyGroup"))           \
  X(68, DigitCodeA, Code, Chars255, "")                                                          \
  X(69, DigitCodeB, Code, Chars255, "")                                                          \
  X(70, MeasurementSystem, Number, Number1, "")                                                  \
  X(71, PaperSize, Number, Number1, "")                                                          \
  X(72, NumberDecimals, Number, Number4, "")                                                     \
  X(73, TimeFormat, Number, Number1, "")                                                         \
  X(74, DateFormat, Number, Number3, "")                                                         \
  X(75, CurrencyFormat, Number, Number3, "")                                                     \
  X(76, CurrencyDecimals, Number, Number4, "")                                                   \
  X(77, LeadingZero, Number, Number1, "")                                                        \
  X(78, NegativeNumberFormat, Number, Number4, "")                                               \
  X(79, AltQuotationEnd, Text, Chars255, "delimiters/alternateQuotationEnd")                     \
  X(80, MinimalDaysInFirstWeek, Number, Days7, "")                                               \
  X(81, FirstDayOfWeek, Number, Number6, "")                                                     \
  X(82, FirstWeekOfYear, Number, Number2, "")                                                    \
  X(83, NegativeCurrencyFormat, Number, Number15, "")                                            \
  X(84, TimeLeadingZero, Number, Number1, "")                                                    \
  X(85, WeekendStart, Number, Number6, "")                                                       \
  X(86, WeekendEnd, Number, Number6, "")                                                         \
  X(87, IntlCurrencySymbol, Text, Currency, "")                                                  \
  X(88, ShortLanguageName, Text, Chars255, "")                                                   \
  X(89, CollationLanguage, Text, Chars255, "identity/language")                                  \
  X(90, AccountingPattern, Text, Chars255, LOCALE_CLDR_NUMBER("currency", "[@type='accounting']")) \
  X(91, TextDirection, Text, Chars255, "layout/orientation/characterOrder")                      \
  X(92, PositiveSign, Text, Chars1, LOCALE_CLDR_SYMBOL("plusSign"))                              \
  X(93, NegativeSign, Text, Chars1, LOCALE_CLDR_SYMBOL("minusSign"))                             \
  X(94, SingleCharA, Text, Chars1, "delimiters/quotationStart")                                  \
  X(95, SingleCharB, Text, Chars1, "delimiters/quotationEnd")                                    \
  X(96, Reserved96, Text, Chars255, "")                                                          \
  X(97, Reserved97, Text, Chars255, "")                                                          \
  X(98, MonthName13, Text, Chars255, "")                                                         \
  X(99, AbbreviatedMonthName13, Text, Chars255, "")                                              \
  X(100, LocaleName, Text, Chars255, "")                                                         \
  X(101, LanguageCode, Text, Chars255, "identity/language")                                      \
  X(102, CountryCode, Text, Chars255, "identity/territory")                                      \
  X(103, EnglishLanguageName, Text, Chars255, "")                                                \
  X(104, LanguageName, Text, Chars255, "localeDisplayNames/languages/language")                  \
  X(105, EnglishCountryName, Text, Chars255, "")                                                 \
  X(106, WinCountryName, Text, Chars255, "")                                                     \
  X(107, CountryName, Text, Chars255, "localeDisplayNames/territories/territory")                \
  X(108, NumericCountryCode, Number, Chars255, "")                                               \
  X(109, RegionNumericCode, Number, Chars255, "")                                                \
  X(110, WinCodepage, Number, Chars255, "")                                                      \
  X(111, CodePage, Number, Chars255, "")                                                         \
  X(112, WideEraNames, Text, Chars255, LOCALE_CLDR_GREGORIAN "/eras/eraNames/era")               \
  X(113, NarrowDayNames, Text, Chars255, LOCALE_CLDR_DAYS("narrow"))                             \
  X(114, NarrowMonthNames, Text, Chars255, LOCALE_CLDR_MONTHS("narrow"))                         \
  X(115, Reserved115, Text, Chars255, "")                                                        \
  X(116, Reserved116, Text, Chars255, "")                                                        \
  X(117, Reserved117, Text, Chars255, "")                                                        \
  X(118, Reserved118, Text, Chars255, "")                                                        \
  X(119, Reserved119, Text, Chars255, "")                                                        \
  X(120, Reserved120, Text, Chars255, "")                                                        \
  X(121, Reserved121, Text, Chars255, "")                                                        \
  X(122, Reserved122, Text, Chars255, "")                                                        \
  X(123, JavaTimePatternMedium, Text, Chars255, "")                                              \
  X(124, JavaDatePatternShort, Text, Chars255, "")                                               \
  X(125, JavaDatePatternLong, Text, Chars255, LOCALE_CLDR_FORMAT("date", "long"))                \
  X(126, ShortCountryName, Text, Chars255, "")                                                   \
  X(127, PercentPattern, Text, Chars255, LOCALE_CLDR_NUMBER("percent", ""))                      \
  X(128, PercentSign, Text, Chars255, LOCALE_CLDR_SYMBOL("percentSign"))                         \
  X(129, ExponentSymbol, Text, Chars255, LOCALE_CLDR_SYMBOL("exponential"))                      \
  X(130, JavaTimePatternFull, Text, Chars255, LOCALE_CLDR_FORMAT("time", "full"))                \
  X(131, JavaTimePatternLong, Text, Chars255, LOCALE_CLDR_FORMAT("time", "long"))                \
  X(132, JavaTimePatternShort, Text, Chars255, LOCALE_CLDR_FORMAT("time", "short"))              \
  X(133, JavaDatePatternFull, Text, Chars255, LOCALE_CLDR_FORMAT("date", "full"))                \
  X(134, JavaDatePatternMedium, Text, Chars255, LOCALE_CLDR_FORMAT("date", "medium"))            \
  X(135, JavaDateTimePattern, Text, Chars255, LOCALE_CLDR_FORMAT("dateTime", "medium"))          \
  X(136, EraNames, Text, Chars255, LOCALE_CLDR_GREGORIAN "/eras/eraAbbr/era")

// The second queries of an item (its number plus 0x8000): no keyword, and
// a slot each behind the plain items, in this order.
#define LOCALE_ITEM_ALTERNATES(X)                      \
  X(0x8000 + 51, LocaleIdAlternate, Number, Chars255, "")                                        \
  X(0x8000 + 101, AltLanguageCode, Text, Chars255, "")                                           \
  X(0x8000 + 102, AltCountryCode, Text, Chars255, "")

// The names must match the words in the kind column exactly, because localeItemKind pastes that
// word behind LocaleItemKind::, and a word without an enumerator here does not compile. A new kind
// also needs a look at parseItemNumber, which tests for Hex alone and reads the digits of any
// other kind as decimal.
enum class LocaleItemKind : uint8_t { Text, Number, Hex, Code };

// The kind of an item number (an alternate's too); Text for a number
// outside the list.
constexpr LocaleItemKind localeItemKind(int item) {
  // The cases come from the lists, so a number entered twice, even once in each list, is a
  // duplicate case and fails to compile. Nothing here depends on the order of the entries; that is
  // checked separately for the plain items.
  switch (item) {
// Uses just the number and the kind, yet has to accept all five columns because each entry passes
// five. The kind is a bare word and not a string, which is what lets it complete the enumerator's
// name. The macro is undefined right after its use, so it does not reach the files that include
// this header.
#define LOCALE_ITEM_KIND_CASE(number, name, kind, rule, cldr) \
  case number:                                                \
    return LocaleItemKind::kind;
    // Both lists feed the same switch, so an alternate has a kind of its own and does not inherit
    // that of its plain item. Item 51 is Hex but 0x8000 + 51 is Number: parseItemNumber reads the
    // text "0407" as 1031 for the first (4 * 256 + 7) and as 407 for the second.
    LOCALE_ITEMS(LOCALE_ITEM_KIND_CASE)
    LOCALE_ITEM_ALTERNATES(LOCALE_ITEM_KIND_CASE)
#undef LOCALE_ITEM_KIND_CASE
    default:
      // Reached by 0, negative numbers, numbers past the last item and any 0x8000 number that is
      // not an alternate. Text is thus no proof that an item exists; localeItemSlot tells that by
      // returning -1. In parseItemNumber such a number simply takes the decimal path.
      return LocaleItemKind::Text;
  }
}
