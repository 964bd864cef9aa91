// Test user locales with chosen item values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/locale/locale.h"
#include "taverin/common/globals.h"

inline void MakeUser(const char16_t* name, const char16_t* source) {
  ASSERT_EQ(makeUserLocale(name, source), 0);
}
inline void SetNumber(const char16_t* name, int item, int32_t value) {
  ASSERT_EQ(setUserLocaleItem(name, item, kItemNumber, &value), 0) << item;
}
inline void SetText(const char16_t* name, int item, const char16_t* value) {
  ASSERT_EQ(setUserLocaleItem(name, item, kItemUcs, value), 0) << item;
}
// The display converter of a batch run: the process code page as the
// running test's settings give it.
inline void UseProcessConverter() {
  if (displayConverter) freeConverter(displayConverter);
  displayConverter = nullptr;
  createConverter("@path=no", &displayConverter);
}
