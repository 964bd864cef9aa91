// The LDML text of a locale: each value the items give at its CLDR path, in
// the order of CLDR's DTD, checked by reading the text back as an import
// would, so that what the file cannot carry is known and said.
#include "taverin/export/ldml.h"

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/text/text.h"

namespace {

std::string Utf8(const std::u16string& s) { return uniToUtf8(s); }

// UTF-8 (element names, attribute values, identity codes; a variant may be
// a user's name in any letters) as UTF-16.
std::u16string Ascii(const std::string& s) {
  std::u16string out;
  uniFromUtf8(s, out, false);
  return out;
}

// Item numbers of the alternates, in slot order behind the items.
constexpr int kAlternates[] = {
#define LDML_ALTERNATE_NUMBER(number, name, kind, rule, cldr) number,
    LOCALE_ITEM_ALTERNATES(LDML_ALTERNATE_NUMBER)
#undef LDML_ALTERNATE_NUMBER
};

// Sunday stands first, as in the day name items, while the week items count from Monday. A day
// number from those must be shifted by one before it indexes this table.
const char* const kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// One value of the file: where it stands (steps "name" or
// "name[@key='value']", separated by "/") and its text. A step's
// attributes may be the value itself (firstDay[@day='mon']).
struct Entry {
  // Serialized compares the steps of neighbouring entries as text to decide which elements stay
  // open, so entries under one parent must follow each other and spell its steps the same way.
  std::string path;
  // Unescaped; Serialized escapes it while writing. Empty text gives an element closed in its own
  // tag, which is also how values held in an attribute are written.
  std::u16string text;
};

// ----- %-pictures as CLDR patterns

void PatternOf(const std::u16string& picture, std::u16string& out, std::u16string& run, int depth);

// Moves the pending literal text from run to out. ASCII letters would be read as pattern fields,
// so a run that holds one is quoted as a whole, and an apostrophe is doubled: " de " becomes "' de
// '", "o'clock" becomes "'o''clock'", and "/" stays bare.
void FlushLiteral(std::u16string& out, std::u16string& run) {
  if (run.empty()) return;
  bool quote = false;
  for (char16_t c : run)
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'') quote = true;
  if (quote) out += u'\'';
  for (char16_t c : run) {
    out += c;
    if (c == u'\'') out += u'\'';
  }
  if (quote) out += u'\'';
  run.clear();
}

// Walks the picture once, gathering literal text in run and flushing it just before the next
// field. run is shared with the nested calls, so text on both sides of an expansion or a dropped
// conversion ends up in one quoted piece. Text after the last field is still in run on return, and
// the caller must flush it. "%d de %B" gives "dd' de 'MMMM".
void PatternOf(const std::u16string& picture, std::u16string& out, std::u16string& run,
               int depth) {
  size_t i = 0;
  const size_t n = picture.size();
  while (i < n) {
    char16_t c = picture[i];
    if (c != u'%') {
      run += c;
      ++i;
      continue;
    }
    ++i;
    bool shortForm = false;
    while (i < n && picture[i] < u'A') {
      // The short form drops the leading zero: "%d" gives "dd", while "%-d" and "%1d" give "d".
      if (picture[i] == u'1' || picture[i] == u'-') shortForm = true;
      ++i;
    }
    // The E and O modifiers ask for alternative eras or digits, which the pattern letters here do
    // not express, so "%Ey" is treated as "%y".
    if (i < n && (picture[i] == u'E' || picture[i] == u'O')) ++i;
    // A picture that ends inside a conversion has no letter to translate; the unfinished part is
    // dropped.
    if (i >= n) break;
    char16_t conv = picture[i++];
    const char16_t* letters = nullptr;
    const char16_t* expand = nullptr;
    switch (conv) {
      case u'%': run += u'%'; continue;
      // The continue goes on with the while loop, not the switch: the character joins the literal
      // run and no field is written.
      case u'n': run += u'\n'; continue;
      case u't': run += u'\t'; continue;
      case u'y': letters = u"yy"; break;
      // In CLDR a single "y" is the full year without padding, and "yy" is its last two digits.
      case u'Y': letters = u"y"; break;
      case u'm': letters = shortForm ? u"M" : u"MM"; break;
      case u'b': case u'h': letters = u"MMM"; break;
      case u'B': letters = u"MMMM"; break;
      case u'd': letters = shortForm ? u"d" : u"dd"; break;
      // The picture pads this day with a blank, which CLDR patterns cannot ask for, so the
      // unpadded day is used.
      case u'e': letters = u"d"; break;
      case u'a': letters = u"EEE"; break;
      case u'A': letters = u"EEEE"; break;
      case u'j': letters = u"D"; break;
      case u'p': case u'P': letters = u"a"; break;
      case u'I': letters = shortForm ? u"h" : u"hh"; break;
      case u'l': letters = u"h"; break;
      case u'H': letters = shortForm ? u"H" : u"HH"; break;
      case u'k': letters = u"H"; break;
      // Case means the opposite on the two sides: "%M" is the minute and "%m" the month, but in
      // CLDR "m" is the minute and "M" the month.
      case u'M': letters = shortForm ? u"m" : u"mm"; break;
      case u'S': letters = shortForm ? u"s" : u"ss"; break;
      case u'Z': letters = u"z"; break;
      case u'D': expand = u"%m/%d/%y"; break;
      case u'F': expand = u"%Y-%m-%d"; break;
      case u'T': expand = u"%H:%M:%S"; break;
      case u'R': expand = u"%H:%M"; break;
      case u'r': expand = u"%I:%M:%S %p"; break;
      default: break;  // no CLDR letters: it drops out, and the check says so
    }
    // The expansions above hold only simple conversions, so the nesting goes one level deep. The
    // limit keeps a later expansion that names itself from recursing without end.
    if (expand && depth < 2) {
      PatternOf(expand, out, run, depth + 1);
    } else if (letters) {
      // The literal text must go out before the letters, since it stood before this conversion in
      // the picture.
      FlushLiteral(out, run);
      out += letters;
    }
  }
}

std::u16string CldrPattern(const std::u16string& picture) {
  std::u16string out, run;
  PatternOf(picture, out, run, 0);
  // Writes the text behind the last field, such as a closing full stop, which PatternOf leaves in
  // run.
  FlushLiteral(out, run);
  return out;
}

// ----- number patterns rebuilt from the template items

bool NumberChar(char16_t c) {
  return c == u'#' || c == u'0' || (c >= u'1' && c <= u'9') || c == u',' || c == u'.' || c == u'@';
}

// The positive subpattern of a pattern (up to an unquoted ";").
std::u16string Positive(const std::u16string& pattern) {
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A doubled apostrophe flips the state twice and so leaves it as it was, which is right both
    // inside and outside quotes.
    if (pattern[i] == u'\'') quoted = !quoted;
    if (!quoted && pattern[i] == u';') return pattern.substr(0, i);
  }
  return pattern;
}

// The number of a subpattern: its first run of digits, "#", "," and ".".
std::u16string NumberPart(const std::u16string& sub) {
  size_t a = 0;
  while (a < sub.size() && !NumberChar(sub[a])) ++a;
  size_t b = a;
  while (b < sub.size() && NumberChar(sub[b])) ++b;
  // A subpattern without any number character gets a plain default, so that callers have a number
  // to regroup or to put into a template.
  return a < sub.size() ? sub.substr(a, b - a) : u"#,##0.00";
}

// The number with other group sizes (primary 0: none).
std::u16string Regrouped(const std::u16string& number, int primary, int secondary) {
  // Rebuilds the integer part from its count of zeros and the two sizes, and keeps the fraction as
  // it is. "#,##0.00" with sizes 3 and 2 gives "#,##,##0.00"; with primary 0 it gives "#0.00".
  // Without a point, npos makes the first substr take the whole number.
  size_t dot = number.find(u'.');
  std::u16string integer = number.substr(0, dot), fraction =
                                                      dot == std::u16string::npos ? u"" : number.substr(dot);
  int zeros = 0;
  for (char16_t c : integer)
    if (c == u'0') ++zeros;
  // At least one integer digit is written, so that a value below one shows a zero before the
  // point.
  if (zeros == 0) zeros = 1;
  std::u16string out;
  if (primary <= 0) {
    out = u"#" + std::u16string(static_cast<size_t>(zeros), u'0');
  } else {
    // Zeros are held to the size of the primary group; otherwise primary - min would be negative
    // and its cast to size_t a huge length.
    int min = zeros < primary ? zeros : primary;
    out = u"#,";
    // A secondary size equal to the primary needs no group of its own, because CLDR repeats the
    // primary size when only one is given.
    if (secondary > 0 && secondary != primary)
      out += std::u16string(static_cast<size_t>(secondary), u'#') + u",";
    out += std::u16string(static_cast<size_t>(primary - min), u'#') +
           std::u16string(static_cast<size_t>(min), u'0');
  }
  return out + fraction;
}

// A template of the program (c symbol, s sign, N the number, blanks) as a
// CLDR subpattern.
std::u16string FromTemplate(const char* t, const std::u16string& number) {
  // Characters other than c, s, N and the blank are copied, which is how the parentheses get
  // through. "(c N)" with "#,##0.00" gives "(¤ #,##0.00)", where the blank is a no-break space, so
  // that symbol and number stay on one line.
  std::u16string out;
  for (const char* p = t; *p; ++p) {
    switch (*p) {
      case 'c': out += u'\u00A4'; break;
      case 's': out += u'-'; break;
      case 'N': out += number; break;
      case ' ': out += u'\u00A0'; break;
      default: out += static_cast<char16_t>(*p); break;
    }
  }
  return out;
}

// The item's value is the index into these three tables, so their order must not change. The
// bounds 5, 4 and 16 tested in LdmlTextOf are their lengths and must change with them.
const char* const kNegativeNumber[] = {"(N)", "sN", "s N", "Ns", "N s"};
const char* const kCurrency[] = {"cN", "Nc", "c N", "N c"};
const char* const kNegativeCurrency[] = {"(cN)", "scN", "csN", "cNs", "(Nc)", "sNc", "Nsc", "Ncs",
                                         "sN c", "sc N", "N cs", "c Ns", "c sN", "Ns c", "(c N)",
                                         "(N c)"};

// Reads a plain decimal number; -1 stands for empty text, a character other than 0 to 9, or a
// value above 1000000. Callers test a range from 0 or 1 upwards, so -1 makes them leave the value
// out.
int Number(const std::u16string& s) {
  if (s.empty()) return -1;
  int v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
    // Tested after every digit, so v is at most 1000000 before the next multiplication and cannot
    // overflow an int.
    if (v > 1000000) return -1;
  }
  return v;
}

// XML 1.0 cannot hold other control characters, nor U+FFFE and U+FFFF.
bool Writable(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate must be followed at once by a low one. The pair is then stepped over as a
      // whole, so a low surrogate met by the loop itself has no partner and is refused below.
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

std::vector<std::u16string> Split(const std::u16string& s, size_t count) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  // The loop runs one past the end so that the last part, which has no ";" behind it, is stored
  // too. Empty parts count: "a;;b" has three.
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == u';') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  // All or nothing: with a wrong number of parts none is returned, since the callers go by
  // position and would put names under the wrong month, day or era.
  if (parts.size() != count) parts.clear();
  return parts;
}

// The patterns written for items 46 and 47: the items' own, or rebuilt
// from the template and group items where those say otherwise.
struct Patterns {
  // They start as the items' own text. LdmlTextOf replaces them only when the first reading back
  // shows that the template or group items come out differently.
  std::u16string decimal, currency;
  // The list's middle as the separator alone makes it, not the inherited.
  bool ownMiddle = false;
};

// Lists the values in file order; the order of the add calls is the order of the elements. Chosen
// calls it a second time with the inherited values and compares path and text, so both calls must
// form their paths in the same way for a delta to leave out what is unchanged.
std::vector<Entry> EntriesOf(const LocaleItemValues& v, const LdmlIdentity& id,
                             const LocaleCldrRecord& parent, const LocaleItemValues& inherited,
                             const Patterns& patterns) {
  std::vector<Entry> e;
  auto add = [&e](std::string path, const std::u16string& text) {
    e.push_back({std::move(path), text});
  };
  const std::string gregorian = "dates/calendars/calendar[@type='gregorian']/";

  add("localeDisplayNames/languages/language[@type='" + id.language + "']", v[slot::LanguageName]);
  if (!id.territory.empty())
    add("localeDisplayNames/territories/territory[@type='" + id.territory + "']",
        v[slot::CountryName]);
  add("layout/orientation/characterOrder",
      v[slot::TextDirection] == u"rtl" ? u"right-to-left" : u"left-to-right");
  add("delimiters/quotationStart", v[slot::SingleCharA]);
  add("delimiters/quotationEnd", v[slot::SingleCharB]);
  add("delimiters/alternateQuotationStart", v[slot::AltQuotationStart]);
  add("delimiters/alternateQuotationEnd", v[slot::AltQuotationEnd]);
  {
    // Only 0 and 1 have an element here; with another value nothing is written. The system is held
    // in the attribute, so its text is empty, and a different system shows up as a different path.
    const std::u16string& m = v[slot::MeasurementSystem];
    if (m == u"0" || m == u"1")
      add(std::string("measurement/measurementSystem[@type='") + (m == u"1" ? "US" : "metric") +
              "']",
          u"");
    const std::u16string& p = v[slot::PaperSize];
    if (p == u"0" || p == u"1") {
      // In millimetres: US Letter for 1, A4 for 0.
      add("measurement/paperSize/height", p == u"1" ? u"279" : u"297");
      add("measurement/paperSize/width", p == u"1" ? u"216" : u"210");
    }
  }

  auto names = [&](const char* group, const char* context, const char* unit, const char* width,
                   const char* item, int first, int count, bool days) {
    // Relies on the slots of one set following each other: month i + 1 is at first + i, and day i
    // is named by kDays[i], beginning with Sunday.
    for (int i = 0; i < count; ++i)
      add(gregorian + group + "/" + context + "[@type='stand-alone']/" + unit + "[@type='" +
              width + "']/" + item + "[@type='" + (days ? kDays[i] : std::to_string(i + 1)) + "']",
          v[first + i]);
  };
  auto narrow = [&](const char* group, const char* context, const char* unit, const char* item,
                    int joined, int count, bool days) {
    // One item holds the whole set, separated by ";". If it does not split into exactly count
    // parts the loop below has nothing to do, and no narrow names are written.
    std::vector<std::u16string> parts = Split(v[joined], static_cast<size_t>(count));
    for (size_t i = 0; i < parts.size(); ++i)
      add(gregorian + group + "/" + context + "[@type='stand-alone']/" + unit +
              "[@type='narrow']/" + item + "[@type='" +
              (days ? kDays[i] : std::to_string(i + 1)) + "']",
          parts[i]);
  };
  names("months", "monthContext", "monthWidth", "abbreviated", "month", slot::AbbreviatedMonthName1,
        12, false);
  names("months", "monthContext", "monthWidth", "wide", "month", slot::MonthName1, 12, false);
  narrow("months", "monthContext", "monthWidth", "month", slot::NarrowMonthNames, 12, false);
  names("days", "dayContext", "dayWidth", "abbreviated", "day", slot::AbbreviatedDayName1, 7, true);
  names("days", "dayContext", "dayWidth", "wide", "day", slot::DayName1, 7, true);
  narrow("days", "dayContext", "dayWidth", "day", slot::NarrowDayNames, 7, true);
  {
    int min = Number(v[slot::MinimalDaysInFirstWeek]);
    if (min >= 1 && min <= 7) add(gregorian + "week/minDays[@count='" + std::to_string(min) + "']", u"");
    int first = Number(v[slot::FirstDayOfWeek]);  // 0 Monday .. 6 Sunday
    // kDays begins with Sunday, so the number moves on by one: 0 gives kDays[1], "mon", and 6
    // wraps round to kDays[0], "sun".
    if (first >= 0 && first <= 6)
      add(gregorian + "week/firstDay[@day='" + kDays[(first + 1) % 7] + "']", u"");
    int start = Number(v[slot::WeekendStart]), end = Number(v[slot::WeekendEnd]);
    // Start and end are written together or not at all, so the file cannot join its own start to
    // an inherited end.
    if (start >= 0 && start <= 6 && end >= 0 && end <= 6) {
      add(gregorian + "week/weekendStart[@day='" + kDays[(start + 1) % 7] + "']", u"");
      add(gregorian + "week/weekendEnd[@day='" + kDays[(end + 1) % 7] + "']", u"");
    }
  }
  const std::string periods =
      gregorian + "dayPeriods/dayPeriodContext[@type='format']/dayPeriodWidth[@type='wide']/";
  add(periods + "dayPeriod[@type='am']", v[slot::AmMarker]);
  add(periods + "dayPeriod[@type='pm']", v[slot::PmMarker]);
  {
    // Two parts are expected, and their position becomes the era's type: "0" before the epoch, "1"
    // after it.
    std::vector<std::u16string> wide = Split(v[slot::WideEraNames], 2);
    for (size_t i = 0; i < wide.size(); ++i)
      add(gregorian + "eras/eraNames/era[@type='" + std::to_string(i) + "']", wide[i]);
    std::vector<std::u16string> abbr = Split(v[slot::EraNames], 2);
    for (size_t i = 0; i < abbr.size(); ++i)
      add(gregorian + "eras/eraAbbr/era[@type='" + std::to_string(i) + "']", abbr[i]);
  }
  static const char* const kLengths[] = {"full", "long", "medium", "short"};
  // Both arrays follow the order of kLengths. The short date and the medium time come from the
  // %-pictures through CldrPattern; the other lengths are patterns already and go in unchanged.
  const std::u16string dates[] = {v[slot::JavaDatePatternFull], v[slot::JavaDatePatternLong],
                                  v[slot::JavaDatePatternMedium], CldrPattern(v[slot::DatePicture])};
  const std::u16string times[] = {v[slot::JavaTimePatternFull], v[slot::JavaTimePatternLong],
                                  CldrPattern(v[slot::TimePicture]), v[slot::JavaTimePatternShort]};
  for (int k = 0; k < 4; ++k)
    add(gregorian + "dateFormats/dateFormatLength[@type='" + kLengths[k] + "']/dateFormat/pattern",
        dates[k]);
  for (int k = 0; k < 4; ++k)
    add(gregorian + "timeFormats/timeFormatLength[@type='" + kLengths[k] + "']/timeFormat/pattern",
        times[k]);
  add(gregorian + "dateTimeFormats/dateTimeFormatLength[@type='medium']/dateTimeFormat/pattern",
      v[slot::JavaDateTimePattern]);

  std::string system = Utf8(v[slot::NumberingSystem]);
  // The name becomes part of a path, so just lower-case ASCII letters and digits are let through;
  // empty or other text falls back to the parent's system.
  bool systemOk = !system.empty();
  for (char c : system) systemOk = systemOk && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  if (!systemOk) system = parent.numberingSystem;
  // This attribute stands in the path of each symbol and number pattern. In a delta whose system
  // differs from the inherited one, these paths all differ, so they are all written, even where
  // the texts agree.
  const std::string ns = "[@numberSystem='" + system + "']";
  add("numbers/defaultNumberingSystem", Ascii(system));
  const std::pair<const char*, int> symbols[] = {
      {"decimal", slot::DecimalSeparator},       {"group", slot::NumberThousandsSeparator},
      {"percentSign", slot::PercentSign},        {"plusSign", slot::PositiveSign},
      {"minusSign", slot::NegativeSign},         {"exponential", slot::ExponentSymbol},
      {"perMille", slot::PerMilleSign},          {"infinity", slot::InfinitySymbol},
      {"nan", slot::NaNSymbol},                  {"currencyDecimal", slot::MonetaryDecimalSeparator},
      {"currencyGroup", slot::MonetaryThousandsSeparator}};
  for (const auto& [name, item] : symbols) add("numbers/symbols" + ns + "/" + name, v[item]);
  add("numbers/decimalFormats" + ns + "/decimalFormatLength/decimalFormat/pattern", patterns.decimal);
  add("numbers/scientificFormats" + ns + "/scientificFormatLength/scientificFormat/pattern",
      v[slot::ScientificPattern]);
  add("numbers/percentFormats" + ns + "/percentFormatLength/percentFormat/pattern",
      v[slot::PercentPattern]);
  add("numbers/currencyFormats" + ns +
          "/currencyFormatLength/currencyFormat[@type='standard']/pattern",
      patterns.currency);
  add("numbers/currencyFormats" + ns +
          "/currencyFormatLength/currencyFormat[@type='accounting']/pattern",
      v[slot::AccountingPattern]);
  std::string code = Utf8(v[slot::IntlCurrencySymbol]);
  // The code is the key of the currency element. Without three capital letters there is no element
  // to hang the name and symbol on, and both are left out.
  bool codeOk = code.size() == 3;
  for (char c : code) codeOk = codeOk && c >= 'A' && c <= 'Z';
  if (codeOk) {
    add("numbers/currencies/currency[@type='" + code + "']/displayName", v[slot::UnorderedTextA]);
    add("numbers/currencies/currency[@type='" + code + "']/symbol", v[slot::CurrencySymbol]);
  }
  {
    // The middle of a list: the inherited one where it gives the same
    // separator, so that its spacing stays CLDR's.
    std::u16string middle = inherited[slot::ListSeparator] == v[slot::ListSeparator] &&
                                    !parent.listMiddle.empty() && !patterns.ownMiddle
                                ? parent.listMiddle
                                : u"{0}" + v[slot::ListSeparator] + u" {1}";
    // When built from the item, the separator is followed by a blank: ";" gives "{0}; {1}".
    add("listPatterns/listPattern/listPatternPart[@type='middle']", middle);
  }
  return e;
}

// The steps of a path ("name" or "name[@key='value']..."), as views into it.
void StepsOf(std::string_view path, std::vector<std::string_view>& steps) {
  // Clears the caller's vector so that one can serve for many paths. The views point into path,
  // which must outlive them.
  steps.clear();
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i <= path.size(); ++i) {
    // A "/" inside a quoted attribute value belongs to the value and does not end the step.
    if (i < path.size() && path[i] == '\'') quoted = !quoted;
    if (i == path.size() || (path[i] == '/' && !quoted)) {
      steps.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
}

// Text as XML character data or an attribute value, UTF-8.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  // Goes byte by byte, which is sound for UTF-8: the bytes of a multi-byte character are all above
  // 0x7F and match none of the cases.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      // A carriage return would come back as a line feed.
      case '\r': out += "&#13;"; break;
      // A parser turns a bare tab or line feed in an attribute value into a blank, so there they
      // must be written as character references.
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      default: out += c; break;
    }
  }
}

// "<name key=\"value\"" of a step; its name alone into name.
void AppendStartTag(std::string& out, std::string_view step, std::string_view& name) {
  // Leaves the tag open, without ">" or "/>", so that the caller can choose between an element
  // with content and an empty one.
  size_t bracket = step.find('[');
  name = step.substr(0, bracket);
  out += '<';
  out += name;
  // Takes one [@key='value'] a turn. The offset 2 skips "[@" before the key, then "='" before the
  // value. For "era[@type='0']" bracket is 3, eq is 9 and close is 12, which gives type="0"; the
  // loop goes on only if another "[" follows directly.
  while (bracket != std::string_view::npos && bracket < step.size()) {
    size_t eq = step.find('=', bracket);
    size_t close = step.find("']", eq);
    out += ' ';
    out += step.substr(bracket + 2, eq - bracket - 2);
    out += "=\"";
    AppendEscaped(out, step.substr(eq + 2, close - eq - 2), true);
    out += '"';
    bracket = close + 2 < step.size() && step[close + 2] == '[' ? close + 2 : std::string_view::npos;
  }
}

// Turns the flat list into nested elements by keeping a stack of the open steps and changing only
// what differs from one entry to the next. The stack holds views into the entries' paths, so
// entries must stay unchanged until the end.
std::string Serialized(const LdmlIdentity& id, const std::vector<Entry>& entries) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
      "<!DOCTYPE ldml SYSTEM \"http://www.unicode.org/cldr/dtd/41/ldml.dtd\">\n"
      "<ldml>\n\t<identity>\n\t\t<version number=\"$Revision$\"/>\n";
  out.reserve(entries.size() * 96);
  auto idLine = [&out](const char* name, const std::string& type) {
    // A part that the identity lacks gets no line, rather than an element with an empty type.
    if (type.empty()) return;
    out += "\t\t<";
    out += name;
    out += " type=\"";
    AppendEscaped(out, type, true);
    out += "\"/>\n";
  };
  idLine("language", id.language);
  idLine("script", id.script);
  idLine("territory", id.territory);
  idLine("variant", id.variant);
  out += "\t</identity>\n";
  // The elements open now: their steps and names.
  std::vector<std::string_view> open, openNames, steps;
  // One tab more than the depth, because everything here stands inside the ldml element, which is
  // not on the stack.
  auto tabs = [&out](size_t n) { out.append(n + 1, '\t'); };
  auto closeTo = [&](size_t depth) {
    while (open.size() > depth) {
      tabs(open.size() - 1);
      out += "</";
      out += openNames.back();
      out += ">\n";
      open.pop_back();
      openNames.pop_back();
    }
  };
  for (const Entry& entry : entries) {
    StepsOf(entry.path, steps);
    size_t common = 0;
    // The last step is the leaf and is left out of the comparison, as a leaf is never on the
    // stack. Going from month 1 to month 2 of one width, all the steps above are shared, so
    // nothing is closed and just the new leaf is written.
    while (common < open.size() && common + 1 < steps.size() && open[common] == steps[common])
      ++common;
    // Elements that the new path does not share must be closed before its own are opened, or the
    // nesting would be wrong.
    closeTo(common);
    for (size_t k = common; k + 1 < steps.size(); ++k) {
      std::string_view name;
      tabs(k);
      AppendStartTag(out, steps[k], name);
      out += ">\n";
      open.push_back(steps[k]);
      openNames.push_back(name);
    }
    std::string_view leaf;
    tabs(open.size());
    AppendStartTag(out, steps.back(), leaf);
    if (entry.text.empty()) {
      out += "/>\n";
    } else {
      out += '>';
      AppendEscaped(out, Utf8(entry.text), false);
      out += "</";
      out += leaf;
      out += ">\n";
    }
  }
  closeTo(0);
  out += "</ldml>\n";
  return out;
}

// The items a text gives when read back over its parent.
bool ReadBack(const std::string& text, LocaleItemValues& values) {
  LocaleCldrRecord record;
  // Filled by the reader but not used here; what counts is whether the text can be read and which
  // items it gives.
  LdmlReport report;
  if (localeReadLdmlText(text, record, report) != 0) return false;
  deriveItems(record, values);
  return true;
}

std::string Keyword(int item) {
  // An item without a keyword is called "item", so that the line in notCarried still reads as one.
  const char* k = localeItemTable.itemKeyword(item);
  return k && *k ? k : "item";
}

}  // namespace

LdmlIdentity LdmlIdentityOf(const std::u16string& name, const std::u16string& base) {
  // ll_CC (or lll_CC): the name is a locale identifier of its own.
  auto lower = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  auto upper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
  size_t bar = name.find(u'_');
  // The length is tested before the two letters behind the bar are looked at, so the indexes stay
  // in range. "de_DE" and "fil_PH" pass; "de_DE@x" is too long and is treated as a user's name.
  bool llcc = (bar == 2 || bar == 3) && name.size() == bar + 3 && upper(name[bar + 1]) &&
              upper(name[bar + 2]);
  for (size_t i = 0; llcc && i < bar; ++i) llcc = lower(name[i]);
  if (llcc) {
    // A system locale's own name keeps its script (sr_RS is sr_Cyrl_RS).
    LdmlIdentity id = localeLdmlIdentity(name);
    // The name is fully said by language, script and territory, so no variant is written for it.
    id.variant.clear();
    return id;
  }
  // Language, script and territory come from the base; the name itself is added as the variant
  // only if it differs from the base.
  LdmlIdentity id = localeLdmlIdentity(base);
  if (name != base) {
    // A variant is an XML name token: "@" cannot stand in one.
    std::string variant = Utf8(name);
    for (char& c : variant)
      if (c == '@') c = '-';
    id.variant = variant;
  }
  return id;
}

namespace {

// The entries a file is written with: without what XML cannot hold, and
// for a delta only what the parent would not give; territory values that
// CLDR keeps apart only where they differ.
std::vector<Entry> Chosen(std::vector<Entry> entries, const LocaleItemValues& values,
                          const LdmlIdentity& identity, const LocaleCldrRecord& parent,
                          const LocaleItemValues& inherited, bool delta) {
  std::set<std::pair<std::string, std::u16string>> given;
  if (delta) {
    // The inherited values are listed with their own patterns, not the rebuilt ones, so that a
    // pattern rebuilt for this locale counts as a difference and is kept in the delta.
    Patterns own{inherited[slot::NumberPattern], inherited[slot::CurrencyPattern]};
    for (Entry& entry : EntriesOf(inherited, identity, parent, inherited, own))
      given.emplace(std::move(entry.path), std::move(entry.text));
  }
  std::vector<Entry> kept;
  for (Entry& entry : entries) {
    // A value left out here is not lost silently: if the reading back then gives something else
    // for its item, LdmlTextOf puts it into notCarried.
    if (!Writable(entry.text)) continue;
    if (delta && given.count({entry.path, entry.text})) continue;
    // A whole file has no set of given entries, so here the item's value is compared instead.
    // Height and width both go by the paper size item and are thus kept or dropped together.
    if (!delta && entry.path.rfind("measurement/", 0) == 0) {
      int item = entry.path.find("paperSize") != std::string::npos ? slot::PaperSize
                                                                    : slot::MeasurementSystem;
      if (values[item] == inherited[item]) continue;
    }
    kept.push_back(std::move(entry));
  }
  return kept;
}

}  // namespace

// Writes the text, reads it back, and where group, template or list items come out differently,
// rebuilds the patterns and writes once more. There is no third attempt: what still differs after
// that goes into notCarried.
std::string LdmlTextOf(const LocaleItemValues& values, const LdmlIdentity& identity,
                       const LocaleCldrRecord& parent, bool delta,
                       std::vector<std::string>* notCarried) {
  LocaleItemValues inherited;
  deriveItems(parent, inherited);
  Patterns patterns{values[slot::NumberPattern], values[slot::CurrencyPattern]};
  std::string text = Serialized(
      identity, Chosen(EntriesOf(values, identity, parent, inherited, patterns), values, identity,
                       parent, inherited, delta));
  LocaleItemValues back;
  // If the text cannot be read back, there is nothing to compare, so the rebuilding is skipped and
  // every item is noted below.
  bool readable = ReadBack(text, back);
  if (readable) {
    // Template and group items that the patterns do not give: the patterns
    // are rebuilt from them, as the pages show them.
    int primary = values[slot::DigitCodeA].size() == 1 ? values[slot::DigitCodeA][0] : 0;
    // The character's code is the group size itself, so U+0003 means three. An empty or longer
    // primary counts as 0, no grouping; an empty or longer secondary takes the primary size.
    int secondary = values[slot::DigitCodeB].size() == 1 ? values[slot::DigitCodeB][0] : primary;
    bool changed = false;
    if (back[slot::DigitCodeA] != values[slot::DigitCodeA] ||
        back[slot::DigitCodeB] != values[slot::DigitCodeB] ||
        back[slot::NegativeNumberFormat] != values[slot::NegativeNumberFormat]) {
      std::u16string pos = Positive(patterns.decimal);
      std::u16string number = NumberPart(pos);
      // A code above 9 is not taken as a group size and becomes 0, so a primary like that gives a
      // number without groups.
      std::u16string regrouped =
          Regrouped(number, primary > 9 ? 0 : primary, secondary > 9 ? 0 : secondary);
      // Only the number is exchanged, so whatever stands before and behind it in the positive
      // subpattern stays. If NumberPart fell back to its default, the number may not be found, and
      // the subpattern is left as it is.
      size_t at = pos.find(number);
      if (at != std::u16string::npos) pos.replace(at, number.size(), regrouped);
      int neg = Number(values[slot::NegativeNumberFormat]);
      patterns.decimal = pos;
      // For 0 and "#,##0.00" this gives "#,##0.00;(#,##0.00)". With a value outside the table no
      // negative subpattern is added, and CLDR's rule of a minus sign before the positive one
      // applies.
      if (neg >= 0 && neg < 5)
        patterns.decimal += u";" + FromTemplate(kNegativeNumber[neg], regrouped);
      changed = true;
    }
    if (back[slot::CurrencyFormat] != values[slot::CurrencyFormat] ||
        back[slot::NegativeCurrencyFormat] != values[slot::NegativeCurrencyFormat]) {
      std::u16string number = NumberPart(Positive(patterns.currency));
      int pos = Number(values[slot::CurrencyFormat]);
      int neg = Number(values[slot::NegativeCurrencyFormat]);
      // Both halves are rebuilt together, so both values must be in range; otherwise the currency
      // pattern stays as it was. 3 and 8 give "#,##0.00 ¤;-#,##0.00 ¤", with no-break spaces.
      if (pos >= 0 && pos < 4 && neg >= 0 && neg < 16) {
        patterns.currency = FromTemplate(kCurrency[pos], number) + u";" +
                            FromTemplate(kNegativeCurrency[neg], number);
        changed = true;
      }
    }
    if (back[slot::ListSeparator] != values[slot::ListSeparator]) {
      // The inherited middle gives another separator under the file's own
      // decimal separator.
      patterns.ownMiddle = true;
      changed = true;
    }
    if (changed) {
      text = Serialized(identity,
                        Chosen(EntriesOf(values, identity, parent, inherited, patterns), values,
                               identity, parent, inherited, delta));
      // back must be filled again from the new text, because the notes below have to describe the
      // text that is returned, not the first attempt.
      readable = ReadBack(text, back);
    }
  }
  if (notCarried) {
    notCarried->clear();
    auto note = [&](int number, int slotIndex) {
      // An unreadable text makes this fail for each item, and the line then shows an empty value
      // as the one read back.
      if (readable && back[slotIndex] == values[slotIndex]) return;
      notCarried->push_back("item " + std::to_string(number) + " " + Keyword(number) + ": \"" +
                            Utf8(values[slotIndex]) + "\" is read back as \"" +
                            Utf8(readable ? back[slotIndex] : u"") + "\"");
    };
    // For the items proper, the slot index is the item number. The alternates lie behind them from
    // kItemCount + 1 on, in the order of kAlternates, so there number and slot differ and both are
    // passed.
    for (int item = 1; item <= kItemCount; ++item) note(item, item);
    for (size_t k = 0; k < std::size(kAlternates); ++k)
      note(kAlternates[k], kItemCount + 1 + static_cast<int>(k));
  }
  return text;
}
