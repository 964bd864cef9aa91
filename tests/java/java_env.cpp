/*
 * Supplies main and the shared helpers of the Java tests. Before any test runs, main installs the
 * host root, registers the listener that resets the stored rules file, and records PATH and the
 * JDK programs found on it. The order matters because fixtures later replace PATH with directories
 * of their own.
 */
#include "tests/java/java_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/kernel/kernel.h"
#include "taverin/export/java.h"
#include "tests/support/host_root.h"

namespace {
std::string path, javac, java;

// The program reads its rules file once per process; each test is a new run.
class ForgetRulesPerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    // Pointer and size are cleared together, so the next parse finds nothing stored and reads its
    // file again.
    free(uchFileInputData);
    uchFileInputData = nullptr;
    uchFileInputSize = 0;
  }
};
}  // namespace

std::string TestRoot() { return testroot::Dir(); }

std::string NewDir(const std::string& name) {
  std::string dir = TestRoot() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteScript(const std::string& p, const std::string& body) {
  // Fixtures may set PATH to one scratch directory, where a script would not find tools such as
  // cat or stat.
  WriteFile(p, "#!/bin/sh\nPATH=/usr/bin:/bin:$PATH\n" + body);
  std::filesystem::permissions(p, std::filesystem::perms::owner_all);
}

const std::string& RealJavac() { return javac; }
const std::string& RealJava() { return java; }
const std::string& OriginalPath() { return path; }
std::string Fixture(const std::string& name) { return std::string(TAVERIN_JAVA_FIXTURES) + "/" + name; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testroot::Install();
  // The listener list takes ownership and deletes the object.
  testing::UnitTest::GetInstance()->listeners().Append(new ForgetRulesPerTest);
  const char* p = getenv("PATH");
  path = p ? p : "/usr/bin:/bin";
  javac = hostFindProgram("javac");
  java = hostFindProgram("java");
  return RUN_ALL_TESTS();
}
