/*
 * Turns the locale library's UCS-2 calls into helpers that take and return UTF-8, and holds the
 * test program's main. A failed call comes back as text in angle brackets, so a test's comparison
 * fails with a readable value and no unset pointer is read.
 */
#include "tests/locale/locale_env.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/locale/locale_internal.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"

std::u16string u16(const std::string& utf8) { return toU16(utf8); }
std::string u8(const std::u16string& s) { return toUtf8(s); }

std::string item(LocaleObject locale, int n) {
  UniChar* v = nullptr;
  int rc = queryLocaleItem(locale, n, &v);
  if (rc != 0) return "<error " + std::to_string(rc) + ">";
  std::string s = u8(v);
  freeHostMemory(v);
  return s;
}

std::string itemOf(const std::string& name, int n) {
  LocaleObject lo = nullptr;
  std::u16string u = u16(name);
  if (int rc = openLocale(u.c_str(), &lo); rc != 0) return "<open " + std::to_string(rc) + ">";
  std::string s = item(lo, n);
  closeLocale(lo);
  return s;
}

std::vector<std::string> listNames(int kind) {
  std::vector<UniChar> buf(2048);
  std::vector<std::string> out;
  if (listLocales(kind, buf.data(), buf.size()) != 0) return {"<error>"};
  // The names lie one behind the other, each with its own zero, and an empty name ends the list.
  for (const UniChar* p = buf.data(); *p; p += std::char_traits<char16_t>::length(p) + 1)
    out.push_back(u8(p));
  return out;
}

std::string runPeer(const std::vector<std::string>& args, int* status) {
  return peer::Run(args, status);
}

void LocaleTest::SetUp() {
  // These two outrank LANG, so a value from the caller's shell would hide the one set here.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testroot::Install();
  return RUN_ALL_TESTS();
}
