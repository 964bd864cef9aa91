// The window system on real widgets: messages, dialogs and controls, code
// pages, container, notebook, message boxes, menus and resources.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <vector>

#include "tests/window/fixture.h"
#include "host/kernel/fault.h"
#include "host/window/window_impl.h"

using namespace wintest;

namespace {

struct Seen {
  HWIN window;
  uint32_t msg;
  MsgParam p1, p2;
};
// Shared by the recording procedures and the helpers below. SetUp empties it, and tests clear it
// again just before a step whose messages they want to see alone.
std::vector<Seen> g_seen;

MsgResult recordingProc(HWIN w, uint32_t msg, MsgParam p1, MsgParam p2) {
  g_seen.push_back({w, msg, p1, p2});
  // Answered here because the default procedure posts a quit on a close request, which would end
  // the message loop in the middle of a test.
  if (msg == kMsgClose) return 0;  // the test decides when to end
  return hostDefWindowProc(w, msg, p1, p2);
}

MsgResult recordingDlgProc(HWIN w, uint32_t msg, MsgParam p1, MsgParam p2) {
  g_seen.push_back({w, msg, p1, p2});
  // Keeps commands and notices from the default dialog procedure, which would dismiss the dialog
  // on a button's command. They have already been recorded.
  if (msg == kMsgCommand || msg == kMsgControl) return 0;
  return hostDefDialogProc(w, msg, p1, p2);
}

// Returns the matching messages in order of arrival, repeats included, so callers can check both
// count and sequence. Unused filters are 0, so a recorded message numbered 0 would match them too.
std::vector<uint32_t> messages(uint32_t only1, uint32_t only2 = 0, uint32_t only3 = 0,
                               uint32_t only4 = 0) {
  std::vector<uint32_t> out;
  for (const Seen& s : g_seen)
    if (s.msg == only1 || s.msg == only2 || s.msg == only3 || s.msg == only4) out.push_back(s.msg);
  return out;
}

std::vector<uint16_t> notices(uint16_t id) {
  std::vector<uint16_t> out;
  for (const Seen& s : g_seen)
    if (s.msg == kMsgControl && paramLow(s.p1) == id) out.push_back(paramHigh(s.p1));
  return out;
}

class Window : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_seen.clear();
  }
  HWIN dialog(WindowProc proc = recordingDlgProc, uint32_t id = 105) {
    HWIN d = hostLoadDialog(hostDesktop(), nullptr, proc, mod, id);
    // An ASSERT cannot be used in a function that returns a value, so a failed load is reported
    // here and the test goes on with a null handle.
    EXPECT_NE(d, nullptr);
    return keep(d);
  }
};

}  // namespace

TEST_F(Window, ClientSeesCreationSizeCommandAndTimerInOrder) {
  ASSERT_TRUE(hostRegisterClass(conn, "TestClient", recordingProc, kClassSizeRedraw));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), 0, kFrameStandard, "TestClient", "Title",
                                    0, mod, 507, &client));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(hostQueryWindow(frame, kQwClient), client);
  EXPECT_EQ(hostQueryWindow(client, kQwFrame), frame);
  ASSERT_FALSE(g_seen.empty());
  // The client's creation message arrives while hostCreateFrame is still running, before any event
  // is handled. Style 0 leaves the frame hidden until the position call below shows it.
  EXPECT_EQ(g_seen.front().msg, kMsgCreate);
  EXPECT_FALSE(hostIsWindowVisible(frame));

  ASSERT_TRUE(hostSetWindowPos(frame, kPlaceTop, 20, 30, 300, 260,
                               kPosSize | kPosMove | kPosShow | kPosActivate));
  ASSERT_TRUE(pumpUntil([] { return !messages(kMsgSize).empty(); }));
  EXPECT_TRUE(hostIsWindowVisible(frame));

  // The menu bar comes from menu 507, with its mnemonics and accelerators.
  auto* mw = qobject_cast<QMainWindow*>(QApplication::activeWindow()
                                            ? QApplication::activeWindow()
                                            : QApplication::topLevelWidgets().front());
  QAction* newItem = nullptr;
  // The active window, or the first top-level widget, is only a starting value. The title decides,
  // since nothing promises that this frame is the active one or comes first in the list.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(top); m && m->windowTitle() == "Title") mw = m;
  ASSERT_NE(mw, nullptr);
  ASSERT_NE(mw->menuBar(), nullptr);
  QStringList titles;
  for (QAction* a : mw->menuBar()->actions()) {
    titles << a->text();
    if (a->menu())
      for (QAction* b : a->menu()->actions())
        if (b->text() == "&New...") newItem = b;
  }
  EXPECT_EQ(titles, (QStringList{"&Locale", "&Help"}));
  ASSERT_NE(newItem, nullptr);
  EXPECT_EQ(newItem->shortcut(), QKeySequence("Ctrl+N"));
  newItem->trigger();
  ASSERT_TRUE(pumpUntil([] { return !messages(kMsgCommand).empty(); }));

  // The timer keeps firing until it is stopped, so more than one tick may be recorded. The check
  // of the order below allows for that.
  ASSERT_TRUE(hostStartTimer(conn, client, 7, 5));
  ASSERT_TRUE(pumpUntil([] { return !messages(kMsgTimer).empty(); }));
  ASSERT_TRUE(hostStopTimer(conn, client, 7));

  std::vector<uint32_t> order = messages(kMsgCreate, kMsgSize, kMsgCommand, kMsgTimer);
  // Folds neighbouring repeats only: size, size, command, timer, timer becomes size, command,
  // timer. A size message that came after the command would remain and fail the comparison, so the
  // order is still tested.
  order.erase(std::unique(order.begin(), order.end()), order.end());
  EXPECT_EQ(order, (std::vector<uint32_t>{kMsgCreate, kMsgSize, kMsgCommand, kMsgTimer}));
  for (const Seen& s : g_seen) {
    if (s.msg == kMsgCommand) {
      EXPECT_EQ(s.p1, 501);
      EXPECT_EQ(s.p2, static_cast<MsgParam>(kCmdSrcMenu));
    }
    if (s.msg == kMsgTimer) {
      EXPECT_EQ(s.p1, 7);
    }
  }

  // Closing the frame reaches the client's procedure.
  mw->close();
  // One close in the client's record, and since recordingProc answers it without the default
  // processing, the frame still exists for the explicit destroy that follows.
  EXPECT_EQ(messages(kMsgClose).size(), 1u);
  EXPECT_TRUE(hostDestroyWindow(frame));
  EXPECT_FALSE(hostIsWindow(client));
  EXPECT_EQ(messages(kMsgDestroy).size(), 1u);
}

TEST_F(Window, PostedQuitEndsTheLoopAndSentMessagesAnswerAtOnce) {
  ASSERT_TRUE(hostRegisterClass(conn, "TestClient", recordingProc, 0));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), 0, kFrameTitleBar, "TestClient", "T", 0,
                                    nullptr, 0, &client));
  ASSERT_NE(frame, nullptr);
  g_seen.clear();
  hostSendMessage(client, kMsgUser + 1, 5, 6);
  // No loop runs between the call and this check, so a sent message has to reach the procedure
  // directly. The record was cleared to leave out the messages of creation.
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].msg, kMsgUser + 1);
  hostPostMessage(client, kMsgUser + 2, 1, 2);
  // Posted after the user message, so the first hostGetMessage must still return that message with
  // true. The next returns false with kMsgQuit.
  hostPostQuit(conn);
  QueueMsg m{};
  ASSERT_TRUE(hostGetMessage(conn, &m));
  EXPECT_EQ(m.msg, kMsgUser + 2);
  // Taking a message from the queue does not deliver it. It reaches the client's procedure only
  // through this call.
  hostDispatchMessage(conn, &m);
  EXPECT_EQ(g_seen.back().msg, kMsgUser + 2);
  EXPECT_FALSE(hostGetMessage(conn, &m));
  EXPECT_EQ(m.msg, kMsgQuit);
  // The default processing of a close request posts the quit.
  hostDefWindowProc(client, kMsgClose, 0, 0);
  EXPECT_FALSE(hostGetMessage(conn, &m));
}

TEST_F(Window, DialogFromTheModuleShowsItsControlsById) {
  HWIN d = dialog();
  EXPECT_TRUE(hostIsWindowVisible(d));
  char title[64];
  hostQueryWindowText(d, title, sizeof title);
  EXPECT_STREQ(title, "Country");
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(messages(kMsgInitDialog).size(), 1u);

  struct Case {
    uint32_t id;
    const char* kind;
    WinPos pos;
    const char* text;
  };
  // Places, sizes and texts repeat template 105 in the fixture. One text differs from the
  // template: the spin button is given an empty string there but reads "0", because it starts with
  // a value.
  const Case cases[] = {
      {201, "static", {10, 12, 120, 18}, "~Locale name:"},
      {202, "entry", {140, 10, 200, 22}, ""},
      {301, "combo", {140, 40, 200, 22}, ""},
      {302, "listbox", {10, 70, 200, 90}, ""},
      {303, "spin", {140, 100, 80, 22}, "0"},
      {304, "check", {10, 130, 200, 20}, "~Leading zero"},
      {305, "radio", {10, 150, 200, 20}, "Before"},
      {1, "button", {10, 220, 80, 26}, "OK"},
      {307, "group", {5, 5, 350, 250}, "Separators"},
      {308, "mle", {10, 70, 340, 120}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HWIN item = hostDialogItem(d, c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(hostQueryWindowId(item), c.id);
    WinPos p{};
    ASSERT_TRUE(hostQueryWindowPos(item, &p));
    EXPECT_EQ(p.x, c.pos.x);
    EXPECT_EQ(p.y, c.pos.y);
    EXPECT_EQ(p.cx, c.pos.cx);
    EXPECT_EQ(p.cy, c.pos.cy);
    char buf[64];
    hostQueryItemText(d, c.id, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text);
    EXPECT_TRUE(hostIsWindowVisible(item));
  }
  EXPECT_EQ(hostDialogItem(d, 9999), nullptr);

  // What the user sees: a label with its mnemonic, a check box, a group frame.
  QDialog* none = nullptr;
  (void)none;
  QWidget* top = nullptr;
  // The widget tree is searched by title, independently of the host's handles, so this half of the
  // test shows what is on screen and not what the host reports.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Country") top = w;
  ASSERT_NE(top, nullptr);
  QStringList labels, checks, groups;
  for (auto* l : top->findChildren<QLabel*>()) labels << l->text();
  for (auto* c : top->findChildren<QCheckBox*>()) checks << c->text();
  for (auto* g : top->findChildren<QGroupBox*>()) groups << g->title();
  EXPECT_TRUE(labels.contains("&Locale name:"));
  EXPECT_EQ(checks, QStringList{"&Leading zero"});
  EXPECT_EQ(groups, QStringList{"Separators"});
  // The label's mnemonic leads to the entry field after it.
  for (auto* l : top->findChildren<QLabel*>())
    if (l->text() == "&Locale name:") {
      // qobject_cast gives null both for a label without a buddy and for a buddy of another class,
      // so one check covers both.
      EXPECT_NE(qobject_cast<QLineEdit*>(l->buddy()), nullptr);
    }

  // A hidden template stays hidden; a page dialog loads under a notebook.
  HWIN frame = keep(hostLoadDialog(hostDesktop(), nullptr, nullptr, mod, 101));
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(hostIsWindowVisible(frame));
  EXPECT_EQ(hostLoadDialog(hostDesktop(), nullptr, nullptr, mod, 4711), nullptr);
  // Dialog 105 has just loaded without trouble, so a null result now comes from the fault and not
  // from the template.
  hostArmFault(FaultPoint::LoadDialog, 1);
  EXPECT_EQ(hostLoadDialog(hostDesktop(), nullptr, nullptr, mod, 105), nullptr);
  hostClearFaults();
}

TEST_F(Window, TextsCrossInTheQueueCodepage) {
  HWIN d = dialog();
  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Country") top = w;
  ASSERT_NE(top, nullptr);
  QLineEdit* entry = nullptr;
  // Widgets carry no control id that the test could look for, so entry 202 is recognised by its
  // rectangle in the template. Changing that rectangle in the fixture means changing it here too.
  for (auto* e : top->findChildren<QLineEdit*>())
    if (e->geometry() == QRect(140, 10, 200, 22)) entry = e;
  ASSERT_NE(entry, nullptr);

  struct Case {
    uint32_t codepage;
    const char* bytes;
    const char16_t* shown;
  };
  // The literals are split after a hex escape where a letter such as "e" follows, because the
  // compiler would otherwise read that letter as one more hex digit.
  const Case cases[] = {
      {850, "Gr\x81\xE1" "e \x9B", u"Grüße ø"},
      {1208, "Gr\xC3\xBC\xC3\x9F" "e", u"Grüße"},
      {862, "\x80\x81", u"אב"},
      {437, "\x84", u"ä"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codepage);
    ASSERT_TRUE(hostSetQueueCodepage(queue, c.codepage));
    EXPECT_EQ(hostQueryQueueCodepage(queue), c.codepage);
    // Cleared in each round, after the code page is changed, so the one notice expected below
    // belongs to this text alone.
    g_seen.clear();
    ASSERT_TRUE(hostSetItemText(d, 202, c.bytes));
    // The change is reported within the call that set the text.
    EXPECT_EQ(notices(202), std::vector<uint16_t>{kEntryChange});
    EXPECT_EQ(entry->text(), QString::fromUtf16(c.shown));
    char back[64];
    size_t n = hostQueryItemText(d, 202, back, sizeof back);
    // Lengths count bytes of the code page, not characters: the five letters of the second row
    // take 7 bytes in code page 1208, because two of them need two bytes each.
    EXPECT_EQ(n, strlen(c.bytes));
    EXPECT_STREQ(back, c.bytes);
    EXPECT_EQ(hostQueryItemTextLength(d, 202), strlen(c.bytes));
  }
  // Short buffers cut at whole characters.
  ASSERT_TRUE(hostSetQueueCodepage(queue, 1208));
  hostSetItemText(d, 202, "a\xC3\xBC" "b");
  // Three bytes leave room for two and the terminator. After "a" only one byte is free, but the
  // next letter needs two, so it is left out whole and the length returned is 1.
  char small[3];
  EXPECT_EQ(hostQueryItemText(d, 202, small, sizeof small), 1u);
  EXPECT_STREQ(small, "a");
  // A code page that is refused leaves the one set before in force.
  EXPECT_FALSE(hostSetQueueCodepage(queue, 99999));
  EXPECT_EQ(hostQueryQueueCodepage(queue), 1208u);

  // Typing is reported as a change too; the text limit holds.
  g_seen.clear();
  entry->clear();
  // The field's limit is 30, from the template, so 10 of the 40 characters are dropped. The widget
  // is used directly here, which shows that the limit sits in the control and not in
  // hostSetItemText.
  entry->insert(QString(40, u'x'));
  char typed[64];
  EXPECT_EQ(hostQueryItemText(d, 202, typed, sizeof typed), 30u);
  EXPECT_FALSE(notices(202).empty());
}

TEST_F(Window, ResourceTextsAreConvertedWhenLoaded) {
  char buf[256];
  ASSERT_TRUE(hostSetQueueCodepage(queue, 850));
  // The module file is UTF-8, and the text is converted for the queue at loading: five characters
  // become five bytes in code page 850.
  EXPECT_EQ(hostLoadString(mod, 3001, buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "Gr\x81\xE1" "e");
  EXPECT_EQ(hostLoadString(mod, 3002, buf, sizeof buf), strlen("Tab\tand \"quotes\""));
  EXPECT_STREQ(buf, "Tab\tand \"quotes\"");
  EXPECT_EQ(hostLoadString(mod, 3001, buf, 3), 2u);
  EXPECT_STREQ(buf, "Gr");
  // An unknown string gives length 0 and also an empty buffer, so the text of the call before does
  // not remain in it.
  EXPECT_EQ(hostLoadString(mod, 4242, buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");

  const char* list850 = hostLoadList(mod, 2001);
  ASSERT_NE(list850, nullptr);
  EXPECT_STREQ(list850, "K\x84se");
  EXPECT_STREQ(list850 + strlen(list850) + 1, "de");
  EXPECT_EQ(hostLoadList(mod, 2001), list850);  // the same copy while the code page stays
  ASSERT_TRUE(hostSetQueueCodepage(queue, 1208));
  // Another code page gets a copy of its own. The pointer from before stays valid and keeps its
  // old bytes, so a caller may hold on to it across the change.
  const char* listUtf8 = hostLoadList(mod, 2001);
  EXPECT_STREQ(listUtf8, "K\xC3\xA4se");
  EXPECT_STREQ(list850, "K\x84se");  // earlier lists stay as they were

  const char* tabs = hostLoadList(mod, 2003);
  ASSERT_NE(tabs, nullptr);
  std::vector<std::string> items;
  // A list is a run of zero-terminated strings closed by an empty one. Each step passes one string
  // and its terminator, and the empty string ends the loop.
  for (const char* p = tabs; *p; p += strlen(p) + 1) items.push_back(p);
  EXPECT_EQ(items, (std::vector<std::string>{"Country", "Collation", "Numeric"}));
  EXPECT_EQ(hostLoadList(mod, 2999), nullptr);

  HPOINTER ptr = hostLoadPointer(hostDesktop(), mod, 20);
  ASSERT_NE(ptr, nullptr);
  EXPECT_TRUE(hostDestroyPointer(ptr));
  // Pointer 21 is declared but its file does not exist, while 22 is not declared at all. Both give
  // null.
  EXPECT_EQ(hostLoadPointer(hostDesktop(), mod, 21), nullptr);
  EXPECT_EQ(hostLoadPointer(hostDesktop(), mod, 22), nullptr);

  // The error paths of the program fail at these operations.
  struct Fault {
    FaultPoint op;
    std::function<bool()> fails;
  };
  // Each entry asks for something that would otherwise load or be created, so the failure has to
  // come from the fault. The calls are wrapped in lambdas because they must run after the fault is
  // armed, not while the table is built.
  const Fault faults[] = {
      {FaultPoint::LoadString, [&] { return hostLoadString(mod, 3000, buf, sizeof buf) == 0; }},
      {FaultPoint::LoadList, [&] { return hostLoadList(mod, 2003) == nullptr; }},
      {FaultPoint::LoadPointer, [&] { return hostLoadPointer(hostDesktop(), mod, 20) == nullptr; }},
      {FaultPoint::LoadMenu, [&] { return hostLoadMenu(nullptr, mod, 500) == nullptr; }},
      {FaultPoint::CreateFrame,
       [&] { return hostCreateFrame(hostDesktop(), 0, 0, nullptr, "", 0, nullptr, 0, nullptr) == nullptr; }},
      {FaultPoint::CreateContainer,
       [&] {
         return hostCreateWindow(hostDesktop(), kClassContainer, "", 0, 0, 0, 0, 0, nullptr,
                                 kPlaceBottom, 600) == nullptr;
       }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(hostFaultPointName(f.op));
    hostArmFault(f.op, 1);
    EXPECT_TRUE(f.fails());
    // Cleared in each round, so that a fault left over cannot make the next row pass for the wrong
    // reason.
    hostClearFaults();
  }
}

TEST_F(Window, ListComboSpinAndCheckOperations) {
  HWIN d = dialog();
  // List box: end and sorted inserts, selection, texts, count.
  EXPECT_EQ(hostListInsert(d, 302, kListEnd, "pear"), 0);
  EXPECT_EQ(hostListInsert(d, 302, kListEnd, "apple"), 1);
  // The sorted insert goes before the first entry that sorts after it. "pear" is at 0, so the list
  // becomes banana, pear, apple, although it was not in order before. That is why item 2 reads
  // "apple" below.
  EXPECT_EQ(hostListInsert(d, 302, kListSortAscending, "banana"), 0);
  EXPECT_EQ(hostListCount(d, 302), 3);
  EXPECT_EQ(hostListSelection(d, 302), kListNone);
  g_seen.clear();
  ASSERT_TRUE(hostListSelect(d, 302, 2));
  EXPECT_EQ(notices(302), std::vector<uint16_t>{kListSelect});
  EXPECT_EQ(hostListSelection(d, 302), 2);
  EXPECT_EQ(hostListCursor(d, 302), 2);
  char text[32];
  EXPECT_EQ(hostListItemText(d, 302, 2, text, sizeof text), 5u);
  EXPECT_STREQ(text, "apple");
  EXPECT_EQ(hostListItemTextLength(d, 302, 0), 6u);
  // An index past the end gives length 0 and is no error.
  EXPECT_EQ(hostListItemText(d, 302, 7, text, sizeof text), 0u);
  ASSERT_TRUE(hostListDeleteAll(d, 302));
  EXPECT_EQ(hostListCount(d, 302), 0);

  // Drop-down list: inserting chooses nothing; choosing reports it.
  g_seen.clear();
  for (const char* s : {"de_DE", "en_US", "fr_FR"}) hostListInsert(d, 301, kListEnd, s);
  // Filling the list must neither choose an entry nor send a notice. Otherwise a program would
  // take its own set-up for a choice of the user.
  EXPECT_EQ(hostListSelection(d, 301), kListNone);
  EXPECT_TRUE(notices(301).empty());
  ASSERT_TRUE(hostListSelect(d, 301, 1));
  EXPECT_EQ(notices(301), std::vector<uint16_t>{kComboSelect});
  hostQueryItemText(d, 301, text, sizeof text);
  EXPECT_STREQ(text, "en_US");
  EXPECT_EQ(hostListSelection(d, 301), 1);
  // Editable combination box: its own text, reported as an entry change.
  g_seen.clear();
  hostSetItemText(d, 311, "typed");
  hostQueryItemText(d, 311, text, sizeof text);
  EXPECT_STREQ(text, "typed");
  EXPECT_EQ(notices(311), std::vector<uint16_t>{kComboEntryChange});

  // Spin button over a text array, then over a range.
  const char* digits[] = {"0", "1", "2", "3", "4"};
  // Over an array the current value is an index: 3 shows the text at place 3, and 5 is refused
  // because five texts have the indexes 0 to 4.
  ASSERT_TRUE(hostSpinSetArray(d, 303, digits, 5));
  g_seen.clear();
  ASSERT_TRUE(hostSpinSetCurrent(d, 303, 3));
  EXPECT_EQ(notices(303), std::vector<uint16_t>{kSpinChange});
  EXPECT_EQ(hostSpinQueryCurrent(d, 303), 3);
  hostQueryItemText(d, 303, text, sizeof text);
  EXPECT_STREQ(text, "3");
  EXPECT_FALSE(hostSpinSetCurrent(d, 303, 5));
  const char* names[] = {"Metric", "U.S."};
  ASSERT_TRUE(hostSpinSetArray(d, 303, names, 2));
  hostSpinSetCurrent(d, 303, 1);
  hostQueryItemText(d, 303, text, sizeof text);
  EXPECT_STREQ(text, "U.S.");
  // Over a range the current value is the number itself, so 15 is both the value returned and the
  // text shown.
  ASSERT_TRUE(hostSpinSetRange(d, 303, 10, 20));
  hostSpinSetCurrent(d, 303, 15);
  EXPECT_EQ(hostSpinQueryCurrent(d, 303), 15);
  hostQueryItemText(d, 303, text, sizeof text);
  EXPECT_STREQ(text, "15");

  // Check box and radio buttons; the group can be left with none checked.
  struct Check {
    uint32_t id;
    int set;
    int seen305, seen306;
  };
  // The rows build on each other: checking 306 unchecks 305, and unchecking 306 then leaves the
  // group with nothing checked. The last row shows that such a group can be used again.
  const Check checks[] = {{305, 1, 1, 0}, {306, 1, 0, 1}, {306, 0, 0, 0}, {305, 1, 1, 0}};
  for (const Check& c : checks) {
    ASSERT_TRUE(hostSetCheck(d, c.id, c.set));
    EXPECT_EQ(hostQueryCheck(d, 305), c.seen305);
    EXPECT_EQ(hostQueryCheck(d, 306), c.seen306);
  }
  hostSetCheck(d, 304, 1);
  EXPECT_EQ(hostQueryCheck(d, 304), 1);
  EXPECT_FALSE(hostSetCheck(d, 302, 1));

  // Enable, show, alignment, font.
  ASSERT_TRUE(hostEnableItem(d, 202, false));
  EXPECT_FALSE(hostIsWindowEnabled(hostDialogItem(d, 202)));
  ASSERT_TRUE(hostShowItem(d, 308, false));
  EXPECT_FALSE(hostIsWindowVisible(hostDialogItem(d, 308)));
  ASSERT_TRUE(hostSetItemAlignment(d, 310, kAlignRight));
  EXPECT_EQ(hostQueryItemAlignment(d, 310), kAlignRight);
  // A font is given as its size, a dot and the face name. A name without a size is refused at the
  // end of this test.
  ASSERT_TRUE(hostSetItemFont(d, 202, "14.DejaVu Sans"));
  char font[64];
  hostQueryFont(hostDialogItem(d, 202), font, sizeof font);
  EXPECT_STREQ(font, "14.DejaVu Sans");
  HPS ps = hostGetPS(hostDialogItem(d, 202));
  FontMetrics fm{};
  ASSERT_TRUE(hostQueryFontMetrics(ps, &fm));
  // The size is in tenths of a point, so 14 points read as 140.
  EXPECT_EQ(fm.nominalPointSize, 140);
  EXPECT_NE(fm.scripts & kFontLatin, 0u);
  hostReleasePS(ps);
  EXPECT_FALSE(hostSetItemFont(d, 202, "Times"));
}

// A sorted insert goes before the first entry that sorts after its text,
// however the list was filled; the host's search by halves in a list it
// knows to be in order must find the same place.
TEST_F(Window, SortedInsertsGoBeforeTheFirstEntryThatSortsAfter) {
  // Asc and Desc are sorted inserts, End and At0 insert at the end and at the front, Del0 deletes
  // the first entry. Clear and Del0 ignore the step's text.
  enum Op { Asc, Desc, End, At0, Del0, Clear };
  struct Step {
    Op op;
    const char* text;
  };
  const std::vector<std::vector<Step>> cases = {
      {{Asc, "m"}, {Asc, "c"}, {Asc, "x"}, {Asc, "c"}, {Asc, "a"}, {Asc, "z"}, {Asc, "n"}},
      {{Desc, "m"}, {Desc, "c"}, {Desc, "x"}, {Desc, "m"}, {Desc, "z"}, {Desc, "a"}},
      // Order broken by an insert at the end, at the front, by the other order.
      {{Asc, "b"}, {Asc, "d"}, {End, "a"}, {Asc, "c"}, {Asc, "e"}, {Asc, "a"}},
      {{Asc, "b"}, {Asc, "d"}, {At0, "z"}, {Asc, "c"}, {Asc, "y"}},
      {{Asc, "b"}, {Asc, "d"}, {Asc, "f"}, {Desc, "c"}, {Asc, "e"}, {Desc, "a"}},
      // Kept by a delete and by an end insert that stays in order, reset by clearing.
      {{End, "a"}, {End, "c"}, {Asc, "b"}, {Del0, ""}, {Asc, "a"}, {End, "d"}, {Asc, "bb"}},
      {{Asc, "k"}, {Asc, "b"}, {Clear, ""}, {Desc, "b"}, {Desc, "k"}, {End, "a"}, {Desc, "c"}},
  };
  HWIN d = dialog();
  for (uint32_t id : {302u, 301u}) {  // a list box and a drop-down list
    for (size_t n = 0; n < cases.size(); ++n) {
      SCOPED_TRACE("list " + std::to_string(id) + ", case " + std::to_string(n));
      ASSERT_TRUE(hostListDeleteAll(d, id));
      std::vector<std::string> model;
      for (const Step& step : cases[n]) {
        std::string t = step.text;
        // The plain rule, searched from the front so that it also holds for lists out of order.
        // From b, d, a an ascending "c" goes before "d" and gives b, c, d, a; "e" finds nothing
        // after it and goes last. The comparison is strict, so equal texts keep their order of
        // insertion.
        auto firstAfter = [&](bool ascending) {
          for (size_t i = 0; i < model.size(); ++i)
            if (ascending ? t < model[i] : t > model[i]) return i;
          return model.size();
        };
        switch (step.op) {
          case Asc:
            model.insert(model.begin() + firstAfter(true), t);
            hostListInsert(d, id, kListSortAscending, step.text);
            break;
          case Desc:
            model.insert(model.begin() + firstAfter(false), t);
            hostListInsert(d, id, kListSortDescending, step.text);
            break;
          case End:
            model.push_back(t);
            hostListInsert(d, id, kListEnd, step.text);
            break;
          case At0:
            model.insert(model.begin(), t);
            hostListInsert(d, id, 0, step.text);
            break;
          case Del0:
            model.erase(model.begin());
            hostListDelete(d, id, 0);
            break;
          case Clear:
            model.clear();
            hostListDeleteAll(d, id);
            break;
        }
        std::vector<std::string> shown;
        for (int i = 0; i < hostListCount(d, id); ++i) {
          char text[16];
          hostListItemText(d, id, i, text, sizeof text);
          shown.push_back(text);
        }
        // Compared after each step and not once per case, so a wrong place shows at the insert
        // that caused it, before later inserts can cover it.
        ASSERT_EQ(shown, model);
      }
    }
  }
  hostListDeleteAll(d, 301);
  hostListDeleteAll(d, 302);
}

TEST_F(Window, ButtonsSendCommandsAndTheDefaultProcedureDismisses) {
  // With no procedure given, the default one gets the button's command. It dismisses the dialog
  // and hands the button's id, 1 for OK, to hostProcessDialog as the result.
  HWIN d = dialog(nullptr);
  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Country") top = w;
  ASSERT_NE(top, nullptr);
  QPushButton* ok = nullptr;
  for (auto* b : top->findChildren<QPushButton*>())
    if (b->text() == "OK") ok = b;
  ASSERT_NE(ok, nullptr);
  // Queued first because hostProcessDialog runs its own loop and returns only when the dialog is
  // dismissed. Passing the button as context drops the call if the button is gone by then.
  QTimer::singleShot(0, ok, [ok] { ok->click(); });
  EXPECT_EQ(hostProcessDialog(d), 1);
  EXPECT_FALSE(hostIsWindowVisible(d));
  // A template that cannot be loaded gives -1, which differs from the id of any button in the
  // fixture's dialogs.
  EXPECT_EQ(hostDialogBox(hostDesktop(), nullptr, nullptr, mod, 4711), -1);
}

namespace {
std::vector<std::string> g_chain;
// The procedure that was in place before. subclassProc hands everything on through it, so it must
// be set before a message can arrive at the subclassed window.
WindowProc g_previous = nullptr;
bool g_passOn = true;
MsgResult subclassProc(HWIN w, uint32_t msg, MsgParam p1, MsgParam p2) {
  if (msg == kMsgButtonDown) g_chain.push_back("down " + std::to_string(p1));
  // Returning here keeps the press from the control. It is still noted in g_chain, which shows
  // that the subclass is called first in both cases.
  if (msg == kMsgButtonDown && !g_passOn) return 0;
  return g_previous(w, msg, p1, p2);
}
}  // namespace

TEST_F(Window, SubclassSeesThePressBeforeTheControl) {
  HWIN d = dialog();
  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Country") top = w;
  QLineEdit* entry = nullptr;
  for (auto* e : top->findChildren<QLineEdit*>())
    if (e->geometry() == QRect(140, 10, 200, 22)) entry = e;
  ASSERT_NE(entry, nullptr);
  g_previous = hostSubclassWindow(hostDialogItem(d, 202), subclassProc);
  ASSERT_NE(g_previous, nullptr);
  hostSetItemText(d, 202, "abcdef");

  struct Case {
    bool passOn;
    bool cursorMoves;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.passOn);
    g_chain.clear();
    g_passOn = c.passOn;
    // Starts the cursor behind the last of the six letters. The press, three pixels from the left
    // edge, moves it to 0 if the control gets it, and it stays at 6 if not.
    entry->setCursorPosition(6);
    QPoint at(3, entry->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, entry->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, entry->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(entry, &press);
    QApplication::sendEvent(entry, &release);
    EXPECT_EQ(g_chain, std::vector<std::string>{"down 1"});
    // The control's own processing puts the cursor where the user pressed.
    EXPECT_EQ(entry->cursorPosition() == 0, c.cursorMoves);
  }
}

TEST_F(Window, NotebookPagesTabsAndTurning) {
  HWIN frame = keep(hostLoadDialog(hostDesktop(), nullptr, recordingDlgProc, mod, 101));
  ASSERT_NE(frame, nullptr);
  HWIN nb = hostDialogItem(frame, 103);
  ASSERT_NE(nb, nullptr);
  const char* tabs[] = {"~Country", "Collation", "Numeric"};
  std::vector<PageId> pages;
  std::vector<HWIN> windows;
  for (const char* t : tabs) {
    // The page dialog is created with the notebook as both parent and owner, before the page that
    // will hold it exists. hostNotebookSetPageWindow joins the two.
    HWIN page = hostLoadDialog(nb, nb, recordingDlgProc, mod, 110);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(hostQueryWindow(page, kQwParent), nb);
    PageId id = hostNotebookInsertPage(nb, kPageMajorTab | kPageAutoSize | kPageStatusText, kPageLast);
    // 0 is never a page's id. hostNotebookQueryPage returns it for "no such page", as the query
    // after the last page shows.
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(hostNotebookSetTabText(nb, id, t));
    ASSERT_TRUE(hostNotebookSetStatusText(nb, id, (std::string("Page of ") + t).c_str()));
    ASSERT_TRUE(hostNotebookSetPageWindow(nb, id, page));
    pages.push_back(id);
    windows.push_back(page);
  }
  ASSERT_TRUE(hostNotebookSetTabSize(nb, kTabMajor, 108, 36));
  EXPECT_EQ(hostNotebookPageCount(nb), 3);
  // The first page inserted is on top without any turn, and adding more pages does not change
  // that.
  EXPECT_EQ(hostNotebookTopPage(nb), pages[0]);
  EXPECT_EQ(hostNotebookQueryPage(nb, kPageFirst), pages[0]);
  EXPECT_EQ(hostNotebookQueryPage(nb, kPageNext, pages[0]), pages[1]);
  EXPECT_EQ(hostNotebookQueryPage(nb, kPageNext, pages[2]), 0u);
  EXPECT_EQ(hostNotebookPageWindow(nb, pages[1]), windows[1]);

  hostShowWindow(frame, true);
  g_seen.clear();
  ASSERT_TRUE(hostNotebookTurnTo(nb, pages[2]));
  // Turning is announced before selected, so an owner hears of the change while the old page is
  // still the current one. The order is part of the check.
  EXPECT_EQ(notices(103), (std::vector<uint16_t>{kNotebookPageTurning, kNotebookPageSelected}));
  EXPECT_EQ(hostNotebookTopPage(nb), pages[2]);
  EXPECT_TRUE(hostIsWindowVisible(windows[2]));
  EXPECT_FALSE(hostIsWindowVisible(windows[0]));

  QTabBar* bar = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Frame") bar = w->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->tabText(0), "&Country");
  EXPECT_EQ(bar->count(), 3);
  // A user's click on a tab reports the turn before it happens.
  g_seen.clear();
  // Changing the tab on the widget takes the way of a user's click, not that of
  // hostNotebookTurnTo, and has to give the same two notices in the same order.
  bar->setCurrentIndex(1);
  EXPECT_EQ(notices(103), (std::vector<uint16_t>{kNotebookPageTurning, kNotebookPageSelected}));
  EXPECT_EQ(hostNotebookTopPage(nb), pages[1]);
  QStringList statuses;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Frame")
      for (auto* l : w->findChildren<QLabel*>()) statuses << l->text();
  EXPECT_TRUE(statuses.contains("Page of Collation"));
}

namespace {
std::vector<std::pair<uint16_t, ContainerRecord*>> g_cnrNotices;
MsgResult cnrOwnerProc(HWIN w, uint32_t msg, MsgParam p1, MsgParam p2) {
  // For container 600 the second parameter points to a notice structure. Just the record pointer
  // is kept, and it is null when the notice concerns no record.
  if (msg == kMsgControl && paramLow(p1) == 600)
    g_cnrNotices.push_back({paramHigh(p1), reinterpret_cast<const ContainerNotice*>(p2)->record});
  return hostDefWindowProc(w, msg, p1, p2);
}

// The texts have to come from malloc, because the container releases them when records are removed
// with kCnrFreeTexts, and the test itself frees one with free.
char* copy(const char* s) {
  char* p = static_cast<char*>(malloc(strlen(s) + 1));
  strcpy(p, s);
  return p;
}
}  // namespace

TEST_F(Window, ContainerRecordsAndNotifications) {
  ASSERT_TRUE(hostRegisterClass(conn, "CnrOwner", cnrOwnerProc, 0));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), kStyleVisible, kFrameTitleBar, "CnrOwner",
                                    "Cnr", 0, nullptr, 0, &client));
  ASSERT_NE(frame, nullptr);
  hostSetWindowPos(frame, nullptr, 0, 0, 400, 300, kPosSize | kPosShow);
  HWIN cnr = hostCreateWindow(client, kClassContainer, "", kStyleVisible | kCnrAutoPosition |
                              kCnrSingleSelect, 0, 0, 400, 300, client, kPlaceBottom, 600);
  ASSERT_NE(cnr, nullptr);
  // The container's owner is the client window, so its notices reach cnrOwnerProc, which looks for
  // id 600.
  EXPECT_EQ(hostWindowFromId(client, 600), cnr);
  HPOINTER icon = hostLoadPointer(hostDesktop(), mod, 20);

  std::vector<ContainerRecord*> recs;
  for (const char* name : {"de_DE", "en_US", "fr_FR"}) {
    ContainerRecord* r = hostCnrAllocRecords(cnr, 16, 1);
    ASSERT_NE(r, nullptr);
    r->iconText = copy(name);
    r->text = copy("text");
    r->name = copy("name");
    // All three records share one icon. Removing records frees their texts but not the icon, so it
    // is destroyed once, at the end, when no record uses it any more.
    r->icon = icon;
    ASSERT_TRUE(hostCnrInsertRecord(cnr, r, kCnrLast));
    recs.push_back(r);
  }
  EXPECT_TRUE(hostCnrSetView(cnr, kCnrIconView));
  EXPECT_TRUE(hostCnrArrange(cnr));
  EXPECT_EQ(hostCnrCount(cnr), 3);
  EXPECT_EQ(hostCnrQueryRecord(cnr, nullptr, kCnrFirst), recs[0]);
  EXPECT_EQ(hostCnrQueryRecord(cnr, nullptr, kCnrLast), recs[2]);
  EXPECT_EQ(hostCnrQueryRecord(cnr, recs[0], kCnrNext), recs[1]);
  EXPECT_EQ(hostCnrQueryEmphasis(cnr, nullptr, kEmphSelected), nullptr);
  ASSERT_TRUE(hostCnrSetEmphasis(cnr, recs[1], true, kEmphSelected));
  EXPECT_EQ(hostCnrQueryEmphasis(cnr, nullptr, kEmphSelected), recs[1]);
  // Selecting a second record takes the emphasis from the first, because the container was created
  // with kCnrSingleSelect.
  ASSERT_TRUE(hostCnrSetEmphasis(cnr, recs[2], true, kEmphSelected));
  EXPECT_EQ(hostCnrQueryEmphasis(cnr, nullptr, kEmphSelected), recs[2]);  // single selection

  QListWidget* view = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Cnr") view = w->findChild<QListWidget*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->count(), 3);
  EXPECT_EQ(view->item(0)->text(), "de_DE");
  EXPECT_FALSE(view->item(0)->icon().isNull());
  // Changed fields show after an invalidate.
  free(recs[0]->iconText);
  recs[0]->iconText = copy("de_AT");
  // The container is not told when a program writes to a record's fields. The view takes the new
  // text only from this call.
  hostCnrInvalidate(cnr, recs[0]);
  EXPECT_EQ(view->item(0)->text(), "de_AT");

  // A double click enters the record under the pointer; a context menu names it.
  hostProcessPending();
  // Item places are known only after the view has been laid out, which is why pending events are
  // handled first.
  QPoint at = view->visualItemRect(view->item(1)).center();
  QWidget* vp = view->viewport();
  g_cnrNotices.clear();
  // The sequence a toolkit delivers for a double click: press, release, double click, release.
  // Enter has to be reported exactly once for it, for the record under the pointer.
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, at, vp->mapToGlobal(at), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
  std::vector<ContainerRecord*> entered;
  for (auto& n : g_cnrNotices)
    if (n.first == kCnrEnter) entered.push_back(n.second);
  EXPECT_EQ(entered, std::vector<ContainerRecord*>{recs[1]});

  struct Menu {
    QPoint pos;
    ContainerRecord* record;
  };
  // The second point lies near the lower right corner of the 400 by 300 container, away from the
  // three items. The menu notice then carries a null record.
  for (Menu m : {Menu{at, recs[1]}, Menu{QPoint(390, 290), nullptr}}) {
    g_cnrNotices.clear();
    QContextMenuEvent e(QContextMenuEvent::Mouse, m.pos, vp->mapToGlobal(m.pos));
    QApplication::sendEvent(vp, &e);
    ASSERT_EQ(g_cnrNotices.size(), 1u);
    EXPECT_EQ(g_cnrNotices[0].first, kCnrContextMenu);
    EXPECT_EQ(g_cnrNotices[0].second, m.record);
  }

  // Removing and freeing.
  ContainerRecord* gone = recs[1];
  EXPECT_FALSE(hostCnrFreeRecords(cnr, &gone, 1));  // still inserted
  // Returns the number of records left, 2 of 3. The record and its texts are freed by this call,
  // so recs[1] must not be used from here on.
  EXPECT_EQ(hostCnrRemoveRecords(cnr, &gone, 1, kCnrFree | kCnrFreeTexts | kCnrInvalidate), 2);
  EXPECT_EQ(hostCnrQueryRecord(cnr, recs[0], kCnrNext), recs[2]);
  // A null array with count 0 removes every record.
  EXPECT_EQ(hostCnrRemoveRecords(cnr, nullptr, 0, kCnrFree | kCnrFreeTexts), 0);
  EXPECT_EQ(hostCnrCount(cnr), 0);
  EXPECT_EQ(view->count(), 0);
  hostDestroyPointer(icon);
}

TEST_F(Window, DragOfOneItemCompletesThroughTheSetting) {
  ASSERT_TRUE(hostRegisterClass(conn, "CnrOwner", cnrOwnerProc, 0));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), kStyleVisible, kFrameTitleBar, "CnrOwner",
                                    "Drag", 0, nullptr, 0, &client));
  HWIN cnr = hostCreateWindow(client, kClassContainer, "", kStyleVisible, 0, 0, 200, 200,
                              client, kPlaceBottom, 600);
  ASSERT_NE(cnr, nullptr);
  (void)frame;
  HPOINTER icon = hostLoadPointer(hostDesktop(), mod, 20);
  std::string record = root() + "/drag.txt";
  struct Case {
    const char* complete;
    bool dropped;
  };
  for (Case c : {Case{"none", false}, Case{"drop", true}}) {
    SCOPED_TRACE(c.complete);
    // The setting decides how the drag ends, since no user moves the mouse: "none" drops nowhere
    // and "drop" completes it. hostDrag returns the matching answer without waiting.
    settings(std::string("drag_complete = ") + c.complete + "\ndrag_record = " + record + "\n");
    DragInfo info = hostAllocDragInfo(client, 1);
    ASSERT_NE(info, nullptr);
    DragItem item{cnr, 4369, "Plain Text", " < DRM_HSPFILE, DRF_BITMAP > ", ".", "de_DE.IBM-850",
                  "de_DE.IBM-850", 0, 0, 0, kDragMove};
    ASSERT_TRUE(hostSetDragItem(info, 0, &item));
    DragImage image{icon, 0, 0};
    EXPECT_EQ(hostDrag(info, &image, 1), c.dropped);
    // The strings are released through the drag information, so this has to come before the
    // information itself is freed.
    EXPECT_TRUE(hostDeleteDragStrings(info));
    EXPECT_TRUE(hostFreeDragInfo(info));
  }
  // Searched for one line and not compared as a whole, because both rounds of the loop write to
  // the same file.
  std::string log = readFile(record);
  EXPECT_NE(log.find("drag source=de_DE.IBM-850 type=Plain Text ops=move image=1"),
            std::string::npos);
  hostArmFault(FaultPoint::AllocDragInfo, 1);
  // One item was allocated without trouble in the loop above, so null here comes from the fault.
  EXPECT_EQ(hostAllocDragInfo(client, 1), nullptr);
  hostClearFaults();
  hostDestroyPointer(icon);
}

namespace {
std::vector<int32_t> g_hookTopics;
int testHook(HCONN, int32_t mode, int32_t topic, int32_t, const WinRect*) {
  if (mode != kHelpModeWindow) return 0;
  g_hookTopics.push_back(topic);
  return 1;
}
}  // namespace

TEST_F(Window, MessageBoxesAreRecordedAndHelpReachesTheHook) {
  std::string record = root() + "/boxes.txt";
  settings("messagebox_record = " + record + "\nmessagebox_press_help = yes\n");
  ASSERT_TRUE(hostRegisterClass(conn, "TaverinWindow", recordingProc, 0));
  HWIN client = nullptr;
  keep(hostCreateFrame(hostDesktop(), 0, kFrameTitleBar, "TaverinWindow", "T", 0, nullptr, 0,
                       &client));
  ASSERT_TRUE(hostSetHelpHook(queue, testHook));
  g_hookTopics.clear();
  ASSERT_TRUE(hostSetQueueCodepage(queue, 850));
  EXPECT_EQ(hostMessageBox(hostDesktop(), client, "Gr\x81\xE1" "e\n\nTAVERIN 013", nullptr, 3006,
                           kMbOk | kMbHelp | kMbError | kMbMoveable),
            kMbidOk);
  // No kMbHelp, so there is no Help button to press and the hook is not called. The list of topics
  // below therefore holds just 3006, from the first box.
  EXPECT_EQ(hostMessageBox(hostDesktop(), hostDesktop(), "TAVRMRI.DLL TAVERIN 001", nullptr, 0,
                           kMbOk | kMbError | kMbMoveable),
            kMbidOk);
  EXPECT_EQ(hostMessageBox(hostDesktop(), client, "Last one", "", 3028,
                           kMbOk | kMbInformation | kMbMoveable),
            kMbidOk);
  EXPECT_EQ(g_hookTopics, std::vector<int32_t>{3006});
  EXPECT_TRUE(hostReleaseHelpHook(queue, testHook));
  std::string log = readFile(record);
  // The record is UTF-8 whatever the queue's code page, and line breaks are written as \n so that
  // each box stays on one line. A null title is noted as the default, while an empty one takes the
  // owner's title, "T".
  EXPECT_EQ(log,
            "messagebox id=3006 owner=TaverinWindow icon=error buttons=ok,help title=(default) "
            "text=Gr\xC3\xBC\xC3\x9F" "e\\n\\nTAVERIN 013\n"
            "messagebox id=0 owner=desktop icon=error buttons=ok title=(default) "
            "text=TAVRMRI.DLL TAVERIN 001\n"
            "messagebox id=3028 owner=TaverinWindow icon=information buttons=ok title=T "
            "text=Last one\n");
}

TEST_F(Window, BidiMarksAreStrippedWhenTheToolkitShowsStoredOrder) {
  struct Case {
    const char* setting;
    const char16_t* prefix;
  };
  // Without the module the toolkit is told to keep stored order by two marks, U+200E and U+202D,
  // before the text. With it the text is shown unmarked. In both cases the program must read back
  // just what it set.
  for (Case c : {Case{"vxbidi = no\n", u"\u200E\u202D"}, Case{"vxbidi = yes\n", u""}}) {
    SCOPED_TRACE(c.setting);
    settings(c.setting);
    HWIN d = dialog();
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "Country" && hostQueryWindow(d, kQwParent)) top = w;
    QLineEdit* entry = nullptr;
    for (auto* e : top->findChildren<QLineEdit*>())
      if (e->geometry() == QRect(140, 10, 200, 22)) entry = e;
    ASSERT_NE(entry, nullptr);
    const char* text = "\xD7\x90\xD7\x91 abc";  // Hebrew letters, then Latin
    hostSetItemText(d, 202, text);
    // The widget is checked with the marks and the host's answer below without them. Looking at
    // one side alone would not show that they are removed on the way back.
    EXPECT_EQ(entry->text(), QString::fromUtf16(c.prefix) + QString::fromUtf8(text));
    char back[64];
    hostQueryItemText(d, 202, back, sizeof back);
    EXPECT_STREQ(back, text);
    hostListInsert(d, 302, kListEnd, text);
    hostListItemText(d, 302, 0, back, sizeof back);
    EXPECT_STREQ(back, text);
    // Typed text is read without the marks too.
    entry->setCursorPosition(entry->text().size());
    // Typed straight into the widget behind the last character, so the marks stay in front and the
    // host has to strip them from a text it did not set itself.
    entry->insert("!");
    hostQueryItemText(d, 202, back, sizeof back);
    EXPECT_EQ(std::string(back), std::string(text) + "!");
    // The next round looks for the title "Country" again and must not find this dialog still on
    // screen.
    hostDestroyWindow(d);
    hostProcessPending();
  }
}

TEST_F(Window, PopupMenusAreRecordedAndTheirCommandPosted) {
  std::string record = root() + "/popups.txt";
  // With popup_choose set, item 504 is chosen without a user, so hostPopupMenu does not wait. Its
  // command is posted, not sent, and arrives when pending events are handled.
  settings("popup_record = " + record + "\npopup_choose = 504\n");
  ASSERT_TRUE(hostRegisterClass(conn, "TaverinWindow", recordingProc, 0));
  HWIN client = nullptr;
  keep(hostCreateFrame(hostDesktop(), kStyleVisible, kFrameTitleBar, "TaverinWindow", "P", 0,
                       nullptr, 0, &client));
  HWIN menu = hostLoadMenu(client, mod, 500);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(hostLoadMenu(client, mod, 599), nullptr);
  g_seen.clear();
  ASSERT_TRUE(hostPopupMenu(hostDesktop(), client, menu, 40, 50,
                            kPopupKeyboard | kPopupButton1 | kPopupWithinScreen));
  hostProcessPending();
  ASSERT_EQ(messages(kMsgCommand).size(), 1u);
  for (const Seen& s : g_seen)
    if (s.msg == kMsgCommand) {
      EXPECT_EQ(s.p1, 504);
    }
  EXPECT_EQ(readFile(record), "popup 500 owner=TaverinWindow x=40 y=50\n");
  EXPECT_TRUE(hostMenuEnableItem(menu, 502, false));
  // Menu 500 has no item 777, so the call reports failure, while 502 exists and can be disabled.
  EXPECT_FALSE(hostMenuEnableItem(menu, 777, false));
  hostDestroyWindow(menu);
}

// Waiting for the first paint returns once the client has painted, before
// any posted message is answered; the record notes that paint once.
TEST_F(Window, AwaitFirstPaintReturnsOnceTheClientHasPainted) {
  const std::string record = root() + "/painted.log";
  settings("first_paint_record = " + record + "\n");
  ASSERT_TRUE(hostRegisterClass(conn, "Painter", recordingProc, kClassSizeRedraw));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), 0, kFrameStandard, "Painter", "Paint", 0,
                                    mod, 507, &client));
  ASSERT_NE(frame, nullptr);
  // Not shown: nothing to wait for.
  EXPECT_FALSE(hostAwaitFirstPaint(frame, 5000));
  // Asking through the client gives the same answer as asking through the frame. A window that is
  // not shown is answered with false whatever time limit is given.
  EXPECT_FALSE(hostAwaitFirstPaint(client, 5000));
  g_seen.clear();
  hostSetWindowPos(frame, nullptr, 0, 0, 300, 260, kPosSize | kPosShow | kPosActivate);
  // Posted before the wait begins. It must still be undelivered when the wait returns, which shows
  // that waiting for the paint does not answer the program's messages early.
  ASSERT_TRUE(hostPostMessage(client, kMsgUser + 7));
  EXPECT_TRUE(hostAwaitFirstPaint(frame, 60000));
  EXPECT_FALSE(messages(kMsgPaint).empty());
  EXPECT_TRUE(messages(kMsgUser + 7).empty());
  // Painted already: at once.
  EXPECT_TRUE(hostAwaitFirstPaint(frame, 0));
  ASSERT_TRUE(pumpUntil([] { return !messages(kMsgUser + 7).empty(); }));
  // Causes a second paint. The record must still hold a single line, because only the first paint
  // is noted.
  hostInvalidate(client);
  hostProcessPending();
  EXPECT_EQ(readFile(record), "painted Painter\n");
}

TEST_F(Window, QuitAfterFirstPaintClosesTheFrame) {
  settings("quit_after_first_paint = yes\n");
  ASSERT_TRUE(hostRegisterClass(conn, "Painter", recordingProc, kClassSizeRedraw));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), 0, kFrameStandard, "Painter", "Paint", 0,
                                    mod, 507, &client));
  ASSERT_NE(frame, nullptr);
  g_seen.clear();
  hostSetWindowPos(frame, nullptr, 0, 0, 300, 260, kPosSize | kPosShow | kPosActivate);
  // The close request is the setting's doing and reaches the client like any other. recordingProc
  // answers it without quitting, so the frame is still there for the checks below.
  ASSERT_TRUE(pumpUntil([] { return !messages(kMsgClose).empty(); }));
  std::vector<uint32_t> order = messages(kMsgPaint, kMsgClose);
  // At least two and not exactly two, since the client may paint more than once. What counts is
  // that a paint comes before the close.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front(), kMsgPaint);
  WinPos task{};
  EXPECT_TRUE(hostQueryTaskPosition(&task));
  EXPECT_GT(task.cx, 0);
}

TEST_F(Window, DialogSectionsReadWhenTheDialogFirstLoads) {
  // Two sections of one dialog, with others between them; a pointer file
  // whose name gives no image format.
  std::string dir = root() + "/module2";
  std::filesystem::create_directories(dir);
  // The second header is indented and repeats the number of the first: its size and check box must
  // be added to the title and entry read before. The string in between must not be taken for part
  // of the dialog.
  writeFile(dir + "/TAVRMRI.DLL", R"([dialog 120]
title "First"
  # a comment inside
control entry 202 10 10 100 22 ""
[strings]
3000 "After the dialog"
[pointer 20]
file "icon.img"
   [dialog 120]
size 220 120
control check 304 10 40 100 20 "Two"
)");
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(Qt::blue);
  // PNG data under a name that says nothing of it, so the loader has to recognise the format from
  // the contents.
  ASSERT_TRUE(img.save(QString::fromStdString(dir + "/icon.img"), "PNG"));
  HMODULE m = nullptr;
  ASSERT_EQ(hostLoadModule((dir + "/TAVRMRI.DLL").c_str(), &m), 0);
  char buf[64];
  hostLoadString(m, 3000, buf, sizeof buf);
  EXPECT_STREQ(buf, "After the dialog");
  HWIN d = keep(hostLoadDialog(hostDesktop(), nullptr, nullptr, m, 120));
  ASSERT_NE(d, nullptr);
  hostQueryWindowText(d, buf, sizeof buf);
  EXPECT_STREQ(buf, "First");
  EXPECT_NE(hostDialogItem(d, 202), nullptr);
  EXPECT_NE(hostDialogItem(d, 304), nullptr);
  EXPECT_EQ(hostLoadDialog(hostDesktop(), nullptr, nullptr, m, 121), nullptr);
  HPOINTER ptr = hostLoadPointer(hostDesktop(), m, 20);
  ASSERT_NE(ptr, nullptr);
  hostDestroyPointer(ptr);
  // The window built from the module goes first and the module after it. TearDown later finds the
  // handle dead and skips it.
  hostDestroyWindow(d);
  hostFreeModule(m);
}

TEST_F(Window, MenuBarExtensionIconIsTheStylesOwn) {
  // The application's style has to be a proxy for this test, since the icon it gives is compared
  // with that of the style beneath it.
  auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  for (auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                     QStyle::SP_ToolBarVerticalExtensionButton}) {
    QIcon deferred = style->standardIcon(which);
    QIcon own = style->baseStyle()->standardIcon(which);
    ASSERT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
    // Equal sizes alone would also fit a different picture, so the rendered pixels are compared as
    // well.
    EXPECT_EQ(deferred.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
  }
  QMenuBar bar;
  // The name Qt's menu bar gives its own overflow button. The test depends on that internal name,
  // and the assertion fails if a Qt release changes it.
  auto* ext = bar.findChild<QToolButton*>("qt_menubar_ext_button");
  ASSERT_NE(ext, nullptr);
  EXPECT_FALSE(ext->icon().pixmap(16, 16).isNull());
}

int main(int argc, char** argv) {
  // Lets the tests run without a display, while a platform chosen in the environment is kept. Qt
  // reads the variable when the application object is made, so it has to be set before that.
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  // Comes before the tests run because the fixture writes its settings under the root that
  // testroot provides.
  testroot::Install();
  return RUN_ALL_TESTS();
}

// The program's "~" marks the mnemonic and "~~" is a literal tilde; the
// toolkit's marker is "&". Each text crosses to the toolkit and back whole.
TEST(Mnemonic, MarkersCrossToTheToolkitAndBack) {
  // In "~Tom && ~~Jerry" the first tilde becomes the marker "&", each literal "&" is doubled and
  // gives "&&&&", and "~~" shrinks to one tilde.
  const struct {
    const char* program;
    const char* toolkit;
  } cases[] = {
      {"~Open", "&Open"},
      {"Save ~~ now", "Save ~ now"},
      {"A & B", "A && B"},
      {"~Tom && ~~Jerry", "&Tom &&&& ~Jerry"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(hostwin::mnemonicToQt(QString::fromUtf8(c.program)).toStdString(), c.toolkit);
    // The way back must restore the same text: a single "&" becomes "~", "&&" becomes "&", and a
    // plain tilde is doubled again so that it is not read as a marker.
    EXPECT_EQ(hostwin::mnemonicFromQt(QString::fromUtf8(c.toolkit)).toStdString(), c.program);
  }
}
