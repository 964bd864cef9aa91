// WIN.INI [intl] rewriting, on small fixture files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/profile/profile.h"
#include "taverin/export/writers.h"
#include "tests/writers/host_env.h"

namespace {

// The order matters as well as the names: the generated lines are compared with this table index
// by index.
const char* const kKeys[22] = {"sLanguage", "sCountry", "iCountry", "iDate", "iTime", "iTLZero",
                               "iCurrency", "iCurrDigits", "iNegCurr", "iLzero", "iDigits",
                               "iMeasure", "s1159", "s2359", "sCurrency", "sThousand",
                               "sDecimal", "sDate", "sTime", "sList", "sShortDate", "sLongDate"};

struct Line {
  std::string key, value;
};

// Expects each line to end in CR LF and to hold an "=". The first "=" divides key from value, so a
// value may contain more of them.
std::vector<Line> Lines(const std::string& block) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < block.size()) {
    size_t end = block.find("\r\n", at);
    std::string line = block.substr(at, end - at);
    size_t eq = line.find('=');
    lines.push_back({line.substr(0, eq), line.substr(eq + 1)});
    at = end + 2;
  }
  return lines;
}

// The 22 lines de_DE gives a section that keeps nothing.
std::string FreshBlock() {
  // The block is generated once per process and then reused. The first call overwrites WIN.INI, so
  // a test must make it before it writes a fixture of its own.
  static std::string block = [] {
    WriteFile(WinIniPath(), "[intl]\r\n\r\n");
    // Success is 0 here and failure 1, the reverse of WriteIntlCDIB and WriteIntlWin.
    EXPECT_EQ(WriteIntlWinIni("de_DE"), 0);
    std::string text = ReadFile(WinIniPath());
    // Cuts off the 8 bytes of "[intl]" with its CR LF in front and the 2 bytes of the blank line
    // at the end, 10 in all.
    return text.substr(8, text.size() - 10);
  }();
  return block;
}

// Builds the expected section from the fresh one by replacing values in place, so a kept key must
// appear at its table position and not where the old section had it.
std::string BlockWith(const std::vector<Line>& kept) {
  std::vector<Line> lines = Lines(FreshBlock());
  std::string out;
  for (Line& l : lines) {
    for (const Line& k : kept)
      if (k.key == l.key) l.value = k.value;
    out += l.key + "=" + l.value + "\r\n";
  }
  return out;
}

}  // namespace

TEST(WinIni, GeneratedLinesFollowTheTableWithTheLocalesValues) {
  std::vector<Line> lines = Lines(FreshBlock());
  // An ASSERT, because the loop below indexes 22 entries.
  ASSERT_EQ(lines.size(), 22u);
  for (size_t i = 0; i < 22; ++i) EXPECT_EQ(lines[i].key, kKeys[i]);
  auto value = [&](const char* key) {
    for (const Line& l : lines)
      if (l.key == key) return l.value;
    return std::string("<none>");
  };
  EXPECT_EQ(value("iCountry"), "49");
  EXPECT_EQ(value("iDate"), "1");
  EXPECT_EQ(value("iTime"), "1");
  EXPECT_EQ(value("sDecimal"), ",");
  EXPECT_EQ(value("sThousand"), ".");
  EXPECT_EQ(value("sDate"), ".");
  EXPECT_EQ(value("sTime"), ":");
  EXPECT_EQ(value("sCurrency"), "\x80");  // the euro sign of code page 1252
  EXPECT_NE(value("sCountry"), "");
}

TEST(WinIni, RewritesOnlyTheSectionBody) {
  // These sit on either side of the length limit for a kept value: 255 bytes survive, 256 are
  // replaced by the locale's value.
  const std::string s255(255, 'a'), s256(256, 'b');
  // Only the body may change; head and tail must come back byte for byte. Of the old body, just
  // sLanguage, sCountry and iCountry can survive, and only with no blank before the "=". "[intl]"
  // wins over "[Intl]" wherever the two stand, and "[Intl]" is used when it is alone. The section
  // ends at a blank line or at the end of the file.
  struct Case {
    const char* name;
    std::string head, body, tail;
    std::vector<Line> kept;
  } cases[] = {
      {"other sections and dropped lines", "[windows]\r\nload=\r\n\r\n[intl]\r\n",
       "sCountry=Deutschland alt\r\niDate=9\r\nfoo=bar\r\n; comment\r\n",
       "\r\n[fonts]\r\nArial=x\r\n", {{"sCountry", "Deutschland alt"}}},
      {"all three kept", "[intl]\r\n", "iCountry=999\r\nsLanguage=deu\r\nsCountry=\r\n", "\r\n",
       {{"iCountry", "999"}, {"sLanguage", "deu"}, {"sCountry", ""}}},
      {"blanks around =", "[intl]\r\n", "iCountry = 99\r\nsCountry =X\r\n", "\r\n", {}},
      {"255 bytes kept", "[intl]\r\n", "sCountry=" + s255 + "\r\n", "\r\n", {{"sCountry", s255}}},
      {"256 bytes replaced", "[intl]\r\n", "sCountry=" + s256 + "\r\n", "\r\n", {}},
      {"[Intl] before [intl]", "[Intl]\r\nsCountry=Upper\r\n\r\n[intl]\r\n", "sCountry=Lower\r\n",
       "\r\n", {{"sCountry", "Lower"}}},
      {"[intl] before [Intl]", "x=1\r\n\r\n[intl]\r\n", "a=1\r\n", "\r\n[Intl]\r\nb=2\r\n\r\n", {}},
      {"only [Intl]", "[Intl]\r\n", "iDate=5\r\n", "\r\n", {}},
      {"last section, no blank line", "[windows]\r\n\r\n[intl]\r\n", "iDate=0\r\nsCountry=Z\r\n", "",
       {{"sCountry", "Z"}}},
      {"last value without line end", "[intl]\r\n", "sCountry=End", "", {{"sCountry", "End"}}},
      {"empty section", "[intl]\r\n", "", "\r\n[fonts]\r\nx=1\r\n\r\n", {}},
      // Kept as the format has always had it: the header is found anywhere,
      // and a kept key as plain text.
      {"[intl] inside a value line is the header", "[windows]\r\nnote=see [intl]\r\n",
       "iDate=5\r\n", "\r\n[intl]\r\nsCountry=Real\r\n\r\n", {}},
      {"xsLanguage= counts as sLanguage", "[intl]\r\n", "xsLanguage=old\r\n", "\r\n",
       {{"sLanguage", "old"}}},
  };
  // Called for its side effect: otherwise the first BlockWith below would overwrite the fixture
  // while the result is being compared.
  FreshBlock();
  for (const Case& c : cases) {
    WriteFile(WinIniPath(), c.head + c.body + c.tail);
    EXPECT_EQ(WriteIntlWinIni("de_DE"), 0) << c.name;
    EXPECT_EQ(ReadFile(WinIniPath()), c.head + BlockWith(c.kept) + c.tail) << c.name;
  }
}

TEST(WinIni, LongSectionsComeOutWithTheTwentyTwoLines) {
  FreshBlock();
  std::string body;
  // Thirty old lines are more than the 22 that replace them, so the section shrinks and no old
  // line may be left over.
  for (int i = 0; i < 30; ++i) body += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  WriteFile(WinIniPath(), "[intl]\r\n" + body + "\r\n");
  EXPECT_EQ(WriteIntlWinIni("de_DE"), 0);
  EXPECT_EQ(ReadFile(WinIniPath()), "[intl]\r\n" + FreshBlock() + "\r\n");
}

TEST(WinIni, FailuresLeaveTheFileAsItWas) {
  // Each case must return 1 and leave the text untouched. The header is matched with its CR LF and
  // only in the spellings "[intl]" and "[Intl]", so "[INTL]" or a bare line feed counts as no
  // section.
  struct Case {
    const char* name;
    std::string text;
    const char* locale;
    std::optional<FaultPoint> fault;
  } cases[] = {
      {"no section", "[windows]\r\nload=\r\n\r\n", "de_DE", std::nullopt},
      {"other capitalisation", "[INTL]\r\niDate=1\r\n\r\n", "de_DE", std::nullopt},
      {"header without CR LF", "[intl]\niDate=1\n\n", "de_DE", std::nullopt},
      {"empty file", "", "de_DE", std::nullopt},
      {"unknown locale", "[intl]\r\niDate=1\r\n\r\n", "xx_YY", std::nullopt},
      {"rewrite fails", "[intl]\r\niDate=1\r\n\r\n", "de_DE", FaultPoint::RewriteFile},
      {"read fails", "[intl]\r\niDate=1\r\n\r\n", "de_DE", FaultPoint::ReadFile},
  };
  for (const Case& c : cases) {
    WriteFile(WinIniPath(), c.text);
    // Armed after the fixture is written, so that the first matching operation belongs to the call
    // under test.
    if (c.fault) hostArmFault(*c.fault, 1);
    EXPECT_EQ(WriteIntlWinIni(c.locale), 1) << c.name;
    // Clearing keeps a fault that was never reached from striking a later case.
    hostClearFaults();
    EXPECT_EQ(ReadFile(WinIniPath()), c.text) << c.name;
  }
  unlink(WinIniPath().c_str());
  EXPECT_EQ(WriteIntlWinIni("de_DE"), 1);
  EXPECT_EQ(ReadFile(WinIniPath()), "<missing>");  // not created
}

TEST(WinIni, FollowsTheProfileAndKeepsTheFileMode) {
  // Taken before the profile is redirected: FreshBlock prepares the file under C:\WINHSP, while
  // the writer follows the profile, so a first call made later would work on two different files.
  const std::string fresh = FreshBlock();
  std::string dir = TestRoot() + "/wine";
  mkdir(dir.c_str(), 0755);
  WriteFile(dir + "/win.ini", "[intl]\r\n\r\n");
  // Mode 0600 is narrower than a newly created file usually gets, so a rewrite that lost the mode
  // would show.
  chmod((dir + "/win.ini").c_str(), 0600);
  ASSERT_NE(writeProfileString(kUserProfile, "VX_INSTALL", "WINHSP_LOCATION", dir.c_str()), 0);
  EXPECT_EQ(WriteIntlWinIni("de_DE"), 0);
  EXPECT_EQ(ReadFile(dir + "/win.ini"), "[intl]\r\n" + fresh + "\r\n");
  struct stat st;
  ASSERT_EQ(stat((dir + "/win.ini").c_str(), &st), 0);
  // The mask drops the file type bits and leaves only the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A null value removes the key. With no location to follow, the call must report failure.
  writeProfileString(kUserProfile, "VX_INSTALL", "WINHSP_LOCATION", nullptr);
  EXPECT_EQ(WriteIntlWinIni("de_DE"), 1);
}
