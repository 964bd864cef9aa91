// The accessibility tree of the main window, its pop-up menu, the new-locale
// dialog, the message boxes and the help window: every control a user acts on
// has a role and a name, and the windows are dialogs and frames.
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>

#include <cstdio>
#include <string>

#include "host/kernel/settings.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/a11y_tree.h"
#include "tests/gui/gui_env.h"

using a11ytest::Listed;
using a11ytest::NameOf;
using a11ytest::RoleOf;
using a11ytest::Tally;
using a11ytest::TallyOf;
using a11ytest::WindowTitled;
using guitest::HostRoot;
using guitest::ShownRoot;

namespace {

// Searches all levels below main and returns null when there is no list, so the test asserts the
// result before it uses it.
QListWidget* Container(QWidget* main) { return main->findChild<QListWidget*>(); }

void Report(const char* what, const Tally& tally) {
  // Printed on success too, so the log shows how many controls were counted. The flush keeps the
  // lines in the log if a later step ends the program.
  printf("accessible names, %s: %d/%d\n%s", what, tally.named, tally.total,
         Listed(tally.seen).c_str());
  fflush(stdout);
}

void ExpectAllNamed(const char* what, const Tally& tally) {
  Report(what, tally);
  // An empty tally has 0 named of 0 and would pass the next check, so a window whose tree cannot
  // be read has to fail here.
  EXPECT_GT(tally.total, 0) << what;
  EXPECT_EQ(tally.named, tally.total) << what << ", unnamed:\n" << Listed(tally.unnamed);
}

// The pop-up menu a right click on the first icon opens.
QMenu* PopupByMouse(QWidget* main) {
  QListWidget* cnr = Container(main);
  // The rectangle is in the coordinates of the viewport, which is also the widget that gets the
  // event; a list widget receives its mouse events there. The container must hold at least one
  // icon.
  QRect r = cnr->visualItemRect(cnr->item(0));
  QPoint at = r.center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, cnr->viewport()->mapToGlobal(at));
  QApplication::sendEvent(cnr->viewport(), &click);
  // Lets the menu open before it is looked for. The result is null if no pop-up came or if it is
  // not a QMenu, which the caller asserts.
  hostProcessPending();
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST(Accessibility, EveryWindowAndControlHasARoleAndAName) {
  // Made before the program starts and kept until after it shuts down, since the object lives to
  // the end of the test.
  ShownRoot root;
  StartInteractive();
  hostProcessPending();
  Tally all;

  QWidget* main = WindowTitled("Locale Editor");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(RoleOf(main), QAccessible::Window);
  Tally mainTally = TallyOf(main);
  ExpectAllNamed("main window", mainTally);
  all.Add(mainTally);
  // The icon container is named and is where the focus is.
  QListWidget* cnr = Container(main);
  ASSERT_NE(cnr, nullptr);
  EXPECT_EQ(RoleOf(cnr), QAccessible::List);
  EXPECT_EQ(NameOf(cnr), "Locale Editor");
  // This is the focus inside the window, which Qt keeps even while the window is not active. The
  // focus of the application exists only in an active window, and not every platform activates one
  // in a test, hence the condition below.
  EXPECT_EQ(main->focusWidget(), cnr);
  if (QApplication::activeWindow() == main) {
    EXPECT_EQ(QApplication::focusWidget(), cnr);
  }

  QMenu* popup = PopupByMouse(main);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(RoleOf(popup), QAccessible::PopupMenu);
  Tally popupTally = TallyOf(popup);
  ExpectAllNamed("pop-up menu", popupTally);
  all.Add(popupTally);
  // A window of the application while it is open, which lists it: not left
  // an orphan that a reader walking the tree never finds.
  QAccessibleInterface* menuNode = QAccessible::queryAccessibleInterface(popup);
  QAccessibleInterface* up = menuNode->parent();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->role(), QAccessible::Application);
  // Must stop the test on -1, because the index is used for child() in the next line. Together
  // they check both directions: the parent lists the menu, and the child at that index is the same
  // node.
  ASSERT_GE(up->indexOfChild(menuNode), 0);
  EXPECT_EQ(up->child(up->indexOfChild(menuNode)), menuNode);
  EXPECT_EQ(up->focusChild(), menuNode);
  // Its first item has the focus.
  ASSERT_GT(menuNode->childCount(), 0);
  EXPECT_TRUE(menuNode->child(0)->state().focused);
  int accelerators = 0;
  for (int i = 0; i < menuNode->childCount(); ++i)
    if (menuNode->child(i)->role() == QAccessible::MenuItem &&
        !menuNode->child(i)->text(QAccessible::Accelerator).isEmpty())
      ++accelerators;
  // All but one of the entries in the tally must offer an accelerator, so a new menu item without
  // one fails here.
  EXPECT_EQ(accelerators, popupTally.total - 1) << Listed(popupTally.seen);
  // An open pop-up takes the input of the whole application, so it has to be gone before the next
  // window is opened.
  popup->close();
  hostProcessPending();

  // Sends the command as the menu would. The call returns with the dialog still open, so the
  // dialog can be examined here, unlike the modal boxes further down.
  hostSendMessage(hwndClient, kMsgCommand, kCmdNewLocale, kCmdSrcMenu);
  hostProcessPending();
  QWidget* dialog = WindowTitled("New Locale");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(RoleOf(dialog), QAccessible::Dialog);
  Tally dialogTally = TallyOf(dialog);
  ExpectAllNamed("new-locale dialog", dialogTally);
  // Entries in seen have the form role:name. This one shows that the input field itself carries
  // the text of its label, which a count of names would not tell.
  EXPECT_NE(std::find(dialogTally.seen.begin(), dialogTally.seen.end(),
                      "text:Name of the new locale:"),
            dialogTally.seen.end())
      << Listed(dialogTally.seen);
  all.Add(dialogTally);
  dialog->close();
  hostProcessPending();

  // Product information, an error box and the notice of message 3028.
  a11ytest::WithModalBox([] { HelpProductInfo(); },
                         [&](QWidget* box) {
                           // The checks run in this callback because a modal box exists only while
                           // the call that opened it is still running.
                           EXPECT_EQ(RoleOf(box), QAccessible::Dialog);
                           Tally t = TallyOf(box);
                           ExpectAllNamed("product information", t);
                           all.Add(t);
                         });
  // Takes one selected record at a time and clears it, searching from the start again, until none
  // is left. With nothing selected, the make-default command below answers with an error box.
  while (ContainerRecord* r = hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected))
    hostCnrSetEmphasis(hwndCnr, r, false, kEmphSelected);
  a11ytest::WithModalBox(
      [] { hostSendMessage(hwndClient, kMsgCommand, kCmdMakeDefault, kCmdSrcMenu); },
      [&](QWidget* box) {
        EXPECT_EQ(RoleOf(box), QAccessible::Dialog);
        EXPECT_EQ(NameOf(box), "Error");
        Tally t = TallyOf(box);
        ExpectAllNamed("error box", t);
        all.Add(t);
      });
  // Delete needs a selected record, and the loop above cleared them all. The title then tells the
  // two boxes apart: "Locale Editor" for the notice, "Error" for the one before.
  hostCnrSetEmphasis(hwndCnr, hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst), true,
                     kEmphSelected);
  a11ytest::WithModalBox(
      [] { hostSendMessage(hwndClient, kMsgCommand, kCmdDelete, kCmdSrcMenu); },
      [&](QWidget* box) {
        EXPECT_EQ(RoleOf(box), QAccessible::Dialog);
        EXPECT_EQ(NameOf(box), "Locale Editor");
        Tally t = TallyOf(box);
        ExpectAllNamed("notice box", t);
        all.Add(t);
      });
  hostProcessPending();

  DisplayHelpPanel(kPanelMain);
  hostProcessPending();
  QWidget* help = WindowTitled("Locale Editor Help");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(RoleOf(help), QAccessible::Window);
  Tally helpTally = TallyOf(help);
  ExpectAllNamed("help window", helpTally);
  all.Add(helpTally);
  auto* body = help->findChild<QTextBrowser*>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(RoleOf(body), QAccessible::Document);
  EXPECT_EQ(NameOf(body), "The locale window");
  QAccessibleInterface* bodyNode = QAccessible::queryAccessibleInterface(body);
  ASSERT_NE(bodyNode->textInterface(), nullptr);
  // A screen reader gets the page through the text interface, so it must deliver the whole text
  // the widget shows, not just the name of the document.
  EXPECT_EQ(bodyNode->textInterface()->text(0, bodyNode->textInterface()->characterCount()),
            body->toPlainText());

  // The sum over every window examined above, printed last so that the log ends with one figure
  // for the whole program.
  Report("all windows", all);
  EXPECT_EQ(all.named, all.total) << Listed(all.unnamed);
  ShutDownInteractive();
}

}  // namespace
