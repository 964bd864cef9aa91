// Private temporary files.
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/kernel_internal.h"

// Leaves an empty, closed file behind and returns its name, which the caller opens again. *path
// stays empty on failure.
uint32_t hostCreateTempFile(const char* dir, const char* prefix, std::string* path) {
  if (!path) return kKernelInvalidParameter;
  path->clear();
  if (hostFault(FaultPoint::CreateTempFile)) return kKernelAccessDenied;
  if (!dir || !*dir || !prefix) return kKernelInvalidParameter;
  std::string base = hostPath(dir);
  if (base.empty()) return kKernelPathNotFound;
  if (base.back() != '/') base += '/';
  // Only a name already taken leads to another try; other errors would recur with new digits.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = base + prefix + randomTempDigits() + ".tmp";
    // O_EXCL makes the check and the creation one step, so an existing file or link is never
    // opened. Mode 0600 keeps other users out.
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

void hostRemoveTempLeftovers(const char* dir, const char* prefix) {
  if (!dir || !*dir || !prefix) return;
  std::string base = hostPath(dir);
  if (base.empty()) return;
  const size_t length = strlen(prefix);
  // prefix, the twelve hex digits of randomTempDigits, ".tmp"
  removeLeftovers(base, [prefix, length](const char* name, const struct stat& st) {
    // The length is compared first, so that the offsets used after it lie within the name. A
    // prefix of 3 characters needs 3 + 12 + 4 = 19.
    if (!S_ISREG(st.st_mode) || strlen(name) != length + 12 + 4 ||
        strncmp(name, prefix, length) != 0 || strcmp(name + length + 12, ".tmp") != 0)
      return false;
    for (size_t i = length; i < length + 12; ++i)
      if (!isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
  });
}
