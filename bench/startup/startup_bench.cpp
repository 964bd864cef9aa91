// Start-up of the whole program to the first paint of its main window,
// beside a minimal Qt 6 program that shows one window, each a fresh process.
// The program is timed both on a new host root (it creates its database and
// makes the default locale a user locale) and on one it has used before.
//
// The four kinds of run take turns, round after round, each round in an order
// of its own (shuffled, the same from run to run), so that a busy moment of the
// machine, or the disk still writing what a new root committed, falls on all of
// them alike; each is reported by its median. --rounds=N sets the rounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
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
int rounds = 40;

std::string NewRoot() {
  std::string root = workDir + "/root" + std::to_string(rootCount++);
  std::filesystem::create_directories(root);
  std::ofstream(root + "/settings.ini") << "bootdrive = 3\nversion = 20.45\nvxbidi = yes\n"
                                           "quit_after_first_paint = yes\n";
  return root;
}

// Runs the program to its end; false when it failed. What the processes
// write to stderr goes to a log beside the roots.
bool Run(const char* program, const std::string& root, const char* arg = nullptr) {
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
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Kind {
  const char* name;
  const char* program;
  const char* arg;
  std::function<std::string()> root;  // called before the clock starts
  std::vector<double> ms;
};

// A failed run: what the processes wrote, then the reason.
void Fail(benchmark::State& state, const Kind& k) {
  std::ifstream log(workDir + "/stderr.log");
  std::string line, last;
  while (std::getline(log, line)) last += line + "\n";
  if (last.size() > 2000) last = last.substr(last.size() - 2000);
  fprintf(stderr, "%s", last.c_str());
  state.SkipWithError((std::string(k.name) + " failed").c_str());
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  double at = q * static_cast<double>(v.size() - 1);
  size_t lo = static_cast<size_t>(at);
  size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

void BM_StartupInterleaved(benchmark::State& state) {
  std::string minimalRoot = NewRoot();
  std::string usedRoot = NewRoot();
  std::vector<Kind> kinds = {
      {"bare Qt window", MINIMAL_QT_EXE, nullptr, [&] { return minimalRoot; }, {}},
      {"Qt window with text", MINIMAL_QT_EXE, "--text", [&] { return minimalRoot; }, {}},
      {"taverin, used root", TAVERIN_EXE, nullptr, [&] { return usedRoot; }, {}},
      {"taverin, new root", TAVERIN_EXE, nullptr, [] { return NewRoot(); }, {}},
  };
  // Once each untimed: the files are in the page cache, the used root is set up.
  for (Kind& k : kinds) {
    if (!Run(k.program, k.root(), k.arg)) return Fail(state, k);
  }
  size_t round = 0;
  std::mt19937 shuffle(20451);
  std::vector<size_t> order(kinds.size());
  std::iota(order.begin(), order.end(), 0);
  for (auto _ : state) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (size_t i : order) {
      Kind& k = kinds[i];
      state.PauseTiming();
      std::string root = k.root();
      state.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      bool ok = Run(k.program, root, k.arg);
      k.ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (!ok) return Fail(state, k);
    }
    ++round;
  }
  double bare = Quantile(kinds[0].ms, 0.5);
  double text = Quantile(kinds[1].ms, 0.5);
  state.counters["bare_ms"] = bare;
  state.counters["text_ms"] = text;
  state.counters["used_ms"] = Quantile(kinds[2].ms, 0.5);
  state.counters["new_ms"] = Quantile(kinds[3].ms, 0.5);
  printf("\n%zu rounds, each kind once a round; milliseconds from start to exit\n", round);
  printf("%-22s %8s %8s %8s %10s %10s\n", "", "median", "q1", "q3", "/bare", "/text");
  for (const Kind& k : kinds) {
    double m = Quantile(k.ms, 0.5);
    printf("%-22s %8.2f %8.2f %8.2f %9.2fx %9.2fx\n", k.name, m, Quantile(k.ms, 0.25),
           Quantile(k.ms, 0.75), m / bare, m / text);
  }
  printf("start-up to first paint against the bare Qt window: used root %.2fx, new root %.2fx\n",
         state.counters["used_ms"] / bare, state.counters["new_ms"] / bare);
  printf("against the Qt window with a line of text: used root %.2fx, new root %.2fx\n\n",
         state.counters["used_ms"] / text, state.counters["new_ms"] / text);
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-startup-XXXXXX";
  if (!mkdtemp(temp)) return 2;
  workDir = temp;
  setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
         1);
  if (!getenv("LC_ALL") && !getenv("LANG")) setenv("LANG", "en_US.UTF-8", 1);
  // Our own flag first; the rest are the benchmark library's.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, atoi(argv[i] + 9));
    else args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::RegisterBenchmark("BM_StartupInterleaved", BM_StartupInterleaved)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(rounds);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return 0;
}
