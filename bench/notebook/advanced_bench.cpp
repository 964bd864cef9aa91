// One keystroke in the Advanced page's value field (validate, store, fill the
// other seven pages again, mark what differs from the base) beside the same
// store through the host locale library followed by the seven page readers
// called directly. Both sides write the same values to the same item of the
// same locale, taking turns in a shuffled order round after round. Reports
// the ratio's minimum and median.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/notebook/harness.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/items.h"
#include "taverin/shell/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr int kKeystrokes = 200;
constexpr uint32_t kItemList = 601;
constexpr uint32_t kValueField = 217;
constexpr UniChar kName[] = u"bench";

// What is typed: the currency symbol, one character changed each time.
const char* const kTyped[] = {"EUR", "EUX"};
const UniChar* const kStored[] = {u"EUR", u"EUX"};

// The program with the locale open in its notebook on the Advanced page, the
// currency symbol selected.
bool OpenNotebook() {
  if (!notebook_bench::OpenInNotebook(kName, u"de_DE", "bench")) return false;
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

  using notebook_bench::Median;
  const notebook_bench::Rounds r = notebook_bench::Interleave(state, Keystrokes, DirectWrites);
  printf("\n%zu rounds of %d keystrokes: page %.2f ms, direct %.2f ms (medians)\n", r.ratios.size(),
         kKeystrokes, Median(r.pageMs), Median(r.directMs));
  printf("keystroke / direct store and readers: min %.2fx, median %.2fx (target: within 1.5x)\n\n",
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  return notebook_bench::Main(argc, argv, "taverin-advanced", "BM_AdvancedKeystroke",
                              BM_AdvancedKeystroke);
}
