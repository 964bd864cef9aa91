// The letter form of %-conversion pictures.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "taverin/locnote/cvtdate.h"

namespace {

constexpr UniChar kGuard = 0xFFFF;

// Runs cvtdate2ms into a buffer of kLetterFormUnits with guard units
// behind it, and checks that nothing was written past the buffer.
std::u16string Convert(const std::u16string& source) {
  std::array<UniChar, kLetterFormUnits + 16> buffer;
  buffer.fill(kGuard);
  cvtdate2ms(buffer.data(), source.c_str());
  for (size_t i = kLetterFormUnits; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], kGuard) << "written past the destination at " << i;
  }
  size_t n = 0;
  while (n < kLetterFormUnits && buffer[n] != 0) ++n;
  EXPECT_LT(n, kLetterFormUnits) << "destination not terminated";
  return std::u16string(buffer.data(), n);
}

std::u16string Repeat(const std::u16string& s, size_t times) {
  std::u16string out;
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

struct Case {
  const char16_t* source;
  const char16_t* letters;
};

TEST(Cvtdate, WorkedExamplesAndOddities) {
  const Case cases[] = {
      {u"%m-%d-%y", u"MM-dd-yy"},
      {u"%d.%m.%Y", u"dd.MM.yyyy"},
      {u"%I:%M:%S %p", u"hh:mm:ss tt"},
      {u"%A, %B %e, %Y", u"dddd, MMMM d, yyyy"},
      {u"%d de %B", u"dd' de 'MMMM"},
      // Apostrophes in literal text are doubled inside a quoted run.
      {u"%I o'clock %p", u"hh' o''clock 'tt"},
      {u"%d'%m", u"dd''''MM"},
      {u"'%Y", u"''''yyyy"},
      // Text without letters stays unquoted, before, between and after.
      {u"[%H]", u"[HH]"},
      {u"%Y\u5e74%m\u6708%d\u65e5", u"yyyy\u5e74MM\u6708dd\u65e5"},
      {u"%d\U0001F600%m", u"dd\U0001F600MM"},
      // "%%" is no literal percent: the second one is skipped as a flag.
      {u"%%d", u"dd"},
      {u"100%%", u"100"},
      // E and O modifiers, flags below "A", letters it does not know.
      {u"%Ey/%Od", u"yy/dd"},
      {u"%-1H:%-M", u"H:mm"},
      // "_" lies above "A": it is taken as the conversion letter.
      {u"%_H", u"'H'"},
      {u"%x %j %Z", u"  "},
      // The end of the source in the middle of a conversion.
      {u"%d-%", u"dd-"},
      {u"%d%1", u"dd"},
      {u"%d%E", u"dd"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.source), std::u16string(c.letters)) << "source index " << (&c - cases);
  }
}

TEST(Cvtdate, EveryConversionLetterWithAndWithoutShortFlag) {
  struct Letter {
    char16_t letter;
    const char16_t* plain;
    const char16_t* shortForm;
  };
  const Letter table[] = {
      {u'H', u"HH", u"H"},     {u'I', u"hh", u"h"},      {u'M', u"mm", u"m"},
      {u'S', u"ss", u"s"},     {u'p', u"tt", u"t"},      {u'm', u"MM", u"M"},
      {u'e', u"d", u"d"},      {u'd', u"dd", u"dd"},     {u'a', u"ddd", u"ddd"},
      {u'A', u"dddd", u"dddd"}, {u'b', u"MMM", u"MMM"},  {u'B', u"MMMM", u"MMMM"},
      {u'y', u"yy", u"yy"},    {u'Y', u"yyyy", u"yyyy"}, {u'C', u"gg", u"gg"},
  };
  for (const Letter& l : table) {
    const std::u16string letter(1, l.letter);
    EXPECT_EQ(Convert(u"%" + letter), l.plain) << char(l.letter);
    EXPECT_EQ(Convert(u"%1" + letter), l.shortForm) << char(l.letter);
    EXPECT_EQ(Convert(u"%#1" + letter), l.shortForm) << char(l.letter);
  }
}

TEST(Cvtdate, LiteralRunKeepsItsFirstUnits) {
  const std::u16string digits = Repeat(u"0123456789", 15);  // 150 units
  EXPECT_EQ(Convert(digits), digits.substr(0, kLiteralRunUnits));
  // A cut run does not swallow what follows it.
  EXPECT_EQ(Convert(u"%d" + digits + u"%m"), u"dd" + digits.substr(0, kLiteralRunUnits) + u"MM");
  const std::u16string letters(150, u'x');
  EXPECT_EQ(Convert(letters + u"%y"), u"'" + letters.substr(0, kLiteralRunUnits) + u"'yy");
  // A surrogate pair that would end the run is dropped whole.
  const std::u16string pairs = std::u16string(kLiteralRunUnits - 1, u'.') + u"\U0001F600";
  EXPECT_EQ(Convert(pairs), std::u16string(kLiteralRunUnits - 1, u'.'));
}

TEST(Cvtdate, LongSourceIsCutAtWholeConversions) {
  // 300 conversions of four letters: 63 fit before the terminator.
  EXPECT_EQ(Convert(Repeat(u"%Y", 300)), Repeat(u"yyyy", 63));
  // A conversion that no longer fits is left out whole, and nothing after
  // it is written either.
  EXPECT_EQ(Convert(Repeat(u"%e", 253) + u"%B%e"), Repeat(u"d", 253));
  EXPECT_EQ(Convert(Repeat(u"%e", 250) + u"%B%e"), Repeat(u"d", 250) + u"MMMM" + u"d");
}

TEST(Cvtdate, QuotedRunAtTheEndIsAlwaysClosed) {
  // Exact cuts: the doubled apostrophe goes in whole or not at all, and the
  // closing apostrophe always has its place.
  EXPECT_EQ(Convert(Repeat(u"%e", 250) + u"a'b"), Repeat(u"d", 250) + u"'a'''");
  EXPECT_EQ(Convert(Repeat(u"%e", 251) + u"a'b"), Repeat(u"d", 251) + u"'a'");
  EXPECT_EQ(Convert(Repeat(u"%e", 253) + u"a'b"), Repeat(u"d", 253));
  // Every length of the picture before the run: the run is well formed.
  for (size_t before = 230; before < kLetterFormUnits; ++before) {
    const std::u16string out = Convert(Repeat(u"%e", before) + u"x'y''z" + Repeat(u"q", 30));
    ASSERT_LE(out.size(), kLetterFormUnits - 1);
    const std::u16string run = out.substr(std::min(before, out.size()));
    if (run.empty()) continue;
    ASSERT_GE(run.size(), 3u) << before;
    EXPECT_EQ(run.front(), u'\'') << before;
    EXPECT_EQ(run.back(), u'\'') << before;
    const std::u16string inner = run.substr(1, run.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] != u'\'') continue;
      ASSERT_LT(i + 1, inner.size()) << "lone apostrophe, before " << before;
      EXPECT_EQ(inner[i + 1], u'\'') << before;
      ++i;
    }
  }
}

}  // namespace
