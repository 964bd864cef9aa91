// The kernel's own view of the root, for the lifecycle.
#pragma once

#include <string>

// Fixes the root (empty: the environment's) and creates it with defaults.
void hostFixRoot(const std::string& root);
// Forgets the root and the settings read from it.
void hostForgetRoot();
bool hostRootFixed();
