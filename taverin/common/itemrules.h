// What each item accepts, the same wherever it is typed: the rule column of
// the item list (host/locale/locale_items.h), as the pages and the Advanced
// page check it, and the status texts that say why a value is not stored
// or was cut.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/locale/locale.h"

struct ItemRule {
  enum Kind : uint8_t {
    Chars,     // at most high characters
    Number,    // a decimal number low..high at the start of the text
    Currency,  // an ISO 4217 code that the host knows, or nothing
  };
  Kind kind;
  int32_t low;
  int32_t high;
  uint32_t refused;  // string: why a value is not stored
  uint32_t cut;      // string: a longer text was cut (Chars rules; 0 otherwise)
};

// The rule of an item number (255 characters for a number outside the list).
ItemRule ItemRuleOf(int item);

// 0 when value keeps the item's rule, 1 when not.
int CheckItemValue(int item, const UniChar* value);

// The characters a Chars rule counts: every UCS-2 unit but the direction
// marks U+200E, U+200F and U+061C, which CLDR puts around many signs.
size_t CountedCharacters(const UniChar* value);

// Cuts value in place to the most characters its item's Chars rule takes,
// never inside a surrogate pair; true when something was cut. Other rules
// cut nothing.
bool CutToItemRule(int item, UniChar* value);

// The three capital letters of a currency code typed in either case, in
// place; false when value is no three letters.
bool CapitaliseCurrencyCode(UniChar* value);

// Status texts of the rules (string ids of the language module).
enum : uint32_t {
  kStrRefuseChars1 = 3120,
  kStrRefuseChars16 = 3121,
  kStrRefuseChars255 = 3122,
  kStrRefuseChars4095 = 3123,
  kStrRefuseNumber3 = 3124,
  kStrRefuseNumber4 = 3125,
  kStrRefuseNumber15 = 3126,
  kStrRefuseDigit = 3127,
  kStrRefuseNumber1 = 3340,
  kStrRefuseNumber2 = 3341,
  kStrRefuseNumber6 = 3342,
  kStrRefuseDays7 = 3343,
  kStrRefuseCurrency = 3344,
  kStrCutChars1 = 3345,
  kStrCutChars16 = 3346,
  kStrCutChars255 = 3347,
};
