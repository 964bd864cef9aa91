// A whole -ini process on a large WIN.INI, at 1 MiB and 20 MiB, against the
// least a safe rewrite of that file costs: one process copying it beside
// itself, syncing the copy and renaming it over it (copy_fsync_rename.cpp).
// Beside the same -ini, cp + sync + mv of the file, what a shell script
// would do. And the peak resident memory of -ini against a run on a 1 KiB
// WIN.INI. Every side is a whole process (or three).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include "bench/common/paired.h"
#include "bench/common/scratch.h"

extern char** environ;

namespace {

std::string benchDir;
// The program measured: the build's own, or another build's named by
// TAVERIN_BENCH_EXE (to compare a change against the program before it).
std::string program = TAVERIN_EXE;

struct Size {
  const char* name;
  size_t bytes;
};
constexpr Size kSizes[] = {{"1kib", 1024}, {"1mib", 1024 * 1024}, {"20mib", 20 * 1024 * 1024}};

std::string RootOf(const Size& size) { return benchDir + "/" + size.name; }
std::string WinIniOf(const Size& size) { return RootOf(size) + "/drives/c/WINHSP/WIN.INI"; }

// Runs a program to its end; its peak resident memory in KiB, or -1.
long Spawn(const std::vector<std::string>& args, const std::string& root) {
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TAVERIN_HOST=", 0) != 0) envStore.push_back(*e);
  envStore.push_back("TAVERIN_HOST=" + root);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// Sections of other applications around [intl], which stands in the middle.
std::string MakeWinIni(size_t bytes) {
  std::string text = "[windows]\r\nload=\r\nrun=\r\n\r\n";
  for (int i = 0; text.size() < bytes / 2; ++i)
    text += "[app" + std::to_string(i) + "]\r\nkey=some value of an application\r\n\r\n";
  text += "[intl]\r\nsCountry=Germany\r\niDate=1\r\n\r\n";
  for (int i = 0; text.size() < bytes; ++i)
    text += "[more" + std::to_string(i) + "]\r\nkey=another value of an application\r\n\r\n";
  return text;
}

void Ini(benchmark::State& state, const Size* size) {
  for (auto _ : state)
    if (Spawn({program, "-ini=de_DE"}, RootOf(*size)) < 0) state.SkipWithError("-ini failed");
}

// The same file copied, synced and renamed back over itself by one process.
void CopyFsyncRename(benchmark::State& state, const Size* size) {
  for (auto _ : state)
    if (Spawn({COPY_FSYNC_RENAME_EXE, WinIniOf(*size)}, RootOf(*size)) < 0)
      state.SkipWithError("copy + fsync + rename failed");
}

// The same with three programs of the shell.
void CopySyncMove(benchmark::State& state, const Size* size) {
  const std::string ini = WinIniOf(*size), temp = ini + ".copy";
  for (auto _ : state) {
    if (Spawn({"cp", ini, temp}, RootOf(*size)) < 0 || Spawn({"sync", temp}, RootOf(*size)) < 0 ||
        Spawn({"mv", temp, ini}, RootOf(*size)) < 0)
      state.SkipWithError("cp + sync + mv failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchDir = scratch::MakeDir("taverin-winini-bench");
  if (benchDir.empty()) return 2;
  if (const char* other = getenv("TAVERIN_BENCH_EXE")) program = other;
  for (const Size& size : kSizes) {
    mkdir(RootOf(size).c_str(), 0755);
    // The first run lays out the host root and its profile.
    if (Spawn({program, "-ini=de_DE"}, RootOf(size)) < 0) return 3;
    std::ofstream(WinIniOf(size), std::ios::binary) << MakeWinIni(size.bytes);
    if (Spawn({program, "-ini=de_DE"}, RootOf(size)) < 0) return 3;
  }
  // Peak resident memory: the largest of five runs of each size. A child
  // spawned from here would count this process's own pages from before its
  // exec, so GNU time, a small process, starts the run and reports it.
  long peak[3] = {0, 0, 0};
  const std::string report = benchDir + "/rss.txt";
  for (int run = 0; run < 5; ++run) {
    for (int s = 0; s < 3; ++s) {
      if (Spawn({"/usr/bin/time", "-f", "%M", "-o", report, program, "-ini=de_DE"},
                RootOf(kSizes[s])) < 0)
        return 4;
      long kib = 0;
      std::ifstream(report) >> kib;
      peak[s] = std::max(peak[s], kib);
    }
  }
  printf("peak resident memory of -ini: 1 KiB %ld KiB, 1 MiB %ld KiB (+%ld), 20 MiB %ld KiB (+%ld)\n",
         peak[0], peak[1], peak[1] - peak[0], peak[2], peak[2] - peak[0]);
  for (int s = 1; s < 3; ++s) {
    std::string name = std::string("ini-") + kSizes[s].name;
    benchmark::RegisterBenchmark((name + "/ours").c_str(), Ini, &kSizes[s])
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark((name + "/ref").c_str(), CopyFsyncRename, &kSizes[s])
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark((name + "-vs-cp-sync-mv/ours").c_str(), Ini, &kSizes[s])
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark((name + "-vs-cp-sync-mv/ref").c_str(), CopySyncMove, &kSizes[s])
        ->Unit(benchmark::kMillisecond)->Iterations(3);
  }
  // At least 30 pairs of each, unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=30";
  args.insert(args.begin() + 1, reps.data());
  const int status = paired::PairedMain(static_cast<int>(args.size()), args.data());
  scratch::RemoveDir(benchDir);
  return status;
}
