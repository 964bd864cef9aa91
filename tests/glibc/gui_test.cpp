// The main window's "Make available to Linux programs", "Use in my desktop
// session" and "Stop using in my session": the boxes they end with, the
// wait pointer, and their error boxes.
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/glibc/glibc_env.h"
#include "tests/gui/gui_env.h"
#include "tests/support/host_root.h"

using guitest::AnyLineHas;
using guitest::Command;
using guitest::Deselect;
using guitest::HostRoot;
using guitest::MakeUser;
using guitest::Joined;

namespace {

// Walks the icons of the main window's container and marks the one with this text as selected,
// which is the state the menu commands act on. An unknown name fails the test but does not end it.
void Select(const std::string& name) {
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && name == r->iconText) {
      hostCnrSetEmphasis(hwndCnr, r, true, kEmphSelected);
      return;
    }
  ADD_FAILURE() << "no icon " << name;
}

// PATH for one test, put back afterwards.
class PathFor {
 public:
  // Meant to live in a block of its own: the old PATH returns when the block ends, also when an
  // ASSERT leaves the test early.
  explicit PathFor(const std::string& path) : old_(getenv("PATH") ? getenv("PATH") : "") {
    setenv("PATH", path.c_str(), 1);
  }
  ~PathFor() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// A host root whose settings name a file that records changes of the pointer. The path comes from
// testroot::Dir() because the text is built before the base, and with it dir, exists; Pointer()
// relies on both being the same directory.
struct Root : HostRoot {
  Root() : HostRoot("en_US.UTF-8", "pointer_record = " + testroot::Dir() + "/pointer.log\n") {}
  std::vector<std::string> Pointer() const { return guitest::ReadLines(dir + "/pointer.log"); }
};

}  // namespace

TEST(GlibcCommand, MakesTheSelectedLocaleAvailableToLinuxPrograms) {
  Root root;
  MakeUser(u"mine", u"de_DE");
  StartInteractive();
  Select("mine");
  Command(kCmdGlibc);
  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
  std::string locpath = root.dir + "/locales";
  EXPECT_TRUE(AnyLineHas(boxes, {"messagebox id=3050", "icon=information", "buttons=ok,help",
                                 "The locale mine is now available to Linux programs as "
                                 "de_DE.UTF-8@mine.",
                                 "Compiled locale: " + locpath + "/de_DE.utf8@mine",
                                 "Source: " + locpath + "/src/mine",
                                 "export LOCPATH=" + locpath + " LANG=de_DE.UTF-8@mine"}))
      << Joined(boxes);
  // One "on" followed by one "off" shows that the wait pointer was taken back and not set twice.
  EXPECT_EQ(root.Pointer(), (std::vector<std::string>{"wait on", "wait off"}));
  EXPECT_EQ(rememberedRecord, nullptr);
  ShutDownInteractive();

  // What programs then see, from processes of their own.
  auto keys = glibctest::LocaleKeys(locpath, "de_DE.UTF-8@mine", {"LC_NUMERIC", "LC_TIME"});
  EXPECT_EQ(keys["decimal_point"], ",");
  // "Januar;Februar;" is 15 characters long. The user locale changed no items, so these are the
  // names of its base, de_DE.
  EXPECT_EQ(keys["mon"].substr(0, 15), "Januar;Februar;");
  glibctest::Run date = glibctest::RunProgram(
      {"date", "-d", "2026-03-05", "+%x"},
      {{"LOCPATH", locpath}, {"LC_ALL", "de_DE.UTF-8@mine"}});
  EXPECT_EQ(date.out, "05.03.26\n") << date.err;
}

// Runs the command six times and looks at the boxes at the end, by position: a success with a
// warning, a failed compile, a missing localedef, a name that begins with a dash, no selection,
// and a name that cannot be a modifier. A command added in between shifts the indexes.
TEST(GlibcCommand, FailuresShowTheirBoxAndKeepTheCompiledLocale) {
  Root root;
  MakeUser(u"other", u"de_DE");
  MakeUser(u"-rf", u"de_DE");
  MakeUser(u"my-fmt", u"de_DE");
  std::string fake = root.dir + "/fake";
  // The script lies in fake/bin, so a PATH of bin finds it while a PATH of fake finds nothing. The
  // test uses both.
  std::string bin = glibctest::FakeLocaledef(fake);
  StartInteractive();
  std::string compiled = root.dir + "/locales/de_DE.utf8@other/LC_CTYPE";
  {
    PathFor path(bin + ":/usr/bin:/bin");
    // Set in this process because the command starts localedef from here, and the script inherits
    // the variable.
    setenv("FAKE_MARK", "before", 1);
    Select("other");
    Command(kCmdGlibc);
    ASSERT_EQ(guitest::ReadFile(compiled), "before\n");
    // A warning is success, shown in the details.
    EXPECT_TRUE(AnyLineHas(root.Boxes(), {"id=3050", "details=", "[warning] fake localedef"}))
        << Joined(root.Boxes());

    // The mark stays the same for this run, so the later check of the compiled file shows that it
    // survived, not which run wrote it.
    setenv("FAKE_STATUS", "4", 1);
    Select("other");
    Command(kCmdGlibc);
    unsetenv("FAKE_STATUS");
    unsetenv("FAKE_MARK");
  }
  EXPECT_EQ(guitest::ReadFile(compiled), "before\n");
  {
    PathFor path(fake);  // no localedef at all
    Select("other");
    Command(kCmdGlibc);
  }
  Select("-rf");
  Command(kCmdGlibc);
  Deselect();
  // With no icon selected the command has no locale to work on and answers with box 3051.
  Command(kCmdGlibc);
  // A name that is neither ll_CC nor a modifier.
  Select("my-fmt");
  Command(kCmdGlibc);

  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 6u) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas({boxes[1]}, {"id=3057", "TAVERIN 082", "icon=error", "details=",
                                      "[warning] fake localedef"}))
      << boxes[1];
  EXPECT_TRUE(AnyLineHas({boxes[2]}, {"id=3054", "TAVERIN 079", "libc-bin"})) << boxes[2];
  EXPECT_TRUE(AnyLineHas({boxes[3]}, {"id=3052", "TAVERIN 077", "details=-rf"})) << boxes[3];
  EXPECT_TRUE(AnyLineHas({boxes[4]}, {"id=3051", "TAVERIN 076"})) << boxes[4];
  EXPECT_TRUE(AnyLineHas({boxes[5]}, {"id=3140", "TAVERIN 095", "details=my-fmt"})) << boxes[5];
  // Empty text is what is expected for a source that was not written: both names must be refused
  // before that step.
  EXPECT_EQ(guitest::ReadFile(root.dir + "/locales/src/my-fmt"), "");
  EXPECT_EQ(guitest::ReadFile(root.dir + "/locales/src/-rf"), "");
  EXPECT_EQ(guitest::ReadFile(compiled), "before\n");
  // The error boxes must leave the main window open.
  EXPECT_TRUE(hostIsWindowVisible(hwndFrame));
  ShutDownInteractive();
}

namespace {

// The variables the session command reads, set for one test and put back.
class SessionEnv {
 public:
  // Saves each variable before removing it, then sets the few the command needs. Removing the LC_
  // variables matters because each of them would override LANG, and without XDG_CONFIG_HOME the
  // configuration lies in .config under the new HOME.
  explicit SessionEnv(const std::string& home) {
    for (const char* key : kKeys) {
      const char* value = getenv(key);
      // nullopt records that the variable was not set, so the destructor can unset it again and
      // does not leave it as an empty string.
      saved_.emplace_back(key, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(key);
    }
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    // The keyfile backend of GSettings keeps the settings in a file below the configuration
    // directory, so the test does not touch the desktop settings of whoever runs it.
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("LANG", "en_US.UTF-8", 1);
  }
  ~SessionEnv() {
    for (const auto& [key, value] : saved_) {
      if (value)
        setenv(key, value->c_str(), 1);
      else
        unsetenv(key);
    }
  }

 private:
  static constexpr const char* kKeys[] = {
      "HOME",     "XDG_CONFIG_HOME", "GSETTINGS_BACKEND", "LANG",        "LC_ALL",
      "LC_CTYPE", "LC_NUMERIC",      "LC_TIME",           "LC_COLLATE",  "LC_MONETARY",
      "LC_MESSAGES", "LC_PAPER",     "LC_NAME",           "LC_ADDRESS",  "LC_TELEPHONE",
      "LC_MEASUREMENT", "LC_IDENTIFICATION"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

// Five commands give five boxes, checked by position: use, stop, stop again, use with nothing
// selected, and use while LC_ALL is set.
TEST(SessionCommand, UseAndStopShowWhatTheyDidAndRefuseWhatCannotWork) {
  Root root;
  MakeUser(u"mine", u"de_DE");
  StartInteractive();
  const std::string home = root.dir + "/home";
  {
    SessionEnv env(home);
    Select("mine");
    Command(kCmdSession);
    Command(kCmdNoSession);
    // The first stop has already removed the file, so this one reports that there is nothing to
    // stop.
    Command(kCmdNoSession);
    Deselect();
    Command(kCmdSession);
    // LC_ALL overrides all the single LC_ variables, so formats set through them could not take
    // effect. The command refuses and names the variable in the details.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    Select("mine");
    Command(kCmdSession);
  }
  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 5u) << Joined(boxes);
  const std::string file = home + "/.config/environment.d/90-taverin.conf";
  EXPECT_TRUE(AnyLineHas({boxes[0]},
                         {"id=3130", "buttons=ok,help", "icon=information",
                          "From your next login, your desktop session takes the formats "
                          "LC_NUMERIC, LC_TIME, LC_MONETARY, LC_PAPER, LC_ADDRESS, LC_TELEPHONE, "
                          "LC_MEASUREMENT from the locale mine (de_DE.UTF-8@mine)",
                          "Written: " + file,
                          "[ -r \"" + root.dir + "/session.sh\" ] && . \"" + root.dir +
                              "/session.sh\"",
                          "Compiled for your session, so that LOCPATH loses none: en_US.UTF-8",
                          "Qt programs take only the language and country of its name"}))
      << boxes[0];
  EXPECT_TRUE(AnyLineHas({boxes[1]}, {"id=3131", "locale mine", "Removed:", file})) << boxes[1];
  EXPECT_TRUE(AnyLineHas({boxes[2]}, {"id=3132", "there is nothing to stop"})) << boxes[2];
  EXPECT_TRUE(AnyLineHas({boxes[3]}, {"id=3133", "TAVERIN 096"})) << boxes[3];
  EXPECT_TRUE(AnyLineHas({boxes[4]}, {"id=3134", "TAVERIN 097", "details=LC_ALL=de_DE.UTF-8"}))
      << boxes[4];
  // Still absent at the end: the stop removed the file, and the two refused attempts did not write
  // it again.
  EXPECT_EQ(guitest::ReadFile(file), "");
  EXPECT_EQ(rememberedRecord, nullptr);
  ShutDownInteractive();
}
