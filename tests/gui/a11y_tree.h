// What a screen reader is told about a window: its accessibility tree, read
// in process through QAccessible, and the controls in it that a user acts on,
// with the role and the name each one reports.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace a11ytest {

// Roles of the things a user acts on: windows, buttons, fields, lists and
// their entries, menu items, tabs, documents.
inline bool ActedOn(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::PopupMenu:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Document:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

struct Tally {
  int total = 0;
  int named = 0;
  std::vector<std::string> unnamed;  // path of each control without a name
  std::vector<std::string> seen;     // role and name of each control

  void Add(const Tally& other) {
    total += other.total;
    named += other.named;
    unnamed.insert(unnamed.end(), other.unnamed.begin(), other.unnamed.end());
    seen.insert(seen.end(), other.seen.begin(), other.seen.end());
  }
};

inline std::string RoleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Window: return "window";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::PopupMenu: return "popup-menu";
    case QAccessible::PushButton: return "button";
    case QAccessible::CheckBox: return "check-box";
    case QAccessible::RadioButton: return "radio";
    case QAccessible::ComboBox: return "combo";
    case QAccessible::EditableText: return "text";
    case QAccessible::SpinBox: return "spin";
    case QAccessible::List: return "list";
    case QAccessible::ListItem: return "list-item";
    case QAccessible::MenuItem: return "menu-item";
    case QAccessible::PageTab: return "tab";
    case QAccessible::PageTabList: return "tab-list";
    case QAccessible::Document: return "document";
    case QAccessible::Client: return "filler";
    case QAccessible::Pane: return "panel";
    case QAccessible::StaticText: return "label";
    default: return "role" + std::to_string(static_cast<int>(role));
  }
}

inline void Walk(QAccessibleInterface* node, const std::string& path, int depth, Tally* tally) {
  if (node == nullptr || !node->isValid() || depth > 32) return;
  if (node->state().invisible) return;
  QAccessible::Role role = node->role();
  std::string name = node->text(QAccessible::Name).trimmed().toStdString();
  std::string here = path + "/" + RoleName(role) + "[" + name + "]";
  // A window counts whatever role it reports: it is what the user moves and closes.
  if (depth == 0 || ActedOn(role)) {
    ++tally->total;
    tally->seen.push_back(RoleName(role) + ":" + name);
    if (!name.empty()) ++tally->named;
    else tally->unnamed.push_back(here);
  }
  for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), here, depth + 1, tally);
}

// The window and everything visible in it.
inline Tally TallyOf(QWidget* window) {
  Tally tally;
  if (window != nullptr) Walk(QAccessible::queryAccessibleInterface(window), "", 0, &tally);
  return tally;
}

inline QAccessible::Role RoleOf(QObject* object) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
  return node != nullptr ? node->role() : QAccessible::NoRole;
}

inline std::string NameOf(QObject* object) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
  return node != nullptr ? node->text(QAccessible::Name).toStdString() : std::string();
}

inline std::string Listed(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The visible top-level window whose title starts with the text.
inline QWidget* WindowTitled(const QString& start) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(start)) return w;
  return nullptr;
}

// Runs check on the modal box that action opens, then closes the box.
inline void WithModalBox(const std::function<void()>& action,
                         const std::function<void(QWidget*)>& check) {
  bool checked = false;
  std::function<void()> look;
  look = [&] {
    QWidget* box = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (box == nullptr && w->isVisible() && w->windowModality() != Qt::NonModal) box = w;
    if (box == nullptr) {
      QTimer::singleShot(10, look);
      return;
    }
    check(box);
    checked = true;
    box->close();
  };
  QTimer::singleShot(0, look);
  action();
  EXPECT_TRUE(checked) << "no modal box was shown";
}

// Every text a window shows a reader or the eye: titles, labels, buttons,
// document text and the accessible names and descriptions.
inline std::vector<std::string> TextsOf(QWidget* window) {
  std::vector<std::string> texts;
  auto add = [&](const QString& t) {
    if (!t.trimmed().isEmpty()) texts.push_back(t.toStdString());
  };
  std::vector<QWidget*> all{window};
  for (QWidget* w : window->findChildren<QWidget*>()) all.push_back(w);
  for (QWidget* w : all) {
    if (!w->isVisibleTo(window) && w != window) continue;
    add(w->windowTitle());
    add(w->accessibleName());
    add(w->toolTip());
    if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
    if (auto* t = qobject_cast<QTextBrowser*>(w)) add(t->toPlainText());
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w)) {
      add(node->text(QAccessible::Name));
      add(node->text(QAccessible::Description));
    }
  }
  return texts;
}

}  // namespace a11ytest
