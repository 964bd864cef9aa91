// Every test runs on a fresh temporary host root: made before the test, the
// host started on it (and TAVERIN_HOST naming it, for the processes a test
// starts), the host ended and the directory removed after it. A test program
// installs this once, before RUN_ALL_TESTS; test_main.cpp does so.
#pragma once

#include <string>

namespace testroot {

// Adds the per-test root to the test run. Outside a test (suite set-up, a
// test program's own set-up) the host runs on a root of the whole program.
void Install();

// The host root of the running test (or of the program outside a test).
const std::string& Dir();

// Ends the host and starts it again on the same root, as a new process of
// the same user would find it.
void Restart();

}  // namespace testroot
