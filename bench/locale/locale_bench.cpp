// The locale library side by side with its references, in one run:
//  - a system locale's first open (cache dropped) against the ICU calls the
//    derivation is made of (target: at most 1.5 times);
//  - a user locale's open and 136 items against a system locale's first
//    open (target: less than a tenth), named by how much is already there:
//    cold (the host started anew on its root, as in a new process: the
//    database connection opened on the way), warm (the connection held,
//    what was read forgotten) and cached (read before, in the process).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/common/paired.h"
#include "host/locale/locale.h"
#include "host/locale/locale_internal.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"

namespace {

const char* const kLocales[] = {"de_DE", "en_US", "ja_JP", "ar_EG", "he_IL", "fr_FR"};
constexpr size_t kLocaleCount = sizeof kLocales / sizeof kLocales[0];

std::string root;

void setUpHost() {
  static bool done = [] {
    char dir[] = "/tmp/taverin-bench-XXXXXX";
    if (!mkdtemp(dir)) abort();
    root = dir;
    setenv("TAVERIN_HOST", dir, 1);
    hostRoot();
    // Warm ICU's own caches and the catalogue, so that both sides of the
    // comparison start from the same state.
    for (const char* n : kLocales) {
      LocaleObject lo;
      std::u16string u = toU16(n);
      if (openLocale(u.c_str(), &lo) == 0) closeLocale(lo);
    }
    if (makeUserLocale(u"benchmine", u"de_DE") != 0 || commitUserLocales() != 0) abort();
    return true;
  }();
  (void)done;
}

std::string icuNameOf(const char* name) {
  int i = findSystemLocale(toU16(name));
  return i < 0 ? "" : systemLocales()[i].icuName;
}

void readAllItems(LocaleObject lo) {
  for (int i = 1; i <= localeItemTable.itemCount; ++i) {
    UniChar* v = nullptr;
    if (queryLocaleItem(lo, i, &v) == 0) {
      benchmark::DoNotOptimize(v[0]);
      freeHostMemory(v);
    }
  }
}

void BM_SystemOpenFirst(benchmark::State& state) {
  setUpHost();
  std::u16string names[kLocaleCount];
  for (size_t i = 0; i < kLocaleCount; ++i) names[i] = toU16(kLocales[i]);
  size_t k = 0;
  for (auto _ : state) {
    localeDropSystemCache();
    LocaleObject lo;
    if (openLocale(names[k++ % kLocaleCount].c_str(), &lo) != 0) state.SkipWithError("open");
    closeLocale(lo);
  }
}


void BM_SystemIcuCalls(benchmark::State& state) {
  setUpHost();
  std::string icu[kLocaleCount];
  for (size_t i = 0; i < kLocaleCount; ++i) icu[i] = icuNameOf(kLocales[i]);
  size_t k = 0;
  for (auto _ : state) {
    LocaleCldrRecord d;
    localeGatherIcu(icu[k++ % kLocaleCount].c_str(), d);
    benchmark::DoNotOptimize(d.lcid);
  }
}
BENCHMARK(BM_SystemOpenFirst)->Name("system-first-open/ours");
BENCHMARK(BM_SystemIcuCalls)->Name("system-first-open/ref");




// Cold: the host is ended and started again on the same root before every
// open, so the open finds no connection, no settings and nothing read.
void BM_UserOpenRead136Cold(benchmark::State& state) {
  setUpHost();
  for (auto _ : state) {
    state.PauseTiming();
    hostEnd();
    state.ResumeTiming();
    hostStart(root);
    LocaleObject lo;
    if (openLocale(u"benchmine", &lo) != 0) state.SkipWithError("open");
    readAllItems(lo);
    closeLocale(lo);
  }
}
BENCHMARK(BM_UserOpenRead136Cold)->Name("user-open-cold/ours");
BENCHMARK(BM_SystemOpenFirst)->Name("user-open-cold/ref");

// Warm: the connection is held, what was read from SQLite is forgotten
// before every open.
void BM_UserOpenRead136FromDatabase(benchmark::State& state) {
  setUpHost();
  for (auto _ : state) {
    localeDropUserCache();
    LocaleObject lo;
    if (openLocale(u"benchmine", &lo) != 0) state.SkipWithError("open");
    readAllItems(lo);
    closeLocale(lo);
  }
}
BENCHMARK(BM_UserOpenRead136FromDatabase)->Name("user-open-warm/ours");
BENCHMARK(BM_SystemOpenFirst)->Name("user-open-warm/ref");

void BM_UserOpenRead136Cached(benchmark::State& state) {
  setUpHost();
  for (auto _ : state) {
    LocaleObject lo;
    openLocale(u"benchmine", &lo);
    readAllItems(lo);
    closeLocale(lo);
  }
}
BENCHMARK(BM_UserOpenRead136Cached)->Name("user-open-cached/ours");
BENCHMARK(BM_SystemOpenFirst)->Name("user-open-cached/ref");



}  // namespace

int main(int argc, char** argv) { return paired::PairedMain(argc, argv); }
