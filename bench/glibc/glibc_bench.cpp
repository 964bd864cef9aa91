// Making a locale available to Linux programs: writing its glibc source
// (ours) against the localedef run that compiles that source and puts it in
// place (ref), the two steps of one command. Target: under 1%.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/paired.h"
#include "bench/common/scratch.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/export/localedef.h"

namespace {

std::string SourcePath(const char* name) { return hostRoot() + "/locales/src/" + name; }

void WriteSource(benchmark::State& state, const char* name) {
  std::string locales = hostRoot() + "/locales";
  for (auto _ : state) {
    LocaleObject locale = nullptr;
    if (openLocale(name, &locale) != 0) {
      state.SkipWithError("locale cannot be opened");
      break;
    }
    std::vector<std::string> notes;
    std::string source = WriteGlibcSource(locale, &notes);
    closeLocale(locale);
    std::string path = SourcePath(name);
    if (hostMakeDirs((locales + "/src").c_str()) != 0 ||
        hostReplaceFile(path.c_str(), source.data(), source.size()) != 0)
      state.SkipWithError("source not written");
  }
}

void Compile(benchmark::State& state, const char* name) {
  std::string locales = hostRoot() + "/locales";
  std::string localedef = hostFindProgram("localedef");
  std::string target = locales + "/" + name + ".UTF-8";
  for (auto _ : state) {
    std::string building;
    if (hostCreateTempDir(locales.c_str(), ".bench.", &building) != 0) {
      state.SkipWithError("no directory");
      break;
    }
    int status = -1;
    std::string out = locales + "/.bench-out", err = locales + "/.bench-err";
    hostRunProgram({localedef, "-f", "UTF-8", "-i", SourcePath(name), building}, out.c_str(),
                   err.c_str(), &status);
    if (status > 1 || hostReplaceDir(building.c_str(), target.c_str()) != 0) {
      hostRemoveTree(building.c_str());
      state.SkipWithError("localedef failed");
    }
  }
}

void BM_SourceDe(benchmark::State& state) { WriteSource(state, "de_DE"); }
void BM_CompileDe(benchmark::State& state) { Compile(state, "de_DE"); }
void BM_SourceHi(benchmark::State& state) { WriteSource(state, "hi_IN"); }
void BM_CompileHi(benchmark::State& state) { Compile(state, "hi_IN"); }

BENCHMARK(BM_SourceDe)->Name("glibc-de_DE/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompileDe)->Name("glibc-de_DE/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SourceHi)->Name("glibc-hi_IN/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompileHi)->Name("glibc-hi_IN/ref")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = scratch::MakeDir("taverin-bench");
  if (dir.empty()) return 2;
  setenv("TAVERIN_HOST", dir.c_str(), 1);
  if (hostFindProgram("localedef").empty()) return 3;
  // Both sources exist before the first compile, whichever runs first.
  for (const char* name : {"de_DE", "hi_IN"})
    if (CreateGlibcLocale(name, nullptr) != 0) return 4;
  const int status = paired::PairedMain(argc, argv);
  scratch::RemoveDir(dir);
  return status;
}
