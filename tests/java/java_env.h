// Test environment of the Java generator tests: fixture paths, small files
// and scripts; every test on a fresh host root (tests/support).
#pragma once

#include <string>

#include "tests/support/files.h"

// The running test's host root; scratch directories go below it.
std::string TestRoot();
// A new empty directory below the test root.
std::string NewDir(const std::string& name);
using testfiles::ReadFile;
using testfiles::WriteFile;
// An executable shell script.
void WriteScript(const std::string& path, const std::string& body);
// The real JDK programs, found on the PATH the test started with.
const std::string& RealJavac();
const std::string& RealJava();
const std::string& OriginalPath();
std::string Fixture(const std::string& name);
