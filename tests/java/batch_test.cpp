// The -java batch actions of the built program, with the real JDK.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/kernel/kernel.h"
#include "tests/java/java_env.h"

namespace {

class JavaBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = NewDir("batchlib");
    // The sources land below the LIB directory that holds classes.zip. Its presence is what
    // counts, so an empty file will do.
    WriteFile(lib + "/classes.zip", "");
    setenv("LIB", lib.c_str(), 1);
    setenv("TMP", NewDir("batchtmp").c_str(), 1);
    setenv("PATH", OriginalPath().c_str(), 1);
  }
  // Runs the built program with both output streams in one log, kept in output so that a failed
  // expectation can print it. The return value of hostRunProgram covers starting the program,
  // while status carries its exit code; -1 cannot be mistaken for the 0 or 1 the tests expect.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), TAVERIN_EXE);
    int status = -1;
    std::string log = lib + "/run.txt";
    EXPECT_EQ(hostRunProgram(args, log.c_str(), log.c_str(), &status), 0u);
    output = ReadFile(log);
    return status;
  }
  std::string Resources() { return lib + "/java/text/resources/"; }
  std::string lib, output;
};

TEST_F(JavaBatch, DetectsTheJdkAndCompilesTheNewerLayout) {
  ASSERT_FALSE(RealJavac().empty());
  // Without -v the version comes from the java on PATH, and a current JDK selects the layout built
  // on ListResourceBundle instead of LocaleData.
  EXPECT_EQ(Run({"-java=es_ES"}), 0) << output;
  std::string source = ReadFile(Resources() + "LocaleElements_es_ES.java");
  EXPECT_NE(source.find("public class LocaleElements_es_ES extends ListResourceBundle { \n"),
            std::string::npos);
  // The Spanish section of the shipped rules file, found beside the program.
  std::string data = ReadFile(TAVERIN_DATA_FILE);
  // The 9 steps over "[begin]" (7 characters) and its CR LF (2), so the rules start on the line
  // below.
  size_t begin = data.find("[begin]\r\n", data.find("[lang=es\r\n")) + 9;
  std::string rules = data.substr(begin, data.find("[end]", begin) - begin);
  ASSERT_FALSE(rules.empty());
  EXPECT_NE(source.find("{ \"CollationElements\",\n" + rules + "\t\t\t}\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Resources() + "LocaleElements_es_ES.class"));
}

TEST_F(JavaBatch, CompilesTheOlderLayoutAgainstLocaleData) {
  ASSERT_FALSE(RealJavac().empty());
  std::filesystem::create_directories(Resources());
  std::filesystem::copy_file(Fixture("java/text/resources/LocaleData.java"), Resources() + "LocaleData.java");
  // The older source extends LocaleData, and javac finds that class through the package
  // directories below this path.
  setenv("CLASSPATH", lib.c_str(), 1);
  EXPECT_EQ(Run({"-java=es_ES", "-v1.1.4"}), 0) << output;
  // The environment belongs to the whole process, so later tests would otherwise inherit this
  // class path.
  unsetenv("CLASSPATH");
  EXPECT_NE(ReadFile(Resources() + "LocaleElements_es_ES.java").find("extends LocaleData {\n"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Resources() + "LocaleElements_es_ES.class"));
}

TEST_F(JavaBatch, FailuresEndWithStatusOne) {
  EXPECT_EQ(Run({"-java=es-ES", "-v1.1.6"}), 1);
  EXPECT_FALSE(std::filesystem::exists(lib + "/java"));
  // The older layout without LocaleData does not compile: a failure too.
  EXPECT_EQ(Run({"-java=es_ES", "-v1.1.4"}), 1);
  // The source is written before javac runs, so it remains after a failed compile.
  EXPECT_TRUE(std::filesystem::exists(Resources() + "LocaleElements_es_ES.java"));
  setenv("LIB", "/nonexistent", 1);
  EXPECT_EQ(Run({"-java=es_ES", "-v1.1.6"}), 1);
}

}  // namespace
