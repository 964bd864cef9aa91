// From the notebook to the older consumers: what the user types on the
// Numeric and Date pages reaches WIN.INI, the national-settings profile,
// the default locale file and the generated Java source.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "tests/notebook/datetime_env.h"
#include "tests/support/files.h"

using nbtest::CloseNotebook;
using nbtest::Session;

namespace {

using testfiles::Slurp;

// A profile value as a second process reads it.
std::string PeerProfile(const std::string& app, const std::string& key) {
  // The shell splits this command, so the single quotes keep a name with spaces or shell
  // characters as one argument; neither name may itself contain a single quote.
  std::string command = std::string(PROFILE_PEER) + " '" + app + "' '" + key + "'";
  FILE* pipe = popen(command.c_str(), "r");
  // A marker rather than an empty string, so a peer that could not be started is not mistaken for
  // an empty value.
  if (pipe == nullptr) return "<no peer>";
  std::string out;
  // A value longer than the buffer arrives in several reads, which the loop joins.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The quoted strings of the array that the resource key opens.
std::vector<std::string> Elements(const std::string& java, const std::string& key) {
  std::vector<std::string> out;
  // The brace and both quotes are part of the match, so a longer key or the same word elsewhere in
  // the source is not taken for the entry.
  size_t at = java.find("{ \"" + key + "\"");
  if (at == std::string::npos) return out;
  at = java.find("new String[]", at);
  const size_t end = java.find('}', at);
  // One check serves both searches: had the array not been found, the search for the brace would
  // have started at npos and failed too.
  if (at == std::string::npos || end == std::string::npos) return out;
  // Quotes are taken in pairs up to the first closing brace. From `",", "."` the first pass takes
  // the comma between positions 0 and 2 and resumes at 3, so the next opening quote is at 5. A
  // failed search gives npos, which is not below end and stops the loop.
  for (size_t open = java.find('"', at); open < end; open = java.find('"', open)) {
    const size_t close = java.find('"', open + 1);
    out.push_back(java.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return out;
}

void Command(uint32_t id) {
  hostSendMessage(hwndClient, kMsgCommand, makeParam(static_cast<uint16_t>(id), 0), kCmdSrcMenu);
  hostProcessPending();
}

// The Java action's surroundings: classes.zip along LIB, a compiler that
// records what it was given, no "java" to ask for a version (so the newer
// layout is written). Restored when the test ends.
class JavaKit {
 public:
  explicit JavaKit(const std::string& root) : lib_(root + "/jdk/lib"), bin_(root + "/jdk/bin") {
    std::filesystem::create_directories(lib_);
    std::filesystem::create_directories(bin_);
    // Writing nothing still creates the file.
    std::ofstream(lib_ + "/classes.zip") << "";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // can be run. Each run appends its arguments to the log.
    std::ofstream(bin_ + "/javac") << "#!/bin/sh\necho \"$@\" >> '" << bin_ << "/javac.log'\n";
    // A file made by a stream has no execute permission.
    std::filesystem::permissions(bin_ + "/javac", std::filesystem::perms::owner_all);
    Keep("LIB", lib_);
    Keep("PATH", bin_);
    Keep("TMP", "");
  }
  ~JavaKit() {
    for (const auto& [name, value] : saved_) {
      if (value.first)
        setenv(name.c_str(), value.second.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  std::string Source(const std::string& name) const {
    return Slurp(lib_ + "/java/text/resources/LocaleElements_" + name + ".java");
  }
  std::string CompilerLog() const { return Slurp(bin_ + "/javac.log"); }

 private:
  void Keep(const std::string& name, const std::string& value) {
    const char* old = getenv(name.c_str());
    // The old value is copied before the variable changes, since setenv may invalidate what getenv
    // returned. The flag tells a variable that was unset from one that was empty.
    saved_.push_back({name, {old != nullptr, old != nullptr ? old : ""}});
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }

  std::string lib_, bin_;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

TEST(Export, TypedSeparatorsReachEveryConsumer) {
  Session session;
  dttest::Open(u"mine", u"en_US", 2);  // Numeric
  dttest::Retype(hwndNumericWin, 209, ",");
  nbtest::TurnTo(dttest::kDatePageIndex);
  dttest::Retype(hwndTimeWin, 207, ".");
  // Only the separator was typed; the short date pattern follows from it.
  ASSERT_EQ(nbtest::Text(hwndTimeWin, 216), "%1m.%1e.%y");
  CloseNotebook();

  ContainerRecord* record = nbtest::RecordNamed("mine");
  ASSERT_NE(record, nullptr);
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  Command(kCmdMakeDefault);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();

  const std::string winIni = Slurp(hostPath("C:\\WINHSP\\WIN.INI"));
  // The line end belongs to the match, so a longer value with the same beginning fails.
  for (const char* line : {"sDecimal=,", "sDate=.", "sShortDate=M.d.yy"})
    EXPECT_NE(winIni.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << winIni;
  for (const char* app : {"VX_National", "VX_Default_National"}) {
    EXPECT_EQ(PeerProfile(app, "sDecimal"), ",") << app;
    EXPECT_EQ(PeerProfile(app, "sDate"), ".") << app;
  }
  const std::string defaultLoc = Slurp(hostPath("\\language\\locale\\default.loc"));
  EXPECT_NE(defaultLoc.find("sDecimal       = \",\""), std::string::npos) << defaultLoc;
  EXPECT_NE(defaultLoc.find("sDate          = \".\""), std::string::npos) << defaultLoc;

  // Declared after the session, so the environment is restored before the session is torn down.
  JavaKit kit(nbtest::Root());
  hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  Command(kCmdJava);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  const std::string java = kit.Source("mine");
  const std::vector<std::string> numbers = Elements(java, "NumberElements");
  ASSERT_FALSE(numbers.empty()) << java;
  EXPECT_EQ(numbers[0], ",");  // the decimal separator
  const std::vector<std::string> patterns = Elements(java, "DateTimePatterns");
  // The exact count also makes index 7 below valid.
  ASSERT_EQ(patterns.size(), 9u) << java;
  // The page's %1m.%1e.%y in Java's letters: M for the month, d for the day, yy for the year.
  EXPECT_EQ(patterns[7], "M.d.yy");  // the short date
  EXPECT_NE(kit.CompilerLog().find("LocaleElements_mine.java"), std::string::npos);
}

}  // namespace
