// Every system locale exported with -localedef, several at a time, and
// loaded by glibc's locale under LOCPATH. ko_KR, ko_KP, sr_XK, es_419 and
// yi_001 failed once: localedef dies copying glibc's ko_KR, and knows no
// numeric code of Kosovo (user-assigned), Latin America or the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/export/names.h"
#include "tests/glibc/glibc_env.h"
#include "tests/writers/host_env.h"

using glibctest::LocaleKeys;
using glibctest::RunProgram;
using glibctest::Utf8;

namespace {

// Exports all system locales from a few worker threads, then compares on the main thread what
// glibc reads from the results with the host's own items. The exports have to be finished first,
// since the comparisons need both the files under the test root and the recorded error output. The
// last checks look at the notes and values of the locales that need special treatment.
std::vector<std::string> SystemLocales() {
  std::vector<UniChar> buffer(8192);
  size_t needed = 0;
  // If 8192 units are too few, the call reports the size needed and a second one fetches the list.
  if (listLocales(kSystemLocales, buffer.data(), buffer.size(), &needed) != 0) {
    buffer.resize(needed);
    EXPECT_EQ(listLocales(kSystemLocales, buffer.data(), buffer.size()), 0);
  }
  std::vector<std::string> names;
  // The names lie one after another, each with its own NUL, and an empty name ends the list.
  for (const UniChar* p = buffer.data(); *p; p += uniStrlen(p) + 1) names.push_back(Utf8(p));
  return names;
}

std::string Item(LocaleObject locale, int item) {
  UniChar* value = nullptr;
  // A failed query becomes a text that the comparison with glibc's value then reports.
  if (queryLocaleItem(locale, item, &value) != 0 || !value) return "<error>";
  std::string text = Utf8(value);
  // The value belongs to the caller and is freed once copied.
  freeHostMemory(value);
  return text;
}

std::string Joined(LocaleObject locale, int first, int count) {
  std::string out;
  // Relies on the items being numbered consecutively. Three items come out as a;b;c, the form in
  // which the month names are compared.
  for (int i = 0; i < count; ++i) out += (i ? ";" : "") + Item(locale, first + i);
  return out;
}

TEST(GlibcAllLocales, EverySystemLocaleExportsAndLoads) {
  const std::vector<std::string> names = SystemLocales();
  // Guards against a short or empty list, with which the loops below would pass without testing
  // much.
  ASSERT_GT(names.size(), 200u);
  for (const char* once : {"ko_KR", "ko_KP", "sr_XK", "es_419", "yi_001", "C"})
    ASSERT_NE(std::find(names.begin(), names.end(), once), names.end()) << once;

  // localedef takes a second or two a locale: several run side by side.
  std::map<std::string, glibctest::Run> runs;
  // Creates every map entry before the threads start. The workers then only look up existing
  // entries and each writes its own, so no lock is needed; inserting from several threads would be
  // a data race.
  for (const std::string& name : names) runs[name];
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to one worker, and a worker stops once its index is
    // past the end.
    for (size_t i; (i = next++) < names.size();)
      runs[names[i]] = RunProgram({TAVERIN_EXE, "-localedef=" + names[i]},
                                  {{"TAVERIN_HOST", TestRoot()}, {"LANG", "en_US.UTF-8"},
                                   {"LC_ALL", ""}});
  };
  // hardware_concurrency may return 0 when the number is unknown, which becomes 2 here; sixteen
  // cores are held to 6.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 6u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  // After the joins the map can be read without synchronisation.
  for (std::thread& t : threads) t.join();

  const std::string locpath = TestRoot() + "/locales";
  for (const std::string& name : names) {
    const glibctest::Run& run = runs[name];
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    LocaleObject locale = nullptr;
    // Without a handle the items below cannot be read, so this ends the test, whereas a failed
    // export or a differing value lets the loop go on.
    ASSERT_EQ(openLocale(name.c_str(), &locale), 0) << name;
    ExportNames exported;
    ASSERT_EQ(ExportNamesOf(name, locale, &exported), ExportNameResult::Ok) << name;
    auto keys = LocaleKeys(locpath, exported.variable, {"LC_NUMERIC", "LC_MONETARY", "LC_TIME"});
    // Any error output counts as a failure, even if the values are right.
    EXPECT_EQ(keys.count("<stderr>"), 0u) << name << ": " << keys["<stderr>"];
    std::string decimal = Item(locale, DecimalSeparator);
    // An empty separator on the host is expected as a full stop in glibc.
    EXPECT_EQ(keys["decimal_point"], decimal.empty() ? "." : decimal) << name;
    EXPECT_EQ(keys["currency_symbol"], Item(locale, CurrencySymbol)) << name;
    EXPECT_EQ(keys["mon"], Joined(locale, MonthName, 12)) << name;
    closeLocale(locale);
  }

  // Those that failed: their categories built without the copy, and the
  // code left out; the details say so.
  EXPECT_NE(runs["ko_KR"].err.find("LC_CTYPE, LC_COLLATE, LC_NAME and LC_MESSAGES: built from "
                                   "i18n and iso14651_t1 with the yes/no answers of ko_KR"),
            std::string::npos)
      << runs["ko_KR"].err;
  EXPECT_NE(runs["ko_KP"].err.find("LC_MESSAGES: built with the yes/no answers of ko_KR"),
            std::string::npos)
      << runs["ko_KP"].err;
  EXPECT_NE(runs["sr_XK"].err.find("country_num (item 109): 983 left out"), std::string::npos)
      << runs["sr_XK"].err;
  EXPECT_NE(runs["es_419"].err.find("country_num (item 109): 419 left out"), std::string::npos)
      << runs["es_419"].err;
  // Both must give the same answers, as ko_KP takes its own from ko_KR.
  for (const char* korean : {"ko_KR.UTF-8", "ko_KP.UTF-8"}) {
    auto answers = LocaleKeys(locpath, korean, {"LC_MESSAGES"});
    EXPECT_EQ(answers["yesstr"], "\xec\x98\x88") << korean;  // U+C608
    EXPECT_NE(answers["yesexpr"].find("yY"), std::string::npos) << korean;
  }
  auto kosovo = LocaleKeys(locpath, "sr_XK.UTF-8", {"LC_ADDRESS"});
  EXPECT_EQ(kosovo["country_ab2"], "XK");
  // With the numeric code left out glibc reports 0, while the two-letter code is still there.
  EXPECT_EQ(kosovo["country_num"], "0");
}

}  // namespace
