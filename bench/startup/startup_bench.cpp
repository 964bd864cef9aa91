// Start-up of the whole program to the first paint of its main window,
// beside a minimal Qt 6 program that shows one window, each a fresh process.
// The program is timed both on a new host root (it creates its database and
// makes the default locale a user locale) and on one it has used before.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// Runs the program to its end; false when it failed.
bool Run(const char* program, const std::string& root, const char* arg = nullptr) {
  setenv("TAVERIN_HOST", root.c_str(), 1);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(arg), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double minimalSeconds = 0, minimalTextSeconds = 0, usedRootSeconds = 0, newRootSeconds = 0;

template <typename Prepare>
void Measure(benchmark::State& state, const char* program, Prepare prepare, double* mean,
             const char* arg = nullptr) {
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string root = prepare();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    if (!Run(program, root, arg)) {
      state.SkipWithError("the program failed");
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  if (runs > 0) *mean = total / static_cast<double>(runs);
}

void BM_MinimalQtWindow(benchmark::State& state) {
  std::string root = NewRoot();
  Measure(state, MINIMAL_QT_EXE, [&] { return root; }, &minimalSeconds);
}
BENCHMARK(BM_MinimalQtWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MinimalQtWindowWithText(benchmark::State& state) {
  std::string root = NewRoot();
  Measure(state, MINIMAL_QT_EXE, [&] { return root; }, &minimalTextSeconds, "--text");
}
BENCHMARK(BM_MinimalQtWindowWithText)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TaverinUsedRoot(benchmark::State& state) {
  std::string root = NewRoot();
  Run(TAVERIN_EXE, root);  // the first start sets the root up
  Measure(state, TAVERIN_EXE, [&] { return root; }, &usedRootSeconds);
}
BENCHMARK(BM_TaverinUsedRoot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TaverinNewRoot(benchmark::State& state) {
  Measure(state, TAVERIN_EXE, [] { return NewRoot(); }, &newRootSeconds);
}
BENCHMARK(BM_TaverinNewRoot)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-startup-XXXXXX";
  if (!mkdtemp(temp)) return 2;
  workDir = temp;
  setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
         1);
  if (!getenv("LC_ALL") && !getenv("LANG")) setenv("LANG", "en_US.UTF-8", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (minimalSeconds > 0 && minimalTextSeconds > 0) {
    printf("start-up to first paint against the bare Qt window: used root %.2fx, new root %.2fx\n",
           usedRootSeconds / minimalSeconds, newRootSeconds / minimalSeconds);
    printf("against the Qt window with a line of text: used root %.2fx, new root %.2fx\n",
           usedRootSeconds / minimalTextSeconds, newRootSeconds / minimalTextSeconds);
  }
  std::filesystem::remove_all(workDir);
  return 0;
}
