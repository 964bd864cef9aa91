#include "tests/support/host_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/lifecycle.h"

namespace testroot {
namespace {

std::string programRoot;
std::string current;
std::filesystem::path startDir;

std::string MakeRoot() {
  std::string pattern = "/tmp/taverin-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) abort();
  return buffer.data();
}

void StartOn(const std::string& dir) {
  current = dir;
  setenv("TAVERIN_HOST", dir.c_str(), 1);
  hostStart(dir);
}

void Remove(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

class FreshRootPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { StartOn(MakeRoot()); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    // A fault armed but never reached tested nothing.
    if (int left = hostArmedFaults(); left != 0)
      ADD_FAILURE() << test.name() << ": " << left << " armed fault point(s) never failed";
    hostEnd();
    // A test that went into its root must not leave the next one in a
    // directory that is gone.
    std::error_code ignored;
    std::filesystem::current_path(startDir, ignored);
    Remove(current);
    StartOn(programRoot);
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    hostEnd();
    Remove(programRoot);
  }
};

}  // namespace

void Install() {
  if (!programRoot.empty()) return;
  startDir = std::filesystem::current_path();
  programRoot = MakeRoot();
  // A run that only lists the tests never reaches the program's end.
  atexit([] { Remove(programRoot); });
  StartOn(programRoot);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRootPerTest);
}

const std::string& Dir() { return current; }

void Restart() { StartOn(current); }

}  // namespace testroot
