/*
 * Works out what a program should print for a locale and runs the programs that print it. The
 * expected lines are built from the locale's items and one fixed moment, by code separate from the
 * formatters of ICU and Java, while IcuOwnLines asks ICU itself for comparison. MakeEditedLocales
 * has to run first where a test expects the edited values, and its commit makes them visible to
 * child processes. The probes and tools go through RunProgram, which gives them a controlled
 * environment and returns their status and output. Lines are compared by position, so the probes
 * and the expected lists must keep the same order.
 */
#include "tests/providers/providers_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "taverin/common/items.h"
#include "taverin/common/templates.h"
#include "taverin/locnote/cvtdate.h"
#include "taverin/locnote/samples.h"
#include "tests/support/child_env.h"
#include "tests/support/files.h"
#include "tests/support/host_root.h"

namespace providers {

namespace {

std::u16string U16(const std::string& text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  return std::u16string(u.getBuffer(), u.getBuffer() + u.length());
}

// Holds one open locale for as long as the object lives. A constructor cannot use ASSERT, so a
// failed open is recorded as a test failure and the readers check for a null locale. Copying is
// deleted because two owners would close the same locale twice.
class Items {
 public:
  explicit Items(const std::string& name, bool system = false) {
    // The mark goes into the high byte of the first unit: d, 0x64, becomes 0xFF64.
    std::u16string u = U16(name);
    // The marked form names the system locale only.
    if (system && !u.empty()) u[0] = static_cast<char16_t>(u[0] | 0xFF00);
    EXPECT_EQ(openLocale(u.c_str(), &locale_), 0) << name;
  }
  ~Items() {
    if (locale_) closeLocale(locale_);
  }
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;

  // The text is copied before the host memory is freed, so the result stays valid after the locale
  // is closed. A failed query gives an empty string, the same as an empty item.
  std::u16string Value(int item) const {
    UniChar* value = nullptr;
    std::u16string text;
    if (locale_ && queryLocaleItem(locale_, item, &value) == 0 && value) text = value;
    freeHostMemory(value);
    return text;
  }
  std::string Text(int item) const { return Utf8(Value(item)); }
  int32_t Number(int item) const {
    // Stays -1 when the locale could not be opened.
    int32_t value = -1;
    if (locale_) queryLocaleValue(locale_, item, &value);
    return value;
  }
  LocaleObject object() const { return locale_; }

 private:
  LocaleObject locale_ = nullptr;
};

// The size is the code of the single character, not a digit: U+0003 means 3, while the character 3
// is 0x33 and gives 0. Empty or longer items give 0 too, which NumberText takes as no grouping.
int GroupSize(const std::u16string& item) {
  return item.size() == 1 && item[0] >= 1 && item[0] <= 9 ? item[0] : 0;
}

// value with at most digits fraction digits (trailing zeros dropped when
// trim), grouped from the right.
std::string NumberText(double value, int digits, bool trim, int primary, int secondary,
                       const std::string& group, const std::string& decimal) {
  char text[64];
  // The sign is dropped and the value rounded here: 1234567.891 with two digits becomes
  // 1234567.89. The search below expects a point, as the C locale writes it.
  snprintf(text, sizeof text, "%.*f", digits, std::fabs(value));
  std::string whole = text, fraction;
  size_t dot = whole.find('.');
  if (dot != std::string::npos) {
    fraction = whole.substr(dot + 1);
    whole.resize(dot);
  }
  while (trim && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string grouped;
  size_t end = whole.size();
  // The first group from the right has the primary size, the others the secondary. With 3 and 2,
  // 1234567 gives 567, then 34, and leaves 12: 12,34,567. The strict comparison keeps a separator
  // from standing in front of the first digit. With a positive primary, secondary must not be 0,
  // or end would stop shrinking; ExpectedLines replaces a 0 by the primary size.
  for (int size = primary; primary > 0 && end > static_cast<size_t>(size); size = secondary) {
    grouped = group + whole.substr(end - static_cast<size_t>(size), static_cast<size_t>(size)) +
              grouped;
    end -= static_cast<size_t>(size);
  }
  grouped = whole.substr(0, end) + grouped;
  // Without a fraction the decimal separator goes as well.
  return grouped + (fraction.empty() ? "" : decimal + fraction);
}

// Fills up but does not cut: 5 in width 2 is 05, 12 in width 1 stays 12.
std::string Padded(int value, size_t width) {
  std::string text = std::to_string(value);
  while (text.size() < width) text = "0" + text;
  return text;
}

// A date pattern over the items, for the letters the patterns of the test
// locales hold.
std::string FormatPattern(const Items& items, const std::u16string& pattern, const std::tm& t) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char16_t c = pattern[i];
    if (c == u'\'') {
      // Two quotes in a row stand for one quote, and text between quotes is copied as it is.
      // Without a closing quote the rest of the pattern is taken as text.
      size_t end = pattern.find(u'\'', i + 1);
      if (end == i + 1) {
        out += '\'';
      } else {
        out += Utf8(pattern.substr(i + 1, end - i - 1));
      }
      i = end == std::u16string::npos ? pattern.size() : end + 1;
      continue;
    }
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
      out += Utf8(std::u16string(1, c));
      ++i;
      continue;
    }
    // The length of a run of one letter picks the form: for March, M gives 3, MM 03, MMM the short
    // name and MMMM the full one.
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    i += n;
    switch (c) {
      // 126 in tm_year gives 26 for yy and 2026 for other lengths.
      case u'y': out += n == 2 ? Padded(t.tm_year % 100, 2) : std::to_string(t.tm_year + 1900); break;
      case u'M':
      case u'L':
        // The twelve names must have consecutive item numbers from January on, because tm_mon is
        // added to the first.
        out += n >= 4   ? items.Text(MonthName + t.tm_mon)
               : n == 3 ? items.Text(AbbreviatedMonthName + t.tm_mon)
                        : Padded(t.tm_mon + 1, n);
        break;
      case u'd': out += Padded(t.tm_mday, n); break;
      case u'E':
        // tm_wday counts from Sunday as 0, so DayName has to be Sunday's item with the other days
        // after it.
        out += items.Text(n >= 4 ? DayName + t.tm_wday : AbbreviatedDayName + t.tm_wday);
        break;
      case u'H': out += Padded(t.tm_hour, n); break;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case u'h': out += Padded(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, n); break;
      case u'm': out += Padded(t.tm_min, n); break;
      case u's': out += Padded(t.tm_sec, n); break;
      case u'a': out += items.Text(t.tm_hour < 12 ? AmMarker : PmMarker); break;
      // A letter not handled here comes out in angle brackets, so the comparison fails visibly
      // instead of losing a field.
      default: out += "<" + Utf8(std::u16string(n, c)) + ">"; break;
    }
  }
  return out;
}

// Thursday, 5 March 2026, 09:05:07. The fields are filled by hand and nothing normalizes them, so
// weekday and day of the year must be changed along with the date: 31 + 28 + 4 is 63. One-digit
// values show whether a pattern pads. IcuOwnLines sets the same moment, and the probes must print
// it too.
std::tm SampleTime() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_wday = 4;
  t.tm_yday = 63;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

std::string Sample(const Items& items, const char* tmpl) {
  // SampleSymbols takes pointers into these strings, so both arrays have to live until
  // RenderSample has returned.
  const std::u16string values[4] = {items.Value(MonetaryDecimalSeparator),
                                    items.Value(MonetaryThousandsSeparator),
                                    items.Value(NegativeSign), items.Value(CurrencySymbol)};
  const std::string texts[4] = {Utf8(values[0]), Utf8(values[1]), Utf8(values[2]),
                                Utf8(values[3])};
  SampleSymbols symbols;
  symbols.decimal = {values[0].c_str(), texts[0].c_str()};
  symbols.thousands = {values[1].c_str(), texts[1].c_str()};
  symbols.sign = {values[2].c_str(), texts[2].c_str()};
  symbols.currency = {values[3].c_str(), texts[3].c_str()};
  symbols.digits = items.Number(CurrencyDecimals);
  char out[kSampleBytes];
  RenderSample(tmpl, symbols, out, sizeof out);
  return out;
}

// The %x and %X lines come from the program's own formatter over the open locale, so they follow
// the stored pictures.
std::string Formatted(const Items& items, const char16_t* picture) {
  UniChar out[256];
  const std::tm t = SampleTime();
  formatLocaleTime(items.object(), out, 256, picture, &t);
  return Utf8(out);
}

// ASSERT leaves just this helper. A failed edit is reported and the caller goes on with the next
// one.
void Set(const char16_t* name, int item, const std::u16string& value) {
  ASSERT_EQ(setUserLocaleItem(name, item, kItemUcs, value.c_str()), 0) << item;
}

void SetNumber(const char16_t* name, int item, int32_t value) {
  ASSERT_EQ(setUserLocaleItem(name, item, kItemNumber, &value), 0) << item;
}

// A picture as the Date and Time pages store it: with its letter form.
void SetPicture(const char16_t* name, int item, int letters, const char16_t* picture) {
  // Both items change together; with the picture alone, the letter form would still describe the
  // pattern of the base locale.
  Set(name, item, picture);
  UniChar form[kLetterFormUnits];
  cvtdate2ms(form, picture);
  Set(name, letters, form);
}

// The compiled probe, once for the whole test program.
class JavaProbeClass {
 public:
  JavaProbeClass() {
    char pattern[] = "/tmp/taverin-probe-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
    Run run = RunProgram({"javac", "-d", dir_, PROVIDERS_PROBE_JAVA});
    compiled_ = run.status == 0;
    // A constructor cannot end the test, so a failed compile is reported here with javac's
    // messages, and the java runs that follow fail as well.
    if (!compiled_) ADD_FAILURE() << run.err;
  }
  ~JavaProbeClass() {
    // rmdir takes an empty directory, so the class file goes first. A probe that compiled to more
    // classes would need them removed here too.
    unlink((dir_ + "/Probe.class").c_str());
    rmdir(dir_.c_str());
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  bool compiled_ = false;
};

}  // namespace

std::string Utf8(const std::u16string& text) {
  std::string out;
  // toUTF8String appends, so out has to start empty.
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

std::string ItemText(const std::string& locale, int item) { return Items(locale).Text(item); }

std::string SystemItemText(const std::string& locale, int item) {
  return Items(locale, true).Text(item);
}

Run RunProgram(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env) {
  Run run;
  const std::string dir = testroot::Dir();
  static int serial = 0;
  // The process id keeps test programs apart that share a root, and the serial keeps apart the
  // runs within one program.
  const std::string base = dir + "/.run-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  testenv::Env all = testenv::Current(true);
  // An ICU_DATA from the caller's shell must not decide which data a child reads. It is removed
  // before env is applied, so IcuProbe and PyIcuProbe can still pass their own.
  all.erase("ICU_DATA");
  testenv::Apply(all, env);
  run.status = testenv::SpawnAndWait(args, all, base + ".out", base + ".err", true);
  run.out = testfiles::Slurp(base + ".out");
  run.err = testfiles::Slurp(base + ".err");
  unlink((base + ".out").c_str());
  unlink((base + ".err").c_str());
  return run;
}

Run Taverin(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  std::vector<std::string> all{TAVERIN_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::map<std::string, std::string> with = env;
  // emplace leaves an existing key alone, so a test can give its own TAVERIN_HOST or LANG.
  with.emplace("TAVERIN_HOST", testroot::Dir());
  with.emplace("LANG", "en_US.UTF-8");
  return RunProgram(all, with);
}

// A newline at the end adds no empty line, and empty text gives no lines, so check the count
// before indexing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// de_DE gets separators and pictures unlike the usual German ones, so a program that ignores the
// edits is noticed. meinde starts from en_US with the two number separators swapped and the week
// starting on Monday, stored as 0.
void MakeEditedLocales() {
  ASSERT_EQ(makeUserLocale(u"de_DE", u"de_DE"), 0);
  Set(u"de_DE", DecimalSeparator, u"/");
  Set(u"de_DE", NumberThousandsSeparator, u"_");
  SetPicture(u"de_DE", DatePicture, JavaDatePatternShort, u"%Y-%m-%d");
  SetNumber(u"de_DE", DateFormat, 2);
  SetPicture(u"de_DE", TimePicture, JavaTimePatternMedium, u"%H:%M:%S");
  SetNumber(u"de_DE", TimeFormat, 1);
  ASSERT_EQ(makeUserLocale(u"meinde", u"en_US"), 0);
  Set(u"meinde", DecimalSeparator, u",");
  Set(u"meinde", NumberThousandsSeparator, u".");
  SetNumber(u"meinde", FirstDayOfWeek, 0);
  // The taverin program runs as a process of its own and needs the edits stored, not just held
  // here.
  ASSERT_EQ(commitUserLocales(), 0);
}

// The order is the probes' own: number, positive and negative money, short date, full date, short
// time, longer time. The tests pick lines by index, so a new line belongs at the end.
std::vector<std::string> ExpectedLines(const std::string& locale, bool withSecondary) {
  Items items(locale);
  const int primary = GroupSize(items.Value(DigitCodeA));
  int secondary = GroupSize(items.Value(DigitCodeB));
  // A locale without a second size repeats the first. Java has a single size, so its tests pass
  // false and get the primary size throughout.
  if (secondary == 0 || !withSecondary) secondary = primary;
  const int digits = items.Number(NumberDecimals);
  // The two values are indexes into the tables of currency templates.
  const int positive = items.Number(CurrencyFormat), negative = items.Number(NegativeCurrencyFormat);
  return {
      NumberText(1234567.891, digits, true, primary, secondary, items.Text(NumberThousandsSeparator),
                 items.Text(DecimalSeparator)),
      Sample(items, currencyFormats[positive]),
      Sample(items, negcurrencyFormats[negative]),
      Formatted(items, u"%x"),
      FormatPattern(items, items.Value(JavaDatePatternFull), SampleTime()),
      FormatPattern(items, items.Value(JavaTimePatternShort), SampleTime()),
      Formatted(items, u"%X"),
  };
}

// Three fixed digits whatever NumberDecimals says, with no zeros trimmed, so 891 is kept in full
// where ExpectedLines may round to 89.
std::string ExpectedFormatted(const std::string& locale) {
  Items items(locale);
  const int primary = GroupSize(items.Value(DigitCodeA));
  return NumberText(1234567.891, 3, false, primary, primary, items.Text(NumberThousandsSeparator),
                    items.Text(DecimalSeparator));
}

// Gives the seven lines in the order of ExpectedLines and then the first day of the week, without
// reading any item.
std::vector<std::string> IcuOwnLines(const std::string& icuLocale) {
  const icu::Locale locale(icuLocale.c_str());
  std::vector<std::string> lines;
  auto add = [&lines](const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    lines.push_back(out);
  };
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> number(icu::NumberFormat::createInstance(locale, status));
  std::unique_ptr<icu::NumberFormat> money(
      icu::NumberFormat::createCurrencyInstance(locale, status));
  icu::UnicodeString text;
  add(number->format(1234567.891, text));
  // format appends to the string it is given. Without remove the line would begin with the number
  // before it.
  add(money->format(1000.11, text.remove()));
  add(money->format(-1000.11, text.remove()));
  icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
  // The calendar and the formats below both use GMT, so 09:05:07 comes out whatever the time zone
  // of the machine.
  calendar.set(2026, UCAL_MARCH, 5, 9, 5, 7);
  const UDate when = calendar.getTime(status);
  std::unique_ptr<icu::DateFormat> formats[] = {
      std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale)),
      std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale)),
      std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale)),
      std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale)),
  };
  for (auto& format : formats) {
    format->setTimeZone(*icu::TimeZone::getGMT());
    add(format->format(when, text.remove()));
  }
  std::unique_ptr<icu::Calendar> own(icu::Calendar::createInstance(locale, status));
  // ICU counts Sunday as 1 and Monday as 2, as Java does.
  lines.push_back(std::to_string(static_cast<int>(own->getFirstDayOfWeek(status))));
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return lines;
}

Run IcuProbe(const std::string& icuLocale, const std::string& icuData) {
  return RunProgram({ICU_PROBE, icuLocale}, {{"ICU_DATA", icuData}});
}

Run PyIcuProbe(const std::string& icuLocale, const std::string& icuData) {
  return RunProgram({"/usr/bin/python3", PYICU_PROBE, icuLocale}, {{"ICU_DATA", icuData}});
}

// The probe is compiled at the first call and shared by the later ones; its directory is removed
// when the test program ends.
Run JavaProbe(const std::vector<std::string>& options, const std::string& jar,
              const std::vector<std::string>& locale) {
  static JavaProbeClass probe;
  // Its own encoding for the lines, whatever the environment's.
  std::vector<std::string> args{"java", "-Dsun.stdout.encoding=UTF-8"};
  // JVM options must stand before the class name, since java hands whatever follows it to the
  // program. That is why the locale parts come last.
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-cp");
  // An empty jar leaves the probe alone on the class path, which shows the JDK's own output.
  args.push_back(jar.empty() ? probe.dir() : jar + ":" + probe.dir());
  args.push_back("Probe");
  args.insert(args.end(), locale.begin(), locale.end());
  return RunProgram(args);
}

std::string FakeTools(const std::vector<std::string>& tools, int status) {
  const std::string bin = testroot::Dir() + "/fake-bin";
  // The directory may exist from an earlier call, and fakes made then are still in it. The caller
  // puts the returned path first on PATH and removes fakes it no longer wants.
  mkdir(bin.c_str(), 0755);
  for (const std::string& tool : tools) {
    const std::string path = bin + "/" + tool;
    testfiles::WriteFile(path, "#!/bin/sh\necho '[error] fake " + tool + "' >&2\nexit " +
                                   std::to_string(status) + "\n");
    // Without the execute bit the PATH search would pass over the script and find the real tool.
    chmod(path.c_str(), 0755);
  }
  return bin;
}

}  // namespace providers
