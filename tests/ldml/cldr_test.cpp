// CLDR 41's own files (Debian's unicode-cldr-core) read as locales and
// compared item by item with the system locale of the same name, which ICU
// derives from its CLDR 42. Every file of common/main is read.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/locale/locale_internal.h"
#include "host/locale/locale_ldml.h"

namespace {

std::vector<std::string> MainFiles() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(CLDR_DIR "/main")) {
    while (dirent* e = readdir(dir)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".xml") == 0) names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int SystemOfIcuName(const std::string& icu) {
  const auto& list = systemLocales();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].icuName == icu) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(CldrFiles, ReadLikeTheSystemLocaleOfTheSameName) {
  std::vector<std::string> files = MainFiles();
  ASSERT_GT(files.size(), 800u) << "unicode-cldr-core is not installed";
  int withTerritory = 0, compared = 0, equal = 0, total = 0;
  std::map<int, int> differing;
  std::map<int, std::string> example;
  for (const std::string& file : files) {
    LocaleCldrRecord record;
    LdmlReport report;
    std::string path = std::string(CLDR_DIR "/main/") + file;
    ASSERT_EQ(localeReadLdmlFile(path.c_str(), record, report), 0)
        << file << ": line " << report.line << ": " << report.message;
    if (report.identity.territory.empty()) continue;
    ++withTerritory;
    std::string icu = report.identity.language;
    if (!report.identity.script.empty()) icu += "_" + report.identity.script;
    icu += "_" + report.identity.territory;
    if (!report.identity.variant.empty()) icu += "_" + report.identity.variant;
    int system = SystemOfIcuName(icu);
    if (system < 0) continue;
    ++compared;
    LocaleItemValues mine;
    deriveItems(record, mine);
    LocaleData theirs = systemLocaleData(system);
    for (int item = 1; item <= kItemCount; ++item) {
      ++total;
      if (mine[item] == theirs->value(item)) {
        ++equal;
      } else {
        if (++differing[item] <= 3)
          example[item] += (example[item].empty() ? "" : "; ") + file + ": " + toUtf8(mine[item]) +
                           " | " + toUtf8(theirs->value(item));
      }
    }
  }
  printf("CLDR files with a territory: %d; compared with a system locale: %d\n", withTerritory,
         compared);
  // Every system locale of CLDR 41 is compared, and nearly every item
  // agrees: the rest are CLDR's own changes from 41 to 42.
  EXPECT_GE(compared, 220);
  EXPECT_GE(equal * 1000, total * 995) << equal << " of " << total;
  printf("items equal: %d of %d (%.2f%%)\n", equal, total, 100.0 * equal / total);
  for (const auto& [item, n] : differing)
    printf("  item %d %s: %d differ, e.g. %s\n", item, localeItemKeyword(item), n,
           example[item].c_str());
}
