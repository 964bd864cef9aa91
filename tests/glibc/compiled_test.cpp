// The compiled locale as the programs that use glibc see it: the real
// localedef compiles it, and glibc's locale, date and printf read it back
// in processes of their own. About two seconds a case.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/common/templates.h"
#include "taverin/export/localedef.h"
#include "tests/glibc/glibc_env.h"
#include "tests/writers/host_env.h"

using glibctest::LocaleKeys;
using glibctest::RunProgram;
using glibctest::Utf8;

namespace {

// One locale to export. grouping is written as locale -k prints it, from the right: "3;2" is a
// group of three digits and then groups of two.
struct Case {
  const char* name;
  const char* grouping;
  const char* glibc;  // the compiled directory
};

// gtest prints the parameter of a failed case with this operator; without it the message would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Widens char by char without decoding UTF-8, so it is meant for ASCII names.
std::u16string U16(const char* text) { return std::u16string(text, text + strlen(text)); }

// Reads the expected values from the locale itself through the host's locale calls, so the test
// compares glibc's view with the items and needs no table of texts for each locale. It holds the
// locale open for its lifetime.
class Items {
 public:
  // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot be
  // used in a constructor.
  explicit Items(const char* name) { EXPECT_EQ(openLocale(U16(name).c_str(), &locale_), 0); }
  ~Items() {
    if (locale_) closeLocale(locale_);
  }
  // The query hands over a buffer that has to go back through freeHostMemory once it is converted.
  // A failure gives "<error>", which then shows up in the failed comparison.
  std::string Text(int item) const {
    UniChar* value = nullptr;
    if (queryLocaleItem(locale_, item, &value) != 0 || !value) return "<error>";
    std::string text = Utf8(value);
    freeHostMemory(value);
    return text;
  }
  int32_t Number(int item) const {
    int32_t value = -1;
    queryLocaleValue(locale_, item, &value);
    return value;
  }
  // Relies on the items of a series having consecutive numbers: DayName with a count of 7 reads
  // DayName to DayName + 6. The semicolon is how locale -k separates the values of a list.
  std::string Joined(int first, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? ";" : "") + Text(first + i);
    return out;
  }
  // The %-picture with the editor's "1" flag in glibc's spelling.
  std::string Picture(int item) const {
    std::string p = Text(item);
    // "%1d.%1m.%Y" becomes "%-d.%-m.%Y". Stepping on by 2 passes the pair just changed.
    for (size_t at = 0; (at = p.find("%1", at)) != std::string::npos; at += 2) p[at + 1] = '-';
    return p;
  }
  std::string Formatted(const char16_t* format, const std::tm& when) const {
    UniChar out[256];
    formatLocaleTime(locale_, out, 256, format, &when);
    return Utf8(out);
  }
  // 1234567.891 as printf "%'.2f" writes it with the items' separators.
  std::string Number1234567(const std::vector<int>& groups) const {
    std::string digits = "1234567", out;
    size_t end = digits.size();
    std::vector<std::string> parts;
    // Cuts groups off the right end, and the last size repeats for the rest. With 3 and 2 the
    // parts are 567, 34 and 12, which gives 12,34,567; with 3 and 3 they are 567, 234 and 1.
    for (size_t g = 0; end > 0; ++g) {
      size_t size = static_cast<size_t>(groups[g < groups.size() ? g : groups.size() - 1]);
      // The leading group may be shorter than its size; the test keeps the unsigned subtraction
      // from wrapping.
      size_t begin = end > size ? end - size : 0;
      parts.insert(parts.begin(), digits.substr(begin, end - begin));
      end = begin;
    }
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? Text(NumberThousandsSeparator) : "") + parts[i];
    // .891 rounded to two places is 89.
    return out + Text(DecimalSeparator) + "89";
  }
  // 1234.25 in a currency template, with the monetary items.
  std::string Money(const char* pattern) const {
    // With 0 decimals the amount is 1234 and has no separator; with 2 the fraction is 25, and with
    // 3 a zero is added to make 250.
    int digits = Number(CurrencyDecimals);
    std::string fraction = digits > 0 ? Text(MonetaryDecimalSeparator) + "25" : "";
    if (digits > 2) fraction += std::string(static_cast<size_t>(digits - 2), '0');
    std::string out;
    for (const char* p = pattern; *p; ++p) {
      switch (*p) {
        case 'c': out += Text(CurrencySymbol); break;
        case 's': out += Text(NegativeSign); break;
        case 'y': out += Text(MonetaryThousandsSeparator); break;
        // The last 0 of a run stands for all of it, so "000" puts out "234" once. Characters
        // without a case of their own are copied as they are.
        case '0': out += p[1] == '0' ? "" : "234"; break;
        case 'x': out += fraction; break;
        default: out += *p; break;
      }
    }
    return out;
  }

 private:
  LocaleObject locale_ = nullptr;
};

class GlibcCompiled : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // A user locale: English texts with German numbers and ISO dates.
    ASSERT_EQ(makeUserLocale(u"mine", u"en_US"), 0);
    // The currency symbol is chosen for its characters: the quote delimits strings in a locale
    // source, glibc's own sources use the slash as escape and the percent sign as comment
    // character, and the currency sign is not ASCII.
    for (auto [item, value] : std::vector<std::pair<int, const char16_t*>>{
             {DecimalSeparator, u","},
             {NumberThousandsSeparator, u"."},
             {DatePicture, u"%Y-%m-%d"},
             {CurrencySymbol, u"\"\u00a4/%\""}}) {
      ASSERT_EQ(setUserLocaleItem(u"mine", item, kItemUcs, value), 0);
    }
    ASSERT_EQ(commitUserLocales(), 0);
  }
};

TEST_P(GlibcCompiled, ProgramsSeeTheItems) {
  const Case& c = GetParam();
  GlibcExport result;
  ASSERT_EQ(CreateGlibcLocale(c.name, &result), 0) << result.output;
  EXPECT_EQ(result.localePath, TestRoot() + "/locales/" + c.glibc);
  EXPECT_EQ(result.sourcePath, TestRoot() + "/locales/src/" + c.name);
  // localedef ends with 1 when it made output but had warnings, so 0 demands a source that
  // compiles without one.
  EXPECT_EQ(result.status, 0) << result.output;

  Items items(c.name);
  auto keys = LocaleKeys(result.locpath, result.names.variable,
                         {"LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LC_MEASUREMENT"});
  // If locale cannot load the name it complains and goes on with other values. Stopping here keeps
  // the comparisons below from reporting many misleading differences.
  ASSERT_EQ(keys.count("<stderr>"), 0u) << keys["<stderr>"];
  EXPECT_EQ(keys["decimal_point"], items.Text(DecimalSeparator));
  EXPECT_EQ(keys["thousands_sep"], items.Text(NumberThousandsSeparator));
  EXPECT_EQ(keys["grouping"], c.grouping);
  EXPECT_EQ(keys["mon_grouping"], c.grouping);

  // In glibc the fourth character of int_curr_symbol separates the code from the amount; the item
  // holds the code alone.
  EXPECT_EQ(keys["int_curr_symbol"], items.Text(IntlCurrencySymbol) + " ");
  EXPECT_EQ(keys["currency_symbol"], items.Text(CurrencySymbol));
  EXPECT_EQ(keys["mon_decimal_point"], items.Text(MonetaryDecimalSeparator));
  EXPECT_EQ(keys["mon_thousands_sep"], items.Text(MonetaryThousandsSeparator));
  // The positive formats show no sign: glibc would put one before every amount.
  EXPECT_EQ(keys["positive_sign"], "");
  EXPECT_EQ(keys["negative_sign"], items.Text(NegativeSign));
  EXPECT_EQ(keys["frac_digits"], std::to_string(items.Number(CurrencyDecimals)));
  EXPECT_EQ(keys["int_frac_digits"], std::to_string(items.Number(CurrencyDecimals)));
  // The currency format items are indexes into these tables, one for positive and one for negative
  // amounts. Each row says where glibc puts symbol, space and sign.
  const GlibcCurrencyLayout& p = glibcCurrencyLayouts[items.Number(CurrencyFormat)];
  const GlibcCurrencyLayout& n = glibcNegCurrencyLayouts[items.Number(NegativeCurrencyFormat)];
  EXPECT_EQ(keys["p_cs_precedes"], std::to_string(p.csPrecedes));
  EXPECT_EQ(keys["p_sep_by_space"], std::to_string(p.sepBySpace));
  EXPECT_EQ(keys["n_cs_precedes"], std::to_string(n.csPrecedes));
  EXPECT_EQ(keys["n_sep_by_space"], std::to_string(n.sepBySpace));
  EXPECT_EQ(keys["n_sign_posn"], std::to_string(n.signPosn));

  EXPECT_EQ(keys["abday"], items.Joined(AbbreviatedDayName, 7));
  EXPECT_EQ(keys["day"], items.Joined(DayName, 7));
  EXPECT_EQ(keys["abmon"], items.Joined(AbbreviatedMonthName, 12));
  EXPECT_EQ(keys["mon"], items.Joined(MonthName, 12));
  EXPECT_EQ(keys["am_pm"], items.Text(AmMarker) + ";" + items.Text(PmMarker));
  EXPECT_EQ(keys["d_t_fmt"], items.Picture(1));
  EXPECT_EQ(keys["d_fmt"], items.Picture(DatePicture));
  EXPECT_EQ(keys["t_fmt"], items.Picture(TimePicture));
  // Item 81 counts from Monday, glibc from the Sunday of week-1stday.
  EXPECT_EQ(keys["week-1stday"], "19971130");
  // Monday is item 0 and becomes 2, Sunday is item 6 and becomes 1.
  EXPECT_EQ(keys["first_weekday"], std::to_string((items.Number(FirstDayOfWeek) + 1) % 7 + 1));
  int32_t rule = items.Number(FirstWeekOfYear);
  // glibc wants the least number of days the first week must have in the new year: 4 for rule 2, a
  // full week of 7 for rule 1, and a single day otherwise.
  EXPECT_EQ(keys["week-1stweek"], rule == 2 ? "4" : rule == 1 ? "7" : "1");
  // The two numberings run opposite ways: item value 1 is glibc's 2, the US system, and the rest
  // is 1, metric.
  EXPECT_EQ(keys["measurement"], items.Number(MeasurementSystem) == 1 ? "2" : "1");

  std::map<std::string, std::string> env{
      {"LOCPATH", result.locpath}, {"LC_ALL", result.names.variable}, {"TZ", "UTC"}};
  // 2026-03-05 by hand, since nothing here normalizes the struct: years count from 1900, months
  // from 0, day 4 is Thursday, and day 63 of the year is 31 + 28 + 4.
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_wday = 4;
  when.tm_yday = 63;
  glibctest::Run date = RunProgram({"date", "-d", "2026-03-05", "+%x"}, env);
  EXPECT_EQ(date.out, items.Formatted(u"%x", when) + "\n") << date.err;
  glibctest::Run printed = RunProgram({"/usr/bin/printf", "%'.2f", "1234567.891"}, env);
  // Takes the digits on both sides of the semicolon, so each grouping in the table must be two
  // one-digit sizes.
  std::vector<int> groups{c.grouping[0] - '0', c.grouping[2] - '0'};
  EXPECT_EQ(printed.out, items.Number1234567(groups)) << printed.err;
  // Money as strfmon makes it, against the two currency templates.
  glibctest::Run money = RunProgram({MONEY_PEER}, env);
  EXPECT_EQ(money.out, items.Money(currencyFormats[items.Number(CurrencyFormat)]) + "\n" +
                           items.Money(negcurrencyFormats[items.Number(NegativeCurrencyFormat)]) +
                           "\n")
      << money.status;
}

// hi_IN is the case with unequal groups, and mine the one whose name becomes a modifier. The name
// also ends up in the test's name, where gtest allows letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Glibc, GlibcCompiled,
                         testing::Values(Case{"de_DE", "3;3", "de_DE.utf8"},
                                         Case{"fr_CH", "3;3", "fr_CH.utf8"},
                                         Case{"hi_IN", "3;2", "hi_IN.utf8"},
                                         Case{"ar_EG", "3;3", "ar_EG.utf8"},
                                         Case{"ja_JP", "3;3", "ja_JP.utf8"},
                                         Case{"en_US", "3;3", "en_US.utf8"},
                                         Case{"mine", "3;3", "en_US.utf8@mine"}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
