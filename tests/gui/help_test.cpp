// The system level letters and the display font of the value fields.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"

using guitest::HostRoot;

namespace {

// A system level file: header of 37 bytes with the table offset at 33, the
// national-language letter 9 bytes into the table.
std::string SyslevelFile(uint32_t tableOffset, char letter, size_t size = 0) {
  // A size of 0 makes room for a full 128-byte table: offset 200 gives a file of 328 bytes.
  // Another size sets the length as it is, so a file can end before its own table.
  size_t length = size != 0 ? size : tableOffset + 128;
  // The buffer has at least 37 bytes so that the four offset bytes at 33 to 36 can be written
  // whatever length was asked for; the resize at the end restores that length.
  std::string file(std::max<size_t>(length, 37), '\0');
  // The offset goes in with its low byte first: 300, which is 0x12C, becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) file[33 + i] = static_cast<char>((tableOffset >> (8 * i)) & 0xFF);
  // With offset 300 and size 250 the letter would lie at 309, past the end, so it is left out.
  if (tableOffset + 9 < file.size()) file[tableOffset + 9] = letter;
  file.resize(length);
  return file;
}

// One file layout and the national code expected from it. A code of 0 stands for a letter that is
// not known or cannot be reached.
struct LevelCase {
  const char* name;
  uint32_t offset;
  char letter;
  size_t size;  // 0: the whole table is there
  int16_t code;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name and not
// its raw bytes.
std::ostream& operator<<(std::ostream& out, const LevelCase& c) { return out << c.name; }

class SystemLevel : public ::testing::TestWithParam<LevelCase> {};

// Writes the file to the place on drive C where the program looks, then asks for the code and for
// the table. The table query must give 1 even for ShortFile, whose table is beyond its end; only
// the code drops to 0 there.
TEST_P(SystemLevel, LetterGivesNationalCode) {
  const LevelCase& c = GetParam();
  HostRoot root;
  guitest::MakeDirs(root.DriveC() + "/HSP/INSTALL");
  guitest::WriteFile(root.DriveC() + "/HSP/INSTALL/SYSLEVEL.HSP",
                     SyslevelFile(c.offset, c.letter, c.size));
  EXPECT_EQ(QuerySysLevelLanguage(kSyslevelFile), c.code);
  unsigned char table[128];
  EXPECT_EQ(QuerySyslevelTable("C:", kSyslevelFile, table), 1);
}

// Letters count by exact case: G gives 49 and g gives 0. TableInHeader puts the table at 20, so
// its letter is at 29, just before the offset field at 33.
INSTANTIATE_TEST_SUITE_P(
    Letters, SystemLevel,
    ::testing::Values(LevelCase{"G", 200, 'G', 0, 49}, LevelCase{"H", 200, 'H', 0, 31},
                      LevelCase{"J", 64, 'J', 0, 81}, LevelCase{"Zero", 64, '0', 0, 1},
                      LevelCase{"Six", 64, '6', 0, 86}, LevelCase{"T", 64, 'T', 0, 88},
                      LevelCase{"Four", 64, '4', 0, 359}, LevelCase{"Unknown", 64, 'Q', 0, 0},
                      LevelCase{"LowerCase", 64, 'g', 0, 0},
                      LevelCase{"TableInHeader", 20, 'F', 0, 33},
                      LevelCase{"ShortFile", 300, 'G', 250, 0}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

// Without the file the table query gives 0, where a file that is there gives 1. The code is 0, the
// same as for an unknown letter.
TEST(SystemLevelFile, MissingFileGivesZero) {
  HostRoot root;
  unsigned char table[128];
  EXPECT_EQ(QuerySyslevelTable("C:", kSyslevelFile, table), 0);
  EXPECT_EQ(QuerySysLevelLanguage(kSyslevelFile), 0);
}

// The font table with the notebook font's metrics given.
struct FontCase {
  // The code page, the font's script bits and the system level go in together; font is the answer
  // expected for the three.
  int32_t codepage;
  uint32_t scripts;
  int16_t level;
  const char* font;  // nullptr: the notebook's own font
};

// The same code page can go either way: 864 keeps the notebook's font if that has Arabic and falls
// back to kStartFont if it has only Latin. For 932, 942, 950 and 1381 the listed levels pick a
// font by name.
TEST(DisplayFont, ChoiceByCodePage) {
  HostRoot root;
  const FontCase cases[] = {
      {850, 0, 0, nullptr},           {437, kFontLatin, 0, nullptr},
      {1208, kFontLatin, 0, kStartFont}, {1207, 0xFFFF, 0, kStartFont},
      {864, kFontArabic, 0, nullptr}, {864, kFontLatin, 0, kStartFont},
      {862, kFontHebrew, 0, nullptr}, {862, kFontArabic, 0, kStartFont},
      {869, kFontGreek, 0, nullptr},  {813, kFontLatin, 0, kStartFont},
      {874, kFontThai, 0, nullptr},   {874, kFontLatin, 0, kStartFont},
      {932, 0, 81, "10.MINCHO"},      {943, 0, 49, kStartFont},
      {942, 0, 81, "10.MINCHO"},      {949, 0, 82, kStartFont},
      {950, 0, 88, "10.MINCHO"},      {950, 0, 81, kStartFont},
      {1381, 0, 86, "10.Tms Rmn"},    {1386, 0, 0, kStartFont},
  };
  FontMetrics metrics{};
  metrics.nominalPointSize = 95;
  snprintf(metrics.faceName, sizeof metrics.faceName, "%s", "DejaVu Sans");
  for (const FontCase& c : cases) {
    metrics.scripts = c.scripts;
    // The level is not an argument of ChooseDisplayFont but a global, so it must be set before
    // each call.
    nlvLevel = c.level;
    char font[kFontStringSize];
    ChooseDisplayFont(c.codepage, metrics, font);
    // The point size is held in tenths and cut, not rounded: 95 gives the 9 in the expected name.
    EXPECT_STREQ(font, c.font != nullptr ? c.font : "9.DejaVu Sans") << c.codepage;
  }
  // The global outlives this test, so a level left over would reach later tests in the same
  // process.
  nlvLevel = 0;
}

// The buffer starts empty, so a query that writes nothing yields an empty string, which matches
// none of the expected fonts.
std::string FieldFont(HWIN page, uint32_t id) {
  char font[kFontStringSize] = "";
  hostQueryFont(hostDialogItem(page, id), font, sizeof font);
  return font;
}

// A user locale whose code page item says codepage.
LocaleObject LocaleWithCodepage(const std::u16string& name, int32_t codepage) {
  // These are EXPECT and not ASSERT checks because a fatal assertion can only return from a void
  // function. The caller closes the returned object.
  EXPECT_EQ(makeUserLocale(name.c_str(), u"en_US"), kLocaleOk);
  EXPECT_EQ(setUserLocaleItem(name.c_str(), CodePage, kItemNumber, &codepage), kLocaleOk);
  LocaleObject locale = nullptr;
  EXPECT_EQ(openLocale(name.c_str(), &locale), kLocaleOk);
  return locale;
}

// Builds the notebook by hand, then checks that SetFont gives the value fields of the six pages
// the font that fits the locale's code page.
TEST(DisplayFont, SetFontSetsTheValueFields) {
  HostRoot root;
  StartInteractive();
  // The notebook's frame and its pages, as the notebook lays them out.
  hwndLocaleNotebook = hostLoadDialog(hostDesktop(), hwndClient, nullptr, hmodMRI, 101);
  ASSERT_NE(hwndLocaleNotebook, nullptr);
  ASSERT_TRUE(hostSetFont(hwndLocaleNotebook, "11.DejaVu Sans"));
  HWIN notebook = hostDialogItem(hwndLocaleNotebook, 103);
  // SetFont is handed only the locale, so each page's handle is stored in its global variable,
  // through this pointer, before the call.
  struct Page {
    HWIN* window;
    uint32_t dialog;
    std::vector<uint32_t> fields;
  } pages[] = {
      {&hwndAdvancedWin, 113, {217}},
      {&hwndCountryWin, 105, {210}},
      {&hwndNumericWin, 109, {209, 205, 305, 214, 213}},
      {&hwndMonetaryWin, 108, {206, 211, 212, 306, 307}},
      {&hwndTimeWin, 110, {207, 216, 1033}},
      {&hwndTime2Win, 111, {201, 203, 204, 215, 1034}},
  };
  for (Page& p : pages) {
    *p.window = hostLoadDialog(notebook, notebook, nullptr, hmodMRI, p.dialog);
    ASSERT_NE(*p.window, nullptr) << p.dialog;
  }
  FontMetrics metrics{};
  HPS ps = hostGetPS(hwndLocaleNotebook);
  ASSERT_TRUE(hostQueryFontMetrics(ps, &metrics));
  hostReleasePS(ps);
  // The expected name is made from the metrics really in use, since the font system may pick
  // another face or size than the one asked for.
  std::string notebookFont =
      std::to_string(metrics.nominalPointSize / 10) + "." + metrics.faceName;

  // The 862 case depends on the machine: it expects the notebook's font only if that font has
  // Hebrew. The 932 case expects kStartFont, as no system level is set up here to choose a font by
  // name.
  struct Case {
    const char16_t* name;
    int32_t codepage;
    std::string font;
  } cases[] = {
      {u"cp_850", 850, notebookFont},
      {u"cp_1208", 1208, kStartFont},
      {u"cp_932", 932, kStartFont},
      {u"cp_862", 862, (metrics.scripts & kFontHebrew) != 0 ? notebookFont : kStartFont},
  };
  for (const Case& c : cases) {
    LocaleObject locale = LocaleWithCodepage(c.name, c.codepage);
    SetFont(locale);
    closeLocale(locale);
    for (const Page& p : pages)
      for (uint32_t id : p.fields)
        EXPECT_EQ(FieldFont(*p.window, id), c.font) << c.codepage << " field " << id;
  }
  ShutDownInteractive();
}

}  // namespace
