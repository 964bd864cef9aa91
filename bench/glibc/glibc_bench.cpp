// Making a locale available to Linux programs: writing its glibc source
// (ours) against the localedef run that compiles that source and puts it in
// place (ref), the two steps of one command. Target: under 1%.
//
// Using a locale in the desktop session, on a session naming three other
// locales (LANG, LC_PAPER and GNOME's region): the whole command (ours)
// against the four localedef runs it makes, made directly (ref). The
// command's own share (reading the session, the checks in child processes,
// gsettings, the files) is the ratio less 1. Target: under 2%. localedef's
// time varies by a few percent from run to run on a busy machine, more than
// that share, so the same is measured in processor time too (this process
// and its children), which the machine's load moves far less.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/paired.h"
#include "bench/common/scratch.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/export/localedef.h"
#include "taverin/export/session.h"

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
  // Where the export puts it (names.h).
  std::string target = locales + "/" + name + ".utf8";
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

// Processor time of this process and the children it has waited for.
double ProcessorSeconds() {
  double seconds = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    for (const timeval& t : {usage.ru_utime, usage.ru_stime}) seconds += t.tv_sec + t.tv_usec / 1e6;
  }
  return seconds;
}

// The named locales the command compiles, gone again so that each run
// compiles them as a first one does.
const char* const kNamed[] = {"de_DE", "fr_FR", "en_GB"};

void ForgetNamed() {
  for (const char* name : kNamed) hostRemoveTree((hostRoot() + "/locales/" + name + ".utf8").c_str());
}

// cpu: the iteration's time is processor time (manual time).
void Session(benchmark::State& state, bool cpu) {
  for (auto _ : state) {
    state.PauseTiming();
    StopUsingInSession(nullptr);
    ForgetNamed();
    state.ResumeTiming();
    const double start = ProcessorSeconds();
    SessionUse result;
    if (UseInSession("mine", &result) != 0) {
      state.SkipWithError(("session: " + result.failed + result.path).c_str());
      break;
    }
    // The same work as the reference: three locales compiled besides.
    int compiled = 0;
    for (const SessionLocale& named : result.named) compiled += named.compiled;
    if (compiled != 3) {
      state.SkipWithError("the session's locales were not all compiled");
      break;
    }
    if (cpu) state.SetIterationTime(ProcessorSeconds() - start);
  }
  StopUsingInSession(nullptr);
}

void SessionLocaledef(benchmark::State& state, bool cpu) {
  std::string locales = hostRoot() + "/locales";
  std::string localedef = hostFindProgram("localedef");
  struct Run {
    std::string source, target;
  };
  std::vector<Run> runs{{SourcePath("mine"), locales + "/en_GB.utf8@mine"}};
  for (const char* name : kNamed)
    runs.push_back({std::string("/usr/share/i18n/locales/") + name, locales + "/" + name + ".utf8"});
  for (auto _ : state) {
    state.PauseTiming();
    ForgetNamed();
    state.ResumeTiming();
    const double start = ProcessorSeconds();
    for (const Run& run : runs) {
      std::string building;
      if (hostCreateTempDir(locales.c_str(), ".bench.", &building) != 0) {
        state.SkipWithError("no directory");
        return;
      }
      int status = -1;
      std::string out = locales + "/.bench-out", err = locales + "/.bench-err";
      hostRunProgram({localedef, "-f", "UTF-8", "-i", run.source, building}, out.c_str(),
                     err.c_str(), &status);
      if (status > 1 || hostReplaceDir(building.c_str(), run.target.c_str()) != 0) {
        hostRemoveTree(building.c_str());
        state.SkipWithError("localedef failed");
        return;
      }
    }
    if (cpu) state.SetIterationTime(ProcessorSeconds() - start);
  }
}

void BM_Session(benchmark::State& state) { Session(state, false); }
void BM_SessionLocaledef(benchmark::State& state) { SessionLocaledef(state, false); }
void BM_SessionCpu(benchmark::State& state) { Session(state, true); }
void BM_SessionLocaledefCpu(benchmark::State& state) { SessionLocaledef(state, true); }

BENCHMARK(BM_Session)->Name("session-3/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SessionLocaledef)->Name("session-3/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SessionCpu)->Name("session-3-cpu/ours")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SessionLocaledefCpu)
    ->Name("session-3-cpu/ref")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_SourceDe)->Name("glibc-de_DE/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompileDe)->Name("glibc-de_DE/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SourceHi)->Name("glibc-hi_IN/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompileHi)->Name("glibc-hi_IN/ref")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = scratch::MakeDir("taverin-bench");
  if (dir.empty()) return 2;
  setenv("TAVERIN_HOST", dir.c_str(), 1);
  // The session of the benchmark, never the user's: a home of its own,
  // GNOME's settings in a key file there.
  const std::string home = dir + "/home";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  setenv("GSETTINGS_BACKEND", "keyfile", 1);
  for (const char* key : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                          "LC_MESSAGES", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE",
                          "LC_MEASUREMENT", "LC_IDENTIFICATION"})
    unsetenv(key);
  setenv("LANG", "de_DE.UTF-8", 1);
  setenv("LC_PAPER", "fr_FR.UTF-8", 1);
  if (hostMakeDirs((home + "/.config").c_str()) != 0) return 5;
  if (hostRunProgram({"gsettings", "set", "org.gnome.system.locale", "region", "'en_GB.UTF-8'"},
                     "/dev/null", "/dev/null", nullptr) != 0)
    return 6;
  if (hostFindProgram("localedef").empty()) return 3;
  if (makeUserLocale(u"mine", u"en_GB") != 0 || commitUserLocales() != 0) return 7;
  // The sources exist before the first compile, whichever runs first.
  for (const char* name : {"de_DE", "hi_IN", "mine"})
    if (CreateGlibcLocale(name, nullptr) != 0) return 4;
  const int status = paired::PairedMain(argc, argv);
  scratch::RemoveDir(dir);
  return status;
}
