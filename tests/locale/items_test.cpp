// The item list: every item's number gives its keyword and the keyword
// gives the number back, by the look-up the Advanced page makes (the first
// item whose keyword is equal); the program's names are those numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "host/locale/locale.h"
#include "taverin/common/items.h"

namespace {

struct Row {
  int number;
  int named;  // the program's name for it
  const char* keyword;
};

const Row kItems[] = {
#define ITEM_ROW(number, name, kind, rule, cldr) {number, name, #name},
    LOCALE_ITEMS(ITEM_ROW)
#undef ITEM_ROW
};

int ItemOfKeyword(const char* keyword) {
  for (int i = 1; i <= localeItemTable.itemCount; ++i)
    if (strcmp(keyword, localeItemTable.itemKeyword(i)) == 0) return i;
  return localeItemTable.itemCount + 1;
}

TEST(ItemList, EveryItemRoundTripsThroughItsKeyword) {
  ASSERT_EQ(localeItemTable.itemCount, static_cast<int>(std::size(kItems)));
  for (const Row& row : kItems) {
    EXPECT_EQ(row.named, row.number) << row.keyword;
    const char* keyword = localeItemTable.itemKeyword(row.number);
    EXPECT_STREQ(keyword, row.keyword) << row.number;
    EXPECT_EQ(ItemOfKeyword(keyword), row.number) << keyword;
  }
}

// The numbers are the host's and fixed: a few as the catalogue gives them.
TEST(ItemList, NamesKeepTheHostsNumbers) {
  const struct {
    int named;
    int number;
  } fixed[] = {
      {DatePicture, 2},        {AbbreviatedDayName, 6},  {MonthName, 32},
      {DecimalSeparator, 44},  {DigitCodeB, 69},         {NegativeCurrencyFormat, 83},
      {LocaleName, 100},       {CodePage, 111},          {JavaDatePatternShort, 124},
      {EraNames, 136},         {LocaleIdAlternate, 32819}, {AltCountryCode, 32870},
  };
  for (const auto& f : fixed) EXPECT_EQ(f.named, f.number);
  // The second queries have no keyword of their own.
  for (int alternate : {LocaleIdAlternate, AltLanguageCode, AltCountryCode})
    EXPECT_STREQ(localeItemTable.itemKeyword(alternate), "") << alternate;
}

}  // namespace
