/*
 * Decides which values a locale item may hold and brings typed values into that form. ItemRuleOf
 * picks the rule by item number; CheckItemValue tests a value against it and returns 0 or 1, while
 * CutToItemRule shortens a text in place. Both count direction marks as nothing, so a text that
 * was cut passes the check.
 */
#include "taverin/common/itemrules.h"

#include "host/locale/locale_items.h"

namespace {

constexpr ItemRule kChars1{ItemRule::Chars, 0, 1, kStrRefuseChars1, kStrCutChars1};
constexpr ItemRule kChars16{ItemRule::Chars, 0, 16, kStrRefuseChars16, kStrCutChars16};
constexpr ItemRule kChars255{ItemRule::Chars, 0, 255, kStrRefuseChars255, kStrCutChars255};
constexpr ItemRule kChars4095{ItemRule::Chars, 0, 4095, kStrRefuseChars4095, 0};
constexpr ItemRule kNumber1{ItemRule::Number, 0, 1, kStrRefuseNumber1, 0};
constexpr ItemRule kNumber2{ItemRule::Number, 0, 2, kStrRefuseNumber2, 0};
constexpr ItemRule kNumber3{ItemRule::Number, 0, 3, kStrRefuseNumber3, 0};
constexpr ItemRule kNumber4{ItemRule::Number, 0, 4, kStrRefuseNumber4, 0};
constexpr ItemRule kNumber6{ItemRule::Number, 0, 6, kStrRefuseNumber6, 0};
constexpr ItemRule kNumber15{ItemRule::Number, 0, 15, kStrRefuseNumber15, 0};
constexpr ItemRule kDays7{ItemRule::Number, 1, 7, kStrRefuseDays7, 0};
constexpr ItemRule kCurrency{ItemRule::Currency, 0, 3, kStrRefuseCurrency, 0};

bool IsDirectionMark(UniChar c) { return c == 0x200E || c == 0x200F || c == 0x061C; }

bool IsHighSurrogate(UniChar c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

ItemRule ItemRuleOf(int item) {
  switch (item) {
// Each rule name in the list is joined to a "k", so Chars16 returns kChars16; a name without a
// constant above does not compile.
#define TAVERIN_ITEM_RULE(number, name, kind, rule, cldr) \
  case number:                                            \
    return k##rule;
    LOCALE_ITEMS(TAVERIN_ITEM_RULE)
#undef TAVERIN_ITEM_RULE
    default:
      return kChars255;
  }
}

// Counts UTF-16 units, so a surrogate pair counts as two.
size_t CountedCharacters(const UniChar* value) {
  size_t n = 0;
  for (const UniChar* p = value; *p != 0; ++p)
    if (!IsDirectionMark(*p)) ++n;
  return n;
}

int CheckItemValue(int item, const UniChar* value) {
  if (value == nullptr) return 1;
  const ItemRule rule = ItemRuleOf(item);
  switch (rule.kind) {
    case ItemRule::Chars:
      return CountedCharacters(value) <= static_cast<size_t>(rule.high) ? 0 : 1;
    case ItemRule::Number: {
      // The number at the start; what follows it is not examined.
      if (value[0] < u'0' || value[0] > u'9') return 1;
      long number = uniStrtol(value, nullptr, 10);
      return number >= rule.low && number <= rule.high ? 0 : 1;
    }
    case ItemRule::Currency: {
      // Nothing is no currency at all (the C locale has none).
      if (value[0] == 0) return 0;
      UniChar* name = nullptr;
      int rc = queryCurrencyName(value, nullptr, &name);
      if (name != nullptr) freeHostMemory(name);
      if (rc != kLocaleOk) return 1;
      // The code as ISO writes it: capitals.
      for (int i = 0; i < 3; ++i)
        if (value[i] < u'A' || value[i] > u'Z') return 1;
      return 0;
    }
  }
  return 1;
}

// Returns true only when something was removed.
bool CutToItemRule(int item, UniChar* value) {
  const ItemRule rule = ItemRuleOf(item);
  if (rule.kind != ItemRule::Chars || value == nullptr) return false;
  size_t counted = 0;
  for (size_t i = 0; value[i] != 0; ++i) {
    if (IsDirectionMark(value[i])) continue;
    // A pair is taken as one step of two units, so the cut never splits it. With a limit of 16 and
    // 15 counted, a pair would make 17, and the text ends before it.
    const size_t units = IsHighSurrogate(value[i]) && value[i + 1] != 0 ? 2 : 1;
    if (counted + units > static_cast<size_t>(rule.high)) {
      value[i] = 0;
      return true;
    }
    counted += units;
    // The loop adds the remaining one.
    i += units - 1;
  }
  return false;
}

// Works in place and may have changed leading letters even when it returns false.
bool CapitaliseCurrencyCode(UniChar* value) {
  if (value == nullptr) return false;
  for (int i = 0; i < 3; ++i) {
    UniChar c = value[i];
    if (c >= u'a' && c <= u'z') c = static_cast<UniChar>(c - u'a' + u'A');
    // The terminator fails this test too, so a short value ends the loop before anything behind it
    // is read.
    if (c < u'A' || c > u'Z') return false;
    value[i] = c;
  }
  // "eur" becomes "EUR" and passes; a fourth character makes the result false.
  return value[3] == 0;
}
