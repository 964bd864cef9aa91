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
  EXPECT_EQ(Text(hwndCountryWin, kIdBaseLocaleList), "de_DE");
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

// A make that the host refuses with any code leaves no locale to open.
TEST(NewLocale, ARefusedMakeShowsItsBoxAndTheDialogStaysOpen) {
  struct Case {
    const char* typed;
    bool fault;  // the make fails at the host
  } cases[] = {{"no good!", false}, {"fresh", true}};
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
    EXPECT_NE(boxes.find("TAVERIN 066"), std::string::npos) << c.typed << boxes;
    EXPECT_TRUE(hostIsWindowVisible(dialog)) << c.typed;
    EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook)) << c.typed;
    EXPECT_EQ(RecordNamed(c.typed), nullptr) << c.typed;
    // The clock runs again behind the dialog.
    ASSERT_TRUE(hwndTime2Win->timers[kClockTimer]);
    EXPECT_TRUE(hwndTime2Win->timers[kClockTimer]->isActive()) << c.typed;
  }
}

}  // namespace
