// The main window's Save as LDML file and New from LDML file, through the
// file chooser as a user answers it: the file written, the question before
// a file is replaced, the new icon, the boxes, and what a second process
// then reads.
#include <string>
#include <vector>

#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/export/exports.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"
#include "tests/ldml/ldml_env.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"

using guitest::AnyLineHas;
using guitest::Command;
using guitest::Joined;
using guitest::MakeUser;

namespace {

void Select(const std::string& name) {
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && name == r->iconText) {
      hostCnrSetEmphasis(hwndCnr, r, true, kEmphSelected);
      return;
    }
  ADD_FAILURE() << "no icon " << name;
}

std::string Selected() {
  ContainerRecord* r = hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected);
  return r != nullptr && r->iconText != nullptr ? r->iconText : "";
}

// The chooser answers path with the filter numbered filter; "" cancels.
struct Root : guitest::HostRoot {
  explicit Root(const std::string& answer, int filter = 0, const std::string& more = "")
      : HostRoot("en_US.UTF-8", "filechooser_record = " + testroot::Dir() + "/chooser.log\n" +
                                    "filechooser_answer = " + answer + "\n" +
                                    "filechooser_filter = " + std::to_string(filter) + "\n" + more) {}
  std::vector<std::string> Chooser() const { return guitest::ReadLines(dir + "/chooser.log"); }
};

}  // namespace

TEST(LdmlCommands, SaveAsLdmlFileWritesWholeOrDeltaAndAsksBeforeReplacing) {
  std::string out = ldmltest::MakeDir("out");
  std::string path = out + "/mine.xml";
  {
    Root root(path, 1);
    MakeUser(u"mine", u"de_DE");
    ASSERT_EQ(setUserLocaleItem(u"mine", 44, kItemUcs, u"'"), kLocaleOk);
    ASSERT_EQ(commitUserLocales(), kLocaleOk);
    StartInteractive();
    Select("mine");
    Command(kCmdSaveLdml);
    auto chooser = root.Chooser();
    ASSERT_EQ(chooser.size(), 1u);
    EXPECT_TRUE(AnyLineHas(chooser, {"filechooser mode=save", "title=Save the Locale as an LDML File",
                                     "suggested=mine.xml",
                                     "LDML file, only what differs from the base locale (*.xml)"}))
        << Joined(chooser);
    EXPECT_TRUE(AnyLineHas(root.Boxes(), {"messagebox id=3174", "icon=information",
                                          "The locale mine has been saved as the LDML file " + path}))
        << Joined(root.Boxes());
    ShutDownInteractive();
  }
  // The delta: the edit, and the base's values left to the base.
  std::string delta = ldmltest::ReadFile(path);
  EXPECT_NE(delta.find("<decimal>'</decimal>"), std::string::npos) << delta;
  EXPECT_EQ(delta.find("<month "), std::string::npos) << delta;
  EXPECT_EQ(ldmltest::ValidateWithDtd({path}).status, 0);

  {
    // The file is there: No keeps it, Yes replaces it with the whole form.
    Root root(path, 0, "messagebox_answer = no\n");
    StartInteractive();
    Select("mine");
    Command(kCmdSaveLdml);
    EXPECT_TRUE(AnyLineHas(root.Boxes(), {"messagebox id=3173", "icon=query", "buttons=yes,no,help",
                                          "The file " + path + " exists already."}))
        << Joined(root.Boxes());
    EXPECT_EQ(root.Boxes().size(), 2u) << Joined(root.Boxes());
    EXPECT_EQ(ldmltest::ReadFile(path), delta);
    ShutDownInteractive();
  }
  {
    Root root(path, 0);
    size_t before = root.Boxes().size();
    StartInteractive();
    Select("mine");
    Command(kCmdSaveLdml);
    auto boxes = root.Boxes();
    ASSERT_EQ(boxes.size(), before + 2) << Joined(boxes);
    EXPECT_TRUE(AnyLineHas({boxes[before]}, {"id=3173"}));
    EXPECT_TRUE(AnyLineHas({boxes[before + 1]}, {"id=3174"})) << boxes[before + 1];
    ShutDownInteractive();
  }
  std::string whole = ldmltest::ReadFile(path);
  EXPECT_NE(whole.find("<month type=\"1\">Januar</month>"), std::string::npos);
  EXPECT_EQ(ldmltest::ValidateWithDtd({path}).status, 0);
}

TEST(LdmlCommands, SavingIntoAMissingFolderShowsItsBoxAndCancellingDoesNothing) {
  {
    Root root(testroot::Dir() + "/missing/mine.xml");
    MakeUser(u"mine", u"de_DE");
    StartInteractive();
    Select("mine");
    Command(kCmdSaveLdml);
    EXPECT_TRUE(AnyLineHas(root.Boxes(), {"messagebox id=3180", "TAVERIN 117", "icon=error",
                                          "details=", "No such file or directory"}))
        << Joined(root.Boxes());
    guitest::Deselect();
    Command(kCmdSaveLdml);
    EXPECT_TRUE(AnyLineHas(root.Boxes(), {"messagebox id=3178", "TAVERIN 115"}))
        << Joined(root.Boxes());
    ShutDownInteractive();
  }
  {
    Root root("");
    size_t chosen = root.Chooser().size(), shown = root.Boxes().size();
    StartInteractive();
    Select("mine");
    Command(kCmdSaveLdml);
    Command(kCmdNewFromLdml);
    EXPECT_EQ(root.Chooser().size(), chosen + 2);
    EXPECT_EQ(root.Boxes().size(), shown) << Joined(root.Boxes());
    ShutDownInteractive();
  }
}

TEST(LdmlCommands, NewFromLdmlFileMakesTheLocaleAndShowsItsIcon) {
  std::string in = ldmltest::MakeDir("in");
  std::string path = in + "/ferien.xml";
  ldmltest::WriteFile(path,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ldml><identity><version "
                      "number=\"1\"/><language type=\"de\"/><territory type=\"AT\"/></identity>\n"
                      "<numbers><symbols numberSystem=\"latn\"><group>_</group></symbols></numbers>\n"
                      "<units><unitLength type=\"long\"/></units></ldml>\n");
  Root root(path);
  MakeUser(u"other", u"de_DE");
  StartInteractive();
  Command(kCmdNewFromLdml);
  auto chooser = root.Chooser();
  EXPECT_TRUE(AnyLineHas(chooser, {"filechooser mode=open", "title=Make a Locale from an LDML File",
                                   "LDML files (*.xml)|All files (*)"}))
      << Joined(chooser);
  EXPECT_TRUE(AnyLineHas(root.Boxes(), {"messagebox id=3177", "The user locale ferien has been made",
                                        "details=units/unitLength: 1 value"}))
      << Joined(root.Boxes());
  auto icons = guitest::IconTexts();
  EXPECT_NE(std::find(icons.begin(), icons.end(), "ferien"), icons.end()) << Joined(icons);
  EXPECT_EQ(Selected(), "ferien");
  ShutDownInteractive();
  EXPECT_EQ(peer::Item("ferien", 45), "_");
  EXPECT_EQ(peer::Item("ferien", 102), "AT");

  // A broken file: its box names the line, and no icon comes.
  std::string broken = in + "/broken.xml";
  ldmltest::WriteFile(broken, "<?xml version=\"1.0\"?>\n<ldml>\n<identity>\n</ldml>\n");
  Root again(broken);
  StartInteractive();
  Command(kCmdNewFromLdml);
  EXPECT_TRUE(AnyLineHas(again.Boxes(), {"messagebox id=3183", "TAVERIN 120",
                                         "details=line 4: mismatched tag"}))
      << Joined(again.Boxes());
  ShutDownInteractive();
  std::vector<std::string> users = peer::UserLocales();
  EXPECT_EQ(std::find(users.begin(), users.end(), "broken"), users.end());
}
