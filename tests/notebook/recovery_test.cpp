// The edits of a window that ended before it saved them: kept in the
// recovery journal as they are made, offered back at the next start, and
// meanwhile mentioned by a command-line export of the locale.
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "taverin/common/items.h"
#include "tests/notebook/notebook_env.h"
#include "tests/support/child_env.h"
#include "tests/support/winini.h"

using namespace nbtest;

namespace {

constexpr uint32_t kDecimalField = 209;   // Numeric page
constexpr uint32_t kSymbolField = 206;    // Monetary page

// The journals in the host root.
std::vector<std::string> Journals() {
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Root() + "/recovery", ignored))
    if (entry.path().extension() == ".journal") found.push_back(entry.path().filename());
  return found;
}

// The program started again on the same root, as the next start of the user
// finds it after the window was killed.
struct NextStart {
  std::string boxes = Root() + "/boxes.log";
  NextStart(const std::string& linuxLocale, const std::string& settings) {
    unlink(boxes.c_str());
    testfiles::WriteFile(Root() + "/settings.ini", "bootdrive = 3\nversion = 20.45\nvxbidi = yes\n"
                                        "messagebox_record = " + boxes + "\n" + settings);
    setenv("LC_ALL", linuxLocale.c_str(), 1);
    setenv("LANG", linuxLocale.c_str(), 1);
    testroot::Restart();
    StartInteractive();
  }
  ~NextStart() {
    ShutDownInteractive();
    hostProcessPending();
  }
  NextStart(const NextStart&) = delete;
  NextStart& operator=(const NextStart&) = delete;
};

struct KillCase {
  const char* name;
  const char* linuxLocale;  // of the next start
  const char* answer;
  const char* words;        // of the box, in the language of the start
  bool restored;
};

class Killed : public ::testing::TestWithParam<KillCase> {};

// The window killed after edits on three pages and started again: the box
// offers them back; restored, they are saved; declined, the saved values
// stay. No journal is left either way.
TEST_P(Killed, TheNextStartOffersTheEditsBack) {
  const KillCase& c = GetParam();
  std::string saved[3];
  {
    Session session;
    ContainerRecord* record = AddUserLocale(u"mine", u"en_US");
    saved[0] = PeerItem("mine", ListSeparator);
    saved[1] = PeerItem("mine", DecimalSeparator);
    saved[2] = PeerItem("mine", CurrencySymbol);
    DoubleClick(record);
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child that is killed types only: painting there would wait for
    // the toolkit's drawing threads, which a forked process does not have.
    EXPECT_EXIT(
        {
          TypeInto(hwndCountryWin, kListSeparator, "!");
          TypeInto(hwndNumericWin, kDecimalField, "~");
          TypeInto(hwndMonetaryWin, kSymbolField, "XY");
          raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(PeerItem("mine", ListSeparator), saved[0]);
    EXPECT_EQ(Journals().size(), 1u);
  }

  NextStart start(c.linuxLocale, std::string("messagebox_answer.3031 = ") + c.answer + "\n");
  std::vector<std::string> boxes = ReadLines(start.boxes);
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  for (const char* part : {"id=3031", "buttons=yes,no,help", "mine", ": 3)", c.words})
    EXPECT_NE(boxes[0].find(part), std::string::npos) << part << "\n" << boxes[0];
  const std::string expected[3] = {c.restored ? "!" : saved[0], c.restored ? "~" : saved[1],
                                   c.restored ? "XY" : saved[2]};
  EXPECT_EQ(PeerItem("mine", ListSeparator), expected[0]);
  EXPECT_EQ(PeerItem("mine", DecimalSeparator), expected[1]);
  EXPECT_EQ(PeerItem("mine", CurrencySymbol), expected[2]);
  EXPECT_TRUE(Journals().empty()) << testing::PrintToString(Journals());
  EXPECT_NE(RecordNamed("mine"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Killed,
    ::testing::Values(KillCase{"Restored", "en_US.UTF-8", "yes", "Restore these changes", true},
                      KillCase{"DeclinedInGerman", "de_DE.UTF-8", "no",
                               "Wiederherstellen und jetzt speichern", false}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// A command-line export while the window holds edits of the locale unsaved
// says so, and exports the saved values; once they are saved, it says
// nothing and exports them.
TEST(Recovery, AnExportMentionsEditsUnsavedInAnOpenWindow) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  const std::string saved = PeerItem("mine", ListSeparator);
  TypeInto(hwndCountryWin, kListSeparator, "!");
  testenv::Env env = testenv::Current(true);
  env["LANG"] = "en_US.UTF-8";
  env["TAVERIN_HOST"] = Root();
  const std::string out = Root() + "/out.txt", err = Root() + "/err.txt";
  const std::string winIni = Root() + "/drives/c/WINHSP/WIN.INI";
  const std::vector<std::string> run{TAVERIN_EXE, "-ini=mine"};
  EXPECT_EQ(testenv::SpawnAndWait(run, env, out, err, false), 0);
  EXPECT_EQ(testfiles::ReadFile(err),
            "taverin: mine has unsaved edits in an open window; its saved values are exported\n");
  EXPECT_EQ(testini::IntlValue(testfiles::ReadFile(winIni), "sList"), saved);
  CloseNotebook();
  EXPECT_EQ(testenv::SpawnAndWait(run, env, out, err, false), 0);
  EXPECT_EQ(testfiles::ReadFile(err), "");
  EXPECT_EQ(testini::IntlValue(testfiles::ReadFile(winIni), "sList"), "!");
}

}  // namespace
