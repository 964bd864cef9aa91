// Help instances: finding the library, panels, the index, the help window.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QToolBar>

#include "tests/window/fixture.h"
#include "host/kernel/fault.h"
#include "host/help/help.h"

using namespace wintest;

namespace {

// The index test depends on the overlaps here: "locale" is a keyword of two panels, "New locale"
// is a keyword of one and the title of another, and "Main window" is both title and keyword of the
// same panel.
const char* kLibrary = R"([index]
title "Test Help"

[panel 5010]
title "Main window"
keywords "locale; container; Main window; New locale"
body
<p>The main window. See <a href="panel:5020">the new-locale dialog</a>.</p>
end

[panel 5020]
title "New locale"
keywords "locale"
body
<p>Type a name.</p>
end

[panel 3006]
title "Cannot open"
body
<p>The locale cannot be opened.</p>
end

[panel using]
title "Using help"
body
<p>Press F1.</p>
end
)";

class Help : public WindowTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, and the library is then written anew under this test's root, so
    // a test may add or remove files without touching another's.
    WindowTest::SetUp();
    dir = root() + "/helpdir";
    std::filesystem::create_directories(dir);
    writeFile(dir + "/TAVERIN.HLP", kLibrary);
  }
  HHELP create(const std::string& library, uint32_t* rc) {
    // The init structure borrows the library's characters, which stay valid for the length of the
    // call.
    HelpInit init{nullptr, 4000, nullptr, nullptr, "Locale Editor Help", false, library.c_str()};
    return hostCreateHelpInstance(conn, &init, rc);
  }
  std::string dir;
};

QTextBrowser* browserOf(HWIN window) {
  WinPos p{};
  hostQueryWindowPos(window, &p);
  // The help window is matched by comparing its position and size, as the host reports them, with
  // the geometry of visible top-level widgets. A window that is hidden or has no text browser
  // gives null.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->geometry() == QRect(p.x, p.y, p.cx, p.cy))
      if (auto* b = w->findChild<QTextBrowser*>()) return b;
  return nullptr;
}

}  // namespace

TEST_F(Help, LibraryFoundByPathOrAlongTheHelpPath) {
  struct Case {
    std::string helppath;
    std::string library;
    bool found;
  };
  const Case cases[] = {
      {"", dir + "/TAVERIN.HLP", true},
      {"", dir + "/taverin.hlp", true},  // components match without regard to case
      {dir, "TAVERIN.HLP", true},
      {root() + "/nowhere;" + dir, "taverin.hlp", true},
      {root() + "/nowhere", "TAVERIN.HLP", false},
      {"", dir + "/OTHER.HLP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    // The settings are rewritten for every row, so the help path of the row before cannot help to
    // find the library. In the fourth row the first directory does not exist and the search goes
    // on to the second.
    settings(c.helppath.empty() ? "" : "helppath = " + c.helppath + "\n");
    uint32_t rc = 77;
    HHELP h = create(c.library, &rc);
    EXPECT_EQ(h != nullptr, c.found);
    // Compared as a truth value: a row that is not found accepts any code but kHelpOk. The exact
    // code is checked further down, for a file that exists but is no library.
    EXPECT_EQ(rc == kHelpOk, c.found);
    if (h) {
      EXPECT_TRUE(hostDestroyHelpInstance(h));
    }
  }
  writeFile(dir + "/BROKEN.HLP", "just text\n");
  uint32_t rc = 0;
  EXPECT_EQ(create(dir + "/BROKEN.HLP", &rc), nullptr);
  EXPECT_EQ(rc, kHelpBadLibrary);
  // The library is good here, so the failure can come only from the armed fault. The faults are
  // cleared afterwards so that they cannot reach later creations.
  hostArmFault(FaultPoint::CreateHelpInstance, 1);
  EXPECT_EQ(create(dir + "/TAVERIN.HLP", &rc), nullptr);
  EXPECT_NE(rc, kHelpOk);
  hostClearFaults();
}

TEST_F(Help, PanelsShowInTheHelpWindowWithBackForwardAndIndex) {
  uint32_t rc = 0;
  HHELP h = create(dir + "/TAVERIN.HLP", &rc);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(hostRegisterClass(conn, "HelpOwner", hostDefWindowProc, 0));
  HWIN client = nullptr;
  HWIN frame = keep(hostCreateFrame(hostDesktop(), kStyleVisible, kFrameTitleBar, "HelpOwner",
                                    "Owner", 0, nullptr, 0, &client));
  ASSERT_TRUE(hostAssociateHelp(h, frame));
  EXPECT_EQ(hostHelpCurrentPanel(h), kHelpNoPanel);

  ASSERT_TRUE(hostHelpDisplayPanel(h, 5010));
  HWIN win = hostHelpWindow(h);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(hostIsWindowVisible(win));
  char title[128];
  hostQueryWindowText(win, title, sizeof title);
  EXPECT_STREQ(title, "Locale Editor Help - Main window");
  QTextBrowser* b = browserOf(win);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->toPlainText().contains("The main window."));

  // A link to another panel, then back and forward.
  emit b->anchorClicked(QUrl("panel:5020"));
  // No events are handled between the signal and this check, so the link has to be followed within
  // the signal itself.
  EXPECT_EQ(hostHelpCurrentPanel(h), 5020u);
  EXPECT_TRUE(b->toPlainText().contains("Type a name."));
  QToolBar* bar = b->parentWidget()->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  QList<QAction*> acts = bar->actions();
  // The actions are used by position, so the count is asserted before the first is taken.
  ASSERT_EQ(acts.size(), 3);
  acts[0]->trigger();  // back
  EXPECT_EQ(hostHelpCurrentPanel(h), 5010u);
  acts[1]->trigger();  // forward
  EXPECT_EQ(hostHelpCurrentPanel(h), 5020u);
  acts[2]->trigger();  // index
  // Each word once per panel; one that leads to two panels names them.
  QStringList entries = b->toPlainText().split(u'\n', Qt::SkipEmptyParts);
  for (QString& e : entries) e = e.trimmed();
  // Must come before the sort, while the title is still the first line.
  entries.removeFirst();  // the library's title
  entries.sort();         // the order is the user's language's
  // "locale" belongs to panels 5010 and 5020 and so appears twice, each time with the panel's
  // title. "New locale" stands alone as the title of 5020 and with "(Main window)" as a keyword of
  // 5010. "Main window", title and keyword of one panel, appears once. QString sorts capitals
  // before small letters.
  EXPECT_EQ(entries, (QStringList{"Cannot open", "Main window", "New locale",
                                  "New locale (Main window)", "container", "locale (Main window)",
                                  "locale (New locale)"}));

  ASSERT_TRUE(hostHelpDisplayPanel(h, 0));  // how to use help
  EXPECT_EQ(hostHelpCurrentPanel(h), 0u);
  EXPECT_TRUE(b->toPlainText().contains("Press F1."));
  EXPECT_FALSE(hostHelpDisplayPanel(h, 4242));
  EXPECT_TRUE(hostDestroyHelpInstance(h));
}

namespace {
// The hook's signature has no place for user data, so the instance is passed through this global.
// Tests reset it to null after destroying the instance, and the hook then answers 0.
HHELP g_help = nullptr;
int hook(HCONN, int32_t mode, int32_t topic, int32_t, const WinRect*) {
  if (mode != kHelpModeWindow || !g_help) return 0;
  hostHelpDisplayPanel(g_help, static_cast<uint32_t>(topic));
  return 1;
}
}  // namespace

TEST_F(Help, RecordedPanelsAndTheMessageBoxHelpThroughTheHook) {
  std::string panels = root() + "/panels.txt";
  std::string boxes = root() + "/boxes2.txt";
  // With help_record set, panels are written to the file instead of shown. messagebox_press_help
  // has the box's Help button pressed, which takes topic 3006 through the hook to the panel of
  // that number.
  settings("help_record = " + panels + "\nmessagebox_record = " + boxes +
           "\nmessagebox_press_help = yes\n");
  uint32_t rc = 0;
  g_help = create(dir + "/TAVERIN.HLP", &rc);
  ASSERT_NE(g_help, nullptr);
  ASSERT_TRUE(hostAssociateHelp(g_help, hostDesktop()));
  ASSERT_TRUE(hostSetHelpHook(queue, hook));
  hostMessageBox(hostDesktop(), hostDesktop(), "The locale cannot be opened.", nullptr, 3006,
                 kMbOk | kMbHelp | kMbError);
  hostHelpShowIndex(g_help);
  hostHelpDisplayPanel(g_help, 0);
  hostHelpDisplayPanel(g_help, 9999);
  // One line for each request in order: the panel reached from the message box, the index, panel 0
  // as "using", and the unknown number as "missing".
  EXPECT_EQ(readFile(panels), "panel 3006 Cannot open\nindex\nusing\nmissing 9999\n");
  EXPECT_EQ(hostHelpWindow(g_help), nullptr);  // nothing on screen while recording
  hostReleaseHelpHook(queue, hook);
  hostDestroyHelpInstance(g_help);
  g_help = nullptr;
}

// The help a message box's Help button shows takes keys while the box
// waits: Escape closes it, and the box is answered after.
TEST_F(Help, HelpShownFromAMessageBoxIsNotBlockedByIt) {
  uint32_t rc = 0;
  g_help = create(dir + "/TAVERIN.HLP", &rc);
  ASSERT_NE(g_help, nullptr);
  ASSERT_TRUE(hostAssociateHelp(g_help, hostDesktop()));
  ASSERT_TRUE(hostSetHelpHook(queue, hook));
  bool shown = false, closed = false;
  // Queued before hostMessageBox is called, because that call does not return until the box is
  // answered. The timer fires in the box's own event loop, and the whole exchange happens there.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    for (QPushButton* b : box->findChildren<QPushButton*>())
      if (b->text().remove(u'&') == "Help") b->click();
    QTextBrowser* browser = browserOf(hostHelpWindow(g_help));
    if (browser != nullptr) {
      shown = browser->window()->isVisible();
      browser->window()->activateWindow();
      (void)QTest::qWaitForWindowActive(browser->window(), 1000);
      // Sent to the native window and not to the widget, so the key takes the path of real input,
      // on which a modal box can block other windows.
      QTest::keyClick(browser->window()->windowHandle(), Qt::Key_Escape);
      closed = !browser->window()->isVisible();
    }
    // Answers the box. Without it hostMessageBox would go on waiting and the checks below would
    // never run.
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  });
  EXPECT_EQ(hostMessageBox(hostDesktop(), hostDesktop(), "The locale cannot be opened.", nullptr,
                           3006, kMbOk | kMbHelp | kMbError),
            kMbidOk);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(hostDestroyHelpInstance(g_help));
  g_help = nullptr;
}

TEST_F(Help, TheLibraryAsReadAtCreationServesItsPanelsLater) {
  // Sections of no meaning to help may come first.
  writeFile(dir + "/LATER.HLP", std::string("# notes\n[other]\ntitle \"x\"\n") + kLibrary);
  // A well-formed section file without any help section is refused with the same code as plain
  // text.
  writeFile(dir + "/OTHER.HLP", "[other]\ntitle \"x\"\n");
  uint32_t rc = 0;
  EXPECT_EQ(create(dir + "/OTHER.HLP", &rc), nullptr);
  EXPECT_EQ(rc, kHelpBadLibrary);
  std::string panels = root() + "/later.txt";
  settings("help_record = " + panels + "\n");
  HHELP h = create(dir + "/LATER.HLP", &rc);
  ASSERT_NE(h, nullptr);
  // From here on the panels can come only from what was read at creation. Both "panel 5020" and
  // the "using" panel must still be served.
  std::filesystem::remove(dir + "/LATER.HLP");
  EXPECT_TRUE(hostHelpDisplayPanel(h, 5020));
  EXPECT_TRUE(hostHelpDisplayPanel(h, 0));
  EXPECT_EQ(readFile(panels), "panel 5020 New locale\nusing\n");
  hostDestroyHelpInstance(h);
}
