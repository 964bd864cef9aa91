// The Time page's clock: 10,000 ticks of the real page (open the edited
// locale, format its time, show it) beside 10,000 calls of formatLocaleTime
// with "%X" on the same locale, the two taking turns in a shuffled order
// round after round. Reports the ratio's minimum and median, and how the
// process's resident memory moved over all the ticks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "bench/notebook/harness.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/shell/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr int kTicks = 10000;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The program with the locale open in its notebook, as a user leaves it.
bool OpenNotebook() {
  if (!notebook_bench::OpenInNotebook(u"clock", u"de_DE", "clock")) return false;
  hostProcessPending();
  return hwndTime2Win != nullptr;
}

void Ticks() {
  for (int i = 0; i < kTicks; ++i) hostSendMessage(hwndTime2Win, kMsgTimer, kClockTimer, 0);
}

void Formats(LocaleObject locale) {
  UniChar out[256];
  for (int i = 0; i < kTicks; ++i) {
    const std::time_t now = std::time(nullptr);
    struct tm t = *std::localtime(&now);
    benchmark::DoNotOptimize(formatLocaleTime(locale, out, 256, u"%X", &t));
  }
}

void BM_ClockTicks(benchmark::State& state) {
  if (!OpenNotebook()) {
    state.SkipWithError("the notebook cannot be opened");
    return;
  }
  LocaleObject locale = nullptr;
  if (openLocale(u"clock", &locale) != kLocaleOk) {
    state.SkipWithError("the locale cannot be opened");
    return;
  }
  // Once each untimed, so that both start warm.
  Ticks();
  Formats(locale);
  const long before = ResidentKiB();

  using notebook_bench::Median;
  const notebook_bench::Rounds r =
      notebook_bench::Interleave(state, Ticks, [locale] { Formats(locale); });
  const long after = ResidentKiB();
  closeLocale(locale);

  state.counters["rss_delta_kib"] = static_cast<double>(after - before);
  printf("\n%zu rounds of %d each: ticks %.2f ms, formatLocaleTime %.2f ms (medians)\n",
         r.ratios.size(), kTicks, Median(r.pageMs), Median(r.directMs));
  printf("tick / formatLocaleTime(\"%%X\"): min %.2fx, median %.2fx (target: within 3x)\n",
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
  printf("resident memory: %ld KiB before, %ld KiB after %zu ticks (%+ld KiB; target: within "
         "1024)\n\n",
         before, after, r.ratios.size() * kTicks, after - before);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  return notebook_bench::Main(argc, argv, "taverin-clock", "BM_ClockTicks", BM_ClockTicks);
}
