/*
 * Generates Java locale sources from a user locale with known items and checks the text, the javac
 * call and the behaviour in a real JDK. The fixture makes the directories, the rules file and a
 * stub javac that only logs its arguments; MakeLocale then fills the locale, and
 * CreateJavaLocale116 or CreateJavaLocale writes the newer or older layout below LIB. SourceOf
 * reads such a file back, while Generated116 builds the newer text in memory for tests that vary
 * single items. The work directory, LIB and PATH are process-wide, so SetUp sets them anew for
 * each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/export/java.h"
#include "tests/java/java_env.h"

namespace {

struct Item {
  int item;
  std::u16string text;
};
struct Number {
  int item;
  int32_t value;
};

// A user locale whose every written item is set: quotes, backslashes,
// non-ASCII, eras with two ';', week rules at their edges.
const Item kStrings[] = {
    {LocaleId, u"tv\"id\\0407"}, {ShortLanguageName, u"TV"}, {ShortCountryName, u"Q\u00e4"},
    {LanguageCode, u"tv"}, {LanguageName, u"T\u00e4v\"er\\in"}, {CountryCode, u"QQ"},
    {CountryName, u"Qu\u00e9land"}, {EnglishLanguageName, u"Taverinese"},
    {EnglishCountryName, u"Queland"}, {MonthName, u"Januar"}, {MonthName + 2, u"M\u00e4rz"},
    {MonthName + 11, u"Dezember"}, {MonthName13, u""}, {AbbreviatedMonthName, u"Jan"},
    {AbbreviatedMonthName + 11, u"Dez"}, {AbbreviatedMonthName13, u""}, {DayName, u"Sonntag"},
    {DayName + 6, u"Samstag"}, {AbbreviatedDayName, u"So"}, {AbbreviatedDayName + 6, u"Sa"},
    {AmMarker, u"vorm."}, {PmMarker, u"nachm."}, {EraNames, u"v. Chr.;n. Chr.;x"},
    {PercentPattern, u"#,##0 %"}, {DecimalSeparator, u","}, {MonetaryThousandsSeparator, u"."},
    {ListSeparator, u";"}, {PercentSign, u"%"}, {LocaleDigits, u"\u0660\u0661"},
    {NegativeSign, u"-"}, {ExponentSymbol, u"E"}, {CurrencySymbol, u"\u20ac"},
    {IntlCurrencySymbol, u"EUR "}, {MonetaryDecimalSeparator, u","},
    {JavaTimePatternFull, u"HH:mm:ss 'Uhr' z"}, {JavaTimePatternLong, u"HH:mm:ss z"},
    {JavaTimePatternMedium, u"HH:mm:ss"}, {JavaTimePatternShort, u"HH:mm"},
    {JavaDatePatternFull, u"EEEE, d. MMMM yyyy"}, {JavaDatePatternLong, u"d. MMMM yyyy"},
    {JavaDatePatternMedium, u"dd.MM.yyyy"}, {JavaDatePatternShort, u"dd.MM.yy"},
    {JavaDateTimePattern, u"{1} {0}"}, {CollationLanguage, u"TVK"},
};
const Number kNumbers[] = {
    {NumberDecimals, 3}, {NegativeNumberFormat, 0}, {CurrencyFormat, 3},
    {NegativeCurrencyFormat, 8}, {CurrencyDecimals, 2}, {FirstDayOfWeek, 6}, {FirstWeekOfYear, 0},
};

class JavaGen : public ::testing::Test {
 protected:
  void SetUp() override {
    work = NewDir("work");
    lib = NewDir("lib");
    bin = NewDir("bin");
    WriteFile(lib + "/classes.zip", "");
    // The fixture rules file in the current directory; classes.zip is not.
    WriteFile(work + "/taverin.dat", ReadFile(Fixture("taverin.dat")));
    // The rules file is looked up in the current directory, so each test has to move to its own
    // copy.
    ASSERT_EQ(chdir(work.c_str()), 0);
    // The first entry does not exist, so the search for classes.zip has to go on to the second.
    setenv("LIB", ("/nonexistent;" + lib).c_str(), 1);
    // javac records its arguments; the tests that compile run the real one.
    WriteScript(bin + "/javac", "echo \"$@\" >> '" + bin + "/javac.log'\nexit ${JAVAC_STATUS:-0}\n");
    // With bin as the only entry, the stub is the only javac that can be found, and deleting it
    // leaves none.
    setenv("PATH", bin.c_str(), 1);
    // The stub exits with this variable's value, or 0 when it is unset; a value left by an earlier
    // test would make its compiles fail.
    unsetenv("JAVAC_STATUS");
    // The converter is a global that outlives the test, so it is created once and then reused.
    if (!displayConverter) createConverter("@path=no", &displayConverter);
  }
  void TearDown() override { setenv("PATH", OriginalPath().c_str(), 1); }

  // Starts from en_US and then overwrites the listed items. The name must not exist yet, so a test
  // that needs both layouts uses two names.
  void MakeLocale(const std::u16string& name) {
    int rc = makeUserLocale(name.c_str(), u"en_US");
    ASSERT_TRUE(rc == 0) << rc;
    for (const Item& i : kStrings)
      ASSERT_EQ(setUserLocaleItem(name.c_str(), i.item, kItemUcs, i.text.c_str()), 0) << i.item;
    for (const Number& n : kNumbers)
      ASSERT_EQ(setUserLocaleItem(name.c_str(), n.item, kItemNumber, &n.value), 0) << n.item;
  }
  void Set(const std::u16string& name, int item, int32_t value) {
    ASSERT_EQ(setUserLocaleItem(name.c_str(), item, kItemNumber, &value), 0);
  }
  std::string SourceOf(const std::string& name) {
    return ReadFile(lib + "/java/text/resources/LocaleElements_" + name + ".java");
  }
  // Touches neither LIB nor javac, which lets a test change items and look at the resulting text
  // many times over.
  std::string Generated116(const char* name) {
    LocaleObject locale = nullptr;
    EXPECT_EQ(openLocale(name, &locale), 0);
    std::string text;
    BuildJavaSource116(locale, name, text);
    closeLocale(locale);
    return text;
  }

  std::string work, lib, bin;
};

TEST_F(JavaGen, BothLayoutsByteForByte) {
  MakeLocale(u"tvnew");
  MakeLocale(u"tvold");
  EXPECT_EQ(CreateJavaLocale116("tvnew"), 0);
  EXPECT_EQ(CreateJavaLocale("tvold"), 0);
  // With the variable set, the expected files are overwritten from this run, and the comparisons
  // below then read the same text back.
  if (getenv("TAVERIN_UPDATE_GOLDEN")) {  // after a reviewed change of the layout
    for (const char* name : {"tvnew", "tvold"})
      WriteFile(std::string(TAVERIN_JAVA_GOLDEN) + "/LocaleElements_" + name + ".java", SourceOf(name));
  }
  EXPECT_EQ(SourceOf("tvnew"), ReadFile(std::string(TAVERIN_JAVA_GOLDEN) + "/LocaleElements_tvnew.java"));
  EXPECT_EQ(SourceOf("tvold"), ReadFile(std::string(TAVERIN_JAVA_GOLDEN) + "/LocaleElements_tvold.java"));
  // javac gets the source path as one argument.
  std::string src = lib + "/java/text/resources/LocaleElements_";
  // The stub appends one line per run, so this also checks that each call started javac once, in
  // order, and with no further arguments.
  EXPECT_EQ(ReadFile(bin + "/javac.log"), src + "tvnew.java\n" + src + "tvold.java\n");
}

TEST_F(JavaGen, TheJdkCompilesAndReadsBothLayouts) {
  ASSERT_FALSE(RealJavac().empty());
  MakeLocale(u"tvnew");
  MakeLocale(u"tvold");
  // These calls only write the sources, because the javac on PATH is still the stub. The real
  // compiler is started below by its full path.
  ASSERT_EQ(CreateJavaLocale116("tvnew"), 0);
  ASSERT_EQ(CreateJavaLocale("tvold"), 0);
  // One javac run for both layouts and the checking program; the older
  // layout finds its LocaleData base class on the class path.
  std::string src = lib + "/java/text/resources/";
  std::string out = NewDir("classes");
  int status = -1;
  std::string log = work + "/javac.txt";
  // The class path is the fixture directory, where LocaleData is found, and -d collects the
  // classes of both layouts and of LoadBundle in one place.
  ASSERT_EQ(hostRunProgram({RealJavac(), "-d", out, "-cp", Fixture(""), src + "LocaleElements_tvnew.java",
                            src + "LocaleElements_tvold.java", Fixture("LoadBundle.java")},
                           log.c_str(), log.c_str(), &status),
            0u);
  ASSERT_EQ(status, 0) << ReadFile(log);
  std::string result = work + "/java.txt";
  // Java refuses to load classes of a java.* package from the ordinary class path, so the bundles
  // are patched into java.base. The package must then be exported to the unnamed module, where
  // LoadBundle runs.
  ASSERT_EQ(hostRunProgram({RealJava(), "--patch-module", "java.base=" + out, "--add-exports",
                            "java.base/java.text.resources=ALL-UNNAMED", "-cp", out, "LoadBundle",
                            "tvnew", "tvold"},
                           result.c_str(), result.c_str(), &status),
            0u);
  std::string text = ReadFile(result);
  EXPECT_EQ(status, 0) << text;
  // The lines show what the JDK makes of the items. A percent pattern multiplies by 100, so 1234.5
  // prints as "123,450 %". The newer layout splits the era names at the first ';' only, giving "v.
  // Chr." and "n. Chr.;x", while the older one keeps the string whole.
  const char* expected[] = {
      "ok LocaleString tvnew\n",
      // Equal subpatterns: Java marks the negative one with its minus sign.
      "number (#,##0.###);(#,##0.###) => -(1,234,567.891) | (1,234.5)\n",
      "number #,##0.00 \u20ac;-#,##0.00 \u20ac => -1,234,567.89 \u20ac | 1,234.50 \u20ac\n",
      "number #,##0 % => -123,456,789 % | 123,450 %\n",
      "date HH:mm:ss 'Uhr' z => 01:46:40 Uhr UTC\n",
      "date EEEE, d. MMMM yyyy => Sunday, 9. September 2001\n",
      "date {1} {0} => {1} {0}\n",
      "eras 2 v. Chr. | n. Chr.;x\n",
      "week 1 1\n",
      "ok collation tailored z<q true\n",
      "ok older table has 75 elements: 75\n",
      "older tvold | v. Chr.;n. Chr.;x | (#,##0.###);(#,##0.###)\n",
  };
  for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

TEST_F(JavaGen, PatternsAndWeekRulesFromTheItems) {
  MakeLocale(u"tvpat");
  // In the first row, 3 decimals give the optional digits "###" and 2 money digits the fixed "00";
  // number format 0 puts both halves in parentheses. With 0 digits the decimal point stays, as in
  // "#,##0.". The last row is out of range: formats 9, -1 and 16 act like 0, and -5 digits like
  // none.
  struct Case {
    int32_t negNumber, decimals, currency, negCurrency, monDigits;
    const char* line;
  } cases[] = {
      {0, 3, 0, 0, 2, "\t\t\t\t\t\"(#,##0.###);(#,##0.###)\",\n\t\t\t\t\t\"\\u20ac#,##0.00;(\\u20ac#,##0.00)\",\n"},
      {1, 0, 1, 1, 0, "\t\t\t\t\t\"#,##0.;-#,##0.\",\n\t\t\t\t\t\"#,##0.\\u20ac;-\\u20ac#,##0.\",\n"},
      {2, 2, 2, 15, 1, "\t\t\t\t\t\" #,##0.##;- #,##0.##\",\n\t\t\t\t\t\"\\u20ac #,##0.0;(#,##0.0 \\u20ac)\",\n"},
      {4, 1, 3, 12, 3, "\t\t\t\t\t\"#,##0.# ;#,##0.# -\",\n\t\t\t\t\t\"#,##0.000 \\u20ac;\\u20ac -#,##0.000\",\n"},
      {9, 1, -1, 16, -5, "\t\t\t\t\t\"(#,##0.#);(#,##0.#)\",\n\t\t\t\t\t\"\\u20ac#,##0.;(\\u20ac#,##0.)\",\n"},
  };
  for (const Case& c : cases) {
    Set(u"tvpat", NegativeNumberFormat, c.negNumber);
    Set(u"tvpat", NumberDecimals, c.decimals);
    Set(u"tvpat", CurrencyFormat, c.currency);
    Set(u"tvpat", NegativeCurrencyFormat, c.negCurrency);
    Set(u"tvpat", CurrencyDecimals, c.monDigits);
    // Starting the search at the opening brace pins the order too: the number pattern must be the
    // first element of the array and the currency pattern the second.
    EXPECT_NE(Generated116("tvpat").find(std::string("{ \n") + c.line), std::string::npos) << c.line;
  }
  // A currency symbol holding pattern characters stays a literal.
  ASSERT_EQ(setUserLocaleItem(u"tvpat", CurrencySymbol, kItemUcs, u"kr."), 0);
  // The last row's negative format 16 and -5 digits still apply, hence the parentheses and the
  // bare point. Format 3 puts the symbol after the amount with a space. Without the quotes,
  // DecimalFormat would take the dot in "kr." for a decimal separator.
  Set(u"tvpat", CurrencyFormat, 3);
  std::string kr = Generated116("tvpat");
  EXPECT_NE(kr.find("\"#,##0. 'kr.';('kr.'#,##0.)\""), std::string::npos) << kr;

  // The item counts from Monday as 0, Java's Calendar from Sunday as 1: Monday 0 becomes 2,
  // Saturday 5 becomes 7 and Sunday 6 wraps to 1. Values outside 0 to 6 give 1.
  const int32_t firstDays[][2] = {{0, 2}, {5, 7}, {6, 1}, {1, 3}, {-1, 1}, {13, 1}};
  for (const auto& d : firstDays) EXPECT_EQ(JavaFirstDayOfWeek(d[0]), d[1]) << d[0];
  // The number of January days the first week must have: rule 2 asks for four, rule 1 for a full
  // week of 7, rule 0 for a single day. Unknown rules count as 0.
  const int32_t minimal[][2] = {{2, 4}, {1, 7}, {0, 1}, {3, 1}, {-2, 1}};
  for (const auto& m : minimal) EXPECT_EQ(JavaMinimalDays(m[0]), m[1]) << m[0];
  // The same mapping seen through the generated source, where both numbers are written as strings.
  Set(u"tvpat", FirstDayOfWeek, 0);
  Set(u"tvpat", FirstWeekOfYear, 2);
  EXPECT_NE(Generated116("tvpat").find("new String[] {\n\t\t\t\t\"2\",\n\t\t\t\t\"4\"\n"), std::string::npos);
}

TEST_F(JavaGen, FailuresAreReported) {
  MakeLocale(u"tvfail");
  // Names that are no class name write and run nothing.
  for (const char* bad : {"../x", "a b", "de-DE", "tv\"x", "x;rm", "\xc3\xa4"})
    EXPECT_EQ(CreateJavaLocale116(bad), 1) << bad;
  // A valid class name is not enough: the locale must open before a directory or file is created.
  EXPECT_EQ(CreateJavaLocale116("nosuchlocale"), 1);
  EXPECT_FALSE(std::filesystem::exists(lib + "/java"));
  // ReadFile gives "<missing>" for a file that does not exist, and the stub creates its log on the
  // first run, so javac was never started.
  EXPECT_EQ(ReadFile(bin + "/javac.log"), "<missing>");

  // A failing compile is a failure, and an existing source is replaced.
  WriteFile(lib + "/x", "");
  std::filesystem::create_directories(lib + "/java/text/resources");
  // Much longer than a generated source. If the old file were overwritten without being cut to
  // size, leftover x characters would follow the new text and the check of its tail would fail.
  WriteFile(lib + "/java/text/resources/LocaleElements_tvfail.java", std::string(100000, 'x'));
  setenv("JAVAC_STATUS", "1", 1);
  EXPECT_EQ(CreateJavaLocale116("tvfail"), kJavacFailed);
  std::string replaced = SourceOf("tvfail");
  const std::string tail = "\t\t\t}\n\t\t};\n\t}\n}";
  EXPECT_EQ(replaced.compare(0, 3, "/*\n"), 0);
  ASSERT_GT(replaced.size(), tail.size());
  EXPECT_EQ(replaced.substr(replaced.size() - tail.size()), tail);

  // No javac at all: the host's error for starting it.
  std::filesystem::remove(bin + "/javac");
  // The result must differ from 1, which stands for a refused name, an unknown locale or a missing
  // classes.zip.
  int rc = CreateJavaLocale("tvfail");
  EXPECT_NE(rc, 0);
  EXPECT_NE(rc, 1);

  // No classes.zip anywhere: nothing written.
  std::filesystem::remove_all(lib + "/java");
  // The directory is removed first, so its absence afterwards shows that this call did not create
  // it.
  setenv("LIB", "/nonexistent", 1);
  EXPECT_EQ(CreateJavaLocale116("tvfail"), 1);
  EXPECT_FALSE(std::filesystem::exists(lib + "/java"));
}

TEST_F(JavaGen, LibAlsoSplitsAtColonsAndTheNameTakesTheLocalesSpelling) {
  MakeLocale(u"tvName");
  // Opening a locale ignores case, and this item holds the spelling to use. File name, class name
  // and LocaleString must agree on it, since Java requires a public class to match its file name.
  ASSERT_EQ(setUserLocaleItem(u"tvName", LocaleName, kItemUcs, u"tvName"), 0);
  setenv("LIB", ("/nonexistent:" + lib).c_str(), 1);
  EXPECT_EQ(CreateJavaLocale116("TVNAME"), 0);
  EXPECT_NE(SourceOf("tvName").find("class LocaleElements_tvName extends"), std::string::npos);
  EXPECT_NE(SourceOf("tvName").find("{ \"LocaleString\", \"tvName\" },"), std::string::npos);
}

TEST_F(JavaGen, WithoutTheRulesFileTheCollationIsEmpty) {
  MakeLocale(u"tvnorules");
  // This takes effect because the stored rules are dropped before each test; contents read by an
  // earlier test would otherwise still be used.
  std::filesystem::remove(work + "/taverin.dat");
  // A missing rules file is no failure: an empty string literal takes the place of the rules, so
  // the table keeps its shape.
  EXPECT_EQ(CreateJavaLocale116("tvnorules"), 0);
  std::string text = SourceOf("tvnorules");
  EXPECT_NE(text.find("{ \"CollationElements\",\n\t\t\"\"\n\t\t\t}\n\t\t};\n\t}\n}"), std::string::npos);
  EXPECT_EQ(CreateJavaLocale("tvnorules"), 0);
  // The older table ends with first day, minimal days and collation: items 6 and 0 give "1" and
  // "1", followed by the empty rules.
  EXPECT_NE(SourceOf("tvnorules").find("\t\t\"1\",\n\t\t\"1\",\n\t\t\"\"\n\t};\n}"), std::string::npos);
}

}  // namespace
