// Program start and modules.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"

// Handed to execve when the caller of hostRunProgram gives no environment, so the child then
// inherits this process's own.
extern char** environ;

namespace {

// The regular file test matters because directories usually carry execute bits too. Since stat
// follows links, a link to a program counts as one.
bool isExecutableFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

bool isRegularFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty dir leaves the name as it is, and a dir that already ends in a slash gets no second
// one: "/" and "x" give "/x".
std::string inDir(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The entry of dir named like name without regard to case that passes test.
template <typename Test>
std::string findNoCase(const std::string& dir, const std::string& name, Test test) {
  std::string found;
  // A directory that cannot be opened counts as one without a match, so a search moves on to the
  // next. When several entries differ only in case, the first one readdir returns that passes the
  // test wins.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    std::string p = inDir(dir, e->d_name);
    if (test(p)) {
      found = p;
      break;
    }
  }
  closedir(d);
  return found;
}

std::vector<std::string> split(const std::string& list, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::stringstream in(list);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline yields nothing after a final separator, so the empty last part is added by hand:
  // "/bin:" becomes "/bin" and "". An empty list gives no parts.
  if (!list.empty() && list.back() == sep) parts.push_back("");
  return parts;
}

bool endsWithExe(const std::string& name) {
  // The size must exceed four, so that cutting the ending off leaves a name: ".exe" alone does not
  // count.
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// Exactly along the whole path first, then without regard to case.
std::string searchPath(const std::vector<std::string>& dirs, const std::string& name) {
  // This pass covers all directories before the second begins, so an exact match in a late
  // directory beats one differing in case in an early one.
  for (const std::string& dir : dirs) {
    // An empty element stands for the working directory, as is usual in PATH.
    std::string p = inDir(dir.empty() ? "." : dir, name);
    if (isExecutableFile(p)) return p;
  }
  for (const std::string& dir : dirs) {
    std::string p = findNoCase(dir.empty() ? "." : dir, name, isExecutableFile);
    if (!p.empty()) return p;
  }
  return {};
}

int openRedirect(const char* path) {
  // A path that starts with a slash is used as it is; others go through hostPath. The descriptor
  // closes at exec, but the copy dup2 makes in the child does not, so just the standard stream
  // survives there.
  std::string p = path[0] == '/' ? std::string(path) : hostPath(path);
  return open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

}  // namespace

// Returns an empty string when nothing executable is found. A name with a slash is checked where
// it points and never searched for.
std::string hostFindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : std::string();
  const char* pathEnv = getenv("PATH");
  std::vector<std::string> dirs = split(pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin", ':');
  std::string found = searchPath(dirs, name);
  // Tried after the full name has failed in both passes: "tool.exe" is then looked up as "tool".
  if (found.empty() && endsWithExe(name)) found = searchPath(dirs, name.substr(0, name.size() - 4));
  return found;
}

// Runs the program and blocks until it ends. The return value tells whether it could be started
// and waited for; how it ended goes to exitStatus, so a program that fails still gives kKernelOk.
uint32_t hostRunProgram(const std::vector<std::string>& args, const char* stdoutPath,
                        const char* stderrPath, int* exitStatus,
                        const std::vector<std::string>* environment) {
  // Stays -1 on each return where no exit was collected, so a caller can tell that from a real
  // status of 0.
  if (exitStatus) *exitStatus = -1;
  if (hostFault(FaultPoint::RunProgram)) return kKernelFileNotFound;
  if (args.empty() || args[0].empty()) return kKernelInvalidParameter;

  const std::string& name = args[0];
  std::string program;
  // Plain names are searched for along PATH; a separator or a drive colon makes the name a path
  // instead.
  if (name.find_first_of("/\\:") == std::string::npos)
    program = hostFindProgram(name);
  else
    program = name[0] == '/' ? name : hostPath(name.c_str());
  if (program.empty() || !isExecutableFile(program)) return kKernelFileNotFound;

  int outFd = -1, errFd = -1;
  // A null or empty path leaves the stream inherited from this process. The files are opened
  // before the fork, so a failure here starts no child.
  if (stdoutPath && *stdoutPath && (outFd = openRedirect(stdoutPath)) < 0) return kKernelAccessDenied;
  if (stderrPath && *stderrPath && (errFd = openRedirect(stderrPath)) < 0) {
    if (outFd >= 0) close(outFd);
    return kKernelAccessDenied;
  }

  // The pointers borrow the strings of args, which must stay unchanged until exec. The const_cast
  // only suits execve's signature.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // Made before the fork: the child may only exec.
  std::vector<char*> envp;
  if (environment) {
    envp.reserve(environment->size() + 1);
    for (const std::string& e : *environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }

  // The child reports a failed exec through this pipe; it closes unseen on
  // a good one.
  int report[2];
  // Close-on-exec is what makes a good exec visible: the child's write end vanishes and the parent
  // reads end of file.
  if (pipe2(report, O_CLOEXEC) != 0) {
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    return kKernelNoMemory;
  }
  // Taken before the fork for the child to compare. If the parent died before prctl took effect,
  // no death signal would come, but getppid would already name another process.
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Only what is safe between fork and exec. The child dies with the
    // program, so that a killed program leaves no compiler running.
    int err = 0;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    if ((outFd >= 0 && dup2(outFd, STDOUT_FILENO) < 0) ||
        (errFd >= 0 && dup2(errFd, STDERR_FILENO) < 0)) {
      err = errno;
    } else {
      execve(program.c_str(), argv.data(), environment ? envp.data() : environ);
      err = errno;
    }
    // Sends errno to the parent, which cannot see the child's copy after the fork.
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // _exit rather than exit, so that the child neither runs the parent's exit handlers nor
    // flushes its copy of the parent's stdio buffers.
    _exit(127);
  }
  // Saved at once, because the closes below may overwrite errno.
  int forkErr = errno;
  // The parent must drop its write end before reading; otherwise the read would never see end of
  // file and would hang after a good exec.
  close(report[1]);
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  if (pid < 0) {
    close(report[0]);
    return forkErr == ENOMEM || forkErr == EAGAIN ? kKernelNoMemory : kKernelAccessDenied;
  }
  int execErr = 0;
  ssize_t got;
  // Waits until the child has either exec'd or failed: 0 bytes mean that the pipe closed without a
  // report, a full int is the child's errno.
  while ((got = read(report[0], &execErr, sizeof execErr)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof execErr)) {
    // The failed child is reaped here too, or it would remain as a zombie.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return execErr == ENOENT ? kKernelFileNotFound : kKernelAccessDenied;
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kKernelInvalidHandle;
  }
  if (exitStatus) {
    // Death by a signal is mapped as shells do it: SIGKILL, number 9, gives 137.
    if (WIFEXITED(status))
      *exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      *exitStatus = 128 + WTERMSIG(status);
  }
  return kKernelOk;
}

// ---- Modules ---------------------------------------------------------------

struct HostModule {
  // The file the module was read from, or the plain name VXBIDI for the built-in one.
  std::string path;
  // The file's whole contents, for shared objects as well; empty for the built-in module.
  std::string data;
  void* library = nullptr;  // when the file is a shared object
  // Makes hostQueryProcAddr answer from the table of registered entries instead of from a library.
  bool builtin = false;
};

namespace {

// The window system lays out bidirectional text itself.
int32_t BidiLangInfo(int32_t, int32_t, int32_t, int32_t) { return 1; }

// A name too long for the buffer is cut, and the result is always terminated. Callers may pass no
// buffer at all.
void setFailName(char* failName, size_t failSize, const char* name) {
  if (!failName || failSize == 0) return;
  snprintf(failName, failSize, "%s", name ? name : "");
}

std::vector<std::string> moduleDirs() {
  std::string libpath = hostSetting("libpath");
  std::vector<std::string> dirs;
  // A libpath setting replaces the default directories, it does not add to them. Empty elements
  // are skipped.
  if (!libpath.empty()) {
    for (const std::string& d : split(libpath, ';'))
      if (!d.empty()) dirs.push_back(d[0] == '/' ? d : hostPath(d.c_str()));
    return dirs;
  }
  dirs.push_back(hostProgramDir());
  dirs.push_back(hostProgramDir() + "/language/en");
#ifdef TAVERIN_INSTALL_DATADIR
  dirs.push_back(TAVERIN_INSTALL_DATADIR);
  dirs.push_back(std::string(TAVERIN_INSTALL_DATADIR) + "/language/en");
#endif
  return dirs;
}

std::map<std::string, void*>& builtinEntries() {
  // Built at first use, so that hostAddBuiltinEntry also works from static initialisers that run
  // before this file's own.
  static std::map<std::string, void*> entries;
  return entries;
}
std::mutex& builtinLock() {
  static std::mutex m;
  return m;
}

bool isBuiltinName(const char* name) {
  return strcasecmp(name, "VXBIDI") == 0 || strcasecmp(name, "VXBIDI.DLL") == 0;
}

}  // namespace

// On success the caller owns the module and gives it back with hostFreeModule. On failure *module
// is null, and except for invalid parameters failName receives the name as it was asked for.
uint32_t hostLoadModule(const char* nameOrPath, HMODULE* module, char* failName,
                        size_t failSize) {
  if (!module) return kKernelInvalidParameter;
  *module = nullptr;
  setFailName(failName, failSize, "");
  if (!nameOrPath || !*nameOrPath) return kKernelInvalidParameter;
  if (hostFault(FaultPoint::LoadModule)) {
    setFailName(failName, failSize, nameOrPath);
    return kKernelModNotFound;
  }
  std::string name(nameOrPath);
  bool isPath = name.find_first_of("/\\:") != std::string::npos;

  // Checked before the directories, so a file of the same name is loaded only when asked for by
  // path. Switching the setting off makes the load fail; it does not fall through to the file
  // search.
  if (!isPath && isBuiltinName(nameOrPath)) {
    if (!hostSettingBool("vxbidi", true)) {
      setFailName(failName, failSize, nameOrPath);
      return kKernelModNotFound;
    }
    auto* m = new HostModule;
    m->path = "VXBIDI";
    m->builtin = true;
    *module = m;
    return kKernelOk;
  }

  std::string file;
  if (isPath) {
    file = name[0] == '/' ? name : hostPath(nameOrPath);
    if (!isRegularFile(file)) file.clear();
  } else {
    // A name without a dot gets the usual ending: "MENUS" is looked for as "MENUS.DLL".
    std::string wanted = name.find('.') == std::string::npos ? name + ".DLL" : name;
    for (const std::string& dir : moduleDirs()) {
      std::string p = inDir(dir, wanted);
      // Both ways are tried in one directory before the next, so here the order of directories
      // outweighs exact case, unlike in searchPath.
      if (!isRegularFile(p)) p = findNoCase(dir, wanted, isRegularFile);
      if (!p.empty()) {
        file = p;
        break;
      }
    }
  }
  if (file.empty()) {
    setFailName(failName, failSize, nameOrPath);
    return isPath ? kKernelFileNotFound : kKernelModNotFound;
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    setFailName(failName, failSize, nameOrPath);
    return kKernelAccessDenied;
  }
  auto* m = new HostModule;
  m->path = file;
  // When dlopen fails on a shared object the load still succeeds: the data can be read, and
  // hostQueryProcAddr finds no entries.
  m->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Resource modules are data; only a real shared object has entry points.
  if (m->data.compare(0, 4, "\x7f" "ELF") == 0) m->library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  *module = m;
  return kKernelOk;
}

void hostAddBuiltinEntry(const char* name, void* proc) {
  if (!name || !*name || !proc) return;
  std::lock_guard<std::mutex> lock(builtinLock());
  // Registering a name again replaces its earlier entry.
  builtinEntries()[name] = proc;
}

// Names are matched with regard to case. *proc is cleared before the other checks, so it is null
// after each failure that follows.
uint32_t hostQueryProcAddr(HMODULE module, const char* name, void** proc) {
  if (!proc) return kKernelInvalidParameter;
  *proc = nullptr;
  if (!module) return kKernelInvalidHandle;
  if (hostFault(FaultPoint::QueryProcAddr)) return kKernelProcNotFound;
  if (!name || !*name) return kKernelInvalidParameter;
  if (module->builtin) {
    // Answered before the table is consulted, so a registered entry of this name is not reached.
    if (strcmp(name, kBidiLangInfoEntry) == 0) {
      *proc = reinterpret_cast<void*>(&BidiLangInfo);
      return kKernelOk;
    }
    std::lock_guard<std::mutex> lock(builtinLock());
    auto it = builtinEntries().find(name);
    if (it == builtinEntries().end()) return kKernelProcNotFound;
    *proc = it->second;
    return kKernelOk;
  }
  // A module that is only data has no entry points.
  if (!module->library) return kKernelProcNotFound;
  void* p = dlsym(module->library, name);
  if (!p) return kKernelProcNotFound;
  *proc = p;
  return kKernelOk;
}

// Ends the life of the handle and of the references hostModuleData and hostModulePath returned for
// it. Entry points taken from its library must no longer be called.
uint32_t hostFreeModule(HMODULE module) {
  if (!module) return kKernelInvalidHandle;
  if (module->library) dlclose(module->library);
  delete module;
  return kKernelOk;
}

// The reference points into the module; a null module gives a shared empty string.
const std::string& hostModuleData(HMODULE module) {
  static const std::string none;
  return module ? module->data : none;
}

const std::string& hostModulePath(HMODULE module) {
  static const std::string none;
  return module ? module->path : none;
}

// The library handle is not handed out or closed on success, so the entry stays valid for the rest
// of the process.
uint32_t hostLoadProgramPart(const char* file, const char* entryName, void** entry,
                             std::string* error) {
  auto fail = [&](uint32_t rc, const std::string& why) {
    if (error) *error = why;
    return rc;
  };
  if (!entry) return kKernelInvalidParameter;
  *entry = nullptr;
  // A slash is refused so that file can only name something directly in the program's directory.
  if (!file || !*file || strchr(file, '/') || !entryName || !*entryName)
    return fail(kKernelInvalidParameter, "invalid module or entry name");
  // The executable's own directory: without it (hostProgramDir then falls
  // back to the working directory), nothing else is trusted.
  const std::string& dir = hostProgramDir();
  if (dir.empty() || dir[0] != '/')
    return fail(kKernelPathNotFound, "the program's own directory cannot be read");
  std::string path = dir + "/" + file;
  // Functions are bound at their first call, as an executable's are: the
  // window part calls into the toolkit at a thousand places, few of them
  // before the first window shows. A library or data missing fails here.
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    // dlerror hands out a message once and then clears it, so it is called once and the result
    // kept.
    const char* why = dlerror();
    return fail(kKernelModNotFound, why ? why : path + ": cannot be loaded");
  }
  // Drops any older message, so that the one read below belongs to this dlsym.
  dlerror();
  void* p = dlsym(library, entryName);
  if (!p) {
    const char* why = dlerror();
    return fail(kKernelProcNotFound, why ? why : path + ": no entry " + entryName);
  }
  *entry = p;
  return kKernelOk;
}
