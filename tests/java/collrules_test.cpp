/*
 * Checks how the rules for a language key are cut out of a collation rules text, first on small
 * inputs and finally on the shipped data with the real JDK. Section turns the pointer and length
 * reported by FindCollationSection into a string that the tests can compare. The parse test works
 * one level higher, from an open file, and relies on java_env.cpp having dropped the stored
 * contents before it starts. The last test pastes the shipped sections into a generated Java
 * program and counts those the collator accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/kernel/kernel.h"
#include "taverin/export/java.h"
#include "tests/java/java_env.h"

namespace {

std::string Section(const std::string& contents, const char* key, bool* found = nullptr) {
  const char* start = nullptr;
  // A value no miss may leave behind: the search has to set the length to 0 itself when it finds
  // nothing.
  size_t length = 99;
  FindCollationSection(contents.c_str(), contents.size(), key, &start, &length);
  if (found) *found = start != nullptr;
  if (!start) {
    EXPECT_EQ(length, 0u) << key;
    return "<none>";
  }
  // The result points into the caller's buffer and is not a copy, so both ends must lie within
  // contents.
  EXPECT_GE(start, contents.c_str());
  EXPECT_LE(start + length, contents.c_str() + contents.size());
  return std::string(start, length);
}

TEST(CollationRules, FindsTheFirstSectionWhoseListHoldsTheKey) {
  std::string rules = ReadFile(Fixture("rules.dat"));
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"de", "DE\r\n"},        // "deutsch" holds "de" and comes first
      {"eu", "DE\r\n"},        // any substring of a list matches
      {"fr", "FR // kept\r\n\r\n"},  // comments before [begin] skipped, inside kept
      {"xx", "<none>"},        // a header without [begin] is passed over
      {"it", ""},              // [begin] directly followed by [end]
      {"zh_tw", "TW\r\n"},
      {"zh_hk", "TW\r\n"},
      {"nb", "<none>"},        // no [end]: no match
      {"q", "<none>"},
      {"", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Section(rules, c.key), c.text) << c.key;
  bool found = false;
  Section(rules, "it", &found);
  EXPECT_TRUE(found) << "an empty section is still a section";
}

TEST(CollationRules, UnfinishedTextEndsTheSearch) {
  const struct {
    const char* data;
    const char* key;
  } cases[] = {
      {"[lang=de", "de"},                        // header without a carriage return
      {"[lang=de\r\n[begin]", "de"},             // [begin] at the very end
      {"// only a comment without line end", "de"},
      {"[lang=de\r\n[begin]\n[end]\r\n", "de"},  // short line end: empty, never negative
      {"", "de"},
  };
  for (const auto& c : cases) {
    std::string text = Section(c.data, c.key);
    // Either outcome will do for cut-off input. What matters is that the search stops at the end
    // of the text and that the length does not wrap to a huge size_t, which the bounds checks in
    // Section would report.
    EXPECT_TRUE(text == "<none>" || text.empty()) << c.data << " -> " << text;
  }
}

TEST(CollationRules, SkipCommentsStepsOverWhiteSpaceAndCommentLines) {
  const char* text = " \t\r\n// one\r\n/* two\r\n  \r\nrest /* not a comment";
  const char* p = text;
  skipComments(&p);
  EXPECT_STREQ(p, "rest /* not a comment");
  const char* end = "  // runs to the end";
  skipComments(&end);
  EXPECT_STREQ(end, "");
}

TEST(CollationRules, ParseReadsTheFileOncePerProcess) {
  const char* start = nullptr;
  // An arbitrary start value that shows whether parse wrote to the length.
  size_t length = 7;
  EXPECT_EQ(parse(kNoFile, u"de", &start, &length), 1);
  EXPECT_EQ(length, 7u) << "untouched without a file";

  std::string path = NewDir("once") + "/taverin.dat";
  WriteFile(path, ReadFile(Fixture("rules.dat")));
  HFILE file = kNoFile;
  ASSERT_EQ(hostOpenFile(path.c_str(), &file, kOpenIfExists, kAccessRead), 0u);
  // An empty key selects no rules yet still succeeds, and this first call with a real file is the
  // one that stores the contents for the calls below.
  EXPECT_EQ(parse(file, u"", &start, &length), 0);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(parse(file, u"FR", &start, &length), 0) << "the key is lowered";
  EXPECT_EQ(std::string(start, length), "FR // kept\r\n\r\n");
  hostCloseFile(file);

  // The file now holds other rules for the same key, so getting the old text back proves that the
  // second handle was not read.
  WriteFile(path, "[lang=fr\r\n[begin]\r\nNEW\r\n[end]\r\n");
  ASSERT_EQ(hostOpenFile(path.c_str(), &file, kOpenIfExists, kAccessRead), 0u);
  EXPECT_EQ(parse(file, u"fr", &start, &length), 0);
  EXPECT_EQ(std::string(start, length), "FR // kept\r\n\r\n") << "stored contents stay";
  hostCloseFile(file);
}

// The shipped data: every section is a Java string expression that the
// JDK's RuleBasedCollator accepts after its root rules.
TEST(CollationRules, EveryShippedSectionIsAcceptedByTheJdk) {
  ASSERT_FALSE(RealJava().empty());
  std::string data = ReadFile(TAVERIN_DATA_FILE);
  ASSERT_NE(data, "<missing>");
  std::string keys, sections;
  int count = 0;
  // Walks the headers of the data file. For "[lang=es\r\n" at offset 0, cr is 8 and the key is the
  // 2 characters from offset 6, "es".
  for (size_t at = data.find("[lang="); at != std::string::npos; at = data.find("[lang=", at + 1)) {
    size_t cr = data.find('\r', at);
    ASSERT_NE(cr, std::string::npos);
    std::string key = data.substr(at + 6, cr - at - 6);
    bool found = false;
    // The whole language list serves as the key. Since a key matches as a substring, an earlier
    // list containing this one would win, and the comparison with the text directly below this
    // header catches that.
    std::string text = Section(data, key.c_str(), &found);
    ASSERT_TRUE(found) << key;
    ASSERT_EQ(data.compare(cr + 2, 7, "[begin]"), 0) << key;
    // From cr, 2 characters of line end, 7 of "[begin]" and 2 more of line end make 11. With cr at
    // 8 the rules start at offset 19.
    ASSERT_EQ(text, data.substr(cr + 11, data.find("[end]", cr) - cr - 11)) << key << " shadowed";
    keys += "\"" + key + "\",\n";
    // An empty section would leave a hole between two commas in the Java array, so it becomes an
    // empty string literal.
    sections += (text.empty() ? std::string("\t\t\"\"\n") : text) + ",\n";
    ++count;
  }
  // Guards against a data file whose headers the loop fails to find, which would otherwise pass
  // with nothing checked.
  ASSERT_GT(count, 20);
  std::string dir = NewDir("sections");
  WriteFile(dir + "/Sections.java",
            "import java.text.*;\nimport java.util.Locale;\n"
            "public class Sections {\n"
            "  static String[] keys = {\n" + keys + "};\n"
            "  static String[] rules = {\n" + sections + "};\n"
            "  public static void main(String[] a) throws Exception {\n"
            "    String root = ((RuleBasedCollator) Collator.getInstance(Locale.ROOT)).getRules();\n"
            "    for (int i = 0; i < keys.length; i++) {\n"
            "      new RuleBasedCollator(root + rules[i]);\n"
            "      System.out.println(keys[i]);\n"
            "    }\n"
            "  }\n"
            "}\n");
  int status = -1;
  std::string out = dir + "/out.txt";
  // Given a .java file, java compiles it in memory and runs it, so no javac step is needed.
  ASSERT_EQ(hostRunProgram({RealJava(), dir + "/Sections.java"}, out.c_str(),
                           (dir + "/err.txt").c_str(), &status),
            0u);
  EXPECT_EQ(status, 0) << ReadFile(dir + "/err.txt");
  std::string accepted = ReadFile(out);
  // A key is printed only after its collator was built, and a rejected rule throws and ends the
  // loop, so the line count equals the number of accepted sections.
  EXPECT_EQ(std::count(accepted.begin(), accepted.end(), '\n'), count);
}

}  // namespace
