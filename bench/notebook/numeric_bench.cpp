// A keystroke in the Numeric page's decimal separator field, as the user
// makes it: the page writes item 44, reads itself and the Monetary page
// back with their samples, and the notebook repaints. Beside it, the same
// change made directly: item 44 set through host/locale.h and the same
// texts put into the same widgets, then the same repaint. The two take
// turns in a shuffled order, round after round, each round the same keys;
// reports the ratio's minimum and median.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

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
#include "host/window/window_impl.h"
#include "taverin/common/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr int kKeys = 200;  // per side and round: ";" and Backspace by turns
constexpr char16_t kName[] = u"numkeys";
int rounds = 20;
std::string workDir;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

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
  if (makeUserLocale(kName, u"en_US") != kLocaleOk || commitUserLocales() != kLocaleOk)
    return false;
  StartInteractive();
  ContainerRecord* record = nullptr;
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && strcmp(r->iconText, "numkeys") == 0) record = r;
  if (record == nullptr) return false;
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
  for (PageId p = hostNotebookQueryPage(hwndNotebook, kPageFirst); p != 0;
       p = hostNotebookQueryPage(hwndNotebook, kPageNext, p))
    if (hostNotebookPageWindow(hwndNotebook, p) == hwndNumericWin)
      hostNotebookTurnTo(hwndNotebook, p);
  hostProcessPending();
  return hwndNumericWin != nullptr && noteBookInit == 1;
}

void Repaint() { hwndLocaleNotebook->widget->repaint(); }

void Press(QWidget* field, int i) {
  const bool type = i % 2 == 0;
  const Qt::Key key = type ? Qt::Key_Semicolon : Qt::Key_Backspace;
  const QString text = type ? QStringLiteral(";") : QString();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &press);
  QApplication::sendEvent(field, &release);
}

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

  std::mt19937 shuffle(20260305);
  std::vector<double> pageMs, directMs, ratios;
  for (auto _ : state) {
    const bool pageFirst = std::uniform_int_distribution<int>(0, 1)(shuffle) == 0;
    double p = 0, d = 0;
    for (int side = 0; side < 2; ++side) {
      const bool page = (side == 0) == pageFirst;
      const auto start = std::chrono::steady_clock::now();
      if (page)
        Keystrokes(field);
      else
        Direct(states);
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
  printf("\n%zu rounds of %d keys each: page %.2f ms, direct %.2f ms (medians)\n", ratios.size(),
         kKeys, Median(pageMs), Median(directMs));
  printf("keystroke / direct set: min %.2fx, median %.2fx (target: within 2x)\n\n",
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
  hostSendMessage(hwndLocaleNotebook, kMsgClose);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-numkeys-XXXXXX";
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
  benchmark::RegisterBenchmark("BM_NumericKeystroke", BM_NumericKeystroke)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(rounds);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return 0;
}
