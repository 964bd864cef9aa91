// What the notebook benchmarks share: the program's host directory, the
// locale opened in the notebook as a user opens it, and a page side and a
// direct side timed by turns in a shuffled order, round after round.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace notebook_bench {

// Offscreen display (unless one is set) and the locale of the process.
void SetDisplay();
// A new host directory /tmp/<prefix>-XXXXXX with its settings.ini, the
// program's TAVERIN_HOST; empty when it cannot be made.
std::string MakeHost(const char* prefix);

// The user locale name made from base and committed, the program started,
// its record selected and Open sent. The caller processes what is pending.
bool OpenInNotebook(const char16_t* name, const char16_t* base, const char* iconText);

// Key i of a field: ";" when i is even, Backspace when odd.
void Press(QWidget* field, int i);

double Median(std::vector<double> v);

// The milliseconds of each side per round and their ratio page / direct.
struct Rounds {
  std::vector<double> pageMs, directMs, ratios;
};
// One round per iteration of state: page and direct each once, which first
// drawn at random. Sets the counters ratio_min and ratio_median.
Rounds Interleave(benchmark::State& state, const std::function<void()>& page,
                  const std::function<void()>& direct);

// Runs fn as the benchmark name, one round per iteration (--rounds=N, at
// least 10, 20 unless given) in a host directory made with prefix and
// removed after; the process's exit status.
int Main(int argc, char** argv, const char* prefix, const char* name,
         void (*fn)(benchmark::State&));

}  // namespace notebook_bench
