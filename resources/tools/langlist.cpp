// Prints the language and collation lists of the resource modules from ICU.
// resources/tools/update_lists.sh builds it and puts its output into every
// language module.
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

std::string displayLanguage(const char* code, const char* in) {
  UChar buf[128];
  UErrorCode ec = U_ZERO_ERROR;
  int32_t n = uloc_getDisplayLanguage(code, in, buf, 128, &ec);
  if (U_FAILURE(ec)) return code;
  char out[512];
  int32_t len = 0;
  ec = U_ZERO_ERROR;
  u_strToUTF8(out, sizeof out, &len, buf, n, &ec);
  std::string s(out, len);
  // ICU gives German names capitalised already; English ones too. Keep a
  // capital first letter for languages whose own rules lower-case it.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
  return s;
}

void quote(const std::string& s) {
  std::putchar('"');
  for (char ch : s) {
    if (ch == '"' || ch == '\\') std::putchar('\\');
    std::putchar(ch);
  }
  std::putchar('"');
}

}  // namespace

int main(int argc, char** argv) {
  const char* in = argc > 1 ? argv[1] : "en";
  std::set<std::string> langs{"en"};  // "C" counts as English
  for (int32_t i = 0, n = uloc_countAvailable(); i < n; ++i) {
    const char* id = uloc_getAvailable(i);
    char lang[16], country[16];
    UErrorCode ec = U_ZERO_ERROR;
    uloc_getLanguage(id, lang, sizeof lang, &ec);
    uloc_getCountry(id, country, sizeof country, &ec);
    if (U_FAILURE(ec) || !lang[0] || !country[0]) continue;
    uint32_t lcid = uloc_getLCID(id);
    if (lcid == 0 || (lcid >> 10) == 0) continue;
    langs.insert(lang);
  }

  // Sorted by the display text in the display language's own order, as a
  // user scans the list.
  UErrorCode ec = U_ZERO_ERROR;
  UCollator* order = ucol_open(in, &ec);
  auto before = [order](const std::string& a, const std::string& b) {
    UErrorCode e = U_ZERO_ERROR;
    return ucol_strcollUTF8(order, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &e) ==
           UCOL_LESS;
  };
  std::multimap<std::string, std::string, decltype(before)> byName(before);
  for (const auto& l : langs) byName.emplace(displayLanguage(l.c_str(), in), l);

  std::printf("[list 2000]\n");
  for (const auto& [name, code] : byName) {
    quote(code);
    std::printf(" ");
    quote(name);
    std::printf("\n");
  }
  std::printf("\n[list 2001]\n");
  bool de = std::strcmp(in, "de") == 0;
  quote(de ? "Standardsortierung" : "Default collation");
  std::printf(" \"!!\"\n");
  // Every language of the system locales has an entry, because a locale's
  // collation starts as its language code; languages without rules of their
  // own sort in the root order. Chinese goes by country, or names it itself.
  for (const auto& [name, code] : byName) {
    if (code == "zh") {
      quote(name + (de ? " (nach Land)" : " (by country)"));
      std::printf(" \"zh\"\n");
      quote(name + (de ? " (Volksrepublik China)" : " (People's Republic of China)"));
      std::printf(" \"zh_cn\"\n");
      quote(name + (de ? " (Hongkong)" : " (Hong Kong)"));
      std::printf(" \"zh_hk\"\n");
      quote(name + " (Taiwan)");
      std::printf(" \"zh_tw\"\n");
      continue;
    }
    quote(name);
    std::printf(" ");
    quote(code);
    std::printf("\n");
  }
  ucol_close(order);
  return 0;
}
