// The scratch directory a benchmark program works in.
#pragma once

#include <string>

namespace scratch {

// A new directory /tmp/<prefix>-XXXXXX; empty when it cannot be made.
std::string MakeDir(const char* prefix);
// dir and everything below it removed.
void RemoveDir(const std::string& dir);

}  // namespace scratch
