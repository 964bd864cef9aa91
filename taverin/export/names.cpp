/*
 * Builds the spellings of one locale name for glibc, LANG, ICU and Java from a single set of
 * parts. ExportNamesOf reads the language and base items and passes them to ExportNamesFor, which
 * either splits a plain name or turns any other into a modifier. The spellings are put together
 * only after that choice, so they agree with each other.
 */
#include "taverin/export/names.h"

#include "taverin/common/items.h"

namespace {

// True for empty text, so callers check the length as well.
bool AllIn(const std::string& text, char low, char high) {
  for (char c : text)
    if (c < low || c > high) return false;
  return true;
}

bool IsLanguage(const std::string& code) {
  return code.size() >= 2 && code.size() <= 3 && AllIn(code, 'a', 'z');
}

bool IsTerritory(const std::string& code) {
  return (code.size() == 2 && AllIn(code, 'A', 'Z')) || (code.size() == 3 && AllIn(code, '0', '9'));
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// ASCII of an item; anything else makes it no code.
std::string ItemText(LocaleObject locale, int item) {
  const UniChar* value = localeItemTable.peekLocaleItem(localeDataHandle(locale), item);
  std::string out;
  for (; value && *value; ++value) {
    if (*value >= 0x80) return {};
    out += static_cast<char>(*value);
  }
  return out;
}

}  // namespace

bool IsPlainLocaleName(const std::string& name) {
  // Splits at the first "_" only: "de_DE_X" leaves "DE_X", which is no territory.
  size_t bar = name.find('_');
  return bar != std::string::npos && IsLanguage(name.substr(0, bar)) &&
         IsTerritory(name.substr(bar + 1));
}

ExportNameResult ExportNamesFor(const std::string& name, const std::string& language,
                                const std::string& base, ExportNames* names) {
  // Filled apart and copied out only on success, so a failure leaves the caller's names as they
  // were.
  ExportNames n;
  if (IsPlainLocaleName(name)) {
    size_t bar = name.find('_');
    n.language = name.substr(0, bar);
    n.territory = name.substr(bar + 1);
  } else {
    // glibc ends a modifier at nothing, ICU at a "." and splits variants at
    // "_": letters and digits mean the same to all three.
    if (name.empty()) return ExportNameResult::NotAModifier;
    for (char c : name) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!ok) return ExportNameResult::NotAModifier;
    }
    // Case is lost here: "meinDE" and "MEINDE" both become "meinde", and so get the same names
    // over the same language and territory.
    for (char c : name) n.modifier += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Without a "_" the bar is npos and substr returns the whole base, so "C" is tried as a
    // language and fails; the language must then come from the item.
    size_t bar = base.find('_');
    std::string baseLanguage = base.substr(0, bar);
    if (IsLanguage(language))
      n.language = language;
    else if (IsLanguage(baseLanguage))
      n.language = baseLanguage;
    else
      return ExportNameResult::NoLanguage;
    // The C locale has no territory; its names are then en.utf8@c, en__C.
    if (bar != std::string::npos && IsTerritory(base.substr(bar + 1)))
      n.territory = base.substr(bar + 1);
  }
  std::string stem = n.territory.empty() ? n.language : n.language + "_" + n.territory;
  std::string at = n.modifier.empty() ? "" : "@" + n.modifier;
  n.glibc = stem + ".utf8" + at;
  n.variable = stem + ".UTF-8" + at;
  // ICU's name below keeps the place of a missing territory: "en" with modifier "c" becomes
  // "en__C", so that the variant is not taken for a country.
  n.javaVariant = Upper(n.modifier);
  if (n.modifier.empty())
    n.icu = stem;
  else
    n.icu = n.language + "_" + n.territory + "_" + n.javaVariant;
  n.javaLanguage = n.language;
  n.javaCountry = n.territory;
  if (names) *names = n;
  return ExportNameResult::Ok;
}

ExportNameResult ExportNamesOf(const std::string& name, LocaleObject locale,
                               ExportNames* names) {
  return ExportNamesFor(name, ItemText(locale, LanguageCode), ItemText(locale, LocaleName),
                        names);
}
