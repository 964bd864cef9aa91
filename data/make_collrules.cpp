// Builds the collation rules data file "taverin.dat" from ICU's CLDR
// tailorings: for every language of the system locales and of the
// collation list of the language module (Chinese by country) the tailoring
// is translated into java.text.RuleBasedCollator's syntax. Settings Java
// has no syntax for (script order, upper case first, ignored variable
// characters) are left out; tailorings that still cannot be expressed
// (contexts, most special reset positions, resets to characters the Java
// root rules lack, rules beyond a Java string constant) get no section.
// Every section written has been accepted by the JDK's RuleBasedCollator
// (the checker CheckRules.java runs on the candidates).
//
//   make_collrules <output taverin.dat> <CheckRules.java> [<taverin.res>]
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"

namespace {

struct Source {
  std::string key;     // lower case, as the program looks it up
  std::string locale;  // the ICU locale whose tailoring it takes
};

std::u32string toCodePoints(const UChar* s, int32_t n) {
  std::u32string out;
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U16_NEXT(s, i, n, c);
    out += static_cast<char32_t>(c);
  }
  return out;
}

std::u16string rulesOf(const std::string& locale) {
  UErrorCode err = U_ZERO_ERROR;
  UCollator* coll = ucol_open(locale.c_str(), &err);
  if (U_FAILURE(err)) return {};
  int32_t length = 0;
  const UChar* rules = ucol_getRules(coll, &length);
  std::u16string r(reinterpret_cast<const char16_t*>(rules), static_cast<size_t>(length));
  ucol_close(coll);
  return r;
}

// Translates ICU's rule syntax into Java's.
class Translator {
 public:
  explicit Translator(int depth = 0) : depth_(depth) {}

  bool run(const std::u16string& icuRules) {
    in_ = toCodePoints(reinterpret_cast<const UChar*>(icuRules.data()),
                       static_cast<int32_t>(icuRules.size()));
    pos_ = 0;
    while (true) {
      skipSpace();
      if (pos_ >= in_.size()) return true;
      char32_t c = in_[pos_];
      if (c == U'[') {
        if (!option()) return false;
      } else if (c == U'&') {
        ++pos_;
        skipSpace();
        if (pos_ < in_.size() && in_[pos_] == U'[') {
          if (!beforeReset()) return false;
          continue;
        }
        std::u32string text;
        if (!string(&text)) return false;
        out_ += u"&";
        emit(text);
      } else if (c == U'<' || c == U'=') {
        if (!relation()) return false;
      } else {
        return fail("unexpected character");
      }
    }
  }

  const std::u16string& java() const { return out_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  static bool isSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0x200E || c == 0x200F ||
           c == 0x2028 || c == 0x2029;
  }
  static bool isSyntax(char32_t c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
  }

  void skipSpace() {
    while (pos_ < in_.size()) {
      if (isSpace(in_[pos_])) {
        ++pos_;
      } else if (in_[pos_] == U'#') {
        while (pos_ < in_.size() && in_[pos_] != U'\n' && in_[pos_] != U'\r') ++pos_;
      } else {
        break;
      }
    }
  }

  bool hex(size_t digits, char32_t* value) {
    char32_t v = 0;
    for (size_t k = 0; k < digits; ++k) {
      if (pos_ >= in_.size()) return false;
      char32_t c = in_[pos_++];
      int d = (c >= U'0' && c <= U'9')   ? static_cast<int>(c - U'0')
              : (c >= U'a' && c <= U'f') ? static_cast<int>(c - U'a' + 10)
              : (c >= U'A' && c <= U'F') ? static_cast<int>(c - U'A' + 10)
                                         : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<char32_t>(d);
    }
    *value = v;
    return true;
  }

  bool escape(std::u32string* text) {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return fail("dangling escape");
    char32_t c = in_[pos_++];
    char32_t v = 0;
    if (c == U'u') {
      if (!hex(4, &v)) return fail("bad \\u escape");
    } else if (c == U'U') {
      if (!hex(8, &v)) return fail("bad \\U escape");
    } else if (c == U'x' && pos_ < in_.size() && in_[pos_] == U'{') {
      ++pos_;
      while (pos_ < in_.size() && in_[pos_] != U'}') {
        char32_t d = 0;
        if (!hex(1, &d)) return fail("bad \\x escape");
        v = v * 16 + d;
      }
      ++pos_;
    } else if (c == U'x') {
      if (!hex(2, &v)) return fail("bad \\x escape");
    } else if (c == U't') {
      v = 9;
    } else if (c == U'n') {
      v = 10;
    } else if (c == U'r') {
      v = 13;
    } else {
      v = c;
    }
    *text += v;
    return true;
  }

  // A string of characters: plain ones, quoted runs ('' is a quote) and
  // escapes; it ends at white space or an unquoted syntax character.
  bool string(std::u32string* text) {
    skipSpace();
    text->clear();
    while (pos_ < in_.size()) {
      char32_t c = in_[pos_];
      if (c == U'\'') {
        ++pos_;
        if (pos_ < in_.size() && in_[pos_] == U'\'') {
          *text += U'\'';
          ++pos_;
          continue;
        }
        while (true) {
          if (pos_ >= in_.size()) return fail("unterminated quote");
          char32_t q = in_[pos_++];
          if (q == U'\'') {
            if (pos_ < in_.size() && in_[pos_] == U'\'') {
              *text += U'\'';
              ++pos_;
              continue;
            }
            break;
          }
          *text += q;
        }
      } else if (c == U'\\') {
        if (!escape(text)) return false;
      } else if (isSpace(c) || isSyntax(c)) {
        break;
      } else {
        *text += c;
        ++pos_;
      }
    }
    if (text->empty()) return fail("empty string");
    return true;
  }

  // Java reads white space and punctuation as syntax; such a character is
  // quoted by itself ('x' takes the character after the quote literally).
  void emit(const std::u32string& text) {
    for (char32_t c : text) {
      if (c < 0x80 && (isSpace(c) || isSyntax(c))) {
        out_ += u'\'';
        out_ += static_cast<char16_t>(c);
        out_ += u'\'';
      } else if (c >= 0x10000) {
        out_ += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out_ += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        out_ += static_cast<char16_t>(c);
      }
    }
  }

  // "&[before 1]x": Java has no such reset. Its root rules hold the Latin
  // alphabet as "<a,A<b,B ... <z,Z", and a rule reset to a letter's capital
  // goes in after both of its cases, so the reset becomes the capital of
  // the last letter of a to z that sorts before x in the root order. That
  // covers the tailorings that put letters at the end of the alphabet
  // ("[before 1]" of a letter after z) or before a letter (Turkish dotless
  // i before i); other positions have no Java form.
  bool beforeReset() {
    size_t close = pos_;
    while (close < in_.size() && in_[close] != U']') ++close;
    std::string option;
    for (size_t k = pos_ + 1; k < close; ++k) option += static_cast<char>(in_[k] & 0x7F);
    if (close >= in_.size() || option != "before 1") return fail("special reset position");
    pos_ = close + 1;
    std::u32string text;
    if (!string(&text)) return false;
    UErrorCode err = U_ZERO_ERROR;
    UCollator* root = ucol_open("", &err);
    if (U_FAILURE(err)) return fail("no root collator");
    ucol_setStrength(root, UCOL_PRIMARY);
    std::u16string target;
    for (char32_t c : text) {
      if (c >= 0x10000) return fail("special reset position");
      target += static_cast<char16_t>(c);
    }
    char16_t before = 0;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter)
      if (ucol_strcoll(root, &letter, 1, reinterpret_cast<const UChar*>(target.data()),
                       static_cast<int32_t>(target.size())) == UCOL_LESS)
        before = letter;
    ucol_close(root);
    if (before == 0) return fail("special reset position before a");
    out_ += u"&";
    out_ += static_cast<char16_t>(before - u'a' + u'A');
    return true;
  }

  bool relation() {
    std::u16string op;
    if (in_[pos_] == U'=') {
      op = u"=";
      ++pos_;
    } else {
      size_t n = 0;
      while (pos_ < in_.size() && in_[pos_] == U'<') ++n, ++pos_;
      if (n == 1) op = u"<";
      else if (n == 2) op = u";";
      else if (n == 3) op = u",";
      else return fail("quaternary relation");
    }
    if (pos_ < in_.size() && in_[pos_] == U'*') {
      ++pos_;
      return starred(op);
    }
    std::u32string text;
    if (!string(&text)) return false;
    skipSpace();
    if (pos_ < in_.size() && in_[pos_] == U'|') return fail("context before a character");
    out_ += op;
    emit(text);
    if (pos_ < in_.size() && in_[pos_] == U'/') {
      ++pos_;
      std::u32string extension;
      if (!string(&extension)) return false;
      out_ += u"/";
      emit(extension);
    }
    return true;
  }

  // "<*abc-f": one relation per character, ranges expanded.
  bool starred(const std::u16string& op) {
    std::u32string chars, part;
    if (!string(&part)) return false;
    chars = part;
    while (pos_ < in_.size() && in_[pos_] == U'-') {
      ++pos_;
      if (!string(&part)) return false;
      char32_t from = chars.back(), to = part.front();
      if (to < from || to - from > 20000) return fail("bad range");
      for (char32_t c = from + 1; c <= to; ++c) chars += c;
      chars += part.substr(1);
    }
    for (char32_t c : chars) {
      out_ += op;
      emit(std::u32string(1, c));
    }
    return true;
  }

  bool option() {
    size_t start = ++pos_;
    int depth = 1;
    while (pos_ < in_.size() && depth > 0) {
      if (in_[pos_] == U'[') ++depth;
      else if (in_[pos_] == U']') --depth;
      ++pos_;
    }
    if (depth) return fail("unterminated option");
    std::u32string body32 = in_.substr(start, pos_ - start - 1);
    std::string body;
    for (char32_t c : body32) body += c < 0x80 ? static_cast<char>(c) : '?';
    std::string word = body.substr(0, body.find(' '));
    std::string arg = body.find(' ') == std::string::npos ? "" : body.substr(body.find(' ') + 1);
    if (word == "backwards" && arg == "2") {
      out_ += u"@";
      return true;
    }
    // No effect on the order the Java collator produces.
    if (word == "normalization" || word == "optimize" || word == "suppressContractions")
      return true;
    // Settings the Java rules have no syntax for; the letters' own order,
    // which the rules carry, is kept without them: the order of scripts
    // against each other, upper case first, and variable characters
    // ignored (Java never ignores them).
    if (word == "reorder" || word == "caseFirst" || word == "alternate") return true;
    if (word == "import") {
      if (depth_ > 8) return fail("import too deep");
      char id[ULOC_FULLNAME_CAPACITY] = {};
      UErrorCode err = U_ZERO_ERROR;
      uloc_forLanguageTag(arg.c_str(), id, sizeof id, nullptr, &err);
      if (U_FAILURE(err)) return fail("bad import");
      Translator sub(depth_ + 1);
      if (!sub.run(rulesOf(id))) return fail("import: " + sub.error());
      out_ += sub.java();
      return true;
    }
    return fail("option [" + word + "]");
  }

  int depth_;
  std::u32string in_;
  size_t pos_ = 0;
  std::u16string out_;
  std::string error_;
};

// Java keeps string constants below 65536 bytes of modified UTF-8.
size_t modifiedUtf8Length(const std::u16string& s) {
  size_t n = 0;
  for (char16_t c : s) n += (c >= 1 && c < 0x80) ? 1 : (c < 0x800 ? 2 : 3);
  return n;
}

std::string javaEscape(char16_t c) {
  if (c == u'"' || c == u'\\') return std::string("\\") + static_cast<char>(c);
  if (c >= 0x20 && c <= 0x7E) return std::string(1, static_cast<char>(c));
  char buf[8];
  snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
  return buf;
}

// The section: "\t\t\"...\"" lines joined with "+", CR LF line ends.
std::string sectionText(const std::u16string& rules) {
  std::vector<std::string> lines(1);
  for (char16_t c : rules) {
    std::string e = javaEscape(c);
    if (lines.back().size() + e.size() > 72) lines.emplace_back();
    lines.back() += e;
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += "\t\t\"" + lines[i] + "\"";
    text += i + 1 < lines.size() ? " +\r\n" : "\r\n";
  }
  return text;
}

std::string hexUnits(const std::u16string& s) {
  std::string out;
  char buf[8];
  for (char16_t c : s) {
    snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

// The collation codes of the language module's collation list (list 2001,
// pairs of display text and code; "!!" has no code).
std::set<std::string> collationListCodes(const std::string& resourceFile) {
  std::set<std::string> codes;
  std::ifstream in(resourceFile);
  std::string line;
  bool inList = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inList = line.rfind("[list 2001]", 0) == 0;
      continue;
    }
    if (!inList) continue;
    // "display text" "code"
    size_t end = line.rfind('"');
    if (end == std::string::npos || end == 0) continue;
    size_t begin = line.rfind('"', end - 1);
    if (begin == std::string::npos) continue;
    std::string code = line.substr(begin + 1, end - begin - 1);
    if (!code.empty() && code != "!!") codes.insert(code);
  }
  return codes;
}

std::vector<Source> systemLanguages(const std::set<std::string>& listed) {
  std::set<std::string> languages;
  for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
    const char* id = uloc_getAvailable(i);
    char country[ULOC_COUNTRY_CAPACITY] = {}, language[ULOC_LANG_CAPACITY] = {};
    UErrorCode err = U_ZERO_ERROR;
    uloc_getCountry(id, country, sizeof country, &err);
    uloc_getLanguage(id, language, sizeof language, &err);
    if (U_SUCCESS(err) && *country && *language) languages.insert(language);
  }
  for (const std::string& code : listed)
    if (code.find('_') == std::string::npos) languages.insert(code);
  std::vector<Source> sources;
  for (const std::string& l : languages) {
    if (l == "zh") continue;
    sources.push_back({l, l});
  }
  sources.push_back({"zh_cn", "zh_Hans_CN"});
  sources.push_back({"zh_tw", "zh_Hant_TW"});
  sources.push_back({"zh_hk", "zh_Hant_HK"});
  return sources;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: %s <output taverin.dat> <CheckRules.java> [<taverin.res>]\n",
            argv[0]);
    return 2;
  }
  std::string output = argv[1], checker = argv[2];
  std::vector<Source> sources =
      systemLanguages(argc == 4 ? collationListCodes(argv[3]) : std::set<std::string>{});

  std::map<std::string, std::u16string> candidates;
  for (const Source& s : sources) {
    std::u16string icu = rulesOf(s.locale);
    if (icu.empty()) continue;
    Translator t;
    if (!t.run(icu)) {
      fprintf(stderr, "%-6s no section: %s\n", s.key.c_str(), t.error().c_str());
      continue;
    }
    if (t.java().empty()) continue;
    if (modifiedUtf8Length(t.java()) > 65535) {
      fprintf(stderr, "%-6s no section: too long for a Java string constant\n", s.key.c_str());
      continue;
    }
    candidates[s.key] = t.java();
  }

  // The JDK decides what its collator accepts.
  std::string listPath = output + ".candidates";
  std::string acceptedPath = output + ".accepted";
  {
    std::ofstream list(listPath, std::ios::binary);
    for (const auto& [key, rules] : candidates) list << key << ' ' << hexUnits(rules) << '\n';
  }
  int status = -1;
  uint32_t rc = hostRunProgram({"java", checker, listPath}, acceptedPath.c_str(), nullptr, &status);
  if (rc != 0 || status != 0) {
    fprintf(stderr, "the rules checker could not run (java on PATH?)\n");
    return 1;
  }
  std::set<std::string> accepted;
  {
    std::ifstream in(acceptedPath);
    std::string key;
    while (in >> key) accepted.insert(key);
  }
  remove(listPath.c_str());
  remove(acceptedPath.c_str());
  for (const auto& [key, rules] : candidates)
    if (!accepted.count(key)) fprintf(stderr, "%-6s no section: rejected by RuleBasedCollator\n", key.c_str());

  // A key matches every list that contains it, and the first match wins:
  // shorter keys come first, and a language without rules that another
  // list contains gets an empty section of its own.
  std::vector<std::string> keys;
  for (const Source& s : sources) {
    bool hasRules = accepted.count(s.key) > 0;
    bool shadowed = false;
    for (const std::string& other : accepted)
      if (other != s.key && other.find(s.key) != std::string::npos) shadowed = true;
    if (hasRules || shadowed) keys.push_back(s.key);
  }
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });

  std::ostringstream out;
  out << "// Collation rules for java.text.RuleBasedCollator, one section per language\r\n"
      << "// (Chinese by country), translated from the CLDR tailorings of ICU "
      << U_ICU_VERSION << ".\r\n"
      << "// Written by data/make_collrules; languages without a section use the root rules.\r\n";
  for (const std::string& key : keys) {
    out << "\r\n[lang=" << key << "\r\n[begin]\r\n";
    auto it = candidates.find(key);
    if (accepted.count(key) && it != candidates.end()) out << sectionText(it->second);
    out << "[end]\r\n";
  }
  std::string data = out.str();
  std::ofstream file(output, std::ios::binary);
  file << data;
  file.close();
  if (!file) {
    fprintf(stderr, "cannot write %s\n", output.c_str());
    return 1;
  }
  fprintf(stderr, "%zu sections written to %s\n", keys.size(), output.c_str());
  return 0;
}
