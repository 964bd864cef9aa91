// What the kernel's own files share; nothing outside host/kernel includes it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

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

// Twelve random hex digits, so that a new temporary name does not meet
// another run's.
inline std::string randomTempDigits() {
  static std::mt19937_64 rng{std::random_device{}()};
  char digits[24];
  snprintf(digits, sizeof digits, "%012llx",
           static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
  return digits;
}
