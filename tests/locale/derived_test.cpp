// Every item of a handful of system locales against the values recorded
// from the straightforward derivation (ICU 72), so that a cheaper way to
// reach ICU cannot change any of them. Non-ASCII units are \uXXXX escapes.
#include <fstream>
#include <string>

#include "tests/locale/locale_env.h"

namespace {

std::u16string unescape(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
      out += static_cast<char16_t>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
      i += 5;
    } else {
      out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
  }
  return out;
}

class DerivedItems : public LocaleTest {};

TEST_F(DerivedItems, EveryItemAsRecorded) {
  std::ifstream in(DERIVED_ITEMS);
  ASSERT_TRUE(in) << DERIVED_ITEMS;
  std::string line, open;
  LocaleObject lo = nullptr;
  int checked = 0;
  while (std::getline(in, line)) {
    size_t a = line.find(' '), b = line.find(' ', a + 1);
    ASSERT_NE(b, std::string::npos) << line;
    std::string name = line.substr(0, a);
    int n = std::stoi(line.substr(a + 1, b - a - 1));
    if (name != open) {
      if (lo) closeLocale(lo);
      std::u16string u = u16(name);
      ASSERT_EQ(openLocale(u.c_str(), &lo), 0) << name;
      open = name;
    }
    UniChar* v = nullptr;
    ASSERT_EQ(queryLocaleItem(lo, n, &v), 0) << name << " item " << n;
    EXPECT_EQ(std::u16string(v), unescape(line.substr(b + 1))) << name << " item " << n;
    freeHostMemory(v);
    ++checked;
  }
  if (lo) closeLocale(lo);
  EXPECT_EQ(checked, 6 * 139);
}

}  // namespace
