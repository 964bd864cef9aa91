// Kernel services on POSIX: drive paths, files, environment, system
// information and the optional devices.
#include "host/kernel/kernel.h"
#include "host/kernel/kernel_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"

namespace {

bool isDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case; empty
// when there is none.
std::string findNoCase(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Appends the components of rest to base, matching each existing one
// without regard to case. Once a component is missing the remaining ones
// are taken as written.
std::string resolveBelow(std::string cur, const std::string& rest) {
  bool missing = false;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string::npos) j = rest.size();
    std::string comp = rest.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    std::string next = join(cur, comp);
    if (!missing && comp != "." && comp != ".." && !exists(next)) {
      std::string match = findNoCase(cur, comp);
      if (!match.empty())
        next = join(cur, match);
      else
        missing = true;
    }
    cur = next;
  }
  return cur;
}

// The language modules installed beside the program appear in
// C:\LANGUAGE\<ll>, and default.loc has its directory there.
void layOutDriveC(const std::string& driveC) {
  std::string lang = join(driveC, "LANGUAGE");
  std::string existing = findNoCase(driveC, "language");
  if (!existing.empty()) lang = join(driveC, existing);
  mkdir(lang.c_str(), 0777);
  std::string installed = hostProgramDir() + "/language";
  if (DIR* d = opendir(installed.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::string src = installed + "/" + e->d_name;
      if (!isDir(src)) continue;
      std::string present = findNoCase(lang, e->d_name);
      if (!present.empty()) {
        // A link of ours that leads to another installation's modules (or
        // to none, once that one is gone) is pointed at this program's.
        std::string link = join(lang, present);
        struct stat st;
        if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
        char target[4096];
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n >= 0 && std::string(target, static_cast<size_t>(n)) == src) continue;
        if (unlink(link.c_str()) != 0) continue;
      }
      if (symlink(src.c_str(), join(lang, e->d_name).c_str()) != 0) {
        // A missing link only means the module search has to find it.
      }
    }
    closedir(d);
  }
  if (findNoCase(lang, "locale").empty()) mkdir(join(lang, "locale").c_str(), 0777);
}

// The drives laid out in this life of the host; a new root lays out its own.
struct DriveLayout {
  std::mutex mutex;
  bool laidOut[26] = {};
};

DriveLayout& driveLayout() {
  static DriveLayout layout;
  return layout;
}

std::string driveDir(char letter) {
  letter = static_cast<char>(tolower(static_cast<unsigned char>(letter)));
  std::string mapped = hostSetting(std::string("drive.") + letter);
  if (!mapped.empty()) return mapped;
  std::string drives = hostRoot() + "/drives";
  std::string dir = drives + "/" + letter;
  if (letter < 'a' || letter > 'z') return dir;
  DriveLayout& layout = driveLayout();
  std::lock_guard<std::mutex> lock(layout.mutex);
  if (!layout.laidOut[letter - 'a']) {
    mkdir(drives.c_str(), 0777);
    mkdir(dir.c_str(), 0777);
    if (letter == 'c') layOutDriveC(dir);
    layout.laidOut[letter - 'a'] = true;
  }
  return dir;
}

// ENOENT means path-not-found when the directory itself is missing.
uint32_t openError(int err, const std::string& path) {
  if (err != ENOENT) return fromErrno(err);
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  return isDir(dir) ? kKernelFileNotFound : kKernelPathNotFound;
}

}  // namespace

std::string hostPath(const char* programPath) {
  if (!programPath || !*programPath) return {};
  std::string s(programPath);
  if (s.size() >= 2 && isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':')
    return resolveBelow(driveDir(s[0]), s.substr(2));
  if (s[0] == '/') return resolveBelow("/", s.substr(1));
  if (s[0] == '\\') {
    uint32_t drive = 3;
    hostQueryBootDrive(&drive);
    return resolveBelow(driveDir(static_cast<char>('a' + drive - 1)), s.substr(1));
  }
  return resolveBelow("", s);
}

std::string hostFullPath(const char* programPath) {
  std::string path = hostPath(programPath);
  if (path.empty()) return path;
  if (path[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    path = std::string(cwd) + "/" + path;
  }
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  // A directory named with a final separator keeps it.
  if (path.back() == '/' && !parts.empty()) full += "/";
  return full.empty() ? "/" : full;
}

// ---- Files -------------------------------------------------------------

uint32_t hostOpenFile(const char* path, HFILE* file, uint32_t openFlags, uint32_t openMode,
                      uint32_t attributes) {
  (void)attributes;  // Linux has no archive bit
  if (!file) return kKernelInvalidParameter;
  *file = kNoFile;
  if (hostFault(FaultPoint::OpenFile)) return kKernelAccessDenied;
  if (!path || !*path) return kKernelInvalidParameter;
  int flags = 0;
  switch (openMode & 0x3) {
    case kAccessRead: flags = O_RDONLY; break;
    case kAccessWrite: flags = O_WRONLY; break;
    case kAccessReadWrite: flags = O_RDWR; break;
    default: return kKernelInvalidParameter;
  }
  if (openMode & kNoInherit) flags |= O_CLOEXEC;
  uint32_t ifExists = openFlags & 0x0F;
  bool create = (openFlags & 0xF0) == kCreateIfNew;
  if (ifExists == kFailIfExists) {
    if (!create) return kKernelInvalidParameter;
    flags |= O_CREAT | O_EXCL;
  } else if (ifExists == kOpenIfExists || ifExists == kReplaceIfExists) {
    if (create) flags |= O_CREAT;
    if (ifExists == kReplaceIfExists) {
      if ((openMode & 0x3) == kAccessRead) return kKernelInvalidParameter;
      flags |= O_TRUNC;
    }
  } else {
    return kKernelInvalidParameter;
  }
  std::string p = hostPath(path);
  // Only regular files are opened. A FIFO or a device is found out without
  // waiting for a peer and without becoming the controlling terminal.
  struct stat st;
  if (stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kKernelAccessDenied;
  int fd;
  do fd = open(p.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return openError(errno, p);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kKernelAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *file = fd;
  return kKernelOk;
}

uint32_t hostReadFile(HFILE file, void* buffer, size_t length, size_t* read) {
  if (read) *read = 0;
  if (hostFault(FaultPoint::ReadFile)) return kKernelReadFault;
  if (file < 0) return kKernelInvalidHandle;
  const int fd = static_cast<int>(file);
  return readFully([fd](char* to, size_t n, size_t) { return ::read(fd, to, n); },
                   static_cast<char*>(buffer), length, read);
}

uint32_t hostWriteFile(HFILE file, const void* buffer, size_t length, size_t* written) {
  if (written) *written = 0;
  if (hostFault(FaultPoint::WriteFile)) return kKernelWriteFault;
  if (file < 0) return kKernelInvalidHandle;
  size_t done = 0;
  const char* in = static_cast<const char*>(buffer);
  while (done < length) {
    ssize_t n = ::write(static_cast<int>(file), in + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = done;
      return errno == EBADF ? kKernelInvalidHandle : kKernelWriteFault;
    }
    done += static_cast<size_t>(n);
  }
  if (written) *written = done;
  return kKernelOk;
}

uint32_t hostFileSize(HFILE file, uint64_t* size) {
  if (!size) return kKernelInvalidParameter;
  *size = 0;
  if (hostFault(FaultPoint::FileSize)) return kKernelAccessDenied;
  struct stat st;
  if (file < 0 || fstat(static_cast<int>(file), &st) != 0) return kKernelInvalidHandle;
  *size = static_cast<uint64_t>(st.st_size);
  return kKernelOk;
}

uint32_t hostCloseFile(HFILE file) {
  if (file < 0) return kKernelInvalidHandle;
  // A failing close has already released the descriptor; only EBADF is ours.
  if (close(static_cast<int>(file)) != 0 && errno == EBADF) return kKernelInvalidHandle;
  return kKernelOk;
}

uint32_t hostDeleteFile(const char* path) {
  if (hostFault(FaultPoint::DeleteFile)) return kKernelAccessDenied;
  if (!path || !*path) return kKernelInvalidParameter;
  std::string p = hostPath(path);
  if (isDir(p)) return kKernelAccessDenied;
  if (unlink(p.c_str()) != 0) return openError(errno, p);
  return kKernelOk;
}

uint32_t hostMakeDir(const char* path) {
  if (hostFault(FaultPoint::MakeDir)) return kKernelAccessDenied;
  if (!path || !*path) return kKernelInvalidParameter;
  std::string p = hostPath(path);
  if (mkdir(p.c_str(), 0777) != 0) return openError(errno, p);
  return kKernelOk;
}

bool hostFileExists(const char* path) {
  if (!path || !*path) return false;
  return access(hostPath(path).c_str(), F_OK) == 0;
}

FILE* hostFopen(const char* path, const char* mode) {
  if (hostFault(FaultPoint::Fopen)) return nullptr;
  if (!path || !*path || !mode) return nullptr;
  std::string m(mode);
  if (m.find('e') == std::string::npos) m += 'e';  // not inherited by child programs
  return fopen(hostPath(path).c_str(), m.c_str());
}

std::string hostReadWholeFile(const std::string& path, bool* ok) {
  std::string text;
  if (ok) *ok = false;
  FILE* file = hostFopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  if (ok) *ok = !ferror(file);
  fclose(file);
  return text;
}

// ---- Environment and system information ---------------------------------

const char* hostGetEnv(const char* name) {
  if (!name) return nullptr;
  return getenv(name);
}

uint32_t hostQueryBootDrive(uint32_t* drive) {
  if (!drive) return kKernelInvalidParameter;
  int d = hostSettingInt("bootdrive", 3);
  *drive = (d >= 1 && d <= 26) ? static_cast<uint32_t>(d) : 3;
  return kKernelOk;
}

uint32_t hostQueryVersion(uint32_t* major, uint32_t* minor) {
  if (!major || !minor) return kKernelInvalidParameter;
  std::string v = hostSetting("version", "20.45");
  unsigned a = 20, b = 45;
  if (sscanf(v.c_str(), "%u.%u", &a, &b) < 1) a = 20, b = 45;
  *major = a;
  *minor = b;
  return kKernelOk;
}

// ---- Devices -------------------------------------------------------------

namespace {

struct Device {
  std::string name;
  std::string log;
  bool refuse;
};

struct Devices {
  std::mutex mutex;
  std::map<HFILE, Device> open;
  HFILE next = HFILE(1) << 30;
};

Devices& devices() {
  static Devices d;
  return d;
}

bool listed(const std::string& list, const char* name) {
  std::stringstream in(list);
  std::string item;
  while (in >> item) {
    for (std::string part; !item.empty();) {
      size_t comma = item.find(',');
      part = item.substr(0, comma);
      item = comma == std::string::npos ? "" : item.substr(comma + 1);
      if (!part.empty() && strcasecmp(part.c_str(), name) == 0) return true;
    }
  }
  return false;
}

void appendHex(std::string& out, const void* data, size_t length) {
  static const char digits[] = "0123456789abcdef";
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < length; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
}

}  // namespace

namespace {

// A life's drives and open devices end with it.
void releaseKernel() {
  {
    DriveLayout& layout = driveLayout();
    std::lock_guard<std::mutex> lock(layout.mutex);
    std::fill(std::begin(layout.laidOut), std::end(layout.laidOut), false);
  }
  Devices& all = devices();
  std::lock_guard<std::mutex> lock(all.mutex);
  all.open.clear();
}

[[maybe_unused]] const bool kKernelReleased = hostAtEnd(releaseKernel);

}  // namespace

uint32_t hostOpenDevice(const char* name, HFILE* device) {
  if (!device) return kKernelInvalidParameter;
  *device = kNoFile;
  if (hostFault(FaultPoint::OpenDevice)) return kKernelAccessDenied;
  if (!name || !*name || !listed(hostSetting("devices"), name)) return kKernelFileNotFound;
  Device d;
  d.name = name;
  std::string file;
  for (char c : d.name)
    if (isalnum(static_cast<unsigned char>(c))) file += static_cast<char>(tolower(c));
  d.log = hostRoot() + "/" + (file.empty() ? "device" : file) + ".log";
  d.refuse = listed(hostSetting("refuse_devices"), name);
  Devices& all = devices();
  std::lock_guard<std::mutex> lock(all.mutex);
  *device = all.next++;
  all.open[*device] = d;
  return kKernelOk;
}

uint32_t hostDevIOCtl(HFILE device, uint32_t category, uint32_t function, const void* parm,
                      size_t parmLength, const void* data, size_t dataLength) {
  if (hostFault(FaultPoint::DevIOCtl)) return kKernelDeviceError;
  Device d;
  {
    Devices& all = devices();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto it = all.open.find(device);
    if (it == all.open.end()) return kKernelInvalidHandle;
    d = it->second;
  }
  if ((parmLength && !parm) || (dataLength && !data)) return kKernelInvalidParameter;
  if (d.refuse) return kKernelDeviceError;
  // The recording device keeps one line per request.
  std::string line = "category=" + std::to_string(category) + " function=" +
                     std::to_string(function) + " parm=";
  appendHex(line, parm, parmLength);
  line += " data=";
  appendHex(line, data, dataLength);
  line += "\n";
  int fd = open(d.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return kKernelDeviceError;
  bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  return ok ? kKernelOk : kKernelDeviceError;
}

uint32_t hostCloseDevice(HFILE device) {
  Devices& all = devices();
  std::lock_guard<std::mutex> lock(all.mutex);
  return all.open.erase(device) ? kKernelOk : kKernelInvalidHandle;
}
