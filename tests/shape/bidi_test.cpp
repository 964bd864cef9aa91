// The right-to-left test and the two reorderings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "taverin/convert/convert.h"
#include "taverin/shape/bidi.h"
#include "tests/shape/util.h"

// Lets a test refuse the reordering's working memory.
namespace {
// Checks the right-to-left summary and both reorderings against tables of input and expected text,
// then the limits: nesting depth, cut output, long texts and a failed allocation. The helpers
// order and visualToLogical run one reordering each and hand back its text, so a case is a plain
// string comparison. The flag acts on the whole program through the replaced operator new below,
// so a test that sets it must clear it right after the call under test.
bool refuseNothrowNew = false;
}
// The memory comes from the ordinary operator new, so the ordinary delete can free it, and a
// thrown failure becomes the null that callers of this form expect. Plain new ignores the flag.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuseNothrowNew) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

// Hebrew Alef, Bet, Gimel; Arabic Beh and its isolated form.
constexpr unsigned kA = 0x05D0, kB = 0x05D1, kG = 0x05D2, kBeh = 0x0628, kBehIso = 0xFE8F;
constexpr unsigned kLRE = 0x202A, kRLE = 0x202B, kPDF = 0x202C, kLRO = 0x202D, kRLO = 0x202E;
constexpr uint32_t kAuto = kOrderToVisual;  // first strong character, mirrored

// The unit past capacity is a guard that keeps 0xEEEE unless the call writes too far. With
// capacity 0 there is no room for a terminator, so the buffer is not read as a string.
U16 order(const U16& in, uint32_t options, BidiInfo* info = nullptr, size_t capacity = 4096) {
  std::vector<UniChar> out(capacity + 1, 0xEEEE);
  EXPECT_EQ(0, UniOrderBidiString(in.c_str(), out.data(), capacity, info, options));
  EXPECT_EQ(0xEEEE, out[capacity]) << "wrote past the capacity";
  return capacity ? U16(out.data()) : U16();
}

// The reordering works in place, so text is taken by value and the caller's string stays as it
// was.
U16 visualToLogical(U16 text) {
  int32_t value = 0;
  EXPECT_EQ(0, UniBidiOrder(text.data(), &value));
  return text;
}

U16 repeat(unsigned c, size_t n) { return U16(n, static_cast<UniChar>(c)); }

// The expected numbers combine like bits: Hebrew letters give 5, Arabic letters 3, and both
// together 5 | 3 = 7. Arabic digits without a letter give 2.
TEST(Bidi, Summary) {
  const struct {
    U16 text;
    int summary;
  } cases[] = {
      {u"Latin text 123", 0},
      {U16(), 0},
      {units({kA, kB}), 5},
      {units({kBeh, 'x'}), 3},
      {units({0x0661, 0x0662}), 2},
      {units({'a', kA, ' ', kBeh}), 7},
      {units({0xFEFB}), 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.summary, UniStrIsbidi(c.text.c_str())) << show(c.text);
}

// A run takes the blanks and separators after it along, so the blank between Gimel and "abc" ends
// up in front of the reversed letters. A European digit closes the run: Alef Bet 1 Gimel is two
// runs around an unmoved 1.
TEST(Bidi, VisualToLogical) {
  const struct {
    const char* what;
    U16 in;
    U16 out;
  } cases[] = {
      {"nothing right to left", u"abc (1) 2.5%", u"abc (1) 2.5%"},
      {"run reversed with its blank", units({kA, kB, kG, ' ', 'a', 'b', 'c'}),
       units({' ', kG, kB, kA, 'a', 'b', 'c'})},
      {"run at the end", units({'a', ' ', kA, kB}), units({'a', ' ', kB, kA})},
      {"european digit ends the run", units({kA, kB, '1', kG}), units({kB, kA, '1', kG})},
      {"arabic digits start a run", units({0x0661, 0x0662, ' ', 'a'}),
       units({' ', 0x0662, 0x0661, 'a'})},
      {"bracket inside a run mirrored", units({kA, '(', kB, 'x'}), units({kB, ')', kA, 'x'})},
      {"bracket outside a run kept", units({'(', 'x', ')'}), units({'(', 'x', ')'})},
      {"common separator stays in the run", units({kA, ',', kB}), units({kB, ',', kA})},
      {"empty", U16(), U16()},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.out), show(visualToLogical(c.in))) << c.what;
}

// The value behind the pointer comes back unchanged, and a null pointer is accepted.
TEST(Bidi, VisualToLogicalCarriesTheValue) {
  U16 text = units({kA, kB});
  int32_t value = 42;
  EXPECT_EQ(0, UniBidiOrder(text.data(), &value));
  EXPECT_EQ(42, value);
  EXPECT_EQ(0, UniBidiOrder(text.data(), nullptr));
}

// Expected texts are in display order, left to right. "1.2" after Hebrew is one number and keeps
// its order; after Arabic the point no longer joins the digits, so each digit moves alone and the
// result reads "2.1".
TEST(Bidi, LogicalToVisual) {
  const struct {
    const char* what;
    U16 in;
    uint32_t options;
    U16 out;
  } cases[] = {
      {"no right to left: shaped, logical, controls dropped",
       units({kLRE, 'a', 0x0661, kPDF, '('}), kAuto, units({'a', 0x0661, '('})},
      {"hebrew word then latin word", units({kA, kB, kG, ' ', 'a', 'b', 'c'}), kAuto,
       units({'a', 'b', 'c', ' ', kG, kB, kA})},
      {"latin first keeps left to right", units({'a', 'b', ' ', kA, kB}), kAuto,
       units({'a', 'b', ' ', kB, kA})},
      {"options 0 is left to right", units({kA, kB, ' ', 'a'}), 0,
       units({kB, kA, ' ', 'a'})},
      {"forced right to left", units({'a', 'b', ' ', kA}), kOrderForceRtl,
       units({kA, ' ', 'a', 'b'})},
      {"digits keep their order", units({kA, kB, ' ', '1', '2'}), kAuto,
       units({'1', '2', ' ', kB, kA})},
      {"after hebrew a number stays european", units({kA, ' ', '1', '.', '2'}), kAuto,
       units({'1', '.', '2', ' ', kA})},
      {"after arabic a number is arabic", units({kBeh, ' ', '1', '.', '2'}), kAuto,
       units({'2', '.', '1', ' ', kBehIso})},
      {"separator between european digits", units({kA, ' ', '1', '+', '2'}), kAuto,
       units({'1', '+', '2', ' ', kA})},
      {"terminator before a number", units({kA, ' ', '$', '5'}), kAuto,
       units({'$', '5', ' ', kA})},
      {"terminators after a number", units({kA, ' ', '5', '%', '%'}), kAuto,
       units({'5', '%', '%', ' ', kA})},
      {"lone terminator is neutral", units({kA, ' ', '%', ' ', kB}), kAuto,
       units({kB, ' ', '%', ' ', kA})},
      {"leading blank of a right-to-left text", units({' ', kA, kB}), kAuto,
       units({kB, kA, ' '})},
      {"mirrored in a right-to-left paragraph", units({kA, '(', kB}), kAuto,
       units({kB, ')', kA})},
      {"not mirrored without the option", units({kA, '(', kB}), kOrderForceRtl,
       units({kB, '(', kA})},
      {"not mirrored in a left-to-right paragraph", units({'a', ' ', kA, '(', kB}), kAuto,
       units({'a', ' ', kA, '(', kB})},
      {"override reverses latin", units({'x', kRLO, 'a', 'b', kPDF, 'c'}), 0,
       units({'x', 'b', 'a', 'c'})},
      {"unmatched pops ignored", units({kPDF, kRLO, 'a', 'b', kPDF, kPDF, 'c', 'd'}), 0,
       units({'b', 'a', 'c', 'd'})},
      {"left-to-right override in hebrew", units({kA, ' ', kLRO, kB, kG, kPDF}), kAuto,
       units({kB, kG, ' ', kA})},
      {"embedding raises the level", units({kA, ' ', kRLE, 'a', 'b', kPDF}), kAuto,
       units({'a', 'b', ' ', kA})},
      {"arabic shaped first", units({kBeh, kBeh}), kAuto, units({0xFE90, 0xFE91})},
      {"empty", U16(), kAuto, U16()},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.out), show(order(c.in, c.options))) << c.what;
}

TEST(Bidi, SixteenEmbeddingsAtMost) {
  // Fifteen embeddings and an override: the override applies and reverses.
  U16 in = repeat(kRLE, 15) + units({kRLO, 'a', 'b'});
  // Each right-to-left control goes to the next odd level: fifteen embeddings reach 29 and the
  // override 31. An odd number of reversals turns "ab" into "ba".
  EXPECT_EQ(show(u"ba"), show(order(in, 0)));
  // A seventeenth control is ignored, so the Latin letters stay as they are.
  in = repeat(kRLE, 16) + units({kRLO, 'a', 'b'});
  EXPECT_EQ(show(u"ab"), show(order(in, 0)));
}

// 1 is left to right, 2 right to left. The first strong letter decides, a text without one counts
// as left to right, and the last two calls show the options overruling the letters.
TEST(Bidi, ReportsTheDirection) {
  BidiInfo info{0, 0, 7};
  order(units({kA, 'a'}), kAuto, &info);
  EXPECT_EQ(2, info.direction);
  order(units({'a', kA}), kAuto, &info);
  EXPECT_EQ(1, info.direction);
  order(units({'1', ' '}), kAuto, &info);
  EXPECT_EQ(1, info.direction);
  order(units({'a'}), kOrderForceRtl, &info);
  EXPECT_EQ(2, info.direction);
  order(units({kA}), 0, &info);
  EXPECT_EQ(1, info.direction);
}

TEST(Bidi, OutputCutAtTheCapacity) {
  const U16 in = units({kA, kB, kG, ' ', 'a', 'b', 'c'});
  // The capacity counts the terminator: 4 leaves three units of the full result, and 1 leaves the
  // terminator alone. For 0 only the guard inside order is checked.
  EXPECT_EQ(show(u"abc"), show(order(in, kAuto, nullptr, 4)));
  EXPECT_EQ("(empty)", show(order(in, kAuto, nullptr, 1)));
  order(in, kAuto, nullptr, 0);
}

// Up to 255 characters the records live on the stack, beyond on the heap;
// the result is the same.
TEST(Bidi, LongTextsTakeTheSameSteps) {
  // 254, 255 and 256 stand on both sides of the stack limit. The four units besides the Latin
  // letters make up the exact length, and the capacity adds just the terminator.
  for (size_t length : {16u, 254u, 255u, 256u, 300u, 4095u, 5000u}) {
    const size_t latin = length - 4;
    const U16 in = units({kA, kB, ' '}) + repeat('a', latin) + units({'(' });
    const U16 want = units({')'}) + repeat('a', latin) + units({' ', kB, kA});
    const U16 got = order(in, kAuto, nullptr, length + 1);
    EXPECT_TRUE(want == got) << length << ": " << show(got.substr(0, 8)) << " ...";
  }
}

TEST(Bidi, NoMemoryWritesNothing) {
  const U16 in = units({kA, ' '}) + repeat('a', 300);
  std::vector<UniChar> out(400, 0xEEEE);
  BidiInfo info{9, 0, 0};
  // The 302 units are too many for the stack records. The flag covers the call alone, so that no
  // allocation of the test framework is refused.
  refuseNothrowNew = true;
  const int result = UniOrderBidiString(in.c_str(), out.data(), out.size(), &info, kAuto);
  refuseNothrowNew = false;
  EXPECT_EQ(1, result);
  EXPECT_EQ(0xEEEE, out[0]);
  EXPECT_EQ(9, info.direction);
  // Short texts need no memory.
  refuseNothrowNew = true;
  const int shortResult = UniOrderBidiString(units({kA, kB}).c_str(), out.data(), 16, &info, kAuto);
  refuseNothrowNew = false;
  EXPECT_EQ(0, shortResult);
  EXPECT_EQ(show(units({kB, kA})), show(U16(out.data())));
}

}  // namespace
