// Replacing the content of an existing file without ever leaving it half
// written where that can be avoided, and without holding it whole.
#include <fcntl.h>
#include <sys/file.h>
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
#include "host/kernel/settings.h"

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

// ---- The in-place rewrite and its journal ----------------------------------
//
// Before a file is written in place, the bytes about to be overwritten go
// to a journal in the host root, synced; the journal goes once the file is
// synced. A run killed in between leaves it, and the next start (or the
// next in-place rewrite) puts the old bytes back, so that the file holds
// either its old or its new content, never the new bytes up to the kill
// and the old ones after. One in-place rewrite at a time per host root:
// they take the lock file beside the journal.

constexpr char kJournalName[] = "rewrite.journal";
constexpr char kJournalLockName[] = "rewrite.lock";
constexpr char kJournalMagic[8] = {'T', 'V', 'R', 'W', 'J', 'N', 'L', '1'};
constexpr size_t kInPlaceChunk = 1024 * 1024;

struct Journal {
  uint64_t device = 0, inode = 0;
  uint64_t offset = 0;   // where the overwritten bytes start
  uint64_t oldSize = 0;  // the file's length before
  std::string path;
  std::string oldBytes;  // the file from offset to oldSize
};

uint64_t fnv1a(const char* data, size_t length, uint64_t hash = 0xcbf29ce484222325ull) {
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void putNumber(std::string& out, uint64_t n) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

bool takeNumber(const std::string& in, size_t* at, uint64_t* n) {
  if (in.size() - *at < 8) return false;
  *n = 0;
  for (int i = 0; i < 8; ++i)
    *n |= static_cast<uint64_t>(static_cast<unsigned char>(in[*at + i])) << (8 * i);
  *at += 8;
  return true;
}

// The journal is its head, the old bytes and a checksum of both.
std::string journalHead(const Journal& j) {
  std::string out(kJournalMagic, sizeof kJournalMagic);
  putNumber(out, j.device);
  putNumber(out, j.inode);
  putNumber(out, j.offset);
  putNumber(out, j.oldSize);
  putNumber(out, j.path.size());
  out += j.path;
  return out;
}

// False for anything but a whole journal, checksum and all.
bool decodeJournal(const std::string& in, Journal* j) {
  if (in.size() < sizeof kJournalMagic + 6 * 8 ||
      memcmp(in.data(), kJournalMagic, sizeof kJournalMagic) != 0)
    return false;
  size_t at = sizeof kJournalMagic;
  uint64_t pathLength = 0, sum = 0;
  if (!takeNumber(in, &at, &j->device) || !takeNumber(in, &at, &j->inode) ||
      !takeNumber(in, &at, &j->offset) || !takeNumber(in, &at, &j->oldSize) ||
      !takeNumber(in, &at, &pathLength))
    return false;
  if (j->offset > j->oldSize || pathLength == 0 || pathLength > in.size() - at - 8) return false;
  size_t dataAt = at + static_cast<size_t>(pathLength);
  uint64_t dataLength = j->oldSize - j->offset;
  if (dataLength != in.size() - dataAt - 8) return false;
  size_t sumAt = in.size() - 8;
  if (!takeNumber(in, &sumAt, &sum) || sum != fnv1a(in.data(), in.size() - 8)) return false;
  j->path = in.substr(at, static_cast<size_t>(pathLength));
  j->oldBytes = in.substr(dataAt, static_cast<size_t>(dataLength));
  return true;
}

bool syncDir(const std::string& dir) { return hostSyncPath(dir.c_str(), true); }

bool pwriteAll(int fd, const char* data, size_t length, uint64_t offset) {
  while (length > 0) {
    ssize_t n = pwrite(fd, data, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// The old bytes back in place and the old length, synced.
bool putBack(int fd, const Journal& j) {
  return pwriteAll(fd, j.oldBytes.data(), j.oldBytes.size(), j.offset) &&
         ftruncate(fd, static_cast<off_t>(j.oldSize)) == 0 && fsync(fd) == 0;
}

// The root's lock of in-place rewrites, held until the descriptor closes
// (a killed holder lets go with its life). -1 when it cannot be had; with
// wait false also while another process holds it.
int lockRewrites(const std::string& root, bool wait) {
  std::string path = root + "/" + kJournalLockName;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    close(fd);
    return -1;
  }
  return fd;
}

enum class Restored { None, Other, Same };

// Puts back what the journal of a killed run holds, under the lock. Same
// when it was of the file (device, inode) given. A journal that is not
// whole was written before the file was touched and just goes; one that
// cannot be put back (the file made read-only since) stays for a later run.
Restored restoreJournal(const std::string& root, uint64_t device = 0, uint64_t inode = 0) {
  std::string path = root + "/" + kJournalName;
  int jfd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (jfd < 0) return Restored::None;
  struct stat st;
  std::string bytes;
  // Only a journal of our own, that no one else may have written.
  bool ours = fstat(jfd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
              (st.st_mode & 022) == 0;
  if (ours) {
    try {
      bytes.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
      close(jfd);
      return Restored::None;
    }
    size_t got = 0;
    ours = readFully([jfd](char* to, size_t n, size_t done) {
             return pread(jfd, to, n, static_cast<off_t>(done));
           }, bytes.data(), bytes.size(), &got) == kKernelOk && got == bytes.size();
  }
  close(jfd);
  Journal j;
  if (!ours || !decodeJournal(bytes, &j)) {
    unlink(path.c_str());
    return Restored::None;
  }
  Restored which = j.device == device && j.inode == inode ? Restored::Same : Restored::Other;
  int fd = open(j.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
  struct stat now;
  if (fd < 0 || fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) ||
      static_cast<uint64_t>(now.st_dev) != j.device ||
      static_cast<uint64_t>(now.st_ino) != j.inode) {
    // The file is gone or another one has taken its name: nothing to mend.
    bool gone = fd >= 0 || errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
    if (fd >= 0) close(fd);
    if (gone) unlink(path.c_str());
    return which;
  }
  bool ok = putBack(fd, j);
  ok = close(fd) == 0 && ok;
  if (ok && unlink(path.c_str()) == 0) syncDir(root);
  return which;
}

// The journal, synced and then named, so that a journal under its name is
// always whole.
bool writeJournal(const std::string& root, const Journal& j) {
  std::string path = root + "/" + kJournalName, temp = path + ".new";
  // Written in its three parts: the old bytes may be most of a large file.
  std::string head = journalHead(j), sum;
  putNumber(sum, fnv1a(j.oldBytes.data(), j.oldBytes.size(), fnv1a(head.data(), head.size())));
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = !hostFault(FaultPoint::RewriteStep) && writeAll(fd, head.data(), head.size()) &&
            writeAll(fd, j.oldBytes.data(), j.oldBytes.size()) &&
            writeAll(fd, sum.data(), sum.size());
  ok = ok && !hostFault(FaultPoint::RewriteStep) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && !hostFault(FaultPoint::RewriteStep) && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  syncDir(root);
  return true;
}

// The file itself is written: the bytes from the first one that changes
// are all prepared first, so that a failure to read or to get memory
// leaves the file as it was; the bytes they overwrite go to the journal;
// then they are written, the file is cut to its new length and synced.
uint32_t rewriteInPlace(const std::string& target, const struct stat& old, int oldFd,
                        const HostFilePiece* pieces, size_t count) {
  const std::string& root = hostRoot();
  int lock = lockRewrites(root, true);
  if (lock < 0) return kKernelAccessDenied;
  struct Unlock {
    int fd;
    ~Unlock() { close(fd); }
  } unlockAtEnd{lock};
  // A run killed since this one started: its journal first. When it was
  // of this file, what the caller read from it may have been torn.
  if (restoreJournal(root, old.st_dev, old.st_ino) == Restored::Same) return kKernelWriteFault;

  int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fromErrno(errno);
  struct stat now;
  if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
    close(fd);
    return kKernelAccessDenied;
  }
  // Replaced by another run since it was read: nothing is written.
  if (now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
    close(fd);
    return kKernelWriteFault;
  }
  // Another in-place rewrite ended while this one waited for the lock:
  // the pieces were taken from what it replaced.
  if (now.st_size != old.st_size || now.st_mtim.tv_sec != old.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != old.st_mtim.tv_nsec) {
    close(fd);
    return kKernelWriteFault;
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
  Journal journal;
  journal.device = static_cast<uint64_t>(now.st_dev);
  journal.inode = static_cast<uint64_t>(now.st_ino);
  journal.offset = std::min<uint64_t>(at, static_cast<uint64_t>(now.st_size));
  journal.oldSize = static_cast<uint64_t>(now.st_size);
  journal.path = target;
  try {
    text.resize(static_cast<size_t>(rest));
    journal.oldBytes.resize(static_cast<size_t>(journal.oldSize - journal.offset));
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
  if ((!journal.oldBytes.empty() &&
       !preadAll(fd, journal.oldBytes.data(), journal.oldBytes.size(), journal.offset)) ||
      !writeJournal(root, journal)) {
    close(fd);
    return kKernelWriteFault;
  }

  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    size_t step = std::min(kInPlaceChunk, text.size() - done);
    ok = !hostFault(FaultPoint::RewriteStep) && pwriteAll(fd, text.data() + done, step, at + done);
    done += step;
  }
  ok = ok && !hostFault(FaultPoint::RewriteStep) &&
       ftruncate(fd, static_cast<off_t>(at + text.size())) == 0;
  ok = ok && !hostFault(FaultPoint::RewriteStep) && fsync(fd) == 0;
  std::string journalPath = root + "/" + kJournalName;
  ok = ok && !hostFault(FaultPoint::RewriteStep) && unlink(journalPath.c_str()) == 0;
  if (!ok) {
    // The old content back now; the journal stays when that fails too.
    if (putBack(fd, journal) && unlink(journalPath.c_str()) == 0) syncDir(root);
    close(fd);
    return kKernelWriteFault;
  }
  syncDir(root);
  return close(fd) == 0 ? kKernelOk : kKernelWriteFault;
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
  // No link at all: another run renamed its file over this one between the
  // look-up and the count; a rename replaces that one just as well.
  if (st.st_nlink <= 1 && dirWritable) {
    bool noTemp = false;
    uint32_t rc = replaceByRename(target, dir, base, &st, oldFd, pieces, count, &noTemp);
    if (!noTemp) return rc;
  }
  return rewriteInPlace(target, st, oldFd, pieces, count);
}

}  // namespace

void recoverInterruptedRewrite(const std::string& root) {
  struct stat st;
  std::string journal = root + "/" + kJournalName, unfinished = journal + ".new";
  if (lstat(journal.c_str(), &st) != 0 && lstat(unfinished.c_str(), &st) != 0) return;
  // A live rewrite holds the lock and removes its own journal; one that
  // is stopped, not killed, is not waited for without end.
  int lock = -1;
  for (int tries = 0; tries < 500 && (lock = lockRewrites(root, false)) < 0; ++tries)
    usleep(10 * 1000);
  if (lock < 0) return;
  restoreJournal(root);
  // One killed while it wrote its journal had not touched the file yet.
  unlink(unfinished.c_str());
  close(lock);
}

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

bool hostSyncPath(const char* path, bool directory) {
  int fd = open(path, O_RDONLY | (directory ? O_DIRECTORY : 0) | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}
