/*
 * Gathers the time of every successful repetition while Google Benchmark runs, then divides ours
 * by ref and prints one row per case. PairedMain sets the flags, the library feeds Collector, and
 * the finished map is read by name. Repetitions pair up by their position in the two lists, so the
 * order of arrival matters.
 */
#include "bench/common/paired.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace paired {
namespace {

constexpr int kMinRepetitions = 10;

// Keeps each repetition's time per iteration, by benchmark name, and shows
// the usual console lines as they come.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows such as the mean also arrive as runs and would pass for repetitions. The
      // key below is function_name alone, because the full name carries suffixes such as
      // "/real_time" that would hide the "/ours" ending.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // Seconds per iteration, whatever unit the benchmark reports in.
      if (run.iterations > 0)
        times_[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                      static_cast<double>(run.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, std::vector<double>>& times() const { return times_; }

 private:
  std::map<std::string, std::vector<double>> times_;
};

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; 1, 2, 3,
// 10 gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int PairedMain(int argc, char** argv) {
  // Our defaults go first, so that flags given on the command line win.
  std::vector<char*> args{argv[0]};
  // These strings need names because args keeps pointers into their buffers.
  std::string reps = "--benchmark_repetitions=" + std::to_string(kMinRepetitions);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string noAggregates = "--benchmark_report_aggregates_only=false";
  args.push_back(reps.data());
  args.push_back(interleave.data());
  args.push_back(noAggregates.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  // Initialize takes out the flags it knows and lowers count, so what remains is unrecognized.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  // ratio of each pair of repetitions: ours[i] / ref[i].
  printf("\n%-48s %8s %8s %6s\n", "case (ours / ref)", "min", "median", "pairs");
  int cases = 0;
  for (const auto& [name, ours] : collector.times()) {
    if (!EndsWith(name, "/ours")) continue;
    // Five is the length of "/ours": "export-whole/ours" becomes "export-whole", then
    // "export-whole/ref" is looked up.
    std::string base = name.substr(0, name.size() - 5);
    auto ref = collector.times().find(base + "/ref");
    if (ref == collector.times().end()) continue;
    // With 10 and 9 repetitions, 9 pairs are compared.
    size_t pairs = std::min(ours.size(), ref->second.size());
    if (pairs == 0) continue;
    std::vector<double> ratios;
    for (size_t i = 0; i < pairs; ++i)
      if (ref->second[i] > 0) ratios.push_back(ours[i] / ref->second[i]);
    if (ratios.empty()) continue;
    printf("%-48s %8.4g %8.4g %6zu\n", base.c_str(),
           *std::min_element(ratios.begin(), ratios.end()), Median(ratios), ratios.size());
    ++cases;
  }
  if (cases == 0) printf("(no case has both /ours and /ref)\n");
  return 0;
}

}  // namespace paired
