// WIN.INI as a careful user finds it: read-only, in a closed directory,
// with hard links, not a regular file, beside the leftovers of a killed run,
// with the profile locked by another process.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>

#include "tests/exports/exports_env.h"

namespace {

const char kOld[] = "[windows]\r\nload=\r\n\r\n[intl]\r\nsDecimal=?\r\niDate=9\r\n\r\n[fonts]\r\nx=1\r\n";

struct stat Stat(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

void SetAge(const std::string& path, int seconds) {
  struct timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  utimes(path.c_str(), times);
}

}  // namespace

TEST(WinIniFiles, EachKindOfFileIsRewrittenSafelyOrRefused) {
  struct Case {
    const char* name;
    // Prepares dir/WIN.INI (and what lies beside it); the old text is kOld.
    std::function<void(const std::string& dir)> prepare;
    int status;
    bool rewritten;       // the new [intl] section is there
    mode_t mode;          // the file's mode afterwards
    bool sameInode;       // rewritten in place
    std::function<void(const std::string& dir)> after;
  } cases[] = {
      {"ordinary file keeps its mode", [](const std::string& d) { chmod((d + "/WIN.INI").c_str(), 0604); },
       0, true, 0604, false, nullptr},
      {"read-only file refused", [](const std::string& d) { chmod((d + "/WIN.INI").c_str(), 0444); },
       1, false, 0444, true, nullptr},
      {"owner read-only, others may write",
       [](const std::string& d) { chmod((d + "/WIN.INI").c_str(), 0466); }, 1, false, 0466, true,
       nullptr},
      {"closed directory: in place",
       [](const std::string& d) {
         chmod((d + "/WIN.INI").c_str(), 0640);
         chmod(d.c_str(), 0555);
       },
       0, true, 0640, true, [](const std::string& d) { chmod(d.c_str(), 0755); }},
      {"hard link kept: in place",
       [](const std::string& d) {
         chmod((d + "/WIN.INI").c_str(), 0620);
         link((d + "/WIN.INI").c_str(), (d + "/OTHER.INI").c_str());
       },
       0, true, 0620, true,
       [](const std::string& d) {
         EXPECT_EQ(ReadFile(d + "/OTHER.INI"), ReadFile(d + "/WIN.INI"));
         EXPECT_EQ(Stat(d + "/WIN.INI").st_nlink, 2u);
       }},
      {"symbolic link: its target is rewritten",
       [](const std::string& d) {
         rename((d + "/WIN.INI").c_str(), (d + "/REAL.INI").c_str());
         symlink("REAL.INI", (d + "/WIN.INI").c_str());
       },
       0, true, 0, false,
       [](const std::string& d) {
         EXPECT_TRUE(S_ISLNK(Stat(d + "/WIN.INI").st_mode));
         EXPECT_NE(ReadFile(d + "/REAL.INI").find("sDecimal=.\r\n"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string root = NewRoot("kind");
    std::string dir = WinHspDir(root), ini = dir + "/WIN.INI";
    WriteFile(ini, kOld);
    c.prepare(dir);
    ino_t inode = Stat(ini).st_ino;
    RunResult run = Taverin({"-ini=en_US"}, root);
    std::string text = ReadFile(ini);
    if (c.after) c.after(dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.rewritten) {
      EXPECT_EQ(IntlValue(text, "sDecimal"), ".");
      EXPECT_EQ(IntlValue(text, "iDate"), "0");
      EXPECT_EQ(text.rfind("[windows]\r\nload=\r\n\r\n[intl]\r\nsLanguage=", 0), 0u);
      EXPECT_NE(text.find("\r\n\r\n[fonts]\r\nx=1\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(text, kOld);
    }
    if (c.mode) {
      EXPECT_EQ(Stat(ini).st_mode & 07777, c.mode);
    }
    if (c.sameInode) {
      EXPECT_EQ(Stat(ini).st_ino, inode);
    }
    // Nothing left behind beside it.
    std::string listing = RunProgram("/bin/ls", {"-a", dir}, root).out;
    EXPECT_EQ(listing.find(".new"), std::string::npos) << listing;
  }
}

TEST(WinIniFiles, WhatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const std::string& ini)> make;
  } cases[] = {
      {"FIFO", [](const std::string& ini) { mkfifo(ini.c_str(), 0644); }},
      {"directory", [](const std::string& ini) { mkdir(ini.c_str(), 0755); }},
      {"device", [](const std::string& ini) { symlink("/dev/zero", ini.c_str()); }},
      {"terminal", [](const std::string& ini) { symlink("/dev/tty", ini.c_str()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string root = NewRoot("special");
    std::string ini = WinHspDir(root) + "/WIN.INI";
    unlink(ini.c_str());
    c.make(ini);
    // A run that blocked would be killed by the limit and show a signal.
    RunResult run = RunProgram(TAVERIN_EXE, {"-ini=en_US"}, root, {}, 60);
    EXPECT_EQ(run.status, 1) << run.err;
    struct stat st {};
    lstat(ini.c_str(), &st);
    EXPECT_FALSE(S_ISREG(st.st_mode));
  }
}

TEST(WinIniFiles, LeftoversOfAKilledRunGoOnTheNextRun) {
  std::string root = NewRoot("stale");
  std::string dir = WinHspDir(root);
  struct Leftover {
    const char* name;
    int age;
    bool removed;
  } leftovers[] = {
      {".WIN.INI.0123456789ab.new", 120, true},
      {".WIN.INI.a1b2c3d4e5f6.new", 3600, true},
      {".WIN.INI.0123456789ac.new", 5, false},   // a run going on now
      {".WIN.INI.xyz.new", 3600, false},         // not our pattern
      {".OTHER.INI.0123456789ab.new", 3600, false},
      {"WIN.INI.0123456789ab.new", 3600, false},
  };
  for (const Leftover& l : leftovers) {
    WriteFile(dir + "/" + l.name, "partial");
    SetAge(dir + "/" + l.name, l.age);
  }
  EXPECT_EQ(Taverin({"-ini=en_US"}, root).status, 0);
  for (const Leftover& l : leftovers)
    EXPECT_EQ(access((dir + "/" + l.name).c_str(), F_OK) != 0, l.removed) << l.name;
}

TEST(WinIniFiles, ALockedProfileFailsTheRunWithinSeconds) {
  std::string root = NewRoot("locked");
  std::string ini = WinHspDir(root) + "/WIN.INI";
  ASSERT_EQ(ProfileValue(root, "VX_National", "iCountry"), "1");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((root + "/profile.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  RunResult run = RunProgram(TAVERIN_EXE, {"-ini=de_DE"}, root, {}, 60);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(run.status, 1);
  // A bound on the waiting, far from the half minute it used to take.
  EXPECT_LT(run.seconds, 20.0);
  // WIN.INI is written first; the profile still holds the old values.
  EXPECT_EQ(IntlValue(ReadFile(ini), "iCountry"), "1");  // kept from the first run
  EXPECT_EQ(IntlValue(ReadFile(ini), "sDecimal"), ",");
  EXPECT_EQ(ProfileValue(root, "VX_National", "sDecimal"), ".");
  // Once the lock is gone the next run brings both in line.
  EXPECT_EQ(Taverin({"-ini=de_DE"}, root).status, 0);
  EXPECT_EQ(ProfileValue(root, "VX_National", "sDecimal"), ",");
}
