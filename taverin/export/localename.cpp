/*
 * Finds the name an open locale goes by in ICU and on a JVM, together with its parts and a
 * matching LANG value. OutsideNameOf reads the locale's own name and its base, then tries three
 * sources in turn: the base's spelling, the own name if it already has the right form, and last
 * the names ExportNamesOf builds for glibc. The result is cleared at the start and filled along
 * the way, so after false it may hold some fields and must not be used.
 */
#include "taverin/export/localename.h"

#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/export/names.h"

namespace {

bool Lower(char c) { return c >= 'a' && c <= 'z'; }
bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

bool IsLanguage(const std::string& s) {
  if (s.size() < 2 || s.size() > 3) return false;
  for (char c : s)
    if (!Lower(c)) return false;
  return true;
}

bool IsScript(const std::string& s) {
  return s.size() == 4 && Upper(s[0]) && Lower(s[1]) && Lower(s[2]) && Lower(s[3]);
}

// Two capitals, or three digits (es_419).
bool IsTerritory(const std::string& s) {
  if (s.size() == 2) return Upper(s[0]) && Upper(s[1]);
  return s.size() == 3 && Digit(s[0]) && Digit(s[1]) && Digit(s[2]);
}

// Empty parts are kept: "de__DE" gives "de", "" and "DE", and the empty middle part then fails
// IsScript.
std::vector<std::string> Parts(const std::string& name) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t bar = name.find('_', at);
    parts.push_back(name.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) return parts;
    at = bar + 1;
  }
}

// language_territory or language_Script_territory.
bool ReadKept(const std::string& name, OutsideName* out) {
  // Nothing is stored until the whole name fits, so a failed try on the base leaves the result
  // clean for the next try on the name.
  std::vector<std::string> p = Parts(name);
  if (p.size() == 2 && IsLanguage(p[0]) && IsTerritory(p[1])) {
    out->language = p[0];
    out->territory = p[1];
    return true;
  }
  if (p.size() == 3 && IsLanguage(p[0]) && IsScript(p[1]) && IsTerritory(p[2])) {
    out->language = p[0];
    out->script = p[1];
    out->territory = p[2];
    return true;
  }
  return false;
}

// The text when every unit is ASCII; empty otherwise.
std::string Ascii(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c == 0 || c >= 0x80) return {};
    out += static_cast<char>(c);
  }
  return out;
}

std::string Item(LocaleObject locale, int item) {
  const UniChar* value = localeItemTable.peekLocaleItem(localeDataHandle(locale), item);
  return value ? Ascii(value) : std::string();
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = Upper(a[i]) ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = Upper(b[i]) ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool OutsideNameOf(LocaleObject locale, OutsideName* out) {
  *out = OutsideName{};
  UniChar* own = nullptr;
  if (queryLocaleName(locale, &own) != 0 || !own) return false;
  // Copied first, because the host's buffer is freed on the next line. Only the text before the
  // first space counts as the name; without a space, find gives npos and substr keeps it all.
  std::u16string text = own;
  freeHostMemory(own);
  out->name = Ascii(text.substr(0, text.find(u' ')));
  out->base = Item(locale, LocaleName);
  if (out->name.empty() || out->base.empty()) return false;

  // The system locale itself, or a user locale in its place: the base's
  // spelling.
  if (SameIgnoringCase(out->name, out->base) && ReadKept(out->base, out)) {
    out->icu = out->base;
  } else if (ReadKept(out->name, out) && out->script.empty()) {
    out->icu = out->name;
  } else {
    // The glibc export's names, so that a program taking its locale from
    // LANG finds the bundle and the provider under the same name.
    const std::string name = out->name, base = out->base;
    *out = OutsideName{};
    // The reset before this line also drops parts ReadKept stored for a name with a script. Such a
    // name over a different base ends in false, since ExportNamesOf takes no "_" in a modifier.
    out->name = name;
    out->base = base;
    ExportNames names;
    if (ExportNamesOf(name, locale, &names) != ExportNameResult::Ok || names.territory.empty())
      return false;
    out->language = names.language;
    out->territory = names.territory;
    out->variant = names.javaVariant;
    out->icu = names.icu;
  }
  out->baseIcu = icuLocaleOfSystem(out->base.c_str());
  if (out->baseIcu.empty()) out->baseIcu = out->base;
  out->lang = out->language + "_" + out->territory + ".UTF-8";
  if (!out->variant.empty()) {
    out->lang += '@';
    // The variant comes in capitals and the modifier is lower case: MEINDE for de_DE gives
    // "de_DE.UTF-8@meinde".
    for (char c : out->variant) out->lang += Upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return true;
}
