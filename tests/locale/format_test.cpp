// formatLocaleTime over a locale's items, for one fixed time.
#include <cstring>

#include "tests/locale/locale_env.h"

namespace {

struct tm fixedTime() {
  // The empty braces zero the fields that are not set below.
  struct tm t {};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;  // March
  t.tm_mday = 5;
  t.tm_wday = 2;  // Tuesday
  // Counted from 0: 31 + 29 + 4 = 64 in a leap year, which %j prints as 065.
  t.tm_yday = 64;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  t.tm_zone = "CET";
  return t;
}

std::string format(const char* locale, const char* fmt, size_t capacity = 256) {
  LocaleObject lo;
  std::u16string name = u16(locale);
  if (openLocale(name.c_str(), &lo) != 0) return "<open>";
  // One unit more than the capacity, so that out[n] can be read even when n equals it; the '?'
  // filling makes a missing terminator show.
  std::vector<UniChar> out(capacity + 1, u'?');
  struct tm t = fixedTime();
  std::u16string f = u16(fmt);
  size_t n = formatLocaleTime(lo, out.data(), capacity, f.c_str(), &t);
  closeLocale(lo);
  if (out[n] != 0 || (capacity > 0 && n >= capacity)) return "<unterminated>";
  return u8(out.data());
}

class FormatTime : public LocaleTest {};

TEST_F(FormatTime, Conversions) {
  struct Case {
    const char* locale;
    const char* format;
    const char* expected;
  } cases[] = {
      {"de_DE", "%x", "05.03.24"},
      {"de_DE", "%X", "14:07:09"},
      {"de_DE", "%c", "05.03.24, 14:07:09"},
      {"de_DE", "%A, %d. %B %Y", "Dienstag, 05. März 2024"},
      {"de_DE", "%a %b %e|%j|%y|%I|%p|%%", "Di Mär  5|065|24|02|PM|%"},
      {"de_DE", "%H:%M:%S%n%t%Z", "14:07:09\n\tCET"},
      {"de_DE", "%Ex %EX %Oy %Od", "05.03.24 14:07:09 24 05"},
      {"de_DE", "a%Qb%", "ab"},  // unknown conversions give nothing
      {"en_US", "%x %X", "3/5/24 2:07:09\u202FPM"},
      {"ja_JP", "%x", "2024/03/05"},
      {"ja_JP", "%B %A", "3月 火曜日"},
      {"he_IL", "%p", "אחה״צ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format(c.locale, c.format), c.expected) << c.locale << " " << c.format;
}

TEST_F(FormatTime, OutputIsBounded) {
  // The capacity includes the terminator: 5 units hold four letters of "Dienstag" and the zero,
  // and 1 unit holds the zero alone.
  EXPECT_EQ(format("de_DE", "%A", 5), "Dien");
  EXPECT_EQ(format("de_DE", "%x", 1), "");
  LocaleObject lo;
  ASSERT_EQ(openLocale(u"de_DE", &lo), 0);
  UniChar out[4] = {u'?', u'?', u'?', u'?'};
  struct tm t = fixedTime();
  EXPECT_EQ(formatLocaleTime(lo, out, 0, u"%x", &t), 0u);
  EXPECT_EQ(out[0], u'?');  // nothing written at all
  // A null picture counts as an empty one: unlike the call with capacity 0, this one does write
  // the terminator.
  EXPECT_EQ(formatLocaleTime(lo, out, 4, nullptr, &t), 0u);
  EXPECT_EQ(out[0], 0);
  closeLocale(lo);
}

TEST_F(FormatTime, AnEditShowsAtOnce) {
  ASSERT_EQ(makeUserLocale(u"mine", u"de_DE"), 0);
  ASSERT_EQ(setUserLocaleItem(u"mine", 2, kItemUcs, u"%Y-%m-%d"), 0);
  // Item 6 is Sunday's short name, so 6 + 2 is Tuesday's, the day of the fixed time.
  ASSERT_EQ(setUserLocaleItem(u"mine", 6 + 2, kItemUcs, u"DIE"), 0);
  EXPECT_EQ(format("mine", "%x %a"), "2024-03-05 DIE");
  EXPECT_EQ(format("mine", "%c"), "2024-03-05, 14:07:09");
  // A picture that names itself does not recurse: inside its own expansion
  // it gives nothing.
  ASSERT_EQ(setUserLocaleItem(u"mine", 2, kItemUcs, u"<%x%c>"), 0);
  // Item 2 gives "<", its own %x gives nothing, then %c expands to "%x, %X". The %x in there is
  // still inside item 2 and gives nothing either, which leaves ", 14:07:09" before the ">".
  EXPECT_EQ(format("mine", "%x"), "<, 14:07:09>");
  // Here %c is the outer one: its %x gives "<" and ">" with nothing between them, since both names
  // inside are already being expanded.
  EXPECT_EQ(format("mine", "%c"), "<>, 14:07:09");
}

}  // namespace
