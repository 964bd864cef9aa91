// The notebook's dialogs against the code: every id the code uses exists in
// both language modules, and every control a user edits carries a name that
// a screen reader can speak.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "taverin/locnote/page.h"
#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

// The tests that loop over this list start a fresh Session for each entry, so the notebook is
// built anew from that language's texts.
const char* kLanguages[] = {"en_US.UTF-8", "de_DE.UTF-8"};

// The ids come from each page's own controls list, so an id added to a page is checked here
// without a change to this test. Each page is looked up in the window that CreateNotebook built.
TEST(Dialogs, EveryIdTheNotebookUsesIsInItsDialog) {
  for (const char* language : kLanguages) {
    Session session("", language);
    CreateNotebook();
    for (const PageInfo* page : kNotebookPageList) {
      ASSERT_NE(*page->window, nullptr) << page->dialogId;
      for (uint32_t id : page->controls)
        EXPECT_NE(hostDialogItem(*page->window, id), nullptr)
            << language << " dialog " << page->dialogId << " control " << id;
    }
    // Both frame templates are loaded straight from the message module, so each is checked
    // whichever one the open notebook uses.
    for (uint32_t frame : {kDlgNotebookFrame, kDlgNotebookFrameOld}) {
      HWIN dialog = hostLoadDialog(hostDesktop(), hwndClient, nullptr, hmodMRI, frame);
      ASSERT_NE(dialog, nullptr) << frame;
      for (uint32_t id : {kNotebookControl, kCmdUndo, kCmdDefault, kCmdNotebookHelp})
        EXPECT_NE(hostDialogItem(dialog, id), nullptr) << language << " " << frame << " " << id;
      hostDestroyWindow(dialog);
    }
    EXPECT_NE(hostDialogItem(hwndCountryWin, kIdLocaleNameField), nullptr);
    EXPECT_NE(hostDialogItem(hwndCountryWin, kIdBaseLocaleList), nullptr);
    EXPECT_NE(hostDialogItem(hwndAdvancedWin, kIdAdvancedItemList), nullptr);
  }
}

// qobject_cast accepts subclasses too, so QAbstractButton covers push buttons, radio buttons and
// check boxes alike. Labels and group boxes match none of the casts and are passed over.
bool UserEdits(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr ||
         qobject_cast<QListWidget*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr;
}

// Asks Qt's accessibility layer, which can take the name from a buddy label or the widget's own
// text, not only from an explicit accessible name. A widget without an interface yields "", which
// the caller counts as a failure.
std::string SpokenName(QWidget* w) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
  return accessible != nullptr ? accessible->text(QAccessible::Name).toStdString() : "";
}

TEST(Dialogs, EveryControlAUserEditsHasAnAccessibleName) {
  const uint32_t dialogs[] = {101, 102, 104, 105, 107, 108, 109, 110, 111, 112, 113, 114, 115};
  for (const char* language : kLanguages) {
    Session session("", language);
    for (uint32_t id : dialogs) {
      HWIN dialog = hostLoadDialog(hostDesktop(), hwndClient, nullptr, hmodMRI, id);
      ASSERT_NE(dialog, nullptr) << id;
      int edited = 0;
      for (QWidget* w : WidgetOf(dialog)->findChildren<QWidget*>()) {
        // findChildren descends into compound controls, where a spin box or an editable combo box
        // holds a QLineEdit of its own. That inner field is skipped because the outer control is
        // the one that must carry the name.
        if (!UserEdits(w) || w->parentWidget() == nullptr ||
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr ||
            qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)
          continue;
        ++edited;
        std::string name = SpokenName(w);
        EXPECT_FALSE(name.empty()) << language << " dialog " << id << " "
                                   << w->metaObject()->className();
        // A mnemonic mark left in the name would become part of what the screen reader is given.
        EXPECT_EQ(name.find_first_of("~&"), std::string::npos) << name;
      }
      // The wait notice alone has nothing to edit.
      EXPECT_EQ(edited > 0, id != 115) << id;
      hostDestroyWindow(dialog);
    }
  }
}

}  // namespace

namespace {

// The notebook on the Country page as a user sees it after opening a
// locale. With TAVERIN_SCREENSHOTS=<dir> the pictures are written there
// (docs/notebook-country-<ll>.png).
TEST(Dialogs, NotebookOnTheCountryPageInBothLanguages) {
  for (const char* language : kLanguages) {
    Session session("", language);
    DoubleClick(AddUserLocale(u"mine", u"de_DE"));
    TurnTo(0);
    hostProcessPending();
    QWidget* frame = WidgetOf(hwndLocaleNotebook);
    QPixmap picture = frame->grab();
    ASSERT_FALSE(picture.isNull()) << language;
    // The page lies wholly inside the notebook's page area.
    QWidget* page = WidgetOf(hwndCountryWin);
    // A widget's geometry is relative to its parent, so the page's corner is mapped into the
    // frame's coordinates before the two rectangles are compared.
    QRect onFrame(page->mapTo(frame, QPoint(0, 0)), page->size());
    EXPECT_TRUE(frame->rect().contains(onFrame)) << language;
    // Without the variable the test still checks the picture and the page's place. With it, the
    // directory must already exist, since a failed save fails the test.
    if (const char* dir = getenv("TAVERIN_SCREENSHOTS")) {
      std::string file = std::string(dir) + "/notebook-country-" +
                         std::string(language).substr(0, 2) + ".png";
      EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG")) << file;
    }
  }
}

}  // namespace

namespace {

// Replaces the program's file name with the module's path: "/opt/x/prog" and "de" give
// "/opt/x/language/de/TAVRMRI.DLL". The caller frees the module.
HMODULE LanguageModule(const char* language) {
  std::string exe = TAVERIN_EXE;
  std::string path = exe.substr(0, exe.rfind('/')) + "/language/" + language + "/TAVRMRI.DLL";
  HMODULE module = nullptr;
  return hostLoadModule(path.c_str(), &module) == 0 ? module : nullptr;
}

// The mnemonic letter of a widget's text ('&' in Qt's form), 0 for none.
QChar Mnemonic(const QString& text) {
  // Stopping one short of the end keeps text[i + 1] in range; a trailing '&' marks no letter.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // A doubled '&' is a literal ampersand, so both are stepped over: "A && &B" yields 'b'.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

QString ShownText(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  return {};
}

// Frame and pages 104, 105, 107 in both languages: every control inside its
// dialog, no label cut, no two controls on one place, the value field tall
// enough for the display font, and no mnemonic twice on a page with the
// frame's buttons.
TEST(Dialogs, FrameAndPagesLaidOutInBothLanguages) {
  Session session;
  for (const char* language : {"en", "de"}) {
    HMODULE module = LanguageModule(language);
    ASSERT_NE(module, nullptr) << language;
    // Filled by the pass over dialog 101, which therefore has to come before the pages in the
    // list.
    std::vector<QChar> frameKeys;
    for (uint32_t id : {101u, 102u, 104u, 105u, 107u}) {
      HWIN dialog = hostLoadDialog(hostDesktop(), nullptr, nullptr, module, id);
      ASSERT_NE(dialog, nullptr) << id;
      // Set before anything is measured, because the size hints below depend on the font.
      hostSetItemFont(dialog, 210, kStartFont);
      QWidget* top = WidgetOf(dialog);
      std::vector<QWidget*> placed;
      // Pages start with the letters frame 101 has taken, so a clash with its buttons fails; 102
      // starts with none.
      std::vector<QChar> keys = id == 102u ? std::vector<QChar>{} : frameKeys;
      // Only direct children have geometry in the dialog's own coordinates, which the containment
      // and overlap checks rely on.
      for (QWidget* w : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        std::string what = std::string(language) + " " + std::to_string(id) + " " +
                           ShownText(w).toStdString();
        EXPECT_TRUE(top->rect().contains(w->geometry())) << what;
        if (auto* label = qobject_cast<QLabel*>(w)) {
          EXPECT_LE(label->sizeHint().width(), label->width()) << what;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
          EXPECT_LE(button->sizeHint().width(), button->width()) << what;
        }
        if (auto* entry = qobject_cast<QLineEdit*>(w)) {
          EXPECT_LE(entry->sizeHint().height(), entry->height()) << what;
        }
        if (QChar key = Mnemonic(ShownText(w)); !key.isNull()) {
          EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << what;
          keys.push_back(key);
        }
        // A group box surrounds other controls, so it is left out of the overlap check.
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
          EXPECT_LE(group->minimumSizeHint().width(), group->width()) << what;
          continue;
        }
        // Comparing with the earlier widgets alone covers each pair once. Touching edges pass: a
        // widget spanning x 0 to 9 does not intersect one starting at 10.
        for (QWidget* other : placed)
          EXPECT_FALSE(other->geometry().intersects(w->geometry()))
              << what << " / " << ShownText(other).toStdString();
        placed.push_back(w);
      }
      if (id == 101u) frameKeys = keys;
      hostDestroyWindow(dialog);
    }
    hostFreeModule(module);
  }
}

TEST(Dialogs, TheFrameSizesItsNotebook) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  ASSERT_TRUE(hostSetWindowPos(hwndLocaleNotebook, nullptr, 0, 0, 700, 520, kPosSize));
  WinPos notebook{};
  ASSERT_TRUE(hostQueryWindowPos(hwndNotebook, &notebook));
  EXPECT_EQ(notebook.x, 0);
  EXPECT_EQ(notebook.y, 0);
  // The frame keeps one scroll bar's width and four title bar heights for itself. With metrics of
  // 16 and 20, say, the notebook would be 684 by 440.
  EXPECT_EQ(notebook.cx, 700 - hostSystemMetric(kMetricVScrollWidth));
  EXPECT_EQ(notebook.cy, 520 - 4 * hostSystemMetric(kMetricTitleBarHeight));
}

}  // namespace
