// Texts with explicit embeddings nested to a given depth, for the
// reordering's tests and benchmarks alike.
#pragma once

#include <string>

namespace nested {

// Embeddings opened alternately right to left and left to right, each with
// a few words of Hebrew, Latin and digits, down to depth levels and closed
// again, repeated to exactly length units.
inline std::u16string EmbeddedText(int levels, size_t length) {
  static const char16_t* const kWords[] = {u"\u05E9\u05DC\u05D5\u05DD ", u"abc ", u"12.5 ",
                                           u"(\u05D0\u05D1) ", u"\u0627\u0644\u0633 "};
  std::u16string block;
  for (int depth = 0; depth < levels; ++depth) {
    block += depth % 2 == 0 ? u'\u202B' : u'\u202A';
    block += kWords[depth % 5];
    block += kWords[(depth + 2) % 5];
  }
  for (int depth = 0; depth < levels; ++depth) {
    block += kWords[(depth + 1) % 5];
    block += u'\u202C';
  }
  std::u16string text;
  while (text.size() < length) text += block;
  text.resize(length);
  return text;
}

}  // namespace nested
