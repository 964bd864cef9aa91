// The main window, the new-locale dialog and the help window from the keyboard
// alone, and the German window without English texts.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include <set>
#include <sstream>
#include <string>

#include "host/help/help.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/a11y_tree.h"
#include "tests/gui/gui_env.h"

using a11ytest::Listed;
using a11ytest::WindowTitled;
using guitest::HostRoot;
using guitest::ShownRoot;

namespace {

// Finds the window by its English title, so this and Container serve only tests with the English
// module. The German test looks up its own title.
QWidget* MainWindow() { return WindowTitled("Locale Editor"); }
// MainWindow's result is used without a check, so the main window must be up before this is
// called.
QListWidget* Container() { return MainWindow()->findChild<QListWidget*>(); }

// Keys go where the focus is, as a user's do.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The focus widget is looked up anew for each key, since an earlier key may have moved it. A
  // window without one gets the key itself.
  QWidget* to = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QTest::keyClick(to, key, mods);
  // Messages the key has posted are handled here, so callers can check the outcome straight after
  // the call.
  hostProcessPending();
}

// The items of pop-up menu 500 as the installed English module lists them.
int PopupItemsInModule() {
  // The module is read as text, which gives a count that does not come from the menu code under
  // test.
  std::string text = guitest::ReadFile(hostProgramDir() + "/language/en/TAVRMRI.DLL");
  std::istringstream in(text);
  bool inside = false;
  int items = 0;
  for (std::string line; std::getline(in, line);) {
    // Every line starting with a bracket opens or ends the section, so items of other menus are
    // not counted. Calling rfind with position 0 tests only the start of the line.
    if (!line.empty() && line[0] == '[') inside = line.rfind("[menu 500]", 0) == 0;
    else if (inside && line.rfind("item ", 0) == 0) ++items;
  }
  return items;
}

// Separators are actions too in Qt, so they are left out to match the module's item lines.
int Items(const QMenu* menu) {
  int n = 0;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) ++n;
  return n;
}

// Opens the dialog with Ctrl+N and leaves it with Escape. The focus must come back to the icon
// list itself, not just to the main window, or the arrow keys would do nothing there.
TEST(Keyboard, CtrlNThenEscapeLeavesNoDialogAndTheFocusOnTheIcons) {
  ShownRoot root;
  StartInteractive();
  hostProcessPending();
  QWidget* main = MainWindow();
  ASSERT_NE(main, nullptr);
  Key(main, Qt::Key_N, Qt::ControlModifier);
  QWidget* dialog = WindowTitled("New Locale");
  ASSERT_NE(dialog, nullptr);
  Key(dialog, Qt::Key_Escape);
  EXPECT_EQ(WindowTitled("New Locale"), nullptr);
  // The keys are the main window's again, on the icons.
  EXPECT_EQ(QApplication::activeWindow(), main);
  EXPECT_EQ(QApplication::focusWidget(), Container());
  // Only the default locale's icon is there, so the cancelled dialog has made none.
  EXPECT_EQ(hostCnrCount(hwndCnr), 1);
  ShutDownInteractive();
}

// No icon is selected by the test itself: the keys must work from the cursor the container has at
// start.
TEST(Keyboard, ArrowsDelAndTheMenuKeyWorkAtStart) {
  ShownRoot root;
  // The locales are made and committed before the start, so that the container is filled with
  // them; the default en_US then comes after the two.
  for (const char16_t* name : {u"first", u"second"}) ASSERT_EQ(makeUserLocale(name, u"fr_FR"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  StartInteractive();
  hostProcessPending();
  QWidget* main = MainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(guitest::IconTexts(), (std::vector<std::string>{"first", "second", "en_US"}));
  // The Menu key before anything is selected: the menu of the icon with the cursor.
  Key(main, Qt::Key_Menu);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  Key(popup, Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Opening the menu has also made the cursor's icon the current record, the one that commands
  // work on.
  ASSERT_NE(getContainerRecord(), nullptr);
  EXPECT_STREQ(getContainerRecord()->iconText, "first");
  // Right arrow to the next icon, Del deletes it.
  Key(main, Qt::Key_Right);
  ASSERT_NE(getContainerRecord(), nullptr);
  EXPECT_STREQ(getContainerRecord()->iconText, "second");
  // The icon is gone as soon as the key is handled; the test has no box to answer first.
  Key(main, Qt::Key_Delete);
  EXPECT_EQ(guitest::IconTexts(), (std::vector<std::string>{"first", "en_US"}));
  ShutDownInteractive();
}

// A key with its modifiers that must open the pop-up menu; name becomes the suffix of the test's
// name.
struct MenuKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
};

class PopupKeys : public ::testing::TestWithParam<MenuKey> {};

// Runs once for each key. The first icon is selected by a call, so only the key that opens the
// menu is under test.
TEST_P(PopupKeys, OpenThePopupMenuOnTheSelectedIcon) {
  ShownRoot root;
  StartInteractive();
  hostProcessPending();
  QListWidget* cnr = Container();
  ASSERT_NE(cnr, nullptr);
  ContainerRecord* first = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst);
  hostCnrSetEmphasis(hwndCnr, first, true, kEmphSelected);
  Key(MainWindow(), GetParam().key, GetParam().mods);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  // All the items the module gives the menu (six at least: open, new, delete,
  // make default, Java, help).
  EXPECT_EQ(Items(popup), PopupItemsInModule());
  // This lower bound matters if the module could not be read or has no such section: the count
  // from it would be 0, and an empty menu would pass the comparison above.
  EXPECT_GE(Items(popup), 6);
  // Item rectangles are relative to the list's viewport, while the menu's geometry is in screen
  // coordinates, so the corner is mapped before the two are compared.
  QRect icon(cnr->viewport()->mapToGlobal(cnr->visualItemRect(cnr->item(0)).topLeft()),
             cnr->visualItemRect(cnr->item(0)).size());
  EXPECT_TRUE(icon.contains(popup->geometry().topLeft()))
      << popup->geometry().x() << "," << popup->geometry().y();
  // Every item shows its accelerator.
  for (QAction* a : popup->actions()) {
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->shortcut().isEmpty()) << a->text().toStdString();
    }
  }
  // The menu is closed and its pending events handled before the shutdown, so it does not outlive
  // the window it belongs to.
  popup->close();
  hostProcessPending();
  ShutDownInteractive();
}

INSTANTIATE_TEST_SUITE_P(Keys, PopupKeys,
                         ::testing::Values(MenuKey{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                           MenuKey{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

// F1 must bring up the dialog's own panel and not the general one, and the help window must really
// be on the screen.
TEST(Keyboard, F1InTheNewLocaleDialogShowsItsHelp) {
  ShownRoot root;
  StartInteractive();
  hostProcessPending();
  Key(MainWindow(), Qt::Key_N, Qt::ControlModifier);
  QWidget* dialog = WindowTitled("New Locale");
  ASSERT_NE(dialog, nullptr);
  Key(dialog, Qt::Key_F1);
  EXPECT_EQ(hostHelpCurrentPanel(hwndHelpInstance), kPanelNewLocale);
  ASSERT_NE(WindowTitled("Locale Editor Help"), nullptr);
  ShutDownInteractive();
}

// Follows a link to get a history of two panels, then walks it back and forward with the keys.
TEST(Keyboard, BrowserKeysOfTheHelpWindow) {
  ShownRoot root;
  StartInteractive();
  hostProcessPending();
  DisplayHelpPanel(kPanelMain);
  hostProcessPending();
  QWidget* help = WindowTitled("Locale Editor Help");
  ASSERT_NE(help, nullptr);
  auto* body = help->findChild<QTextBrowser*>();
  ASSERT_NE(body, nullptr);
  // Follow the first link from the keyboard: Tab to it, Enter.
  body->setFocus();
  // These two keys go to the text body directly, because link navigation is its work.
  QTest::keyClick(body, Qt::Key_Tab);
  QTest::keyClick(body, Qt::Key_Return);
  hostProcessPending();
  uint32_t linked = hostHelpCurrentPanel(hwndHelpInstance);
  // The link must lead to another real panel; otherwise the steps below could pass without moving
  // at all.
  ASSERT_NE(linked, kPanelMain);
  ASSERT_NE(linked, kHelpNoPanel);
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    uint32_t panel;
  };
  // Each step starts where the one before ended: back from the linked panel to the main one,
  // forward to the linked one, then back again with Backspace. Changing the order changes the
  // panels to expect.
  for (Step s : {Step{Qt::Key_Left, Qt::AltModifier, kPanelMain},
                 Step{Qt::Key_Right, Qt::AltModifier, linked},
                 Step{Qt::Key_Backspace, Qt::NoModifier, kPanelMain}}) {
    Key(help, s.key, s.mods);
    EXPECT_EQ(hostHelpCurrentPanel(hwndHelpInstance), s.panel) << s.key;
  }
  // The tool buttons are in the Tab order.
  int tools = 0;
  // Qt's focus chain is a ring, so the walk ends when it comes round to the help window. Only
  // buttons that accept Tab focus are counted.
  for (QWidget* w = help->nextInFocusChain(); w != help; w = w->nextInFocusChain())
    if (qobject_cast<QAbstractButton*>(w) && (w->focusPolicy() & Qt::TabFocus)) ++tools;
  EXPECT_EQ(tools, 3);
  Key(help, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
  ShutDownInteractive();
}

// Words of the window system's English texts.
bool HasEnglish(const std::string& text, std::string* word) {
  // The comparison is by whole word and exact case, so No is found in "No" but not in "Normal".
  static const std::set<std::string> english = {"Error", "Warning", "Question", "Message",
                                                "Help",  "Cancel",  "Yes",      "No",
                                                "Back",  "Forward", "Locales",  "Menu",
                                                "Ctrl",  "Del",     "tools"};
  // The ampersand marks a mnemonic and may stand inside a word: "H&elp" must become "Help" before
  // the split.
  QString t = QString::fromStdString(text).remove(u'&');
  // Splits at whatever is not a letter, in any script, so umlauts stay inside their words and
  // "Ctrl+N" gives "Ctrl" and "N".
  for (const QString& w : t.split(QRegularExpression("[^\\p{L}]+"), Qt::SkipEmptyParts))
    if (english.count(w.toStdString())) {
      *word = w.toStdString();
      return true;
    }
  return false;
}

// Goes on after a failure, so one run reports each offending text of the window.
void ExpectNoEnglish(QWidget* window, const char* what) {
  std::string word;
  for (const std::string& text : a11ytest::TextsOf(window))
    EXPECT_FALSE(HasEnglish(text, &word)) << what << ": \"" << word << "\" in: " << text;
}

// Goes through the main window, the pop-up menu, an error box and the help window in one session,
// each looked up by its German title or checked for German names.
TEST(Keyboard, TheGermanWindowShowsNoEnglishText) {
  ShownRoot root("de_DE.UTF-8");
  StartInteractive();
  hostProcessPending();
  QWidget* main = WindowTitled("Gebietsschema-Editor");
  ASSERT_NE(main, nullptr);
  // Accelerators with the German key names.
  std::map<uint32_t, std::string> keys;
  // Shortcuts are filed under the command id kept in the action's data. A command without one
  // reads as an empty string below and fails the comparison.
  for (QAction* a : main->findChildren<QAction*>())
    if (!a->shortcut().isEmpty())
      keys[a->data().toUInt()] = a->shortcut().toString(QKeySequence::NativeText).toStdString();
  EXPECT_EQ(keys[kCmdNewLocale], "Strg+N");
  EXPECT_EQ(keys[kCmdDelete], "Entf");
  // A screen reader hears them so in the menu bar's menus too.
  std::set<std::string> barHeard;
  auto* bar = main->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  for (QAction* top : bar->actions()) {
    if (top->menu() == nullptr) continue;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(top->menu());
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
    // Name and accelerator are joined with a space, so an entry is heard as "Neu... Strg+N".
    for (int i = 0; i < node->childCount(); ++i)
      barHeard.insert(node->child(i)->text(QAccessible::Name).toStdString() + " " +
                      node->child(i)->text(QAccessible::Accelerator).toStdString());
  }
  EXPECT_TRUE(barHeard.count("Neu... Strg+N")) << Listed({barHeard.begin(), barHeard.end()});
  EXPECT_TRUE(barHeard.count("Löschen Entf")) << Listed({barHeard.begin(), barHeard.end()});
  ExpectNoEnglish(main, "main window");
  // A screen reader hears the pop-up's accelerators with the same names.
  hostCnrSetEmphasis(hwndCnr, hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst), true,
                     kEmphSelected);
  Key(main, Qt::Key_Menu);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  QAccessibleInterface* menuNode = QAccessible::queryAccessibleInterface(popup);
  std::vector<std::string> heard;
  // Only children with the menu item role are kept, so separators do not shift the positions:
  // index 0 is open and index 2 is delete.
  for (int i = 0; i < menuNode->childCount(); ++i)
    if (menuNode->child(i)->role() == QAccessible::MenuItem)
      heard.push_back(menuNode->child(i)->text(QAccessible::Name).toStdString() + " " +
                      menuNode->child(i)->text(QAccessible::Accelerator).toStdString());
  EXPECT_EQ(heard.front(), "Öffnen Strg+O") << Listed(heard);
  EXPECT_EQ(heard.at(2), "Löschen Entf") << Listed(heard);
  popup->close();
  hostProcessPending();

  // Make default needs a selected icon, so clearing the selection is what brings up the error box
  // below. Each pass asks again from the start, as the record just cleared is no longer in the
  // selection.
  while (ContainerRecord* r = hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected))
    hostCnrSetEmphasis(hwndCnr, r, false, kEmphSelected);
  // The first function sends the command that raises the box; the second is given the box to
  // check.
  a11ytest::WithModalBox(
      [] { hostSendMessage(hwndClient, kMsgCommand, kCmdMakeDefault, kCmdSrcMenu); },
      [](QWidget* box) {
        EXPECT_EQ(box->windowTitle().toStdString(), "Fehler");
        ExpectNoEnglish(box, "error box");
      });

  DisplayHelpPanel(kPanelMain);
  hostProcessPending();
  QWidget* help = WindowTitled("Hilfe");
  ASSERT_NE(help, nullptr);
  ExpectNoEnglish(help, "help window");
  ShutDownInteractive();
}

}  // namespace
