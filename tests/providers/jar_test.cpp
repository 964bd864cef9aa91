// The provider jar as a program on the JVM sees it: java with the jar on
// its class path, with the providers' property and without; what
// java.text cannot hold; a failed javac or jar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "taverin/common/items.h"
#include "taverin/export/java.h"
#include "taverin/export/providerjar.h"
#include "tests/providers/providers_env.h"
#include "tests/support/files.h"
#include "tests/support/host_root.h"

using providers::ExpectedLines;
using providers::Lines;
using providers::Taverin;

using testfiles::PathFor;

namespace {

// SPI comes first, so the JVM asks the providers of the jar before its own CLDR and COMPAT data.
// The export reports the same option to the user, and TheSourceAndTheJar compares the two texts,
// so they must stay equal.
const char kProviders[] = "-Djava.locale.providers=SPI,CLDR,COMPAT";

// The locale is both the -jar argument and the name of the jar file. The Java parts go to the
// probe as its program arguments.
struct Case {
  const char* locale;
  std::vector<std::string> java;  // the Locale's language, country, variant
};
// The later tests pick de_DE as kCases[0] and meinde as kCases[1], so the order counts.
const Case kCases[] = {{"de_DE", {"de", "DE"}},
                       {"meinde", {"en", "US", "MEINDE"}},
                       {"hi_IN", {"hi", "IN"}}};

std::string Jar(const std::string& name) { return testroot::Dir() + "/java/" + name + ".jar"; }

// atoi gives 0 for a text without digits, which looks the same as a stored 0.
int32_t ItemNumber(const std::string& locale, int item) {
  return std::atoi(providers::ItemText(locale, item).c_str());
}

}  // namespace

TEST(ProviderJar, JavaProgramsShowTheItems) {
  providers::MakeEditedLocales();
  for (const Case& c : kCases) {
    providers::Run run = Taverin({std::string("-jar=") + c.locale});
    ASSERT_EQ(run.status, 0) << c.locale << run.err;
    // java.text has one size of digit groups.
    EXPECT_EQ(run.err.find("has no DecimalFormat form") != std::string::npos,
              std::string(c.locale) == "hi_IN")
        << run.err;
  }
  for (const Case& c : kCases) {
    providers::Run run = providers::JavaProbe({kProviders}, Jar(c.locale), c.java);
    ASSERT_EQ(run.status, 0) << c.locale << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    // Seven lines come from the items, then the first day and the number with three fixed digits
    // are added, which makes the nine asked for above. False gives one group size: 1234567 in
    // groups of three, not 12,34,567.
    std::vector<std::string> expected = ExpectedLines(c.locale, false);
    expected.push_back(std::to_string(JavaFirstDayOfWeek(ItemNumber(c.locale, FirstDayOfWeek))));
    expected.push_back(providers::ExpectedFormatted(c.locale));
    if (std::string(c.locale) == "hi_IN") {
      // Names and patterns as they come: only the numbers are the point.
      EXPECT_EQ(lines[0], expected[0]);
      EXPECT_EQ(lines[8], expected[8]);
    } else {
      EXPECT_EQ(lines, expected) << c.locale;
    }
  }
  // The two literals do not come from the items, so an error shared by the helpers and the export
  // would still show. First day 0 in the item is 2 in Java, and 1234567.891 takes the swapped
  // separators.
  providers::Run meinde = providers::JavaProbe({kProviders}, Jar("meinde"), kCases[1].java);
  EXPECT_EQ(Lines(meinde.out)[7], "2");  // Monday
  EXPECT_EQ(Lines(meinde.out)[8], "1.234.567,891");
}

TEST(ProviderJar, WithoutThePropertyTheJdksOwn) {
  providers::MakeEditedLocales();
  // All jars must have been built: java passes over a class path entry that does not exist, and
  // the comparison below would then hold without testing anything.
  for (const Case& c : kCases) ASSERT_EQ(Taverin({std::string("-jar=") + c.locale}).status, 0);
  for (const Case& c : kCases) {
    providers::Run plain = providers::JavaProbe({}, Jar(c.locale), c.java);
    providers::Run own = providers::JavaProbe({}, "", c.java);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, own.out) << c.locale;
  }
  // Equal output proves little if the JDK happened to print the edited text itself. The edited
  // de_DE number is 1_234_567/89, so the JDK's own line has to differ.
  providers::Run own = providers::JavaProbe({}, "", kCases[0].java);
  EXPECT_NE(Lines(own.out)[0], ExpectedLines("de_DE", false)[0]);
}

TEST(ProviderJar, TheSourceAndTheJar) {
  providers::MakeEditedLocales();
  // Quotes, backslashes and letters beyond ASCII stay what they are.
  ASSERT_EQ(setUserLocaleItem(u"meinde", CurrencySymbol, kItemUcs, u"\u00a3\"\\'"), 0);
  JarExport result;
  // The export runs in this process, which gives access to the fields of the result and to the
  // symbol set above without a commit.
  ASSERT_EQ(CreateProviderJar("meinde", &result), 0) << result.output;
  providers::Run run = providers::JavaProbe({kProviders}, Jar("meinde"), kCases[1].java);
  // The symbol has passed through a Java string literal, javac and the provider class. The amount
  // still reads 1,000.11 because the edits to meinde change the number separators and leave the
  // monetary ones alone.
  EXPECT_EQ(Lines(run.out)[1], "\u00a3\"\\'1,000.11") << run.err;
  EXPECT_EQ(result.jarPath, Jar("meinde"));
  EXPECT_EQ(result.locale, "new Locale(\"en\", \"US\", \"MEINDE\")");
  EXPECT_EQ(result.options, std::string(kProviders) + " -cp " + Jar("meinde"));
  EXPECT_EQ(result.sourcePath,
            testroot::Dir() + "/java/src/taverin.locale.en_us_meinde/Provider.java");
  // Every service with its class, as ServiceLoader reads them.
  providers::Run listing = providers::RunProgram({"jar", "tf", result.jarPath});
  for (const ProviderService& service : kProviderServices) {
    // The newline ends the match, so a longer entry that starts with the same name does not count.
    EXPECT_NE(listing.out.find(std::string("META-INF/services/") + service.service + "\n"),
              std::string::npos)
        << listing.out;
  }
  // The base as ICU and Java name it, with its script.
  ASSERT_EQ(CreateProviderJar("zh_TW", &result), 0) << result.output;
  EXPECT_EQ(result.locale, "new Locale(\"zh\", \"TW\")");
  EXPECT_NE(testfiles::ReadFile(result.sourcePath)
                .find("BASE = Locale.forLanguageTag(\"zh-Hant-TW\");"),
            std::string::npos);
  // A refused name returns 1, and the reason replaces the one left in the reused result.
  EXPECT_EQ(CreateProviderJar("C", &result), 1);
  EXPECT_EQ(result.result, JarResult::BadName);
}

TEST(ProviderJar, AFailedJavacOrJarKeepsTheJarMadeBefore) {
  providers::MakeEditedLocales();
  JarExport result;
  ASSERT_EQ(CreateProviderJar("de_DE", &result), 0) << result.output;
  const std::string before = testfiles::ReadFile(Jar("de_DE"));
  // If there were no jar here, the comparisons with before would hold for a file that is missing
  // throughout.
  ASSERT_NE(before, "<missing>");
  // This edit makes a newly built jar differ from the old one, so a replaced jar cannot pass for a
  // kept one.
  ASSERT_EQ(setUserLocaleItem(u"de_DE", DecimalSeparator, kItemUcs, u"*"), 0);
  for (const char* tool : {"javac", "jar"}) {
    // The fake is first on PATH: the other tool stays the real one.
    PathFor path(providers::FakeTools({tool}, 2) + ":" + getenv("PATH"));
    EXPECT_EQ(CreateProviderJar("de_DE", &result), 1) << tool;
    EXPECT_EQ(result.result, JarResult::CompileFailed) << tool;
    // The status is the exit code given to FakeTools above.
    EXPECT_EQ(result.status, 2) << tool;
    EXPECT_NE(result.output.find(std::string("[error] fake ") + tool), std::string::npos)
        << result.output;
    EXPECT_EQ(testfiles::ReadFile(Jar("de_DE")), before) << tool;
    // The directory is used again in the next round. A fake javac left there would fail before the
    // fake jar is reached.
    providers::RunProgram({"rm", "-f", testroot::Dir() + "/fake-bin/" + tool});
  }
  // nth counts the calls of that point from 1. For ReplaceFile the source is call 1 and the five
  // service files are calls 2 to 6, so the jar is call 7. A step added to the export that writes a
  // file or runs a program shifts these numbers.
  struct Fault {
    FaultPoint point;
    int nth;
    JarResult result;
  } faults[] = {
      {FaultPoint::RunProgram, 1, JarResult::NoJdk},  // javac
      {FaultPoint::RunProgram, 2, JarResult::NoJdk},  // jar
      {FaultPoint::CreateTempDir, 1, JarResult::WriteFailed},
      {FaultPoint::ReplaceFile, 1, JarResult::WriteFailed},  // the source
      {FaultPoint::ReplaceFile, 7, JarResult::WriteFailed},  // the jar, after five services
  };
  for (const Fault& f : faults) {
    hostArmFault(f.point, f.nth);
    EXPECT_EQ(CreateProviderJar("de_DE", &result), 1) << hostFaultPointName(f.point) << f.nth;
    EXPECT_EQ(result.result, f.result) << hostFaultPointName(f.point) << f.nth;
    // The fault is cleared before the jar is read and before the next one is armed, so that it
    // cannot reach either.
    hostClearFaults();
    EXPECT_EQ(testfiles::ReadFile(Jar("de_DE")), before) << hostFaultPointName(f.point) << f.nth;
  }
  {
    // PATH names just the test root, where neither javac nor jar lies; the fakes have a directory
    // of their own. The scope ends before the last export, which needs the real tools.
    PathFor path(testroot::Dir());
    EXPECT_EQ(CreateProviderJar("de_DE", &result), 1);
    EXPECT_EQ(result.result, JarResult::NoJdk);
    EXPECT_NE(std::string(JarResultText(result.result)).find("openjdk"), std::string::npos);
  }
  // The failed exports must leave no temporary file or directory beside the jar and its sources.
  EXPECT_EQ(hostListDir((testroot::Dir() + "/java").c_str()),
            (std::vector<std::string>{"de_DE.jar", "src"}));
  // With nothing failing the same export goes through, and the edit held back so far shows: *
  // where / was.
  ASSERT_EQ(CreateProviderJar("de_DE", &result), 0) << result.output;
  providers::Run run = providers::JavaProbe({kProviders}, Jar("de_DE"), kCases[0].java);
  EXPECT_EQ(Lines(run.out)[0], "1_234_567*89") << run.err;
}
