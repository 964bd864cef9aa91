// Shared set-up of the window system tests: a small resource module and help
// library, and settings written per test on the test's own host root.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/window/window.h"
#include "tests/support/host_root.h"

namespace wintest {

// The running test's host root.
inline const std::string& root() { return testroot::Dir(); }

// The module outlives every test's root: it is loaded once per program.
inline const std::string& moduleRoot() {
  // A static initialised by a lambda runs once per process, so later calls return the same
  // directory. mkdtemp rewrites the X characters in place and therefore needs a writable array,
  // not a literal.
  static const std::string dir = [] {
    char pattern[] = "/tmp/taverin-window-XXXXXX";
    const char* d = mkdtemp(pattern);
    if (!d) abort();
    // Static so that the exit handler, a plain function without captures, can reach it. It is
    // constructed before atexit is called, so the handler runs before the string is destroyed.
    static const std::string keep = d;
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(keep, ignored);
    });
    return std::string(d);
  }();
  return dir;
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// settings.ini holds exactly these lines from now on.
inline void settings(const std::string& lines) {
  // The file is replaced, not extended. A test that calls this drops the "vxbidi = yes" written by
  // SetUp unless it repeats that line. The reload makes the host take up the new contents.
  writeFile(root() + "/settings.ini", lines);
  hostReloadSettings();
}

inline const char* kModuleText = R"(# test module
[strings]
3000 "Locale Editor"
3001 "Gr\u00fc\u00dfe"
3002 "Tab\tand \"quotes\""

[list 2003]                 # page tabs
"Country" "Collation"
"Numeric"

[list 2001]
"K\u00e4se" "de"

[menu 507]
submenu "~Locale"
  item 501 "~New..."  "Ctrl+N"
  separator
  item 509 "E~xit"    "F3"
end
submenu "~Help"
  item 512 "~General help"
end

[menu 500]
item 504 "~Open"
item 502 "~Delete"

[pointer 20]
file "icon.png"

[pointer 21]
file "missing.png"

[dialog 105]
title "Country"
size 360 260
control group    307   5   5 350 250 "Separators"
control static   201  10  12 120 18 "~Locale name:"
control entry    202 140  10 200 22 "" limit=30
control combo    301 140  40 200 22 "" style=dropdownlist
control combo    311 140  40 200 22 "" style=dropdown
control listbox  302  10  70 200 90
control spin     303 140 100  80 22 "" readonly
control check    304  10 130 200 20 "~Leading zero"
control radio    305  10 150 200 20 "Before" group
control radio    306  10 170 200 20 "After"
control button   1    10 220  80 26 "OK" default
control button   419 100 220  80 26 "Help" help
control mle      308  10  70 340 120 "" limit=10
control icon     309  10  10  32 32 "20"
control static   310  10 200 200 18 "" right

[dialog 101]
title "Frame"
size 600 420
hidden
control notebook 103 0 0 600 420

[dialog 110]
title "Page"
size 300 200
control entry 216 10 10 100 22 ""

[dialog 112]
title "New"
size 300 120
control static   901  10  10 200 20 "~Name:"
control entry    200  10  34 200 22 "" limit=30
control button   400  10  80  80 26 "~Create" default
control button   401 100  80  80 26 "C~ancel" cancel
control button   419 190  80  80 26 "Help" help
)";

// The module file and its icon, written once; the module loaded by path.
inline HMODULE module() {
  static HMODULE mod = [] {
    std::string dir = moduleRoot() + "/module";
    std::filesystem::create_directories(dir);
    // The file holds UTF-8: expand the \u escapes written above for readability.
    std::string text = kModuleText;
    // Replaces until nothing is found, which ends because no replacement contains the text
    // searched for. An escape newly used in kModuleText needs its own swap call below.
    auto swap = [&](const std::string& from, const std::string& to) {
      for (size_t p; (p = text.find(from)) != std::string::npos;) text.replace(p, from.size(), to);
    };
    swap("\\u00fc", "\xC3\xBC");
    swap("\\u00df", "\xC3\x9F");
    swap("\\u00e4", "\xC3\xA4");
    writeFile(dir + "/TAVRMRI.DLL", text);
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    img.save(QString::fromStdString(dir + "/icon.png"));
    HMODULE m = nullptr;
    if (hostLoadModule((dir + "/TAVRMRI.DLL").c_str(), &m) != 0) abort();
    return m;
  }();
  return mod;
}

// Handles events until done() or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  // The condition is tested first, so one that already holds returns true without handling events,
  // even with ms at 0. The time is checked between rounds, so a slow round can overrun the limit.
  while (!done()) {
    if (t.elapsed() > ms) return false;
    hostProcessPending();
  }
  return true;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before the connection is made, so the host starts the test with these settings.
    // Queue code page 1208 is UTF-8, the encoding tests get unless they choose another.
    settings("vxbidi = yes\n");
    conn = hostConnect();
    ASSERT_NE(conn, nullptr);
    queue = hostCreateQueue(conn);
    ASSERT_NE(queue, nullptr);
    hostSetQueueCodepage(queue, 1208);
    mod = module();
  }
  void TearDown() override {
    // A test may destroy its windows itself, or destroying one may take others with it, so each
    // handle is checked before it is used.
    for (HWIN w : made)
      if (hostIsWindow(w)) hostDestroyWindow(w);
    hostProcessPending();
  }
  // Returns its argument so that it can wrap the creating call. A null from a failed load is
  // stored as well, before the test's own assertion sees it.
  HWIN keep(HWIN w) {
    made.push_back(w);
    return w;
  }
  HCONN conn = nullptr;
  HQUEUE queue = nullptr;
  HMODULE mod = nullptr;
  std::vector<HWIN> made;
};

}  // namespace wintest
