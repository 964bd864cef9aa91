// Start-up of the whole program to its first frame, beside the reference
// window (reference_window.cpp: a menu bar of two menus and a line of text),
// each a fresh process.
//
// Under xcb the time runs from the spawn to the first drawing the X server
// does inside the new top-level window (damage on the root window), the
// frame as it reaches the screen; the map of the window is noted too, so
// that a window shown before it can draw is seen (the blank frame). Without
// a screen (offscreen, the second figure) it runs to the end of the first
// paint, which both programs signal through a FIFO.
//
// The program is timed on a host root it has used before (one user locale),
// on a new root (it creates its databases and makes the default locale a
// user locale), and on roots of 100 and 1,000 user locales against the root
// of one. After its first frame each process is left to go idle and its
// resident size is read: the memory of the running window, not the peak of
// a process on its way out.
//
// Every repetition of every kind runs in a random order of its own, so that
// a busy moment of the machine falls on all of them alike; the ratios are
// taken pair by pair.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/paired.h"
#include "bench/startup/frame_watch.h"
#include "host/kernel/lifecycle.h"
#include "host/locale/locale.h"

extern char** environ;

namespace {

using startup::FrameTimes;
using startup::NowNs;

constexpr int kRepetitions = 40;
constexpr int64_t kSecond = 1000000000;

std::string workDir, fifoPath;
// The program measured: the build's own, or another build's named by
// TAVERIN_BENCH_EXE (to compare a change against the program before it).
std::string program = TAVERIN_EXE;
int fifoRead = -1, fifoKeep = -1;
int rootCount = 0;
startup::FrameWatch watch;
bool haveX = false;

std::string NewRoot() {
  std::string root = workDir + "/root" + std::to_string(rootCount++);
  std::filesystem::create_directories(root);
  std::ofstream(root + "/settings.ini") << "bootdrive = 3\nversion = 20.45\nvxbidi = yes\n"
                                           "first_paint_record = " << fifoPath << "\n";
  return root;
}

struct Sample {
  double seconds = 0;   // to the first frame
  double gapMs = -1;    // mapped to first drawn (xcb)
  long rssKiB = 0;      // idle, after the first frame
};
std::map<std::string, std::vector<Sample>> samples;  // by benchmark name

pid_t Spawn(const char* program, const std::vector<std::string>& args, const std::string& root,
            const char* platform) {
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    if (s.rfind("TAVERIN_HOST=", 0) != 0 && s.rfind("QT_QPA_PLATFORM=", 0) != 0)
      envStore.push_back(s);
  }
  envStore.push_back("TAVERIN_HOST=" + root);
  envStore.push_back(std::string("QT_QPA_PLATFORM=") + platform);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string log = workDir + "/stderr.log";
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addclose(&actions, fifoRead);
  posix_spawn_file_actions_addclose(&actions, fifoKeep);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Processor time of every thread of the process so far, in nanoseconds.
int64_t CpuNs(pid_t pid) {
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  int64_t sum = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(dir + "/" + e->d_name + "/schedstat");
      int64_t ns = 0;
      if (in >> ns) sum += ns;
    }
    closedir(d);
  }
  return sum;
}

// Waits until the process has used no processor time for 50 ms (at most 3 s).
void WaitIdle(pid_t pid) {
  int64_t last = CpuNs(pid);
  int still = 0;
  for (int i = 0; i < 300 && still < 5; ++i) {
    usleep(10000);
    int64_t now = CpuNs(pid);
    still = now == last ? still + 1 : 0;
    last = now;
  }
}

long ResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:" && in >> value) return value;
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

void DrainFifo() {
  char buffer[256];
  while (read(fifoRead, buffer, sizeof buffer) > 0) {
  }
}

// Waits for a line in the FIFO: the first paint is done.
bool WaitPainted(int64_t deadlineNs, const std::function<bool()>& alive) {
  pollfd fd{fifoRead, POLLIN, 0};
  for (;;) {
    if (poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN)) return true;
    if (!alive() || NowNs() > deadlineNs) return false;
  }
}

std::string LastErrors() {
  std::ifstream log(workDir + "/stderr.log");
  std::string line, all;
  while (std::getline(log, line)) all += line + "\n";
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

struct Kind {
  bool reference;       // the reference window, else the program
  bool xcb;             // under xcb, else offscreen
  const std::string* root;  // null: a new root for every run
};

// One start to its first frame; false when it failed.
bool RunOnce(const Kind& kind, Sample* sample) {
  std::string root = kind.root != nullptr ? *kind.root : NewRoot();
  if (kind.xcb) watch.Drain();
  DrainFifo();
  const char* platform = kind.xcb ? "xcb" : "offscreen";
  const int64_t start = NowNs();
  pid_t pid = kind.reference ? Spawn(REFERENCE_EXE, {"--record=" + fifoPath}, root, platform)
                             : Spawn(program.c_str(), {}, root, platform);
  if (pid < 0) return false;
  bool exited = false;
  auto alive = [&] {
    if (exited) return false;
    int status = 0;
    exited = waitpid(pid, &status, WNOHANG) == pid;
    return !exited;
  };
  const int64_t deadline = start + 30 * kSecond;
  bool ok;
  if (kind.xcb) {
    FrameTimes times;
    ok = watch.Wait(start, deadline, alive, &times);
    sample->seconds = times.drawnNs / 1e9;
    sample->gapMs = (times.drawnNs - times.mappedNs) / 1e6;
  } else {
    ok = WaitPainted(deadline, alive);
    sample->seconds = (NowNs() - start) / 1e9;
  }
  if (ok && alive()) {
    WaitIdle(pid);
    sample->rssKiB = ResidentKiB(pid);
  }
  if (!exited) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  return ok && sample->rssKiB > 0;
}

void Start(benchmark::State& state, Kind kind, std::string name) {
  for (auto _ : state) {
    Sample sample;
    if (!RunOnce(kind, &sample)) {
      fprintf(stderr, "%s", LastErrors().c_str());
      state.SkipWithError("the start failed");
      return;
    }
    state.SetIterationTime(sample.seconds);
    samples[name].push_back(sample);
  }
}

// A root whose user locales are en_US (the default) and count - 1 more,
// made from the system locales in turn.
std::string RootOfLocales(int count) {
  std::string root = NewRoot();
  hostStart(root);
  std::vector<UniChar> list(1 << 16);
  listLocales(kSystemLocales, list.data(), list.size());
  std::vector<std::u16string> bases;
  for (const UniChar* p = list.data(); *p; p += uniStrlen(p) + 1) bases.emplace_back(p);
  bool ok = makeUserLocale(u"en_US", u"en_US") == kLocaleOk;
  for (int i = 1; ok && i < count; ++i) {
    std::u16string name = u"user" + std::u16string(1, u'0' + i / 1000 % 10) +
                          std::u16string(1, u'0' + i / 100 % 10) +
                          std::u16string(1, u'0' + i / 10 % 10) + std::u16string(1, u'0' + i % 10);
    ok = makeUserLocale(name.c_str(), bases[(i * 7) % bases.size()].c_str()) == kLocaleOk;
  }
  ok = ok && commitUserLocales() == kLocaleOk;
  hostEnd();
  return ok ? root : std::string();
}

template <typename T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::vector<Sample> Of(const std::string& name) {
  auto it = samples.find(name);
  return it != samples.end() ? it->second : std::vector<Sample>{};
}

long MedianKiB(const std::string& name) {
  std::vector<long> kib;
  for (const Sample& s : Of(name)) kib.push_back(s.rssKiB);
  return Median(kib);
}

void PrintMemory(const char* what, const std::string& ours, const std::string& ref) {
  long o = MedianKiB(ours), r = MedianKiB(ref);
  if (o == 0 || r == 0) return;
  printf("  %-34s %7.1f MiB against %7.1f MiB (%+.1f MiB)\n", what, o / 1024.0, r / 1024.0,
         (o - r) / 1024.0);
}

void PrintGap(const char* what, const std::string& name) {
  std::vector<double> gaps;
  for (const Sample& s : Of(name)) gaps.push_back(s.gapMs);
  if (gaps.empty()) return;
  printf("  %-34s %6.2f / %6.2f ms\n", what, Median(gaps),
         *std::max_element(gaps.begin(), gaps.end()));
}

}  // namespace

int main(int argc, char** argv) {
  char temp[] = "/tmp/taverin-startup-XXXXXX";
  if (!mkdtemp(temp)) return 2;
  workDir = temp;
  fifoPath = workDir + "/painted.fifo";
  if (mkfifo(fifoPath.c_str(), 0600) != 0) return 2;
  // Our own writer keeps the FIFO from reporting its end between runs.
  fifoRead = open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  fifoKeep = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fifoRead < 0 || fifoKeep < 0) return 2;
  if (!getenv("LC_ALL") && !getenv("LANG")) setenv("LANG", "en_US.UTF-8", 1);
  if (const char* other = getenv("TAVERIN_BENCH_EXE")) program = other;
  signal(SIGPIPE, SIG_IGN);

  const char* why = nullptr;
  haveX = getenv("DISPLAY") != nullptr && watch.Connect(&why);
  if (!haveX)
    printf("no xcb figures: %s (run it under xvfb-run -a)\n", why ? why : "DISPLAY is not set");

  static std::string usedRoot = NewRoot();
  static std::string hundredRoot = RootOfLocales(100);
  static std::string thousandRoot = RootOfLocales(1000);
  if (hundredRoot.empty() || thousandRoot.empty()) {
    fprintf(stderr, "the roots of many user locales cannot be made\n");
    return 3;
  }
  // Once each untimed: the files are in the page cache, the used root is set up.
  for (const std::string* root : {&usedRoot, &hundredRoot, &thousandRoot}) {
    Sample ignored;
    if (!RunOnce({false, haveX, root}, &ignored) || !RunOnce({true, haveX, root}, &ignored)) {
      fprintf(stderr, "%s", LastErrors().c_str());
      return 3;
    }
  }

  auto add = [](const std::string& name, Kind kind) {
    benchmark::RegisterBenchmark(name.c_str(), Start, kind, name)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
  };
  for (bool xcb : {true, false}) {
    if (xcb && !haveX) continue;
    const std::string on = xcb ? "xcb-" : "offscreen-";
    add(on + "used-root/ours", {false, xcb, &usedRoot});
    add(on + "used-root/ref", {true, xcb, &usedRoot});
    add(on + "new-root/ours", {false, xcb, nullptr});
    add(on + "new-root/ref", {true, xcb, &usedRoot});
    if (!xcb) continue;
    add(on + "locales-100/ours", {false, xcb, &hundredRoot});
    add(on + "locales-100/ref", {false, xcb, &usedRoot});
    add(on + "locales-1000/ours", {false, xcb, &thousandRoot});
    add(on + "locales-1000/ref", {false, xcb, &usedRoot});
  }
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=" + std::to_string(kRepetitions);
  args.insert(args.begin() + 1, reps.data());
  const int status = paired::PairedMain(static_cast<int>(args.size()), args.data());

  if (haveX) printf("\nlocales-N: the program on a root of N user locales / on a root of one\n");
  for (bool xcb : {true, false}) {
    if (xcb && !haveX) continue;
    const std::string on = xcb ? "xcb-" : "offscreen-";
    printf("\nidle resident memory after the first frame, %s, median:\n",
           xcb ? "xcb" : "offscreen");
    PrintMemory("used root / reference window", on + "used-root/ours", on + "used-root/ref");
    PrintMemory("new root / reference window", on + "new-root/ours", on + "new-root/ref");
    if (xcb) {
      PrintMemory("1,000 user locales / one", on + "locales-1000/ours", on + "locales-1000/ref");
      printf("\nmapped to first drawn, xcb, median / largest:\n");
      PrintGap("reference window", on + "used-root/ref");
      PrintGap("new root (none, then one)", on + "new-root/ours");
      PrintGap("used root (one user locale)", on + "used-root/ours");
      PrintGap("100 user locales", on + "locales-100/ours");
      PrintGap("1,000 user locales", on + "locales-1000/ours");
    }
  }
  close(fifoKeep);
  close(fifoRead);
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return status;
}
