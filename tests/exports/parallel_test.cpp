// Runs of two locales at the same time: a reader of the profile meets each
// national-settings application whole, with one locale's keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/exports/exports_env.h"

namespace {

using Application = std::map<std::string, std::string>;
using Snapshot = std::map<std::string, Application>;

// The same two names stand in the SELECT of Read; an application missing from either place would
// go unchecked.
const char* const kApplications[] = {"VX_National", "VX_Default_National"};

// Both applications as one read of the profile sees them.
Snapshot Read(sqlite3* db) {
  Snapshot snapshot;
  sqlite3_stmt* st = nullptr;
  // One SELECT fetches both applications, so all its rows come from one state of the database,
  // even while other processes commit between the steps.
  if (sqlite3_prepare_v2(db,
                         "SELECT app, key, value FROM profile WHERE app IN "
                         "('VX_National', 'VX_Default_National')",
                         -1, &st, nullptr) != SQLITE_OK)
    return snapshot;
  while (sqlite3_step(st) == SQLITE_ROW)
    snapshot[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))]
            [reinterpret_cast<const char*>(sqlite3_column_text(st, 1))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
  // Ends the read transaction too, so the next Read on this connection sees what was committed
  // since.
  sqlite3_finalize(st);
  return snapshot;
}

Snapshot ReadRoot(const std::string& root) {
  sqlite3* db = nullptr;
  Snapshot snapshot;
  if (sqlite3_open_v2((root + "/profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK)
    snapshot = Read(db);
  // Needed after a failed open as well, since SQLite may hand out a handle even then; closing a
  // null one does nothing.
  sqlite3_close(db);
  return snapshot;
}

// Returns at once with the pid, or -1 if the spawn failed; the caller has to reap the process.
pid_t Start(const std::string& locale, const std::string& root) {
  Env all = testenv::Current(true);
  all["LANG"] = "en_US.UTF-8";
  all["TAVERIN_HOST"] = root;
  testenv::Block environment(all);
  std::string program = TAVERIN_EXE, arg = "-ini=" + locale;
  char* argv[] = {program.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment.envp()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

TEST(Parallel, EachProfileApplicationHoldsOneLocalesKeys) {
  // What one run of each locale writes, alone.
  std::map<std::string, Application> alone;
  for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
    std::string root = NewRoot(std::string("alone-") + locale);
    ASSERT_EQ(Taverin({std::string("-ini=") + locale}, root).status, 0);
    // If the application is missing, operator[] yields an empty map, which the size check below
    // then catches.
    alone[locale] = ReadRoot(root)["VX_National"];
    ASSERT_EQ(alone[locale].size(), 17u);
  }
  // Were the two equal, a mix of them could not be told from a whole set.
  ASSERT_NE(alone["de_DE"], alone["fr_FR"]);

  std::string root = NewRoot("parallel");
  WinHspDir(root);  // set up, with en_US's keys
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((root + "/profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  std::vector<pid_t> runs;
  // Ten runs of each locale, alternating: even i starts de_DE, odd i fr_FR.
  for (int i = 0; i < 20; ++i) runs.push_back(Start(i % 2 ? "fr_FR" : "de_DE", root));
  int reads = 0, mixed = 0;
  std::set<std::string> seen;
  auto check = [&](const Snapshot& snapshot) {
    ++reads;
    for (const char* app : kApplications) {
      auto it = snapshot.find(app);
      if (it == snapshot.end()) continue;
      bool whole = false;
      // Map equality covers keys and values, so a missing or extra key counts as mixed too. en_US
      // matches until a run first commits. Each application is judged by itself: one may hold
      // de_DE while the other holds fr_FR.
      for (const auto& [locale, keys] : alone)
        if (it->second == keys) {
          seen.insert(locale);
          whole = true;
        }
      // Only the first mix is described in full; later ones just raise the count.
      if (!whole && ++mixed == 1) {
        Application keys = it->second;
        ADD_FAILURE() << app << " mixes the locales: iCountry=" << keys["iCountry"]
                      << " sThousand=" << keys["sThousand"] << " sList=" << keys["sList"];
      }
    }
  };
  // Reading all along, until every run has ended.
  size_t ended = 0;
  std::vector<int> statuses(runs.size(), -1);
  while (ended < runs.size()) {
    check(Read(db));
    for (size_t i = 0; i < runs.size(); ++i) {
      int status = 0;
      // WNOHANG keeps the reads going while runs are alive; -1 marks a run not yet reaped.
      if (statuses[i] == -1 && runs[i] > 0 && waitpid(runs[i], &status, WNOHANG) == runs[i]) {
        // A run ended by a signal gets 128 plus its number, for example 137 for SIGKILL (9), so it
        // cannot pass as 0.
        statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ++ended;
      }
    }
  }
  // The last commit may have come after the loop's final read.
  check(Read(db));
  sqlite3_close(db);
  for (int status : statuses) EXPECT_EQ(status, 0);
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  EXPECT_FALSE(seen.empty());
  // The last run's locale, whole, in both.
  Snapshot last = ReadRoot(root);
  // Which run commits last is not fixed, so either locale will do, but en_US no longer.
  EXPECT_TRUE(last["VX_National"] == alone["de_DE"] || last["VX_National"] == alone["fr_FR"]);
  EXPECT_TRUE(last["VX_Default_National"] == alone["de_DE"] ||
              last["VX_Default_National"] == alone["fr_FR"]);
}
