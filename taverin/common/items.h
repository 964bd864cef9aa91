// Locale item numbers of the host locale library, by the names the program
// uses for them: one name for each line of the host's item list
// (host/locale/locale_items.h), which is also the item's keyword.
#pragma once

#include "host/locale/locale_items.h"

enum LocaleItem : int {
#define TAVERIN_ITEM_NAME(number, name, kind, rule, cldr) name = number,
  LOCALE_ITEMS(TAVERIN_ITEM_NAME)
  LOCALE_ITEM_ALTERNATES(TAVERIN_ITEM_NAME)
#undef TAVERIN_ITEM_NAME
  // The first item of each run of names.
  AbbreviatedDayName = AbbreviatedDayName1,      // 6..12, Sunday first
  DayName = DayName1,                            // 13..19
  AbbreviatedMonthName = AbbreviatedMonthName1,  // 20..31
  MonthName = MonthName1,                        // 32..43
};
