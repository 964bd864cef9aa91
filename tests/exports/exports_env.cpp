/*
 * Runs programs as child processes on separate host roots and hands back their exit status, time,
 * memory and output. main makes one temporary directory, NewRoot creates numbered roots below it,
 * and RunProgram spawns a child on such a root and polls it until it ends. The wrappers for the
 * built program and the peer go through RunProgram, while ProfileValue reads the root's database
 * directly. main has to set tempDir before a test asks for a root, and it removes the whole tree
 * after the tests.
 */
#include "tests/exports/exports_env.h"

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

std::string tempDir;
int rootCount = 0;

// Clean-up never follows a link: a test root's links lead out of it (drive
// C's language folders to the staged modules), and a chmod through one
// would change what other users read.
int openEntry(const char* path, const struct stat*, int type, struct FTW*) {
  // FTW_DNR is a directory nftw could not read. Removing entries needs write and search permission
  // on their directory, hence 0700.
  if (type == FTW_D || type == FTW_DNR) chmod(path, 0700);
  return 0;
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  if (type != FTW_SL && type != FTW_SLN) chmod(path, 0700);
  remove(path);
  // Zero keeps the walk going even if this entry could not be removed.
  return 0;
}

}  // namespace

void RemoveTestTree(const std::string& dir) {
  nftw(dir.c_str(), openEntry, 16, FTW_PHYS);
  // FTW_DEPTH visits the contents before their directory, which must be empty when remove reaches
  // it.
  nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string NewRoot(const std::string& name) {
  std::string dir = tempDir + "/" + name + "-" + std::to_string(++rootCount);
  mkdir(dir.c_str(), 0755);
  return dir;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& root, const Env& env, double limitSeconds,
               const std::function<bool()>& stopWhen) {
  Env all = testenv::Current(true);
  all["LANG"] = "en_US.UTF-8";
  all["QT_QPA_PLATFORM"] = "offscreen";
  all["TAVERIN_HOST"] = root;
  // Applied last, so the caller's values win over the defaults above.
  testenv::Apply(all, env);
  testenv::Block environment(all);
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of argStore, which must therefore not change from here until the
  // spawn.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // stopWhen may itself run a program on the same root, so each run needs capture files of its
  // own.
  static int runCount = 0;
  std::string tag = std::to_string(++runCount);
  std::string outPath = root + "/.stdout-" + tag, errPath = root + "/.stderr-" + tag;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  RunResult run;
  pid_t pid = 0;
  auto start = std::chrono::steady_clock::now();
  // If the spawn fails, status keeps its initial -1.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.envp()) == 0) {
    int status = 0;
    struct rusage usage {};
    bool stopped = false;
    auto lastAsked = start;
    for (;;) {
      pid_t done = wait4(pid, &status, WNOHANG, &usage);
      if (done == pid) break;
      std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (spent.count() > limitSeconds) {
        kill(pid, SIGKILL);
        // After SIGKILL this wait blocks, so the child is reaped and its status and usage are
        // filled in.
        wait4(pid, &status, 0, &usage);
        break;
      }
      // The question is put at most about every 100 ms and no more once answered true. The loop
      // goes on after SIGTERM, so the time limit still ends a child that ignores it.
      if (stopWhen && !stopped &&
          std::chrono::steady_clock::now() - lastAsked > std::chrono::milliseconds(100)) {
        lastAsked = std::chrono::steady_clock::now();
        if (stopWhen()) {
          kill(pid, SIGTERM);
          stopped = true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A run killed at the limit gives 128 + 9 = 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxRssKb = usage.ru_maxrss;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return run;
}

RunResult Taverin(const std::vector<std::string>& args, const std::string& root, const Env& env) {
  return RunProgram(TAVERIN_EXE, args, root, env);
}

std::string Peer(const std::vector<std::string>& args, const std::string& root) {
  RunResult run = RunProgram(HOST_PEER, args, root);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

std::string WinHspDir(const std::string& root) {
  std::string dir = root + "/drives/c/WINHSP";
  // WIN.INI marks a root as set up, so the first run happens only when it is missing.
  if (access((dir + "/WIN.INI").c_str(), F_OK) != 0) {
    RunResult first = Taverin({"-ini=en_US"}, root);
    EXPECT_EQ(first.status, 0) << first.err;
  }
  return dir;
}

std::string ProfileValue(const std::string& root, const std::string& app, const std::string& key) {
  sqlite3* db = nullptr;
  // Stays the answer when the database cannot be opened or has no such row.
  std::string value = "<none>";
  if (sqlite3_open_v2((root + "/profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM profile WHERE app = ? AND key = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, app.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW)
        value.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }
    // Does nothing for a null statement, so a failed prepare needs no branch of its own.
    sqlite3_finalize(st);
  }
  // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return value;
}

int main(int argc, char** argv) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char dir[] = "/tmp/taverin-exports-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  tempDir = dir;
  // In-process host calls get a root of their own too.
  std::string own = tempDir + "/self";
  mkdir(own.c_str(), 0755);
  setenv("TAVERIN_HOST", own.c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  RemoveTestTree(dir);
  return rc;
}
