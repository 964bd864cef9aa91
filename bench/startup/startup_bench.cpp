// Start-up of the whole program to the first paint of its main window,
// beside a minimal Qt 6 program that shows one window, each a fresh process.
// The used root is also set beside the same window drawing one line of text,
// which loads a font as every window with a menu bar must.
// The program is timed on a new host root (it creates its databases and
// makes the default locale a user locale) and on one it has used before.
// Every repetition of every kind runs in a random order of its own, so that
// a busy moment of the machine falls on all of them alike; the ratios are
// taken pair by pair. Each run's peak resident memory is kept too: the idle
// window's memory against the bare window's is printed at the end.
#include <benchmark/benchmark.h>
#include "bench/common/paired.h"
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string workDir;
int rootCount = 0;

std::string NewRoot() {
  std::string root = workDir + "/root" + std::to_string(rootCount++);
  std::filesystem::create_directories(root);
  std::ofstream(root + "/settings.ini") << "bootdrive = 3\nversion = 20.45\nvxbidi = yes\n"
                                           "quit_after_first_paint = yes\n";
  return root;
}

// Peak resident memory of each run, in KiB, by kind.
std::vector<long> bareKiB, textKiB, usedKiB;

// Runs the program to its end; false when it failed. What the processes
// write to stderr goes to a log beside the roots.
bool Run(const char* program, const std::string& root, std::vector<long>* kib = nullptr,
         const char* arg = nullptr) {
  setenv("TAVERIN_HOST", root.c_str(), 1);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(arg), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string log = workDir + "/stderr.log";
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  if (kib != nullptr) kib->push_back(usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Fail(benchmark::State& state, const char* what) {
  std::ifstream log(workDir + "/stderr.log");
  std::string line, last;
  while (std::getline(log, line)) last += line + "\n";
  if (last.size() > 2000) last = last.substr(last.size() - 2000);
  fprintf(stderr, "%s", last.c_str());
  state.SkipWithError((std::string(what) + " failed").c_str());
}

std::string minimalRoot, usedRoot;

void BareWindow(benchmark::State& state) {
  for (auto _ : state)
    if (!Run(MINIMAL_QT_EXE, minimalRoot, &bareKiB)) return Fail(state, "bare Qt window");
}

void TextWindow(benchmark::State& state) {
  for (auto _ : state)
    if (!Run(MINIMAL_QT_EXE, minimalRoot, &textKiB, "--text"))
      return Fail(state, "Qt window with text");
}

void UsedRoot(benchmark::State& state) {
  for (auto _ : state)
    if (!Run(TAVERIN_EXE, usedRoot, &usedKiB)) return Fail(state, "taverin, used root");
}

void NewRootRun(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string root = NewRoot();
    state.ResumeTiming();
    if (!Run(TAVERIN_EXE, root)) return Fail(state, "taverin, new root");
  }
}

long Median(std::vector<long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-startup-XXXXXX";
  if (!mkdtemp(temp)) return 2;
  workDir = temp;
  setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
         1);
  if (!getenv("LC_ALL") && !getenv("LANG")) setenv("LANG", "en_US.UTF-8", 1);
  minimalRoot = NewRoot();
  usedRoot = NewRoot();
  // Once each untimed: the files are in the page cache, the used root is set up.
  if (!Run(MINIMAL_QT_EXE, minimalRoot) || !Run(TAVERIN_EXE, usedRoot)) return 3;
  for (const char* kind : {"startup-used-root", "startup-new-root"})
    benchmark::RegisterBenchmark((std::string(kind) + "/ref").c_str(), BareWindow)
        ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  benchmark::RegisterBenchmark("startup-used-root/ours", UsedRoot)
      ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  benchmark::RegisterBenchmark("startup-used-root-vs-text/ref", TextWindow)
      ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  benchmark::RegisterBenchmark("startup-used-root-vs-text/ours", UsedRoot)
      ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  benchmark::RegisterBenchmark("startup-new-root/ours", NewRootRun)
      ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=20";
  args.insert(args.begin() + 1, reps.data());
  const int status = paired::PairedMain(static_cast<int>(args.size()), args.data());
  const long bare = Median(bareKiB), used = Median(usedKiB);
  printf("\nidle window peak resident memory, median: %.1f MiB against %.1f MiB for the "
         "bare Qt window (%+.1f MiB)\n",
         used / 1024.0, bare / 1024.0, (used - bare) / 1024.0);
  const long text = Median(textKiB);
  printf("against %.1f MiB for the window drawing a line of text (%+.1f MiB)\n", text / 1024.0,
         (used - text) / 1024.0);
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return status;
}
