// User locales: making, setting, deleting, committing, and what a second
// process sees of it.
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "host/kernel/fault.h"
#include "host/kernel/settings.h"
#include "host/locale/locale_internal.h"
#include "tests/locale/locale_env.h"
#include "tests/support/peer.h"

namespace {

class UserLocale : public LocaleTest {
 protected:
  static int set(const char16_t* name, int n, const char* utf8) {
    std::u16string v = u16(utf8);
    return setUserLocaleItem(name, n, kItemUcs, v.c_str());
  }
};

TEST_F(UserLocale, LifeSeenFromASecondProcess) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  EXPECT_EQ(itemOf("mine", 44), ",");
  EXPECT_EQ(itemOf("mine", 100), "de_DE");  // the base it was made from
  ASSERT_EQ(set(u"mine", 44, "!"), 0);
  int32_t metric = 1;
  ASSERT_EQ(setUserLocaleItem(u"mine", 70, kItemNumber, &metric), 0);
  ASSERT_EQ(setUserLocaleItem(u"mine", 65, kItemString8, "|"), 0);
  EXPECT_EQ(itemOf("mine", 44), "!");
  EXPECT_EQ(itemOf("mine", 70), "1");
  EXPECT_EQ(itemOf("mine", 65), "|");
  EXPECT_EQ(listNames(kUserLocales), std::vector<std::string>{"mine"});

  // Nothing is visible outside before the commit.
  EXPECT_EQ(runPeer({"list"}), "");
  EXPECT_EQ(runPeer({"item", "mine", "44"}), "error " + std::to_string(kLocaleNotFound) + "\n");

  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"list"}), "mine\n");
  EXPECT_EQ(runPeer({"item", "MINE", "44"}), "!\n");
  EXPECT_EQ(runPeer({"item", "mine", "70"}), "1\n");

  ASSERT_EQ(deleteUserLocale(u"mine"), 0);
  EXPECT_EQ(itemOf("mine", 44), "<open " + std::to_string(kLocaleNotFound) + ">");
  EXPECT_EQ(listNames(kUserLocales), std::vector<std::string>{});
  EXPECT_EQ(runPeer({"list"}), "mine\n");
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"list"}), "");
}

// The first commit into a root makes the database whole, with no file of its
// making left beside it, and later commits go into it.
TEST_F(UserLocale, FirstCommitMakesTheDatabaseWhole) {
  ASSERT_EQ(makeUserLocale(u"first", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(hostRoot()))
    if (f.path().filename().string().rfind("locale.db", 0) == 0)
      files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"locale.db", "locale.db-shm", "locale.db-wal"}));
  EXPECT_EQ(runPeer({"item", "first", "44"}), ",\n");

  ASSERT_EQ(set(u"first", 44, "!"), 0);
  ASSERT_EQ(makeUserLocale(u"second", u"fr_FR"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"list"}), "first\nsecond\n");
  EXPECT_EQ(runPeer({"item", "first", "44"}), "!\n");
}

// What a process killed while it built the database left behind goes with
// the next first commit once it is a minute old; a younger one may still be
// another process's.
TEST_F(UserLocale, FirstCommitClearsLeftoversOfKilledRuns) {
  const std::string root = hostRoot();
  const std::string stale = root + "/locale.db.new-999999-0", young = root + "/locale.db.new-999999-1";
  for (const std::string& f : {stale, young}) std::ofstream(f) << "half a database";
  std::filesystem::last_write_time(
      stale, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  ASSERT_EQ(makeUserLocale(u"first", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(young));
  EXPECT_EQ(runPeer({"item", "first", "44"}), ",\n");
}

TEST_F(UserLocale, OtherProcessesCommitsAreSeen) {
  ASSERT_EQ(makeUserLocale(u"ours", u"en_US"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(itemOf("theirs", 44), "<open " + std::to_string(kLocaleNotFound) + ">");
  int status = 0;
  runPeer({"make-commit", "theirs", "de_DE"}, &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(itemOf("theirs", 44), ",");
  EXPECT_EQ(listNames(kUserLocales), (std::vector<std::string>{"ours", "theirs"}));
}

TEST_F(UserLocale, KilledBeforeCommitLeavesTheDatabaseAsItWas) {
  ASSERT_EQ(makeUserLocale(u"kept", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  int status = 0;
  runPeer({"make-die", "kept", "fr_FR", "44", "X"}, &status);
  ASSERT_TRUE(WIFSIGNALED(status));
  runPeer({"make-die", "lost", "fr_FR", "44", "X"}, &status);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(runPeer({"list"}), "kept\n");
  EXPECT_EQ(runPeer({"item", "kept", "44"}), ",\n");
  EXPECT_EQ(runPeer({"item", "kept", "101"}), "de\n");
}

TEST_F(UserLocale, RefusalCodes) {
  struct Case {
    const char16_t* name;
    const char16_t* source;
    int rc;
  } cases[] = {
      {u"de_DE", u"fr_FR", kLocaleRefuseSystem},
      {u"DE_de", u"en_US", kLocaleRefuseSystem},
      {u"", u"de_DE", kLocaleRefuseName},
      {u"abcdefghijklmnopqrstuvwxyz01234", u"de_DE", kLocaleRefuseName},  // 31
      {u"with blank", u"de_DE", kLocaleRefuseName},
      {u"semi;colon", u"de_DE", kLocaleRefuseName},
      {u"quote'", u"de_DE", kLocaleRefuseName},
      {u"mine", u"xx_YY", kLocaleRefuseName},
      {u"mine", u"abcdefghijklmnopqrstuvwxyz01234", kLocaleRefuseName},
      {u"abcdefghijklmnopqrstuvwxyz0123", u"de_DE", 0},  // 30
      {u"my.locale@x-1_Z", u"de_DE", 0},
      {u"Grüße", u"de_DE", 0},
      {u"de_DE", u"de_DE", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(makeUserLocale(c.name, c.source), c.rc) << u8(c.name) << " from " << u8(c.source);
  // Nothing refused was made.
  std::vector<std::string> names = listNames(kUserLocales);
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(std::find(names.begin(), names.end(), "mine"), names.end());
}

TEST_F(UserLocale, UserLocaleNamedLikeASystemLocale) {
  int32_t sysId = localeItemTable.localeIdOfName("de_DE");
  ASSERT_EQ(makeUserLocale(u"de_DE", u"de_DE"), 0);
  EXPECT_EQ(localeItemTable.localeIdOfName("de_DE"), sysId);
  ASSERT_EQ(set(u"de_DE", 44, "x"), 0);
  EXPECT_EQ(itemOf("de_de", 44), "x");  // the user locale comes first
  // A user locale made from it keeps its own identity.
  ASSERT_EQ(makeUserLocale(u"copy", u"de_DE"), 0);
  EXPECT_NE(localeItemTable.localeIdOfName("copy"), sysId);
  EXPECT_EQ(localeItemTable.localeIdOfName("COPY"), localeItemTable.localeIdOfName("copy"));
  EXPECT_EQ(itemOf("copy", 44), "x");
  // The marked name designates the system locale.
  std::u16string marked = u"de_DE";
  marked[0] = static_cast<char16_t>(0xFF00 | marked[0]);
  ASSERT_EQ(makeUserLocale(u"copy", marked.c_str()), 0);
  EXPECT_EQ(itemOf("copy", 44), ",");
  ASSERT_EQ(makeUserLocale(u"de_DE", marked.c_str()), 0);
  EXPECT_EQ(itemOf("de_DE", 44), ",");
  std::u16string markedUnknown = u"mine";
  markedUnknown[0] = static_cast<char16_t>(0xFF00 | markedUnknown[0]);
  ASSERT_EQ(makeUserLocale(u"mine", u"copy"), 0);
  EXPECT_EQ(makeUserLocale(u"other", markedUnknown.c_str()), kLocaleRefuseName);
}

TEST_F(UserLocale, MakingAnExistingOneReplacesAllItems) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  ASSERT_EQ(set(u"mine", 56, "a long note"), 0);
  ASSERT_EQ(makeUserLocale(u"MINE", u"ja_JP"), 0);
  EXPECT_EQ(itemOf("mine", 56), itemOf("ja_JP", 56));
  EXPECT_EQ(itemOf("mine", 44), ".");
  EXPECT_EQ(itemOf("mine", 100), "ja_JP");
  EXPECT_EQ(listNames(kUserLocales), std::vector<std::string>{"mine"});
}

TEST_F(UserLocale, SqlLookingNamesAndValuesAreStoredAsTheyAre) {
  const char16_t* name = u"x--DROP.TABLE@user_item";
  const char* value = "'); DROP TABLE user_item; --";
  ASSERT_EQ(makeUserLocale(name, u"en_US"), 0);
  ASSERT_EQ(set(name, 65, value), 0);
  ASSERT_EQ(setUserLocaleItem(name, 56, kItemString8, "\" OR 1=1 --"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"list"}), u8(name) + "\n");
  EXPECT_EQ(runPeer({"item", u8(name), "65"}), std::string(value) + "\n");
  EXPECT_EQ(runPeer({"item", u8(name), "56"}), "\" OR 1=1 --\n");
}

TEST_F(UserLocale, BadInputWritesNothing) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  std::u16string v = u"y";
  for (int bad : {0, 137, -5, 0x8000, 0x8000 + 44})
    EXPECT_EQ(setUserLocaleItem(u"mine", bad, kItemUcs, v.c_str()), kLocaleBadItem) << bad;
  EXPECT_EQ(setUserLocaleItem(u"mine", 44, 4, v.c_str()), kLocaleBadType);
  EXPECT_EQ(setUserLocaleItem(u"mine", 44, kItemUcs, nullptr), kLocaleBadArgument);
  EXPECT_EQ(setUserLocaleItem(u"abcdefghijklmnopqrstuvwxyz01234", 44, kItemUcs, v.c_str()),
            kLocaleBadName);
  EXPECT_EQ(setUserLocaleItem(u"de_DE", 44, kItemUcs, v.c_str()), kLocaleNotUser);
  EXPECT_EQ(setUserLocaleItem(u"nobody", 44, kItemUcs, v.c_str()), kLocaleNotUser);
  EXPECT_EQ(deleteUserLocale(u"de_DE"), kLocaleNotUser);
  EXPECT_EQ(itemOf("mine", 44), ",");
  EXPECT_EQ(itemOf("de_DE", 44), ",");
  hostArmFault(FaultPoint::SetUserLocaleItem, 1);
  EXPECT_NE(setUserLocaleItem(u"mine", 44, kItemUcs, v.c_str()), 0);
  EXPECT_EQ(itemOf("mine", 44), ",");
  hostArmFault(FaultPoint::CommitUserLocales, 1);
  EXPECT_NE(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"list"}), "");
  EXPECT_EQ(commitUserLocales(), 0);  // still pending, written now
  EXPECT_EQ(runPeer({"list"}), "mine\n");
}

TEST_F(UserLocale, NumbersKeepTheirStringForm) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  int32_t id = 0x0C07, format = 2;
  ASSERT_EQ(setUserLocaleItem(u"mine", 51, kItemNumber, &id), 0);
  ASSERT_EQ(setUserLocaleItem(u"mine", 75, kItemNumber, &format), 0);
  ASSERT_EQ(set(u"mine", 83, "3abc"), 0);
  EXPECT_EQ(itemOf("mine", 51), "0C07");
  EXPECT_EQ(itemOf("mine", 75), "2");
  LocaleObject lo;
  ASSERT_EQ(openLocale(u"mine", &lo), 0);
  int32_t n = 0;
  EXPECT_EQ(queryLocaleValue(lo, 51, &n), 0);
  EXPECT_EQ(n, 0x0C07);
  EXPECT_EQ(queryLocaleValue(lo, 83, &n), 0);
  EXPECT_EQ(n, 3);
  closeLocale(lo);
}

// The national-settings writer takes an identifier of -1 as "none" and
// falls back to the alternate; the hexadecimal form must keep the sign.
TEST_F(UserLocale, IdentifierMinusOneReadsBackAsMinusOne) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  int32_t none = -1;
  ASSERT_EQ(setUserLocaleItem(u"mine", 51, kItemNumber, &none), 0);
  auto check = [] {
    LocaleObject lo;
    ASSERT_EQ(openLocale(u"mine", &lo), 0);
    int32_t n = 0;
    EXPECT_EQ(queryLocaleValue(lo, 51, &n), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(localeItemTable.peekLocaleNumber(localeDataHandle(lo), 51), -1);
    EXPECT_EQ(queryLocaleValue(lo, 32819, &n), 0);
    EXPECT_EQ(n, 0x0407);
    closeLocale(lo);
  };
  check();
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"value", "mine", "51"}), "-1\n");
  EXPECT_EQ(runPeer({"value", "mine", "32819"}), std::to_string(0x0407) + "\n");
}

// Objects already open see a change at once; a pointer from peekLocaleItem
// stays valid (with the value it had) while its object is open.
TEST_F(UserLocale, OpenObjectsSeeChangesAndKeepTheirPointers) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  LocaleObject before;
  ASSERT_EQ(openLocale(u"mine", &before), 0);
  const UniChar* old = localeItemTable.peekLocaleItem(localeDataHandle(before), 44);
  ASSERT_EQ(set(u"mine", 44, "#"), 0);
  LocaleObject after;
  ASSERT_EQ(openLocale(u"mine", &after), 0);
  EXPECT_EQ(localeDataHandle(before), localeDataHandle(after));
  EXPECT_EQ(item(before, 44), "#");
  EXPECT_EQ(u8(localeItemTable.peekLocaleItem(localeDataHandle(after), 44)), "#");
  EXPECT_EQ(u8(old), ",");
  closeLocale(before);
  closeLocale(after);
}

// The labels of the user locales: for each, in list order, its name and the
// two items asked for, as an open would give them: another process's
// commits, this process's pending changes, made and deleted locales alike.
TEST_F(UserLocale, LabelsAreWhatOpensWouldGive) {
  int status = 0;
  runPeer({"make", "theirs", "de_DE", "105", "Elsewhere"}, &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(makeUserLocale(u"ours", u"fr_FR"), 0);
  ASSERT_EQ(makeUserLocale(u"gone", u"fr_FR"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  ASSERT_EQ(set(u"ours", 100, "Mine"), 0);
  ASSERT_EQ(makeUserLocale(u"pending", u"ja_JP"), 0);
  ASSERT_EQ(deleteUserLocale(u"gone"), 0);

  UniChar* labels = nullptr;
  ASSERT_EQ(queryUserLocaleLabels(100, 105, &labels), 0);
  std::vector<std::vector<std::string>> got;
  for (const UniChar* p = labels; *p;) {
    std::vector<std::string> label;
    for (int i = 0; i < 3; ++i) {
      label.push_back(u8(p));
      p += std::char_traits<char16_t>::length(p) + 1;
    }
    got.push_back(label);
  }
  freeHostMemory(labels);
  std::vector<std::vector<std::string>> opened;
  for (const std::string& name : listNames(kUserLocales))
    opened.push_back({name, itemOf(name, 100), itemOf(name, 105)});
  EXPECT_EQ(got, opened);
  EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"ours", "Mine", "France"},
                                                        {"pending", "ja_JP", "Japan"},
                                                        {"theirs", "de_DE", "Elsewhere"}}));

  EXPECT_EQ(queryUserLocaleLabels(100, 0, &labels), kLocaleBadItem);
  EXPECT_EQ(queryUserLocaleLabels(100, 105, nullptr), kLocaleBadArgument);
  hostArmFault(FaultPoint::QueryUserLocaleLabels, 1);
  EXPECT_EQ(queryUserLocaleLabels(100, 105, &labels), kLocaleStorage);
}

}  // namespace

namespace {

// Two processes edit one saved locale and save, the second one last. Items
// only one of them changed are both kept; an item both changed to other
// values is the second's conflict, with the value the first saved: it keeps
// its own or takes the first's. What the second process sees after its save
// and what a third one reads are the merged locale.
TEST_F(UserLocale, TwoProcessesSavingOneLocaleKeepBothEdits) {
  struct Case {
    const char* name;
    std::vector<std::string> first, second;  // item, value, ...
    const char* policy;                      // of the second
    std::vector<std::string> conflicts;      // what the second is told
    const char* decimal;                     // item 44 in the end
    const char* group;                       // item 45
  } cases[] = {
      {"different", {"44", "!"}, {"45", "~"}, "keep", {}, "!", "~"},
      {"same", {"44", "!"}, {"44", "!", "45", "~"}, "keep", {}, "!", "~"},
      {"keepsmine", {"44", "!", "45", "~"}, {"44", "?"}, "keep", {"conflict 44 ? !"}, "?", "~"},
      {"takestheirs", {"44", "!"}, {"44", "?", "45", "~"}, "take", {"conflict 44 ? !"}, "!",
       "~"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(makeUserLocale(u16(c.name).c_str(), u"de_DE"), 0);
    ASSERT_EQ(commitUserLocales(), 0);
    std::vector<std::string> first{"edit", c.name, "keep", "44,45"};
    std::vector<std::string> second{"edit", c.name, c.policy, "44,45"};
    first.insert(first.end(), c.first.begin(), c.first.end());
    second.insert(second.end(), c.second.begin(), c.second.end());
    peer::Running a(first), b(second);
    ASSERT_EQ(a.ReadLine(), "ready") << c.name;
    ASSERT_EQ(b.ReadLine(), "ready") << c.name;
    a.WriteLine("save");
    EXPECT_EQ(a.ReadLine(), "committed 0") << c.name;
    b.WriteLine("save");
    std::vector<std::string> told;
    std::string line;
    while ((line = b.ReadLine()).rfind("conflict", 0) == 0) told.push_back(line);
    EXPECT_EQ(told, c.conflicts) << c.name;
    EXPECT_EQ(line, "committed 0") << c.name;
    EXPECT_EQ(b.ReadLine(), std::string("44=") + c.decimal) << c.name;
    EXPECT_EQ(b.ReadLine(), std::string("45=") + c.group) << c.name;
    EXPECT_EQ(peer::Item(c.name, 44), c.decimal) << c.name;
    EXPECT_EQ(peer::Item(c.name, 45), c.group) << c.name;
    EXPECT_EQ(peer::Item(c.name, 48), "€") << c.name;
  }
}

// The journal of a process's uncommitted changes: a running one's counts
// as edits held elsewhere and is never offered; once the process has ended
// without its commit, it is offered with the changes it holds, and removed.
TEST_F(UserLocale, TheJournalOfAProcessThatEndedUnsavedIsOffered) {
  ASSERT_EQ(makeUserLocale(u"held", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  int32_t held = -1;
  LocaleJournal journal = nullptr;
  {
    peer::Running editor({"edit", "held", "keep", "44", "44", "!", "45", "~"});
    ASSERT_EQ(editor.ReadLine(), "ready");
    EXPECT_EQ(queryUncommittedElsewhere(u"HELD", &held), 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(queryUncommittedElsewhere(u"other", &held), 0);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(openLeftJournal(&journal), kLocaleNotFound);
    // Its input ends before any save: it ends with its changes unsaved.
    editor.Rest();
  }
  EXPECT_EQ(peer::Item("held", 44), ",");
  EXPECT_EQ(queryUncommittedElsewhere(u"held", &held), 0);
  EXPECT_EQ(held, 0);
  ASSERT_EQ(openLeftJournal(&journal), 0);
  const UniChar* name = nullptr;
  int changes = 0;
  ASSERT_EQ(queryJournalLocale(journal, 0, &name, &changes), 0);
  EXPECT_EQ(u8(name), "held");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(queryJournalLocale(journal, 1, &name, &changes), kLocaleNotFound);
  std::vector<std::string> items;
  int item = 0;
  const UniChar* value = nullptr;
  for (int k = 0; queryJournalChange(journal, 0, k, &item, &value) == 0; ++k)
    items.push_back(std::to_string(item) + "=" + u8(value));
  EXPECT_EQ(items, (std::vector<std::string>{"44=!", "45=~"}));
  EXPECT_EQ(removeJournal(journal), 0);
  EXPECT_EQ(openLeftJournal(&journal), kLocaleNotFound);
  // No journal is left of it, and none of this process, which saved all.
  EXPECT_TRUE(std::filesystem::is_empty(hostRoot() + "/recovery"));
}

}  // namespace
