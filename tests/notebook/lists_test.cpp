// The Collation and Messages pages: one choice from a list of pairs each,
// the pair's stored string being the item's value.
#include <cstring>
#include <string>

#include "taverin/locnote/page.h"
#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

// The two pages as the tests see them.
struct ListPage {
  const char* name;
  // The address of the global handle, not its value: the table is built before a notebook exists,
  // so each use reads the handle of the window open at that moment.
  HWIN* page;
  uint32_t list;
  int item;
  // Also an address, so that the list is read only when a test runs.
  const char** pairs;  // collateList or languageList
  // 0 or 1; the string the item stores is then the other one, 1 - shown.
  int shown;           // which string of a pair the list shows
  // Returns 0 and the pair's place when the value is a stored string, else 1 and the pair count.
  int (*index)(const UniChar*, int*);
  // Returns 0 and copies the stored string, or returns 1 and leaves the buffer alone for a pair
  // without a value.
  int (*stored)(int, char*);
};

// The order matters: the failed-write test picks its box code by position, 0 for Collation and 1
// for Messages.
const ListPage kPages[] = {
    {"Collation", &hwndCollateWin, kCollateList, CollationLanguage, &collateList, 0,
     GetCollateIndex, GetCollateName},
    {"Messages", &hwndMsgsWin, kLanguageList, LanguageCode, &languageList, 1, GetLanguageIndex,
     GetLanguageName},
};

// Compares the stored side exactly, case included. Collation shows string 0, so string 1 is
// compared; Messages the other way round. Gives -1 when no pair matches.
int PairOf(const ListPage& p, const char* stored) {
  for (int i = 0; i < PairCount(*p.pairs); ++i)
    if (strcmp(PairString(*p.pairs, i, 1 - p.shown), stored) == 0) return i;
  return -1;
}

// A pair stored as "!!" stands for no value. A list may lack one, so callers test for -1 first.
int NoValuePair(const ListPage& p) { return PairOf(p, "!!"); }

TEST(Lists, EveryPairHasItsEntryInResourceOrder) {
  Session session;
  CreateNotebook();
  for (const ListPage& p : kPages) {
    int count = PairCount(*p.pairs);
    // More than ten entries keep the three places sampled below distinct: with 11 they are 0, 5
    // and 10.
    ASSERT_GT(count, 10) << p.name;
    ASSERT_EQ(hostListCount(*p.page, p.list), count) << p.name;
    for (int i : {0, count / 2, count - 1}) {
      char text[256] = "";
      hostListItemText(*p.page, p.list, i, text, sizeof text);
      EXPECT_STREQ(text, PairString(*p.pairs, i, p.shown)) << p.name << " " << i;
    }
  }
}

TEST(Lists, LookUpsByStoredStringAndByEntry) {
  Session session;
  for (const ListPage& p : kPages) {
    int count = PairCount(*p.pairs);
    int german = PairOf(p, "de");
    ASSERT_GE(german, 0) << p.name;
    struct Case {
      const char16_t* value;
      int rc;
      int index;
    } cases[] = {{u"de", 0, german}, {u"DE", 1, count}, {u"xx-none", 1, count}, {u"", 1, count}};
    for (const Case& c : cases) {
      // Neither a place in the list nor the count, so a lookup that fails to set the index on a
      // miss is caught.
      int index = -5;
      EXPECT_EQ(p.index(c.value, &index), c.rc) << p.name;
      EXPECT_EQ(index, c.index) << p.name;
    }
    char buffer[256] = "unchanged";
    EXPECT_EQ(p.stored(german, buffer), 0);
    EXPECT_STREQ(buffer, "de");
    if (int none = NoValuePair(p); none >= 0) {
      strcpy(buffer, "unchanged");
      EXPECT_EQ(p.stored(none, buffer), 1) << p.name;
      EXPECT_STREQ(buffer, "unchanged");
    }
  }
}

// What the list shows for an item value of the opened locale.
TEST(Lists, ReadingChoosesThePairOrTheLastEntry) {
  for (const ListPage& p : kPages) {
    struct Case {
      const char16_t* value;
      const char* stored;  // the pair expected, nullptr: the last entry
    } cases[] = {{u"de", "de"}, {u"fr", "fr"}, {u"DE", nullptr}, {u"qq", nullptr}};
    for (const Case& c : cases) {
      Session session;
      AddUserLocale(u"mine", u"en_US");
      ASSERT_EQ(setUserLocaleItem(u"mine", p.item, kItemUcs, c.value), kLocaleOk);
      ASSERT_EQ(commitUserLocales(), kLocaleOk);
      DoubleClick(RecordNamed("mine"));
      // A lookup miss yields the count, which is one past the end; the page is expected to settle
      // on count - 1 instead.
      int expected = c.stored != nullptr ? PairOf(p, c.stored) : PairCount(*p.pairs) - 1;
      EXPECT_EQ(hostListSelection(*p.page, p.list), expected) << p.name;
      // Showing the last entry writes nothing.
      CloseNotebook();
      EXPECT_EQ(PeerItem("mine", p.item), toUtf8(c.value)) << p.name;
    }
  }
}

TEST(Lists, ChoosingAnEntryStoresItsStringAndANoValueEntryNothing) {
  for (const ListPage& p : kPages) {
    Session session;
    DoubleClick(AddUserLocale(u"mine", u"en_US"));
    // Pages count from 0 in tab order: Collation is 1, Messages 6.
    TurnTo(p.list == kCollateList ? 1 : 6);
    int french = PairOf(p, "fr");
    ClickListEntry(*p.page, p.list, french);
    EXPECT_EQ(hostListSelection(*p.page, p.list), french) << p.name;
    EXPECT_EQ(LocalItem(u"mine", p.item), "fr") << p.name;
    if (int none = NoValuePair(p); none >= 0) {
      hostArmFault(FaultPoint::SetUserLocaleItem, 1, true);  // any write would show a box
      ClickListEntry(*p.page, p.list, none);
      hostClearFaults();
      // The item keeps its value and the page chooses its entry again.
      EXPECT_EQ(hostListSelection(*p.page, p.list), french) << p.name;
    }
    CloseNotebook();
    EXPECT_EQ(PeerItem("mine", p.item), "fr") << p.name;
    EXPECT_TRUE(session.Boxes().empty()) << p.name << session.BoxText();
  }
}

TEST(Lists, AFailedWriteShowsThePagesBox) {
  struct Case {
    const ListPage* page;
    const char* code;
  } cases[] = {{&kPages[0], "TAVERIN 053"}, {&kPages[1], "TAVERIN 045"}};
  for (const Case& c : cases) {
    Session session;
    DoubleClick(AddUserLocale(u"mine", u"en_US"));
    TurnTo(c.page->list == kCollateList ? 1 : 6);
    // Only the first write is refused here, which is the one the click causes.
    hostArmFault(FaultPoint::SetUserLocaleItem, 1);
    ClickListEntry(*c.page->page, c.page->list, PairOf(*c.page, "fr"));
    hostClearFaults();
    EXPECT_NE(session.BoxText().find(c.code), std::string::npos) << session.BoxText();
    // The refused "fr" must not stay chosen: the list goes back to the entry for "en", the value
    // the locale has from en_US.
    EXPECT_EQ(ChosenText(*c.page->page, c.page->list),
              PairString(*c.page->pairs, PairOf(*c.page, "en"), c.page->shown));
  }
}

}  // namespace
