// System locales: the catalogue of names and the items of each locale,
// both recorded at build time from CLDR through ICU (gen/locale_gen.cpp)
// and taken from there when the library runs on that ICU; on another ICU
// the catalogue is walked and a locale derived (locale_derive.cpp) at first
// use. Cached per process. Rules: locale_items.md.
#include <unicode/uversion.h>

#include <cstring>
#include <iterator>
#include <map>

#include "host/locale_internal.h"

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

// kBuiltIcuVersion, kBuiltCatalogue; kBuiltSlots (per locale, slots 1 on:
// an index into kBuiltStrings), kBuiltStrings (offset into kBuiltUnits << 8
// | length), kBuiltUnits.
#include "system_locales.inc"

static_assert(std::size(kBuiltSlots) == std::size(kBuiltCatalogue));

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

bool builtSystemLocaleItems(int index, std::array<std::u16string, kSlotCount>& out) {
  if (!builtForThisIcu() || index < 0 || static_cast<size_t>(index) >= std::size(kBuiltSlots))
    return false;
  out[0].clear();
  for (int slot = 1; slot < kSlotCount; ++slot) {
    uint32_t s = kBuiltStrings[kBuiltSlots[index][slot - 1]];
    out[slot].assign(kBuiltUnits + (s >> 8), s & 0xFF);
  }
  return true;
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
  // The recorded items belong to the recorded catalogue, which is the one
  // in use exactly when they are there.
  if (!builtSystemLocaleItems(index, values)) deriveSystemLocale(systemLocales()[index], values);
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
