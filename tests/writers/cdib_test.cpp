// default.loc and the Unicode device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <string>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "taverin/export/writers.h"
#include "taverin/common/items.h"
#include "tests/writers/host_env.h"
#include "tests/writers/user_locale.h"

namespace {

// Names the file on drive C only. The test that sets bootdrive builds its drive D path itself.
std::string DefaultLoc() { return hostPath("C:\\LANGUAGE\\locale\\default.loc"); }

// A user locale whose file values are known.
void MakeFileLocale() {
  // Every value takes a path of its own through the encoder: "[" is the escape character itself,
  // the quote would end the value, U+00E9 and U+00A0 have single-byte forms, and U+0007 and U+0100
  // need hex escapes. An ASSERT failing inside these setters leaves only the setter, so the test
  // goes on with the source locale's value.
  MakeUser(u"Test_Loc", u"de_DE");
  SetNumber(u"Test_Loc", NumericCountryCode, 49);
  SetText(u"Test_Loc", CurrencySymbol, u"\u20AC");
  SetText(u"Test_Loc", NumberThousandsSeparator, u"[");
  SetText(u"Test_Loc", DecimalSeparator, u"\"");
  SetText(u"Test_Loc", DateSeparator, u"\u00E9.");
  SetText(u"Test_Loc", TimeSeparator, u"\u00A0");
  SetNumber(u"Test_Loc", CurrencyFormat, 3);
  SetNumber(u"Test_Loc", NumberDecimals, 2);
  SetNumber(u"Test_Loc", TimeFormat, 1);
  SetText(u"Test_Loc", ListSeparator, u"a\u0007\u0100;");
  SetNumber(u"Test_Loc", DateFormat, 0x10001);
}

// The names are padded to 15 columns, so each value starts after 18 bytes. The date format appears
// only in the device record, not here.
const char kExpectedFile[] =
    "iCountry       = \"49\"\r\n"
    "sCurrency      = \"[20ac]\"\r\n"
    "sThousand      = \"[[\"\r\n"
    "sDecimal       = \"[22]\"\r\n"
    "sDate          = \"\x82.\"\r\n"
    "sTime          = \"\xFF\"\r\n"
    "iCurrency      = \"3\"\r\n"
    "iDigits        = \"2\"\r\n"
    "iTime          = \"1\"\r\n"
    "sList          = \"a[07][100];\"\r\n";

}  // namespace

// The 10000 bytes of filler are longer than the real file, so a write that did not drop the old
// contents would leave a tail of x behind.
TEST(DefaultLoc, FileBytes) {
  UseProcessConverter();
  MakeFileLocale();
  EXPECT_EQ(WriteIntlCDIB("Test_Loc"), 1);
  EXPECT_EQ(ReadFile(DefaultLoc()), kExpectedFile);
  // Replaced whole on the next call.
  WriteFile(DefaultLoc(), std::string(10000, 'x'));
  EXPECT_EQ(WriteIntlCDIB("Test_Loc"), 1);
  EXPECT_EQ(ReadFile(DefaultLoc()), kExpectedFile);
}

TEST(DefaultLoc, DevicePackets) {
  // The code page has to be set before UseProcessConverter, which creates the converter from the
  // settings in force at that moment.
  AddSetting("codepage", "850");
  AddSetting("devices", "UNICODE$");
  UseProcessConverter();
  MakeFileLocale();
  std::string log = TestRoot() + "/unicode.log";
  // The euro sign is whatever code page 850 makes of it, at most 4 bytes.
  char euro[8] = {};
  convertStringFromUcs(displayConverter, u"\u20AC", euro, sizeof euro);
  std::string currency;
  // The currency field is five bytes: up to four of text and a closing zero. Unused bytes stay
  // zero because the buffer starts cleared.
  for (int i = 0; i < 5; ++i) {
    char hex[3];
    snprintf(hex, sizeof hex, "%02x", i < 4 ? static_cast<unsigned char>(euro[i]) : 0);
    currency += hex;
  }
  // An empty conversion would make the expected record agree with a currency that was never filled
  // in.
  ASSERT_NE(currency, "0000000000");
  // Date format 0x10001 keeps its low 16 bits.
  const std::string record = "0100" + currency + "5b00" "2200" "8200" "ff00" "03" "02" "01" +
                             "00000000" "6100" "00000000000000000000";
  // The parameter ends with the code page, low byte first: 850 is 0x0352 and gives 5203, 437 is
  // 0x01B5 and gives b501. The 850 request is expected first whichever way the prepared list is
  // ordered. In the record, text separators shrink to one byte and a zero, so the list separator
  // is just 6100.
  struct Case {
    const char* prepared;
    std::string requests;
  } cases[] = {
      {"850", "category=153 function=69 parm=03005203 data=" + record + "\n"},
      {"850,437", "category=153 function=69 parm=03005203 data=" + record + "\n" +
                      "category=153 function=69 parm=0300b501 data=" + record + "\n"},
      {"437,850", "category=153 function=69 parm=03005203 data=" + record + "\n" +
                      "category=153 function=69 parm=0300b501 data=" + record + "\n"},
  };
  for (const Case& c : cases) {
    AddSetting("prepared_codepages", c.prepared);
    // Removing the log limits the comparison to the requests of this one call. The country request
    // comes last, with 49 as 31000000.
    unlink(log.c_str());
    EXPECT_EQ(WriteIntlCDIB("Test_Loc"), 1) << c.prepared;
    EXPECT_EQ(ReadFile(log), c.requests + "category=153 function=66 parm=31000000 data=\n")
        << c.prepared;
  }
  // No country code request for a code of 0 or less.
  SetNumber(u"Test_Loc", NumericCountryCode, 0);
  AddSetting("prepared_codepages", "850");
  unlink(log.c_str());
  EXPECT_EQ(WriteIntlCDIB("Test_Loc"), 1);
  EXPECT_EQ(ReadFile(log), cases[0].requests);
  // Only the device request is skipped for a code of 0; the file line is written all the same.
  EXPECT_NE(ReadFile(DefaultLoc()).find("iCountry       = \"0\"\r\n"), std::string::npos);
}

TEST(DefaultLoc, RefusedRequestWritesNoFile) {
  UseProcessConverter();
  AddSetting("devices", "UNICODE$");
  AddSetting("prepared_codepages", "850,437");
  // Two prepared code pages and the country code make three requests, so each position in the
  // sequence fails once. The file must be absent even when only the last one fails.
  for (int nth : {1, 2, 3}) {
    unlink(DefaultLoc().c_str());
    hostArmFault(FaultPoint::DevIOCtl, nth);
    EXPECT_EQ(WriteIntlCDIB("de_DE"), 0) << nth;
    EXPECT_EQ(ReadFile(DefaultLoc()), "<missing>") << nth;
  }
  // No unlink is needed here, as the last pass has just shown that the file is absent.
  AddSetting("refuse_devices", "UNICODE$");
  EXPECT_EQ(WriteIntlCDIB("de_DE"), 0);
  EXPECT_EQ(ReadFile(DefaultLoc()), "<missing>");
}

TEST(DefaultLoc, DriveLocaleAndFileFailures) {
  UseProcessConverter();
  EXPECT_EQ(WriteIntlCDIB("xx_YY"), 0);
  // Without the device the file is still written.
  EXPECT_EQ(WriteIntlCDIB("de_DE"), 1);
  EXPECT_NE(ReadFile(DefaultLoc()), "<missing>");
  // A host started from drive D writes there; its directory must exist.
  AddSetting("bootdrive", "4");
  EXPECT_EQ(WriteIntlCDIB("de_DE"), 0);
  std::string d = TestRoot() + "/drives/d";
  // mkdir makes one level at a time, so both calls are needed, in this order.
  mkdir((d + "/language").c_str(), 0755);
  mkdir((d + "/language/locale").c_str(), 0755);
  EXPECT_EQ(WriteIntlCDIB("de_DE"), 1);
  // rfind with position 0 matches only at the start of the text, which makes this a prefix test.
  EXPECT_EQ(ReadFile(d + "/language/locale/default.loc").rfind("iCountry       = \"49\"\r\n", 0), 0u);
  std::string before = ReadFile(d + "/language/locale/default.loc");
  // A failed replacement must leave the earlier file complete, not empty or half written.
  hostArmFault(FaultPoint::ReplaceFile, 1);
  EXPECT_EQ(WriteIntlCDIB("de_DE"), 0);
  EXPECT_EQ(ReadFile(d + "/language/locale/default.loc"), before);
}

TEST(DefaultLoc, OutUnicodeEncodingAndRoom) {
  // The room counts the closing zero, and 1 means the value was cut. A doubled bracket needs its
  // two bytes, so "a[" fits in 4. A hex escape is refused unless six bytes and the zero are free,
  // whatever its real length: "[01]" takes 5 bytes with its zero, yet fails with 6 and passes with
  // 7.
  struct Case {
    const char16_t* value;
    size_t room;
    const char* out;
    int result;
  } cases[] = {
      {u"abc ~", 64, "abc ~", 0},
      {u"\u00E9\u00A0\u00FF", 64, "\x82\xFF\x98", 0},
      {u"[x]", 64, "[[x]", 0},
      {u"\"\u0001\u007F\u009F", 64, "[22][01][7f][9f]", 0},
      {u"\u0100\u0FFF\u1000\u20AC\uFFFF", 64, "[100][fff][1000][20ac][ffff]", 0},
      {u"", 1, "", 0},
      {u"ab", 2, "a", 1},
      {u"ab", 3, "ab", 0},
      {u"a[", 3, "a", 1},
      {u"a[", 4, "a[[", 0},
      {u"a\u20AC", 7, "a", 1},
      {u"a\u20AC", 8, "a[20ac]", 0},
      {u"\u0001", 6, "", 1},
      {u"\u0001", 7, "[01]", 0},
  };
  for (const Case& c : cases) {
    char out[80];
    // Filling with Z shows a missing or misplaced terminator, which zeroed memory would hide.
    memset(out, 'Z', sizeof out);
    EXPECT_EQ(OutUnicode(c.value, out, c.room), c.result) << c.out;
    EXPECT_STREQ(out, c.out);
  }
}

TEST(DefaultLoc, LongValueKeepsItsLineWellFormed) {
  UseProcessConverter();
  MakeUser(u"Test_Long", u"de_DE");
  std::u16string longText(3000, u'\u20AC');
  SetText(u"Test_Long", ListSeparator, longText.c_str());
  ASSERT_EQ(WriteIntlCDIB("Test_Long"), 1);
  std::string text = ReadFile(DefaultLoc());
  size_t at = text.find("sList          = \"");
  ASSERT_NE(at, std::string::npos);
  // sList is the last line of the file, so the rest of the text is exactly that line.
  std::string line = text.substr(at);
  EXPECT_EQ(line.substr(line.size() - 3), "\"\r\n");
  EXPECT_LT(line.size(), 4096u);
  // The 18 bytes before the value, 679 escapes of 6 and the closing quote with CR LF make 4095.
  // One more escape would pass the limit of 4096.
  EXPECT_EQ(line.size(), 18u + 679u * 6u + 3u);  // whole escapes only
}
