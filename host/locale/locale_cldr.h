// The CLDR record of one locale: what a source of locale data reads, and
// the items derived from it. The host reads ICU into it for every system
// locale (localeGatherIcu, locale_icu.cpp); a reader of another source (an
// LDML file) fills the same record and takes the same derivation
// (deriveItems, locale_derive.cpp), so that a locale from either is as
// complete as the other. The rules of the derivation: locale_items.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/locale/locale.h"
#include "host/locale/locale_items.h"

// The items 1..kItemCount, each in the slot of its number; the alternates
// in the slots behind them; slot 0 unused. Named by the item list.
namespace slot {
enum : int {
#define LOCALE_ITEM_SLOT(number, name, kind, rule, cldr) name = number,
  LOCALE_ITEMS(LOCALE_ITEM_SLOT)
#undef LOCALE_ITEM_SLOT
  kAfterItems,
  kBeforeAlternates = kAfterItems - 1,
#define LOCALE_ALTERNATE_SLOT(number, name, kind, rule, cldr) name,
  LOCALE_ITEM_ALTERNATES(LOCALE_ALTERNATE_SLOT)
#undef LOCALE_ALTERNATE_SLOT
  kEnd,
};
}  // namespace slot
constexpr int kItemCount = slot::kAfterItems - 1;
constexpr int kSlotCount = slot::kEnd;

// Every value of a locale, by slot.
using LocaleItemValues = std::array<std::u16string, kSlotCount>;

// What CLDR says of one locale (its Gregorian calendar, its default
// numbering system, names in the stand-alone forms), as the derivation
// takes it. Empty means CLDR has nothing.
struct LocaleCldrRecord {
  // Identity, set by whoever names the locale: its name in the database
  // ("de_DE"; "C" takes the POSIX conventions) and the ISO 3166 numeric
  // code of its country (0 for none).
  std::string name;
  int32_t regionNumeric = 0;

  std::array<std::u16string, 12> months, monthAbbr;
  std::array<std::u16string, 7> days, dayAbbr;  // Sunday first
  // Narrow names and eras each joined by ";" (eras: before, after).
  std::u16string narrowMonths, narrowDays, am, pm, eras, eraNames;
  std::u16string decimal, group, monDecimal, monGroup, plus, minus, percent, perMille, exponent,
      infinity, nan, currencySymbol, intlCurrency, digits;  // digits: zero to nine
  std::string numberingSystem;                              // "latn"
  // Time full, long, medium, short; date full, long, medium, short; the
  // medium date-time combination with {1} the date and {0} the time.
  std::array<std::u16string, 13> dateTime;
  std::u16string decimalPattern, currencyPattern, accountingPattern, percentPattern,
      scientificPattern;
  std::u16string listMiddle;  // "{0}, {1}"
  // First day of the week 1 = Sunday .. 7 = Saturday; minimal days in the
  // first week; the weekend's days, Sunday first.
  int firstDay = 1, minimalDays = 1;
  std::array<bool, 7> weekend{};
  int measurement = 0;  // 0 metric, 1 U.S., 2 U.K. (ICU's UMeasurementSystem)
  int32_t paperHeight = 0, paperWidth = 0;  // millimetres
  // Quotation start and end, alternate quotation start and end.
  std::array<std::u16string, 4> quotes;
  // The currency: ISO 4217 code, long names in the locale's language and in
  // English, fractional digits.
  std::u16string currencyCode, currencyName, currencyNameEn;
  int currencyDigits = 2;
  // Display names in English and in the locale's own language: language,
  // country, the whole locale.
  std::u16string languageEn, languageOwn, countryEn, countryOwn, displayEn, displayOwn;
  // ISO 639-2 and 3166 alpha-3 codes; language, country and likely script.
  std::string iso3Language, iso3Country, language, country, script;
  bool rightToLeft = false;
  uint32_t lcid = 0;  // Windows language identifier; 0 for none
};

// Reads what ICU holds for the ICU locale icuName into record; the
// identity stays as the caller set it.
void localeGatherIcu(const char* icuName, LocaleCldrRecord& record);
// Every value of a locale from its record: items and alternates. Items made
// from another item are made from it here, whatever the source: the letter
// forms of the date picture (124 from 2) and of the time picture (123 from
// 3), so that no source can give a locale two pictures that disagree.
void deriveItems(const LocaleCldrRecord& record, LocaleItemValues& values);
