// Interactive start-up: the language module the default locale chooses, the
// host probes, the fatal paths and their location codes, and the exit.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"
#include "tests/support/damage.h"

using guitest::AnyLineHas;
using guitest::HostRoot;
using guitest::Joined;

namespace {

std::string FrameTitle() {
  char title[256] = "";
  hostQueryWindowText(hwndFrame, title, sizeof title);
  return title;
}

std::string FirstIconText() {
  ContainerRecord* record = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst);
  return record != nullptr && record->iconText != nullptr ? record->iconText : "";
}

struct LanguageCase {
  const char* name;
  const char* locale;
  bool hideLanguageDir;   // drive C without LANGUAGE: only the module search finds one
  const char* title;      // string 3000 of the module that must be loaded
  const char* moduleDir;  // where it was found
  const char* icon;       // the default locale in the container
};

// Loaded by its path on drive C, or found by the module search beside the program.
#define kByPath "/drives/c/LANGUAGE/"
#define kBySearch "/bin/language/"

std::ostream& operator<<(std::ostream& out, const LanguageCase& c) { return out << c.name; }

class StartupLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(StartupLanguage, DefaultLocaleChoosesTheModule) {
  const LanguageCase& c = GetParam();
  std::string emptyDrive = guitest::MakeTempDir("taverin-drive");
  HostRoot root(c.locale, c.hideLanguageDir ? "drive.c = " + emptyDrive + "\n" : "");
  StartInteractive();

  EXPECT_EQ(FrameTitle(), c.title);
  EXPECT_NE(hostModulePath(hmodMRI).find(c.moduleDir), std::string::npos)
      << hostModulePath(hmodMRI);
  EXPECT_TRUE(hostIsWindowVisible(hwndFrame));
  EXPECT_EQ(hostCnrCount(hwndCnr), 1);
  EXPECT_EQ(FirstIconText(), c.icon);
  EXPECT_EQ(hostCnrQueryView(hwndCnr), kCnrIconView);
  // No box on a normal start; help came up with the window.
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  EXPECT_EQ(fHelpEnabled, 1);
  EXPECT_EQ(ShutDownInteractive(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StartupLanguage,
    ::testing::Values(
        LanguageCase{"English", "en_US.UTF-8", false, "Locale Editor", kByPath "en/", "en_US"},
        LanguageCase{"German", "de_DE.UTF-8", false, "Gebietsschema-Editor", kByPath "de/",
                     "de_DE"},
        LanguageCase{"GermanByModuleSearch", "de_DE.UTF-8", true, "Locale Editor",
                     kBySearch "en/", "de_DE"},
        LanguageCase{"UnknownDefaultIsEnglish", "xx_QQ.UTF-8", false, "Locale Editor",
                     kByPath "en/", "en_US"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST(Startup, ModuleMissingEverywhereShowsTheLiteralBox) {
  std::string empty = guitest::MakeTempDir("taverin-empty");
  HostRoot root("en_US.UTF-8", "drive.c = " + empty + "\nlibpath = " + empty + "\n");
  EXPECT_EQ(guitest::RunProgram(root), 1);
  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas(boxes, {"TAVRMRI.DLL TAVERIN 001"})) << Joined(boxes);
}

struct ProbeCase {
  const char* name;
  const char* settings;
  int16_t version;
  int32_t bidi;
};

std::ostream& operator<<(std::ostream& out, const ProbeCase& c) { return out << c.name; }

class StartupProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(StartupProbe, HostVersionAndBidiSupport) {
  HostRoot root("en_US.UTF-8", GetParam().settings);
  StartInteractive();
  EXPECT_EQ(version, GetParam().version);
  EXPECT_EQ(bidiEnv != 0, GetParam().bidi != 0);
  EXPECT_EQ(hmodVXBidi != nullptr, GetParam().bidi != 0);
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  ShutDownInteractive();
}

INSTANTIATE_TEST_SUITE_P(
    Probes, StartupProbe,
    ::testing::Values(ProbeCase{"Version2030", "version = 20.30\n", 0, 1},
                      ProbeCase{"Version2040", "version = 20.40\n", 1, 1},
                      ProbeCase{"Version2100", "version = 21.0\n", 1, 1},
                      ProbeCase{"Version1945", "version = 19.45\n", 0, 1},
                      ProbeCase{"NoBidiLibrary", "vxbidi = no\n", 1, 0}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

// Start-up failures injected at the host seam: the box, its location code
// and exit status 1.
struct FatalCase {
  const char* name;
  FaultPoint operation;
  int nth;
  const char* messageId;
  const char* code;
};

std::ostream& operator<<(std::ostream& out, const FatalCase& c) { return out << c.name; }

class StartupFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(StartupFatal, BoxAndExit) {
  const FatalCase& c = GetParam();
  HostRoot root;
  EXPECT_EXIT(
      {
        hostArmFault(c.operation, c.nth);
        StartInteractive();
        _exit(0);
      },
      ::testing::ExitedWithCode(1), "");
  auto boxes = root.Boxes();
  EXPECT_TRUE(AnyLineHas(boxes, {c.messageId, c.code})) << Joined(boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartupFatal,
    ::testing::Values(FatalCase{"SystemList", FaultPoint::ListLocales, 1, "3002", "TAVERIN 003"},
                      FatalCase{"UserList", FaultPoint::ListLocales, 2, "3002", "TAVERIN 004"},
                      // The first user locale of the first filling cannot be made.
                      FatalCase{"DefaultNotMade", FaultPoint::MakeUserLocale, 1, "3016", "TAVERIN 014"},
                      FatalCase{"DefaultNotCommitted", FaultPoint::CommitUserLocales, 1, "3016",
                                "TAVERIN 014"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return info.param.name; });

// A locale.db that is there but cannot be read ends the start with 014, in
// the language of the default locale all the same, the file and the reason
// in the box's details; the file is left as it was.
TEST(Startup, ADamagedLocaleDatabaseEndsTheStartWith014) {
  for (const testdamage::Kind& kind : testdamage::Kinds()) {
    HostRoot root("de_DE.UTF-8");
    ASSERT_TRUE(testdamage::MakeDatabase()) << kind.name;
    kind.make(testdamage::Database());
    const std::string before = testdamage::Bytes();
    EXPECT_EXIT(
        {
          StartInteractive();
          _exit(0);
        },
        ::testing::ExitedWithCode(1), "")
        << kind.name;
    auto boxes = root.Boxes();
    EXPECT_EQ(boxes.size(), 1u) << kind.name << Joined(boxes);
    EXPECT_TRUE(AnyLineHas(boxes, {"id=3016", "Benutzer-Gebietsschema", "TAVERIN 014",
                                   "details=" + testdamage::Database() + ": " + kind.reason}))
        << kind.name << Joined(boxes);
    EXPECT_TRUE(testdamage::Bytes() == before) << kind.name;
    unlink(root.boxes.c_str());
  }
}

TEST(Startup, HelpMissingGoesOnWithoutHelp) {
  std::string empty = guitest::MakeTempDir("taverin-empty");
  HostRoot root("en_US.UTF-8", "helppath = " + empty + "\ndrive.c = " + empty + "\n");
  StartInteractive();
  auto boxes = root.Boxes();
  EXPECT_TRUE(AnyLineHas(boxes, {"3026", "TAVERIN 008"})) << Joined(boxes);
  EXPECT_EQ(fHelpEnabled, 0);
  // The program is up all the same, and help commands do nothing.
  EXPECT_EQ(hostCnrCount(hwndCnr), 1);
  hostSendMessage(hwndClient, kMsgCommand, kCmdHelpGeneral, kCmdSrcMenu);
  hostSendMessage(hwndClient, kMsgCommand, kCmdHelpIndex, kCmdSrcMenu);
  EXPECT_TRUE(root.HelpShown().empty()) << Joined(root.HelpShown());
  ShutDownInteractive();
}

TEST(Startup, SystemLevelFileSetsTheNationalCode) {
  HostRoot root;
  std::string dir = root.DriveC() + "/HSP/INSTALL";
  guitest::MakeDirs(dir);
  std::string file(37 + 128, '\0');
  file[33] = 37;  // table right after the header
  file[37 + 9] = 'J';
  guitest::WriteFile(dir + "/SYSLEVEL.HSP", file);
  StartInteractive();
  EXPECT_EQ(nlvLevel, 81);
  ShutDownInteractive();
}

TEST(Startup, ExitCommandEndsTheMessageLoop) {
  HostRoot root;
  StartInteractive();
  hostPostMessage(hwndClient, kMsgCommand, kCmdExit, kCmdSrcMenu);
  RunMessageLoop();
  EXPECT_EQ(ShutDownInteractive(), 0);
}

TEST(Startup, NoDisplayEndsWithStatusOne) {
  HostRoot root;
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(guitest::RunProgram(root), 1);
}

TEST(Startup, ProgramClosesAfterItsFirstPaint) {
  HostRoot root("en_US.UTF-8", "quit_after_first_paint = yes\n");
  EXPECT_EQ(guitest::RunProgram(root), 0);
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
}

// Runs program without arguments from the directory cwd, its standard error
// into errPath; its exit status.
int RunFrom(const std::string& program, const std::string& cwd, const std::string& errPath) {
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    alarm(60);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The window part is taken from beside the program's own file: not from the
// directory of a link that started it, nor from the current directory.
TEST(Startup, WindowPartComesFromTheProgramsOwnDirectory) {
  HostRoot root("en_US.UTF-8", "quit_after_first_paint = yes\n");
  const std::string elsewhere = guitest::MakeTempDir("taverin-link");
  const std::string link = elsewhere + "/taverin";
  ASSERT_EQ(symlink(TAVERIN_EXE, link.c_str()), 0);
  guitest::WriteFile(elsewhere + "/taverin-window.so", "not a shared object\n");
  const std::string err = root.dir + "/stderr.txt";
  EXPECT_EQ(RunFrom(link, elsewhere, err), 0) << guitest::ReadFile(err);
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
}

// A copy of the program without its window part still runs the command line;
// started for the windows it says why it cannot and ends with status 1.
TEST(Startup, WithoutTheWindowPartEndsWithStatusOne) {
  HostRoot root("en_US.UTF-8", "quit_after_first_paint = yes\n");
  const std::string alone = guitest::MakeTempDir("taverin-alone");
  const std::string copy = alone + "/taverin";
  guitest::WriteFile(copy, guitest::ReadFile(TAVERIN_EXE));
  ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
  const std::string err = root.dir + "/stderr.txt";
  EXPECT_EQ(RunFrom(copy, root.dir, err), 1);
  const std::string text = guitest::ReadFile(err);
  EXPECT_NE(text.find("taverin: cannot load the window part taverin-window.so: "),
            std::string::npos) << text;
  EXPECT_NE(text.find(alone + "/taverin-window.so"), std::string::npos) << text;
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
}

}  // namespace
