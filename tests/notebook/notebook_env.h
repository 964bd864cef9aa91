// Shared set-up of the notebook tests: the interactive program on a fresh
// host root for each test, the widgets behind the program's windows, the
// user's gestures, and a second process that reads what was stored.
#pragma once

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kernel/fault.h"
#include "host/kernel/lifecycle.h"
#include "host/locale/locale.h"
#include "host/locale/locale_internal.h"
#include "host/window/window.h"
#include "host/window/window_impl.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"
#include "tests/support/files.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"

namespace nbtest {

// Controls of the Country, Collation and Messages pages that the tests use.
constexpr uint32_t kListSeparator = 210;
constexpr uint32_t kMeasurement = 303;
constexpr uint32_t kCountryName = 1030;
constexpr uint32_t kLanguageName = 1031;
constexpr uint32_t kCollateList = 300;
constexpr uint32_t kLanguageList = 304;

// The running test's host root (each test has a fresh one).
inline const std::string& Root() { return testroot::Dir(); }

using testfiles::ReadLines;

// The interactive program, started on an empty host root as a new process
// would find it, and shut down at the end of the test.
struct Session {
  std::string boxes;

  explicit Session(const std::string& extraSettings = "",
                   const std::string& linuxLocale = "en_US.UTF-8") {
    // A second session in one test starts as a new process on an empty root.
    const std::string& root = Root();
    hostEnd();
    for (const char* file : {"/locale.db", "/locale.db-wal", "/locale.db-shm", "/profile.db",
                             "/profile.db-wal", "/profile.db-shm", "/boxes.log", "/help.log"})
      unlink((root + file).c_str());
    // What an earlier session of the test left unsaved is no new process's.
    std::error_code ignored;
    std::filesystem::remove_all(root + "/recovery", ignored);
    boxes = root + "/boxes.log";
    std::ofstream(root + "/settings.ini")
        << "bootdrive = 3\nversion = 20.45\nvxbidi = yes\nmessagebox_record = " << boxes
        << "\nhelp_record = " << root << "/help.log\n"
        << extraSettings;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", linuxLocale.c_str(), 1);
    setenv("LANG", linuxLocale.c_str(), 1);
    unsetenv("LC_MESSAGES");
    testroot::Restart();
    StartInteractive();
  }
  ~Session() {
    ShutDownInteractive();
    // Windows destroyed here go now, not in the next test's events.
    if (QCoreApplication::instance() != nullptr) hostProcessPending();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::vector<std::string> Boxes() const { return ReadLines(boxes); }
  std::string BoxText() const {
    std::string all;
    for (const std::string& line : Boxes()) all += line + "\n";
    return all;
  }
};

inline QWidget* WidgetOf(HWIN window) { return window != nullptr ? window->widget.data() : nullptr; }
inline QWidget* Control(HWIN page, uint32_t id) { return WidgetOf(hostDialogItem(page, id)); }
template <typename W>
W* ControlAs(HWIN page, uint32_t id) {
  return qobject_cast<W*>(Control(page, id));
}

inline std::string Text(HWIN page, uint32_t id) {
  char text[256] = "";
  hostQueryItemText(page, id, text, sizeof text);
  return text;
}

inline std::string ChosenText(HWIN page, uint32_t id) {
  int chosen = hostListSelection(page, id);
  if (chosen == kListNone) return "<none>";
  char text[256] = "";
  hostListItemText(page, id, chosen, text, sizeof text);
  return text;
}

// The system locale the Country page's base list has chosen, by its code
// ("<none>" without a choice); the list shows it by its name.
inline std::string ChosenBase() {
  UniChar name[kNameUnits];
  return ChosenBaseName(name) ? toUtf8(name) : "<none>";
}

// The entry of the base list that stands for the system locale code.
inline int BaseEntryOf(const std::string& code) {
  for (int i = 0; i < hostListCount(hwndCountryWin, kIdBaseLocaleList); ++i) {
    UniChar name[kNameUnits];
    if (BaseEntryName(i, name) && toUtf8(name) == code) return i;
  }
  return kListNone;
}

// What a second process reads from the host root: item of locale name.
inline std::string PeerItem(const std::string& name, int item) { return peer::Item(name, item); }

// Item of locale name as this process sees it, in UTF-8.
inline std::string LocalItem(const std::u16string& name, int item) {
  LocaleObject locale = nullptr;
  if (openLocale(name.c_str(), &locale) != kLocaleOk) return "<none>";
  UniChar* value = nullptr;
  std::string text = "<none>";
  if (queryLocaleItem(locale, item, &value) == kLocaleOk) text = toUtf8(value);
  freeHostMemory(value);
  closeLocale(locale);
  return text;
}

inline ContainerRecord* RecordNamed(const std::string& name) {
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && name == r->iconText) return r;
  return nullptr;
}

// A committed user locale with an icon, as the new-locale dialog leaves it.
inline ContainerRecord* AddUserLocale(const std::u16string& name, const std::u16string& source) {
  EXPECT_EQ(makeUserLocale(name.c_str(), source.c_str()), kLocaleOk);
  EXPECT_EQ(commitUserLocales(), kLocaleOk);
  EXPECT_EQ(InsertRecord(name.c_str()), 0);
  return RecordNamed(toUtf8(name.c_str()));
}

// The container's report of a double click on the record's icon.
inline void DoubleClick(ContainerRecord* record) {
  ContainerNotice notice{hwndCnr, record, 0, 0};
  hostSendMessage(hwndClient, kMsgControl, makeParam(kContainerId, kCnrEnter),
                  reinterpret_cast<MsgParam>(&notice));
}

// The record selected and Open chosen from the menu.
inline void OpenCommand(ContainerRecord* record) {
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
}

inline void TurnTo(int pageIndex) {
  PageId page = hostNotebookQueryPage(hwndNotebook, kPageFirst);
  for (int i = 0; i < pageIndex && page != 0; ++i)
    page = hostNotebookQueryPage(hwndNotebook, kPageNext, page);
  hostNotebookTurnTo(hwndNotebook, page);
  hostProcessPending();
}

// The user replaces the text of an entry field key by key.
inline void TypeInto(HWIN page, uint32_t id, const QString& text) {
  auto* edit = ControlAs<QLineEdit>(page, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// The user clicks entry row of a list box.
inline void ClickListEntry(HWIN page, uint32_t id, int row) {
  auto* list = ControlAs<QListWidget>(page, id);
  ASSERT_NE(list, nullptr) << id;
  ASSERT_LT(row, list->count());
  list->scrollToItem(list->item(row));
  QRect place = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// The user presses a push button of a dialog.
inline void Press(HWIN dialog, uint32_t id) {
  auto* button = ControlAs<QAbstractButton>(dialog, id);
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// The user closes the notebook with its title bar's close button.
inline void CloseNotebook() { WidgetOf(hwndLocaleNotebook)->close(); }

}  // namespace nbtest
