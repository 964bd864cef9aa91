#include "tests/java/java_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/kernel/kernel.h"

namespace {
std::string root, path, javac, java;
}

std::string TestRoot() { return root; }

std::string NewDir(const std::string& name) {
  std::string dir = root + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ReadFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << data;
}

void WriteScript(const std::string& p, const std::string& body) {
  WriteFile(p, "#!/bin/sh\nPATH=/usr/bin:/bin:$PATH\n" + body);
  std::filesystem::permissions(p, std::filesystem::perms::owner_all);
}

const std::string& RealJavac() { return javac; }
const std::string& RealJava() { return java; }
const std::string& OriginalPath() { return path; }
std::string Fixture(const std::string& name) { return std::string(TAVERIN_JAVA_FIXTURES) + "/" + name; }

int main(int argc, char** argv) {
  char dir[] = "/tmp/taverin-java-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  root = dir;
  setenv("TAVERIN_HOST", (root + "/host").c_str(), 1);
  const char* p = getenv("PATH");
  path = p ? p : "/usr/bin:/bin";
  javac = hostFindProgram("javac");
  java = hostFindProgram("java");
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return rc;
}
