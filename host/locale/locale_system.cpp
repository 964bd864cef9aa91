// System locales: the catalogue of names, recorded at build time through
// ICU (gen/locale_gen.cpp) and taken from there when the library runs on
// that ICU, else walked at first use; and the items of each locale, derived
// from CLDR through ICU when it is first opened (locale_derive.cpp). Cached
// for the host's life. Rules: locale_items.md.
#include <unicode/uversion.h>

#include <cstring>
#include <iterator>
#include <map>

#include "host/kernel/lifecycle.h"
#include "host/locale/locale_internal.h"

namespace {

std::u16string ascii(const char* s) {
  std::u16string out;
  for (; *s; ++s) out += static_cast<char16_t>(static_cast<unsigned char>(*s));
  return out;
}

// Fixed arrays rather than pointers, so that the tables need no relocation
// when the program is loaded.
struct BuiltLocale {
  char name[16];
  char icuName[24];
  uint32_t lcid;
  int32_t regionNumeric;
};

// kBuiltIcuVersion, kBuiltCatalogue.
#include "system_locales.inc"

bool builtForThisIcu() {
  static const bool same = [] {
    UVersionInfo running;
    u_getVersion(running);
    return memcmp(running, kBuiltIcuVersion, sizeof running) == 0;
  }();
  return same;
}

struct Catalogue {
  std::vector<SystemLocale> list;
  std::map<std::u16string, int> byFoldedName;
};

// Walking ICU's locale list costs more than the rest of a batch run, so the
// build does it; another ICU may list other locales, so then it is redone.
Catalogue buildCatalogue() {
  Catalogue cat;
  cat.list = builtSystemCatalogue();
  if (cat.list.empty()) cat.list = computeSystemCatalogue();
  for (size_t i = 0; i < cat.list.size(); ++i)
    cat.byFoldedName[foldName(ascii(cat.list[i].name.c_str()))] = static_cast<int>(i);
  return cat;
}

const Catalogue& catalogue() {
  static const Catalogue cat = buildCatalogue();
  return cat;
}

struct Cache {
  std::vector<LocaleData> data;
};
Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

const std::vector<SystemLocale>& systemLocales() { return catalogue().list; }

std::vector<SystemLocale> builtSystemCatalogue() {
  std::vector<SystemLocale> list;
  if (!builtForThisIcu()) return list;
  list.reserve(std::size(kBuiltCatalogue));
  for (const BuiltLocale& b : kBuiltCatalogue)
    list.push_back({b.name, b.icuName, b.lcid, b.regionNumeric});
  return list;
}

int findSystemLocale(const std::u16string& name) {
  const auto& map = catalogue().byFoldedName;
  auto it = map.find(foldName(name));
  return it == map.end() ? -1 : it->second;
}

LocaleData systemLocaleData(int index) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  auto& c = cache();
  if (c.data.size() != systemLocales().size()) c.data.resize(systemLocales().size());
  if (LocaleData d = c.data[index]) return d;
  std::array<std::u16string, kSlotCount> values;
  deriveSystemLocale(systemLocales()[index], values);
  auto data = std::make_shared<LocaleDataRec>();
  data->name = ascii(systemLocales()[index].name.c_str());
  data->identity = systemIdentity(index);
  data->setAll(std::move(values));
  c.data[index] = data;
  return data;
}

void localeDropSystemCache() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  cache().data.clear();
}

namespace {
[[maybe_unused]] const bool kSystemCacheReleased = hostAtEnd(localeDropSystemCache);
}  // namespace
