// What the kernel's own files share; nothing outside host/kernel includes it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "host/kernel/kernel.h"

// The kernel code of a failed file call's errno.
inline uint32_t fromErrno(int err) {
  switch (err) {
    case ENOENT: return kKernelFileNotFound;
    case ENOTDIR: return kKernelPathNotFound;
    case ENOMEM: return kKernelNoMemory;
    case EBADF: return kKernelInvalidHandle;
    case EINVAL: return kKernelInvalidParameter;
    default: return kKernelAccessDenied;
  }
}

// What a killed run left in dir: the entries that match accepts (by name
// and lstat), that are the user's own and were last changed more than a
// minute ago (a younger one may be a running process's) are removed, trees
// whole.
void removeLeftovers(const std::string& dir,
                     const std::function<bool(const char* name, const struct stat&)>& match);

// Puts back the old bytes of a file whose in-place rewrite was killed, from
// the journal it left in the host root; nothing when there is none.
void recoverInterruptedRewrite(const std::string& root);

// Twelve random hex digits, so that a new temporary name does not meet
// another run's.
inline std::string randomTempDigits() {
  static std::mt19937_64 rng{std::random_device{}()};
  char digits[24];
  snprintf(digits, sizeof digits, "%012llx",
           static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
  return digits;
}

// Fills out with length bytes or up to the end of the file, *read the
// count; call(to, n, done) reads n bytes at done of them, as read or pread.
// An interrupted call is made again.
template <class Call>
uint32_t readFully(Call call, char* out, size_t length, size_t* read) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = call(out + done, length - done, done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kKernelInvalidHandle : kKernelReadFault;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (read) *read = done;
  return kKernelOk;
}
