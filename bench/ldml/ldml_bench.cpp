// Locales as LDML files, each against the nearest thing that has to be
// done anyway. Import of one of CLDR's own files (ours) against making a
// user locale from the system locale of the same name (ref): both stored
// and committed, both on data the process holds already (the system
// locale's items, the file's parent). Target: 2. Export of a user locale,
// whole and as a delta (ours), against the same open of the locale with
// every item read and the same bytes written, synced and renamed into
// place (ref). Target: 1.5.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/common/paired.h"
#include "bench/common/scratch.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/export/ldml.h"

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void Import(benchmark::State& state, const char* locale) {
  std::string file = std::string(CLDR_MAIN "/") + locale + ".xml";
  for (auto _ : state) {
    if (MakeLocaleFromLdml(file.c_str(), "imported", nullptr) != 0) {
      state.SkipWithError("not made");
      break;
    }
    state.PauseTiming();
    deleteUserLocale(u"imported");
    commitUserLocales();
    state.ResumeTiming();
  }
}

void MakeFromSystem(benchmark::State& state, const char* locale) {
  std::u16string source = Wide(locale);
  for (auto _ : state) {
    if (makeUserLocale(u"made", source.c_str()) != 0 || commitUserLocales() != 0) {
      state.SkipWithError("not made");
      break;
    }
    state.PauseTiming();
    deleteUserLocale(u"made");
    commitUserLocales();
    state.ResumeTiming();
  }
}

std::string OutPath(const char* name) { return hostRoot() + "/" + name + ".xml"; }

void Export(benchmark::State& state, bool delta) {
  std::string path = OutPath(delta ? "delta" : "whole");
  for (auto _ : state)
    if (SaveLdmlFile("mine", path.c_str(), delta, true, nullptr) != 0) {
      state.SkipWithError("not written");
      break;
    }
}

// The same open, every item read, and the export's bytes written the same way.
void OpenAndWrite(benchmark::State& state, bool delta) {
  std::string path = OutPath(delta ? "delta-ref" : "whole-ref");
  std::string bytes;
  {
    std::string made = OutPath(delta ? "delta-bytes" : "whole-bytes");
    SaveLdmlFile("mine", made.c_str(), delta, true, nullptr);
    std::ifstream in(made, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (auto _ : state) {
    LocaleObject locale = nullptr;
    if (openLocale("mine", &locale) != 0) {
      state.SkipWithError("not opened");
      break;
    }
    for (int item = 1; item <= localeItemTable.itemCount; ++item) {
      UniChar* v = nullptr;
      if (queryLocaleItem(locale, item, &v) == 0) freeHostMemory(v);
    }
    closeLocale(locale);
    if (hostWriteNewFile(path.c_str(), bytes.data(), bytes.size(), true) != 0) {
      state.SkipWithError("not written");
      break;
    }
  }
}

void BM_ImportDeCh(benchmark::State& state) { Import(state, "de_CH"); }
void BM_MakeDeCh(benchmark::State& state) { MakeFromSystem(state, "de_CH"); }
void BM_ImportFrCa(benchmark::State& state) { Import(state, "fr_CA"); }
void BM_MakeFrCa(benchmark::State& state) { MakeFromSystem(state, "fr_CA"); }
void BM_ExportWhole(benchmark::State& state) { Export(state, false); }
void BM_WriteWhole(benchmark::State& state) { OpenAndWrite(state, false); }
void BM_ExportDelta(benchmark::State& state) { Export(state, true); }
void BM_WriteDelta(benchmark::State& state) { OpenAndWrite(state, true); }

BENCHMARK(BM_ImportDeCh)->Name("import-de_CH/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeDeCh)->Name("import-de_CH/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportFrCa)->Name("import-fr_CA/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeFrCa)->Name("import-fr_CA/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportWhole)->Name("export-whole/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteWhole)->Name("export-whole/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportDelta)->Name("export-delta/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteDelta)->Name("export-delta/ref")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = scratch::MakeDir("taverin-bench");
  if (dir.empty()) return 2;
  setenv("TAVERIN_HOST", dir.c_str(), 1);
  // The locale that is saved: an edited one, so that the delta holds
  // something; and the data both sides of each pair stand on, made once.
  if (makeUserLocale(u"mine", u"de_DE") != 0) return 3;
  setUserLocaleItem(u"mine", 44, kItemUcs, u"'");
  setUserLocaleItem(u"mine", 32, kItemUcs, u"Primo");
  if (commitUserLocales() != 0) return 4;
  for (const char* name : {"de_CH", "fr_CA"}) {
    std::string file = std::string(CLDR_MAIN "/") + name + ".xml";
    if (MakeLocaleFromLdml(file.c_str(), "warm", nullptr) != 0) return 5;
    deleteUserLocale(u"warm");
    commitUserLocales();
  }
  const int status = paired::PairedMain(argc, argv);
  scratch::RemoveDir(dir);
  return status;
}
