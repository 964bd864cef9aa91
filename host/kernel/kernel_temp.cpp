// Private temporary files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/kernel_internal.h"

uint32_t hostCreateTempFile(const char* dir, const char* prefix, std::string* path) {
  if (!path) return kKernelInvalidParameter;
  path->clear();
  if (hostFault(FaultPoint::CreateTempFile)) return kKernelAccessDenied;
  if (!dir || !*dir || !prefix) return kKernelInvalidParameter;
  std::string base = hostPath(dir);
  if (base.empty()) return kKernelPathNotFound;
  if (base.back() != '/') base += '/';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = base + prefix + randomTempDigits() + ".tmp";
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
