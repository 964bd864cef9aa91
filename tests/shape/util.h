// Helpers shared by the text tests: code point lists in, code point lists out.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "host/locale/locale.h"

using U16 = std::u16string;

inline U16 units(std::initializer_list<unsigned> list) {
  U16 s;
  for (unsigned c : list) s += static_cast<UniChar>(c);
  return s;
}

// "U+05D0 U+0020 ..." so that a failure shows code points, not glyphs.
inline std::string show(const U16& s) {
  std::string out;
  char buf[12];
  for (UniChar c : s) {
    snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buf;
  }
  return out.empty() ? "(empty)" : out;
}
