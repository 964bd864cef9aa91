// A keystroke in the Numeric page's decimal separator field, as the user
// makes it: the page writes item 44, reads itself and the Monetary page
// back with their samples, and the notebook repaints. Beside it, the same
// change made directly: item 44 set through host/locale.h and the same
// texts put into the same widgets, then the same repaint. The two take
// turns in a shuffled order, round after round, each round the same keys;
// reports the ratio's minimum and median.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include <cstdio>
#include <string>

#include "bench/notebook/harness.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "host/window/window_impl.h"
#include "taverin/shell/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr int kKeys = 200;  // per side and round: ";" and Backspace by turns
constexpr char16_t kName[] = u"numkeys";
using notebook_bench::Press;

QWidget* Control(HWIN page, uint32_t id) { return hostDialogItem(page, id)->widget.data(); }

// What the two pages show after a keystroke.
struct Shown {
  std::u16string decimal;
  QString field;
  QStringList lists[3];
  int chosen[3];
  QString monetary[3];
  int digits[2];
};
const uint32_t kLists[3] = {305, 306, 307};
const uint32_t kMonetaryFields[3] = {212, 211, 206};

HWIN ListPage(int i) { return i == 0 ? hwndNumericWin : hwndMonetaryWin; }

Shown Capture() {
  Shown s;
  s.field = static_cast<QLineEdit*>(Control(hwndNumericWin, 209))->text();
  s.decimal = s.field.toStdU16String();
  for (int i = 0; i < 3; ++i) {
    auto* list = static_cast<QListWidget*>(Control(ListPage(i), kLists[i]));
    for (int row = 0; row < list->count(); ++row) s.lists[i] << list->item(row)->text();
    s.chosen[i] = list->currentRow();
    s.monetary[i] = static_cast<QLineEdit*>(Control(hwndMonetaryWin, kMonetaryFields[i]))->text();
  }
  s.digits[0] = static_cast<QSpinBox*>(Control(hwndNumericWin, 208))->value();
  s.digits[1] = static_cast<QSpinBox*>(Control(hwndMonetaryWin, 208))->value();
  return s;
}

bool OpenNotebook() {
  deleteUserLocale(kName);
  if (!notebook_bench::OpenInNotebook(kName, u"en_US", "numkeys")) return false;
  for (PageId p = hostNotebookQueryPage(hwndNotebook, kPageFirst); p != 0;
       p = hostNotebookQueryPage(hwndNotebook, kPageNext, p))
    if (hostNotebookPageWindow(hwndNotebook, p) == hwndNumericWin)
      hostNotebookTurnTo(hwndNotebook, p);
  hostProcessPending();
  return hwndNumericWin != nullptr && noteBookInit == 1;
}

void Repaint() { hwndLocaleNotebook->widget->repaint(); }

void Keystrokes(QWidget* field) {
  for (int i = 0; i < kKeys; ++i) {
    Press(field, i);
    Repaint();
  }
}

// The same change without the page: the item and the texts it ends with.
void Direct(const Shown states[2]) {
  auto* field = static_cast<QLineEdit*>(Control(hwndNumericWin, 209));
  for (int i = 0; i < kKeys; ++i) {
    const Shown& s = states[i % 2];
    setUserLocaleItem(kName, 44, kItemUcs, s.decimal.c_str());
    {
      QSignalBlocker quiet(field);
      field->setText(s.field);
    }
    for (int l = 0; l < 3; ++l) {
      auto* list = static_cast<QListWidget*>(Control(ListPage(l), kLists[l]));
      QSignalBlocker quiet(list);
      list->clear();
      list->addItems(s.lists[l]);
      list->setCurrentRow(s.chosen[l]);
      auto* entry = static_cast<QLineEdit*>(Control(hwndMonetaryWin, kMonetaryFields[l]));
      QSignalBlocker quietEntry(entry);
      entry->setText(s.monetary[l]);
    }
    for (int p = 0; p < 2; ++p) {
      auto* spin = static_cast<QSpinBox*>(Control(p == 0 ? hwndNumericWin : hwndMonetaryWin, 208));
      QSignalBlocker quiet(spin);
      spin->setValue(s.digits[p]);
    }
    Repaint();
  }
}

void BM_NumericKeystroke(benchmark::State& state) {
  if (!OpenNotebook()) {
    state.SkipWithError("the notebook cannot be opened");
    return;
  }
  QWidget* field = Control(hwndNumericWin, 209);
  field->setFocus();
  // The two states the keys go through, as the page shows them; both sides
  // once untimed, so that they start warm and end where they began.
  Shown states[2];
  Press(field, 0);
  states[0] = Capture();
  Press(field, 1);
  states[1] = Capture();
  Keystrokes(field);
  Direct(states);
  if (states[0].lists[0] == states[1].lists[0]) {
    state.SkipWithError("the samples did not follow the keystroke");
    return;
  }

  using notebook_bench::Median;
  const notebook_bench::Rounds r = notebook_bench::Interleave(
      state, [field] { Keystrokes(field); }, [&states] { Direct(states); });
  printf("\n%zu rounds of %d keys each: page %.2f ms, direct %.2f ms (medians)\n", r.ratios.size(),
         kKeys, Median(r.pageMs), Median(r.directMs));
  printf("keystroke / direct set: min %.2fx, median %.2fx (target: within 2x)\n\n",
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
  hostSendMessage(hwndLocaleNotebook, kMsgClose);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  return notebook_bench::Main(argc, argv, "taverin-numkeys", "BM_NumericKeystroke",
                              BM_NumericKeystroke);
}
