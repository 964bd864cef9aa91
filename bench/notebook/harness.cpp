/*
 * Prepares a throwaway host directory and the process environment, opens a locale through the
 * program's own windows, and times two pieces of work against each other. Main makes the directory
 * and sets the variables before the benchmark function runs, since that function is what starts
 * the program, through OpenInNotebook. The function then passes its two sides to Interleave, which
 * loops over the benchmark state and returns the times. The directory is removed once the
 * benchmarks are done.
 */
#include "bench/notebook/harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/shell/shell.h"
#include "taverin/taverin/mainwin.h"

namespace notebook_bench {

void SetDisplay() {
  setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
         1);
  setenv("LC_ALL", "en_US.UTF-8", 1);
}

std::string MakeHost(const char* prefix) {
  // mkdtemp replaces the six X's in place, so after the call pattern is the real path, used for
  // the variable, the settings and the result.
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  setenv("TAVERIN_HOST", pattern.c_str(), 1);
  std::ofstream(pattern + "/settings.ini")
      << "bootdrive = 3\nversion = 20.45\nvxbidi = yes\nmessagebox_record = " << pattern
      << "/boxes.log\n";
  return pattern;
}

bool OpenInNotebook(const char16_t* name, const char16_t* base, const char* iconText) {
  // The locale is committed before StartInteractive, so it already exists when the container is
  // searched for its record.
  if (makeUserLocale(name, base) != kLocaleOk || commitUserLocales() != kLocaleOk) return false;
  StartInteractive();
  ContainerRecord* record = nullptr;
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && strcmp(r->iconText, iconText) == 0) record = r;
  if (record == nullptr) return false;
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
  return true;
}

void Press(QWidget* field, int i) {
  const bool type = i % 2 == 0;
  const Qt::Key key = type ? Qt::Key_Semicolon : Qt::Key_Backspace;
  const QString text = type ? QStringLiteral(";") : QString();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &press);
  QApplication::sendEvent(field, &release);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // An even count gives the mean of the two middle values: 1, 2, 4, 9 gives 3. v must not be
  // empty.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Rounds Interleave(benchmark::State& state, const std::function<void()>& page,
                  const std::function<void()>& direct) {
  // The fixed seed gives each run the same sequence of draws.
  std::mt19937 shuffle(20260305);
  Rounds r;
  for (auto _ : state) {
    const bool pageFirst = std::uniform_int_distribution<int>(0, 1)(shuffle) == 0;
    double p = 0, d = 0;
    for (int side = 0; side < 2; ++side) {
      // True for the side whose turn is the page's. With pageFirst false, side 0 gives true ==
      // false, so direct runs, and side 1 gives false == false, so page runs.
      const bool isPage = (side == 0) == pageFirst;
      const auto start = std::chrono::steady_clock::now();
      if (isPage)
        page();
      else
        direct();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      (isPage ? p : d) = ms;
    }
    r.pageMs.push_back(p);
    r.directMs.push_back(d);
    r.ratios.push_back(p / d);
  }
  state.counters["ratio_min"] = *std::min_element(r.ratios.begin(), r.ratios.end());
  state.counters["ratio_median"] = Median(r.ratios);
  return r;
}

int Main(int argc, char** argv, const char* prefix, const char* name,
         void (*fn)(benchmark::State&)) {
  const std::string workDir = MakeHost(prefix);
  if (workDir.empty()) return 2;
  SetDisplay();
  int rounds = 20;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // The option is taken out of the arguments, as the benchmark library does not know it.
    // --rounds=3 and text that is not a number both give 10.
    if (strncmp(argv[i], "--rounds=", 9) == 0)
      rounds = std::max(10, atoi(argv[i] + 9));
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  // A fixed iteration count keeps the library from calling fn repeatedly to find one.
  benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(rounds);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return 0;
}

}  // namespace notebook_bench
