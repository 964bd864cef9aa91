// The command line, run as the built program against this test's host root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/profile/profile.h"
#include "host/kernel/settings.h"
#include "taverin/batch/batch.h"
#include "tests/support/child_env.h"
#include "tests/support/damage.h"
#include "tests/support/winini.h"
#include "tests/writers/host_env.h"

namespace {

using testenv::Env;
using testini::IntlValue;

// The environment of a run: this process's, without the locale variables,
// with LANG=en_US.UTF-8 unless extra says otherwise.
Env ChildEnv(const Env& extra) {
  Env env = testenv::Current(true);
  env["LANG"] = "en_US.UTF-8";
  // Applied last, so an entry in extra replaces one of the same name, LANG included.
  for (const auto& [k, v] : extra) env[k] = v;
  return env;
}

struct RunResult {
  // Stays -1 until a run has stored its own status, so an unused result cannot look like success.
  int status = -1;
  std::string out, err;
};

// The child's two streams go to files under the test root, which are read only after SpawnAndWait
// has returned. The next run uses the same two paths, so a result has to be taken from the
// returned copy and not from the files.
RunResult Taverin(const std::vector<std::string>& args, const Env& extra = {}) {
  std::string outPath = TestRoot() + "/stdout.txt", errPath = TestRoot() + "/stderr.txt";
  std::vector<std::string> argv{TAVERIN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult run;
  run.status = testenv::SpawnAndWait(argv, ChildEnv(extra), outPath, errPath, false);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

// True for folders as well as files. access follows symbolic links, so a link whose target is gone
// counts as absent.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

TEST(Batch, AnyOtherArgumentEndsAtOnceWithZero) {
  RunResult run = Taverin({"foo"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // Ignored, and said so on one line.
  EXPECT_EQ(run.err, "taverin: foo: not an action; ignored (taverin --help lists them)\n");
  // An ignored argument must not even create the profile or the drive folders in the host root.
  EXPECT_FALSE(Exists(TestRoot() + "/profile.db"));
  EXPECT_FALSE(Exists(TestRoot() + "/drives"));
}

TEST(Batch, IniOnFreshMachineWritesProfileAndWinIni) {
  RunResult run = Taverin({"-ini=de_DE"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  std::string ini = ReadFile(WinIniPath());
  // rfind with position 0 can match only at the start, so this checks a prefix: the [windows]
  // section comes first and sLanguage opens [intl].
  EXPECT_EQ(ini.rfind("[windows]\r\nload=\r\nrun=\r\n\r\n[intl]\r\nsLanguage=", 0), 0u) << ini;
  EXPECT_EQ(IntlValue(ini, "iCountry"), "49");
  EXPECT_EQ(IntlValue(ini, "sDecimal"), ",");
  EXPECT_EQ(IntlValue(ini, "iDate"), "1");
  EXPECT_NE(IntlValue(ini, "sCountry"), "");
  EXPECT_EQ(ini.substr(ini.size() - 4), "\r\n\r\n");
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
  EXPECT_EQ(Profile("VX_Default_National", "iCountry"), "49");
  EXPECT_EQ(Profile("VX_National", "sDecimal"), ",");
}

// The command line lives in the executable: a run loads neither the window
// part nor the window system's libraries (the dynamic loader's own trace).
TEST(Batch, ACommandLineRunLoadsNoWindowSystem) {
  // LD_DEBUG=libs makes the dynamic loader write its library searches to standard error, which is
  // why err is searched here and not expected to be empty.
  RunResult run = Taverin({"-ini=de_DE"}, {{"LD_DEBUG", "libs"}});
  EXPECT_EQ(run.status, 0);
  // Proves that the trace was written at all. Without it the two checks for absent libraries would
  // also pass on an empty trace.
  ASSERT_NE(run.err.find("libicuuc"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("libQt6"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("taverin-window"), std::string::npos) << run.err;
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
}

// Switches match without regard to case, and "-initial" acts as "-ini". An empty name after "="
// means the default locale from LANG: in the last case the first action writes 49 for de_DE, then
// "-ini=" goes back to en_US and leaves 1. Compare NameInForceCarriesOverToTheNextAction, where
// "-ini" without "=" keeps the earlier name.
TEST(Batch, SwitchSpellingsAndTheDefaultLocale) {
  struct Case {
    std::vector<std::string> args;
    const char* lang;
    const char* country;
  } cases[] = {
      {{"-INI=de_DE"}, "en_US.UTF-8", "49"},
      {{"-Ini=de_DE"}, "en_US.UTF-8", "49"},
      {{"-ini"}, "de_DE.UTF-8", "49"},
      {{"-ini="}, "de_DE.UTF-8", "49"},
      {{"-initial"}, "de_DE.UTF-8", "49"},
      {{"-ini"}, "en_US.UTF-8", "1"},
      {{"-ini=de_DE", "-ini="}, "en_US.UTF-8", "1"},
  };
  for (const Case& c : cases) {
    // Clears the section, so that a 49 left by the case before cannot pass for this one's result.
    writeProfileString(kUserProfile, "VX_National", nullptr, nullptr);
    RunResult run = Taverin(c.args, {{"LANG", c.lang}});
    EXPECT_EQ(run.status, 0) << c.args[0] << " " << c.lang;
    EXPECT_EQ(Profile("VX_National", "iCountry"), c.country) << c.args[0] << " " << c.lang;
  }
}

TEST(Batch, FailureFlagSticksAcrossActions) {
  // The first run fails, the second succeeds: still 1.
  RunResult run = Taverin({"-ini=xx_YY", "-ini=de_DE"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
  // Two good actions give 0, so the 1 above comes from the failed action and not from there being
  // two.
  EXPECT_EQ(Taverin({"-ini=de_DE", "-ini=de_DE"}).status, 0);
}

TEST(Batch, FailingWinIniDoesNotStopTheProfile) {
  Profile("VX_INSTALL", "WINHSP_LOCATION");  // first use: WIN.INI is made
  const std::string noSection = "[windows]\r\nload=\r\n\r\n";
  // Without an [intl] section the WIN.INI step has nothing to rewrite and fails; the profile
  // sections are still expected to be filled, and the file to keep its bytes.
  WriteFile(WinIniPath(), noSection);
  RunResult run = Taverin({"-ini=de_DE"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadFile(WinIniPath()), noSection);
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
  EXPECT_EQ(Profile("VX_Default_National", "sDecimal"), ",");
}

// RunBatch is called in this process, not through Taverin, so that the fault armed here applies to
// the run.
TEST(Batch, AFailedWinIniRewriteLeavesTheFileAlone) {
  Profile("VX_INSTALL", "WINHSP_LOCATION");
  std::string before = ReadFile(WinIniPath());
  hostArmFault(FaultPoint::RewriteFile, 1);
  // Writable arrays, because argv takes char* and not const char*. The count of 2 leaves out the
  // closing null pointer.
  char prog[] = "taverin", arg[] = "-ini=de_DE";
  char* argv[] = {prog, arg, nullptr};
  EXPECT_EQ(RunBatch(2, argv), 1);
  // Disarmed before the file is read back, and so that the fault does not reach later tests.
  hostClearFaults();
  EXPECT_EQ(ReadFile(WinIniPath()), before);
}

// LANG is en_US, which would give 1; the 49 shows that "-ini" took de_DE from the -java action
// before it. The second run checks the same for a bad name: xx_YY carries over too, so "-ini"
// writes nothing instead of falling back to LANG.
TEST(Batch, NameInForceCarriesOverToTheNextAction) {
  RunResult run = Taverin({"-java=de_DE", "-ini"});
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
  (void)run;
  writeProfileString(kUserProfile, "VX_National", nullptr, nullptr);
  EXPECT_EQ(Taverin({"-java=xx_YY", "-ini"}).status, 1);
  EXPECT_EQ(Profile("VX_National", "iCountry"), "<none>");
}

// A JDK of our own on PATH: "java" reports 1.1.6 and notes that it ran,
// "javac" notes its arguments.
class BatchJava : public testing::Test {
 protected:
  // mkdir makes one level at a time, so jdk comes before its bin and lib. The empty classes.zip is
  // enough for the program to accept lib as the JDK's library folder, and the generated sources
  // land below that folder.
  void SetUp() override {
    bin_ = TestRoot() + "/jdk/bin";
    lib_ = TestRoot() + "/jdk/lib";
    mkdir((TestRoot() + "/jdk").c_str(), 0755);
    mkdir(bin_.c_str(), 0755);
    mkdir(lib_.c_str(), 0755);
    mkdir((TestRoot() + "/tmp").c_str(), 0755);
    WriteFile(lib_ + "/classes.zip", "");
    // The version goes to standard error, as the real java prints it. The java.ran file is the
    // trace that Detected looks for.
    Script("java", "echo ran >> '" + TestRoot() + "/java.ran'\necho 'java version \"1.1.6\"' >&2\n");
    Script("javac", "echo \"$@\" >> '" + TestRoot() + "/javac.args'\n");
    // The test's bin folder stands first on PATH, so its java and javac win over installed ones.
    env_ = {{"PATH", bin_ + ":/usr/bin:/bin"}, {"LIB", lib_}, {"TMP", TestRoot() + "/tmp"}};
  }
  // Writing a name again replaces the earlier script, which lets a test swap in another javac
  // after SetUp. The execute bits are needed for the program to start it.
  void Script(const std::string& name, const std::string& body) {
    std::string path = bin_ + "/" + name;
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
  }
  // The JDK level the generated source was written for; "" when none.
  std::string Layout(const char* name = "de_DE") {
    // The level is read from a marker in the generated text. A source with neither marker gives
    // "", the same as no source.
    std::string text = ReadFile(lib_ + "/java/text/resources/LocaleElements_" + name + ".java");
    if (text.find("for JDK 1.1.4") != std::string::npos) return "1.1.4";
    if (text.find("for JDK 1.1.6") != std::string::npos) return "1.1.6";
    return "";
  }
  // Only the test's own java script makes this file, so it tells whether the program ran java to
  // find the level.
  bool Detected() { return Exists(TestRoot() + "/java.ran"); }
  // Removes the traces of one run for de_DE, but leaves javac.args, whose lines go on adding up.
  // Where a file is absent, unlink fails without effect.
  void Reset() {
    unlink((TestRoot() + "/java.ran").c_str());
    unlink((lib_ + "/java/text/resources/LocaleElements_de_DE.java").c_str());
  }
  std::string bin_, lib_;
  Env env_;
};

// The level after -v is compared whole: "1.1.6 " with a trailing space and "1.1.5" are both
// unknown and give the 1.1.4 layout, without java being run. With no level argument java is asked,
// and its 1.1.6 decides. In the last case "foo" is no level argument, so detection still happens
// and "foo" is reported as ignored.
TEST_F(BatchJava, LevelArgumentChoosesTheGenerator) {
  struct Case {
    std::vector<std::string> args;
    const char* layout;
    bool detected;
    const char* err = "";
  } cases[] = {
      {{"-java=de_DE", "-V1.1.4"}, "1.1.4", false},
      {{"-java=de_DE", "-v1.1.6"}, "1.1.6", false},
      {{"-java=de_DE", "-v1.1.6 "}, "1.1.4", false},
      {{"-java=de_DE", "-v1.1.5"}, "1.1.4", false},
      {{"-java=de_DE"}, "1.1.6", true},
      {{"-JAVA=de_DE", "foo"}, "1.1.6", true,
       "taverin: foo: not an action; ignored (taverin --help lists them)\n"},
  };
  for (const Case& c : cases) {
    // Without this, the source or java.ran of an earlier case could satisfy the checks of the
    // next.
    Reset();
    RunResult run = Taverin(c.args, env_);
    std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(run.status, 0) << what;
    EXPECT_EQ(Layout(), c.layout) << what;
    EXPECT_EQ(Detected(), c.detected) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err, c.err) << what;
  }
}

TEST_F(BatchJava, LevelCarriesOverAndEachJavaActionCompiles) {
  // -v1.1.6 sets 1106 for the first action; the last one detects again.
  RunResult run = Taverin({"-java=de_DE", "-v1.1.6", "-java"}, env_);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Detected());
  std::string args = ReadFile(TestRoot() + "/javac.args");
  // The javac script adds one line per call, so two lines mean that both -java actions compiled.
  EXPECT_EQ(std::count(args.begin(), args.end(), '\n'), 2) << args;
  // A level set by -v stays for a later -java with a level it does not know.
  Reset();
  // Here the unknown "-vX" keeps the 1.1.6 set before it, whereas in
  // LevelArgumentChoosesTheGenerator an unknown level with none set earlier gives 1.1.4.
  EXPECT_EQ(Taverin({"-java=de_DE", "-v1.1.6", "-java=de_DE", "-vX"}, env_).status, 0);
  EXPECT_EQ(Layout(), "1.1.6");
  EXPECT_FALSE(Detected());
}

// Every failed step writes one line on standard error: the file it
// concerns and why; the status stays 1, and the file stays as it was.
TEST(Batch, EachFailureNamesItsFileAndReason) {
  Profile("VX_INSTALL", "WINHSP_LOCATION");  // first use: WIN.INI is made
  const std::string ini = WinIniPath(), profile = TestRoot() + "/profile.db";
  const std::string noSection = "[windows]\r\nload=\r\n\r\n";
  // Each case starts from a valid file, which prepare then spoils in one way. The lines are
  // expected without their "taverin: " prefix and in order; the unknown locale gives three,
  // because one -ini action reports WIN.INI and both profile sections separately.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string arg;
    std::vector<std::string> lines;
  } cases[] = {
      {"read-only", [&] { chmod(ini.c_str(), 0444); }, "-ini=de_DE",
       {ini + ": may not be written: it is read-only (its owner's write bit is clear) or not a "
              "regular file"}},
      {"FIFO", [&] { unlink(ini.c_str()); mkfifo(ini.c_str(), 0644); }, "-ini=de_DE",
       {ini + ": may not be read, or is not a regular file (a folder, FIFO or device)"}},
      {"no [intl]", [&] { WriteFile(ini, noSection); }, "-ini=de_DE",
       {ini + ": has no [intl] section: no line \"[intl]\" (or \"[Intl]\") ended by CR LF"}},
      {"empty", [&] { WriteFile(ini, ""); }, "-ini=de_DE", {ini + ": is empty"}},
      {"missing", [&] { unlink(ini.c_str()); }, "-ini=de_DE", {ini + ": does not exist"}},
      {"unknown locale", [] {}, "-ini=xx_YY",
       {ini + ": the locale xx_YY cannot be opened; the file is as it was",
        profile + ": VX_National not written: the locale xx_YY cannot be opened",
        profile + ": VX_Default_National not written: the locale xx_YY cannot be opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before it is written, so that the write makes a new regular file and does not meet a
    // FIFO or a read-only file.
    unlink(ini.c_str());
    WriteFile(ini, "[intl]\r\niDate=9\r\n\r\n");
    c.prepare();
    // Zeroed first: for the missing file lstat fails and st_mode stays 0. The same holds for
    // after, so equal modes then mean that the run did not create the file.
    struct stat before {};
    lstat(ini.c_str(), &before);
    // Only a regular file is read; opening a FIFO for reading would block until a writer came.
    std::string content = S_ISREG(before.st_mode) ? ReadFile(ini) : "";
    RunResult run = Taverin({c.arg});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string want;
    for (const std::string& line : c.lines) want += "taverin: " + line + "\n";
    // Compares the whole stream, so an extra or repeated line fails as well as a missing one.
    EXPECT_EQ(run.err, want);
    struct stat after {};
    lstat(ini.c_str(), &after);
    // The mode holds both type and permission bits, so this covers a FIFO staying a FIFO and a
    // 0444 file staying read-only.
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(ReadFile(ini), content);
    }
    chmod(ini.c_str(), 0644);
    unlink(ini.c_str());
  }
}

TEST(Batch, HelpPrintsTheUsageAndTheRestIsSaidToBeIgnored) {
  for (const char* help : {"--help", "-h"}) {
    RunResult run = Taverin({help});
    // Asking for help is a success: the usage goes to standard output and standard error stays
    // empty.
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_EQ(run.out.rfind("Usage: taverin [action]...\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("  -ini[=locale] "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  -localedef[=locale] "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << help;
  }
  // A typo runs nothing and keeps status 0, but is seen; a level argument
  // belongs to the -java before it only.
  RunResult run = Taverin({"-localdef=de_DE", "-v1.1.6", "-HELP"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // "-HELP" is refused although "-INI" is accepted: the help switches are matched in lower case
  // only. One line for each ignored argument, in the order given.
  EXPECT_EQ(run.err,
            "taverin: -localdef=de_DE: not an action; ignored (taverin --help lists them)\n"
            "taverin: -v1.1.6: not an action; ignored (taverin --help lists them)\n"
            "taverin: -HELP: not an action; ignored (taverin --help lists them)\n");
  // The misspelt -localedef must not have exported a locale.
  EXPECT_FALSE(Exists(TestRoot() + "/locales"));
}

TEST_F(BatchJava, EachFailureNamesItsFileAndReason) {
  const std::string source = lib_ + "/java/text/resources/LocaleElements_de_DE.java";
  // The env entries are laid over the fixture's, so each case breaks one thing. The fixed -v1.1.6
  // spares the run of java, and the error seen is then that of the step under test and not of
  // level detection.
  struct Case {
    const char* name;
    Env env;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"no classes.zip", {{"LIB", TestRoot() + "/nowhere"}}, {"-java=de_DE", "-v1.1.6"},
       "taverin: classes.zip: not found in the current folder nor in the folders LIB names\n"},
      {"no javac", {{"PATH", TestRoot() + "/nowhere"}}, {"-java=de_DE", "-v1.1.6"},
       "taverin: javac: not found on PATH\n"},
      {"javac fails", {{"FAIL", "2"}}, {"-java=de_DE", "-v1.1.6"},
       "LocaleElements_de_DE.java:1: error: broken\n"
       "taverin: " + source + ": javac failed with status 2\n"},
      {"a name that is no class name", {}, {"-java=de-DE", "-v1.1.6"},
       "taverin: de-DE: a Java class name may hold only ASCII letters, digits and \"_\"\n"},
  };
  // Replaces the fixture's javac by one that fails on demand: with FAIL unset or empty it exits 0;
  // with FAIL=2 it prints a compiler error and exits 2. That error appears before the program's
  // own line, which repeats the 2.
  Script("javac", "echo \"$@\" >> '" + TestRoot() +
                      "/javac.args'\n[ -z \"$FAIL\" ] || { echo "
                      "'LocaleElements_de_DE.java:1: error: broken' >&2; exit \"$FAIL\"; }\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that a changed PATH or LIB does not carry over to the next.
    Env env = env_;
    for (const auto& [k, v] : c.env) env[k] = v;
    RunResult run = Taverin(c.args, env);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// A locale.db that is there but cannot be read fails every action: status 1,
// a line naming the file and the reason, and nothing exported, never the
// system locale in the place of the user locale of its name.
class BatchDamaged : public BatchJava {};

TEST_F(BatchDamaged, EveryActionFailsAndExportsNothing) {
  // Covers all three exports, and "-ini" both with a name and without.
  const std::vector<std::vector<std::string>> actions = {
      {"-ini=de_DE"}, {"-ini"}, {"-java=de_DE", "-v1.1.6"}, {"-localedef=de_DE"}};
  // WIN.INI has to exist before its text is kept below, or the later comparison would not show
  // whether a run changed it.
  Profile("VX_INSTALL", "WINHSP_LOCATION");  // first use: WIN.INI is made
  const std::string winIni = ReadFile(WinIniPath());
  Env env = env_;
  // Makes de_DE the default too, so that the bare "-ini" aims at the same locale as the actions
  // that name it.
  env["LANG"] = "de_DE.UTF-8";
  for (const testdamage::Kind& kind : testdamage::Kinds()) {
    for (const std::vector<std::string>& action : actions) {
      const std::string what = std::string(kind.name) + " " + action[0];
      // The database is made anew for each action and then damaged, so no action depends on what
      // the one before left. If it cannot be made, the test stops, since there would be nothing to
      // damage.
      ASSERT_TRUE(testdamage::MakeDatabase()) << what;
      kind.make(testdamage::Database());
      // Taken after the damage: the run must leave the unreadable file byte for byte as it found
      // it, neither repaired nor replaced.
      const std::string damaged = testdamage::Bytes();
      RunResult run = Taverin(action, env);
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_NE(run.err.find("taverin: cannot read the locale database " + testdamage::Database() +
                             ": " + kind.reason),
                std::string::npos)
          << what << ": " << run.err;
      // One line only: the unreadable database is reported once, without further messages from the
      // export steps.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
      EXPECT_EQ(ReadFile(WinIniPath()), winIni) << what;
      EXPECT_EQ(Profile("VX_National", "sDecimal"), "<none>") << what;
      EXPECT_EQ(Layout(), "") << what;
      EXPECT_FALSE(Exists(TestRoot() + "/locales/de_DE.UTF-8")) << what;
      // EXPECT_TRUE on the comparison, unlike EXPECT_EQ, keeps the raw bytes of the database out
      // of a failure message.
      EXPECT_TRUE(testdamage::Bytes() == damaged) << what;
    }
  }
}
