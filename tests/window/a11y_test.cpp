// What screen readers and the keyboard get from dialogs of the module: every
// control named by its label, the roles of dialogs and pages, Escape and F1.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "tests/window/fixture.h"

using namespace wintest;

namespace {

// Goes by the exact window title and passes over hidden widgets, so a dialog loaded hidden is not
// found until it is shown. Null means no match, which callers assert against before using the
// widget.
QWidget* Titled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// Role and name of every control below the node.
void Collect(QAccessibleInterface* node, std::multimap<std::string, std::string>* out) {
  // The null test sits in the loop condition, so a missing interface ends the walk at once. An
  // invisible child is skipped together with its whole subtree, because the recursion is below
  // that test.
  for (int i = 0; node != nullptr && i < node->childCount(); ++i) {
    QAccessibleInterface* c = node->child(i);
    if (c == nullptr || c->state().invisible) continue;
    // The key is the role's number as text, and Has must build it in the same way. A multimap
    // keeps several controls of one role apart, and a control without a name is stored with an
    // empty one.
    out->emplace(std::to_string(static_cast<int>(c->role())), c->text(QAccessible::Name).toStdString());
    Collect(c, out);
  }
}

bool Has(const std::multimap<std::string, std::string>& seen, QAccessible::Role role,
         const std::string& name) {
  auto range = seen.equal_range(std::to_string(static_cast<int>(role)));
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == name) return true;
  return false;
}

std::vector<std::pair<uint32_t, MsgParam>> g_got;

MsgResult keyProc(HWIN dialog, uint32_t msg, MsgParam p1, MsgParam p2) {
  // Recorded before any answer is chosen, so g_got holds the messages in order of arrival.
  // Activation, focus and paint messages are left out to keep the comparison exact.
  if (msg == kMsgCommand || msg == kMsgHelp) g_got.emplace_back(msg, p1);
  // Commands stop here because the default procedure would act on them and dismiss the dialog.
  // Help messages go on to it, and the F1 case below expects command 419 to follow them.
  if (msg == kMsgCommand) return 0;  // handled here, as a program's procedure does
  return hostDefDialogProc(dialog, msg, p1, p2);
}

using A11y = WindowTest;

TEST_F(A11y, EveryControlIsNamedByItsLabelOrItsFrame) {
  HWIN d = keep(hostLoadDialog(hostDesktop(), nullptr, nullptr, mod, 105));
  ASSERT_NE(d, nullptr);
  QWidget* w = Titled("Country");
  ASSERT_NE(w, nullptr);
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
  EXPECT_EQ(node->role(), QAccessible::Dialog);
  EXPECT_EQ(node->text(QAccessible::Name), "Country");
  std::multimap<std::string, std::string> seen;
  Collect(node, &seen);
  struct Want {
    QAccessible::Role role;
    const char* name;
  };
  for (Want want : {Want{QAccessible::EditableText, "Locale name:"},  // its label
                    Want{QAccessible::ComboBox, "Separators"},        // the frame around it
                    Want{QAccessible::List, "Separators"},
                    Want{QAccessible::SpinBox, "Separators"},
                    Want{QAccessible::CheckBox, "Leading zero"},      // its own text
                    Want{QAccessible::RadioButton, "Before"},
                    Want{QAccessible::PushButton, "OK"},
                    Want{QAccessible::PushButton, "Help"}})
    EXPECT_TRUE(Has(seen, want.role, want.name)) << want.name;
  // The loop above proves that one control of the name exists, not that its neighbours have names
  // too. Dialog 105 has both an entry and a multi-line field, for example, and an unnamed one
  // would turn up here under the empty string.
  for (QAccessible::Role r : {QAccessible::EditableText, QAccessible::ComboBox,
                              QAccessible::List, QAccessible::SpinBox})
    EXPECT_FALSE(Has(seen, r, "")) << "an unnamed field of role " << r;
  // A label the program changes renames its control.
  ASSERT_TRUE(hostSetItemText(d, 201, "~Name:"));
  // Collect only adds to the map. Without this the entry under "Locale name:" from the first walk
  // would still be there and the last check would fail.
  seen.clear();
  Collect(node, &seen);
  EXPECT_TRUE(Has(seen, QAccessible::EditableText, "Name:"));
  EXPECT_FALSE(Has(seen, QAccessible::EditableText, "Locale name:"));
}

TEST_F(A11y, ANotebookPageIsAPanelWithItsTitle) {
  HWIN frame = keep(hostLoadDialog(hostDesktop(), nullptr, nullptr, mod, 101));
  ASSERT_NE(frame, nullptr);
  HWIN nb = hostDialogItem(frame, 103);
  PageId page = hostNotebookInsertPage(nb, kPageMajorTab, kPageLast);
  HWIN inner = hostLoadDialog(nb, nb, nullptr, mod, 110);
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(hostNotebookSetPageWindow(nb, page, inner));
  ASSERT_TRUE(hostNotebookSetTabText(nb, page, "~Page"));
  // Template 101 is marked hidden, so Titled finds the frame, and Collect its visible children,
  // only after this call.
  hostShowWindow(frame, true);
  QWidget* w = Titled("Frame");
  ASSERT_NE(w, nullptr);
  std::multimap<std::string, std::string> seen;
  Collect(QAccessible::queryAccessibleInterface(w), &seen);
  EXPECT_TRUE(Has(seen, QAccessible::Pane, "Page"));
  // The lambda runs only when the check fails, and then lists each role and name that was found.
  EXPECT_TRUE(Has(seen, QAccessible::Client, "Frame")) << [&] {
    std::string all;
    for (auto& [r, n] : seen) all += r + ":" + n + "\n";
    return all;
  }();
  EXPECT_TRUE(Has(seen, QAccessible::PageTab, "Page"));
  EXPECT_TRUE(Has(seen, QAccessible::PageTabList, "Page"));
  EXPECT_TRUE(Has(seen, QAccessible::EditableText, "Page"));
}

// Tabs cut off by a notebook too narrow for them (one whose dialog does not
// size it) are not in sight, and only the tab on top is selected.
TEST_F(A11y, ATabOutOfSightIsNotShowingAndOnlyTheTopOneIsSelected) {
  HWIN frame = keep(hostLoadDialog(hostDesktop(), nullptr, nullptr, mod, 101));
  ASSERT_NE(frame, nullptr);
  HWIN nb = hostDialogItem(frame, 103);
  for (const char* text : {"First", "Second", "Third", "Fourth"}) {
    PageId page = hostNotebookInsertPage(nb, kPageMajorTab, kPageLast);
    ASSERT_TRUE(hostNotebookSetTabText(nb, page, text));
  }
  hostShowWindow(frame, true);
  // Four tabs do not fit in 120 units. The notebook is narrowed after it is shown, and the pending
  // events are handled before any state is read.
  ASSERT_TRUE(hostSetWindowPos(nb, nullptr, 0, 0, 120, 200, kPosSize));
  hostProcessPending();
  QWidget* w = Titled("Frame");
  ASSERT_NE(w, nullptr);
  QAccessibleInterface* list = nullptr;
  std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(w)};
  // A depth-first search with its own stack, which ends at the first tab list. Unlike Collect it
  // does not leave out invisible nodes.
  while (!todo.empty() && list == nullptr) {
    QAccessibleInterface* node = todo.back();
    todo.pop_back();
    if (node->role() == QAccessible::PageTabList) list = node;
    for (int i = 0; i < node->childCount(); ++i) todo.push_back(node->child(i));
  }
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->childCount(), 4);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), "First");
  EXPECT_FALSE(list->child(0)->state().offscreen);
  EXPECT_TRUE(list->child(3)->state().offscreen);
  EXPECT_TRUE(list->child(0)->state().selected);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(list->child(i)->state().selected) << i;
  // The last page is the fourth tab, child 3. The same list interface is asked again afterwards,
  // so its states must be computed live and not kept from the first query.
  ASSERT_TRUE(hostNotebookTurnTo(nb, hostNotebookQueryPage(nb, kPageLast)));
  EXPECT_TRUE(list->child(3)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
}

TEST_F(A11y, EscapePressesCancelAndF1PressesHelp) {
  struct Case {
    uint32_t dialog;
    Qt::Key key;
    std::vector<std::pair<uint32_t, MsgParam>> got;
  };
  // The vectors are compared in order: for F1 in dialog 112 the help message with the dialog's id
  // must come before the command of its Help button, 419.
  for (const Case& c :
       {Case{112, Qt::Key_Escape, {{kMsgCommand, 401}}},
        Case{112, Qt::Key_F1, {{kMsgHelp, 112}, {kMsgCommand, 419}}},
        // Without a cancel button Escape is the cancel command.
        Case{105, Qt::Key_Escape, {{kMsgCommand, kDidCancel}}}}) {
    SCOPED_TRACE(std::to_string(c.dialog) + " " + std::to_string(c.key));
    HWIN d = keep(hostLoadDialog(hostDesktop(), nullptr, keyProc, mod, c.dialog));
    ASSERT_NE(d, nullptr);
    QWidget* w = Titled(c.dialog == 112 ? "New" : "Country");
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // Focus exists only in an active window, and the key below goes to the focus widget. Sending
    // it earlier could miss the control that has to react.
    ASSERT_TRUE(pumpUntil([w] { return QApplication::activeWindow() == w; }));
    g_got.clear();
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, c.key);
    hostProcessPending();
    EXPECT_EQ(g_got, c.got);
    // Destroyed inside the loop because the first two cases both open a dialog titled "New", and
    // Titled could otherwise return the earlier one. TearDown skips windows that are already gone.
    hostDestroyWindow(d);
    hostProcessPending();
  }
}

}  // namespace
