// The names an export goes by: the rule, and glibc finding the compiled
// locale under every spelling of its codeset, with and without a modifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/export/localedef.h"
#include "taverin/export/names.h"
#include "tests/glibc/glibc_env.h"
#include "tests/writers/host_env.h"

using glibctest::RunProgram;
using glibctest::Utf8;

namespace {

// A name of the form ll_CC, or with digits as in es_419, is used as it stands. Another name
// becomes a modifier on its base, in lower case for glibc and in upper case for ICU and Java:
// meinDE on de_DE gives @meinde and MEINDE. A hyphen, underscore or @ in such a name makes it
// unusable.
TEST(ExportNames, PlainNamesKeepThemOthersBecomeAModifier) {
  struct Case {
    const char *name, *language, *base;
    ExportNameResult result;
    const char *glibc, *variable, *icu, *javaCountry, *javaVariant;
  } cases[] = {
      {"de_DE", "de", "de_DE", ExportNameResult::Ok, "de_DE.utf8", "de_DE.UTF-8", "de_DE", "DE", ""},
      {"es_419", "es", "es_419", ExportNameResult::Ok, "es_419.utf8", "es_419.UTF-8", "es_419",
       "419", ""},
      // A plain name keeps its own language and country, whatever its base.
      {"fr_CH", "de", "de_DE", ExportNameResult::Ok, "fr_CH.utf8", "fr_CH.UTF-8", "fr_CH", "CH", ""},
      {"meinDE", "de", "de_DE", ExportNameResult::Ok, "de_DE.utf8@meinde", "de_DE.UTF-8@meinde",
       "de_DE_MEINDE", "DE", "MEINDE"},
      {"Office2", "sr", "sr_RS", ExportNameResult::Ok, "sr_RS.utf8@office2", "sr_RS.UTF-8@office2",
       "sr_RS_OFFICE2", "RS", "OFFICE2"},
      // The base's language where the item holds none.
      {"mine", "", "pt_BR", ExportNameResult::Ok, "pt_BR.utf8@mine", "pt_BR.UTF-8@mine",
       "pt_BR_MINE", "BR", "MINE"},
      // The C locale has no territory.
      {"C", "en", "C", ExportNameResult::Ok, "en.utf8@c", "en.UTF-8@c", "en__C", "", "C"},
      {"my-fmt", "de", "de_DE", ExportNameResult::NotAModifier, "", "", "", "", ""},
      {"de_de", "de", "de_DE", ExportNameResult::NotAModifier, "", "", "", "", ""},
      {"sr_RS@latin", "sr", "sr_RS", ExportNameResult::NotAModifier, "", "", "", "", ""},
      {"x", "123", "C", ExportNameResult::NoLanguage, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    ExportNames names;
    ASSERT_EQ(ExportNamesFor(c.name, c.language, c.base, &names), c.result) << c.name;
    // The empty strings in the rows for refused names are fillers and are not compared.
    if (c.result != ExportNameResult::Ok) continue;
    EXPECT_EQ(names.glibc, c.glibc) << c.name;
    EXPECT_EQ(names.variable, c.variable) << c.name;
    EXPECT_EQ(names.icu, c.icu) << c.name;
    // The table has no column for the language; it is the first two characters of the variable, de
    // in de_DE.UTF-8. A case with a three-letter language would need one.
    EXPECT_EQ(names.javaLanguage, std::string(c.variable).substr(0, 2)) << c.name;
    EXPECT_EQ(names.javaCountry, c.javaCountry) << c.name;
    EXPECT_EQ(names.javaVariant, c.javaVariant) << c.name;
  }
}

// What `date +%x` shows on 2026-03-05 and `locale first_weekday`.
struct Seen {
  std::string date, weekday;
};

// Asks two programs, so that both a date picture and a number are seen under one spelling. Their
// error output is appended, so a complaint about an unknown locale makes the comparison fail and
// shows in the message.
Seen Under(const std::string& locpath, const std::string& spelling) {
  std::map<std::string, std::string> env{{"LOCPATH", locpath}, {"LC_ALL", spelling}, {"LANG", ""}};
  glibctest::Run date = RunProgram({"date", "-d", "2026-03-05", "+%x"}, env);
  glibctest::Run weekday = RunProgram({"locale", "first_weekday"}, env);
  return {date.out + date.err, weekday.out + weekday.err};
}

TEST(ExportNames, GlibcFindsTheLocaleUnderEverySpelling) {
  // Pictures and first days no system locale has, so that a fall-back shows.
  ASSERT_EQ(makeUserLocale(u"de_DE", u"de_DE"), 0);
  ASSERT_EQ(setUserLocaleItem(u"de_DE", DatePicture, kItemUcs, u"%d|%m|%Y"), 0);
  // The item counts from Monday as 0 and glibc from Sunday as 1, so 6 is shown as 1 and 1 as 3 in
  // the cases below.
  int32_t sunday = 6, tuesday = 1;
  ASSERT_EQ(setUserLocaleItem(u"de_DE", FirstDayOfWeek, kItemNumber, &sunday), 0);
  // myfmt is not of the form ll_CC, so it is compiled as a modifier on en_US, while de_DE above
  // keeps its plain name. The two cover both kinds of directory name.
  ASSERT_EQ(makeUserLocale(u"myfmt", u"en_US"), 0);
  ASSERT_EQ(setUserLocaleItem(u"myfmt", DatePicture, kItemUcs, u"%Y/%m/%d!"), 0);
  ASSERT_EQ(setUserLocaleItem(u"myfmt", FirstDayOfWeek, kItemNumber, &tuesday), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  // What an earlier version compiled, which glibc would find first.
  const std::string older = TestRoot() + "/locales/de_DE.UTF-8";
  ASSERT_EQ(RunProgram({"mkdir", "-p", older}).status, 0);
  // A file inside makes the older directory non-empty, so the export has to remove a tree. Were it
  // left, the spelling de_DE.UTF-8 would lead to it and not to the new locale.
  WriteFile(older + "/LC_CTYPE", "old");

  GlibcExport de, mine;
  ASSERT_EQ(CreateGlibcLocale("de_DE", &de), 0) << de.output;
  ASSERT_EQ(CreateGlibcLocale("myfmt", &mine), 0) << mine.output;
  EXPECT_EQ(de.localePath, TestRoot() + "/locales/de_DE.utf8");
  EXPECT_EQ(mine.localePath, TestRoot() + "/locales/en_US.utf8@myfmt");
  EXPECT_EQ(ReadFile(older + "/LC_CTYPE"), "<missing>");

  struct Case {
    const char* spelling;
    const char* date;
    const char* weekday;
  } cases[] = {
      {"de_DE.UTF-8", "05|03|2026\n", "1\n"},
      {"de_DE.utf8", "05|03|2026\n", "1\n"},
      {"de_DE.UTF8", "05|03|2026\n", "1\n"},
      {"en_US.UTF-8@myfmt", "2026/03/05!\n", "3\n"},
      {"en_US.utf8@myfmt", "2026/03/05!\n", "3\n"},
      {"en_US.UTF8@myfmt", "2026/03/05!\n", "3\n"},
  };
  for (const Case& c : cases) {
    // Both exports lie in the same locales directory, so the search path of the first one serves
    // the cases of the second as well.
    Seen seen = Under(de.locpath, c.spelling);
    EXPECT_EQ(seen.date, c.date) << c.spelling;
    EXPECT_EQ(seen.weekday, c.weekday) << c.spelling;
  }
}

// The locale itself can be made and committed under this name; the export is what refuses it,
// because of the hyphen.
TEST(ExportNames, ANameThatCannotBeAModifierIsRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(makeUserLocale(u"my-fmt", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  GlibcExport result;
  EXPECT_EQ(CreateGlibcLocale("my-fmt", &result), 1);
  EXPECT_EQ(result.result, GlibcResult::BadModifier);
  EXPECT_NE(std::string(GlibcResultText(result.result)).find("ASCII letters and digits"),
            std::string::npos);
  EXPECT_EQ(ReadFile(TestRoot() + "/locales/src/my-fmt"), "<missing>");
  // Goes further than the check for the source: not even the parent directory was made. It holds
  // only while no earlier export has used the same root.
  EXPECT_FALSE(std::filesystem::exists(TestRoot() + "/locales"));
}

}  // namespace
