// -localedef on the command line, run as the built program, with a localedef
// of our own on PATH: how its exit status is read, what a failed compile
// leaves, and what is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/settings.h"
#include "taverin/export/localedef.h"
#include "tests/glibc/glibc_env.h"
#include "tests/writers/host_env.h"

using glibctest::FakeLocaledef;
using glibctest::RunProgram;

namespace {

// Each test works in a directory named after the test, which holds the fake localedef and the log
// of its arguments. Calls() therefore counts the runs of one test alone, even where tests share a
// TestRoot().
class GlibcBatch : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestRoot() + "/fake-" + testing::UnitTest::GetInstance()->current_test_info()->name();
    bin_ = FakeLocaledef(dir_);
  }

  glibctest::Run Taverin(const std::vector<std::string>& args,
                         std::map<std::string, std::string> env = {}) {
    std::vector<std::string> all{TAVERIN_EXE};
    all.insert(all.end(), args.begin(), args.end());
    // emplace leaves a key that is already there, so a PATH or LANG given by the test wins over
    // these defaults.
    env.emplace("PATH", bin_ + ":/usr/bin:/bin");
    env.emplace("TAVERIN_HOST", TestRoot());
    env.emplace("LANG", "en_US.UTF-8");
    // An empty value removes the variable in RunProgram. An LC_ALL inherited from the tester's
    // shell would otherwise override the LANG set above.
    env.emplace("LC_ALL", "");
    return RunProgram(all, env);
  }

  // The fake appends its arguments with one echo per run, so each line of the log is one call, in
  // the order of the calls. A missing log means localedef was not started and gives an empty list.
  std::vector<std::string> Calls() {
    std::vector<std::string> lines;
    std::string text = ReadFile(dir_ + "/localedef.args");
    if (text == "<missing>") return lines;
    for (size_t at = 0; at < text.size();) {
      // The search relies on the newline that echo puts after each line: with npos, end + 1 would
      // wrap to 0 and the loop would begin again.
      size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }

  std::string dir_, bin_;
};

// The fake writes FAKE_MARK into LC_CTYPE, so the text read here tells which run made the compiled
// locale. The path fits names without a modifier, such as de_DE.
std::string Compiled(const std::string& name) {
  return ReadFile(TestRoot() + "/locales/" + name + ".utf8/LC_CTYPE");
}

}  // namespace

TEST_F(GlibcBatch, CompilesTheSourceIntoTheHostRoot) {
  glibctest::Run run = Taverin({"-localedef=de_DE"}, {{"FAKE_MARK", "first"}});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  // -f UTF-8 -i <source> <a new directory beside the compiled locale>
  std::string prefix = "-f UTF-8 -i " + TestRoot() + "/locales/src/de_DE " + TestRoot() +
                       "/locales/.de_DE.utf8.";
  // rfind with position 0 looks at the start alone, which makes this a test for the prefix. The
  // end of the temporary directory's name varies and is not compared.
  EXPECT_EQ(calls[0].rfind(prefix, 0), 0u) << calls[0];
  EXPECT_EQ(Compiled("de_DE"), "first\n");
  EXPECT_NE(ReadFile(TestRoot() + "/locales/src/de_DE").find("LC_MONETARY\n"), std::string::npos);
  // No directory or capture file is left behind.
  std::string listing = RunProgram({"ls", "-A", TestRoot() + "/locales"}).out;
  // The finished directory de_DE.utf8 has no dot before its name, so the leading dot in the
  // pattern matches the temporary directories alone.
  EXPECT_EQ(listing.find(".de_DE"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(".localedef"), std::string::npos) << listing;
}

// The cases build on each other and have to run in this order: all compile fr_FR, and the output
// of the run with status 1 is what the runs with 4 and 5 must leave in place.
TEST_F(GlibcBatch, ExitStatusOfLocaledefDecides) {
  struct Case {
    const char* status;
    int exit;
    const char* compiled;
  } cases[] = {
      {"0", 0, "zero\n"},
      {"1", 0, "one\n"},  // warnings, output made
      {"4", 1, "one\n"},  // errors: the locale compiled before stays
      {"5", 1, "one\n"},
  };
  for (const Case& c : cases) {
    // The fake makes no output from status 4 on, so "never" should not turn up. If the old locale
    // were removed or replaced after a failure, Compiled() would no longer give "one".
    std::string mark = c.status[0] == '0' ? "zero" : c.status[0] == '1' ? "one" : "never";
    glibctest::Run run =
        Taverin({"-localedef=fr_FR"}, {{"FAKE_STATUS", c.status}, {"FAKE_MARK", mark}});
    EXPECT_EQ(run.status, c.exit) << c.status;
    EXPECT_EQ(Compiled("fr_FR"), c.compiled) << c.status;
    // localedef's messages reach the standard error stream.
    EXPECT_NE(run.err.find("[warning] fake localedef"), std::string::npos) << run.err;
    if (c.exit) {
      EXPECT_NE(run.err.find("localedef failed"), std::string::npos) << run.err;
    }
  }
  std::string listing = RunProgram({"ls", "-A", TestRoot() + "/locales"}).out;
  EXPECT_EQ(listing.find(".fr_FR"), std::string::npos) << listing;
}

TEST_F(GlibcBatch, SpellingsDefaultLocaleAndNameInForce) {
  // The option is accepted in any of these cases of letters. The second one has no name and takes
  // it_IT, the name in force since the first; the third has an empty name and falls back to the
  // locale of LANG.
  glibctest::Run run = Taverin({"-LOCALEDEF=it_IT", "-localedef", "-Localedef="},
                               {{"LANG", "es_ES.UTF-8"}});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("/src/it_IT "), std::string::npos) << calls[0];
  EXPECT_NE(calls[1].find("/src/it_IT "), std::string::npos) << calls[1];
  // The empty name is the default locale, written under its own name.
  EXPECT_NE(calls[2].find("/src/es_ES "), std::string::npos) << calls[2];
  // No FAKE_MARK was given, so the fake wrote its default text.
  EXPECT_EQ(Compiled("es_ES"), "fake\n");
}

TEST_F(GlibcBatch, FailuresSetTheStatusAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* says;
  } cases[] = {
      {{"-localedef=../../x"}, {}, "the name may hold only"},
      {{"-localedef=-x"}, {}, "the name may hold only"},
      {{"-localedef=xx_YY"}, {}, "cannot be opened"},
      {{"-localedef=nl_NL"}, {{"PATH", dir_}}, "install the Debian package libc-bin"},
  };
  // The last case sets PATH to dir_, where localedef is not found because it lies one level down
  // in bin. The program itself is started by its path, TAVERIN_EXE, and so still runs.
  for (const Case& c : cases) {
    glibctest::Run run = Taverin(c.args, c.env);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // This has to come before the run at the end of the test, which does reach the fake and adds a
  // line to the log.
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(ReadFile(TestRoot() + "/locales/src/nl_NL"), "<missing>");
  EXPECT_EQ(ReadFile(TestRoot() + "/locales/src/xx_YY"), "<missing>");
  // A failure sticks although a later action succeeds.
  EXPECT_EQ(Taverin({"-localedef=xx_YY", "-localedef=de_DE"}).status, 1);
  // The one call is the one for de_DE: the failure of xx_YY sets the status but does not stop the
  // actions after it.
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(GlibcBatch, MissingLocaleSourcesSayWhatToInstall) {
  // The same search localedef makes, pointed at an empty directory.
  std::string empty = dir_ + "/no-i18n";
  mkdir(empty.c_str(), 0755);
  AddSetting("i18n_dir", empty);
  // CreateGlibcLocale runs inside this process, so PATH is changed here and put back at the end
  // for the tests that follow.
  const std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin_ + ":" + path).c_str(), 1);
  // An I18NPATH inherited from the shell would be searched before the empty directory and could
  // supply the sources this test wants missing.
  unsetenv("I18NPATH");
  GlibcExport result;
  EXPECT_EQ(CreateGlibcLocale("de_DE", &result), 1);
  EXPECT_EQ(result.result, GlibcResult::NoSources);
  EXPECT_NE(std::string(GlibcResultText(result.result)).find("locales"), std::string::npos);
  // I18NPATH is searched first, as localedef does.
  setenv("I18NPATH", "/usr/share/i18n", 1);
  EXPECT_EQ(CreateGlibcLocale("de_DE", &result), 0) << GlibcResultText(result.result);
  unsetenv("I18NPATH");
  AddSetting("i18n_dir", "/usr/share/i18n");
  setenv("PATH", path.c_str(), 1);
  // The first attempt added no line to the log, which shows that missing sources are noticed
  // before localedef is started.
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(GlibcBatch, FailedPlacingKeepsTheOldLocaleAndLeavesNothingBehind) {
  const std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin_ + ":" + path).c_str(), 1);
  setenv("FAKE_MARK", "old", 1);
  GlibcExport result;
  // This is the locale that each failing case below has to leave in place.
  ASSERT_EQ(CreateGlibcLocale("pt_PT", &result), 0) << GlibcResultText(result.result);
  struct Case {
    FaultPoint point;
    GlibcResult result;
  } cases[] = {
      {FaultPoint::ReplaceDir, GlibcResult::WriteFailed},
      {FaultPoint::CreateTempDir, GlibcResult::WriteFailed},
      {FaultPoint::ReplaceFile, GlibcResult::WriteFailed},
      {FaultPoint::RunProgram, GlibcResult::NoLocaledef},
  };
  // From here on a successful compile would write "new", so finding "old" afterwards proves that
  // the compiled locale was not exchanged.
  setenv("FAKE_MARK", "new", 1);
  for (const Case& c : cases) {
    hostArmFault(c.point, 1);
    EXPECT_EQ(CreateGlibcLocale("pt_PT", &result), 1) << hostFaultPointName(c.point);
    EXPECT_EQ(result.result, c.result) << hostFaultPointName(c.point);
    // Cleared within the loop, so that a fault one case did not use up cannot strike in the next.
    hostClearFaults();
    EXPECT_EQ(Compiled("pt_PT"), "old\n") << hostFaultPointName(c.point);
  }
  unsetenv("FAKE_MARK");
  setenv("PATH", path.c_str(), 1);
  std::string listing = RunProgram({"ls", "-A", TestRoot() + "/locales"}).out;
  // ls -A also lists names that begin with a dot, so the exact comparison catches a temporary
  // directory or capture file left by one of the four failures.
  EXPECT_EQ(listing, "pt_PT.utf8\nsrc\n");
}

// A run killed while localedef worked leaves its half-made tree and the
// capture files; the next run of that locale clears them once they are a
// minute old, and leaves a younger one (another run's, still at work) alone.
TEST_F(GlibcBatch, LeftoversOfAKilledRunGoWithTheNextRun) {
  const std::string locales = TestRoot() + "/locales";
  const std::vector<std::string> stale = {locales + "/.de_DE.utf8.killed",
                                          locales + "/.localedef-out.killed",
                                          locales + "/.localedef-err.killed"};
  const std::string young = locales + "/.de_DE.utf8.running";
  // The inner directory makes the stale tree non-empty, so clearing it takes a recursive removal
  // and not a plain rmdir.
  ASSERT_EQ(RunProgram({"mkdir", "-p", stale[0] + "/LC_CTYPE.d", young}).status, 0);
  ASSERT_EQ(RunProgram({"touch", stale[1], stale[2]}).status, 0);
  // The times are set after everything has been created, because making LC_CTYPE.d would renew the
  // time of its parent. Two minutes lies beyond the limit of one minute.
  for (const std::string& path : stale)
    ASSERT_EQ(RunProgram({"touch", "-h", "-d", "2 minutes ago", path}).status, 0);
  glibctest::Run run = Taverin({"-localedef=de_DE"}, {{"FAKE_MARK", "after"}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Compiled("de_DE"), "after\n");
  EXPECT_EQ(RunProgram({"ls", "-A", locales}).out, ".de_DE.utf8.running\nde_DE.utf8\nsrc\n");
}
