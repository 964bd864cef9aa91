#include "taverin/export/localedef.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/text/text.h"
#include "taverin/common/items.h"
#include "taverin/export/names.h"

const GlibcCurrencyLayout glibcCurrencyLayouts[4] = {
    {1, 0, 1},  // c1y000x
    {0, 0, 1},  // 1y000xc
    {1, 1, 1},  // c 1y000x
    {0, 1, 1},  // 1y000x c
};

const GlibcCurrencyLayout glibcNegCurrencyLayouts[16] = {
    {1, 0, 0},  // (c1y000x)
    {1, 0, 1},  // sc1y000x
    {1, 0, 4},  // cs1y000x
    {1, 0, 2},  // c1y000xs
    {0, 0, 0},  // (1y000xc)
    {0, 0, 1},  // s1y000xc
    {0, 0, 3},  // 1y000xsc
    {0, 0, 2},  // 1y000xcs
    {0, 1, 1},  // s1y000x c
    {1, 1, 1},  // sc 1y000x
    {0, 1, 2},  // 1y000x cs
    {1, 1, 2},  // c 1y000xs
    {1, 2, 4},  // c s1y000x: the blank parts symbol and sign
    {0, 2, 3},  // 1y000xs c
    {1, 1, 0},  // (c 1y000x)
    {0, 1, 0},  // (1y000x c)
};

namespace {

// ISO 3166 numeric code of the country (not in the program's catalogue:
// only this export needs it).
constexpr int kRegionNumericCode = 109;

// The file names of the sources that localedef's copy can name are plain:
// language, "_", country.
bool IsPlainCode(const std::u16string& code, char16_t low, char16_t high, size_t minLength,
                 size_t maxLength) {
  if (code.size() < minLength || code.size() > maxLength) return false;
  for (char16_t c : code)
    if (c < low || c > high) return false;
  return true;
}

std::string Ascii(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
  return out;
}

// The character at text[i], a surrogate pair read as one (i moves to its
// second half); half a pair on its own has no character and is U+FFFD.
uint32_t CodePointAt(const std::u16string& text, size_t& i) {
  uint32_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF)
    c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
  else if (c >= 0xD800 && c <= 0xDFFF)
    c = 0xFFFD;
  return c;
}

std::string Utf8(const std::u16string& text) { return uniToUtf8(text); }

// A string value with every character as <Uxxxx> (<Uxxxxxxxx> beyond the
// first plane), so that quotes, the escape and comment characters and any
// script pass localedef unchanged. Half a surrogate pair has no character;
// it becomes U+FFFD.
void AppendQuoted(std::string& out, const std::u16string& text) {
  static const char hex[] = "0123456789ABCDEF";
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t c = CodePointAt(text, i);
    int digits = c > 0xFFFF ? 8 : 4;
    out += "<U";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
    out += '>';
  }
  out += '"';
}

class SourceWriter {
 public:
  SourceWriter(LocaleObject locale, std::vector<std::string>* notes)
      : data_(localeDataHandle(locale)), notes_(notes) {}

  std::u16string Item(int item) const {
    const UniChar* value = localeItemTable.peekLocaleItem(data_, item);
    return value ? std::u16string(value) : std::u16string();
  }
  int32_t Number(int item) const { return localeItemTable.peekLocaleNumber(data_, item); }

  void Note(const std::string& line) {
    if (notes_) notes_->push_back(line);
  }

  std::string& out() { return out_; }

  void Text(const char* keyword, const std::u16string& value) {
    out_ += keyword;
    out_ += ' ';
    AppendQuoted(out_, value);
    out_ += '\n';
  }
  void Texts(const char* keyword, int first, int count) {
    out_ += keyword;
    for (int i = 0; i < count; ++i) {
      out_ += i == 0 ? " " : ";";
      AppendQuoted(out_, Item(first + i));
    }
    out_ += '\n';
  }
  void NumberLine(const char* keyword, long value) {
    out_ += keyword;
    out_ += ' ';
    out_ += std::to_string(value);
    out_ += '\n';
  }
  void Plain(const std::string& line) {
    out_ += line;
    out_ += '\n';
  }

 private:
  LocaleDataHandle data_;
  std::vector<std::string>* notes_;
  std::string out_;
};

// ---- Pictures ---------------------------------------------------------------
// The editor's %-pictures are read the way formatLocaleTime reads them:
// flags are the characters below "A", "1" or "-" asks for no padding and
// the others are ignored; "E" and "O" are ignored; an unknown conversion
// gives nothing; %c, %x and %X expand items 1, 2 and 3, but never inside
// themselves. What glibc would read otherwise is written in the form that
// gives the same text.

constexpr int kPictureItems[3] = {1, 2, 3};  // %c, %x, %X
constexpr const char* kPictureFields[3] = {"d_t_fmt", "d_fmt", "t_fmt"};

int CompositeOf(char16_t conversion) {
  return conversion == u'c' ? 0 : conversion == u'x' ? 1 : conversion == u'X' ? 2 : -1;
}

bool HasComposite(const std::u16string& picture) {
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] != u'%') continue;
    ++i;
    while (i < picture.size() && picture[i] < u'A' && picture[i] != u'%') ++i;
    if (i < picture.size() && (picture[i] == u'E' || picture[i] == u'O')) ++i;
    if (i < picture.size() && CompositeOf(picture[i]) >= 0) return true;
  }
  return false;
}

class PictureTranslator {
 public:
  PictureTranslator(const std::u16string (&pictures)[3], SourceWriter& writer)
      : pictures_(pictures), writer_(writer) {}

  // The glibc form of picture `which` (0 %c, 1 %x, 2 %X).
  std::u16string Field(int which) {
    bool active[3] = {false, false, false};
    active[which] = true;
    std::u16string out;
    Run(pictures_[which], which, active, 0, out);
    return out;
  }

 private:
  void Changed(int which, const std::u16string& original, const std::u16string& written,
               const char* why) {
    std::string line = std::string(kPictureFields[which]) + " (item " +
                       std::to_string(kPictureItems[which]) + "): \"" + Utf8(original) + "\" ";
    line += written.empty() ? "left out" : "written as \"" + Utf8(written) + "\"";
    line += ": ";
    line += why;
    writer_.Note(line);
  }

  void Run(const std::u16string& picture, int which, bool (&active)[3], int depth,
           std::u16string& out) {
    size_t i = 0;
    const size_t n = picture.size();
    while (i < n) {
      char16_t c = picture[i++];
      if (c != u'%') {
        out += c;
        continue;
      }
      size_t start = i - 1;
      bool noPad = false, otherFlags = false;
      while (i < n && picture[i] < u'A' && picture[i] != u'%') {
        if (picture[i] == u'1' || picture[i] == u'-')
          noPad = true;
        else
          otherFlags = true;
        ++i;
      }
      if (i < n && (picture[i] == u'E' || picture[i] == u'O')) ++i;
      if (i >= n) {
        Changed(which, picture.substr(start), u"", "an unfinished conversion shows nothing");
        break;
      }
      char16_t conversion = picture[i++];
      std::u16string original = picture.substr(start, i - start);
      std::u16string written;
      switch (conversion) {
        case u'C': case u'd': case u'e': case u'H': case u'I': case u'j': case u'k':
        case u'l': case u'm': case u'M': case u'S': case u'y':
          written = noPad ? std::u16string(u"%-") + conversion : std::u16string(u"%") + conversion;
          if (otherFlags) Changed(which, original, written, "glibc would pad to a width");
          break;
        case u'a': case u'A': case u'b': case u'B': case u'h': case u'p': case u'n': case u't':
        case u'u': case u'w': case u'Y': case u'Z': case u'D': case u'F': case u'R': case u'T':
        case u'%':
          written = std::u16string(u"%") + conversion;
          if (otherFlags) Changed(which, original, written, "glibc would pad to a width");
          break;
        case u'r':
          // glibc takes %r from t_fmt_ampm; the editor's is fixed.
          written = u"%I:%M:%S %p";
          break;
        case u'c': case u'x': case u'X': {
          int k = CompositeOf(conversion);
          if (active[k] || depth > 4) {
            Changed(which, original, u"", "a picture cannot hold itself");
          } else if (!HasComposite(pictures_[k])) {
            written = std::u16string(u"%") + conversion;
          } else {
            // glibc would expand without end; the editor expands once.
            active[k] = true;
            Run(pictures_[k], which, active, depth + 1, written);
            active[k] = false;
          }
          break;
        }
        default:
          Changed(which, original, u"", "not a conversion the editor shows");
          break;
      }
      out += written;
    }
  }

  const std::u16string (&pictures_)[3];
  SourceWriter& writer_;
};

// ---- Where the categories come from ---------------------------------------------

struct Copies {
  std::string own;       // <language>_<COUNTRY> when glibc has its source
  std::string language;  // a glibc locale of the language, for LC_MESSAGES
};

// The yes/no answers of LC_MESSAGES, written out where glibc's locale
// cannot be copied.
struct Answers {
  std::u16string yesexpr, noexpr, yesstr, nostr;
};

bool HasSource(const std::vector<std::string>& dirs, const std::string& name) {
  for (const std::string& dir : dirs)
    if (hostFileExists((dir + "/locales/" + name).c_str())) return true;
  return false;
}

Copies FindCopies(const std::u16string& language, const std::u16string& country) {
  Copies copies;
  if (!IsPlainCode(language, u'a', u'z', 2, 3)) return copies;
  std::vector<std::string> dirs = hostI18nDirs();
  std::string lang = Ascii(language);
  if (IsPlainCode(country, u'A', u'Z', 2, 2) && HasSource(dirs, lang + "_" + Ascii(country))) {
    copies.own = lang + "_" + Ascii(country);
    copies.language = copies.own;
    return copies;
  }
  // The language's own country first (de_DE, fr_FR), else the first one.
  std::string upper;
  for (char c : lang) upper += static_cast<char>(c - 'a' + 'A');
  if (HasSource(dirs, lang + "_" + upper)) {
    copies.language = lang + "_" + upper;
    return copies;
  }
  for (const std::string& dir : dirs) {
    for (const std::string& file : hostListDir((dir + "/locales").c_str())) {
      if (file.size() == lang.size() + 3 && file.compare(0, lang.size() + 1, lang + "_") == 0 &&
          file[lang.size() + 1] >= 'A' && file[lang.size() + 1] <= 'Z' &&
          file[lang.size() + 2] >= 'A' && file[lang.size() + 2] <= 'Z') {
        copies.language = file;
        return copies;
      }
    }
  }
  return copies;
}

// A quoted value of a glibc source: <Uxxxx> names, escaped and plain ASCII
// characters. False for anything else (a symbolic name, a byte above ASCII).
bool DecodeValue(const std::string& text, char escape, std::u16string* value) {
  size_t open = text.find('"'), close = text.rfind('"');
  if (open == std::string::npos || close <= open) return false;
  value->clear();
  for (size_t i = open + 1; i < close; ++i) {
    char c = text[i];
    if (c == escape && i + 1 < close) {
      *value += static_cast<char16_t>(static_cast<unsigned char>(text[++i]));
    } else if (c == '<') {
      size_t end = text.find('>', i);
      if (end == std::string::npos || end >= close || text[i + 1] != 'U') return false;
      char* stop = nullptr;
      std::string digits = text.substr(i + 2, end - i - 2);
      unsigned long code = strtoul(digits.c_str(), &stop, 16);
      if (digits.empty() || *stop || code > 0x10FFFF) return false;
      if (code > 0xFFFF) {
        code -= 0x10000;
        *value += static_cast<char16_t>(0xD800 + (code >> 10));
        *value += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
      } else {
        *value += static_cast<char16_t>(code);
      }
      i = end;
    } else if (static_cast<unsigned char>(c) < 0x80) {
      *value += static_cast<char16_t>(c);
    } else {
      return false;
    }
  }
  return true;
}

// The yes/no answers of an installed glibc locale, read from its source and
// the sources its LC_MESSAGES copies.
bool ReadAnswers(const std::vector<std::string>& dirs, const std::string& name, Answers* answers,
                 int depth = 0) {
  std::string text;
  for (const std::string& dir : dirs)
    if (name.find('/') == std::string::npos && hostFileExists((dir + "/locales/" + name).c_str())) {
      text = hostReadWholeFile(dir + "/locales/" + name);
      break;
    }
  if (text.empty() || depth > 4) return false;
  char comment = '#', escape = '\\';
  bool inside = false;
  int found = 0;
  std::string line, pending;
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != '\n') {
      line += text[at];
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.back() == escape) {
      line.pop_back();
      pending += line;
      line.clear();
      continue;
    }
    std::string whole = pending + line;
    pending.clear();
    line.clear();
    size_t start = whole.find_first_not_of(" \t");
    if (start == std::string::npos || whole[start] == comment) continue;
    whole = whole.substr(start, whole.find_last_not_of(" \t") + 1 - start);
    std::string keyword = whole.substr(0, whole.find_first_of(" \t"));
    if (!inside) {
      if (keyword == "comment_char" && whole.size() > 13) comment = whole[whole.size() - 1];
      if (keyword == "escape_char" && whole.size() > 12) escape = whole[whole.size() - 1];
      inside = keyword == "LC_MESSAGES";
      continue;
    }
    if (keyword == "END") break;
    if (keyword == "copy") {
      std::u16string copied;
      if (!DecodeValue(whole, escape, &copied)) return false;
      return ReadAnswers(dirs, Ascii(copied), answers, depth + 1);
    }
    std::u16string* field = keyword == "yesexpr"  ? &answers->yesexpr
                            : keyword == "noexpr" ? &answers->noexpr
                            : keyword == "yesstr" ? &answers->yesstr
                            : keyword == "nostr"  ? &answers->nostr
                                                  : nullptr;
    if (field && DecodeValue(whole, escape, field)) ++found;
  }
  return !answers->yesexpr.empty() && !answers->noexpr.empty() && found > 0;
}

void Category(SourceWriter& w, const char* category, const std::string& copy) {
  w.Plain(category);
  w.Plain("copy \"" + copy + "\"");
  w.Plain(std::string("END ") + category);
  w.Plain("");
}

// Group sizes from items 68 and 69 (one unit each whose code is the size),
// as glibc writes them: "3;3", "3;2", or -1 for no grouping.
std::string Grouping(SourceWriter& w) {
  std::u16string primary = w.Item(DigitCodeA), secondary = w.Item(DigitCodeB);
  int first = primary.size() == 1 ? primary[0] : 0;
  int second = secondary.size() == 1 ? secondary[0] : 0;
  if (first < 1 || first > 9) return "-1";
  if (second < 1 || second > 9) second = first;
  return std::to_string(first) + ";" + std::to_string(second);
}

void WriteNumeric(SourceWriter& w) {
  w.Plain("LC_NUMERIC");
  std::u16string decimal = w.Item(DecimalSeparator);
  if (decimal.empty()) {
    w.Note("decimal_point (item 44): empty, written as \".\": glibc needs one");
    decimal = u".";
  }
  w.Text("decimal_point", decimal);
  w.Text("thousands_sep", w.Item(NumberThousandsSeparator));
  w.Plain("grouping " + Grouping(w));
  w.Plain("END LC_NUMERIC");
  w.Plain("");
}

void WriteMonetary(SourceWriter& w) {
  w.Plain("LC_MONETARY");
  std::u16string intl = w.Item(IntlCurrencySymbol);
  if (intl.size() == 3) {
    intl += u' ';
  } else if (!(intl.size() == 4 && intl[3] == u' ') && !intl.empty()) {
    w.Note("int_curr_symbol (item 87): \"" + Utf8(intl) +
           "\" left out: glibc takes three letters and a blank");
    intl.clear();
  }
  w.Text("int_curr_symbol", intl);
  w.Text("currency_symbol", w.Item(CurrencySymbol));
  w.Text("mon_decimal_point", w.Item(MonetaryDecimalSeparator));
  w.Text("mon_thousands_sep", w.Item(MonetaryThousandsSeparator));
  w.Plain("mon_grouping " + Grouping(w));
  // Item 92 is the plus sign for where one is asked for; the positive
  // currency formats of item 75 show none, and glibc would put it before
  // every amount that is not negative.
  w.Text("positive_sign", u"");
  w.Text("negative_sign", w.Item(NegativeSign));
  int32_t digits = w.Number(CurrencyDecimals);
  if (digits < 0 || digits > 9) {
    w.Note("frac_digits (item 76): " + std::to_string(digits) + " written as -1 (not given)");
    digits = -1;
  }
  w.NumberLine("int_frac_digits", digits);
  w.NumberLine("frac_digits", digits);
  int32_t positive = w.Number(CurrencyFormat);
  if (positive < 0 || positive > 3) {
    w.Note("p_cs_precedes (item 75): " + std::to_string(positive) + " is no format; 0 written");
    positive = 0;
  }
  int32_t negative = w.Number(NegativeCurrencyFormat);
  if (negative < 0 || negative > 15) {
    w.Note("n_cs_precedes (item 83): " + std::to_string(negative) + " is no format; 1 written");
    negative = 1;
  }
  const GlibcCurrencyLayout& p = glibcCurrencyLayouts[positive];
  const GlibcCurrencyLayout& n = glibcNegCurrencyLayouts[negative];
  w.NumberLine("p_cs_precedes", p.csPrecedes);
  w.NumberLine("p_sep_by_space", p.sepBySpace);
  w.NumberLine("n_cs_precedes", n.csPrecedes);
  w.NumberLine("n_sep_by_space", n.sepBySpace);
  w.NumberLine("p_sign_posn", p.signPosn);
  w.NumberLine("n_sign_posn", n.signPosn);
  // The three letters of int_curr_symbol never touch the number.
  w.NumberLine("int_p_sep_by_space", p.sepBySpace ? p.sepBySpace : 1);
  w.NumberLine("int_n_sep_by_space", n.sepBySpace ? n.sepBySpace : 1);
  w.Plain("END LC_MONETARY");
  w.Plain("");
}

void WriteTime(SourceWriter& w) {
  w.Plain("LC_TIME");
  w.Texts("abday", AbbreviatedDayName, 7);
  w.Texts("day", DayName, 7);
  w.Texts("abmon", AbbreviatedMonthName, 12);
  w.Texts("mon", MonthName, 12);
  const std::u16string pictures[3] = {w.Item(1), w.Item(DatePicture), w.Item(TimePicture)};
  PictureTranslator translate(pictures, w);
  std::u16string dateTime = translate.Field(0);
  std::u16string date = translate.Field(1);
  std::u16string time = translate.Field(2);
  w.Text("d_t_fmt", dateTime);
  w.Text("d_fmt", date);
  w.Text("t_fmt", time);
  w.out() += "am_pm ";
  AppendQuoted(w.out(), w.Item(AmMarker));
  w.out() += ';';
  AppendQuoted(w.out(), w.Item(PmMarker));
  w.out() += '\n';
  // The locale's own picture where its clock has twelve hours; else the
  // form the editor gives %r.
  w.Text("t_fmt_ampm", w.Number(TimeFormat) == 0 ? time : std::u16string(u"%I:%M:%S %p"));
  w.Text("date_fmt", u"%c %Z");
  // Weeks counted from Sunday 1997-11-30; first_weekday 1 is that Sunday.
  int32_t firstDay = w.Number(FirstDayOfWeek);  // 0 = Monday
  if (firstDay < 0 || firstDay > 6) firstDay = 0;
  int32_t rule = w.Number(FirstWeekOfYear);
  int minimalDays = rule == 2 ? 4 : rule == 1 ? 7 : 1;
  w.Plain("week 7;19971130;" + std::to_string(minimalDays));
  w.NumberLine("first_weekday", (firstDay + 1) % 7 + 1);
  w.Plain("END LC_TIME");
  w.Plain("");
}

void WriteMessages(SourceWriter& w, const Copies& copies, const Answers* answers) {
  if (!copies.language.empty() && !answers) return Category(w, "LC_MESSAGES", copies.language);
  Answers english{u"^[+1yY]", u"^[-0nN]", u"yes", u"no"};
  if (!answers) answers = &english;
  w.Plain("LC_MESSAGES");
  w.Text("yesexpr", answers->yesexpr);
  w.Text("noexpr", answers->noexpr);
  if (!answers->yesstr.empty()) w.Text("yesstr", answers->yesstr);
  if (!answers->nostr.empty()) w.Text("nostr", answers->nostr);
  w.Plain("END LC_MESSAGES");
  w.Plain("");
}

void WriteMeasures(SourceWriter& w) {
  bool us = w.Number(MeasurementSystem) == 1;
  w.Plain("LC_PAPER");
  w.NumberLine("height", us ? 279 : 297);
  w.NumberLine("width", us ? 216 : 210);
  w.Plain("END LC_PAPER");
  w.Plain("");
  w.Plain("LC_MEASUREMENT");
  w.NumberLine("measurement", us ? 2 : 1);
  w.Plain("END LC_MEASUREMENT");
  w.Plain("");
}

void WriteAddress(SourceWriter& w) {
  std::u16string language = w.Item(LanguageCode), country = w.Item(CountryCode);
  std::u16string language3 = w.Item(ShortLanguageName), country3 = w.Item(ShortCountryName);
  w.Plain("LC_ADDRESS");
  w.Text("postal_fmt", u"%a%N%f%N%d%N%b%N%s %h %e %r%N%z %T%N%c%N");
  if (!w.Item(CountryName).empty()) w.Text("country_name", w.Item(CountryName));
  if (IsPlainCode(country, u'A', u'Z', 2, 2)) w.Text("country_ab2", country);
  if (IsPlainCode(country3, u'A', u'Z', 3, 3)) w.Text("country_ab3", country3);
  // localedef knows only the codes ISO 3166 assigns to countries: not those
  // it leaves to users (900-999, Kosovo's 983), nor the UN's regions (419).
  const int32_t number = w.Number(kRegionNumericCode);
  if (number > 0 && number < 900 && IsPlainCode(country, u'A', u'Z', 2, 2)) {
    w.NumberLine("country_num", number);
  } else if (number > 0 && number < 1000) {
    w.Note("country_num (item 109): " + std::to_string(number) + " left out: " +
           (number >= 900 ? "not an assigned ISO 3166 code" : "a region, not an ISO 3166 country"));
  }
  if (!w.Item(LanguageName).empty()) w.Text("lang_name", w.Item(LanguageName));
  if (IsPlainCode(language, u'a', u'z', 2, 2)) w.Text("lang_ab", language);
  if (IsPlainCode(language3, u'a', u'z', 3, 3)) w.Text("lang_term", language3);
  w.Plain("END LC_ADDRESS");
  w.Plain("");
}

void WriteTelephone(SourceWriter& w) {
  int32_t code = w.Number(NumericCountryCode);
  w.Plain("LC_TELEPHONE");
  w.Text("tel_int_fmt", u"+%c %a %l");
  w.Text("tel_dom_fmt", u"%A %l");
  if (code > 0) {
    // The North American numbering plan dials 011 abroad; most others 00.
    w.Text("int_select", code == 1 ? u"011" : u"00");
    std::string digits = std::to_string(code);
    w.Text("int_prefix", std::u16string(digits.begin(), digits.end()));
  }
  w.Plain("END LC_TELEPHONE");
  w.Plain("");
}

void WriteIdentification(SourceWriter& w, const std::u16string& name) {
  std::u16string language = w.Item(EnglishLanguageName), country = w.Item(EnglishCountryName);
  std::u16string title = name + u": ";
  title += language.empty() ? u"locale" : language + u" locale";
  if (!country.empty()) title += u" for " + country;
  char date[16] = "";
  std::time_t now = std::time(nullptr);
  if (const std::tm* t = std::gmtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d", t);
  w.Plain("LC_IDENTIFICATION");
  w.Text("title", title);
  w.Text("source", u"taverin locale editor");
  w.Text("language", language);
  w.Text("territory", country);
  w.Text("revision", u"1.0");
  w.Text("date", std::u16string(date, date + strlen(date)));
  for (const char* category : {"LC_IDENTIFICATION", "LC_CTYPE", "LC_COLLATE", "LC_TIME",
                               "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
                               "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT"})
    w.Plain(std::string("category \"i18n:2012\";") + category);
  w.Plain("END LC_IDENTIFICATION");
  w.Plain("");
}

// ---- Files and the compiler ---------------------------------------------------

bool HasCharmap(const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs)
    if (hostFileExists((dir + "/charmaps/UTF-8.gz").c_str()) ||
        hostFileExists((dir + "/charmaps/UTF-8").c_str()))
      return true;
  return false;
}

int Fail(GlibcExport* result, GlibcResult why) {
  result->result = why;
  return 1;
}

}  // namespace

bool IsGlibcLocaleName(const char* name) {
  if (!name || !*name || name[0] == '-' || strlen(name) > static_cast<size_t>(kMaxLocaleName))
    return false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '@' || c == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {

// The source; with fallback, glibc's locales of the same language are not
// copied but stood in for by i18n, iso14651_t1 and their yes/no answers.
std::string WriteSource(LocaleObject locale, std::vector<std::string>* notes,
                        const std::string* fallback, Copies* used) {
  SourceWriter w(locale, notes);
  UniChar* ownName = nullptr;
  std::u16string name;
  if (queryLocaleName(locale, &ownName) == 0 && ownName) {
    name = ownName;
    freeHostMemory(ownName);
    name = name.substr(0, name.find(u' '));
  }
  Copies copies = FindCopies(w.Item(LanguageCode), w.Item(CountryCode));
  if (used) *used = copies;
  Answers answers;
  bool answered = false;
  if (fallback) {
    answered = !copies.language.empty() && ReadAnswers(hostI18nDirs(), copies.language, &answers);
    std::string categories = copies.own.empty() ? "LC_MESSAGES" : "LC_CTYPE, LC_COLLATE, LC_NAME";
    std::string from = copies.own.empty() ? "" : " from i18n and iso14651_t1";
    if (!copies.own.empty()) categories += answered ? " and LC_MESSAGES" : "";
    w.Note(categories + ": built" + from + (answered ? " with the yes/no answers of " + copies.language
                                                      : std::string(" with English yes/no answers")) +
           ", since glibc's " + copies.language + " cannot be copied (" + *fallback + ")");
    copies.own.clear();
  }

  w.Plain("comment_char %");
  w.Plain("escape_char /");
  w.Plain("");
  w.Plain("% The locale " + Utf8(name) + " as the locale editor holds it.");
  w.Plain("");
  WriteIdentification(w, name);
  Category(w, "LC_CTYPE", copies.own.empty() ? "i18n" : copies.own);
  Category(w, "LC_COLLATE", copies.own.empty() ? "iso14651_t1" : copies.own);
  WriteNumeric(w);
  WriteMonetary(w);
  WriteTime(w);
  if (fallback)
    WriteMessages(w, Copies{}, answered ? &answers : nullptr);
  else
    WriteMessages(w, copies, nullptr);
  WriteMeasures(w);
  Category(w, "LC_NAME", copies.own.empty() ? "i18n" : copies.own);
  WriteAddress(w);
  WriteTelephone(w);
  return std::move(w.out());
}

// How localedef ended, for a note.
std::string EndOf(int status) {
  if (status > 128) return "localedef ended by signal " + std::to_string(status - 128);
  return "localedef ended with status " + std::to_string(status);
}

}  // namespace

std::string WriteGlibcSource(LocaleObject locale, std::vector<std::string>* notes) {
  return WriteSource(locale, notes, nullptr, nullptr);
}

GlibcResult CompileGlibcLocale(const std::string& input, const std::string& charmap,
                               const std::string& locpath, const std::string& directory,
                               int* status, std::string* output) {
  *status = -1;
  output->clear();
  std::string localedef = hostFindProgram("localedef");
  if (localedef.empty()) return GlibcResult::NoLocaledef;
  // Compiled beside the old one and put in its place only when complete.
  // A run killed meanwhile left its half-made tree and localedef's output.
  const std::string building = "." + directory + ".";
  for (const std::string& prefix :
       {building, std::string(".localedef-out."), std::string(".localedef-err.")})
    hostRemoveLeftovers(locpath.c_str(), prefix.c_str());
  std::string tree, outPath, errPath;
  if (hostMakeDirs(locpath.c_str()) != 0 ||
      hostCreateTempDir(locpath.c_str(), building.c_str(), &tree) != 0)
    return GlibcResult::WriteFailed;
  if (hostCreateTempFile(locpath.c_str(), ".localedef-out.", &outPath) != 0 ||
      hostCreateTempFile(locpath.c_str(), ".localedef-err.", &errPath) != 0) {
    if (!outPath.empty()) hostDeleteFile(outPath.c_str());
    hostRemoveTree(tree.c_str());
    return GlibcResult::WriteFailed;
  }
  // localedef links each category file to an equal one of the locales
  // beside it, so the locales of one directory share what they can.
  uint32_t rc = hostRunProgram({localedef, "-f", charmap, "-i", input, tree}, outPath.c_str(),
                               errPath.c_str(), status);
  *output = hostReadWholeFile(outPath) + hostReadWholeFile(errPath);
  hostDeleteFile(outPath.c_str());
  hostDeleteFile(errPath.c_str());
  if (rc != 0) {
    hostRemoveTree(tree.c_str());
    return GlibcResult::NoLocaledef;
  }
  // 1 is glibc's "warnings, output made"; 4 and above mean no output.
  bool made = (*status == 0 || *status == 1) && hostFileExists((tree + "/LC_CTYPE").c_str());
  if (!made) {
    hostRemoveTree(tree.c_str());
    return GlibcResult::CompileFailed;
  }
  if (hostReplaceDir(tree.c_str(), (locpath + "/" + directory).c_str()) != 0) {
    hostRemoveTree(tree.c_str());
    return GlibcResult::WriteFailed;
  }
  return GlibcResult::Done;
}

int CreateGlibcLocale(const char* name, GlibcExport* result) {
  GlibcExport local;
  if (!result) result = &local;
  *result = GlibcExport{};
  result->name = name ? name : "";
  if (!result->name.empty() && !IsGlibcLocaleName(name)) return Fail(result, GlibcResult::BadName);

  LocaleObject locale = nullptr;
  if (openLocale(result->name.c_str(), &locale) != 0) return Fail(result, GlibcResult::NoLocale);
  if (result->name.empty()) {
    // The default locale is written under its own name.
    UniChar* own = nullptr;
    if (queryLocaleName(locale, &own) == 0 && own) {
      std::u16string text = own;
      freeHostMemory(own);
      result->name = Ascii(text.substr(0, text.find(u' ')));
    }
    if (!IsGlibcLocaleName(result->name.c_str())) {
      closeLocale(locale);
      return Fail(result, GlibcResult::BadName);
    }
  }
  ExportNameResult named = ExportNamesOf(result->name, locale, &result->names);
  if (named != ExportNameResult::Ok) {
    closeLocale(locale);
    return Fail(result, named == ExportNameResult::NotAModifier ? GlibcResult::BadModifier
                                                                : GlibcResult::BadName);
  }

  if (hostFindProgram("localedef").empty()) {
    closeLocale(locale);
    return Fail(result, GlibcResult::NoLocaledef);
  }
  std::vector<std::string> dirs = hostI18nDirs();
  if (!HasSource(dirs, "i18n") || !HasSource(dirs, "iso14651_t1") || !HasCharmap(dirs)) {
    closeLocale(locale);
    return Fail(result, GlibcResult::NoSources);
  }

  Copies copies;
  std::vector<std::string> notes;
  std::string source = WriteSource(locale, &notes, nullptr, &copies);

  result->locpath = hostRoot() + "/locales";
  result->sourcePath = result->locpath + "/src/" + result->name;
  result->localePath = result->locpath + "/" + result->names.glibc;
  auto writeSource = [&]() {
    if (hostMakeDirs((result->locpath + "/src").c_str()) != 0 ||
        hostReplaceFile(result->sourcePath.c_str(), source.data(), source.size()) != 0)
      return false;
    // A source of another spelling of the name is the one that was replaced.
    result->sourcePath = hostPath(result->sourcePath.c_str());
    return true;
  };
  if (!writeSource()) {
    closeLocale(locale);
    return Fail(result, GlibcResult::WriteFailed);
  }
  int status = -1;
  GlibcResult compiled = CompileGlibcLocale(result->sourcePath, "UTF-8", result->locpath,
                                            result->names.glibc, &status, &result->output);
  if (compiled == GlibcResult::CompileFailed &&
      (!copies.own.empty() || !copies.language.empty())) {
    // localedef cannot copy some of glibc's own locales (it dies copying
    // ko_KR): the categories it would copy are built without them.
    const std::string first = EndOf(status);
    const int firstStatus = status;
    std::vector<std::string> firstNotes = std::move(notes);
    const std::string firstSource = std::move(source), firstOutput = result->output;
    notes.clear();
    source = WriteSource(locale, &notes, &first, nullptr);
    if (!writeSource()) {
      closeLocale(locale);
      return Fail(result, GlibcResult::WriteFailed);
    }
    compiled = CompileGlibcLocale(result->sourcePath, "UTF-8", result->locpath,
                                  result->names.glibc, &status, &result->output);
    if (compiled == GlibcResult::CompileFailed) {
      // Not the copy, then: what the user sees is the locale as written.
      notes = std::move(firstNotes);
      source = firstSource;
      result->output = firstOutput;
      status = firstStatus;
      writeSource();
    }
  }
  closeLocale(locale);
  result->notes = std::move(notes);
  result->status = status;
  if (compiled != GlibcResult::Done) return Fail(result, compiled);
  // Earlier versions named the directory <name>.UTF-8; glibc would find that
  // one first under that spelling.
  std::string older = result->locpath + "/" + result->name + ".UTF-8";
  if (older != result->localePath && hostFileExists((older + "/LC_CTYPE").c_str()))
    hostRemoveTree(older.c_str());
  return 0;
}

const char* GlibcResultText(GlibcResult result) {
  switch (result) {
    case GlibcResult::Done: return "compiled";
    case GlibcResult::BadName:
      return "the name may hold only ASCII letters, digits, \"_\", \"@\" and \"-\", "
             "and may not begin with \"-\"";
    case GlibcResult::BadModifier:
      return "a name that is not of the form ll_CC (de_DE) becomes a modifier "
             "(de_DE.UTF-8@name) and may then hold only ASCII letters and digits";
    case GlibcResult::NoLocale: return "the locale cannot be opened";
    case GlibcResult::NoLocaledef:
      return "localedef was not found on PATH; install the Debian package libc-bin";
    case GlibcResult::NoSources:
      return "glibc's locale sources are missing; install the Debian package locales";
    case GlibcResult::WriteFailed: return "the locale cannot be written below the host root";
    case GlibcResult::CompileFailed:
      return "localedef failed; the locale compiled before is unchanged";
  }
  return "";
}
