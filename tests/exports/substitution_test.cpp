// Characters that the code page lacks, as they land in WIN.INI and in the
// profile; de-shaping beyond the wrappers' work buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/text/text.h"
#include "taverin/convert/convert.h"
#include "taverin/shape/shape.h"
#include "tests/exports/exports_env.h"

namespace {

bool HasControlByte(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
}

}  // namespace

TEST(Substitution, WinIniGetsTheNearestFormNeverAControlByte) {
  struct Case {
    const char* locale;
    const char* key;
    std::string value;
  } cases[] = {
      {"fr_CH", "sThousand", "\xA0"},  // U+202F as the no-break space of 1252
      {"ru_RU", "sCurrency", "RUB"},   // the rouble sign is not in 1251: its code
      {"uk_UA", "sCurrency", "UAH"},
      {"tr_TR", "sCurrency", "TRY"},
      {"de_DE", "sCurrency", "\x80"},  // written as it is where the code page has it
      {"ja_JP", "sCurrency", "\x81\x8F"},  // the full-width yen sign of code page 932
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    std::string root = NewRoot("subst");
    std::string ini = WinHspDir(root) + "/WIN.INI";
    RunResult run = Taverin({std::string("-ini=") + c.locale}, root);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = ReadFile(ini);
    EXPECT_EQ(IntlValue(text, c.key), c.value);
    EXPECT_FALSE(HasControlByte(text)) << text;
    EXPECT_EQ(text.find("\xFC\xFC"), std::string::npos);
  }
  // The long dates of ru and uk hold U+202F too.
  for (const char* locale : {"ru_RU", "uk_UA"}) {
    std::string root = NewRoot("longdate");
    std::string ini = WinHspDir(root) + "/WIN.INI";
    ASSERT_EQ(Taverin({std::string("-ini=") + locale}, root).status, 0);
    std::string longDate = IntlValue(ReadFile(ini), "sLongDate");
    EXPECT_EQ(longDate.find('\x1A'), std::string::npos) << locale;
    EXPECT_FALSE(HasControlByte(longDate)) << locale;
  }
}

TEST(Substitution, ProfileInCodePage850GetsAQuestionMarkNotDel) {
  std::string root = NewRoot("cp850");
  WriteFile(root + "/settings.ini", "codepage = 850\n");
  ASSERT_EQ(Taverin({"-ini=ru_RU"}, root).status, 0);
  EXPECT_EQ(ProfileValue(root, "VX_National", "sCurrency"), "?");
  EXPECT_EQ(ProfileValue(root, "VX_Default_National", "sCurrency"), "?");
}

TEST(Substitution, ArabicOnCodePage1256KeepsVisualOrderWithBaseLetters) {
  // Without the platform's bidirectional support the values go to WIN.INI
  // shaped and in visual order; code page 1256 has no presentation forms.
  struct Case {
    const char* value;     // item 4, logical order
    std::string expected;  // s1159 in code page 1256, visual order
  } cases[] = {
      // Seen Lam Alef Meem: the ligature as Alef and Lam, its blank taken.
      {"\u0633\u0644\u0627\u0645", "\xE3\xC7\xE1\xD3"},
      // Beh Beh: initial and final forms as base letters, order reversed.
      {"\u0628\u0628", "\xC8\xC8"},
      // Lam Alef alone, then a Latin word.
      {"\u0644\u0627 ok", "ok \xC7\xE1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string root = NewRoot("arabic");
    WriteFile(root + "/settings.ini", "vxbidi = no\n");
    std::string ini = WinHspDir(root) + "/WIN.INI";
    Peer({"make", "tvar", "ar_SA", "4", c.value}, root);
    ASSERT_EQ(Taverin({"-ini=tvar"}, root).status, 0);
    std::string text = ReadFile(ini);
    EXPECT_EQ(IntlValue(text, "s1159"), c.expected);
    EXPECT_FALSE(HasControlByte(text));
  }
}

TEST(Substitution, DeShapingBeyondTheWorkBufferStaysCorrect) {
  Converter utf8 = nullptr;
  ASSERT_EQ(createConverter("IBM-1208", &utf8), 0);
  struct Case {
    const char* name;
    std::u16string unit;  // repeated to fill the text
    int capacity;
  } cases[] = {
      {"forms", u"\uFE91\uFE90 ", 6000},
      {"ligature with its blank", u"\uFEFB \uFE8F", 6000},
      {"ligature without blank", u"\uFEFB\uFE8F", 9000},
      {"ligature at the cut", u"\uFEFC", 4200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text;
    while (text.size() + c.unit.size() < 4500) text += c.unit;
    std::string bytes;
    for (char16_t u : text) {  // UTF-8 of BMP units
      if (u < 0x80) {
        bytes += static_cast<char>(u);
      } else {
        bytes += static_cast<char>(0xE0 | (u >> 12));
        bytes += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    std::vector<UniChar> out(static_cast<size_t>(c.capacity) + 1, 0xEEEE);
    ConvertToUni(utf8, out.data(), bytes.c_str(), c.capacity, static_cast<int>(bytes.size()) + 1, 0);
    std::vector<UniChar> want(static_cast<size_t>(c.capacity), 0);
    UniUnShapeArabic(text.c_str(), want.data(), static_cast<size_t>(c.capacity));
    EXPECT_TRUE(std::u16string(out.data()) == std::u16string(want.data()))
        << "lengths " << std::u16string(out.data()).size() << " and "
        << std::u16string(want.data()).size();
    EXPECT_EQ(out[static_cast<size_t>(c.capacity)], 0xEEEE) << "wrote past the capacity";
  }
  freeConverter(utf8);
}
