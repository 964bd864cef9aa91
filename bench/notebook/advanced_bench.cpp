// One keystroke in the Advanced page's value field (validate, store, fill the
// other seven pages again, mark what differs from the base) beside the same
// store through the host locale library followed by the seven page readers
// called directly. Both sides write the same values to the same item of the
// same locale, taking turns in a shuffled order round after round. Reports
// the ratio's minimum and median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/items.h"
#include "taverin/common/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr int kKeystrokes = 200;
constexpr uint32_t kItemList = 601;
constexpr uint32_t kValueField = 217;
constexpr UniChar kName[] = u"bench";
int rounds = 20;
std::string workDir;

// What is typed: the currency symbol, one character changed each time.
const char* const kTyped[] = {"EUR", "EUX"};
const UniChar* const kStored[] = {u"EUR", u"EUX"};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program with the locale open in its notebook on the Advanced page, the
// currency symbol selected.
bool OpenNotebook() {
  if (makeUserLocale(kName, u"de_DE") != kLocaleOk || commitUserLocales() != kLocaleOk)
    return false;
  StartInteractive();
  ContainerRecord* record = nullptr;
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && strcmp(r->iconText, "bench") == 0) record = r;
  if (record == nullptr) return false;
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
  hostProcessPending();
  if (hwndAdvancedWin == nullptr || noteBookInit != 1) return false;
  for (int i = 0; i < hostListCount(hwndAdvancedWin, kItemList); ++i) {
    char text[256] = "";
    hostListItemText(hwndAdvancedWin, kItemList, i, text, sizeof text);
    if (strcmp(text, localeItemTable.itemKeyword(CurrencySymbol)) == 0)
      hostListSelect(hwndAdvancedWin, kItemList, i);
  }
  return true;
}

// The page: each text set reports a change as a keystroke does.
void Keystrokes() {
  for (int i = 0; i < kKeystrokes; ++i)
    hostSetItemText(hwndAdvancedWin, kValueField, kTyped[i % 2]);
}

// The reference: the same stores and the seven readers, nothing else.
void DirectWrites() {
  for (int i = 0; i < kKeystrokes; ++i) {
    setUserLocaleItem(kName, CurrencySymbol, kItemUcs, kStored[i % 2]);
    LocaleObject locale = nullptr;
    if (openLocale(kName, &locale) != kLocaleOk) return;
    noteBookInit = 0;
    ReadCountryPage(locale);
    ReadCollatePage(locale);
    ReadMessagePage(locale);
    ReadNumericPage(locale, 1);
    ReadDatePage(locale, 1);
    ReadMonetaryPage(locale, 1);
    ReadTimePage(locale, 1);
    closeLocale(locale);
    noteBookInit = 1;
  }
}

bool Stored(const UniChar* expected) {
  LocaleObject locale = nullptr;
  if (openLocale(kName, &locale) != kLocaleOk) return false;
  UniChar* value = nullptr;
  bool same = queryLocaleItem(locale, CurrencySymbol, &value) == kLocaleOk &&
              uniStrcmp(value, expected) == 0;
  freeHostMemory(value);
  closeLocale(locale);
  return same;
}

void BM_AdvancedKeystroke(benchmark::State& state) {
  if (!OpenNotebook()) {
    state.SkipWithError("the notebook cannot be opened on the Advanced page");
    return;
  }
  // Once each untimed, so that both start warm; each ends on the same value.
  Keystrokes();
  if (!Stored(kStored[(kKeystrokes - 1) % 2])) {
    state.SkipWithError("the page did not store what was typed");
    return;
  }
  DirectWrites();

  std::mt19937 shuffle(20260305);
  std::vector<double> pageMs, directMs, ratios;
  for (auto _ : state) {
    bool pageFirst = std::uniform_int_distribution<int>(0, 1)(shuffle) == 0;
    double p = 0, d = 0;
    for (int side = 0; side < 2; ++side) {
      const bool page = (side == 0) == pageFirst;
      const auto start = std::chrono::steady_clock::now();
      if (page)
        Keystrokes();
      else
        DirectWrites();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      (page ? p : d) = ms;
    }
    pageMs.push_back(p);
    directMs.push_back(d);
    ratios.push_back(p / d);
  }

  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_median"] = Median(ratios);
  printf("\n%zu rounds of %d keystrokes: page %.2f ms, direct %.2f ms (medians)\n", ratios.size(),
         kKeystrokes, Median(pageMs), Median(directMs));
  printf("keystroke / direct store and readers: min %.2fx, median %.2fx (target: within 1.5x)\n\n",
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-advanced-XXXXXX";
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
  benchmark::RegisterBenchmark("BM_AdvancedKeystroke", BM_AdvancedKeystroke)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(rounds);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return 0;
}
