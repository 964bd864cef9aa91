// The system locale catalogue as ICU's locale list gives it. The build runs
// this once (gen/catalogue_gen.cpp) and the library takes the recorded list
// when it runs on the same ICU; on another ICU it runs it at first use.
#include <unicode/uloc.h>
#include <unicode/uregion.h>

#include <algorithm>
#include <map>

#include "host/locale/locale_internal.h"

namespace {

int32_t regionNumericOf(const char* icuName) {
  char country[ULOC_COUNTRY_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getCountry(icuName, country, sizeof country, &status);
  if (U_FAILURE(status)) return 0;
  status = U_ZERO_ERROR;
  const URegion* region = uregion_getRegionFromCode(country, &status);
  return U_SUCCESS(status) && region ? uregion_getNumericCode(region) : 0;
}

}  // namespace

std::vector<SystemLocale> computeSystemCatalogue() {
  // ll_CC -> the ICU locales that give that name.
  std::map<std::string, std::vector<std::pair<std::string, uint32_t>>> candidates;
  int32_t n = uloc_countAvailable();
  for (int32_t i = 0; i < n; ++i) {
    const char* id = uloc_getAvailable(i);
    char lang[ULOC_LANG_CAPACITY] = {}, ctry[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(id, lang, sizeof lang, &status);
    uloc_getCountry(id, ctry, sizeof ctry, &status);
    if (U_FAILURE(status) || !*lang || !*ctry) continue;
    uint32_t lcid = uloc_getLCID(id);
    if ((lcid >> 10) == 0) continue;  // not specific to the country
    candidates[std::string(lang) + "_" + ctry].emplace_back(id, lcid);
  }
  std::vector<SystemLocale> list;
  for (auto& [name, options] : candidates) {
    size_t pick = 0;
    if (options.size() > 1) {
      // The one ICU maps the name's identifier back to; else the one with
      // the name's likely script.
      char back[ULOC_FULLNAME_CAPACITY] = {}, likely[ULOC_FULLNAME_CAPACITY] = {};
      UErrorCode status = U_ZERO_ERROR;
      uloc_getLocaleForLCID(uloc_getLCID(name.c_str()), back, sizeof back, &status);
      status = U_ZERO_ERROR;
      uloc_addLikelySubtags(name.c_str(), likely, sizeof likely, &status);
      bool found = false;
      for (size_t k = 0; k < options.size() && !found; ++k)
        if (options[k].first == back) pick = k, found = true;
      for (size_t k = 0; k < options.size() && !found; ++k)
        if (options[k].first == likely) pick = k, found = true;
    }
    const std::string& icuName = options[pick].first;
    list.push_back({name, icuName, options[pick].second, regionNumericOf(icuName.c_str())});
  }
  list.push_back({"C", "en_US_POSIX", uloc_getLCID("en_US_POSIX"), regionNumericOf("en_US_POSIX")});
  // The map gave the ll_CC names in order already; only "C" needs its place.
  std::sort(list.begin(), list.end(),
            [](const SystemLocale& a, const SystemLocale& b) { return a.name < b.name; });
  return list;
}
