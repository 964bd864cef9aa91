/*
 * Chooses the host's root directory, checks that it belongs to the user alone, and serves the
 * settings kept in its settings.ini. A root is fixed either explicitly or by the first call that
 * needs one, and stays until it is forgotten. Values are read at the first lookup after a reload,
 * not when the root is fixed. A counter rises with each reload or forgetting, so that callers can
 * tell when something they derived from settings is out of date.
 */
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
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "host/kernel/kernel_internal.h"

namespace {

// $HOME, else the user's entry in the password database; empty when
// neither names one. Never a directory that every user shares.
std::string homeDir() {
  if (const char* home = getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give -1 for no fixed limit, hence the fallback size. The strings of entry lie in
  // this buffer, so the directory is copied into the result before it goes.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return {};
}

std::string computeRoot() {
  if (const char* explicitRoot = getenv("TAVERIN_HOST"); explicitRoot && *explicitRoot)
    return explicitRoot;
  if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/taverin";
  std::string home = homeDir();
  return home.empty() ? std::string() : home + "/.local/share/taverin";
}

// Settings, databases and journals in a root that another user owns or may
// write are theirs to plant: such a root is not used at all.
std::string rootRefusal(const std::string& root) {
  if (root.empty())
    return "no home directory: HOME is unset and the password database has no home for this "
           "user; set HOME or TAVERIN_HOST";
  struct stat st;
  if (stat(root.c_str(), &st) != 0) return {};  // not made: its use fails where it is needed
  char why[160];
  if (st.st_uid != geteuid()) {
    snprintf(why, sizeof why, ": the host root belongs to another user (uid %u), not to you (uid %u)",
             static_cast<unsigned>(st.st_uid), static_cast<unsigned>(geteuid()));
    return root + why;
  }
  // Mode 0775 is refused for its group write bit, while 0755 passes: reading by others is allowed.
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    snprintf(why, sizeof why,
             ": other users may write to the host root (mode %04o); make it yours alone with "
             "chmod go-w",
             static_cast<unsigned>(st.st_mode & 07777));
    return root + why;
  }
  return {};
}

bool makeDirs(const std::string& path) {
  std::string partial;
  std::stringstream in(path);
  std::string part;
  // getline drops the leading slash, which would turn an absolute path into a relative one. For
  // "/a/b" the loop makes "/a", then "/a/b".
  if (!path.empty() && path[0] == '/') partial.push_back('/');
  while (std::getline(in, part, '/')) {
    if (part.empty()) continue;
    partial += part;
    // A directory that is already there is no failure, so the call can be repeated on an existing
    // root.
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
  // Recursive because hostSetting holds it while calling hostRoot, which may call hostFixRoot, and
  // each of them locks it again.
  std::recursive_mutex rootMutex;
  bool rootFixed = false;
  std::string root;
  // Why the root may not be used; empty when it may.
  std::string refusal;
  // Guards loaded and values. Code that needs both locks takes rootMutex first, or two threads
  // could deadlock.
  std::mutex mutex;
  bool loaded = false;
  std::map<std::string, std::string> values;
};

State& state() {
  static State s;
  return s;
}

// Atomic, so that hostSettingsGeneration can read it without a lock.
std::atomic<unsigned> generation{0};

std::string trim(const std::string& s) {
  // Carriage returns count as blanks, so files with CRLF line ends read the same.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The caller holds s.mutex.
void loadLocked(State& s, const std::string& root) {
  s.values.clear();
  // Set even when the file cannot be opened, so that a missing file is not tried again at each
  // lookup.
  s.loaded = true;
  if (!s.refusal.empty()) return;
  std::ifstream in(root + "/settings.ini");
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    // Only the first equals sign divides: "drive.c = /a=b" gives the value "/a=b". A key that
    // occurs twice keeps its last value.
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    s.values[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
  }
}

}  // namespace

std::string hostEnvironmentRoot() { return computeRoot(); }

void hostFixRoot(const std::string& root) {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  s.root = root.empty() ? computeRoot() : root;
  if (!s.root.empty()) makeDirs(s.root);
  s.refusal = rootRefusal(s.root);
  s.rootFixed = true;
  // This only marks the values as stale, so the default file written below is still seen by the
  // first lookup.
  hostReloadSettings();
  // In a refused root no settings file is written and no recovery is run; lookups then return
  // their defaults.
  if (!s.refusal.empty()) return;
  std::string settings = s.root + "/settings.ini";
  if (access(settings.c_str(), F_OK) != 0) {
    std::ofstream out(settings);
    out << kDefaultSettings;
  }
  recoverInterruptedRewrite(s.root);
}

// The reference is to shared state, which the next hostFixRoot or hostForgetRoot changes.
const std::string& hostRootRefusal() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  if (!s.rootFixed) hostFixRoot({});
  return s.refusal;
}

void hostForgetRoot() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.rootMutex);
  s.rootFixed = false;
  s.root.clear();
  s.refusal.clear();
  std::lock_guard<std::mutex> values(s.mutex);
  s.values.clear();
  s.loaded = false;
  // Counted here too, so values derived under the old root are seen as stale under the next.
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
  // A key present with an empty value returns that empty value, not def. The int and bool forms
  // below treat it as unset.
  return it == s.values.end() ? def : it->second;
}

int hostSettingInt(const std::string& key, int def) {
  std::string v = hostSetting(key);
  if (v.empty()) return def;
  char* end = nullptr;
  long n = strtol(v.c_str(), &end, 10);
  // Text after the digits is ignored: "12x" gives 12. No digits at all, or a number beyond int,
  // gives def.
  if (end == v.c_str() || n < INT_MIN || n > INT_MAX) return def;
  return static_cast<int>(n);
}

bool hostSettingBool(const std::string& key, bool def) {
  std::string v = hostSetting(key);
  if (v.empty()) return def;
  // Case matters, and any other text means false whatever def is: "Yes" gives false.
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
    // readlink does not terminate its result, so one byte is held back for the zero added below.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string(".");
    buf[n] = 0;
    std::string p(buf);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
  }();
  return dir;
}
