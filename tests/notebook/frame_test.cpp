// The notebook frame: opening a locale, Undo, Default, closing, and the
// guard that keeps filling the pages from writing.
#include <QWidget>

#include <string>

#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

enum class Gesture { DoubleClick, OpenCommand };

class Open : public ::testing::TestWithParam<Gesture> {
 protected:
  void OpenRecord(ContainerRecord* record) {
    if (GetParam() == Gesture::DoubleClick)
      DoubleClick(record);
    else
      OpenCommand(record);
  }
};

TEST_P(Open, FillsEveryPageAndChoosesTheBase) {
  Session session;
  ContainerRecord* record = AddUserLocale(u"mine", u"de_DE");
  ASSERT_NE(record, nullptr);
  OpenRecord(record);

  EXPECT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(WidgetOf(hwndLocaleNotebook)->windowTitle().toStdString(), "Locale    mine");
  EXPECT_EQ(Text(hwndCountryWin, kIdLocaleNameField), "mine");
  EXPECT_FALSE(hostIsWindowEnabled(hostDialogItem(hwndCountryWin, kIdLocaleNameField)));
  EXPECT_EQ(ChosenBase(), "de_DE");
  EXPECT_TRUE(hostIsWindowEnabled(hostDialogItem(hwndCountryWin, kIdBaseLocaleList)));
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), ";");
  EXPECT_EQ(hostListSelection(hwndCountryWin, kMeasurement), 0);
  EXPECT_EQ(Text(hwndCountryWin, kCountryName), "Germany");
  EXPECT_EQ(Text(hwndCountryWin, kLanguageName), "German");
  EXPECT_EQ(ChosenText(hwndCollateWin, kCollateList), "German");
  EXPECT_EQ(ChosenText(hwndMsgsWin, kLanguageList), "German");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST_P(Open, BaseListIsDisabledForALocaleThatOverridesItsOwnName) {
  Session session;
  ContainerRecord* record = RecordNamed("en_US");  // the default, made a user locale
  ASSERT_NE(record, nullptr);
  OpenRecord(record);
  EXPECT_EQ(ChosenBase(), "en_US");
  EXPECT_FALSE(hostIsWindowEnabled(hostDialogItem(hwndCountryWin, kIdBaseLocaleList)));

  // Opening another locale afterwards enables it again.
  ContainerRecord* other = AddUserLocale(u"mine", u"en_US");
  OpenRecord(other);
  EXPECT_EQ(Text(hwndCountryWin, kIdLocaleNameField), "mine");
  EXPECT_TRUE(hostIsWindowEnabled(hostDialogItem(hwndCountryWin, kIdBaseLocaleList)));
}

INSTANTIATE_TEST_SUITE_P(Gestures, Open,
                         ::testing::Values(Gesture::DoubleClick, Gesture::OpenCommand),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                           return info.param == Gesture::DoubleClick ? "DoubleClick" : "Command";
                         });

TEST(Open, ADoubleClickOnEmptySpaceOpensNothing) {
  Session session;
  DoubleClick(nullptr);
  EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(Open, FailuresAtTheHostShowTheirBoxes) {
  struct Case {
    Gesture gesture;
    FaultPoint fault;
    const char* code;
  } cases[] = {
      {Gesture::OpenCommand, FaultPoint::CreateConverter, "TAVERIN 023"},
      {Gesture::DoubleClick, FaultPoint::CreateConverter, "TAVERIN 032"},
      {Gesture::OpenCommand, FaultPoint::QueryLocaleItem, "TAVERIN 024"},
      {Gesture::DoubleClick, FaultPoint::QueryLocaleItem, "TAVERIN 033"},
  };
  for (const Case& c : cases) {
    Session session;
    ContainerRecord* record = AddUserLocale(u"mine", u"en_US");
    // Built as by an earlier open, so that the faults land on this one.
    CreateNotebook();
    // The converter is the first host call of its kind on opening, item 111
    // the first item queried after it (the backup's first item follows).
    hostArmFault(c.fault, c.fault == FaultPoint::QueryLocaleItem ? 2 : 1);
    if (c.gesture == Gesture::DoubleClick)
      DoubleClick(record);
    else
      OpenCommand(record);
    hostClearFaults();
    EXPECT_NE(session.BoxText().find(c.code), std::string::npos) << c.code << session.BoxText();
    EXPECT_TRUE(hostIsWindowVisible(hwndLocaleNotebook)) << c.code;
    EXPECT_EQ(Text(hwndCountryWin, kIdLocaleNameField), "mine") << c.code;
  }
}

TEST(Frame, VersionZeroLoadsTheOlderFrameDialog) {
  for (const char* level : {"20.45", "20.30"}) {
    Session session(std::string("version = ") + level + "\n");
    CreateNotebook();
    HWIN help = hostDialogItem(hwndLocaleNotebook, kCmdNotebookHelp);
    WinPos place{};
    ASSERT_TRUE(hostQueryWindowPos(help, &place));
    // Dialog 101 puts Help at the right, 102 beside Default.
    EXPECT_EQ(place.x, std::string(level) == "20.45" ? 494 : 206) << level;
    EXPECT_EQ(hostNotebookPageCount(hwndNotebook), kNotebookPageCount);
  }
}

// Every page, turned to after a locale is opened, shows all its controls
// whole within the page area of either frame, in both languages.
TEST(Frame, EveryPageFitsThePageAreaOfEitherFrame) {
  for (const char* version : {"", "version = 20.30\n"}) {
    for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
      Session session(version, language);
      OpenCommand(AddUserLocale(u"mine", u"de_DE"));
      for (int index = 0; index < static_cast<int>(kNotebookPageCount); ++index) {
        TurnTo(index);
        QWidget* page = WidgetOf(
            hostNotebookPageWindow(hwndNotebook, hostNotebookTopPage(hwndNotebook)));
        ASSERT_NE(page, nullptr);
        // What of the page shows: its rectangle cut by each widget around it.
        QWidget* frame = page->window();
        auto onFrame = [frame](QWidget* w) { return QRect(w->mapTo(frame, QPoint(0, 0)), w->size()); };
        QRect shown = onFrame(page);
        for (QWidget* w = page->parentWidget(); w != nullptr && w != frame; w = w->parentWidget())
          shown &= onFrame(w);
        shown &= frame->rect();
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          EXPECT_TRUE(shown.contains(onFrame(control)))
              << version << language << " page " << index << " "
              << control->metaObject()->className() << " "
              << control->accessibleName().toStdString();
      }
      CloseNotebook();
    }
  }
}

// The window shows without a notebook; the first open builds it, and the
// clock runs from then on, the notebook closed or not.
TEST(Frame, TheClockRunsOnTheTimePageOnceTheNotebookIsBuilt) {
  Session session;
  EXPECT_EQ(hwndLocaleNotebook, nullptr);
  EXPECT_EQ(hwndTime2Win, nullptr);
  OpenCommand(AddUserLocale(u"mine", u"en_US"));
  EXPECT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(Text(hwndCountryWin, kIdLocaleNameField), "mine");
  CloseNotebook();
  ASSERT_NE(hwndTime2Win, nullptr);
  ASSERT_TRUE(hwndTime2Win->timers[kClockTimer]);
  EXPECT_TRUE(hwndTime2Win->timers[kClockTimer]->isActive());
  EXPECT_EQ(hwndTime2Win->timers[kClockTimer]->interval(), 1000);
  EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(noteBookInit, 0);
}

TEST(Frame, TabsCarryTheTextsOfTheirList) {
  Session session;
  CreateNotebook();
  const char* expected[] = {"Country", "Collation", "Numeric", "Monetary",
                            "Date",    "Time",      "Messages", "Advanced"};
  PageId page = hostNotebookQueryPage(hwndNotebook, kPageFirst);
  for (int i = 0; i < kNotebookPageCount; ++i, page = hostNotebookQueryPage(hwndNotebook,
                                                                           kPageNext, page)) {
    ASSERT_NE(page, 0u) << i;
    EXPECT_EQ(hostNotebookPageWindow(hwndNotebook, page), notebookPages[i]);
    EXPECT_EQ(hwndNotebook->pages[static_cast<size_t>(i)].tab.toStdString(), expected[i]);
  }
  EXPECT_EQ(notebookPages[0], hwndCountryWin);
  EXPECT_EQ(notebookPages[1], hwndCollateWin);
  EXPECT_EQ(notebookPages[4], hwndTimeWin);
  EXPECT_EQ(notebookPages[5], hwndTime2Win);
  EXPECT_EQ(notebookPages[6], hwndMsgsWin);
  EXPECT_EQ(notebookPages[7], hwndAdvancedWin);
}

// Filling the pages reports every text and choice it sets; none of those
// reports may write or re-make the locale. Any write or second make here
// fails at the host and would show its error box.
TEST(Guard, FillingTheNotebookWritesNothing) {
  Session session;
  ContainerRecord* record = AddUserLocale(u"mine", u"de_DE");
  hostArmFault(FaultPoint::SetUserLocaleItem, 1, true);
  hostArmFault(FaultPoint::MakeUserLocale, 1, true);
  DoubleClick(record);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();

  // Default re-makes once (the marked try) and writes nothing.
  hostClearFaults();
  hostArmFault(FaultPoint::SetUserLocaleItem, 1, true);
  hostArmFault(FaultPoint::MakeUserLocale, 2, true);
  Press(hwndLocaleNotebook, kCmdDefault);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();

  // Undo sets each item once from the backup, and nothing more.
  hostClearFaults();
  hostArmFault(FaultPoint::SetUserLocaleItem, localeItemTable.itemCount + 1, true);
  hostArmFault(FaultPoint::MakeUserLocale, 1, true);
  Press(hwndLocaleNotebook, kCmdUndo);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();

  // A keystroke writes once and re-reads its page without writing again:
  // clearing the field and typing one character are two sets.
  hostClearFaults();
  hostArmFault(FaultPoint::SetUserLocaleItem, 3, true);
  hostArmFault(FaultPoint::MakeUserLocale, 1, true);
  TypeInto(hwndCountryWin, kListSeparator, "|");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  hostClearFaults();
  EXPECT_EQ(LocalItem(u"mine", ListSeparator), "|");
}

// Values at opening time that differ from the base, in a page's field and
// in an item that no page shows.
void PrepareEditedLocale() {
  AddUserLocale(u"mine", u"en_US");
  ASSERT_EQ(setUserLocaleItem(u"mine", ListSeparator, kItemUcs, u"|"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"mine", PercentSign, kItemUcs, u"pct"), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
}

TEST(UndoDefault, DefaultGivesTheBaseAndUndoTheValuesOfOpeningTime) {
  Session session;
  PrepareEditedLocale();
  DoubleClick(RecordNamed("mine"));
  ASSERT_EQ(Text(hwndCountryWin, kListSeparator), "|");

  TypeInto(hwndCountryWin, kListSeparator, "#");
  ASSERT_EQ(setUserLocaleItem(u"mine", PercentSign, kItemUcs, u"per"), kLocaleOk);
  Press(hwndLocaleNotebook, kCmdDefault);
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), ",");
  EXPECT_EQ(LocalItem(u"mine", PercentSign), "%");

  Press(hwndLocaleNotebook, kCmdUndo);
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), "|");
  EXPECT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  CloseNotebook();
  EXPECT_EQ(PeerItem("mine", ListSeparator), "|");
  EXPECT_EQ(PeerItem("mine", PercentSign), "pct");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(UndoDefault, PagesForwardUndoAndDefaultToTheFrame) {
  Session session;
  PrepareEditedLocale();
  DoubleClick(RecordNamed("mine"));
  hostSendMessage(hwndCollateWin, kMsgCommand, kCmdDefault, kCmdSrcButton);
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), ",");
  hostSendMessage(hwndMsgsWin, kMsgCommand, kCmdUndo, kCmdSrcButton);
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), "|");
}

TEST(UndoDefault, AnIncompleteBackupIsNeverRestored) {
  Session session;
  PrepareEditedLocale();
  // Item 11 cannot be read (the query of item 111 comes first): the backup
  // holds ten items only.
  hostArmFault(FaultPoint::QueryLocaleItem, 12);
  DoubleClick(RecordNamed("mine"));
  hostClearFaults();
  EXPECT_NE(session.BoxText().find("TAVERIN 033"), std::string::npos) << session.BoxText();

  TypeInto(hwndCountryWin, kListSeparator, "#");
  Press(hwndLocaleNotebook, kCmdUndo);
  EXPECT_NE(session.BoxText().find("TAVERIN 071"), std::string::npos) << session.BoxText();
  // Nothing was restored; the page shows what the host holds.
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), "#");
  EXPECT_EQ(LocalItem(u"mine", PercentSign), "pct");
}

TEST(UndoDefault, TheBackupHoldsEveryItemOfALargeLocale) {
  Session session;
  AddUserLocale(u"mine", u"en_US");
  // Long values in items that no page shows: together far beyond 4096 bytes.
  std::u16string longValue(250, u'x');
  for (int item : {DayName + 0, DayName + 1, DayName + 2, MonthName + 0, MonthName + 1, MonthName + 2,
                   MonthName + 3, MonthName + 4, MonthName + 5, MonthName + 6, MonthName + 7})
    ASSERT_EQ(setUserLocaleItem(u"mine", item, kItemUcs, longValue.c_str()), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  DoubleClick(RecordNamed("mine"));
  ASSERT_TRUE(session.Boxes().empty()) << session.BoxText();
  ASSERT_EQ(setUserLocaleItem(u"mine", MonthName + 6, kItemUcs, u"short"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"mine", EraNames, kItemUcs, u"eras"), kLocaleOk);
  Press(hwndLocaleNotebook, kCmdUndo);
  CloseNotebook();
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  EXPECT_EQ(PeerItem("mine", MonthName + 6), std::string(250, 'x'));
  EXPECT_EQ(PeerItem("mine", EraNames), LocalItem(u"en_US", EraNames));
}

TEST(Close, ClosingCommitsAndHides) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  TypeInto(hwndCountryWin, kListSeparator, "!");
  CloseNotebook();
  EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(noteBookInit, 0);
  EXPECT_EQ(PeerItem("mine", ListSeparator), "!");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(Close, AFailedCommitShowsItsBoxAndHidesTheFrame) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  TypeInto(hwndCountryWin, kListSeparator, "!");
  hostArmFault(FaultPoint::CommitUserLocales, 1);
  CloseNotebook();
  EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_NE(session.BoxText().find("TAVERIN 070"), std::string::npos) << session.BoxText();
  EXPECT_EQ(PeerItem("mine", ListSeparator), ",");
}

TEST(Close, ClosingTheMainWindowCommitsTheOpenLocale) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  TypeInto(hwndCountryWin, kListSeparator, "!");
  WidgetOf(hwndFrame)->close();
  EXPECT_EQ(PeerItem("mine", ListSeparator), "!");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(Close, ClosingTheMainWindowReportsAFailedCommit) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  TypeInto(hwndCountryWin, kListSeparator, "!");
  hostArmFault(FaultPoint::CommitUserLocales, 1);
  WidgetOf(hwndFrame)->close();
  EXPECT_NE(session.BoxText().find("TAVERIN 070"), std::string::npos) << session.BoxText();
}

// Another window saved the locale while this one edited it: closing saves
// this window's items over what is stored, and an item both changed is put
// to the user with both values: Yes keeps this window's, No takes the
// saved one. Opened again, the notebook shows the merged locale.
TEST(Close, AnItemSavedMeanwhileByAnotherWindowIsPutToTheUser) {
  struct Case {
    const char* answer;
    const char* kept;
  } cases[] = {{"yes", "!"}, {"no", "?"}};
  for (const Case& c : cases) {
    Session session(std::string("messagebox_answer.3030 = ") + c.answer + "\n");
    DoubleClick(AddUserLocale(u"mine", u"en_US"));
    TypeInto(hwndCountryWin, kListSeparator, "!");
    int status = -1;
    peer::Run({"set", "mine", std::to_string(ListSeparator), "?", std::to_string(DecimalSeparator),
               "~"},
              &status);
    ASSERT_EQ(status, 0);
    CloseNotebook();
    std::vector<std::string> boxes = session.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.BoxText();
    for (const char* part : {"id=3030", "buttons=yes,no,help", "the locale mine", "ListSeparator",
                             "Your value: \"!\"", "The saved value: \"?\""})
      EXPECT_NE(boxes[0].find(part), std::string::npos) << part << "\n" << boxes[0];
    EXPECT_EQ(PeerItem("mine", ListSeparator), c.kept) << c.answer;
    EXPECT_EQ(PeerItem("mine", DecimalSeparator), "~") << c.answer;
    DoubleClick(RecordNamed("mine"));
    EXPECT_EQ(Text(hwndCountryWin, kListSeparator), c.kept) << c.answer;
    EXPECT_EQ(Text(hwndNumericWin, 209), "~") << c.answer;
    CloseNotebook();
    EXPECT_EQ(session.Boxes().size(), 1u) << session.BoxText();
  }
}

TEST(Close, DeletingTheOpenLocaleHidesTheNotebook) {
  Session session;
  ContainerRecord* record = AddUserLocale(u"mine", u"en_US");
  DoubleClick(record);
  ASSERT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdDelete, kCmdSrcMenu);
  EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(PeerItem("mine", LocaleName).rfind("error", 0), 0u);
}

TEST(Help, FrameHelpShowsTheTopPagesPanel) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  std::string log = Root() + "/help.log";
  unlink(log.c_str());
  const char* panels[] = {"panel 5030", "panel 5040", "panel 5080"};
  for (int page : {0, 1, 6}) {
    TurnTo(page);
    Press(hwndLocaleNotebook, kCmdNotebookHelp);
  }
  // F1 on a page asks the frame, which asks the top page.
  QTest::keyClick(Control(hwndMsgsWin, 304), Qt::Key_F1);
  std::vector<std::string> shown = ReadLines(log);
  ASSERT_EQ(shown.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(shown[i].find(panels[i]), std::string::npos) << shown[i];
  EXPECT_NE(shown[3].find("panel 5080"), std::string::npos) << shown[3];
}

// A click on a page or a subclassed control raises the frame; the control
// still does what the click asks of it.
TEST(Raise, SubclassedControlsStillTakeTheirClicks) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  for (uint32_t id : {uint32_t{kIdBaseLocaleList}, kMeasurement, kListSeparator,
                      uint32_t{kIdLocaleNameField}}) {
    WindowProc probe = [](HWIN, uint32_t, MsgParam, MsgParam) -> MsgResult { return 0; };
    WindowProc first = hostSubclassWindow(hostDialogItem(hwndCountryWin, id), probe);
    EXPECT_EQ(first, SetFocusProc) << id;
    hostSubclassWindow(hostDialogItem(hwndCountryWin, id), first);
  }
  ClickListEntry(hwndCountryWin, kMeasurement, 1);
  EXPECT_EQ(hostListSelection(hwndCountryWin, kMeasurement), 1);
  // A press at the field's left puts the cursor before the first character.
  auto* field = ControlAs<QLineEdit>(hwndCountryWin, kListSeparator);
  ASSERT_EQ(field->cursorPosition(), 1);
  QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(2, field->height() / 2));
  EXPECT_EQ(field->cursorPosition(), 0);
  QTest::mouseClick(WidgetOf(hwndCountryWin), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

}  // namespace

namespace {

// Failures that leave the program without the locale it edits end it with
// status 1 after their box.
TEST(Fatal, ALocaleThatCannotBeOpenedEndsTheProgram) {
  struct Case {
    const char* name;
    const char* code;
    void (*act)(ContainerRecord* record);
  } cases[] = {
      {"Open", "TAVERIN 022", [](ContainerRecord* r) { OpenCommand(r); }},
      {"DoubleClick", "TAVERIN 031", [](ContainerRecord* r) { DoubleClick(r); }},
      {"Undo", "TAVERIN 072",
       [](ContainerRecord* r) {
         DoubleClick(r);
         hostArmFault(FaultPoint::OpenLocale, 1);
         Press(hwndLocaleNotebook, kCmdUndo);
       }},
      {"Rebase", "TAVERIN 060",
       [](ContainerRecord* r) {
         DoubleClick(r);
         hostArmFault(FaultPoint::OpenLocale, 1);
         Press(hwndLocaleNotebook, kCmdDefault);
       }},
  };
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const Case& c : cases) {
    Session session;
    ContainerRecord* record = AddUserLocale(u"mine", u"en_US");
    CreateNotebook();  // the fault is for the open, not for the pages' own
    EXPECT_EXIT(
        {
          if (std::string(c.name) == "Open" || std::string(c.name) == "DoubleClick")
            hostArmFault(FaultPoint::OpenLocale, 1);
          c.act(record);
          _exit(0);
        },
        ::testing::ExitedWithCode(1), "")
        << c.name;
    EXPECT_NE(session.BoxText().find(c.code), std::string::npos) << c.name << session.BoxText();
  }
}

}  // namespace

namespace {

// Every function of the notebook from the keyboard: pages by Ctrl+Tab and
// Ctrl+Shift+Tab from any control, Undo and Default by their mnemonics.
TEST(Keyboard, PagesAndCommandsFromTheKeyboard) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  QWidget* frame = WidgetOf(hwndLocaleNotebook);
  frame->activateWindow();
  // Active itself: a dialog also counts as active while its owner is.
  ASSERT_TRUE(QTest::qWaitFor([frame] { return QApplication::activeWindow() == frame; }));
  auto topPage = [] {
    return hostNotebookPageWindow(hwndNotebook, hostNotebookTopPage(hwndNotebook));
  };
  ControlAs<QLineEdit>(hwndCountryWin, kListSeparator)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(topPage(), hwndCollateWin);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(topPage(), hwndNumericWin);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(topPage(), hwndCollateWin);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(topPage(), hwndCountryWin);

  EXPECT_EQ(ControlAs<QAbstractButton>(hwndLocaleNotebook, kCmdUndo)->shortcut(),
            QKeySequence(Qt::ALT | Qt::Key_U));
  EXPECT_EQ(ControlAs<QAbstractButton>(hwndLocaleNotebook, kCmdDefault)->shortcut(),
            QKeySequence(Qt::ALT | Qt::Key_D));
}

}  // namespace
