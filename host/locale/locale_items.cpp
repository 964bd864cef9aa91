// Item keywords and the conversions between ICU's pattern forms and the
// item forms the program works with. The derivation of every item is
// written down in locale_items.md.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstring>
#include <string>

#include "host/locale/locale_internal.h"

namespace {

// Besides the plain blank this takes the no-break, narrow no-break and thin spaces that locale
// patterns put beside a currency sign. One left out here would vanish in reducePattern, and "0 ¤"
// would look like "0¤".
bool isSpace(char16_t c) { return c == u' ' || c == 0x00A0 || c == 0x202F || c == 0x2009; }

// Reduces a number pattern's subpattern to template letters: 'c' currency
// sign, 's' minus, 'N' the number, '(' ')' and one blank for any run of
// spaces; quoted text, marks and other characters drop out.
std::string reducePattern(const std::u16string& sub) {
  std::string out;
  bool quoted = false;
  // Repeats of the number, the currency sign or a blank collapse, so "#,##0.00" is one N and "¤¤"
  // one c; signs and parentheses are added as often as they occur.
  auto add = [&out](char c) {
    if (!out.empty() && out.back() == c && (c == 'N' || c == 'c' || c == ' ')) return;
    out += c;
  };
  for (char16_t c : sub) {
    // A doubled apostrophe flips the state twice and so leaves it as it was.
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    // Quoted characters are literal, so a quoted minus is no sign; only a quoted space still
    // counts as a gap.
    if (quoted) {
      if (isSpace(c)) add(' ');
      continue;
    }
    if (c == u'#' || c == u'0' || (c >= u'1' && c <= u'9') || c == u',' || c == u'.' || c == u'@')
      add('N');
    else if (c == 0x00A4)
      add('c');
    else if (c == u'-')
      add('s');
    else if (c == u'(' || c == u')')
      add(static_cast<char>(c));
    else if (isSpace(c))
      add(' ');
  }
  // Blanks at the ends carry no meaning for the templates.
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Positive and negative subpatterns; the negative one is the minus sign
// put before the positive one when the pattern names none.
void splitPattern(const std::u16string& pattern, std::u16string& pos, std::u16string& neg) {
  bool quoted = false;
  size_t split = std::u16string::npos;
  // Only the first semicolon outside quotes separates the two halves.
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'\'') quoted = !quoted;
    if (!quoted && pattern[i] == u';') {
      split = i;
      break;
    }
  }
  // "#,##0.00 ¤" has no negative half, so neg becomes "-#,##0.00 ¤".
  if (split == std::u16string::npos) {
    pos = pattern;
    neg = u"-" + pattern;
  } else {
    pos = pattern.substr(0, split);
    neg = pattern.substr(split + 1);
  }
}

// Spells the reduced form the way the tables below do: "(cN)" becomes "(c1y000x)", entry 0 of
// kNegCurrencyFormats.
std::string toTemplate(const std::string& reduced) {
  std::string t;
  for (char c : reduced) {
    if (c == 'N')
      t += "1y000x";
    else
      t += c;
  }
  return t;
}

// In these three tables an entry's position is the number handed back, so entries must keep their
// places. Their sizes fit the ranges of items 78, 75 and 83: 0..4, 0..3 and 0..15.
const char* const kDecimalFormats[] = {"(1y000x)", "s1y000x", "s 1y000x", "1y000xs", "1y000x s"};
const char* const kCurrencyFormats[] = {"c1y000x", "1y000xc", "c 1y000x", "1y000x c"};
const char* const kNegCurrencyFormats[] = {
    "(c1y000x)", "sc1y000x",  "cs1y000x",  "c1y000xs",  "(1y000xc)",  "s1y000xc",
    "1y000xsc",  "1y000xcs",  "s1y000x c", "sc 1y000x", "1y000x cs",  "c 1y000xs",
    "c s1y000x", "1y000xs c", "(c 1y000x)", "(1y000x c)"};

template <size_t N>
int matchTemplate(const char* const (&table)[N], const std::string& t, int fallback) {
  for (size_t i = 0; i < N; ++i)
    if (t == table[i]) return static_cast<int>(i);
  // No exact entry: the first entry with the same order of sign, symbol and
  // number, preferring one with the same blank next to the symbol.
  auto strip = [](const std::string& s) {
    std::string r;
    for (char c : s)
      if (c != ' ') r += c;
    return r;
  };
  // Without a currency symbol, as in the decimal table, a blank anywhere counts.
  auto symbolSpaced = [](const std::string& s) {
    size_t c = s.find('c');
    if (c == std::string::npos) return s.find(' ') != std::string::npos;
    return (c > 0 && s[c - 1] == ' ') || (c + 1 < s.size() && s[c + 1] == ' ');
  };
  // "s c1y000x" is in no table; stripped it equals entries 1 and 9 of kNegCurrencyFormats, and 9
  // wins because its symbol also touches a blank. If no spacing agrees, the first entry of the
  // same order is taken, and the fallback only when the order itself is unknown.
  std::string bare = strip(t);
  int sameOrder = -1;
  for (size_t i = 0; i < N; ++i) {
    if (strip(table[i]) != bare) continue;
    if (symbolSpaced(table[i]) == symbolSpaced(t)) return static_cast<int>(i);
    if (sameOrder < 0) sameOrder = static_cast<int>(i);
  }
  return sameOrder >= 0 ? sameOrder : fallback;
}

void appendConversion(std::u16string& out, const char16_t* conv) { out += conv; }

}  // namespace

// The list holds items 1..kItemCount in order, so that an item's slot is its
// number.
constexpr bool ItemsInNumberOrder() {
  constexpr int numbers[] = {
#define LOCALE_ITEM_NUMBER(number, name, kind, rule, cldr) number,
      LOCALE_ITEMS(LOCALE_ITEM_NUMBER)
#undef LOCALE_ITEM_NUMBER
  };
  // After the loop expected is one past the last number, so the final test also catches a list
  // that is in order but too short or too long.
  int expected = 1;
  for (int number : numbers)
    if (number != expected++) return false;
  return expected - 1 == kItemCount;
}
static_assert(ItemsInNumberOrder(), "one line per item, in number order");

// The keyword is the item's name turned into a string literal, so 44 gives "DecimalSeparator" and
// the pointer never expires. Alternates and unknown numbers give null.
const char* localeItemKeyword(int item) {
  switch (item) {
#define LOCALE_ITEM_KEYWORD_CASE(number, name, kind, rule, cldr) \
  case number:                                                   \
    return #name;
    LOCALE_ITEMS(LOCALE_ITEM_KEYWORD_CASE)
#undef LOCALE_ITEM_KEYWORD_CASE
    default:
      return nullptr;
  }
}

// Plain items are their own slot; an alternate such as 0x8000 + 51 takes its slot from the
// constant of the same name. Check for -1 before using the result as an index.
int localeItemSlot(int item) {
  if (item >= 1 && item <= kItemCount) return item;
  switch (item) {
#define LOCALE_ITEM_ALTERNATE_CASE(number, name, kind, rule, cldr) \
  case number:                                                     \
    return slot::name;
    LOCALE_ITEM_ALTERNATES(LOCALE_ITEM_ALTERNATE_CASE)
#undef LOCALE_ITEM_ALTERNATE_CASE
    default:
      return -1;
  }
}

void LocaleDataRec::setValue(int slot, std::u16string v) {
  // An equal value keeps the old string, so pointers to it stay current and nothing is retired. A
  // slot still null goes on even for an empty text, because value() dereferences it.
  if (values[slot] && *values[slot] == v) return;
  auto fresh = std::make_unique<std::u16string>(std::move(v));
  // With an object open, the old string moves to retired instead of being freed, since a pointer
  // to it may be in use.
  if (values[slot] && openCount > 0) retired.push_back(std::move(values[slot]));
  values[slot] = std::move(fresh);
  if (openCount == 0) retired.clear();
}

// Slot 0 belongs to no item, so the loop starts at 1. Each string is moved out of the caller's
// array.
void LocaleDataRec::setAll(std::array<std::u16string, kSlotCount>&& all) {
  for (int s = 1; s < kSlotCount; ++s) setValue(s, std::move(all[s]));
}

std::u16string foldName(const std::u16string& name) {
  // Folding can lengthen a name, as ß becomes ss, hence the doubled buffer; the extra unit keeps
  // it from being empty.
  std::u16string out(name.size() * 2 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), name.data(),
                            static_cast<int32_t>(name.size()), U_FOLD_CASE_DEFAULT, &status);
  // A failed fold gives the name back unfolded rather than an error.
  if (U_FAILURE(status)) return name;
  out.resize(n);
  return out;
}

std::u16string toU16(const std::string& s) {
  std::u16string out;
  uniFromUtf8(s, out, false);
  return out;
}

std::string toUtf8(const std::u16string& s) { return uniToUtf8(s); }

// Example: "d. MMMM y 'um' HH:mm" becomes "%1e. %B %Y um %H:%M". The digit 1 marks the form
// without a leading zero, which patternOfPicture reads back.
std::u16string pictureOfPattern(const std::u16string& pattern) {
  std::u16string out;
  size_t i = 0;
  const size_t n = pattern.size();
  while (i < n) {
    char16_t c = pattern[i];
    if (c == u'\'') {
      // '' is a quote; 'text' is literal text.
      if (i + 1 < n && pattern[i + 1] == u'\'') {
        out += u'\'';
        i += 2;
        continue;
      }
      ++i;
      // Literal text runs to the closing apostrophe, or to the end of the pattern when there is
      // none.
      while (i < n) {
        if (pattern[i] == u'\'') {
          if (i + 1 < n && pattern[i + 1] == u'\'') {
            out += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // A percent sign is doubled so that it does not start a conversion.
        if (pattern[i] == u'%')
          out += u"%%";
        else
          out += pattern[i];
        ++i;
      }
      continue;
    }
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
      if (c == u'%')
        out += u"%%";
      else
        out += c;
      ++i;
      continue;
    }
    // A run of one letter is a single field, and its length selects the form.
    size_t count = 1;
    while (i + count < n && pattern[i + count] == c) ++count;
    i += count;
    switch (c) {
      case u'y': case u'u': case u'Y': case u'r':
        // Only exactly two letters mean the two-digit year; "y" and "yyyy" both give the full one.
        appendConversion(out, count == 2 ? u"%y" : u"%Y");
        break;
      case u'M': case u'L':
        // Five letters, the narrow name, fall to the abbreviated %b like three.
        appendConversion(out, count == 1 ? u"%1m" : count == 2 ? u"%m" : count == 4 ? u"%B" : u"%b");
        break;
      case u'd':
        appendConversion(out, count == 1 ? u"%1e" : u"%d");
        break;
      case u'E': case u'c': case u'e':
        appendConversion(out, count == 4 ? u"%A" : u"%a");
        break;
      case u'D':
        appendConversion(out, u"%j");
        break;
      case u'a': case u'b': case u'B':
        appendConversion(out, u"%p");
        break;
      case u'h': case u'K':
        appendConversion(out, count == 1 ? u"%1I" : u"%I");
        break;
      case u'H': case u'k':
        appendConversion(out, count == 1 ? u"%1H" : u"%H");
        break;
      case u'm':
        appendConversion(out, count == 1 ? u"%1M" : u"%M");
        break;
      case u's':
        appendConversion(out, count == 1 ? u"%1S" : u"%S");
        break;
      case u'z': case u'Z': case u'v': case u'V': case u'O': case u'X': case u'x':
        appendConversion(out, u"%Z");
        break;
      default:
        // Era, fractions of a second and the rarer fields have no %-form.
        break;
    }
  }
  return out;
}

// Literal text is gathered in run and written out before each conversion: "%1e. %B %Y" becomes "d.
// MMMM yyyy".
std::u16string patternOfPicture(const std::u16string& picture) {
  std::u16string out, run;
  bool quote = false;
  // A run is quoted as a whole once it holds an ASCII letter or an apostrophe, since bare letters
  // would read as fields; apostrophes inside are doubled.
  auto flush = [&] {
    if (run.empty()) return;
    if (quote) out += u'\'';
    for (char16_t u : run) {
      out += u;
      if (u == u'\'') out += u'\'';
    }
    if (quote) out += u'\'';
    run.clear();
    quote = false;
  };
  size_t i = 0;
  const size_t n = picture.size();
  while (i < n) {
    char16_t c = picture[i];
    if (c != u'%') {
      run += c;
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'') quote = true;
      ++i;
      continue;
    }
    flush();
    ++i;
    bool shortForm = false;
    // Digits and flags before the letter are skipped, but a 1 among them selects the short form:
    // %1H gives H, %H gives HH.
    while (i < n && picture[i] < u'A') {
      if (picture[i] == u'1') shortForm = true;
      ++i;
    }
    if (i < n && (picture[i] == u'E' || picture[i] == u'O')) ++i;
    if (i >= n) break;
    // Stays null for a letter without a counterpart here, such as %j or %Z, which then adds
    // nothing.
    const char16_t* rep = nullptr;
    switch (picture[i]) {
      case u'H': rep = shortForm ? u"H" : u"HH"; break;
      case u'I': rep = shortForm ? u"h" : u"hh"; break;
      case u'M': rep = shortForm ? u"m" : u"mm"; break;
      case u'S': rep = shortForm ? u"s" : u"ss"; break;
      case u'p': rep = shortForm ? u"t" : u"tt"; break;
      case u'm': rep = shortForm ? u"M" : u"MM"; break;
      case u'e': rep = u"d"; break;
      case u'd': rep = u"dd"; break;
      case u'a': rep = u"ddd"; break;
      case u'A': rep = u"dddd"; break;
      case u'b': rep = u"MMM"; break;
      case u'B': rep = u"MMMM"; break;
      case u'y': rep = u"yy"; break;
      case u'Y': rep = u"yyyy"; break;
      case u'C': rep = u"gg"; break;
      default: break;
    }
    if (rep) out += rep;
    ++i;
  }
  flush();
  return out;
}

int32_t parseItemNumber(int item, const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  // Only the Hex kind branches here; the other kinds, Text included, are read as decimal.
  if (localeItemKind(item) == LocaleItemKind::Hex) {
    int64_t v = 0;
    size_t start = i;
    // Eight digits at most, so the value fits in 32 bits.
    while (i < text.size() && i - start < 8) {
      char16_t c = text[i];
      int d = (c >= u'0' && c <= u'9') ? c - u'0'
              : (c >= u'a' && c <= u'f') ? c - u'a' + 10
              : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                         : -1;
      if (d < 0) break;
      v = v * 16 + d;
      ++i;
    }
    if (i == start) return -1;
    // Eight digits are the 32-bit number as it was set: FFFFFFFF is -1.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  size_t start = i;
  int64_t v = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    // Growth stops once the limit is reached, which keeps v well inside 64 bits while the
    // remaining digits are still passed over. "99999999999" ends as 2147483647, with a minus as
    // -2147483647.
    if (v < INT32_MAX) v = v * 10 + (text[i] - u'0');
    ++i;
  }
  if (i == start) return -1;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(negative ? -v : v);
}

int dateOrderOfPicture(const std::u16string& picture) {
  // A field that is missing keeps npos, the largest position, and so compares as coming last.
  size_t day = std::u16string::npos, month = day, year = day;
  for (size_t i = 0; i + 1 < picture.size(); ++i) {
    if (picture[i] != u'%') continue;
    size_t j = i + 1;
    while (j < picture.size() && picture[j] < u'A') ++j;
    if (j < picture.size() && (picture[j] == u'E' || picture[j] == u'O')) ++j;
    if (j >= picture.size()) break;
    char16_t c = picture[j];
    if ((c == u'd' || c == u'e') && day == std::u16string::npos) day = i;
    if ((c == u'm' || c == u'b' || c == u'B') && month == std::u16string::npos) month = i;
    if ((c == u'y' || c == u'Y') && year == std::u16string::npos) year = i;
    i = j;
  }
  // "%Y-%m-%d" gives 2 and year, day, month gives 3; below, "%m/%d/%Y" gives 0 and "%d.%m.%Y"
  // gives 1, which is also the result when no field is found.
  if (year != std::u16string::npos && year < day && year < month) return day < month ? 3 : 2;
  if (month < day) return 0;
  return 1;
}

int currencyFormatOfPattern(const std::u16string& pattern) {
  std::u16string pos, neg;
  splitPattern(pattern, pos, neg);
  std::string t = toTemplate(reducePattern(pos));
  // The x ends the number, so a symbol found after it falls back to entry 1, otherwise to 0.
  // "#,##0.00 ¤" needs no fallback: it matches entry 3.
  int fallback = t.find('c') != std::string::npos && t.find('c') > t.find('x') ? 1 : 0;
  return matchTemplate(kCurrencyFormats, t, fallback);
}

int negCurrencyFormatOfPattern(const std::u16string& pattern) {
  std::u16string pos, neg;
  splitPattern(pattern, pos, neg);
  // "#,##0.00 ¤" gets its minus from splitPattern and matches entry 8; "¤0;(¤0)" matches entry 0.
  // The fallback 1 is minus, symbol, number.
  return matchTemplate(kNegCurrencyFormats, toTemplate(reducePattern(neg)), 1);
}

int negNumberFormatOfPattern(const std::u16string& pattern) {
  std::u16string pos, neg;
  splitPattern(pattern, pos, neg);
  // "#,##0.###" becomes "s1y000x", entry 1, which is also the fallback.
  return matchTemplate(kDecimalFormats, toTemplate(reducePattern(neg)), 1);
}
