// The ICU bundle as programs on the system's ICU read it: a C++ program
// linked to libicu and PyICU, in processes of their own with ICU_DATA set
// or not; the names and parents of the bundles; a failed genrb; and the
// editor's own ICU, which never takes the bundles for ICU's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/export/icubundle.h"
#include "taverin/export/localename.h"
#include "taverin/export/names.h"
#include "tests/providers/providers_env.h"
#include "tests/support/files.h"
#include "tests/support/host_root.h"

using providers::ExpectedLines;
using providers::IcuOwnLines;
using providers::Lines;
using providers::Taverin;

using testfiles::PathFor;

namespace {

struct Case {
  const char* locale;  // the editor's
  const char* icu;
  const char* base;
};
// Both edited locales, and one with the Indian grouping as it comes.
const Case kCases[] = {
    {"de_DE", "de_DE", "de_DE"}, {"meinde", "en_US_MEINDE", "en_US"}, {"hi_IN", "hi_IN", "hi_IN"}};

std::string DataDir() { return testroot::Dir() + "/icu"; }

std::string Bundle(const std::string& icu) {
  return DataDir() + "/" + icuDataName() + "/" + icu + ".res";
}

using Probe = providers::Run (*)(const std::string&, const std::string&);
struct Consumer {
  const char* name;
  Probe run;
};
const Consumer kConsumers[] = {{"C++ on libicu", providers::IcuProbe},
                               {"PyICU", providers::PyIcuProbe}};

std::vector<std::string> First(const std::vector<std::string>& lines, size_t n) {
  return std::vector<std::string>(lines.begin(), lines.begin() + std::min(n, lines.size()));
}

}  // namespace

TEST(IcuBundle, ProgramsOnIcuShowTheItems) {
  providers::MakeEditedLocales();
  for (const Case& c : kCases) {
    providers::Run run = Taverin({std::string("-icu=") + c.locale});
    ASSERT_EQ(run.status, 0) << c.locale << run.err;
    EXPECT_NE(testfiles::ReadFile(Bundle(c.icu)), "<missing>") << c.icu;
  }
  for (const Consumer& consumer : kConsumers) {
    for (const Case& c : kCases) {
      providers::Run run = consumer.run(c.icu, DataDir());
      ASSERT_EQ(run.status, 0) << consumer.name << " " << c.icu << run.err;
      std::vector<std::string> lines = Lines(run.out);
      ASSERT_EQ(lines.size(), 8u) << consumer.name << run.out;
      EXPECT_EQ(First(lines, 7), ExpectedLines(c.locale, true)) << consumer.name << " " << c.icu;
      // ICU 72 takes the first day of the week from the country.
      EXPECT_EQ(lines[7], IcuOwnLines(c.base)[7]) << consumer.name << " " << c.icu;
    }
  }
  // What a user sees: the edits, and the base's month names where the
  // locale keeps them.
  providers::Run de = providers::IcuProbe("de_DE", DataDir());
  EXPECT_EQ(First(Lines(de.out), 4),
            (std::vector<std::string>{"1_234_567/89", "1.000,11 \u20ac", "-1.000,11 \u20ac",
                                      "2026-03-05"}));
  providers::Run meinde = providers::PyIcuProbe("en_US_MEINDE", DataDir());
  EXPECT_EQ(Lines(meinde.out)[0], "1.234.567,89");
  EXPECT_NE(Lines(meinde.out)[4].find(providers::ItemText("en_US", MonthName + 2)),
            std::string::npos)
      << meinde.out;
}

TEST(IcuBundle, WithoutIcuDataProgramsShowIcusOwn) {
  providers::MakeEditedLocales();
  for (const Case& c : kCases) ASSERT_EQ(Taverin({std::string("-icu=") + c.locale}).status, 0);
  for (const Consumer& consumer : kConsumers) {
    for (const Case& c : kCases) {
      providers::Run run = consumer.run(c.icu, "");
      EXPECT_EQ(Lines(run.out), IcuOwnLines(c.icu)) << consumer.name << " " << c.icu << run.err;
    }
  }
  EXPECT_NE(IcuOwnLines("de_DE")[0], "1_234_567/89");
}

// The edited de_DE in ICU_DATA must never come back as the system de_DE:
// neither where the editor shows a system locale nor where it makes one.
TEST(IcuBundle, TheEditorsOwnIcuIgnoresTheBundles) {
  providers::MakeEditedLocales();
  ASSERT_EQ(Taverin({"-icu=de_DE"}).status, 0);
  const std::string fresh = testroot::Dir() + "/fresh";
  const std::map<std::string, std::string> env{{"TAVERIN_HOST", fresh}, {"ICU_DATA", DataDir()}};
  for (int item : {DecimalSeparator, NumberThousandsSeparator, JavaDatePatternShort}) {
    providers::Run peer =
        providers::RunProgram({HOST_PEER_EXE, "item", "de_DE", std::to_string(item)}, env);
    EXPECT_EQ(peer.out, providers::SystemItemText("de_DE", item) + "\n") << item;
  }
  EXPECT_EQ(providers::SystemItemText("de_DE", DecimalSeparator), ",");
  providers::Run again = providers::Taverin({"-icu=de_DE"}, env);
  ASSERT_EQ(again.status, 0) << again.err;
  const std::string source = testfiles::ReadFile(fresh + "/icu/src/de_DE.txt");
  EXPECT_NE(source.find("decimal{\",\"}"), std::string::npos) << source;
  EXPECT_NE(source.find("group{\".\"}"), std::string::npos) << source;
}

TEST(IcuBundle, NamesAndParents) {
  struct Named {
    const char* name;
    const char* base;
    const char* icu;     // "" when the locale has none
    const char* parent;  // %%Parent of the bundle, "" for none
    const char* lang;
  } cases[] = {
      {"de_DE", "de_DE", "de_DE", "", "de_DE.UTF-8"},
      {"meinde", "en_US", "en_US_MEINDE", "", "en_US.UTF-8@meinde"},
      // In the place of ICU's own, whose parent is not its cut name.
      {"en_GB", "en_GB", "en_GB", "en_001", "en_GB.UTF-8"},
      // Names that do not begin with the base inherit from it all the same.
      {"xx_YY", "de_DE", "xx_YY", "de_DE", "xx_YY.UTF-8"},
      // ICU calls the base otherwise: its own name is the parent.
      {"zh_TW", "zh_TW", "zh_TW", "zh_Hant_TW", "zh_TW.UTF-8"},
      {"latin1", "sr_ME", "sr_ME_LATIN1", "sr_Latn_ME", "sr_ME.UTF-8@latin1"},
      {"my-loc", "de_DE", "", "", ""},
      {"plain", "C", "", "", ""},
  };
  for (const Named& c : cases) {
    std::u16string name(c.name, c.name + strlen(c.name)), base(c.base, c.base + strlen(c.base));
    if (name != base) {
      ASSERT_EQ(makeUserLocale(name.c_str(), base.c_str()), 0) << c.name;
    }
    LocaleObject locale = nullptr;
    ASSERT_EQ(openLocale(name.c_str(), &locale), 0) << c.name;
    OutsideName outside;
    const bool named = OutsideNameOf(locale, &outside);
    EXPECT_EQ(named, *c.icu != '\0') << c.name;
    if (named) {
      EXPECT_EQ(outside.icu, c.icu);
      EXPECT_EQ(outside.base, c.base);
      EXPECT_EQ(outside.lang, c.lang);
      IcuSources sources = WriteIcuBundleSources(locale, outside, nullptr);
      const std::string line = std::string("%%Parent{\"") + c.parent + "\"}";
      EXPECT_EQ(sources.locale.find(std::string(c.icu) + "{\n"), sources.locale.find('\n') + 1)
          << sources.locale;
      EXPECT_EQ(sources.locale.find(line) != std::string::npos, *c.parent != '\0') << c.name;
      EXPECT_EQ(sources.currency.find(line) != std::string::npos, *c.parent != '\0' && name != base)
          << c.name << sources.currency;
    }
    closeLocale(locale);
  }
  // A country code edited away from the base's leaves the name where the
  // glibc export and LANG put it: ICU and Java find the same locale.
  {
    ASSERT_EQ(makeUserLocale(u"meinat", u"de_DE"), 0);
    ASSERT_EQ(setUserLocaleItem(u"meinat", CountryCode, kItemUcs, u"AT"), 0);
    LocaleObject locale = nullptr;
    ASSERT_EQ(openLocale(u"meinat", &locale), 0);
    OutsideName outside;
    ExportNames glibc;
    ASSERT_TRUE(OutsideNameOf(locale, &outside));
    ASSERT_EQ(ExportNamesOf("meinat", locale, &glibc), ExportNameResult::Ok);
    EXPECT_EQ(outside.icu, "de_DE_MEINAT");
    EXPECT_EQ(outside.icu, glibc.icu);
    EXPECT_EQ(outside.lang, glibc.variable);
    closeLocale(locale);
  }
  // Programs on ICU see the base's names through the parent: German for
  // xx_YY, which ICU would cut to nothing it knows, and Serbian in Latin
  // letters only, which the way through ICU's alias sr_ME would mix.
  ASSERT_EQ(commitUserLocales(), 0);
  const std::pair<const char*, const char*> inherits[] = {{"xx_YY", "de_DE"},
                                                          {"sr_ME_LATIN1", "sr_Latn_ME"}};
  ASSERT_EQ(Taverin({"-icu=xx_YY", "-icu=latin1"}).status, 0);
  for (const auto& [icu, base] : inherits) {
    std::vector<std::string> lines = Lines(providers::IcuProbe(icu, DataDir()).out);
    ASSERT_EQ(lines.size(), 8u) << icu;
    EXPECT_EQ(lines[4], IcuOwnLines(base)[4]) << icu;
  }
  EXPECT_EQ(Taverin({"-icu=my-loc"}).status, 1);
}

TEST(IcuBundle, EditedNamesAndSymbolReachEveryForm) {
  ASSERT_EQ(makeUserLocale(u"de_DE", u"de_DE"), 0);
  ASSERT_EQ(setUserLocaleItem(u"de_DE", MonthName + 2, kItemUcs, u"Lenzing"), 0);
  ASSERT_EQ(setUserLocaleItem(u"de_DE", CurrencySymbol, kItemUcs, u"EU\"R"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  ASSERT_EQ(Taverin({"-icu=de_DE"}).status, 0);
  std::vector<std::string> lines = Lines(providers::PyIcuProbe("de_DE", DataDir()).out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], "1.000,11 EU\"R");
  EXPECT_EQ(lines[4], "Donnerstag, 5. Lenzing 2026");
  const std::string source = testfiles::ReadFile(DataDir() + "/src/de_DE.txt");
  EXPECT_NE(source.find("stand-alone{"), std::string::npos) << source;
  // Only the edited group; the abbreviations keep the base's forms.
  EXPECT_EQ(source.find("abbreviated{"), std::string::npos) << source;
  EXPECT_NE(testfiles::ReadFile(DataDir() + "/src/curr/de_DE.txt").find("EUR{"),
            std::string::npos);
  // Back to the base's symbol: the symbol's bundle goes.
  ASSERT_EQ(setUserLocaleItem(u"de_DE", CurrencySymbol, kItemUcs, u"\u20ac"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  ASSERT_EQ(Taverin({"-icu=de_DE"}).status, 0);
  EXPECT_EQ(testfiles::ReadFile(DataDir() + "/" + icuDataName() + "/curr/de_DE.res"), "<missing>");
  EXPECT_EQ(Lines(providers::IcuProbe("de_DE", DataDir()).out)[1], "1.000,11 \u20ac");
}

TEST(IcuBundle, BatchSpellingsNotesAndFailures) {
  providers::MakeEditedLocales();
  ASSERT_EQ(makeUserLocale(u"my-loc", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  // The name stays in force, as for the other actions.
  providers::Run run = Taverin({"-ICU=meinde", "-icu"}, {{"LANG", "de_DE.UTF-8"}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(testfiles::ReadFile(Bundle("en_US_MEINDE")), "<missing>");
  // What the bundle cannot carry goes to the standard error stream.
  EXPECT_NE(run.err.find("meinde: first day of the week (item 81): Monday is not carried"),
            std::string::npos)
      << run.err;
  // The default locale under its own name.
  EXPECT_EQ(Taverin({"-icu="}, {{"LANG", "de_DE.UTF-8"}}).status, 0);
  EXPECT_NE(testfiles::ReadFile(Bundle("de_DE")), "<missing>");

  struct Failure {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* says;
  } failures[] = {
      {{"-icu=my-loc"}, {}, "needs a name of ASCII letters and digits"},
      {{"-icu=xx_YY"}, {}, "cannot be opened"},
      {{"-icu=de_DE"}, {{"PATH", testroot::Dir()}}, "install the Debian package icu-devtools"},
  };
  for (const Failure& f : failures) {
    providers::Run failed = Taverin(f.args, f.env);
    EXPECT_EQ(failed.status, 1) << f.args[0];
    EXPECT_NE(failed.err.find(f.says), std::string::npos) << failed.err;
  }
  EXPECT_EQ(Taverin({"-icu=xx_YY", "-icu=de_DE"}).status, 1);
}

TEST(IcuBundle, AFailedGenrbKeepsTheBundleMadeBefore) {
  providers::MakeEditedLocales();
  IcuExport result;
  ASSERT_EQ(CreateIcuBundle("de_DE", &result), 0) << result.output;
  EXPECT_EQ(result.bundlePath, Bundle("de_DE"));
  EXPECT_EQ(result.dataDir, DataDir());
  const std::string before = testfiles::ReadFile(Bundle("de_DE"));
  ASSERT_NE(before, "<missing>");
  ASSERT_EQ(setUserLocaleItem(u"de_DE", DecimalSeparator, kItemUcs, u"*"), 0);
  {
    PathFor path(providers::FakeTools({"genrb"}, 3) + ":" + getenv("PATH"));
    EXPECT_EQ(CreateIcuBundle("de_DE", &result), 1);
    EXPECT_EQ(result.result, IcuResult::CompileFailed);
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.output.find("[error] fake genrb"), std::string::npos) << result.output;
    EXPECT_EQ(testfiles::ReadFile(Bundle("de_DE")), before);
  }
  struct Fault {
    FaultPoint point;
    int nth;
    IcuResult result;
  } faults[] = {
      {FaultPoint::RunProgram, 1, IcuResult::NoGenrb},
      {FaultPoint::CreateTempDir, 1, IcuResult::WriteFailed},
      {FaultPoint::ReplaceFile, 1, IcuResult::WriteFailed},  // the source
      {FaultPoint::ReplaceFile, 2, IcuResult::WriteFailed},  // the bundle
  };
  for (const Fault& f : faults) {
    hostArmFault(f.point, f.nth);
    EXPECT_EQ(CreateIcuBundle("de_DE", &result), 1) << hostFaultPointName(f.point) << f.nth;
    EXPECT_EQ(result.result, f.result) << hostFaultPointName(f.point) << f.nth;
    hostClearFaults();
    EXPECT_EQ(testfiles::ReadFile(Bundle("de_DE")), before) << hostFaultPointName(f.point);
  }
  {
    PathFor path(testroot::Dir());
    EXPECT_EQ(CreateIcuBundle("de_DE", &result), 1);
    EXPECT_EQ(result.result, IcuResult::NoGenrb);
  }
  // Nothing of the failed runs is left beside the bundles.
  EXPECT_EQ(hostListDir(DataDir().c_str()), (std::vector<std::string>{icuDataName(), "src"}));
  // And the next good run puts the edit in place.
  ASSERT_EQ(CreateIcuBundle("de_DE", &result), 0) << result.output;
  EXPECT_EQ(Lines(providers::IcuProbe("de_DE", DataDir()).out)[0], "1_234_567*89");
}

TEST(IcuBundle, TheSessionFindsTheBundle) {
  providers::MakeEditedLocales();
  EXPECT_EQ(IcuDataDirFor("meinde"), "");
  ASSERT_EQ(CreateIcuBundle("meinde", nullptr), 0);
  EXPECT_EQ(IcuDataDirFor("meinde"), DataDir());
  EXPECT_EQ(IcuDataDirFor("de_DE"), "");
}
