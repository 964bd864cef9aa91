// Private temporary files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"

uint32_t hostCreateTempFile(const char* dir, const char* prefix, std::string* path) {
  if (!path) return kKernelInvalidParameter;
  path->clear();
  if (hostFault(FaultPoint::CreateTempFile)) return kKernelAccessDenied;
  if (!dir || !*dir || !prefix) return kKernelInvalidParameter;
  std::string base = hostPath(dir);
  if (base.empty()) return kKernelPathNotFound;
  if (base.back() != '/') base += '/';
  static std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    snprintf(suffix, sizeof suffix, "%012llx",
             static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
    std::string candidate = base + prefix + suffix + ".tmp";
    int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      *path = candidate;
      return kKernelOk;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT || errno == ENOTDIR) return kKernelPathNotFound;
    return kKernelAccessDenied;
  }
  return kKernelAccessDenied;
}
