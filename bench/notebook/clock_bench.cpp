// The Time page's clock: 10,000 ticks of the real page (open the edited
// locale, format its time, show it) beside 10,000 calls of formatLocaleTime
// with "%X" on the same locale, the two taking turns in a shuffled order
// round after round. Reports the ratio's minimum and median, and how the
// process's resident memory moved over all the ticks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr int kTicks = 10000;
int rounds = 20;
std::string workDir;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program with the locale open in its notebook, as a user leaves it.
bool OpenNotebook() {
  if (makeUserLocale(u"clock", u"de_DE") != kLocaleOk || commitUserLocales() != kLocaleOk)
    return false;
  StartInteractive();
  ContainerRecord* record = nullptr;
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && strcmp(r->iconText, "clock") == 0) record = r;
  if (record == nullptr) return false;
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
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

  std::mt19937 shuffle(20260305);
  std::vector<double> ticksMs, formatsMs, ratios;
  for (auto _ : state) {
    bool ticksFirst = std::uniform_int_distribution<int>(0, 1)(shuffle) == 0;
    double t = 0, f = 0;
    for (int side = 0; side < 2; ++side) {
      const bool ticks = (side == 0) == ticksFirst;
      const auto start = std::chrono::steady_clock::now();
      if (ticks)
        Ticks();
      else
        Formats(locale);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      (ticks ? t : f) = ms;
    }
    ticksMs.push_back(t);
    formatsMs.push_back(f);
    ratios.push_back(t / f);
  }
  const long after = ResidentKiB();
  closeLocale(locale);

  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_median"] = Median(ratios);
  state.counters["rss_delta_kib"] = static_cast<double>(after - before);
  printf("\n%zu rounds of %d each: ticks %.2f ms, formatLocaleTime %.2f ms (medians)\n",
         ratios.size(), kTicks, Median(ticksMs), Median(formatsMs));
  printf("tick / formatLocaleTime(\"%%X\"): min %.2fx, median %.2fx (target: within 3x)\n",
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
  printf("resident memory: %ld KiB before, %ld KiB after %zu ticks (%+ld KiB; target: within "
         "1024)\n\n",
         before, after, ratios.size() * kTicks, after - before);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-clock-XXXXXX";
  if (!mkdtemp(temp)) return 2;
  workDir = temp;
  setenv("TAVERIN_HOST", temp, 1);
  setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
         1);
  setenv("LC_ALL", "en_US.UTF-8", 1);
  std::ofstream(workDir + "/settings.ini")
      << "bootdrive = 3\nversion = 20.45\nvxbidi = yes\nmessagebox_record = " << workDir
      << "/boxes.log\n";
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "--rounds=", 9) == 0)
      rounds = std::max(10, atoi(argv[i] + 9));
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::RegisterBenchmark("BM_ClockTicks", BM_ClockTicks)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(rounds);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return 0;
}
