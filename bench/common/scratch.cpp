/*
 * Makes a uniquely named directory with mkdtemp and deletes it by walking its tree.
 */
#include "bench/common/scratch.h"

#include <ftw.h>
#include <stdlib.h>

#include <cstdio>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

}  // namespace

namespace scratch {

std::string MakeDir(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// FTW_DEPTH visits contents before their directory, which must be empty to be removed; FTW_PHYS
// keeps the walk from following symbolic links.
void RemoveDir(const std::string& dir) { nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

}  // namespace scratch
