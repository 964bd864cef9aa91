// The ways a locale.db that is there can be beyond reading, each made on
// the running test's root over a database that holds the user locale de_DE
// with item 44 set to "!".
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"

namespace testdamage {

struct Kind {
  const char* name;
  const char* reason;  // what the program says is wrong with it
  void (*make)(const std::string& db);
};

inline std::string Database() { return testroot::Dir() + "/locale.db"; }

// No locale.db and nothing of it beside.
inline void RemoveDatabase() {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove_all(Database() + suffix, ignored);
}

// A fresh database with the user locale de_DE, all of it in the file (the
// peer's last close folds the log into it).
inline bool MakeDatabase() {
  RemoveDatabase();
  int status = 0;
  peer::Run({"make", "de_DE", "de_DE", "44", "!"}, &status);
  return status == 0 && !std::filesystem::exists(Database() + "-wal");
}

// What is at the database's place, to tell that nothing changed it.
inline std::string Bytes() {
  if (std::filesystem::is_directory(Database())) return "<directory>";
  return testfiles::ReadFile(Database());
}

inline void Overwrite(const std::string& db, size_t from, char byte) {
  std::string bytes = testfiles::ReadFile(db);
  for (size_t i = from; i < bytes.size(); ++i) bytes[i] = byte;
  testfiles::WriteFile(db, bytes);
}

inline const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"NotADatabase", "file is not a database",
       [](const std::string& db) { testfiles::WriteFile(db, std::string(8192, 'x')); }},
      {"Directory", "not a regular file",
       [](const std::string& db) {
         RemoveDatabase();
         mkdir(db.c_str(), 0755);
       }},
      // The schema page alone: the table's pages are gone.
      {"Truncated", "database disk image is malformed",
       [](const std::string& db) { std::filesystem::resize_file(db, 4096); }},
      {"PagesOverwritten", "database disk image is malformed",
       [](const std::string& db) { Overwrite(db, 4096, 'Z'); }},
      // Another program's table under the same name.
      {"TableOfAnotherShape", "no such column: items",
       [](const std::string& db) {
         RemoveDatabase();
         sqlite3* other = nullptr;
         sqlite3_open(db.c_str(), &other);
         sqlite3_exec(other,
                      "CREATE TABLE user_locale(key TEXT PRIMARY KEY, name TEXT NOT NULL);"
                      "INSERT INTO user_locale VALUES('de_de', 'de_DE');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(other);
       }},
  };
  return kinds;
}

}  // namespace testdamage
