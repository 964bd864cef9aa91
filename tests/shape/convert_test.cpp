// The conversion wrappers between code page text and UCS-2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "taverin/convert/convert.h"
#include "tests/shape/util.h"

namespace {

// Runs the two wrappers, ConvertToUni for text coming in from a code page and ConvertFromUni for
// text going out, with and without reordering. The fixture makes a UTF-8 and a Latin converter
// before each test and frees them afterwards; its helpers call a wrapper on a guarded buffer and
// return the text and, on request, the result code. Expected bytes come from the host conversion
// alone, so the wrappers are not measured against themselves. The cases go from plain text and
// conversion faults to reordered, cut and very long texts.
constexpr unsigned kA = 0x05D0, kB = 0x05D1, kG = 0x05D2, kBeh = 0x0628;

class Wrappers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kLocaleOk, createConverter("IBM-1208", &utf8));
    ASSERT_EQ(kLocaleOk, createConverter("IBM-1252", &latin));
  }
  void TearDown() override {
    freeConverter(utf8);
    freeConverter(latin);
  }

  // UTF-8 of a UCS-2 text, by the host conversion alone.
  std::string bytes(const U16& text) {
    // A UCS-2 unit takes at most three bytes in UTF-8, and a surrogate pair takes four for its two
    // units; the last byte is for the terminator.
    std::string out(text.size() * 3 + 1, '\0');
    EXPECT_EQ(kLocaleOk, convertStringFromUcs(utf8, text.c_str(), out.data(), out.size()));
    return out.c_str();
  }

  // The source length passed on includes the terminator. The result is read up to its own
  // terminator, so capacity must be at least 1 here; the test of a zero capacity calls the wrapper
  // directly.
  U16 toUni(Converter cnv, const std::string& in, int reorder, int capacity = 256,
            int* result = nullptr) {
    std::vector<UniChar> out(static_cast<size_t>(capacity) + 1, 0xEEEE);
    int r = ConvertToUni(cnv, out.data(), in.c_str(), capacity, static_cast<int>(in.size()) + 1,
                         reorder);
    if (result) *result = r;
    EXPECT_EQ(0xEEEE, out[static_cast<size_t>(capacity)]) << "wrote past the capacity";
    return U16(out.data());
  }

  // Size counts bytes with the terminator. Size 0 is allowed: nothing is read back then, and the
  // guard byte shows that nothing was written.
  std::string fromUni(Converter cnv, const U16& in, int reorder, BidiInfo* info = nullptr,
                      int size = 256, int* result = nullptr) {
    std::vector<char> out(static_cast<size_t>(size) + 1, '\x7F');
    int r = ConvertFromUni(cnv, in.c_str(), out.data(), size, static_cast<int>(in.size()) + 1,
                           reorder, info);
    if (result) *result = r;
    EXPECT_EQ('\x7F', out[static_cast<size_t>(size)]) << "wrote past the size";
    return size > 0 ? std::string(out.data()) : std::string();
  }

  // TearDown also runs when SetUp fails, so both start as null rather than indeterminate.
  Converter utf8 = nullptr;
  Converter latin = nullptr;
};

// The brackets, digits and signs are ones that a reordering would treat specially. Without a
// right-to-left letter they must pass unchanged in both directions, whatever the reorder argument.
TEST_F(Wrappers, TextWithoutRightToLeftIsThePlainConversion) {
  const U16 texts[] = {u"Montag, 3. M\u00e4rz 2025", u"(1) <2> [3] {4} 5,5% $6", U16()};
  for (const U16& text : texts) {
    for (Converter cnv : {utf8, latin}) {
      std::string plain(64, '\0');
      ASSERT_EQ(kLocaleOk, convertStringFromUcs(cnv, text.c_str(), plain.data(), plain.size()));
      plain = plain.c_str();
      for (int reorder : {0, 1}) {
        int result = -1;
        EXPECT_EQ(plain, fromUni(cnv, text, reorder, nullptr, 256, &result));
        EXPECT_EQ(0, result);
        EXPECT_EQ(show(text), show(toUni(cnv, plain, reorder, 256, &result)));
        EXPECT_EQ(0, result);
      }
    }
  }
}

// Units above the first right-to-left one that are not right to left
// themselves take the longer way and still come out plain.
TEST_F(Wrappers, HighUnitsWithoutRightToLeftAreThePlainConversion) {
  const U16 texts[] = {u"5 \u20AC \u2014 \u201Cok\u201D", u"\u65E5\u672C 2025",
                       u"\u0410\u0411 \u0391 \u00E9", u"\U0001F600 x"};
  for (const U16& text : texts) {
    const std::string plain = bytes(text);
    for (int reorder : {0, 1}) {
      // Direction 1 and cursor 5 are put in beforehand and must survive, which shows that the
      // record isn't written for such texts.
      BidiInfo info{1, 0, 5};
      int result = -1;
      EXPECT_EQ(plain, fromUni(utf8, text, reorder, &info, 256, &result)) << show(text);
      EXPECT_EQ(0, result);
      EXPECT_EQ(1, info.direction);
      EXPECT_EQ(5, info.cursor);
      EXPECT_EQ(show(text), show(toUni(utf8, plain, reorder, 256, &result)));
      EXPECT_EQ(0, result);
    }
  }
}

// Each call converts once, so an armed fault of the conversion fails the
// call it was armed for and no other, whatever the text.
TEST_F(Wrappers, OneConversionFaultPerCall) {
  const U16 texts[] = {u"plain", u"caf\u00E9 \u20AC", units({kA, kB, ' ', 'a'}),
                       units({kBeh, kBeh})};
  for (const U16& text : texts) {
    for (int reorder : {0, 1}) {
      SCOPED_TRACE(show(text));
      // The fault hits the second conversion from here on. A wrapper that converted twice in one
      // call would already fail in the first call, not in the second as expected below.
      hostArmFault(FaultPoint::ConvertStringFromUcs, 2);
      int result = 0;
      const std::string first = fromUni(utf8, text, reorder, nullptr, 256, &result);
      EXPECT_EQ(kLocaleOk, result);
      EXPECT_FALSE(first.empty());
      EXPECT_EQ("", fromUni(utf8, text, reorder, nullptr, 256, &result));
      EXPECT_NE(kLocaleOk, result);
      EXPECT_EQ(first, fromUni(utf8, text, reorder, nullptr, 256, &result));
      EXPECT_EQ(kLocaleOk, result);
      // Without this a fault not yet used up would carry over into the next text.
      hostClearFaults();
    }
  }
}

// A ligature becomes two letters and takes the blank after it as room: five units with a trailing
// blank come out as five without it. Hebrew left in its order returns 5 although the text is
// complete, so a nonzero result alone doesn't mean that the conversion failed.
TEST_F(Wrappers, ReorderedOnTheWayIn) {
  const struct {
    const char* what;
    U16 control;
    int reorder;
    U16 stored;
    int result;
  } cases[] = {
      {"visual hebrew to logical", units({kA, kB, kG, ' ', 'a', 'b', 'c'}), 1,
       units({' ', kG, kB, kA, 'a', 'b', 'c'}), 0},
      {"hebrew unchanged without reordering", units({kA, kB, ' ', 'a'}), 0,
       units({kA, kB, ' ', 'a'}), 5},
      {"arabic de-shaped, not reordered", units({0xFE91, 0xFE90, ' ', 0xFEFB, ' '}), 0,
       units({kBeh, kBeh, ' ', 0x0644, 0x0627}), 0},
      {"arabic de-shaped and reordered", units({0xFE90, 0xFE91, 'x'}), 1,
       units({kBeh, kBeh, 'x'}), 0},
      {"arabic digits only", units({0x0661, 0x0662}), 0, units({0x0661, 0x0662}), 0},
  };
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(show(c.stored), show(toUni(utf8, bytes(c.control), c.reorder, 256, &result)))
        << c.what;
    EXPECT_EQ(c.result, result) << c.what;
  }
}

TEST_F(Wrappers, ReorderedOnTheWayOut) {
  const struct {
    const char* what;
    U16 stored;
    int reorder;
    U16 control;
    int direction;
  } cases[] = {
      {"hebrew paragraph", units({kA, kB, ' ', 'a', 'b', 'c'}), 1,
       units({'a', 'b', 'c', ' ', kB, kA}), 2},
      {"latin paragraph", units({'a', ' ', kA, kB}), 1, units({'a', ' ', kB, kA}), 1},
      {"arabic shaped and reordered", units({kBeh, kBeh}), 1, units({0xFE90, 0xFE91}), 2},
      {"mirrored", units({kA, '(', kB, ')'}), 1, units({'(', kB, ')', kA}), 2},
      {"arabic untouched without reordering", units({kBeh, kBeh}), 0, units({kBeh, kBeh}), 7},
      {"hebrew untouched without reordering", units({kA, kB}), 0, units({kA, kB}), 7},
  };
  for (const auto& c : cases) {
    // 7 and 99 are values that no reordering reports. A reordered text must replace them with its
    // direction and cursor 0; without reordering both stay.
    BidiInfo info{7, 0, 99};
    EXPECT_EQ(bytes(c.control), fromUni(utf8, c.stored, c.reorder, &info)) << c.what;
    EXPECT_EQ(c.direction, info.direction) << c.what;
    EXPECT_EQ(c.reorder ? 0 : 99, info.cursor) << c.what;
    // The same without a record.
    EXPECT_EQ(bytes(c.control), fromUni(utf8, c.stored, c.reorder)) << c.what;
  }
}

// The wrapper leaves the direction alone for a text of digits, whereas UniOrderBidiString called
// directly reports 1 for one.
TEST_F(Wrappers, DirectionKeptWithoutRightToLeft) {
  for (uint8_t before : {0, 1}) {
    BidiInfo info{before, 0, 5};
    EXPECT_EQ("12:30", fromUni(utf8, u"12:30", 1, &info));
    EXPECT_EQ(before, info.direction);
  }
}

TEST_F(Wrappers, EmptyInBothDirections) {
  for (int reorder : {0, 1}) {
    EXPECT_EQ("", fromUni(utf8, U16(), reorder));
    EXPECT_EQ("(empty)", show(toUni(utf8, "", reorder)));
  }
}

TEST_F(Wrappers, CutToTheTarget) {
  // Code page text longer than the target: cut and terminated.
  EXPECT_EQ(show(u"abc"), show(toUni(utf8, "abcdef", 1, 4)));
  // Never half of a surrogate pair.
  EXPECT_EQ(show(u"ab"), show(toUni(utf8, "ab\xF0\x9F\x98\x80", 0, 4)));
  // Two letters, the pair and the terminator need 5 units. The pair is dropped whole, and the z
  // behind it doesn't move up into the free unit.
  EXPECT_EQ(show(u"ab"), show(toUni(utf8, "ab\xF0\x9F\x98\x80z", 0, 4)));
  // De-shaping grows the text by a letter per ligature; it stays in bounds
  // and does not split a ligature.
  const std::string ligatures = bytes(units({0xFEFB, 0xFEFB, 0xFEFB}));
  // Three units are free beside the terminator: one ligature takes two, and the second would fit
  // only by half.
  EXPECT_EQ(show(units({0x0644, 0x0627})), show(toUni(utf8, ligatures, 0, 4)));
  // Reordered as well: the letters are right to left.
  EXPECT_EQ(show(units({0x0627, 0x0644, 0x0627, 0x0644})), show(toUni(utf8, ligatures, 1, 5)));
  // UCS-2 longer than the target: cut at a character boundary.
  EXPECT_EQ("a", fromUni(utf8, u"a\u00e9", 0, nullptr, 3));
  // Each Hebrew letter takes two bytes, so with the terminator not even one fits in 2.
  EXPECT_EQ("", fromUni(utf8, units({kA, kB}), 1, nullptr, 2));
  int result = 0;
  fromUni(utf8, u"abc", 0, nullptr, 0, &result);
  EXPECT_NE(0, result);
  UniChar untouched = 0xEEEE;
  ConvertToUni(utf8, &untouched, "abc", 0, 4, 1);
  EXPECT_EQ(0xEEEE, untouched);
}

// The largest caller buffers hold 4096 characters; longer texts still keep
// every character.
TEST_F(Wrappers, LongTexts) {
  // Comparisons use EXPECT_TRUE so that a failure doesn't print thousands of characters. The
  // second text grows from 4502 to 4503 units, as the ligature opens into two letters before they
  // are reversed.
  U16 stored = units({kA, ' '}) + U16(5000, u'a');
  std::string want = bytes(U16(5000, u'a') + units({' ', kA}));
  EXPECT_TRUE(want == fromUni(utf8, stored, 1, nullptr, 8000));
  U16 control = U16(4500, u'b') + units({' ', 0xFEFB});
  EXPECT_TRUE(U16(4500, u'b') + units({' ', 0x0627, 0x0644}) ==
              toUni(utf8, bytes(control), 1, 6000));
}

}  // namespace
