// The national settings profile.
#include <gtest/gtest.h>

#include <string>

#include "host/kernel/fault.h"
#include "host/profile/profile.h"
#include "taverin/export/writers.h"
#include "taverin/common/items.h"
#include "tests/writers/host_env.h"
#include "tests/writers/user_locale.h"

namespace {

// A null key removes the whole application, so a value left by the previous case cannot pass for a
// fresh write.
void ClearApps() {
  writeProfileString(kUserProfile, "VX_National", nullptr, nullptr);
  writeProfileString(kUserProfile, "VX_Default_National", nullptr, nullptr);
}

}  // namespace

// Only target 1 selects VX_National; 0, 2 and 3 all end in VX_Default_National. The untouched
// application is checked too, so writing to both would fail.
TEST(National, TargetChoosesTheApplication) {
  AddSetting("codepage", "1208");
  UseProcessConverter();
  struct Case {
    int16_t target;
    const char* written;
    const char* untouched;
  } cases[] = {{1, "VX_National", "VX_Default_National"},
               {2, "VX_Default_National", "VX_National"},
               {0, "VX_Default_National", "VX_National"},
               {3, "VX_Default_National", "VX_National"}};
  for (const Case& c : cases) {
    ClearApps();
    EXPECT_EQ(WriteIntlWin(c.target, "de_DE"), 1);
    EXPECT_EQ(Profile(c.written, "iCountry"), "49") << c.target;
    EXPECT_EQ(Profile(c.untouched, "iCountry"), "<none>") << c.target;
  }
}

TEST(National, ValuesOfALocale) {
  // Code page 1208 is UTF-8, which is why the euro sign is expected as the three bytes E2 82 AC.
  // The setting must come before the converter is created.
  AddSetting("codepage", "1208");
  UseProcessConverter();
  // The keyboard value is planted first and expected back as GR, since the writer must leave a key
  // alone that it does not own.
  writeProfileString(kUserProfile, "VX_National", "iKeyboard", "GR");
  ASSERT_EQ(WriteIntlWin(1, "de_DE"), 1);
  struct Expect {
    const char* key;
    const char* value;
  } expected[] = {
      {"iCountry", "49"},   {"iLanguageFam", "7"}, {"iLanguageSub", "1"}, {"iKeyboard", "GR"},
      {"iDate", "1"},       {"iTime", "1"},        {"sCurrency", "\xE2\x82\xAC"},
      {"sThousand", "."},   {"sDecimal", ","},     {"sDate", "."},
      {"sTime", ":"},
  };
  for (const Expect& e : expected) EXPECT_EQ(Profile("VX_National", e.key), e.value) << e.key;
  // For these keys only their presence is checked, not the value.
  for (const char* key : {"iMeasurement", "iCurrency", "iDigits", "iLzero", "s1159", "s2359", "sList"})
    EXPECT_NE(Profile("VX_National", key), "<none>") << key;
}

TEST(National, LanguageFamilyTableAndFallback) {
  UseProcessConverter();
  // The low ten bits of an identifier are the language and the bits above them the sublanguage,
  // but the profile has its own numbering. 0x0C0C splits into 12 and 3 and is written as 11 and 3.
  // The English pair is swapped: 0x0409 has sublanguage 1 and gives 2, 0x0809 has 2 and gives 1.
  // For language 1, 0x0401 gives family 0 while 0x0C01 gives family 1.
  struct Case {
    int32_t id;
    const char* family;
    const char* sub;
  } cases[] = {
      {0x0409, "9", "2"},  {0x0809, "9", "1"},  {0x0419, "24", "1"}, {0x0C0C, "11", "3"},
      {0x041F, "29", "1"}, {0x081A, "24", "2"}, {0x0401, "0", "1"},  {0x0C01, "1", "1"},
  };
  MakeUser(u"Test_Lang", u"de_DE");
  for (const Case& c : cases) {
    SetNumber(u"Test_Lang", LocaleId, c.id);
    ASSERT_EQ(WriteIntlWin(1, "Test_Lang"), 1);
    EXPECT_EQ(Profile("VX_National", "iLanguageFam"), c.family) << std::hex << c.id;
    EXPECT_EQ(Profile("VX_National", "iLanguageSub"), c.sub) << std::hex << c.id;
  }
  // -1 stands for "ask again": item 32819 gives the identifier.
  SetText(u"Test_Lang", LocaleId, u"-1");
  // 0x0813 is language 19, sublanguage 2, and is written as 18 and 2. That differs from the 1 and
  // 1 of the last table row, so stale values would be noticed.
  SetNumber(u"Test_Lang", LocaleIdAlternate, 0x0813);
  ASSERT_EQ(WriteIntlWin(1, "Test_Lang"), 1);
  EXPECT_EQ(Profile("VX_National", "iLanguageFam"), "18");
  EXPECT_EQ(Profile("VX_National", "iLanguageSub"), "2");
}

TEST(National, NumbersAndStrings) {
  AddSetting("codepage", "1208");
  UseProcessConverter();
  MakeUser(u"Test_Num", u"de_DE");
  // The measurement item is not copied as it stands: 0 is written as 2, while 1, tried at the end,
  // stays 1.
  SetNumber(u"Test_Num", MeasurementSystem, 0);
  // Only the low 16 bits are kept, so 65585 comes out as 49. They are read as signed, which lets
  // the -5 below survive.
  SetNumber(u"Test_Num", NumericCountryCode, 65536 + 49);
  SetNumber(u"Test_Num", DateFormat, -5);
  SetNumber(u"Test_Num", TimeFormat, 0);
  // Hebrew and Arabic go to the profile in logical order, unshaped.
  SetText(u"Test_Num", AmMarker, u"\u05D0\u05D1 1");
  SetText(u"Test_Num", PmMarker, u"\u0645\u0633\u0627\u0621");
  std::u16string longText(40, u'\u00E9');
  SetText(u"Test_Num", CurrencySymbol, longText.c_str());
  ASSERT_EQ(WriteIntlWin(2, "Test_Num"), 1);
  EXPECT_EQ(Profile("VX_Default_National", "iMeasurement"), "2");
  EXPECT_EQ(Profile("VX_Default_National", "iCountry"), "49");
  EXPECT_EQ(Profile("VX_Default_National", "iDate"), "-5");
  EXPECT_EQ(Profile("VX_Default_National", "iTime"), "0");
  EXPECT_EQ(Profile("VX_Default_National", "s1159"), "\xD7\x90\xD7\x91 1");
  EXPECT_EQ(Profile("VX_Default_National", "s2359"), "\xD9\x85\xD8\xB3\xD8\xA7\xD8\xA1");
  // 40 two-byte letters do not fit 64 bytes: 31 whole ones do.
  std::string cut;
  // 31 letters take 62 bytes and the closing zero makes 63. A 32nd letter would need 65, and half
  // a letter must not be written.
  for (int i = 0; i < 31; ++i) cut += "\xC3\xA9";
  EXPECT_EQ(Profile("VX_Default_National", "sCurrency"), cut);
  SetNumber(u"Test_Num", MeasurementSystem, 1);
  ASSERT_EQ(WriteIntlWin(2, "Test_Num"), 1);
  EXPECT_EQ(Profile("VX_Default_National", "iMeasurement"), "1");
}

TEST(National, Failures) {
  UseProcessConverter();
  // An unknown locale must be noticed before the first key is written.
  EXPECT_EQ(WriteIntlWin(1, "xx_YY"), 0);
  EXPECT_EQ(Profile("VX_National", "iCountry"), "<none>");
  // A failed write makes the result 0; the keys after it are still written.
  hostArmFault(FaultPoint::WriteProfileString, 3);
  EXPECT_EQ(WriteIntlWin(1, "de_DE"), 0);
  EXPECT_EQ(Profile("VX_National", "iCountry"), "49");
  EXPECT_EQ(Profile("VX_National", "iLanguageSub"), "<none>");
  EXPECT_NE(Profile("VX_National", "sList"), "<none>");
}

TEST(National, ProfileNumber) {
  // The table covers both ends of the 16-bit range. -32768 has no positive counterpart in 16 bits,
  // so it catches a conversion that negates first.
  struct Case {
    int16_t value;
    const char* text;
  } cases[] = {{0, "0"}, {49, "49"}, {-5, "-5"}, {-32768, "-32768"}, {32767, "32767"}};
  for (const Case& c : cases) {
    EXPECT_NE(WriteProfileNumber(kUserProfile, "T", "n", c.value), 0);
    EXPECT_EQ(Profile("T", "n"), c.text);
  }
  // The failure of the profile write must come back as 0. The loop above accepts any nonzero value
  // as success.
  hostArmFault(FaultPoint::WriteProfileString, 1);
  EXPECT_EQ(WriteProfileNumber(kUserProfile, "T", "n", 1), 0);
}
