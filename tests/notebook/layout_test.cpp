// The notebook frame as a user sizes and steers it: every tab in sight, the
// pages and buttons following a larger frame, no frame smaller than its pages,
// the page keys from its buttons, Ctrl+W, and what its tabs tell a reader.
#include <QAccessible>
#include <QPushButton>
#include <QTabBar>

#include <string>
#include <vector>

#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

QTabBar* TabBar() { return WidgetOf(hwndLocaleNotebook)->findChild<QTabBar*>(); }

QRect InFrame(QWidget* w, const QRect& r) {
  QWidget* frame = WidgetOf(hwndLocaleNotebook);
  return QRect(w->mapTo(frame, r.topLeft()), r.size());
}

// Tab i as a screen reader is told of it.
QAccessibleInterface* TabNode(int i) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(TabBar());
  return list != nullptr ? list->child(i) : nullptr;
}

void ExpectEveryTabInSight(const std::vector<std::string>& texts) {
  QTabBar* bar = TabBar();
  ASSERT_NE(bar, nullptr);
  QWidget* frame = WidgetOf(hwndLocaleNotebook);
  ASSERT_EQ(bar->count(), static_cast<int>(texts.size()));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  EXPECT_EQ(list->childCount(), bar->count());
  int selected = 0;
  for (int i = 0; i < bar->count(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)));
    EXPECT_TRUE(frame->rect().contains(InFrame(bar, bar->tabRect(i))));
    QAccessibleInterface* tab = TabNode(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name).toStdString(), texts[i]);
    EXPECT_FALSE(tab->state().offscreen);
    EXPECT_FALSE(tab->state().invisible);
    EXPECT_EQ(tab->state().selected, i == bar->currentIndex());
    EXPECT_EQ(list->indexOfChild(tab), i);
    QRect on = tab->rect();
    EXPECT_TRUE(QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()).contains(on));
    if (tab->state().selected) ++selected;
  }
  EXPECT_EQ(selected, 1);
}

TEST(NotebookLayout, EveryTabIsInSightAtTheNormalSizeInBothLanguages) {
  struct Case {
    const char* linuxLocale;
    std::vector<std::string> tabs;
  } cases[] = {
      {"en_US.UTF-8",
       {"Country", "Collation", "Numeric", "Monetary", "Date", "Time", "Messages", "Advanced"}},
      {"de_DE.UTF-8",
       {"Land", "Sortierung", "Zahlen", "Währung", "Datum", "Uhrzeit", "Sprache", "Erweitert"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linuxLocale);
    Session session("", c.linuxLocale);
    DoubleClick(AddUserLocale(u"mine", u"de_DE"));
    hostProcessPending();
    ExpectEveryTabInSight(c.tabs);
    // Each turn moves the selection with the page on top.
    for (int page = 1; page < 8; ++page) {
      TurnTo(page);
      EXPECT_TRUE(TabNode(page)->state().selected);
      EXPECT_FALSE(TabNode(page - 1)->state().selected);
    }
    ExpectEveryTabInSight(c.tabs);
  }
}

struct Placed {
  QRect notebook;
  std::vector<QRect> buttons;  // Undo, Default, Help
  QSize page;
};

Placed Layout() {
  Placed p;
  p.notebook = WidgetOf(hwndNotebook)->geometry();
  for (uint32_t id : {kCmdUndo, kCmdDefault, kCmdNotebookHelp})
    p.buttons.push_back(Control(hwndLocaleNotebook, id)->geometry());
  p.page = WidgetOf(hostNotebookPageWindow(hwndNotebook, hostNotebookTopPage(hwndNotebook)))->size();
  return p;
}

TEST(NotebookLayout, LargerThePagesAndButtonsFollowSmallerThanThePagesIsRefused) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"de_DE"));
  hostProcessPending();
  QWidget* frame = WidgetOf(hwndLocaleNotebook);
  const QSize normal = frame->size();
  const Placed before = Layout();
  // The normal size is no smaller than the frame may be.
  EXPECT_LE(frame->minimumWidth(), normal.width());
  EXPECT_LE(frame->minimumHeight(), normal.height());

  frame->resize(1000, 600);
  hostProcessPending();
  ASSERT_EQ(frame->size(), QSize(1000, 600));
  const Placed larger = Layout();
  EXPECT_GT(larger.notebook.width(), before.notebook.width());
  EXPECT_GT(larger.notebook.height(), before.notebook.height());
  EXPECT_GT(larger.page.width(), before.page.width());
  EXPECT_GT(larger.page.height(), before.page.height());
  for (size_t i = 0; i < larger.buttons.size(); ++i) {
    SCOPED_TRACE(i);
    // The same room below each button as at the normal size, none covered.
    EXPECT_EQ(600 - larger.buttons[i].bottom(), normal.height() - before.buttons[i].bottom());
    EXPECT_GE(larger.buttons[i].top(), larger.notebook.bottom());
  }
  EXPECT_EQ(larger.buttons[0].left(), before.buttons[0].left());
  // Help keeps to the right edge.
  EXPECT_EQ(1000 - larger.buttons[2].right(), normal.width() - before.buttons[2].right());

  frame->resize(480, 380);
  hostProcessPending();
  EXPECT_GT(frame->width(), 480);
  EXPECT_GT(frame->height(), 380);
  const Placed smaller = Layout();
  // The page has the room its controls were laid out in, every tab and every
  // button is in sight.
  EXPECT_GE(smaller.page.width(), 560);
  EXPECT_GE(smaller.page.height(), 300);
  for (const QRect& button : smaller.buttons) {
    EXPECT_TRUE(frame->rect().contains(button));
    EXPECT_GE(button.top(), smaller.notebook.bottom());
  }
  EXPECT_TRUE(frame->rect().contains(smaller.notebook));
  ExpectEveryTabInSight(
      {"Country", "Collation", "Numeric", "Monetary", "Date", "Time", "Messages", "Advanced"});
}

// The page keys work wherever the focus is in the frame, its buttons
// included, and leave the focus on the tabs; Escape is ignored and Ctrl+W
// closes the notebook as its close button does, storing what was typed.
TEST(NotebookKeys, PageKeysFromTheButtonsAndCtrlWCloses) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"de_DE"));
  QWidget* frame = WidgetOf(hwndLocaleNotebook);
  // The main window's own activation, from its start, may still be on its
  // way; the notebook is the active window once it has arrived.
  for (int tries = 0; QApplication::activeWindow() != frame && tries < 200; ++tries) {
    frame->activateWindow();
    QTest::qWait(10);
  }
  ASSERT_EQ(QApplication::activeWindow(), frame);
  auto top = [] { return hostNotebookTopPage(hwndNotebook); };
  int turned = 0;
  for (uint32_t id : {kCmdUndo, kCmdDefault, kCmdNotebookHelp}) {
    SCOPED_TRACE(id);
    QWidget* button = Control(hwndLocaleNotebook, id);
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    PageId before = top();
    QTest::keyClick(button, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(top(), hostNotebookQueryPage(hwndNotebook, kPageNext, before));
    EXPECT_EQ(QApplication::focusWidget(), TabBar());
    EXPECT_TRUE(TabNode(TabBar()->currentIndex())->state().focused);
    ++turned;
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(top(), before);
  }
  EXPECT_EQ(turned, 3);

  TurnTo(0);
  TypeInto(hwndCountryWin, kListSeparator, "|");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(hostIsWindowVisible(hwndLocaleNotebook));
  EXPECT_EQ(noteBookInit, 0);
  EXPECT_EQ(PeerItem("mine", ListSeparator), "|");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

}  // namespace
