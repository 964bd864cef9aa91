// Making a locale available to programs on ICU and on a JVM: writing the
// source (ours) against the tools that compile it (ref): genrb for the ICU
// bundle, javac and jar for the provider jar. A budget: the writing should
// stay under 1% of the tools' run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/paired.h"
#include "bench/common/scratch.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/export/icubundle.h"
#include "taverin/export/localename.h"
#include "taverin/export/providerjar.h"

namespace {

constexpr char kLocale[] = "de_DE";

std::string Work() { return hostRoot() + "/bench"; }

struct Opened {
  Opened() { ok = openLocale(kLocale, &locale) == 0 && OutsideNameOf(locale, &name); }
  ~Opened() {
    if (locale) closeLocale(locale);
  }
  LocaleObject locale = nullptr;
  OutsideName name;
  bool ok = false;
};

// The text into a file for the tool, without the sync of a file that is
// kept: the tool reads it at once.
void Write(benchmark::State& state, const std::string& path, const std::string& text) {
  HFILE file = kNoFile;
  size_t written = 0;
  if (hostOpenFile(path.c_str(), &file, kReplaceIfExists | kCreateIfNew,
                   kAccessWrite | kShareDenyNone) != 0 ||
      hostWriteFile(file, text.data(), text.size(), &written) != 0 || written != text.size())
    state.SkipWithError("source not written");
  if (file != kNoFile) hostCloseFile(file);
}

void BM_IcuSource(benchmark::State& state) {
  for (auto _ : state) {
    Opened o;
    if (!o.ok) {
      state.SkipWithError("locale cannot be opened");
      break;
    }
    IcuSources sources = WriteIcuBundleSources(o.locale, o.name, nullptr);
    Write(state, Work() + "/de_DE.txt", sources.locale);
  }
}

// The generator's own work, without the file.
void BM_IcuText(benchmark::State& state) {
  for (auto _ : state) {
    Opened o;
    IcuSources sources = WriteIcuBundleSources(o.locale, o.name, nullptr);
    benchmark::DoNotOptimize(sources.locale.data());
  }
}

void BM_JarText(benchmark::State& state) {
  for (auto _ : state) {
    Opened o;
    std::string source = WriteProviderSource(o.locale, o.name, nullptr);
    benchmark::DoNotOptimize(source.data());
  }
}

void BM_Genrb(benchmark::State& state) {
  const std::string genrb = hostFindProgram("genrb");
  const std::string out = Work() + "/out";
  for (auto _ : state) {
    int status = -1;
    hostRunProgram({genrb, "-q", "-e", "UTF-8", "-d", out, Work() + "/de_DE.txt"}, "/dev/null",
                   "/dev/null", &status);
    if (status != 0) state.SkipWithError("genrb failed");
  }
}

void BM_JarSource(benchmark::State& state) {
  for (auto _ : state) {
    Opened o;
    if (!o.ok) {
      state.SkipWithError("locale cannot be opened");
      break;
    }
    Write(state, Work() + "/src/Provider.java", WriteProviderSource(o.locale, o.name, nullptr));
  }
}

void BM_JavacAndJar(benchmark::State& state) {
  const std::string javac = hostFindProgram("javac"), jar = hostFindProgram("jar");
  const std::string classes = Work() + "/classes";
  for (auto _ : state) {
    int compiled = -1, packed = -1;
    hostRunProgram({javac, "-nowarn", "-d", classes, Work() + "/src/Provider.java"}, "/dev/null",
                   "/dev/null", &compiled);
    hostRunProgram({jar, "cf", Work() + "/providers.jar", "-C", classes, "."}, "/dev/null",
                   "/dev/null", &packed);
    if (compiled != 0 || packed != 0) state.SkipWithError("javac or jar failed");
  }
}

// Each source with its file, and its text alone, against its tools.
BENCHMARK(BM_IcuSource)->Name("icu-source-file/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Genrb)->Name("icu-source-file/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IcuText)->Name("icu-source-text/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Genrb)->Name("icu-source-text/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JarSource)->Name("jar-source-file/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JavacAndJar)
    ->Name("jar-source-file/ref")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_JarText)->Name("jar-source-text/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JavacAndJar)
    ->Name("jar-source-text/ref")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = scratch::MakeDir("taverin-bench");
  if (dir.empty()) return 2;
  setenv("TAVERIN_HOST", dir.c_str(), 1);
  if (hostFindProgram("genrb").empty() || hostFindProgram("javac").empty() ||
      hostFindProgram("jar").empty())
    return 3;
  // The sources exist before the first compile, whichever runs first.
  if (hostMakeDirs((Work() + "/src").c_str()) != 0 || hostMakeDirs((Work() + "/out").c_str()) != 0 ||
      hostMakeDirs((Work() + "/classes").c_str()) != 0)
    return 4;
  {
    Opened o;
    if (!o.ok) return 5;
    IcuSources sources = WriteIcuBundleSources(o.locale, o.name, nullptr);
    const std::string java = WriteProviderSource(o.locale, o.name, nullptr);
    if (hostReplaceFile((Work() + "/de_DE.txt").c_str(), sources.locale.data(),
                        sources.locale.size()) != 0 ||
        hostReplaceFile((Work() + "/src/Provider.java").c_str(), java.data(), java.size()) != 0)
      return 6;
  }
  const int status = paired::PairedMain(argc, argv);
  scratch::RemoveDir(dir);
  return status;
}
