// The main window's commands: delete, make default, Java without a locale,
// the context menu's remembered record, drag, and the error box's help.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"
#include "tests/support/peer.h"

using guitest::AnyLineHas;
using guitest::Command;
using guitest::Deselect;
using guitest::HostRoot;
using guitest::MakeUser;
using guitest::IconTexts;
using guitest::Joined;

namespace {

// Scans the container from its first record and returns the first whose icon text equals the name,
// or nullptr when none does. The null check on iconText must come first, because comparing a
// std::string with a null char pointer is undefined. Tests also compare the returned pointer
// itself, for example with rememberedRecord.
ContainerRecord* RecordNamed(const std::string& name) {
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && name == r->iconText) return r;
  return nullptr;
}

// The fatal assertion leaves only this helper, not the test that called it. An unknown name is
// thus reported as a failure, but the test runs on with the selection unchanged.
void Select(const std::string& name) {
  ContainerRecord* r = RecordNamed(name);
  ASSERT_NE(r, nullptr) << name;
  hostCnrSetEmphasis(hwndCnr, r, true, kEmphSelected);
}

// An empty name sends a null record, as for a click on empty space. A name that RecordNamed
// doesn't find gives the same null record without any failure here. The notice is on this
// function's stack, so its address holds only until the function returns.
void ContextMenuOn(const std::string& name) {
  ContainerNotice notice{hwndCnr, name.empty() ? nullptr : RecordNamed(name), 40, 40};
  hostSendMessage(hwndClient, kMsgControl, makeParam(kContainerId, kCnrContextMenu),
                  reinterpret_cast<MsgParam>(&notice));
}

// What is stored, as another process sees it.
std::vector<std::string> UserLocales() { return peer::UserLocales(); }

std::string Profile(const char* app, const char* key) { return peer::Profile(app, key); }

// Walks the list from two locales to one and then deletes that one too. The same command is silent
// the first time and gives one box the second time, and after both steps the icons and the stored
// list are en_US alone.
TEST(Commands, DeleteDownToTheLastLocale) {
  HostRoot root;
  MakeUser(u"mine", u"fr_FR");
  StartInteractive();
  ASSERT_EQ(IconTexts(), (std::vector<std::string>{"mine", "en_US"}));

  Select("mine");
  Command(kCmdDelete);
  EXPECT_EQ(IconTexts(), std::vector<std::string>{"en_US"});
  EXPECT_EQ(UserLocales(), std::vector<std::string>{"en_US"});
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());

  // The last one: message 3028, and the default locale comes back.
  Select("en_US");
  // With one locale left, the list would end up empty, yet the expected result is again en_US with
  // one informing box.
  Command(kCmdDelete);
  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas(boxes, {"3028", "The last user locale has been deleted."}))
      << Joined(boxes);
  EXPECT_EQ(IconTexts(), std::vector<std::string>{"en_US"});
  EXPECT_EQ(UserLocales(), std::vector<std::string>{"en_US"});
  EXPECT_EQ(rememberedRecord, nullptr);
  ShutDownInteractive();
}

// Without a selected locale a command says so and the program goes on.
struct NoSelectionCase {
  const char* name;
  uint32_t command;
  const char* messageId;
  const char* code;
};

// GoogleTest uses this operator to print a parameter; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const NoSelectionCase& c) { return out << c.name; }

class NoSelection : public ::testing::TestWithParam<NoSelectionCase> {};

TEST_P(NoSelection, BoxAndGoOn) {
  const NoSelectionCase& c = GetParam();
  HostRoot root;
  StartInteractive();
  // Clears the selection before the command, so that the command finds no record to act on.
  Deselect();
  Command(c.command);
  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas(boxes, {c.messageId, c.code})) << Joined(boxes);
  // Still running, with nothing lost.
  EXPECT_TRUE(hostIsWindowVisible(hwndFrame));
  EXPECT_EQ(IconTexts(), std::vector<std::string>{"en_US"});
  // Showing the box must leave the message queue on the code page held in vxCodepage.
  EXPECT_EQ(hostQueryQueueCodepage(hmq), vxCodepage);
  ShutDownInteractive();
}

// The last argument turns each case's name into the test's suffix, giving for instance
// Commands/NoSelection.BoxAndGoOn/Delete. Names must therefore be unique and hold only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Commands, NoSelection,
    ::testing::Values(NoSelectionCase{"Delete", kCmdDelete, "3011", "TAVERIN 019"},
                      NoSelectionCase{"MakeDefault", kCmdMakeDefault, "3013", "TAVERIN 025"},
                      NoSelectionCase{"Java", kCmdJava, "3027", "TAVERIN 029"}),
    [](const ::testing::TestParamInfo<NoSelectionCase>& info) { return info.param.name; });

TEST(Commands, DeleteCommitFailureDeletesNothing) {
  HostRoot root;
  MakeUser(u"mine", u"fr_FR");
  StartInteractive();
  Select("mine");
  // Armed only after the start and the selection, so that the commit which fails is the one made
  // by the delete.
  hostArmFault(FaultPoint::CommitUserLocales, 1);
  Command(kCmdDelete);
  EXPECT_TRUE(AnyLineHas(root.Boxes(), {"3009", "TAVERIN 020"})) << Joined(root.Boxes());
  EXPECT_EQ(IconTexts(), (std::vector<std::string>{"mine", "en_US"}));
  // The same two locales as in the container, but in another order: the icons show mine first,
  // while the stored list begins with en_US.
  EXPECT_EQ(UserLocales(), (std::vector<std::string>{"en_US", "mine"}));
  ShutDownInteractive();
}

// The host runs in en_US while de_DE is selected, so a decimal comma and country 49 can come only
// from the selected locale. The test then looks for the same values in each place the command
// writes.
TEST(Commands, MakeDefaultWritesProfileWinIniAndDefaultFile) {
  HostRoot root("en_US.UTF-8");
  MakeUser(u"de_DE", u"de_DE");
  StartInteractive();
  Select("de_DE");
  Command(kCmdMakeDefault);
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());

  for (const char* app : {"VX_National", "VX_Default_National"}) {
    EXPECT_EQ(Profile(app, "sDecimal"), ",") << app;
    EXPECT_EQ(Profile(app, "sThousand"), ".") << app;
    EXPECT_EQ(Profile(app, "iCountry"), "49") << app;
  }
  std::string winIni = guitest::ReadFile(hostPath("C:\\WINHSP\\WIN.INI"));
  EXPECT_NE(winIni.find("[intl]"), std::string::npos) << winIni;
  EXPECT_NE(winIni.find("sDecimal=,"), std::string::npos) << winIni;
  EXPECT_NE(winIni.find("iCountry=49"), std::string::npos) << winIni;
  std::string defaultLoc = guitest::ReadFile(hostPath("\\language\\locale\\default.loc"));
  // The match includes the padding before the equals sign and the quotes, so a change in the
  // file's column layout fails here as well as a wrong value.
  EXPECT_NE(defaultLoc.find("sDecimal       = \",\""), std::string::npos) << defaultLoc;
  EXPECT_NE(defaultLoc.find("iCountry       = \"49\""), std::string::npos) << defaultLoc;
  // The host's own default locale is left alone.
  LocaleObject locale = nullptr;
  // An empty name opens the host's default locale.
  ASSERT_EQ(openLocale(u"", &locale), kLocaleOk);
  UniChar* name = nullptr;
  ASSERT_EQ(queryLocaleName(locale, &name), kLocaleOk);
  // Only the first five characters count, so a name with a code set after it, such as en_US.UTF-8,
  // passes too.
  EXPECT_EQ(std::u16string(name).substr(0, 5), u"en_US");
  // The caller owns the name that queryLocaleName returned and gives it back through
  // freeHostMemory, then closes the locale.
  freeHostMemory(name);
  closeLocale(locale);
  ShutDownInteractive();
}

TEST(Commands, MakeDefaultReportsEachFailedWriterAndGoesOn) {
  HostRoot root;
  StartInteractive();
  Select("en_US");
  // Every profile write fails; the default file and WIN.INI are still written.
  hostArmFault(FaultPoint::WriteProfileString, 1, true);
  Command(kCmdMakeDefault);
  // The fault was armed to keep failing, so it is cleared before the rest of the test runs.
  hostClearFaults();
  auto boxes = root.Boxes();
  // Both boxes carry message 3014 and differ in their code, 026 and 027, so each failed writer is
  // told apart.
  EXPECT_EQ(boxes.size(), 2u) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas(boxes, {"3014", "TAVERIN 026"})) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas(boxes, {"3014", "TAVERIN 027"})) << Joined(boxes);
  EXPECT_TRUE(hostFileExists("\\language\\locale\\default.loc"));
  std::string winIni = guitest::ReadFile(hostPath("C:\\WINHSP\\WIN.INI"));
  EXPECT_NE(winIni.find("sDecimal=."), std::string::npos) << winIni;
  ShutDownInteractive();
}

// Follows rememberedRecord through four situations: set by a context menu, cleared by the command,
// untouched by empty space, and overruled by a later selection. The country code shows which
// record a command used: 49 for de_DE, 33 for fr_FR.
TEST(Commands, RememberedRecordWinsUntilTheCommandEnds) {
  HostRoot root;
  MakeUser(u"de_DE", u"de_DE");
  MakeUser(u"fr_FR", u"fr_FR");
  StartInteractive();

  // The context menu names de_DE: it is selected, remembered and the menu pops up.
  Select("fr_FR");
  ContextMenuOn("de_DE");
  EXPECT_EQ(rememberedRecord, RecordNamed("de_DE"));
  EXPECT_EQ(getContainerRecord(), RecordNamed("de_DE"));
  auto popups = guitest::ReadLines(root.popups);
  EXPECT_TRUE(AnyLineHas(popups, {"500"})) << Joined(popups);

  // The chosen command acts on it, then forgets it.
  Command(kCmdMakeDefault);
  // fr_FR was selected before the menu opened, so 49 rather than 33 shows that the record under
  // the menu was used.
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
  EXPECT_EQ(rememberedRecord, nullptr);

  // Next, a menu-bar command acts on the selected record.
  Select("fr_FR");
  Command(kCmdMakeDefault);
  EXPECT_EQ(Profile("VX_National", "iCountry"), "33");

  // A context menu on empty space remembers nothing and shows nothing.
  size_t shown = guitest::ReadLines(root.popups).size();
  ContextMenuOn("");
  EXPECT_EQ(rememberedRecord, nullptr);
  EXPECT_EQ(guitest::ReadLines(root.popups).size(), shown);

  // A menu dismissed without a choice: selecting another icon then wins.
  ContextMenuOn("de_DE");
  Select("en_US");
  Command(kCmdDelete);
  // en_US is gone although it was remembered by no menu, and de_DE, which the menu had named, is
  // still there. Two locales remain, so no box appears and the default does not come back.
  EXPECT_EQ(IconTexts(), (std::vector<std::string>{"de_DE", "fr_FR"}));
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  ShutDownInteractive();
}

TEST(Commands, DragCarriesTheLocaleAndItsConverter) {
  HostRoot root;
  StartInteractive();
  ContainerNotice notice{hwndCnr, RecordNamed("en_US"), 10, 10};
  EXPECT_EQ(StartDrag(hwndCnr, hwndClient, &notice), nullptr);  // ended without a drop
  std::string drags = guitest::ReadFile(root.drags);
  // The text stops after the hyphen, leaving the code page number open.
  EXPECT_NE(drags.find("en_US.IBM-"), std::string::npos) << drags;
  EXPECT_NE(drags.find("Plain Text"), std::string::npos) << drags;
  EXPECT_NE(drags.find("ops=move"), std::string::npos) << drags;
  EXPECT_NE(drags.find("image=1"), std::string::npos) << drags;
  // Empty space: no drag.
  ContainerNotice empty{hwndCnr, nullptr, 10, 10};
  EXPECT_EQ(StartDrag(hwndCnr, hwndClient, &empty), nullptr);
  // The whole drag log is compared with the earlier copy, so even one added line fails.
  EXPECT_EQ(guitest::ReadFile(root.drags), drags);
  ShutDownInteractive();
}

TEST(Commands, HelpButtonOfAnErrorBoxShowsItsPanel) {
  // The second argument is a host setting that makes the message box press its Help button, so no
  // user is needed.
  HostRoot root("en_US.UTF-8", "messagebox_press_help = yes\n");
  StartInteractive();
  DisplayError(3006, "TAVERIN 022", hwndClient);
  auto shown = root.HelpShown();
  // The help panel has the same number as the message, 3006.
  EXPECT_TRUE(AnyLineHas(shown, {"panel 3006"})) << Joined(shown);
  auto boxes = root.Boxes();
  EXPECT_TRUE(AnyLineHas(boxes, {"3006", "The locale cannot be opened.", "TAVERIN 022"}))
      << Joined(boxes);
  ShutDownInteractive();
}

TEST(Commands, ErrorBoxReturnsTheQueueToTheLocaleCodePage) {
  HostRoot root;
  StartInteractive();
  // The variable and the queue are set to 850 together, so they agree before the box appears. The
  // queue must still be at 850 when DisplayError returns.
  vxCodepage = 850;
  ASSERT_TRUE(hostSetQueueCodepage(hmq, 850));
  DisplayError(3006, "TAVERIN 022", hwndClient);
  EXPECT_EQ(hostQueryQueueCodepage(hmq), 850u);
  ShutDownInteractive();
}

TEST(Commands, HelpCommandsShowTheirPanels) {
  HostRoot root;
  StartInteractive();
  Command(kCmdHelpGeneral);
  Command(kCmdHelp);
  Command(kCmdHelpUsing);
  Command(kCmdHelpIndex);
  // The fifth request reaches the window as a help message with a key as its source, not as a menu
  // command, and must open the same general panel.
  hostSendMessage(hwndClient, kMsgHelp, 0, kHelpSrcKey);
  auto shown = root.HelpShown();
  // Fatal, because the lines below index shown[0] to shown[4] in the order of the requests.
  ASSERT_EQ(shown.size(), 5u) << Joined(shown);
  EXPECT_NE(shown[0].find("panel 5010"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("panel 5010"), std::string::npos) << shown[1];
  EXPECT_NE(shown[2].find("using"), std::string::npos) << shown[2];
  EXPECT_NE(shown[3].find("index"), std::string::npos) << shown[3];
  EXPECT_NE(shown[4].find("panel 5010"), std::string::npos) << shown[4];
  ShutDownInteractive();
}

// The Java command's failure box names the cause in its details, in the
// module's language, with javac's own messages after it.
struct JavaLanguage {
  const char* locale;
  const char* noZip;
  const char* noJavac;
  // Only the start of the sentence, ending in a space: the test appends the path of the source
  // file to it.
  const char* compile;
};

std::ostream& operator<<(std::ostream& out, const JavaLanguage& l) { return out << l.locale; }

class JavaFailure : public ::testing::TestWithParam<JavaLanguage> {};

TEST_P(JavaFailure, BoxNamesTheCause) {
  const JavaLanguage& language = GetParam();
  {
    HostRoot root(language.locale);
    const std::string lib = root.dir + "/jdk/lib", bin = root.dir + "/jdk/bin";
    const std::string none = root.dir + "/nothing";
    // The order matters, since mkdir creates one level at a time and jdk must exist before lib and
    // bin.
    for (const std::string& d : {root.dir + "/jdk", lib, bin, none}) mkdir(d.c_str(), 0755);
    guitest::WriteFile(lib + "/classes.zip", "");
    // A shell script plays the compiler: it prints an error that starts with its first argument
    // and exits with 1. The third case expects that argument to be the source path.
    guitest::WriteFile(bin + "/javac",
                       "#!/bin/sh\necho \"$1:1: error: cannot find symbol\" >&2\nexit 1\n");
    chmod((bin + "/javac").c_str(), 0755);
    const std::string source = lib + "/java/text/resources/LocaleElements_mine.java";
    const char* oldPath = getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes PATH.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    unsetenv("TMP");
    MakeUser(u"mine", u"de_DE");
    StartInteractive();
    // Each case gets one step further: no classes.zip, then the archive but no javac, then both
    // with a compiler that fails. The empty classes.zip is enough to get past the first step.
    struct Case {
      std::string lib, path;
      std::vector<std::string> details;
    } cases[] = {
        {none, bin, {std::string("details=") + language.noZip}},
        {lib, none, {std::string("details=") + language.noJavac}},
        {lib, bin,
         {std::string("details=") + language.compile + source,
          source + ":1: error: cannot find symbol"}},
    };
    for (const Case& c : cases) {
      setenv("LIB", c.lib.c_str(), 1);
      setenv("PATH", c.path.c_str(), 1);
      Select("mine");
      Command(kCmdJava);
    }
    // Restored before the assertions, because a failing ASSERT leaves the test body at once and
    // later tests would inherit the changed PATH.
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("LIB");
    auto boxes = root.Boxes();
    ASSERT_EQ(boxes.size(), 3u) << Joined(boxes);
    for (size_t i = 0; i < 3; ++i) {
      std::vector<std::string> want{"id=3027", "TAVERIN 030", "icon=error"};
      want.insert(want.end(), cases[i].details.begin(), cases[i].details.end());
      // Passes one box at a time, so box i must itself hold all the texts of case i.
      EXPECT_TRUE(AnyLineHas({boxes[i]}, want)) << boxes[i];
    }
    EXPECT_TRUE(hostIsWindowVisible(hwndFrame));
    ShutDownInteractive();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, JavaFailure,
    ::testing::Values(
        JavaLanguage{"en_US.UTF-8", "No classes.zip was found",
                     "The Java compiler javac was not found on your PATH", "javac could not compile "},
        JavaLanguage{"de_DE.UTF-8", "Es wurde keine classes.zip gefunden",
                     "Der Java-Compiler javac wurde über Ihren PATH nicht gefunden", "javac konnte "}),
    [](const ::testing::TestParamInfo<JavaLanguage>& info) {
      // Gives en and de as suffixes; the full locale name has a dot and a hyphen, which GoogleTest
      // does not allow in test names.
      return std::string(info.param.locale).substr(0, 2);
    });

}  // namespace
