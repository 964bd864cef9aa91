// Converters, UCS-2 strings and character classification of the host.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unicode/ucnv.h>

#include "host/kernel/fault.h"
#include "host/text/gen/chartype_rules.h"
#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/kernel/settings.h"
#include "tests/text/icu_reference.h"

namespace {

// Replaces the whole settings file, so a setting that text does not name is absent afterwards. The
// stream is a temporary: it is closed at the end of its statement, and only then does the host
// read the file again.
void writeSettings(const std::string& text) {
  std::ofstream(hostRoot() + "/settings.ini") << text;
  hostReloadSettings();
}

// Owns one host converter for the length of a scope and turns into the plain handle where a host
// call wants one. A failed creation is only recorded, since a constructor cannot use the ASSERT
// macros; a test that needs the handle checks c itself.
struct Conv {
  Converter c = nullptr;
  explicit Conv(const char* name) { EXPECT_EQ(kLocaleOk, createConverter(name, &c)) << name; }
  explicit Conv(const UniChar* name) { EXPECT_EQ(kLocaleOk, createConverter(name, &c)); }
  ~Conv() {
    if (c) freeConverter(c);
  }
  operator Converter() const { return c; }
};

// The expected bytes, made by ICU alone with the substitution it uses by default. Texts given here
// should hold only characters of the code page, as the host writes near forms or "?" for others.
std::string icuFromUcs(const char* icuName, const std::u16string& text) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(icuName, &err);
  EXPECT_TRUE(U_SUCCESS(err)) << icuName;
  // Fallback mappings are switched on as in icuref::Converter; without them ICU could substitute a
  // character for which the host takes a best fit.
  ucnv_setFallback(cnv, true);
  std::string out(text.size() * 4 + 8, '\0');
  int32_t n = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                              static_cast<int32_t>(text.size()), &err);
  ucnv_close(cnv);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The way back through ICU. The returned length is used instead of a search for the end, so a NUL
// within bytes stays part of the result.
std::u16string icuToUcs(const char* icuName, const std::string& bytes) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(icuName, &err);
  ucnv_setFallback(cnv, true);
  std::u16string out(bytes.size() * 2 + 8, u'\0');
  int32_t n = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &err);
  ucnv_close(cnv);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Converts into a target with one guard byte behind it, which must still be 0x55 afterwards. The
// result is read up to its first NUL, so this suits neither UTF-16 output nor a size of 0, where
// nothing would end the string.
std::string fromUcs(Converter c, const std::u16string& text, size_t size, int* rc = nullptr) {
  std::vector<char> out(size + 1, '\x55');
  int r = convertStringFromUcs(c, text.c_str(), out.data(), size);
  if (rc) *rc = r;
  EXPECT_EQ('\x55', out[size]) << "wrote past the target";
  return std::string(out.data());
}

// Converts all of bytes in one call and checks that the source pointer and its count both reached
// the end. A NUL in bytes is converted like any other character and stays in the result.
std::u16string toUcs(Converter c, const std::string& bytes, size_t* subs = nullptr) {
  // One unit for each byte is enough: in UTF-8 even the four bytes of a character beyond U+FFFF
  // become only two units. The extra unit keeps the target from being exactly full.
  std::u16string out(bytes.size() + 1, u'\0');
  const char* src = bytes.data();
  size_t srcLeft = bytes.size();
  UniChar* dst = out.data();
  size_t dstLeft = out.size();
  size_t s = 0;
  EXPECT_EQ(kLocaleOk, convertToUcs(c, &src, &srcLeft, &dst, &dstLeft, &s));
  EXPECT_EQ(0u, srcLeft);
  EXPECT_EQ(bytes.data() + bytes.size(), src);
  if (subs) *subs = s;
  // The call moves dst past the last unit written, so the distance from the start is the length.
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

// One text for one code page. It has to survive the way there and back unchanged, so it may hold
// only characters that the code page has.
struct ConversionCase {
  uint32_t codepage;
  const char* icuName;
  std::u16string text;
};

// Goes from the code page number to the host's name for it, opens that converter and compares both
// directions with ICU. The text itself is the last check: agreement with ICU alone would not show
// a loss that both share.
TEST(Converters, AgreeWithIcu) {
  const ConversionCase cases[] = {
      {850, "ibm-850", u"Gr\u00F6\u00DFe caf\u00E9 \u00D1and\u00FA \u00BD"},
      {850, "ibm-850", u"a\u001Ab\u001Cc\u007Fd\u00E9\u001A"},  // controls the PC pages move
      {1252, "windows-1252", u"Gr\u00F6\u00DFe caf\u00E9 \u20AC 5 \u201Cok\u201D"},
      {819, "ISO-8859-1", u"d\u00E9j\u00E0 vu \u00A9"},
      {437, "ibm-437", u"\u00C7a \u00E7\u00E0 \u2591"},
      {862, "ibm-862", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD 12"},
      {864, "ibm-864", u"\uFEE3\uFEAD\uFEA3\uFE91\uFE8E \u0661\u0662\u0663"},
      {1256, "windows-1256", u"\u0645\u0631\u062D\u0628\u0627 abc"},
      {943, "ibm-943_P15A-2003", u"\u65E5\u672C\u8A9E \uFF76\uFF85 abc"},
      {1208, "UTF-8", u"Gr\u00F6\u00DFe \u05E9\u05DC\u05D5\u05DD \u0645\u0631 \u65E5 \U0001F600"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.codepage);
    UniChar name[12];
    ASSERT_EQ(kLocaleOk, converterNameForCodepage(tc.codepage, name, 12));
    Conv c(name);
    ASSERT_NE(nullptr, c.c);
    EXPECT_EQ(tc.codepage, converterCodepage(c));
    std::string expected = icuFromUcs(tc.icuName, tc.text);
    EXPECT_EQ(expected, fromUcs(c, tc.text, 256));
    // Starts at a value no row expects, so the 0 checked below must have been written by the call.
    size_t subs = 99;
    // The added NUL is part of the source and must come back as a NUL unit, as when a caller
    // converts a string together with its terminator.
    EXPECT_EQ(icuToUcs(tc.icuName, expected + '\0') , toUcs(c, expected + '\0', &subs));
    EXPECT_EQ(tc.text + u'\0', toUcs(c, expected + '\0'));
    EXPECT_EQ(0u, subs);
  }
}

// The size of the target counts the terminating NUL. When the text does not fit, the target still
// gets the longest run of whole characters and a NUL, along with kLocaleBufferTooSmall.
TEST(Converters, CutAtCharacterBoundaryAndTerminate) {
  struct Case {
    const char* name;
    std::u16string text;
    size_t size;
    std::string expected;
    int rc;
  };
  const Case cases[] = {
      {"IBM-1208", u"ab\u00E9", 5, "ab\xC3\xA9", kLocaleOk},
      {"IBM-1208", u"ab\u00E9", 4, "ab", kLocaleBufferTooSmall},
      {"IBM-1208", u"ab\u00E9", 3, "ab", kLocaleBufferTooSmall},
      {"IBM-1208", u"a\u20AC", 4, "a", kLocaleBufferTooSmall},
      {"IBM-1208", u"a\u20AC", 5, "a\xE2\x82\xAC", kLocaleOk},
      {"IBM-1208", u"a\U0001F600", 5, "a", kLocaleBufferTooSmall},
      {"IBM-1208", u"a\U0001F600", 6, "a\xF0\x9F\x98\x80", kLocaleOk},
      {"IBM-943", u"a\u65E5\u672C", 4, "a\x93\xFA", kLocaleBufferTooSmall},
      {"IBM-850", u"abcdef", 4, "abc", kLocaleBufferTooSmall},
      {"IBM-850", u"abc", 4, "abc", kLocaleOk},
      {"IBM-850", u"abc", 1, "", kLocaleBufferTooSmall},
      {"IBM-1208", u"\u00E9", 1, "", kLocaleBufferTooSmall},
      {"IBM-1208", u"", 1, "", kLocaleOk},
      // A near form goes in whole or not at all: U+3356 is five katakana,
      // and eight of them overflow the first whole-text guess.
      {"IBM-943", u"ab\u3356", 8, "ab", kLocaleBufferTooSmall},
      {"IBM-943", u"ab\u3356", 13, "ab\x83\x8C\x83\x93\x83\x67\x83\x50\x83\x93", kLocaleOk},
      {"IBM-943", std::u16string(8, u'\u3356') + u"a", 76,
       "\x83\x8C\x83\x93\x83\x67\x83\x50\x83\x93\x83\x8C\x83\x93\x83\x67\x83\x50\x83"
       "\x93\x83\x8C\x83\x93\x83\x67\x83\x50\x83\x93\x83\x8C\x83\x93\x83\x67\x83\x50"
       "\x83\x93\x83\x8C\x83\x93\x83\x67\x83\x50\x83\x93\x83\x8C\x83\x93\x83\x67\x83"
       "\x50\x83\x93\x83\x8C\x83\x93\x83\x67\x83\x50\x83\x93",
       kLocaleBufferTooSmall},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string(tc.name) + " size " + std::to_string(tc.size));
    Conv c(tc.name);
    int rc = -1;
    EXPECT_EQ(tc.expected, fromUcs(c, tc.text, tc.size, &rc));
    EXPECT_EQ(tc.rc, rc);
  }
}

// Each row gives the bytes and the two counts that convertStringFromUcs reports. Some literals are
// split, as in "1\xA0" "000", because a hex escape takes in every hex digit that follows it.
TEST(Converters, SubstitutesWhatTheCodepageLacks) {
  // Nearest form first, "?" only where there is none; never the code
  // page's own substitution byte.
  const struct {
    const char* codepage;
    std::u16string text;
    std::string bytes;
    // Characters written in a near form, and characters replaced by "?". What the converter maps
    // by its own fallback counts as neither: the IBM-1256 row writes two presentation forms but
    // has a bestFit of 1.
    size_t bestFit, lost;
  } cases[] = {
      {"IBM-850", u"a\u05D0b", "a?b", 0, 1},
      {"IBM-1252", u"1\u202F000", "1\xA0" "000", 1, 0},  // narrow no-break space
      {"IBM-1252", u"1\u2009000\u2007", "1\xA0" "000\xA0", 2, 0},
      {"IBM-1252", u"a\u2003b", "a b", 1, 0},              // em space
      {"IBM-1251", u"1\u202F000", "1\xA0" "000", 1, 0},
      {"IBM-1251", u"\u20BD", "?", 0, 1},                  // rouble sign
      {"IBM-1254", u"\u20BA", "?", 0, 1},                  // lira sign
      {"IBM-1251", u"\u20B4", "?", 0, 1},                  // hryvnia sign
      {"IBM-932", u"\u20AC", "?", 0, 1},                   // not 0xFCFC
      {"IBM-850", u"\u2460", "1", 1, 0},                   // circled digit one
      {"IBM-850", u"\uFB01", "fi", 1, 0},                  // ligature
      {"IBM-850", u"\u0101", "a", 1, 0},                   // a macron: its mark dropped
      {"IBM-437", u"x\u20AC", "x?", 0, 1},
      // Beh initial by the converter's own fallback, Lam-Alef decomposed.
      {"IBM-1256", u"\uFE91\uFEFB", "\xC8\xE1\xC7", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepage);
    Conv conv(c.codepage);
    char out[32];
    // Both counts start at 9, so a row that expects 0 shows that the call sets them and does not
    // add to them.
    UcsSubstitutions counts{9, 9};
    EXPECT_EQ(kLocaleOk, convertStringFromUcs(conv, c.text.c_str(), out, sizeof out, &counts));
    EXPECT_EQ(c.bytes, std::string(out));
    EXPECT_EQ(c.bestFit, counts.bestFit);
    EXPECT_EQ(c.lost, counts.lost);
    for (char b : std::string(out)) EXPECT_FALSE(b == 0x1A || b == 0x7F) << "control byte";
  }
  // The question can be put without converting: code page 1252 has the euro sign, but not the
  // rouble sign that became "?" for 1251 above.
  Conv c1252("IBM-1252");
  EXPECT_TRUE(converterCanWrite(c1252, 0x20AC));
  EXPECT_FALSE(converterCanWrite(c1252, 0x20BD));

  // Code page 864 holds Arabic in presentation forms only; base letters
  // take their best fit instead of the substitution character.
  Conv c864("IBM-864");
  EXPECT_EQ("\xE5\xD1\xCD\xC8\xC7", fromUcs(c864, u"\u0645\u0631\u062D\u0628\u0627", 16));

  Conv utf8("UTF-8");
  size_t subs = 0;
  // FF can never occur in UTF-8, and C3 at the end is a lead byte without its second byte. Each
  // becomes one U+FFFD and counts once.
  std::u16string text = toUcs(utf8, std::string("a\xFF" "b\xC3", 4), &subs);
  EXPECT_EQ(2u, subs);
  EXPECT_EQ(u"a\uFFFDb\uFFFD", text);
  // The count still holds 2 from the call before, so 0 afterwards means that it is set anew for
  // each call.
  toUcs(utf8, "clean", &subs);
  EXPECT_EQ(0u, subs);
}

// A conversion that runs out of target moves both pointers and both counts to where it stopped.
// Calling again with the same variables and more room continues from there, and nothing is lost or
// converted twice.
TEST(Converters, ToUcsStopsAtTargetAndResumes) {
  Conv utf8("IBM-1208");
  const std::string bytes = "h\xC3\xA9llo";
  const char* src = bytes.c_str();
  // The NUL of the string is converted too; the second call thereby terminates out, which is then
  // read as a C string.
  size_t srcLeft = bytes.size() + 1;
  UniChar out[8] = {};
  UniChar* dst = out;
  size_t dstLeft = 3;
  EXPECT_NE(kLocaleOk, convertToUcs(utf8, &src, &srcLeft, &dst, &dstLeft, nullptr));
  EXPECT_EQ(std::u16string(u"h\u00E9l"), std::u16string(out, 3));
  EXPECT_EQ(0u, dstLeft);
  EXPECT_EQ(bytes.c_str() + 4, src);
  EXPECT_EQ(out[3], 0);  // never past the target
  // Three of the eight units are used, so five are left. The rest of the source, l, o and the NUL,
  // needs only three.
  dstLeft = 5;
  EXPECT_EQ(kLocaleOk, convertToUcs(utf8, &src, &srcLeft, &dst, &dstLeft, nullptr));
  EXPECT_EQ(std::u16string(u"h\u00E9llo"), std::u16string(out));
  EXPECT_EQ(0u, srcLeft);

  // A surrogate pair that does not fit whole stays in the source.
  const std::string emoji = "a\xF0\x9F\x98\x80";
  src = emoji.c_str();
  srcLeft = emoji.size() + 1;
  UniChar pair[4] = {};
  dst = pair;
  // Room for the a and half of the pair. The call must stop after the a and leave the second unit
  // unused.
  dstLeft = 2;
  EXPECT_NE(kLocaleOk, convertToUcs(utf8, &src, &srcLeft, &dst, &dstLeft, nullptr));
  EXPECT_EQ(pair + 1, dst);
  EXPECT_EQ(emoji.c_str() + 1, src);
  // The pair and the NUL take exactly the three units that remain after the a.
  dstLeft = 3;
  EXPECT_EQ(kLocaleOk, convertToUcs(utf8, &src, &srcLeft, &dst, &dstLeft, nullptr));
  EXPECT_EQ(std::u16string(u"a\U0001F600"), std::u16string(pair));
}

// Texts around the widths that the host copies at once, with one unit that
// is not plain ASCII (or none) at the start, the middle and the end.
std::vector<std::u16string> textsAroundBlocks() {
  // The last entry stands for a surrogate pair: its low half is inserted below, which makes that
  // text one unit longer than its plain form.
  const UniChar odd[] = {0x00E9, 0x20AC, 0x05D0, 0x001A, 0x007F, 0xD83D};
  std::vector<std::u16string> texts;
  // Lengths at and on both sides of 8, 16, 32 and 256, where copying in blocks changes over to the
  // remainder. Each length but 0 gives the plain text and 18 variants, six odd units at three
  // places; for length 1 the three places are the same.
  for (size_t n : {0, 1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 255, 256, 257}) {
    std::u16string plain;
    // Neighbouring letters differ, so a block copied to the wrong place or twice shows up in the
    // comparison.
    for (size_t i = 0; i < n; ++i) plain += static_cast<UniChar>(u'a' + i % 26);
    texts.push_back(plain);
    if (n == 0) continue;
    for (UniChar c : odd) {
      for (size_t at : {size_t{0}, n / 2, n - 1}) {
        std::u16string text = plain;
        text[at] = c;
        if (c == 0xD83D) text.insert(at + 1, 1, 0xDE00);
        texts.push_back(text);
      }
    }
  }
  return texts;
}

// Target sizes to try for a result that takes needed bytes, its NUL included. A short result gets
// every size from 1 to two above needed; a long one gets a few small sizes, the half and those
// around the exact fit, which keeps the number of runs down. Size 0 is never returned.
std::vector<size_t> sizesFor(size_t needed) {
  std::vector<size_t> sizes;
  if (needed < 40) {
    for (size_t s = 1; s <= needed + 2; ++s) sizes.push_back(s);
  } else {
    for (size_t s : {size_t{1}, size_t{2}, size_t{16}, size_t{17}, needed / 2, needed - 2,
                     needed - 1, needed, needed + 1, needed + 2})
      sizes.push_back(s);
  }
  return sizes;
}

// Compares the host with the reference for every pairing of text, code page and target size, first
// to bytes and then back from those bytes. ASSERT is used throughout, so the first difference ends
// the test instead of being repeated for thousands of combinations.
TEST(Converters, AgreeWithWholeTextConversionAtEveryCut) {
  const struct {
    const char* host;
    const char* icu;
  } codepages[] = {{"IBM-1208", "UTF-8"},
                   {"IBM-1252", "windows-1252"},
                   {"IBM-850", "ibm-850"},
                   {"IBM-943", "ibm-943_P15A-2003"},
                   {"IBM-1200", "UTF-16BE"}};
  const std::vector<std::u16string> texts = textsAroundBlocks();
  for (const auto& cp : codepages) {
    SCOPED_TRACE(cp.host);
    Conv host(cp.host);
    icuref::Converter ref(cp.icu);
    ASSERT_TRUE(ref);
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(text.size());
      // With this much room the reference returns the whole text uncut. Its length sets the sizes
      // to try, and its bytes are the source for the way back.
      const std::string bytes = ref.fromUcs(text, text.size() * 4 + 8).text;
      for (size_t size : sizesFor(bytes.size() + 1)) {
        const icuref::Converter::Bytes want = ref.fromUcs(text, size);
        // The text may hold NUL bytes (UTF-16): compare it and the NUL.
        std::string out(size + 1, '\x55');
        // One byte more than size is allocated, and that byte must keep its filler.
        const int rc = convertStringFromUcs(host, text.c_str(), out.data(), size);
        // Takes as many bytes as the reference has and one more, so the NUL right behind the text
        // is checked as well.
        ASSERT_EQ(want.text + '\0', out.substr(0, want.text.size() + 1)) << "size " << size;
        ASSERT_EQ(want.rc, rc) << "size " << size;
        ASSERT_EQ('\x55', out[size]) << "wrote past the target";
      }
      // With and without the NUL, as the wrappers and the host's own
      // callers pass it.
      for (const std::string& in : {bytes, bytes + '\0'}) {
        // The byte count is an upper limit for the units needed. For UTF-16 the single NUL byte of
        // the second source is half a unit, so that source ends in the middle of a character.
        for (size_t capacity : sizesFor(in.size() + 1)) {
          // Units are written without a terminator, so a capacity of 0 is valid. A source of three
          // bytes gives sizes 1 to 6 and therefore capacities 0 to 5.
          capacity -= 1;
          const icuref::Converter::Units want = ref.toUcs(in, capacity);
          // The unit behind the capacity is the guard. The fill value occurs in none of the texts.
          std::u16string out(capacity + 1, u'\xEEEE');
          const char* src = in.data();
          size_t srcLeft = in.size();
          UniChar* dst = out.data();
          size_t dstLeft = capacity;
          size_t subs = 99;
          // Starts with a bit set, so a call that writes nothing, as with capacity 0, must clear
          // it.
          UniChar bits = 1;
          const int rc = convertToUcs(host, &src, &srcLeft, &dst, &dstLeft, &subs, &bits);
          const std::u16string got(out.data(), dst);
          ASSERT_EQ(want.text, got) << "capacity " << capacity;
          ASSERT_EQ(want.rc, rc) << "capacity " << capacity;
          ASSERT_EQ(want.consumed, static_cast<size_t>(src - in.data())) << "capacity " << capacity;
          ASSERT_EQ(in.size() - want.consumed, srcLeft);
          ASSERT_EQ(capacity - got.size(), dstLeft);
          ASSERT_EQ(0xEEEEu, unsigned{out[capacity]}) << "wrote past the target";
          // For a cut text the reference returns 0 substitutions, because it has counted over the
          // whole source and not up to the cut.
          if (rc == kLocaleOk) {
            ASSERT_EQ(want.substitutions, subs);
          }
          // The host reports all units it wrote combined by OR; the same value is worked out here
          // from the units themselves.
          UniChar orOfUnits = 0;
          for (UniChar c : got) orOfUnits = static_cast<UniChar>(orOfUnits | c);
          ASSERT_EQ(unsigned{orOfUnits}, unsigned{bits}) << "capacity " << capacity;
        }
      }
    }
  }
}

// Hands every text it is given back as a failure code, counting them.
struct LeftOver {
  int calls = 0;
  // The pointer as it was passed, which lets a test check that it got the caller's own text and
  // not a copy.
  const UniChar* source = nullptr;
  // Fits the callback parameter of convertStringFromUcsBelow; context is the LeftOver given as its
  // last argument. It writes nothing to the target, so any change there comes from the host.
  static int take(Converter, const UniChar* source, char*, size_t, void* context) {
    auto* self = static_cast<LeftOver*>(context);
    ++self->calls;
    self->source = source;
    return 4711;
  }
};

TEST(Converters, BelowBoundConvertsOrHandsOver) {
  Conv utf8("IBM-1208");
  Conv ucs("IBM-1200");
  const struct {
    std::u16string text;
    UniChar bound;
    bool converted;
  } cases[] = {
      {u"plain", 0x590, true},          {u"caf\u00E9", 0x590, true},
      {u"caf\u00E9", 0xE9, false},     {u"caf\u00E9", 0xEA, true},
      {u"a\u05D0", 0x590, false},      {u"a\u05D0", 0x5D1, true},
      {u"abc", 0x80, true},             {u"ab\u0080", 0x80, false},
      {u"abc", 0x63, false},            {u"abc", 0x64, true},
      {u"abc", 1, false},               {u"abc", 0, false},
      {u"", 0, true},                   {u"", 1, true},
      {u"\uFFFF", 0xFFFF, false},       {u"x\uFFFE", 0xFFFF, true},
  };
  for (Converter c : {utf8.c, ucs.c}) {
    for (const auto& tc : cases) {
      SCOPED_TRACE(unsigned{tc.bound});
      // Filled like out below, so comparing the whole 64 bytes also covers what lies behind the
      // terminator.
      std::string want(64, '\x55');
      ASSERT_EQ(kLocaleOk, convertStringFromUcs(c, tc.text.c_str(), want.data(), want.size()));
      LeftOver left;
      std::string out(64, '\x55');
      const int rc = convertStringFromUcsBelow(c, tc.text.c_str(), out.data(), out.size(),
                                               tc.bound, LeftOver::take, &left);
      if (tc.converted) {
        EXPECT_EQ(kLocaleOk, rc);
        EXPECT_EQ(0, left.calls);
        EXPECT_EQ(want, out);
      } else {
        EXPECT_EQ(4711, rc);
        EXPECT_EQ(1, left.calls);
        EXPECT_EQ(tc.text.c_str(), left.source);
        EXPECT_EQ(std::string(64, '\x55'), out) << "wrote a text it handed over";
      }
    }
  }
  // Refused arguments are handed over too; without a taker they fail.
  LeftOver left;
  char out[8];
  EXPECT_EQ(4711, convertStringFromUcsBelow(nullptr, u"a", out, sizeof out, 0x590,
                                            LeftOver::take, &left));
  EXPECT_EQ(4711, convertStringFromUcsBelow(utf8, u"a", out, 0, 0x590, LeftOver::take, &left));
  EXPECT_EQ(2, left.calls);
  // Without a taker a unit at or above the bound is a bad argument, while a text wholly below it
  // converts as usual.
  EXPECT_EQ(kLocaleBadArgument,
            convertStringFromUcsBelow(utf8, u"a\u05D0", out, sizeof out, 0x590, nullptr, nullptr));
  EXPECT_EQ(kLocaleOk,
            convertStringFromUcsBelow(utf8, u"ab", out, sizeof out, 0x590, nullptr, nullptr));
  EXPECT_STREQ("ab", out);
}

// One armed fault passes through three calls: the first hands over and leaves it armed, the second
// converts and fails on it, the third finds it used up.
TEST(Converters, BelowBoundFaultsOnlyWhenItConverts) {
  Conv utf8("IBM-1208");
  LeftOver left;
  char out[8] = "xxxxxxx";
  hostArmFault(FaultPoint::ConvertStringFromUcs, 1);
  // Handed over: the armed fault is still there for the conversion that
  // the taker makes.
  EXPECT_EQ(4711, convertStringFromUcsBelow(utf8, u"\u05D0", out, sizeof out, 0x590,
                                            LeftOver::take, &left));
  EXPECT_STREQ("xxxxxxx", out);
  EXPECT_NE(kLocaleOk, convertStringFromUcsBelow(utf8, u"abc", out, sizeof out, 0x590,
                                                 LeftOver::take, &left));
  // An emptied target tells a failed conversion from a text handed over, since the taker would
  // have left the x's in place.
  EXPECT_STREQ("", out);
  EXPECT_EQ(kLocaleOk, convertStringFromUcsBelow(utf8, u"abc", out, sizeof out, 0x590,
                                                 LeftOver::take, &left));
  EXPECT_STREQ("abc", out);
  // Faults belong to the host and not to the test, so they are cleared before another test
  // converts anything.
  hostClearFaults();
}

// The last argument receives the OR of the units written. For abc that is 0x61 | 0x62 | 0x63 =
// 0x63. Units that did not fit are left out, so a caller can judge the text it really has.
TEST(Converters, ToUcsReportsTheBitsOfWhatItWrote) {
  Conv utf8("IBM-1208");
  const struct {
    std::string bytes;
    size_t capacity;
    UniChar bits;
  } cases[] = {
      {"abc", 8, 0x63},
      {"a\xC3\xA9", 8, 0xE9 | 0x61},
      {"\xD7\x90", 8, 0x05D0},
      {"ab\xD7\x90", 2, 0x63},  // the Hebrew letter did not fit
      {"", 8, 0},
  };
  for (const auto& tc : cases) {
    std::u16string out(tc.capacity, u'\0');
    const char* src = tc.bytes.data();
    size_t srcLeft = tc.bytes.size();
    UniChar* dst = out.data();
    size_t dstLeft = tc.capacity;
    UniChar bits = 1;
    // The return code is not checked, because the row with capacity 2 is meant to run out of room.
    convertToUcs(utf8, &src, &srcLeft, &dst, &dstLeft, nullptr, &bits);
    EXPECT_EQ(unsigned{tc.bits}, unsigned{bits}) << tc.bytes;
  }
  // Even a call refused for its arguments sets the bits to 0, so no old value is taken for a
  // result.
  UniChar bits = 1;
  EXPECT_EQ(kLocaleBadArgument, convertToUcs(nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, &bits));
  EXPECT_EQ(0u, unsigned{bits});
}

// The name "@path=no" has a modifier but no code page, so the converter takes that of the process
// from settings.ini. Both the char and the UniChar form of createConverter are covered, and a
// converter made after a change gets the new value.
TEST(Converters, ProcessCodepageFollowsSetting) {
  writeSettings("codepage = 862\n");
  {
    Conv c("@path=no");
    EXPECT_EQ(862u, converterCodepage(c));
    EXPECT_EQ("\x80", fromUcs(c, u"\u05D0", 8));
    Conv u(u"@path=no");
    EXPECT_EQ(862u, converterCodepage(u));
  }
  writeSettings("codepage = 850\n");
  Conv c("@path=no");
  EXPECT_EQ(850u, converterCodepage(c));
  EXPECT_EQ(icuFromUcs("ibm-850", u"\u00E9"), fromUcs(c, u"\u00E9", 8));
  EXPECT_EQ(850u, hostProcessCodepage());
}

TEST(Converters, DefaultProcessCodepageFromLinuxCodeset) {
  // This file has no codepage entry, which leaves the choice to the locale of the environment.
  writeSettings("vxbidi = yes\n");
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(1208u, hostProcessCodepage());
}

// A name is the prefix followed by the number in decimal. It must lead back to the same number,
// alone and with a modifier after it.
TEST(Converters, NamesRoundTrip) {
  for (uint32_t cp : {437u, 850u, 862u, 864u, 1208u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u,
                      1256u, 1257u, 1258u, 932u, 943u, 819u, 923u, 874u, 936u, 949u, 950u}) {
    SCOPED_TRACE(cp);
    UniChar name[12];
    ASSERT_EQ(kLocaleOk, converterNameForCodepage(cp, name, 12));
    std::u16string expected = kCodepageConverterPrefix;
    for (char d : std::to_string(cp)) expected += static_cast<UniChar>(d);
    EXPECT_EQ(expected, std::u16string(name));
    Conv plain(name);
    EXPECT_EQ(cp, converterCodepage(plain));
    std::u16string modified = expected + u"@path=no";
    Conv withModifier(modified.c_str());
    EXPECT_EQ(cp, converterCodepage(withModifier));
    EXPECT_FALSE(hostCodepageName(cp).empty());
  }
  EXPECT_EQ("UTF-8", hostCodepageName(1208));
  EXPECT_EQ("", hostCodepageName(4711));
  // Holds an x beforehand, so the check below shows that an unknown code page leaves an empty name
  // and not the old content.
  UniChar name[12] = {u'x'};
  EXPECT_NE(kLocaleOk, converterNameForCodepage(4711, name, 12));
  EXPECT_EQ(0, name[0]);
  EXPECT_EQ(kLocaleBufferTooSmall, converterNameForCodepage(850, name, 7));
}

TEST(Converters, PlainIcuNamesAndBadNames) {
  Conv w("windows-1252");
  EXPECT_EQ("\x80", fromUcs(w, u"\u20AC", 4));
  Conv u("utf-8");
  EXPECT_EQ(1208u, converterCodepage(u));
  for (const char* bad : {"no-such-codepage", "IBM-4711", "", "IBM-"}) {
    // Not null on purpose: a failed creation has to set the handle to null itself. The value is
    // never used as a converter.
    Converter c = reinterpret_cast<Converter>(1);
    EXPECT_NE(kLocaleOk, createConverter(bad, &c)) << bad;
    EXPECT_EQ(nullptr, c) << bad;
  }
}

// A fault armed with 1 strikes the next call and is then spent, so the second createConverter
// succeeds. A failed conversion leaves an empty string instead of the old content.
TEST(Converters, InjectedFaultsFail) {
  hostArmFault(FaultPoint::CreateConverter, 1);
  Converter c = nullptr;
  EXPECT_NE(kLocaleOk, createConverter("@path=no", &c));
  EXPECT_EQ(nullptr, c);
  Conv ok("@path=no");
  hostArmFault(FaultPoint::ConvertStringFromUcs, 1);
  char out[8] = "xxxxxxx";
  EXPECT_NE(kLocaleOk, convertStringFromUcs(ok, u"abc", out, sizeof out));
  EXPECT_STREQ("", out);
  hostClearFaults();
}

// The stored size is in bytes: three code pages of four bytes make 12. A list too short for all is
// no error; it gets as many as fit, the current one first.
TEST(Codepages, CurrentFirstThenPrepared) {
  writeSettings("codepage = 850\nprepared_codepages = 437, 1252\n");
  uint32_t list[4] = {};
  size_t stored = 0;
  EXPECT_EQ(kKernelOk, hostQueryCodepages(list, sizeof list, &stored));
  EXPECT_EQ(12u, stored);
  EXPECT_EQ(850u, list[0]);
  EXPECT_EQ(437u, list[1]);
  EXPECT_EQ(1252u, list[2]);
  uint32_t one = 0;
  EXPECT_EQ(kKernelOk, hostQueryCodepages(&one, sizeof one, &stored));
  EXPECT_EQ(4u, stored);
  EXPECT_EQ(850u, one);
  // The rewritten file no longer names prepared code pages, so only the current one is left.
  writeSettings("codepage = 862\n");
  EXPECT_EQ(kKernelOk, hostQueryCodepages(list, sizeof list, &stored));
  EXPECT_EQ(4u, stored);
  EXPECT_EQ(862u, list[0]);
}

// The classes are the host's own and coarser than Unicode's: Arabic letters count as kBidiR like
// Hebrew ones, and the embedding control U+202B is simply kBidiON. Brackets have a class of their
// own, kBidiMirror.
TEST(CharType, Classification) {
  struct Case {
    UniChar c;
    bool alpha;
    uint8_t bidi;
    uint8_t script;
  };
  const Case cases[] = {
      {u'A', true, kBidiL, 0},        {u'z', true, kBidiL, 0},
      {0x05D0, true, kBidiR, 6},      {0x0628, true, kBidiR, 4},
      {0x0661, false, kBidiAN, 4},    {0xFE91, true, kBidiR, 4},
      {0xFEFB, true, kBidiR, 4},      {0xF8F6, true, kBidiR, 4},
      {0xF8F4, true, kBidiR, 4},      {0xF8F7, true, kBidiR, 4},
      {u'(', false, kBidiMirror, 0},  {u']', false, kBidiMirror, 0},
      {0x3008, false, kBidiMirror, 0}, {u'1', false, kBidiEN, 0},
      {u'+', false, kBidiES, 0},      {u'%', false, kBidiET, 0},
      {u',', false, kBidiCS, 0},      {u'\n', false, kBidiB, 0},
      {u'\t', false, kBidiS, 0},      {u' ', false, kBidiWS, 0},
      {u'!', false, kBidiON, 0},      {0x202B, false, kBidiON, 0},
      {0x064E, true, kBidiON, 4},     {0x060C, false, kBidiCS, 4},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(static_cast<int>(tc.c));
    CharType t = queryCharType(tc.c);
    EXPECT_EQ(tc.alpha, (t.flags & kCharAlpha) != 0);
    EXPECT_EQ(tc.bidi, t.bidi);
    EXPECT_EQ(tc.script, t.script);
  }
  // The complete set. The count below finds no more than 32 such units and the loop after it finds
  // all of these among them, so together they rule out both a missing and an extra one.
  const UniChar mirrored[] = {0x0028, 0x0029, 0x003C, 0x003E, 0x005B, 0x005D, 0x007B, 0x007D,
                              0x2045, 0x2046, 0x207D, 0x207E, 0x208D, 0x208E, 0x3008, 0x3009,
                              0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011,
                              0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301A, 0x301B};
  int count = 0;
  // The counter is wider than a unit, because a 16-bit one would wrap to 0 and never reach
  // 0x10000.
  for (uint32_t c = 0; c < 0x10000; ++c)
    if (queryCharType(static_cast<UniChar>(c)).bidi == kBidiMirror) ++count;
  EXPECT_EQ(32, count);
  for (UniChar c : mirrored) EXPECT_EQ(kBidiMirror, queryCharType(c).bidi) << static_cast<int>(c);
}

// The table is made at build time; the ICU the tests run with must give
// the same classification for every unit.
TEST(CharType, BuildTimeTableMatchesTheRules) {
  // Every difference is counted but only the first five are reported, so a changed ICU does not
  // flood the output with thousands of lines.
  int differing = 0;
  for (uint32_t c = 0; c < 0x10000; ++c) {
    CharType want = chartype_rules::classify(static_cast<UniChar>(c));
    CharType got = queryCharType(static_cast<UniChar>(c));
    if (got.flags != want.flags || got.bidi != want.bidi || got.script != want.script)
      if (++differing <= 5) ADD_FAILURE() << "unit " << std::hex << c;
  }
  EXPECT_EQ(0, differing);
  EXPECT_EQ(hostBuildCharTypes(), hostCharTypes.load());
}

TEST(UniStr, CompareIgnoringCase) {
  struct Case {
    const UniChar* a;
    const UniChar* b;
    int sign;
  };
  const Case cases[] = {
      {u"de_DE", u"DE_de", 0},  {u"abc", u"abd", -1}, {u"abd", u"ABC", 1},
      {u"ab", u"abc", -1},      {u"", u"", 0},        {u"\u00C4rger", u"\u00E4RGER", 0},
      {u"stra\u00DFe", u"STRASSE", 0},  // full folding: sharp s is ss
  };
  for (const auto& tc : cases) {
    int r = uniStrcmpi(nullptr, tc.a, tc.b);
    // Only the sign is compared, as the size of the result is not fixed; the expression turns any
    // number into -1, 0 or 1.
    EXPECT_EQ(tc.sign, (r > 0) - (r < 0)) << static_cast<int>(tc.a[0]);
  }
  EXPECT_LT(uniStrcmp(u"a", u"b"), 0);
  EXPECT_EQ(uniStrcmp(u"ab", u"ab"), 0);
  // Without case folding the unit values decide: b is 0x62 and B is 0x42.
  EXPECT_GT(uniStrcmp(u"b", u"B"), 0);
}

// The place in the text is kept in state: the first call passes the text, later ones null.
// Separators at the start, at the end or in a row give no empty tokens.
TEST(UniStr, Tokenise) {
  UniChar text[] = u";;de_DE; en_US;;fr_FR ";
  UniChar* state = nullptr;
  std::vector<std::u16string> tokens;
  for (UniChar* t = uniStrtok(text, u"; ", &state); t; t = uniStrtok(nullptr, u"; ", &state))
    tokens.push_back(t);
  EXPECT_EQ((std::vector<std::u16string>{u"de_DE", u"en_US", u"fr_FR"}), tokens);
  // Asking again after the end gives null again. A new text, as below, starts afresh with the same
  // state.
  EXPECT_EQ(nullptr, uniStrtok(nullptr, u"; ", &state));
  UniChar empty[] = u";;;";
  EXPECT_EQ(nullptr, uniStrtok(empty, u";", &state));
}

// consumed is counted from the start of the text and includes spaces and sign: two spaces, the
// minus and 17 make 5. Without any digit it is 0. Base 0 reads the base from the prefix, so 017 is
// octal 15. An overflow gives the limit of long but still consumes all digits.
TEST(UniStr, ParseInteger) {
  struct Case {
    const UniChar* text;
    int base;
    long value;
    size_t consumed;
  };
  const Case cases[] = {
      {u"42", 10, 42, 2},          {u"  -17xyz", 10, -17, 5},  {u"+5", 10, 5, 2},
      {u"0x1F;", 16, 31, 4},       {u"0x1F", 0, 31, 4},        {u"017", 0, 15, 3},
      {u"ff", 16, 255, 2},         {u"z", 36, 35, 1},          {u"abc", 10, 0, 0},
      {u"", 10, 0, 0},             {u"-", 10, 0, 0},           {u"0x", 16, 0, 1},
      {u"99999999999999999999", 10, LONG_MAX, 20},
      {u"-99999999999999999999", 10, LONG_MIN, 21},
      {u"-9223372036854775808", 10, LONG_MIN, 20},
      {u"3;0", 10, 3, 1},
  };
  for (const auto& tc : cases) {
    UniChar* end = nullptr;
    EXPECT_EQ(tc.value, uniStrtol(tc.text, &end, tc.base)) << static_cast<int>(tc.text[0]);
    EXPECT_EQ(tc.consumed, static_cast<size_t>(end - tc.text)) << static_cast<int>(tc.text[0]);
  }
}

TEST(UniStr, CopyFindAndLowerCase) {
  UniChar buf[16];
  EXPECT_EQ(buf, uniStrcpy(buf, u"de"));
  uniStrcat(buf, u"_DE");
  EXPECT_EQ(std::u16string(u"de_DE"), std::u16string(buf));
  EXPECT_EQ(5u, uniStrlen(buf));
  EXPECT_EQ(buf + 2, uniStrchr(buf, u'_'));
  // Looking for 0 finds the terminator, at index 5 of the five-unit text, and not null.
  EXPECT_EQ(buf + 5, uniStrchr(buf, 0));
  EXPECT_EQ(nullptr, uniStrchr(buf, u'x'));
  EXPECT_EQ(buf + 3, uniStrstr(buf, u"DE"));
  EXPECT_EQ(buf, uniStrstr(buf, u""));
  EXPECT_EQ(nullptr, uniStrstr(buf, u"DEX"));
  uniStrlwr(buf);
  EXPECT_EQ(std::u16string(u"de_de"), std::u16string(buf));
  UniChar upper[] = u"\u00C4\u0391Z";
  EXPECT_EQ(std::u16string(u"\u00E4\u03B1z"), std::u16string(uniStrlwr(upper)));
  UniChar padded[6];
  // The filler shows which units uniStrncpy writes.
  for (auto& u : padded) u = u'x';
  // A text shorter than the count is padded with zeros up to it: two letters, three zeros, and the
  // sixth unit keeps its x.
  uniStrncpy(padded, u"ab", 5);
  EXPECT_EQ(std::u16string(u"ab\0\0\0x", 6), std::u16string(padded, 6));
  // Here the count ends the copy and no NUL is added. The two zeros behind abc are still those of
  // the call before.
  uniStrncpy(padded, u"abcdefg", 3);
  EXPECT_EQ(std::u16string(u"abc\0\0x", 6), std::u16string(padded, 6));
}

}  // namespace
