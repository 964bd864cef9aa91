// The notebook beside doing its work directly, in one run:
//  - opening a locale in the notebook (Open: converter, backup, every page
//    filled, the frame shown) beside reading the locale's items and putting
//    the same texts and choices into the same widgets, then showing the
//    frame (target: within 2 times);
//  - a keystroke in the Country page's list separator field (write, the
//    page read back, repaint) beside setting item 65 through host/locale.h
//    and the same texts into the same widgets, then the same repaint
//    (target: within 2 times).
// Each pair takes turns in a shuffled order, round after round, on the same
// work; the ratio's minimum and median are reported.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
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
#include <functional>
#include <utility>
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

constexpr char16_t kName[] = u"benchbook";
constexpr int kOpens = 10;  // per side and round
constexpr int kKeys = 200;  // per side and round: ";" and Backspace by turns
int rounds = 20;
std::string workDir;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QWidget* WidgetOf(HWIN window) { return window->widget.data(); }
QWidget* Control(HWIN page, uint32_t id) { return WidgetOf(hostDialogItem(page, id)); }

// What one widget of a page shows, and how to show it again directly.
struct Shown {
  QWidget* widget;
  QString text;
  int index;
};

std::vector<Shown> Capture(HWIN page) {
  std::vector<Shown> shown;
  for (QWidget* w : WidgetOf(page)->findChildren<QWidget*>()) {
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QSpinBox*>(w->parentWidget()) &&
                                               !qobject_cast<QComboBox*>(w->parentWidget()))
      shown.push_back({w, e->text(), 0});
    else if (auto* l = qobject_cast<QLabel*>(w))
      shown.push_back({w, l->text(), 0});
    else if (auto* list = qobject_cast<QListWidget*>(w))
      shown.push_back({w, {}, list->currentRow()});
    else if (auto* c = qobject_cast<QComboBox*>(w))
      shown.push_back({w, {}, c->currentIndex()});
    else if (auto* s = qobject_cast<QSpinBox*>(w))
      shown.push_back({w, {}, s->value()});
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
      shown.push_back({w, {}, b->isChecked() ? 1 : 0});
  }
  return shown;
}

void Show(const std::vector<Shown>& shown) {
  for (const Shown& s : shown) {
    QSignalBlocker quiet(s.widget);
    if (auto* e = qobject_cast<QLineEdit*>(s.widget))
      e->setText(s.text);
    else if (auto* l = qobject_cast<QLabel*>(s.widget))
      l->setText(s.text);
    else if (auto* list = qobject_cast<QListWidget*>(s.widget))
      list->setCurrentRow(s.index);
    else if (auto* c = qobject_cast<QComboBox*>(s.widget))
      c->setCurrentIndex(s.index);
    else if (auto* sp = qobject_cast<QSpinBox*>(s.widget))
      sp->setValue(s.index);
    else if (auto* b = qobject_cast<QAbstractButton*>(s.widget))
      b->setChecked(s.index != 0);
  }
}

std::vector<Shown> CaptureAllPages() {
  std::vector<Shown> all;
  for (HWIN page : notebookPages) {
    std::vector<Shown> shown = Capture(page);
    all.insert(all.end(), shown.begin(), shown.end());
  }
  return all;
}

// Two user locales of different bases, so that every open changes what
// the pages show.
constexpr const char16_t* kNames[2] = {kName, u"benchbook2"};
constexpr const char16_t* kBases[2] = {u"de_DE", u"en_US"};
ContainerRecord* records[2] = {};

bool StartWithLocales() {
  for (int i = 0; i < 2; ++i) {
    records[i] = nullptr;
    deleteUserLocale(kNames[i]);
    if (makeUserLocale(kNames[i], kBases[i]) != kLocaleOk) return false;
  }
  if (commitUserLocales() != kLocaleOk) return false;
  StartInteractive();
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext)) {
    if (r->iconText == nullptr) continue;
    if (strcmp(r->iconText, "benchbook") == 0) records[0] = r;
    if (strcmp(r->iconText, "benchbook2") == 0) records[1] = r;
  }
  return records[0] != nullptr && records[1] != nullptr;
}

void OpenCommand(int which) {
  hostCnrSetEmphasis(hwndCnr, records[which], true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
  hostProcessPending();
}

// The same result without the notebook's code: the items read, the texts
// set, the frame shown.
void OpenDirect(int which, const std::vector<Shown>& shown) {
  hostCnrSetEmphasis(hwndCnr, records[which], true, kEmphSelected);
  LocaleObject locale = nullptr;
  if (openLocale(kNames[which], &locale) != kLocaleOk) return;
  for (int item = 1; item <= localeItemTable.itemCount; ++item) {
    UniChar* value = nullptr;
    if (queryLocaleItem(locale, item, &value) == kLocaleOk) {
      benchmark::DoNotOptimize(value[0]);
      freeHostMemory(value);
    }
  }
  Show(shown);
  WidgetOf(hwndLocaleNotebook)->show();
  WidgetOf(hwndLocaleNotebook)->raise();
  hostProcessPending();
  closeLocale(locale);
}

// Runs side a and side b kOpens / kKeys times each per round, in a shuffled
// order, and reports the ratio of a to b.
void Compare(benchmark::State& state, const char* what, const std::function<void()>& a,
             const std::function<void()>& b) {
  std::mt19937 shuffle(20260305);
  std::vector<double> aMs, bMs, ratios;
  for (auto _ : state) {
    const bool aFirst = std::uniform_int_distribution<int>(0, 1)(shuffle) == 0;
    double ta = 0, tb = 0;
    for (int side = 0; side < 2; ++side) {
      const bool isA = (side == 0) == aFirst;
      const auto start = std::chrono::steady_clock::now();
      (isA ? a : b)();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      (isA ? ta : tb) = ms;
    }
    aMs.push_back(ta);
    bMs.push_back(tb);
    ratios.push_back(ta / tb);
  }
  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_median"] = Median(ratios);
  printf("\n%s: %zu rounds: notebook %.2f ms, direct %.2f ms (medians)\n", what, ratios.size(),
         Median(aMs), Median(bMs));
  printf("%s / direct: min %.2fx, median %.2fx (target: within 2x)\n\n", what,
         state.counters["ratio_min"].value, state.counters["ratio_median"].value);
}

void BM_OpenInNotebook(benchmark::State& state) {
  if (!StartWithLocales()) {
    state.SkipWithError("the program cannot be started");
    return;
  }
  std::vector<Shown> shown[2];
  for (int i = 0; i < 2; ++i) {
    OpenCommand(i);
    if (noteBookInit != 1 || !hostIsWindowVisible(hwndLocaleNotebook)) {
      state.SkipWithError("the notebook did not open");
      return;
    }
    shown[i] = CaptureAllPages();
  }
  // Both once untimed, so that both start warm; each side opens the two
  // locales by turns, ending where it began.
  auto notebook = [] {
    for (int i = 0; i < kOpens; ++i) OpenCommand(i % 2);
  };
  auto direct = [&] {
    for (int i = 0; i < kOpens; ++i) OpenDirect(i % 2, shown[i % 2]);
  };
  notebook();
  direct();
  Compare(state, "open", notebook, direct);
  hostSendMessage(hwndLocaleNotebook, kMsgClose);
  ShutDownInteractive();
}

void Repaint() { WidgetOf(hwndLocaleNotebook)->repaint(); }

void Press(QWidget* field, int i) {
  const bool type = i % 2 == 0;
  const Qt::Key key = type ? Qt::Key_Semicolon : Qt::Key_Backspace;
  const QString text = type ? QStringLiteral(";") : QString();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &press);
  QApplication::sendEvent(field, &release);
}

void BM_ListSeparatorKeystroke(benchmark::State& state) {
  if (!StartWithLocales()) {
    state.SkipWithError("the program cannot be started");
    return;
  }
  OpenCommand(0);
  auto* field = static_cast<QLineEdit*>(Control(hwndCountryWin, 210));
  field->setFocus();
  field->end(false);
  // The two states the keys go through, as the page shows them.
  std::vector<Shown> states[2];
  std::u16string values[2];
  for (int i = 0; i < 2; ++i) {
    Press(field, i);
    states[i] = Capture(hwndCountryWin);
    values[i] = field->text().toStdU16String();
  }
  if (values[0] == values[1]) {
    state.SkipWithError("the field did not follow the keys");
    return;
  }
  auto keystrokes = [&] {
    for (int i = 0; i < kKeys; ++i) {
      Press(field, i);
      Repaint();
    }
  };
  auto direct = [&] {
    for (int i = 0; i < kKeys; ++i) {
      setUserLocaleItem(kName, 65, kItemUcs, values[i % 2].c_str());
      Show(states[i % 2]);
      Repaint();
    }
  };
  keystrokes();
  direct();
  Compare(state, "keystroke in 210", keystrokes, direct);
  hostSendMessage(hwndLocaleNotebook, kMsgClose);
  ShutDownInteractive();
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-notebook-bench-XXXXXX";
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
  benchmark::RegisterBenchmark("BM_OpenInNotebook", BM_OpenInNotebook)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(rounds);
  benchmark::RegisterBenchmark("BM_ListSeparatorKeystroke", BM_ListSeparatorKeystroke)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(rounds);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return 0;
}
