#include "host/kernel/settings.h"

#include "host/kernel/settings_internal.h"

#include <cerrno>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "host/kernel/kernel_internal.h"

namespace {

std::string computeRoot() {
  if (const char* explicitRoot = getenv("TAVERIN_HOST"); explicitRoot && *explicitRoot)
    return explicitRoot;
  if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/taverin";
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/taverin";
}

bool makeDirs(const std::string& path) {
  std::string partial;
  std::stringstream in(path);
  std::string part;
  if (!path.empty() && path[0] == '/') partial.push_back('/');
  while (std::getline(in, part, '/')) {
    if (part.empty()) continue;
    partial += part;
    if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    partial += "/";
  }
  return true;
}

const char* kDefaultSettings =
    "# Settings of the platform the locale editor runs on.\n"
    "# Drive letters map to directories: drive.c = <path>. Unset drives map to\n"
    "# <host root>/drives/<letter>.\n"
    "bootdrive = 3\n"
    "version = 20.45\n"
    "# codepage = 1208         (process code page; default from the Linux codeset)\n"
    "# prepared_codepages =    (up to two, separated by commas)\n"
    "vxbidi = yes\n"
    "# devices = UNICODE$      (optional devices; UNICODE$ records its requests)\n"
    "# refuse_devices =        (devices that refuse every request)\n"
    "# libpath =               (module search path, directories separated by ;)\n";

struct State {
  std::recursive_mutex rootMutex;
  bool rootFixed = false;
  std::string root;
  std::mutex mutex;
  bool loaded = false;
  std::map<std::string, std::string> values;
};

State& state() {
  static State s;
  return s;
}

std::atomic<unsigned> generation{0};

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

void loadLocked(State& s, const std::string& root) {
  s.values.clear();
  std::ifstream in(root + "/settings.ini");
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    s.values[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
  }
  s.loaded = true;
}

}  // namespace

void hostFixRoot(const std::string& root) {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  s.root = root.empty() ? computeRoot() : root;
  makeDirs(s.root);
  std::string settings = s.root + "/settings.ini";
  if (access(settings.c_str(), F_OK) != 0) {
    std::ofstream out(settings);
    out << kDefaultSettings;
  }
  s.rootFixed = true;
  hostReloadSettings();
  recoverInterruptedRewrite(s.root);
}

void hostForgetRoot() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  s.rootFixed = false;
  s.root.clear();
  std::lock_guard<std::mutex> values(s.mutex);
  s.values.clear();
  s.loaded = false;
  ++generation;
}

bool hostRootFixed() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  return s.rootFixed;
}

const std::string& hostRoot() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  if (!s.rootFixed) hostFixRoot({});
  return s.root;
}

std::string hostSetting(const std::string& key, const std::string& def) {
  State& s = state();
  // The root first: its lock is always taken before the values' one.
  std::lock_guard<std::recursive_mutex> rootLock(s.rootMutex);
  const std::string& root = hostRoot();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.loaded) loadLocked(s, root);
  auto it = s.values.find(key);
  return it == s.values.end() ? def : it->second;
}

int hostSettingInt(const std::string& key, int def) {
  std::string v = hostSetting(key);
  if (v.empty()) return def;
  char* end = nullptr;
  long n = strtol(v.c_str(), &end, 10);
  if (end == v.c_str() || n < INT_MIN || n > INT_MAX) return def;
  return static_cast<int>(n);
}

bool hostSettingBool(const std::string& key, bool def) {
  std::string v = hostSetting(key);
  if (v.empty()) return def;
  return v == "yes" || v == "1" || v == "true" || v == "on";
}

void hostReloadSettings() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded = false;
  ++generation;
}

unsigned hostSettingsGeneration() { return generation.load(std::memory_order_acquire); }

const std::string& hostProgramDir() {
  static const std::string dir = [] {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string(".");
    buf[n] = 0;
    std::string p(buf);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
  }();
  return dir;
}
