// What the Date and Time page tests add to the notebook fixture: a user
// locale opened on a page, edits key by key, and what the samples show.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "tests/notebook/notebook_env.h"

namespace dttest {

constexpr int kDatePageIndex = 4;
constexpr int kTimePageIndex = 5;

// Makes the user locale (unless it exists), opens it and turns to the page.
inline void Open(const std::u16string& name, const std::u16string& source, int page) {
  ContainerRecord* record = nbtest::RecordNamed(toUtf8(name.c_str()));
  if (record == nullptr) record = nbtest::AddUserLocale(name, source);
  ASSERT_NE(record, nullptr);
  while (ContainerRecord* r = hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected))
    hostCnrSetEmphasis(hwndCnr, r, false, kEmphSelected);
  nbtest::OpenCommand(record);
  nbtest::TurnTo(page);
}

// Backspace from the end until the field is empty: one change a keystroke.
inline void Erase(HWIN page, uint32_t id) {
  auto* edit = nbtest::ControlAs<QLineEdit>(page, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_End);
  while (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
}

// Types at the end of what the field holds.
inline void Append(HWIN page, uint32_t id, const QString& keys) {
  auto* edit = nbtest::ControlAs<QLineEdit>(page, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, keys);
}

inline void Retype(HWIN page, uint32_t id, const QString& keys) {
  Erase(page, id);
  Append(page, id, keys);
}

// A click on a radio button's circle (its middle may lie past its label).
inline void Choose(HWIN page, uint32_t id) {
  QWidget* button = nbtest::Control(page, id);
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// What a static text shows, in UTF-8.
inline std::string Shown(HWIN page, uint32_t id) {
  auto* label = nbtest::ControlAs<QLabel>(page, id);
  return label != nullptr ? label->text().toStdString() : "<no label>";
}

inline std::vector<std::string> PeerItems(const std::string& locale, std::vector<int> items) {
  std::vector<std::string> values;
  for (int item : items) values.push_back(nbtest::PeerItem(locale, item));
  return values;
}

// The locale's format at time, as the host formats it, in UTF-8.
inline std::string Formatted(const std::u16string& locale, const UniChar* format,
                             const struct tm& time) {
  LocaleObject lo = nullptr;
  if (openLocale(locale.c_str(), &lo) != kLocaleOk) return "<cannot open>";
  UniChar out[256];
  formatLocaleTime(lo, out, 256, format, &time);
  closeLocale(lo);
  return toUtf8(out);
}

}  // namespace dttest
