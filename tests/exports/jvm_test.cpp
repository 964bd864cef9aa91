// Generated Java sources in a current JVM: every number and date pattern
// is accepted by java.text, the collation rules sort as the language does,
// and line ends in items survive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "tests/exports/exports_env.h"

namespace {

std::string Hex(const std::u16string& s) {
  std::string out;
  char buf[8];
  for (char16_t c : s) {
    snprintf(buf, sizeof buf, "%s%x", out.empty() ? "" : ",", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

// Letters given in an order that is not the language's; the order the
// language sorts them in.
struct Collation {
  const char* locale;
  std::u16string shuffled, sorted;
};

const Collation kCollations[] = {
    {"sv_SE", u"\u00f6z\u00e4\u00e5", u"z\u00e5\u00e4\u00f6"},
    {"fi_FI", u"\u00e4\u00f6\u00e5z", u"z\u00e5\u00e4\u00f6"},
    {"da_DK", u"\u00e5\u00f8z\u00e6", u"z\u00e6\u00f8\u00e5"},
    {"tr_TR", u"ij\u0131h", u"h\u0131ij"},
};

const char* const kLocales[] = {"en_US", "de_DE", "fr_CH", "ru_RU", "uk_UA", "tr_TR",
                                "ja_JP", "zh_TW", "zh_CN", "ar_SA", "he_IL", "es_ES",
                                "ko_KR", "sv_SE", "da_DK", "fi_FI", "tvnl"};

// LIB with an empty classes.zip, and a javac that does nothing first on the
// PATH of the runs (env), so that the generator's own compiles pass at once.
struct FakeJdk {
  std::string lib;
  Env env;
};

FakeJdk MakeFakeJdk(const std::string& root) {
  std::string lib = root + "/lib", fake = root + "/fakejdk";
  std::filesystem::create_directories(lib);
  std::filesystem::create_directories(fake);
  WriteFile(lib + "/classes.zip", "");
  WriteFile(fake + "/javac", "#!/bin/sh\nexit 0\n");
  chmod((fake + "/javac").c_str(), 0755);
  return {lib, {{"LIB", lib}, {"TMP", root}, {"PATH", fake + ":" + std::string(getenv("PATH"))}}};
}

}  // namespace

TEST(Jvm, GeneratedBundlesWorkInACurrentJdk) {
  std::string javac = hostFindProgram("javac"), java = hostFindProgram("java");
  ASSERT_FALSE(javac.empty());
  ASSERT_FALSE(java.empty());
  std::string root = NewRoot("jvm");
  // The generator's own javac runs are not what is tried here: one real run
  // compiles every source below.
  const auto [lib, env] = MakeFakeJdk(root);
  Peer({"make", "tvnl", "en_US", "4", "a\\nb\\rc"}, root);
  std::vector<std::string> sources;
  for (const char* locale : kLocales) {
    RunResult run = Taverin({std::string("-java=") + locale, "-v1.1.6"}, root, env);
    ASSERT_EQ(run.status, 0) << locale << run.err;
    sources.push_back(lib + "/java/text/resources/LocaleElements_" + locale + ".java");
  }
  std::string classes = root + "/classes";
  std::filesystem::create_directories(classes);
  std::vector<std::string> args{"-d", classes, "--patch-module", "java.base=" + lib};
  args.insert(args.end(), sources.begin(), sources.end());
  RunResult compiled = RunProgram(javac, args, root);
  ASSERT_EQ(compiled.status, 0) << compiled.err << compiled.out;
  RunResult checker = RunProgram(javac, {"-d", classes, EXPORTS_CHECKER}, root);
  ASSERT_EQ(checker.status, 0) << checker.err;

  std::vector<std::string> checks;
  for (const char* locale : kLocales) {
    std::string arg = locale;
    for (const Collation& c : kCollations)
      if (arg == c.locale) arg += ":" + Hex(c.shuffled);
    checks.push_back(arg);
  }
  std::vector<std::string> javaArgs{"--patch-module", "java.base=" + classes, "--add-exports",
                                    "java.base/java.text.resources=ALL-UNNAMED", "-cp", classes,
                                    "CheckBundles"};
  javaArgs.insert(javaArgs.end(), checks.begin(), checks.end());
  RunResult result = RunProgram(java, javaArgs, root);
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* locale : kLocales)
    EXPECT_NE(result.out.find(std::string("patterns ") + locale + " ok\n"), std::string::npos)
        << result.out;
  for (const Collation& c : kCollations) {
    std::string sorted = Hex(c.sorted);
    for (char& ch : sorted)
      if (ch == ',') ch = ' ';
    EXPECT_NE(result.out.find(std::string("sorted ") + c.locale + " " + sorted + "\n"),
              std::string::npos)
        << c.locale << "\n"
        << result.out;
  }
  // A line feed and a carriage return in an item come through as such.
  EXPECT_NE(result.out.find("ampm tvnl 61,a,62,d,63\n"), std::string::npos) << result.out;
}

TEST(Jvm, PatternLettersAreMappedOnlyInTheJavaSource) {
  std::string root = NewRoot("letters");
  const auto [lib, env] = MakeFakeJdk(root);
  struct Case {
    int item;
    const char* stored;
    const char* written;
  } cases[] = {
      {123, "h:mm:ss tt", "h:mm:ss a"},
      {130, "Bh:mm:ss 'tt' zzzz", "ah:mm:ss 'tt' zzzz"},
      {131, "ccc, LLLL d", "EEE, LLLL d"},
      // the letter form's day names and era, which java.text reads otherwise
      {124, "ddd dd.MM.yy", "EEE dd.MM.yy"},
      {125, "dddd, d. MMMM yyyy gg", "EEEE, d. MMMM yyyy G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string name = "tvpat" + std::to_string(c.item);
    Peer({"make", name, "en_US", std::to_string(c.item), c.stored}, root);
    ASSERT_EQ(Taverin({"-java=" + name, "-v1.1.6"}, root, env).status, 0);
    std::string source = ReadFile(lib + "/java/text/resources/LocaleElements_" + name + ".java");
    EXPECT_NE(source.find(std::string("\t\t\t\t\t\"") + c.written + "\""), std::string::npos);
    EXPECT_EQ(Peer({"item", name, std::to_string(c.item)}, root), std::string(c.stored) + "\n");
  }
}
