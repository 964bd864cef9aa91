// Runs killed, or failed, at each step of a path that writes, and then the
// next run: a user finds the old content or the new one, never a mix, and
// a first run cut short is done again. Also what a killed program leaves
// of the programs it started, and of the Java source it was writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/exports/exports_env.h"

namespace {

constexpr int kKilled = 128 + SIGKILL;

// A WIN.INI of some MiB with its [intl] near the start, so that an
// in-place rewrite writes it in several pieces.
std::string BigWinIni() {
  std::string text =
      "[windows]\r\nload=\r\n\r\n[intl]\r\nsDecimal=?\r\niDate=9\r\n\r\n[fonts]\r\n";
  for (int i = 0; text.size() < 2600 * 1024; ++i)
    text += "font" + std::to_string(i) + "=" + std::string(60, static_cast<char>('a' + i % 26)) +
            "\r\n";
  return text;
}

// fault_run: the command line with the nth call of point killed or failed.
RunResult FaultRun(const char* how, const char* point, int n,
                   const std::vector<std::string>& args, const std::string& root,
                   const Env& env = {}) {
  std::vector<std::string> all{how, point, std::to_string(n)};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(FAULT_RUN, all, root, env);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The profile as another program left it (the test's own, trusted SQL).
void SetProfile(const std::string& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(handle);
}

}  // namespace

TEST(Interrupted, AnInPlaceRewriteCutAtAnyWriteLeavesTheOldOrTheNewBytes) {
  const std::string old = BigWinIni();
  // The new bytes, from a run that nothing cut short.
  std::string reference = NewRoot("reference");
  const std::string referenceIni = WinHspDir(reference) + "/WIN.INI";
  WriteFile(referenceIni, old);
  ASSERT_EQ(Taverin({"-ini=de_DE"}, reference).status, 0);
  const std::string fresh = ReadFile(referenceIni);
  ASSERT_NE(fresh, old);

  // The two files that are rewritten in place.
  struct Kind {
    const char* name;
    std::function<void(const std::string& dir)> prepare, undo;
  } kinds[] = {
      {"hard link", [](const std::string& d) { link((d + "/WIN.INI").c_str(), (d + "/OTHER.INI").c_str()); },
       [](const std::string&) {}},
      {"closed folder", [](const std::string& d) { chmod(d.c_str(), 0555); },
       [](const std::string& d) { chmod(d.c_str(), 0755); }},
  };
  for (const Kind& kind : kinds) {
    for (const char* how : {"kill", "fail"}) {
      int cut = 0;
      for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE(std::string(kind.name) + ", " + how + " at write " + std::to_string(n));
        std::string root = NewRoot("inplace");
        std::string dir = WinHspDir(root), ini = dir + "/WIN.INI";
        WriteFile(ini, old);
        kind.prepare(dir);
        const ino_t inode = [&] {
          struct stat st {};
          stat(ini.c_str(), &st);
          return st.st_ino;
        }();
        RunResult run = FaultRun(how, "hostRewriteStep", n, {"-ini=de_DE"}, root);
        if (run.status == 100 || run.status == 101) {
          // Past the last write: the run went through.
          EXPECT_EQ(run.status, 100) << run.err;
          EXPECT_EQ(ReadFile(ini), fresh);
          kind.undo(dir);
          break;
        }
        ++cut;
        if (std::string(how) == "kill") {
          EXPECT_EQ(run.status, kKilled) << run.err;
        } else {
          EXPECT_EQ(run.status, 1);
          EXPECT_NE(run.err.find("taverin: " + ini + ": cannot be written"), std::string::npos)
              << run.err;
          EXPECT_EQ(ReadFile(ini), old);
        }
        // The next start, before anything has read the file.
        EXPECT_EQ(Taverin({"-h"}, root).status, 0);
        std::string now = ReadFile(ini);
        EXPECT_TRUE(now == old || now == fresh) << now.size() << " bytes";
        if (Exists(dir + "/OTHER.INI")) {
          EXPECT_EQ(ReadFile(dir + "/OTHER.INI"), now);
        }
        EXPECT_FALSE(Exists(root + "/rewrite.journal"));
        EXPECT_FALSE(Exists(root + "/rewrite.journal.new"));
        // A normal run then writes the new bytes, still in place.
        RunResult again = Taverin({"-ini=de_DE"}, root);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(ReadFile(ini), fresh);
        struct stat st {};
        stat(ini.c_str(), &st);
        EXPECT_EQ(st.st_ino, inode);
        kind.undo(dir);
      }
      // The journal (written, synced, named), the file's pieces, its
      // length, its sync and the journal's removal.
      EXPECT_GE(cut, 9) << kind.name << ", " << how;
    }
  }
}

TEST(Interrupted, AFirstRunCutAtAnyStepIsDoneAgainByTheNext) {
  std::string reference = NewRoot("first");
  ASSERT_EQ(Taverin({"-ini=de_DE"}, reference).status, 0);
  const std::string fresh = ReadFile(reference + "/drives/c/WINHSP/WIN.INI");
  ASSERT_NE(fresh.find("[intl]\r\nsLanguage="), std::string::npos);

  for (const char* how : {"kill", "fail"}) {
    int cut = 0;
    for (int n = 1; n < 40; ++n) {
      SCOPED_TRACE(std::string(how) + " at step " + std::to_string(n));
      std::string root = NewRoot("firstrun");
      RunResult run = FaultRun(how, "profileSetUpStep", n, {"-ini=de_DE"}, root);
      if (run.status == 100 || run.status == 101) {
        EXPECT_EQ(run.status, 100) << run.err;
        break;
      }
      ++cut;
      EXPECT_EQ(run.status, std::string(how) == "kill" ? kKilled : 1) << run.err;
      RunResult next = Taverin({"-ini=de_DE"}, root);
      EXPECT_EQ(next.status, 0) << next.err;
      EXPECT_EQ(ReadFile(root + "/drives/c/WINHSP/WIN.INI"), fresh);
      EXPECT_EQ(ProfileValue(root, "VX_INSTALL", "WINHSP_LOCATION"), "C:\\WINHSP");
      EXPECT_EQ(ProfileValue(root, "VX_National", "iCountry"), "49");
    }
    // Begin, the new file made, written, synced and named, the location,
    // the version, the commit.
    EXPECT_GE(cut, 8) << how;
  }

  // A profile that was marked set up before its WIN.INI was made (killed
  // in between, in the order of earlier versions) is taken through it again.
  std::string root = NewRoot("version1");
  std::string ini = WinHspDir(root) + "/WIN.INI";
  ASSERT_EQ(unlink(ini.c_str()), 0);
  SetProfile(root + "/profile.db", "PRAGMA user_version = 1");
  RunResult run = Taverin({"-ini=de_DE"}, root);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(ini), fresh);
  // A location the user chose is not given a WIN.INI of ours.
  root = NewRoot("moved");
  std::string elsewhere = root + "/wine";
  mkdir(elsewhere.c_str(), 0755);
  WinHspDir(root);
  SetProfile(root + "/profile.db", "UPDATE profile SET value = '" + elsewhere +
                                       "' WHERE app = 'VX_INSTALL' AND key = 'WINHSP_LOCATION'");
  SetProfile(root + "/profile.db", "PRAGMA user_version = 1");
  run = Taverin({"-ini=de_DE"}, root);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "taverin: " + elsewhere + "/WIN.INI: does not exist\n");
  EXPECT_FALSE(Exists(elsewhere + "/WIN.INI"));
}

namespace {

// Starts the program without waiting for it.
pid_t Start(const std::vector<std::string>& args, const std::string& root, const Env& extra) {
  Env all = testenv::Current(true);
  all["LANG"] = "en_US.UTF-8";
  all["TAVERIN_HOST"] = root;
  testenv::Apply(all, extra);
  testenv::Block environment(all);
  std::vector<std::string> store{TAVERIN_EXE};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, TAVERIN_EXE, &actions, nullptr, argv.data(), environment.envp()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Gone, or a zombie that only waits to be reaped: it runs no more.
bool Ended(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  if (stat == "<missing>") return true;
  size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// Asks until done answers true, for at most limit: a bound, not a timing.
bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

TEST(Interrupted, ProgramsItStartedEndWithAKilledProgram) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool withTmp;  // java -version runs only with TMP
  } cases[] = {
      {"java -version", {"-java=de_DE"}, true},
      {"javac", {"-java=de_DE", "-v1.1.6"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string root = NewRoot("children");
    std::string bin = root + "/bin", lib = root + "/lib", tmp = root + "/tmp";
    for (const std::string& d : {bin, lib, tmp}) mkdir(d.c_str(), 0755);
    WriteFile(lib + "/classes.zip", "");
    // Each one says who it is and then runs (as itself) until it is ended.
    for (const char* program : {"java", "javac"}) {
      std::string path = bin + "/" + program;
      WriteFile(path, std::string("#!/bin/sh\necho $$ > '") + root + "/" + program +
                          ".pid.new'\nmv '" + root + "/" + program + ".pid.new' '" + root + "/" +
                          program + ".pid'\nexec sleep 600\n");
      chmod(path.c_str(), 0755);
    }
    Env env{{"PATH", bin + ":/usr/bin:/bin"}, {"LIB", lib}, {"TMP", c.withTmp ? tmp : ""}};
    pid_t program = Start(c.args, root, env);
    ASSERT_GT(program, 0);
    const std::string pidFile = root + "/" + (c.withTmp ? "java" : "javac") + ".pid";
    bool started = Eventually([&] { return Exists(pidFile); }, std::chrono::seconds(60));
    pid_t child = started ? static_cast<pid_t>(std::stol(ReadFile(pidFile))) : -1;
    kill(program, SIGKILL);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(started);
    EXPECT_TRUE(Eventually([&] { return Ended(child); }, std::chrono::seconds(30)));
    if (!Ended(child)) kill(child, SIGKILL);
  }
}

TEST(Interrupted, TheJavaSourceIsReplacedWholeNeverCutInPlace) {
  std::string root = NewRoot("source");
  std::string bin = root + "/bin", lib = root + "/lib";
  mkdir(bin.c_str(), 0755);
  mkdir(lib.c_str(), 0755);
  WriteFile(lib + "/classes.zip", "");
  WriteFile(bin + "/javac", "#!/bin/sh\nexit 0\n");
  chmod((bin + "/javac").c_str(), 0755);
  Env env{{"PATH", bin + ":/usr/bin:/bin"}, {"LIB", lib}, {"TMP", ""}};
  std::string dir = lib + "/java/text/resources", source = dir + "/LocaleElements_de_DE.java";
  ASSERT_EQ(Taverin({"-java=de_DE", "-v1.1.6"}, root, env).status, 0);
  const std::string generated = ReadFile(source);
  ASSERT_NE(generated.find("class LocaleElements_de_DE"), std::string::npos);

  // A reader of the old source still reads the old source: the new one was
  // written beside it and took its name, the old one was never truncated.
  WriteFile(source, "the old source");
  int reader = open(source.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  RunResult run = Taverin({"-java=de_DE", "-v1.1.6"}, root, env);
  EXPECT_EQ(run.status, 0) << run.err;
  char text[64] = {};
  EXPECT_EQ(pread(reader, text, sizeof text - 1, 0), 14);
  close(reader);
  EXPECT_STREQ(text, "the old source");
  EXPECT_EQ(ReadFile(source), generated);
  std::string listing = RunProgram("/bin/ls", {"-a", dir}, root).out;
  EXPECT_EQ(listing, ".\n..\nLocaleElements_de_DE.java\n");

  // A write that fails leaves the old source whole, and says so.
  WriteFile(source, "the old source");
  run = FaultRun("fail", "hostReplaceFile", 1, {"-java=de_DE", "-v1.1.6"}, root, env);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "taverin: " + source + ": the source cannot be written there\n");
  EXPECT_EQ(ReadFile(source), "the old source");
}
