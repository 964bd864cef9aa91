// A benchmark and its reference, measured fairly in one run.
//
// Register each case twice, as "<case>/ours" and "<case>/ref". PairedMain
// runs every repetition of every benchmark in a random order (Google
// Benchmark's random interleaving, at least 10 repetitions), so the
// machine's drift falls on both sides alike, and then prints for each case
// the ratio ours / ref of the repetitions taken pair by pair: its minimum
// and its median. Aggregates of single benchmarks are not reported on their
// own: a figure without its reference beside it says nothing.
#pragma once

namespace paired {

// Runs the registered benchmarks and prints the ratio table; returns the
// process's exit status. Command-line flags of Google Benchmark still apply
// (--benchmark_filter, --benchmark_repetitions=N to take more).
int PairedMain(int argc, char** argv);

}  // namespace paired
