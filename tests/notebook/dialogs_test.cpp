// The notebook's dialogs against the code: every id the code uses exists in
// both language modules, and every control a user edits carries a name that
// a screen reader can speak.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWidget>

#include <string>

#include "taverin/locnote/page.h"
#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

const char* kLanguages[] = {"en_US.UTF-8", "de_DE.UTF-8"};

TEST(Dialogs, EveryIdTheNotebookUsesIsInItsDialog) {
  for (const char* language : kLanguages) {
    Session session("", language);
    for (const PageInfo* page : kNotebookPageList) {
      ASSERT_NE(*page->window, nullptr) << page->dialogId;
      for (uint32_t id : page->controls)
        EXPECT_NE(hostDialogItem(*page->window, id), nullptr)
            << language << " dialog " << page->dialogId << " control " << id;
    }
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

bool UserEdits(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr ||
         qobject_cast<QListWidget*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr;
}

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
        if (!UserEdits(w) || w->parentWidget() == nullptr ||
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr ||
            qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)
          continue;
        ++edited;
        std::string name = SpokenName(w);
        EXPECT_FALSE(name.empty()) << language << " dialog " << id << " "
                                   << w->metaObject()->className();
        EXPECT_EQ(name.find_first_of("~&"), std::string::npos) << name;
      }
      // The wait notice alone has nothing to edit.
      EXPECT_EQ(edited > 0, id != 115) << id;
      hostDestroyWindow(dialog);
    }
  }
}

}  // namespace
