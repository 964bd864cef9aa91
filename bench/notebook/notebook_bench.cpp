// The notebook beside doing its work directly, in one run:
//  - opening a locale in the notebook (Open: converter, backup, every page
//    filled, the frame shown) beside reading the locale's items and putting
//    the same texts and choices into the same widgets, then showing the
//    frame (target: within 2 times);
//  - a keystroke in the Country page's list separator field (write, the
//    page read back, repaint) beside setting item 65 through host/locale.h
//    and the same texts into the same widgets, then the same repaint
//    (target: within 2 times).
// Each case runs as "<case>/ours" and "<case>/ref" in random interleaving on
// the same work; the ratio's minimum and median are reported (paired.h).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/paired.h"
#include "bench/notebook/harness.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "host/window/window_impl.h"
#include "taverin/shell/shell.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr char16_t kName[] = u"benchbook";
std::string workDir;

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
int opened = -1;  // which of the two the notebook shows

int Text210Owner() { return opened; }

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
  opened = which;
  hostCnrSetEmphasis(hwndCnr, records[which], true, kEmphSelected);
  hostSendMessage(hwndClient, kMsgCommand, kCmdOpen, kCmdSrcMenu);
  hostProcessPending();
}

// The same result without the notebook's code: the items read, the texts
// set, the frame shown.
void OpenDirect(int which, const std::vector<Shown>& shown) {
  opened = which;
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

void Repaint() { WidgetOf(hwndLocaleNotebook)->repaint(); }

using notebook_bench::Press;

// The program, started once, with what each page shows for either locale
// and what the Country page shows after either key.
struct Program {
  bool ready = false;
  std::vector<Shown> pages[2];
  std::vector<Shown> country[2];
  std::u16string separators[2];
};

Program& TheProgram() {
  static Program program = [] {
    Program p;
    workDir = notebook_bench::MakeHost("taverin-notebook-bench");
    if (workDir.empty()) return p;
    if (!StartWithLocales()) return p;
    for (int i = 0; i < 2; ++i) {
      OpenCommand(i);
      if (noteBookInit != 1 || !hostIsWindowVisible(hwndLocaleNotebook)) return p;
      p.pages[i] = CaptureAllPages();
    }
    OpenCommand(0);
    auto* field = static_cast<QLineEdit*>(Control(hwndCountryWin, 210));
    field->setFocus();
    field->end(false);
    for (int i = 0; i < 2; ++i) {
      Press(field, i);
      p.country[i] = Capture(hwndCountryWin);
      p.separators[i] = field->text().toStdU16String();
    }
    p.ready = p.separators[0] != p.separators[1];
    return p;
  }();
  return program;
}

bool Ready(benchmark::State& state) {
  if (TheProgram().ready) return true;
  state.SkipWithError("the notebook cannot be opened");
  return false;
}

// Open: the two locales by turns, so that each open changes every page.
void BM_OpenNotebook(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state)
    for (int i = 0; i < 2; ++i) OpenCommand(i);
}

void BM_OpenDirect(benchmark::State& state) {
  if (!Ready(state)) return;
  const Program& p = TheProgram();
  for (auto _ : state)
    for (int i = 0; i < 2; ++i) OpenDirect(i, p.pages[i]);
}

// The keystroke: ";" and Backspace in the field of the first locale.
QWidget* SeparatorField() {
  if (Text210Owner() != 0) OpenCommand(0);
  return Control(hwndCountryWin, 210);
}

void BM_KeystrokeNotebook(benchmark::State& state) {
  if (!Ready(state)) return;
  QWidget* field = SeparatorField();
  for (auto _ : state)
    for (int i = 0; i < 2; ++i) {
      Press(field, i);
      Repaint();
    }
}

void BM_KeystrokeDirect(benchmark::State& state) {
  if (!Ready(state)) return;
  const Program& p = TheProgram();
  SeparatorField();
  for (auto _ : state)
    for (int i = 0; i < 2; ++i) {
      setUserLocaleItem(kName, 65, kItemUcs, p.separators[i].c_str());
      Show(p.country[i]);
      Repaint();
    }
}

BENCHMARK(BM_OpenNotebook)->Name("open-in-notebook/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDirect)->Name("open-in-notebook/ref")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeNotebook)->Name("keystroke-210/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeDirect)->Name("keystroke-210/ref")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  notebook_bench::SetDisplay();
  int status = paired::PairedMain(argc, argv);
  if (TheProgram().ready) {
    hostSendMessage(hwndLocaleNotebook, kMsgClose);
    ShutDownInteractive();
  }
  std::error_code ignored;
  if (!workDir.empty()) std::filesystem::remove_all(workDir, ignored);
  return status;
}
