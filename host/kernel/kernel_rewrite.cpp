// Replacing the content of an existing file without ever leaving it half
// written where that can be avoided, and without holding it whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/kernel_internal.h"

namespace {

constexpr size_t kCopyChunk = 256 * 1024;
constexpr char kTempSuffix[] = ".new";
constexpr size_t kTempHexDigits = 12;

bool writeAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool preadAll(int fd, char* data, size_t length, uint64_t offset) {
  while (length > 0) {
    ssize_t n = pread(fd, data, length, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;  // the old file got shorter
    data += n;
    length -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// Appends length bytes of from, starting at offset, to the end of to. The
// kernel copies where it can, so the bytes need not pass through here.
bool copyRange(int from, int to, uint64_t offset, size_t length, std::vector<char>* buffer) {
  loff_t in = static_cast<loff_t>(offset);
  bool kernelCopy = true;
  while (length > 0) {
    if (kernelCopy) {
      ssize_t n = copy_file_range(from, &in, to, nullptr, length, 0);
      if (n > 0) {
        length -= static_cast<size_t>(n);
        continue;
      }
      if (n == 0) return false;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
          errno != EPERM)
        return false;
      kernelCopy = false;
    }
    if (buffer->empty()) buffer->resize(kCopyChunk);
    size_t step = std::min(length, buffer->size());
    if (!preadAll(from, buffer->data(), step, static_cast<uint64_t>(in))) return false;
    if (!writeAll(to, buffer->data(), step)) return false;
    in += static_cast<loff_t>(step);
    length -= step;
  }
  return true;
}

bool isTempName(const char* name, const std::string& base) {
  // "." base "." 12 hex digits ".new"
  size_t n = strlen(name);
  size_t want = 1 + base.size() + 1 + kTempHexDigits + sizeof kTempSuffix - 1;
  if (n != want || name[0] != '.' || base.compare(0, base.size(), name + 1, base.size()) != 0 ||
      name[1 + base.size()] != '.')
    return false;
  const char* hex = name + 2 + base.size();
  for (size_t i = 0; i < kTempHexDigits; ++i)
    if (!isxdigit(static_cast<unsigned char>(hex[i]))) return false;
  return strcmp(hex + kTempHexDigits, kTempSuffix) == 0;
}

// A run killed between making its new file and renaming it leaves that
// file behind; the next run clears such leftovers of its own.
void removeStaleTemps(const std::string& dir, const std::string& base) {
  removeLeftovers(dir.empty() ? "." : dir, [&base](const char* name, const struct stat& st) {
    return S_ISREG(st.st_mode) && isTempName(name, base);
  });
}

uint64_t totalLength(const HostFilePiece* pieces, size_t count) {
  uint64_t total = 0;
  for (size_t i = 0; i < count; ++i) total += pieces[i].length;
  return total;
}

// New file beside the target, renamed over it. kKernelAccessDenied with
// *noTemp set when the directory does not let one be made.
uint32_t replaceByRename(const std::string& target, const std::string& dir,
                         const std::string& base, const struct stat* old, int oldFd,
                         const HostFilePiece* pieces, size_t count, bool* noTemp) {
  *noTemp = false;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "." + base + "." + randomTempDigits() + kTempSuffix;
    // A new file gets the usual mode; a replacement the old one's.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
              old ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) {
      *noTemp = errno == EACCES || errno == EPERM || errno == EROFS;
      return fromErrno(errno);
    }
  }
  if (fd < 0) return kKernelAccessDenied;
  auto fail = [&](uint32_t rc) {
    close(fd);
    unlink(temp.c_str());
    return rc;
  };
  if (old && fchmod(fd, old->st_mode & 07777) != 0) return fail(kKernelAccessDenied);
  if (old && geteuid() == 0 && fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Owned by root then; the mode is kept all the same.
  }
  std::vector<char> buffer;
  for (size_t i = 0; i < count; ++i) {
    const HostFilePiece& p = pieces[i];
    bool ok = p.data ? writeAll(fd, static_cast<const char*>(p.data), p.length)
                     : oldFd >= 0 && copyRange(oldFd, fd, p.offset, p.length, &buffer);
    if (!ok) return fail(p.data || oldFd < 0 ? kKernelWriteFault : kKernelReadFault);
  }
  if (fsync(fd) != 0) return fail(kKernelWriteFault);
  if (close(fd) != 0) {
    unlink(temp.c_str());
    return kKernelWriteFault;
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return fromErrno(err);
  }
  return kKernelOk;
}

// The file itself is written: the bytes from the first one that changes
// are all prepared first, so that a failure to read or to get memory
// leaves the file as it was; then they are written, the file is cut to
// its new length and synced.
uint32_t rewriteInPlace(const std::string& target, const struct stat& old, int oldFd,
                        const HostFilePiece* pieces, size_t count) {
  int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fromErrno(errno);
  struct stat now;
  if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
    close(fd);
    return kKernelAccessDenied;
  }
  // Leading pieces that take the old file's bytes at their own place stay
  // as they are, when the old file is this very file.
  struct stat from;
  bool same = oldFd >= 0 && fstat(oldFd, &from) == 0 && from.st_dev == old.st_dev &&
              from.st_ino == old.st_ino;
  uint64_t at = 0;
  size_t first = 0;
  while (same && first < count && !pieces[first].data && pieces[first].offset == at) {
    at += pieces[first].length;
    ++first;
  }
  uint64_t rest = totalLength(pieces + first, count - first);
  std::string text;
  try {
    text.resize(static_cast<size_t>(rest));
  } catch (const std::bad_alloc&) {
    close(fd);
    return kKernelNoMemory;
  }
  size_t filled = 0;
  for (size_t i = first; i < count; ++i) {
    const HostFilePiece& p = pieces[i];
    if (p.data) {
      if (p.length) memcpy(text.data() + filled, p.data, p.length);
    } else if (oldFd < 0 || !preadAll(oldFd, text.data() + filled, p.length, p.offset)) {
      close(fd);
      return kKernelReadFault;
    }
    filled += p.length;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ftruncate(fd, static_cast<off_t>(at + text.size())) == 0;
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  return ok ? kKernelOk : kKernelWriteFault;
}

uint32_t rewrite(const char* path, HFILE old, const HostFilePiece* pieces, size_t count,
                 bool create) {
  if (!path || !*path || (count && !pieces)) return kKernelInvalidParameter;
  for (size_t i = 0; i < count; ++i)
    if (!pieces[i].data && pieces[i].length && old == kNoFile) return kKernelInvalidParameter;
  std::string target = hostPath(path);
  // A link stays a link: the file it points to is the one replaced.
  if (char* real = realpath(target.c_str(), nullptr)) {
    target = real;
    free(real);
  }
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  struct stat st;
  if (stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT || !create) return fromErrno(errno);
    bool noTemp = false;
    return replaceByRename(target, dir, base, nullptr, -1, pieces, count, &noTemp);
  }
  if (!S_ISREG(st.st_mode)) return kKernelAccessDenied;
  // The owner's write bit decides, for every user alike: a file that its
  // owner made read-only stays as it is, also for root.
  if (!(st.st_mode & S_IWUSR)) return kKernelAccessDenied;
  removeStaleTemps(dir, base);
  int oldFd = old == kNoFile ? -1 : static_cast<int>(old);
  // A rename would part the file from its other links. A directory that
  // its mode keeps from being written is not written, by root neither.
  struct stat parent;
  bool dirWritable = stat(dir.empty() ? "." : dir.c_str(), &parent) == 0 &&
                     access(dir.empty() ? "." : dir.c_str(), W_OK) == 0 &&
                     (geteuid() != 0 || (parent.st_mode & 0222) != 0);
  if (st.st_nlink == 1 && dirWritable) {
    bool noTemp = false;
    uint32_t rc = replaceByRename(target, dir, base, &st, oldFd, pieces, count, &noTemp);
    if (!noTemp) return rc;
  }
  return rewriteInPlace(target, st, oldFd, pieces, count);
}

}  // namespace

uint32_t hostReadFileAt(HFILE file, uint64_t offset, void* buffer, size_t length, size_t* read) {
  if (read) *read = 0;
  if (hostFault(FaultPoint::ReadFile)) return kKernelReadFault;
  if (file < 0 || (!buffer && length)) return kKernelInvalidHandle;
  const int fd = static_cast<int>(file);
  return readFully(
      [fd, offset](char* to, size_t n, size_t done) {
        return pread(fd, to, n, static_cast<off_t>(offset + done));
      },
      static_cast<char*>(buffer), length, read);
}

uint32_t hostRewriteFile(const char* path, HFILE old, const HostFilePiece* pieces, size_t count) {
  if (hostFault(FaultPoint::RewriteFile)) return kKernelWriteFault;
  return rewrite(path, old, pieces, count, false);
}

uint32_t hostReplaceFile(const char* path, const void* data, size_t length) {
  if (hostFault(FaultPoint::ReplaceFile)) return kKernelWriteFault;
  if (!data && length) return kKernelInvalidParameter;
  HostFilePiece piece{data, 0, length};
  return rewrite(path, kNoFile, &piece, 1, true);
}
