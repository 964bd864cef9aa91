// What the Numeric and Monetary page tests share beside the notebook
// fixture: a user locale per test opened on a page, the lists and the
// status line as the user reads them, and keys typed into a field.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/kernel/fault.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "host/window/window_impl.h"
#include "taverin/common/globals.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"
#include "tests/notebook/notebook_env.h"

namespace pagetest {

// A user locale name of a test case: prefix and the case's ASCII name.
inline std::u16string Name(const char* prefix, const char* name) {
  std::string text = std::string(prefix) + name;
  return std::u16string(text.begin(), text.end());
}

inline QWidget* Widget(HWIN page, uint32_t id) {
  HWIN control = hostDialogItem(page, id);
  return control != nullptr ? control->widget.data() : nullptr;
}
inline QLineEdit* Entry(HWIN page, uint32_t id) { return qobject_cast<QLineEdit*>(Widget(page, id)); }
inline QListWidget* List(HWIN page, uint32_t id) {
  return qobject_cast<QListWidget*>(Widget(page, id));
}

inline std::vector<std::string> ListTexts(HWIN page, uint32_t id) {
  std::vector<std::string> texts;
  for (int i = 0; i < hostListCount(page, id); ++i) {
    char text[512] = "";
    hostListItemText(page, id, i, text, sizeof text);
    texts.emplace_back(text);
  }
  return texts;
}

inline std::string FieldText(HWIN page, uint32_t id) {
  char text[512] = "";
  hostQueryItemText(page, id, text, sizeof text);
  return text;
}

// The notebook's status line as the user reads it.
inline std::string StatusLine() {
  QWidget* notebook = hwndNotebook != nullptr ? hwndNotebook->widget.data() : nullptr;
  if (notebook == nullptr) return "<no notebook>";
  for (QLabel* label : notebook->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    return label->text().toStdString();
  return "<no status>";
}

// Keys as the user types them into a field that has the focus.
inline void Type(QWidget* widget, const QString& text) {
  widget->setFocus(Qt::OtherFocusReason);
  for (QChar c : text) {
    // A character beyond ASCII comes as a key whose text it is.
    if (c.unicode() < 0x80)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}
inline void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  widget->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(widget, key, modifiers);
}
inline void ClearField(QWidget* widget) {
  Key(widget, Qt::Key_A, Qt::ControlModifier);
  Key(widget, Qt::Key_Backspace);
}

// The program on a fresh host root with the user locale name made from
// source; Open opens it in the notebook with the open command and turns to
// a page.
class NotebookSession {
 public:
  NotebookSession(const std::u16string& name, const std::u16string& source,
                  const std::string& extraSettings = "")
      : session_(extraSettings), name_(name) {
    record_ = nbtest::AddUserLocale(name, source);
  }
  ~NotebookSession() { Close(); }

  // False when the locale has no icon or the notebook did not open. The page
  // is one of the page globals, read once the open has built the notebook.
  bool Open(const HWIN& page) {
    if (record_ == nullptr) return false;
    nbtest::OpenCommand(record_);
    TurnTo(page);
    return hostIsWindowVisible(hwndLocaleNotebook) && noteBookInit == 1;
  }

  static void TurnTo(HWIN page) {
    for (int i = 0; i < kNotebookPageCount; ++i)
      if (notebookPages[i] == page) nbtest::TurnTo(i);
  }

  // Closes the notebook, which commits what was typed.
  void Close() {
    if (hwndLocaleNotebook != nullptr && hostIsWindowVisible(hwndLocaleNotebook))
      nbtest::CloseNotebook();
  }

  const std::u16string& name() const { return name_; }
  std::string BoxText() const { return session_.BoxText(); }
  const std::string& BoxFile() const { return session_.boxes; }
  std::string Stored(int item) const {
    return nbtest::PeerItem(std::string(name_.begin(), name_.end()), item);
  }

 private:
  nbtest::Session session_;
  std::u16string name_;
  ContainerRecord* record_ = nullptr;
};

// The language module of the build, for layout checks in either language.
inline HMODULE LanguageModule(const char* language) {
  std::string exe = TAVERIN_EXE;
  std::string path = exe.substr(0, exe.rfind('/')) + "/language/" + language + "/TAVRMRI.DLL";
  HMODULE module = nullptr;
  return hostLoadModule(path.c_str(), &module) == 0 ? module : nullptr;
}

}  // namespace pagetest
