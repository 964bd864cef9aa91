// Directory trees: made, exchanged, removed and listed.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/kernel_internal.h"
#include "host/kernel/settings.h"

namespace {

// Wraps POSIX directory calls and reports failures as kernel codes, with errno passed on before
// another call can overwrite it. The operations that return a code ask hostFault before they check
// that their paths are absolute. hostRemoveTree does the deleting for the others: replacing a
// directory and clearing leftovers both hand it the trees they discard. The two functions that
// return lists report no errors.
uint32_t errnoCode(int err) {
  switch (err) {
    case ENOENT: return kKernelFileNotFound;
    case ENOTDIR: return kKernelPathNotFound;
    case ENOMEM: return kKernelNoMemory;
    case ENOSPC: case EIO: case EDQUOT: return kKernelWriteFault;
    default: return kKernelAccessDenied;
  }
}

bool absolute(const char* path) { return path && path[0] == '/'; }

// Called by nftw for each entry; with FTW_DEPTH a directory arrives as FTW_DP, after its content,
// so rmdir finds it empty. A nonzero result stops the walk, with errno still that of the failed
// call.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  return (type == FTW_DP ? rmdir(path) : unlink(path)) == 0 ? 0 : -1;
}

}  // namespace

uint32_t hostMakeDirs(const char* dir) {
  if (hostFault(FaultPoint::MakeDirs)) return kKernelAccessDenied;
  if (!absolute(dir)) return kKernelInvalidParameter;
  std::string path(dir);
  // Starts at 1 to skip the root slash and makes a directory at each later slash and at the end:
  // "/a/b" gives "/a", then "/a/b". Parts that exist already are passed over.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errnoCode(errno);
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the end result is checked.
  // stat follows links, so a link to a directory will do.
  struct stat st;
  if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) return kKernelPathNotFound;
  return kKernelOk;
}

uint32_t hostCreateTempDir(const char* dir, const char* prefix, std::string* path) {
  if (!path) return kKernelInvalidParameter;
  path->clear();
  if (hostFault(FaultPoint::CreateTempDir)) return kKernelAccessDenied;
  if (!absolute(dir) || !prefix) return kKernelInvalidParameter;
  std::string base(dir);
  if (base.back() != '/') base += '/';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = base + prefix + randomTempDigits();
    if (mkdir(candidate.c_str(), 0700) == 0) {
      // Private while it is filled; readable like any directory afterwards.
      chmod(candidate.c_str(), 0755);
      *path = candidate;
      return kKernelOk;
    }
    // Only a name already taken is worth another try with new digits.
    if (errno != EEXIST) return errnoCode(errno);
  }
  return kKernelAccessDenied;
}

uint32_t hostRemoveTree(const char* path) {
  if (hostFault(FaultPoint::RemoveTree)) return kKernelAccessDenied;
  if (!absolute(path)) return kKernelInvalidParameter;
  struct stat st;
  // A path that is already gone counts as removed.
  if (lstat(path, &st) != 0) return errno == ENOENT ? kKernelOk : errnoCode(errno);
  if (!S_ISDIR(st.st_mode)) return unlink(path) == 0 ? kKernelOk : errnoCode(errno);
  // FTW_PHYS keeps the walk from following links, so a link inside the tree is unlinked and what
  // it points to stays.
  return nftw(path, removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0 ? kKernelOk : errnoCode(errno);
}

uint32_t hostReplaceDir(const char* from, const char* path) {
  if (hostFault(FaultPoint::ReplaceDir)) return kKernelAccessDenied;
  if (!absolute(from) || !absolute(path)) return kKernelInvalidParameter;
  struct stat st;
  if (lstat(path, &st) != 0) {
    if (errno != ENOENT) return errnoCode(errno);
    return rename(from, path) == 0 ? kKernelOk : errnoCode(errno);
  }
  // The exchange swaps both names in one step, so path never goes missing. The new tree is in
  // place by then, so a failed removal of the old one does not change the result.
  if (renameat2(AT_FDCWD, from, AT_FDCWD, path, RENAME_EXCHANGE) == 0) {
    // from now holds the old tree.
    hostRemoveTree(from);
    return kKernelOk;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errnoCode(errno);
  // A file system without the exchange: move the old tree aside first.
  std::string aside = std::string(from) + ".old";
  if (rename(path, aside.c_str()) != 0) return errnoCode(errno);
  if (rename(from, path) != 0) {
    // Saved first, since the rename that puts the old tree back may change errno.
    int err = errno;
    rename(aside.c_str(), path);
    return errnoCode(err);
  }
  hostRemoveTree(aside.c_str());
  return kKernelOk;
}

void removeLeftovers(const std::string& dir,
                     const std::function<bool(const char* name, const struct stat&)>& match) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  constexpr time_t kLeftoverAge = 60;
  const time_t now = time(nullptr);
  std::vector<std::string> trees;
  while (dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // The age is taken from the modification time; match is asked last, only about entries of this
    // user that are old enough.
    if (st.st_uid != geteuid() || now - st.st_mtime < kLeftoverAge || !match(e->d_name, st)) continue;
    if (S_ISDIR(st.st_mode))
      trees.push_back(dir + "/" + e->d_name);
    else
      unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
  // Trees wait until the directory is closed, so that its descriptor is not held during the walks.
  for (const std::string& path : trees) hostRemoveTree(path.c_str());
}

void hostRemoveLeftovers(const char* dir, const char* prefix) {
  // An empty prefix would match every name in the directory, so it is refused.
  if (!absolute(dir) || !prefix || !*prefix) return;
  const size_t length = strlen(prefix);
  removeLeftovers(dir, [prefix, length](const char* name, const struct stat&) {
    return strncmp(name, prefix, length) == 0;
  });
}

std::vector<std::string> hostListDir(const char* dir) {
  std::vector<std::string> names;
  if (!dir || !*dir) return names;
  DIR* d = opendir(dir);
  if (!d) return names;
  while (const dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> hostI18nDirs() {
  std::vector<std::string> dirs;
  if (const char* list = getenv("I18NPATH")) {
    std::string all = list;
    size_t at = 0;
    // Splits at colons and skips empty parts: "a::b" gives "a" and "b". The configured directory
    // follows as the last entry.
    while (at <= all.size()) {
      size_t end = all.find(':', at);
      if (end == std::string::npos) end = all.size();
      if (end > at) dirs.push_back(all.substr(at, end - at));
      at = end + 1;
    }
  }
  dirs.push_back(hostSetting("i18n_dir", "/usr/share/i18n"));
  return dirs;
}
