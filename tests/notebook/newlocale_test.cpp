// A new locale made in the new-locale dialog opens in the notebook.
#include <string>

#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

constexpr uint32_t kNameField = 200;
constexpr uint32_t kCreate = 400;

// The dialog as command 501 loads it.
HWIN NewLocaleDialog() {
  return hostLoadDialog(hostDesktop(), hwndClient, LocaleNameDlgProc, hmodMRI, kDlgNewLocale);
}

std::string Selected() {
  ContainerRecord* r = getContainerRecord();
  return r != nullptr && r->iconText != nullptr ? r->iconText : "";
}

TEST(NewLocale, ACreatedLocaleOpensInTheNotebookOnItsFirstPage) {
  Session session;
  // The notebook was left on another page with another locale.
  ContainerRecord* base = AddUserLocale(u"base", u"de_DE");
  DoubleClick(base);
  TurnTo(6);
  hostCnrSetEmphasis(hwndCnr, base, true, kEmphSelected);

  HWIN dialog = NewLocaleDialog();
  ASSERT_NE(dialog, nullptr);
  auto* name = ControlAs<QLineEdit>(dialog, kNameField);
  name->setFocus();
  QTest::keyClicks(name, "fresh");
  Press(dialog, kCreate);

  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  EXPECT_FALSE(hostIsWindowVisible(dialog));
  EXPECT_EQ(Selected(), "fresh");
  EXPECT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(hostNotebookTopPage(hwndNotebook), hostNotebookQueryPage(hwndNotebook, kPageFirst));
  EXPECT_EQ(Text(hwndCountryWin, kIdLocaleNameField), "fresh");
  EXPECT_EQ(ChosenBase(), "de_DE");
  EXPECT_EQ(Text(hwndCountryWin, 210), ";");
  EXPECT_EQ(noteBookInit, 1);
  // Committed before the notebook opened: a second process sees it now.
  EXPECT_EQ(PeerItem("fresh", LocaleName), "de_DE");

  // Editing goes to the new locale.
  TypeInto(hwndCountryWin, 210, "/");
  CloseNotebook();
  EXPECT_EQ(PeerItem("fresh", ListSeparator), "/");
  EXPECT_EQ(PeerItem("base", ListSeparator), ";");
}

// The new locale is a copy of the selected one, its edits included; its base
// is the selected locale's base.
TEST(NewLocale, ANewLocaleIsACopyOfTheSelectedOneWithItsBase) {
  Session session;
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"mine", ListSeparator, kItemUcs, u"|"), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  ASSERT_EQ(InsertRecord(u"mine"), 0);
  hostCnrSetEmphasis(hwndCnr, RecordNamed("mine"), true, kEmphSelected);

  HWIN dialog = NewLocaleDialog();
  ASSERT_NE(dialog, nullptr);
  hostSetItemText(dialog, kNameField, "copy");
  Press(dialog, kCreate);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  EXPECT_EQ(Text(hwndCountryWin, 210), "|");
  EXPECT_EQ(ChosenBase(), "de_DE");
  EXPECT_EQ(PeerItem("copy", ListSeparator), "|");
  EXPECT_EQ(PeerItem("copy", LocaleName), "de_DE");
}

// At the first create of a run the notebook is not built yet; the base list
// is disabled all the same for a locale that can only come from itself.
TEST(NewLocale, TheFirstCreateOfARunDisablesTheBaseListOfALocaleOfItsOwnName) {
  struct Case {
    const char* typed;
    bool baseList;  // enabled
  } cases[] = {{"fr_FR", false}, {"de_DE", false}, {"fresh", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Session session;
    ContainerRecord* base = AddUserLocale(u"mine", u"de_DE");
    hostCnrSetEmphasis(hwndCnr, base, true, kEmphSelected);
    ASSERT_EQ(hwndLocaleNotebook, nullptr);
    HWIN dialog = NewLocaleDialog();
    ASSERT_NE(dialog, nullptr);
    hostSetItemText(dialog, kNameField, c.typed);
    Press(dialog, kCreate);
    EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
    ASSERT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
    EXPECT_EQ(Text(hwndCountryWin, kIdLocaleNameField), c.typed);
    EXPECT_EQ(hostIsWindowEnabled(hostDialogItem(hwndCountryWin, kIdBaseLocaleList)), c.baseList);
  }
}

// A make that the host refuses with any code leaves no locale to open.
TEST(NewLocale, ARefusedMakeShowsItsBoxAndTheDialogStaysOpen) {
  struct Case {
    const char* typed;
    bool fault;  // the make fails at the host
    const char* code;
  } cases[] = {{"no good!", false, "TAVERIN 126"}, {"fresh", true, "TAVERIN 066"}};
  for (const Case& c : cases) {
    Session session;
    CreateNotebook();  // an earlier open's, with its clock
    HWIN dialog = NewLocaleDialog();
    ASSERT_NE(dialog, nullptr);
    hostSetItemText(dialog, kNameField, c.typed);
    if (c.fault) hostArmFault(FaultPoint::MakeUserLocale, 1);
    Press(dialog, kCreate);
    hostClearFaults();
    std::string boxes = session.BoxText();
    EXPECT_NE(boxes.find(c.code), std::string::npos) << c.typed << boxes;
    EXPECT_TRUE(hostIsWindowVisible(dialog)) << c.typed;
    EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook)) << c.typed;
    EXPECT_EQ(RecordNamed(c.typed), nullptr) << c.typed;
    // The clock runs again behind the dialog.
    ASSERT_TRUE(hwndTime2Win->timers[kClockTimer]);
    EXPECT_TRUE(hwndTime2Win->timers[kClockTimer]->isActive()) << c.typed;
  }
}

}  // namespace
