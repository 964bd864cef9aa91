// Source generation for a locale against the javac run that follows it in
// a -java command: the generator's own work should stay a small fraction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/paired.h"
#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "taverin/common/globals.h"
#include "taverin/export/java.h"

namespace {

std::string dir;

void BM_GenerateSource(benchmark::State& state) {
  for (auto _ : state) {
    LocaleObject locale = nullptr;
    openLocale("es_ES", &locale);
    std::string text;
    BuildJavaSource116(locale, "es_ES", text);
    closeLocale(locale);
    benchmark::DoNotOptimize(text.data());
  }
}
// The generator's share of a -java command: generation / javac (target
// under 0.02).
BENCHMARK(BM_GenerateSource)->Name("java-source/ours")->Unit(benchmark::kMicrosecond);

void BM_JavacRun(benchmark::State& state) {
  LocaleObject locale = nullptr;
  openLocale("es_ES", &locale);
  std::string text;
  BuildJavaSource116(locale, "es_ES", text);
  closeLocale(locale);
  std::string source = dir + "/java/text/resources/LocaleElements_es_ES.java";
  std::filesystem::create_directories(dir + "/java/text/resources");
  std::ofstream(source, std::ios::binary) << text;
  for (auto _ : state) {
    int status = -1;
    hostRunProgram({"javac", source}, nullptr, nullptr, &status);
    if (status != 0) state.SkipWithError("javac failed");
  }
}
BENCHMARK(BM_JavacRun)->Name("java-source/ref")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-bench-XXXXXX";
  if (!mkdtemp(temp)) return 2;
  dir = temp;
  setenv("TAVERIN_HOST", (dir + "/host").c_str(), 1);
  createConverter("@path=no", &displayConverter);
  const int status = paired::PairedMain(argc, argv);
  std::filesystem::remove_all(dir);
  return status;
}
