// The glibc locale source: names, the currency layouts against the
// templates, pictures in glibc's form, escaping and where the copied
// categories come from. No localedef runs here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/common/templates.h"
#include "taverin/export/localedef.h"
#include "tests/glibc/glibc_env.h"
#include "tests/writers/host_env.h"

using glibctest::SourceValue;
using glibctest::Utf8;

namespace {

// The source of a locale and the notes written with it.
struct Written {
  std::string source;
  std::vector<std::string> notes;
};

Written SourceOf(const char16_t* name) {
  // EXPECT is used here because ASSERT cannot leave a function that returns a value. When the
  // locale does not open, the caller gets an empty source and no notes, and its own comparisons
  // then fail instead of working on a null locale.
  Written w;
  LocaleObject locale = nullptr;
  EXPECT_EQ(openLocale(name, &locale), 0);
  if (!locale) return w;
  w.source = WriteGlibcSource(locale, &w.notes);
  closeLocale(locale);
  return w;
}

// A user locale of en_US with the given items set.
void MakeUser(const char16_t* name, const char16_t* source = u"en_US") {
  // The result is not checked, since normally no locale of this name exists yet. It clears what an
  // earlier test may have left, so that each test starts from the items of the source locale.
  deleteUserLocale(name);
  ASSERT_EQ(makeUserLocale(name, source), 0);
}

// The value is passed as a pointer to text ending in a null, so a null inside the string would cut
// it short. The item number is printed on failure because one test sets several items.
void SetText(const char16_t* name, int item, const std::u16string& value) {
  ASSERT_EQ(setUserLocaleItem(name, item, kItemUcs, value.c_str()), 0) << item;
}

// What a template says, in glibc's three numbers: the symbol's place, the
// blank (1 between symbol and number or the symbol-and-sign pair, 2 between
// symbol and sign) and the sign (0 parentheses, 1 before all, 2 after all,
// 3 right before the symbol, 4 right after it).
GlibcCurrencyLayout FromTemplate(std::string t, bool negative) {
  // Parentheses take the place of a sign letter, so they are remembered and both ends are cut off:
  // "(c1)" goes on as "c1". The positions below are then those of symbol, number and blank alone.
  bool parentheses = t.front() == '(';
  if (parentheses) t = t.substr(1, t.size() - 2);
  // 'c' is the symbol, 's' the sign and '1' the number. A letter that is absent gives npos, the
  // largest value, and so compares as if it stood after everything else.
  size_t c = t.find('c'), s = t.find('s'), number = t.find('1'), blank = t.find(' ');
  GlibcCurrencyLayout layout{};
  layout.csPrecedes = c < number;
  // Only the characters next to the first blank decide. In "1 c" they are '1' and 'c', which gives
  // 1; in "s c1" they are 's' and 'c', which gives 2. The blank must have a character before it.
  // Without a blank the value stays 0 from the initializer.
  if (blank != std::string::npos) {
    std::string around = {t[blank - 1], t[blank + 1]};
    layout.sepBySpace = around == "cs" || around == "sc" ? 2 : 1;
  }
  // The order of the branches matters, as the first two take the templates that have no 's'. Then
  // "sc1" gives 1 and "c1s" gives 2, with the sign outside both others. What remains has the sign
  // between symbol and number: "cs1" has c at 0 and s at 1 and gives 4, "1sc" has s before c and
  // gives 3.
  if (!negative)
    layout.signPosn = 1;
  else if (parentheses)
    layout.signPosn = 0;
  else if (s < c && s < number)
    layout.signPosn = 1;
  else if (s > c && s > number)
    layout.signPosn = 2;
  else
    layout.signPosn = c < s ? 4 : 3;
  return layout;
}

}  // namespace

TEST(GlibcName, OnlyPlainNamesBecomeFileNames) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"de_DE", true},   {"my-locale", true}, {"sr_RS@latin", true}, {"A1", true},
      {"", false},       {"-de", false},      {".hidden", false},    {"../etc", false},
      {"a/b", false},    {"a b", false},      {"de\xc3\xa4", false}, {"x;rm", false},
      {"x\n", false},    {"de.UTF-8", false},
      {"abcdefghijabcdefghijabcdefghij", true}, {"abcdefghijabcdefghijabcdefghijk", false},
  };
  // The last two names differ by one letter and mark the limit: 30 characters pass, 31 do not. A
  // dot is refused anywhere, not just in front, as "de.UTF-8" shows, and so is a newline at the
  // end.
  for (const Case& c : cases) EXPECT_EQ(IsGlibcLocaleName(c.name), c.ok) << c.name;
}

TEST(GlibcName, HostileNameIsRefusedBeforeAnythingIsWritten) {
  // User locales under these names exist, so only the name stops them.
  for (const char16_t* name : {u"-rf", u"..", u".hidden", u"de.x", u"Gr\u00f6\u00dfe"}) {
    // The editor itself accepts these names, as the ASSERT in MakeUser confirms, so a refusal
    // below cannot come from a locale that does not exist.
    MakeUser(name);
    std::string eight = Utf8(name);
    GlibcExport result;
    EXPECT_EQ(CreateGlibcLocale(eight.c_str(), &result), 1) << eight;
    EXPECT_EQ(result.result, GlibcResult::BadName) << eight;
    EXPECT_EQ(result.status, -1) << eight;
    deleteUserLocale(name);
  }
  // ReadFile answers "<missing>" for a file that is not there. The return code alone would not
  // show whether a source file had been left behind before the refusal.
  EXPECT_EQ(ReadFile(TestRoot() + "/locales/src/-rf"), "<missing>");
  EXPECT_EQ(ReadFile(TestRoot() + "/locales/src/.hidden"), "<missing>");
  EXPECT_EQ(ReadFile(TestRoot() + "/locales/.UTF-8/LC_CTYPE"), "<missing>");
}

TEST(GlibcTables, CurrencyLayoutsFollowTheTemplates) {
  for (int i = 0; i < kCurrencyFormatCount; ++i) {
    GlibcCurrencyLayout expected = FromTemplate(currencyFormats[i], false);
    // Both arrays are read with the same index, so their rows must stay in the same order. A
    // template added, moved or changed without its row in the layout table fails here, with the
    // template as the message.
    const GlibcCurrencyLayout& got = glibcCurrencyLayouts[i];
    EXPECT_EQ(got.csPrecedes, expected.csPrecedes) << currencyFormats[i];
    EXPECT_EQ(got.sepBySpace, expected.sepBySpace) << currencyFormats[i];
    EXPECT_EQ(got.signPosn, expected.signPosn) << currencyFormats[i];
  }
  // The negative table is checked on its own because the place of the sign and the parentheses
  // exist only there; the positive templates always expect a sign position of 1.
  for (int i = 0; i < kNegCurrencyFormatCount; ++i) {
    GlibcCurrencyLayout expected = FromTemplate(negcurrencyFormats[i], true);
    const GlibcCurrencyLayout& got = glibcNegCurrencyLayouts[i];
    EXPECT_EQ(got.csPrecedes, expected.csPrecedes) << negcurrencyFormats[i];
    EXPECT_EQ(got.sepBySpace, expected.sepBySpace) << negcurrencyFormats[i];
    EXPECT_EQ(got.signPosn, expected.signPosn) << negcurrencyFormats[i];
  }
}

TEST(GlibcTables, SourceTakesTheLayoutOfItems75And83) {
  MakeUser(u"money");
  for (int positive = 0; positive < kCurrencyFormatCount; ++positive) {
    // Pairs each positive format with a different negative one: 0 to 3 give 15, 11, 7 and 3. The
    // two items then cannot be mistaken for each other in the output. The formula suits four
    // positive formats; a fifth would give -1, which is no index.
    int32_t negative = 15 - positive * 4;
    // kItemNumber takes the address of the number, not the number itself, which is why both values
    // are variables here.
    ASSERT_EQ(setUserLocaleItem(u"money", CurrencyFormat, kItemNumber, &positive), 0);
    ASSERT_EQ(setUserLocaleItem(u"money", NegativeCurrencyFormat, kItemNumber, &negative), 0);
    std::string source = SourceOf(u"money").source;
    const GlibcCurrencyLayout& p = glibcCurrencyLayouts[positive];
    const GlibcCurrencyLayout& n = glibcNegCurrencyLayouts[negative];
    EXPECT_EQ(SourceValue(source, "p_cs_precedes"), std::to_string(p.csPrecedes));
    EXPECT_EQ(SourceValue(source, "p_sep_by_space"), std::to_string(p.sepBySpace));
    // A fixed "1", as in FromTemplate: a positive amount has no sign in its template, so no layout
    // can change this.
    EXPECT_EQ(SourceValue(source, "p_sign_posn"), "1");
    EXPECT_EQ(SourceValue(source, "n_cs_precedes"), std::to_string(n.csPrecedes));
    EXPECT_EQ(SourceValue(source, "n_sep_by_space"), std::to_string(n.sepBySpace));
    EXPECT_EQ(SourceValue(source, "n_sign_posn"), std::to_string(n.signPosn));
  }
  deleteUserLocale(u"money");
}

TEST(GlibcSource, PicturesInTheFormGlibcShowsTheSame) {
  struct Case {
    const char16_t* picture;  // item 2; item 1 is "%x, %X", item 3 "%H:%M"
    const char* dFmt;
    const char* dtFmt;
    bool noted;
  } cases[] = {
      {u"%1d.%1m.%Y", "%-d.%-m.%Y", "%x, %X", false},
      {u"%d-%b-%Y", "%d-%b-%Y", "%x, %X", false},
      {u"%1e/%1m/%1y %1a", "%-e/%-m/%-y %a", "%x, %X", false},
      {u"%Ey/%Om", "%y/%m", "%x, %X", false},
      {u"100%% %d", "100%% %d", "%x, %X", false},
      {u"%r", "%I:%M:%S %p", "%x, %X", false},
      {u"%3d/%m", "%d/%m", "%x, %X", true},
      {u"%q %d", " %d", "%x, %X", true},
      {u"%d %", "%d ", "%x, %X", true},
      {u"\u200f%Y\u200f", "\u200f%Y\u200f", "%x, %X", false},
      // Composites: glibc would expand a picture inside itself without end,
      // the editor not at all; what holds one is expanded in place.
      {u"%X", "%X", "%X, %X", false},
      {u"%x!", "!", "!, %X", true},
      {u"[%c]", "[, %X]", "[], %X", true},
  };
  // One locale serves all cases. Items 1 and TimePicture are set once and only the date picture
  // changes in the loop, so any difference in d_t_fmt comes from the date picture.
  MakeUser(u"pictures");
  SetText(u"pictures", 1, u"%x, %X");
  SetText(u"pictures", TimePicture, u"%H:%M");
  for (const Case& c : cases) {
    SetText(u"pictures", DatePicture, c.picture);
    Written w = SourceOf(u"pictures");
    std::string picture = Utf8(c.picture);
    EXPECT_EQ(SourceValue(w.source, "d_fmt"), c.dFmt) << picture;
    // d_t_fmt keeps "%x" while the date picture is plain. If that picture holds a composite, its
    // text is put in place: for "%x!" the inner %x is dropped, d_fmt is "!" and d_t_fmt "!, %X".
    // For "[%c]" the date expands %c to "%x, %X" and drops the %x, leaving "[, %X]", while d_t_fmt
    // drops the %c and gets "[], %X".
    EXPECT_EQ(SourceValue(w.source, "d_t_fmt"), c.dtFmt) << picture;
    EXPECT_EQ(SourceValue(w.source, "t_fmt"), "%H:%M") << picture;
    bool noted = false;
    for (const std::string& note : w.notes)
      if (note.rfind("d_fmt (item 2): ", 0) == 0) noted = true;
    // A note is expected only where something is lost. "%1d" has an equal in "%-d" and goes
    // without one, whereas "%3d" loses its width, and "%q" and a lone "%" at the end are dropped.
    EXPECT_EQ(noted, c.noted) << picture;
  }
  // The other way round: now the time picture refers to the date. Nothing refers to itself, so
  // t_fmt may keep its "%x", while item 1 gets the time picture in place of "%X" and becomes "%x,
  // %x %H". No note is due.
  SetText(u"pictures", DatePicture, u"%d.%m.");
  SetText(u"pictures", TimePicture, u"%x %H");
  Written w = SourceOf(u"pictures");
  EXPECT_EQ(SourceValue(w.source, "d_t_fmt"), "%x, %x %H");
  EXPECT_EQ(SourceValue(w.source, "t_fmt"), "%x %H");
  EXPECT_TRUE(w.notes.empty());
  deleteUserLocale(u"pictures");
}

// What the pages let a user store that glibc takes otherwise: written in
// glibc's form, and the details say so.
TEST(GlibcSource, ValuesWrittenInAnotherFormAreNoted) {
  struct Case {
    int item;
    const char16_t* value;
    const char* keyword;
    const char* written;
    const char* note;  // the start of the note; nullptr for none
  } cases[] = {
      {DecimalSeparator, u"", "decimal_point", ".", "decimal_point (item 44): empty, written as"},
      {DecimalSeparator, u",", "decimal_point", ",", nullptr},
      {IntlCurrencySymbol, u"EUR", "int_curr_symbol", "EUR ", nullptr},
  };
  MakeUser(u"noted");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    SetText(u"noted", c.item, c.value);
    Written w = SourceOf(u"noted");
    // "EUR" is written with a blank after it because the fourth character of int_curr_symbol is
    // the separator before the amount. That is the normal form of the value, so no note goes with
    // it.
    EXPECT_EQ(SourceValue(w.source, c.keyword), c.written);
    bool noted = false;
    for (const std::string& note : w.notes)
      if (c.note != nullptr && note.rfind(c.note, 0) == 0) noted = true;
    EXPECT_EQ(noted, c.note != nullptr);
    // The cases share one locale, so the empty separator of the first must not reach the next
    // ones, where it would add its own note.
    SetText(u"noted", DecimalSeparator, u".");
  }
  deleteUserLocale(u"noted");
}

TEST(GlibcSource, EveryValueIsWrittenAsCodesAndSurvives) {
  // Holds what could end or alter a quoted value: quote, slash, percent, backslash, semicolon,
  // newline and the text "<U0041>", which would turn into "A" if written as it stands. The other
  // characters take two, three and four bytes in UTF-8, the last being a surrogate pair in UTF-16.
  const std::u16string hostile = u"\"/%<U0041>\\\u00e4\u20ac\U0001D11E;\n";
  MakeUser(u"texts");
  SetText(u"texts", CurrencySymbol, hostile);
  SetText(u"texts", DayName, hostile);
  // Half a surrogate pair has no UTF-8 form. It must come out as U+FFFD, the bytes ef bf bd
  // expected below, and the "-" after it must survive.
  SetText(u"texts", NegativeSign, std::u16string(1, char16_t(0xD800)) + u"-");
  Written w = SourceOf(u"texts");
  EXPECT_EQ(SourceValue(w.source, "currency_symbol"), Utf8(hostile));
  // The keyword "day" holds a list of names and only one was set, so just the start of the value
  // is compared.
  EXPECT_EQ(SourceValue(w.source, "day").substr(0, Utf8(hostile).size()), Utf8(hostile));
  EXPECT_EQ(SourceValue(w.source, "negative_sign"), "\xef\xbf\xbd-");
  // Nothing but codes between the quotes of a value.
  for (const char* keyword : {"currency_symbol", "day", "d_fmt", "title", "country_name"}) {
    // The newline before and the blank after the keyword keep the search to whole words at the
    // start of a line; "day" would otherwise be found inside "abday".
    size_t at = w.source.find(std::string("\n") + keyword + " ");
    ASSERT_NE(at, std::string::npos) << keyword;
    std::string line = w.source.substr(at + 1, w.source.find('\n', at + 1) - at - 1);
    // Bare quotes and semicolons are skipped as the punctuation of the list, since those in the
    // text itself are codes too. Everything else must begin a code; i is then moved to its '>' and
    // the loop steps past it.
    for (size_t i = line.find('"'); i < line.size(); ++i) {
      if (line[i] == '"' || line[i] == ';') continue;
      ASSERT_EQ(line.compare(i, 2, "<U"), 0) << line;
      i = line.find('>', i);
    }
  }
  deleteUserLocale(u"texts");
}

TEST(GlibcSource, CopiesComeFromTheLanguageAndCountry) {
  struct Case {
    const char16_t* locale;
    const char* ctype;
    const char* collate;
    const char* messages;  // "" for values of its own
  } cases[] = {
      {u"de_DE", "de_DE", "de_DE", "de_DE"},
      {u"fr_MA", "i18n", "iso14651_t1", "fr_FR"},
      {u"haw_US", "i18n", "iso14651_t1", ""},
  };
  for (const Case& c : cases) {
    std::string source = SourceOf(c.locale).source;
    std::string name = Utf8(c.locale);
    auto copy = [&](const std::string& category) {
      size_t at = source.find("\n" + category + "\n");
      if (at == std::string::npos) return std::string("<none>");
      // The 2 stands for the newlines on both sides of the category name, so line is the first
      // character after the heading. The copy statement must stand right there, and the 6 is the
      // length of its text up to and including the opening quote.
      size_t line = at + category.size() + 2;
      if (source.compare(line, 6, "copy \"") != 0) return std::string();
      return source.substr(line + 6, source.find('"', line + 6) - line - 6);
    };
    EXPECT_EQ(copy("LC_CTYPE"), c.ctype) << name;
    EXPECT_EQ(copy("LC_COLLATE"), c.collate) << name;
    EXPECT_EQ(copy("LC_NAME"), std::string(c.ctype)) << name;
    EXPECT_EQ(copy("LC_MESSAGES"), c.messages) << name;
    // With nothing to copy, the category must carry its own answers, so the expression itself is
    // checked.
    if (!*c.messages) {
      EXPECT_EQ(SourceValue(source, "yesexpr"), "^[+1yY]") << name;
    }
  }
}

TEST(GlibcSource, WeekMeasuresAndAddressFromTheItems) {
  struct Case {
    const char16_t* locale;
    const char* week;
    const char* firstWeekday;
    const char* measurement;
    const char* height;
    const char* countryNum;
    const char* intPrefix;
  } cases[] = {
      {u"de_DE", "7;19971130;4", "2", "1", "297", "276", "49"},
      {u"en_US", "7;19971130;1", "1", "2", "279", "840", "1"},
      {u"ar_EG", "7;19971130;1", "7", "1", "297", "818", "20"},
  };
  for (const Case& c : cases) {
    std::string source = SourceOf(c.locale).source;
    std::string name = Utf8(c.locale);
    EXPECT_EQ(SourceValue(source, "week"), c.week) << name;
    // first_weekday counts from the date in week, which is a Sunday: 1 is Sunday, 2 Monday for
    // de_DE and 7 Saturday for ar_EG. The last number of week is separate from it, as en_US and
    // ar_EG share 1 there but start on different days.
    EXPECT_EQ(SourceValue(source, "first_weekday"), c.firstWeekday) << name;
    EXPECT_EQ(SourceValue(source, "measurement"), c.measurement) << name;
    EXPECT_EQ(SourceValue(source, "height"), c.height) << name;
    EXPECT_EQ(SourceValue(source, "country_num"), c.countryNum) << name;
    EXPECT_EQ(SourceValue(source, "int_prefix"), c.intPrefix) << name;
  }
}
