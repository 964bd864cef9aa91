// Test environment of the locale library tests: small helpers around the
// UCS-2 interface; every test on a fresh host root (tests/support).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/locale/locale.h"

// UTF-8 <-> UCS-2 for readable expectations.
std::u16string u16(const std::string& utf8);
std::string u8(const std::u16string& s);

// An item of an open locale as UTF-8; "<error N>" when the query fails.
std::string item(LocaleObject locale, int n);
// An item of the locale a name designates.
std::string itemOf(const std::string& name, int n);
// The names of a locale list.
std::vector<std::string> listNames(int kind);

// Runs the peer process with arguments; returns what it printed.
std::string runPeer(const std::vector<std::string>& args, int* status = nullptr);

// The environment names en_US as the default locale.
class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
