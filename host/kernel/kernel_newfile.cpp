// A whole new file put in place in one step: written beside its place,
// synced, renamed there, the directory synced.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"

namespace {

// Writes a complete file under a temporary name in the target's directory, then gives it the final
// name, so that a reader sees no partly written content there. The first error is kept in e, later
// steps run only while it is zero, and one exit removes the temporary file. Failures with an errno
// go through the failed lambda, which fills the caller's text and maps the number with codeOf.
uint32_t codeOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kKernelPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kKernelAccessDenied;
    case EEXIST:
      return kKernelFileExists;
    default:
      return kKernelWriteFault;
  }
}

}  // namespace

uint32_t hostWriteNewFile(const char* path, const void* data, size_t length, bool replace,
                          std::string* error) {
  auto failed = [error](int e, const std::string& what) {
    if (error) *error = what + ": " + strerror(e);
    return codeOf(e);
  };
  if (hostFault(FaultPoint::ReplaceFile)) return failed(EIO, path ? path : "");
  if (!path || !*path || (!data && length)) return kKernelInvalidParameter;
  std::string target = path;
  size_t slash = target.rfind('/');
  // "a.txt" gives ".", "/a" gives "/" and "/x/a" gives "/x".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return failed(EISDIR, target);
  struct stat st {};
  // Spares the writing when the name is taken; the rename or link below decides for good.
  if (!replace && lstat(path, &st) == 0) return failed(EEXIST, target);

  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return failed(errno, dir);
  // The mask can only be read by setting it, so it is put back at once. mkstemp makes the file
  // 0600; with mask 022 it becomes 0644.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  const char* p = static_cast<const char*>(data);
  size_t left = length;
  int e = 0;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      e = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Synced before the rename, so that the final name does not reach the disk ahead of the content.
  if (e == 0 && fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  if (e == 0) {
    if (replace) {
      if (rename(temp.c_str(), path) != 0) e = errno;
    } else if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path, RENAME_NOREPLACE) != 0) {
      // A file system without the flag: a link fails as well when the name
      // has been taken meanwhile.
      e = errno;
      if (e == EINVAL || e == ENOSYS) {
        // link leaves the temporary name in place as a second one, so that is removed.
        e = link(temp.c_str(), path) == 0 ? 0 : errno;
        unlink(temp.c_str());
      }
    }
  }
  if (e != 0) {
    unlink(temp.c_str());
    return failed(e, target);
  }
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return kKernelOk;
}
