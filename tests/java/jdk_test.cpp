#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "taverin/export/java.h"
#include "tests/java/java_env.h"

namespace {

struct VersionCase {
  const char* text;
  int code;
};

TEST(JdkVersion, ReadsTheFirstThreeNumbers) {
  const VersionCase cases[] = {
      {"1.1.6", 1106},
      {"1.1.4", 1104},
      {"1.1.5", 1105},
      {"java version \"1.1.6\"\n", 1106},
      {"1.1.6.7", 1106},            // a fourth number is ignored
      {"1.10.2", 2000},             // two digits count fully, but the cursor moves two
      {"openjdk version \"17.0.15\" 2025-04-15\n", 17000},
      {"", 0},
      {"no digits at all", 0},
      {"1", 1000},
      {"99999999999999999999", 1100998899},  // capped numbers, no overflow
  };
  for (const VersionCase& c : cases)
    EXPECT_EQ(ParseJDKVersion(c.text, strlen(c.text)), c.code) << c.text;
  // Only the first 260 bytes are examined.
  std::string longText(260, 'x');
  EXPECT_EQ(ParseJDKVersion((longText + "1.1.6").c_str(), longText.size() + 5), 0);
  std::string edge(259, 'x');
  EXPECT_EQ(ParseJDKVersion((edge + "7").c_str(), 260), 7000);
}

class JdkDetection : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = NewDir("bin");
    tmp = NewDir("tmp");
    setenv("PATH", bin.c_str(), 1);
    setenv("TMP", tmp.c_str(), 1);
  }
  void TearDown() override { setenv("PATH", OriginalPath().c_str(), 1); }
  // A "java" that prints text on its error stream and records its arguments.
  void FakeJava(const std::string& stderrText) {
    WriteFile(bin + "/says.txt", stderrText);
    WriteScript(bin + "/java", "echo \"$@\" > '" + bin + "/args.txt'\necho out\ncat '" + bin +
                                   "/says.txt' >&2\n");
  }
  bool TmpIsEmpty() { return std::filesystem::is_empty(tmp); }
  std::string bin, tmp;
};

TEST_F(JdkDetection, ReadsWhatJavaPrintsOnItsErrorStream) {
  const VersionCase cases[] = {
      {"java version \"1.1.6\"\n", 1106},
      {"java version \"1.1.4\"\n", 1104},
      {"openjdk version \"17.0.15\" 2025-04-15\nOpenJDK Runtime\n", 17000},
      {"", 0},
      {"Error: no version here\n", 0},
  };
  for (const VersionCase& c : cases) {
    FakeJava(c.text);
    EXPECT_EQ(GetCurrentJDKVersion(), c.code) << c.text;
    EXPECT_EQ(ReadFile(bin + "/args.txt"), "-version\n");
    EXPECT_TRUE(TmpIsEmpty()) << "the temporary file is deleted";
  }
}

TEST_F(JdkDetection, WithoutTmpNothingRuns) {
  FakeJava("1.1.4");
  unsetenv("TMP");
  EXPECT_EQ(GetCurrentJDKVersion(), 1106);
  EXPECT_EQ(ReadFile(bin + "/args.txt"), "<missing>");
}

TEST_F(JdkDetection, NoJavaOrNoTmpDirectoryGives1106) {
  EXPECT_EQ(GetCurrentJDKVersion(), 1106);  // nothing on PATH
  EXPECT_TRUE(TmpIsEmpty());
  FakeJava("1.1.4");
  setenv("TMP", (tmp + "/missing").c_str(), 1);
  EXPECT_EQ(GetCurrentJDKVersion(), 1106);
}

TEST_F(JdkDetection, TheTemporaryFileIsPrivateAndNew) {
  // The script looks at the file it writes to while it runs.
  WriteScript(bin + "/java", "stat -L -c %a /proc/self/fd/2 > '" + bin +
                                 "/mode.txt'\nreadlink /proc/self/fd/2 > '" + bin +
                                 "/name.txt'\necho 1.1.4 >&2\n");
  // A file of the old fixed name is neither used nor touched.
  WriteFile(tmp + "/taverin.tmp", "1.1.6");
  EXPECT_EQ(GetCurrentJDKVersion(), 1104);
  EXPECT_EQ(ReadFile(bin + "/mode.txt"), "600\n");
  std::string name = std::filesystem::path(ReadFile(bin + "/name.txt")).filename().string();
  EXPECT_EQ(name.rfind("taverin", 0), 0u) << name;
  EXPECT_EQ(ReadFile(tmp + "/taverin.tmp"), "1.1.6");
}

// A run killed while java ran left its temporary file; the next detection
// removes it, and nothing else in TMP however its name begins.
TEST_F(JdkDetection, TheNextRunRemovesAKilledRunsTemporaryFile) {
  FakeJava("java version \"1.1.4\"\n");
  struct Leftover {
    const char* name;
    int age;
    bool removed;
  } leftovers[] = {
      {"taverin0123456789ab.tmp", 120, true},
      {"taverina1b2c3d4e5f6.tmp", 7200, true},
      {"taverin0123456789ac.tmp", 5, false},    // a detection going on now
      {"taverin.tmp", 7200, false},             // not a name of ours
      {"taverin0123456789ab.tmp.x", 7200, false},
      {"taverin-test-0123456789ab.tmp", 7200, false},
      {"taverinxyz456789abcd.tmp", 7200, false},
  };
  for (const Leftover& l : leftovers) {
    WriteFile(tmp + "/" + l.name, "java version \"1.1.6\"");
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(l.age);
    std::filesystem::last_write_time(tmp + "/" + l.name, when);
  }
  // A folder of that form is someone else's: never removed.
  std::filesystem::create_directory(tmp + "/taverin0123456789ad.tmp");
  std::filesystem::last_write_time(tmp + "/taverin0123456789ad.tmp",
                                   std::filesystem::file_time_type::clock::now() -
                                       std::chrono::hours(2));
  EXPECT_EQ(GetCurrentJDKVersion(), 1104);
  for (const Leftover& l : leftovers)
    EXPECT_EQ(!std::filesystem::exists(tmp + "/" + l.name), l.removed) << l.name;
  EXPECT_TRUE(std::filesystem::is_directory(tmp + "/taverin0123456789ad.tmp"));
}

TEST(JavaEscapes, EscapesEveryUnitOnItsOwn) {
  struct Case {
    std::u16string in;
    const char* out;
  } cases[] = {
      {u"", ""},
      {u"abc XYZ 09 ~", "abc XYZ 09 ~"},
      {u"\"\\\"\\", "\\\"\\\\\\\"\\\\"},
      {u"\u00e4", "\\u00e4"},
      {u"\t\n\r\x7f", "\\u0009\\n\\r\\u007f"},  // a line end escaped as javac reads it
      {u"\U0001F600", "\\ud83d\\ude00"},
      {u"\uFFFD", "\\ufffd"},
  };
  for (const Case& c : cases) {
    std::string buffer(c.in.size() * 6 + 1, 'Z');
    char* end = ConvertToUniEscapes(c.in.c_str(), buffer.data());
    EXPECT_STREQ(buffer.c_str(), c.out);
    EXPECT_EQ(static_cast<size_t>(end - buffer.data()), strlen(c.out));
    std::string appended = "x";
    AppendUniEscapes(appended, c.in.c_str());
    EXPECT_EQ(appended, std::string("x") + c.out);
  }
}

}  // namespace
