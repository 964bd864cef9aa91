// The user profile in <host root>/profile.db.
#include "host/profile/profile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "host/text/text.h"

struct HostProfile {
  int unused;
};

namespace {

HostProfile userProfile{0};

// A fresh machine gets a WIN.INI whose [intl] section leaves out the three
// keys a rewrite keeps, so that the first one fills them in.
const char kDefaultWinIni[] =
    "[windows]\r\n"
    "load=\r\n"
    "run=\r\n"
    "\r\n"
    "[intl]\r\n"
    "iDate=0\r\n"
    "iTime=0\r\n"
    "iTLZero=0\r\n"
    "iCurrency=0\r\n"
    "iCurrDigits=2\r\n"
    "iNegCurr=0\r\n"
    "iLzero=1\r\n"
    "iDigits=2\r\n"
    "iMeasure=1\r\n"
    "s1159=AM\r\n"
    "s2359=PM\r\n"
    "sCurrency=$\r\n"
    "sThousand=,\r\n"
    "sDecimal=.\r\n"
    "sDate=/\r\n"
    "sTime=:\r\n"
    "sList=,\r\n"
    "sShortDate=M/d/yy\r\n"
    "sLongDate=EEEE, MMMM d, yyyy\r\n"
    "\r\n";

const char kWinHspDir[] = "C:\\WINHSP";

// One step of the first use; a test may fail it or kill the process there.
bool step() { return !hostFault(FaultPoint::ProfileSetUp); }

bool syncDir(const std::string& dir) { return hostSyncPath(dir.c_str(), true); }

// Written directly, not through the file services, so that faults armed
// by a test hit the caller's own file operations. The file is written
// beside, synced and then given its name only where none is, so that a
// WIN.INI is always whole and one already there (in whatever case) is
// never overwritten. True when a whole WIN.INI is in place.
bool createDefaultWinIni() {
  std::string dir = hostPath(kWinHspDir);
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
  std::string file = hostPath((std::string(kWinHspDir) + "\\WIN.INI").c_str());
  struct stat st;
  if (lstat(file.c_str(), &st) == 0) return true;
  // The name the rewrite's sweep of killed runs' leftovers knows.
  char digits[16];
  snprintf(digits, sizeof digits, "%012llx", static_cast<unsigned long long>(getpid()));
  std::string temp = dir + "/.WIN.INI." + digits + ".new";
  int fd = step() ? open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666)
                  : -1;
  if (fd < 0) return false;
  size_t length = sizeof kDefaultWinIni - 1;
  bool ok = step() && write(fd, kDefaultWinIni, length) == static_cast<ssize_t>(length);
  ok = ok && step() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  // Renamed only where no file is; a file system without that takes a
  // link, which refuses an existing name as well.
  ok = ok && step();
  if (ok && renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0)
    ok = errno == EEXIST || ((errno == EINVAL || errno == ENOSYS) &&
                             (link(temp.c_str(), file.c_str()) == 0 || errno == EEXIST));
  unlink(temp.c_str());
  return ok && syncDir(dir);
}

// A profile that another process holds locked is waited for a few seconds
// at most. The wait counts over the calls that fail one after another, so
// that a run writing thirty keys gives up once instead of thirty times;
// the next success starts the count afresh.
constexpr int kBusyBudgetMs = 3000;
int busyWaitedMs = 0;

int busyWait(void*, int count) {
  if (busyWaitedMs >= kBusyBudgetMs) return 0;
  int step = count < 5 ? 5 : 50;
  usleep(static_cast<useconds_t>(step) * 1000);
  busyWaitedMs += step;
  return 1;
}

class Store {
 public:
  enum Sql { kSelect, kInsert, kDeleteKey, kDeleteApp, kSqlCount };

  ~Store() { close(); }

  sqlite3* db() {
    if (!opened_) {
      opened_ = true;
      open();
    }
    return db_;
  }

  // The end of the host's life; the next use opens the profile of the root
  // the host runs on then.
  void close() {
    for (sqlite3_stmt*& st : statements_) {
      sqlite3_finalize(st);
      st = nullptr;
    }
    // An unfinished transaction of writes is lost, as at a process's end.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    opened_ = false;
    writing_ = false;
  }

  // Prepared on first use and kept for the process: a batch run reads and
  // writes some thirty keys. Null when there is no database or it fails.
  sqlite3_stmt* statement(Sql which) {
    static const char* const kText[kSqlCount] = {
        "SELECT value FROM profile WHERE app = ? AND key = ?",
        // A key that already holds the value is left alone: no page changes,
        // so a repeated -ini adds nothing to the log and forces no checkpoint.
        "INSERT INTO profile(app, key, value) VALUES (?, ?, ?)"
        " ON CONFLICT(app, key) DO UPDATE SET value = excluded.value"
        " WHERE value IS NOT excluded.value",
        "DELETE FROM profile WHERE app = ? AND key = ?",
        "DELETE FROM profile WHERE app = ?",
    };
    sqlite3* handle = db();
    if (!handle) return nullptr;
    sqlite3_stmt*& st = statements_[which];
    if (!st && sqlite3_prepare_v3(handle, kText[which], -1, SQLITE_PREPARE_PERSISTENT, &st,
                                  nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      st = nullptr;
    }
    return st;
  }

  // The transaction of beginProfileWrites; false when it could not begin.
  bool begin() {
    sqlite3* handle = db();
    if (!handle || writing_) return false;
    writing_ = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    return writing_;
  }

  // False when nothing was committed: the commit failed, or an error of
  // the database rolled the transaction back on its own.
  bool commit() {
    if (!writing_) return false;
    writing_ = false;
    if (sqlite3_get_autocommit(db_)) return false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  std::mutex mutex;

 private:
  void open() {
    std::string path = hostRoot() + "/profile.db";
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_busy_handler(db_, busyWait, nullptr);
    // WAL with NORMAL sync: each write is atomic without an fsync per key.
    // A short batch run leaves the checkpoint to a later one; the small
    // limit keeps the log, and reading it back on open, short.
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 " PRAGMA wal_autocheckpoint=100;",
                 nullptr, nullptr, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS profile("
                     " app TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
                     " PRIMARY KEY (app, key)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    initialise();
  }

  int userVersion() {
    int version = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
  }

  std::string storedLocation() {
    std::string location;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM profile WHERE app = ? AND key = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, "VX_INSTALL", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, "WINHSP_LOCATION", -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        location = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return location;
  }

  bool storeLocation() {
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "INSERT INTO profile(app, key, value) VALUES (?, ?, ?)", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, "VX_INSTALL", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, "WINHSP_LOCATION", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, kWinHspDir, -1, SQLITE_STATIC);
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    return ok;
  }

  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // First use: the location of WIN.INI and a WIN.INI there. Done in one
  // transaction that is committed last, after WIN.INI is in place, so
  // that a run killed at any step leaves the set-up undone and the next
  // one does it again; each step may be done twice. Version 1 was set
  // before WIN.INI was made: such a profile is taken through it again.
  void initialise() {
    constexpr int kSetUpDone = 2;
    if (userVersion() >= kSetUpDone) return;
    if (!step() || !exec("BEGIN IMMEDIATE")) return;
    if (userVersion() >= kSetUpDone) {
      exec("COMMIT");
      return;
    }
    std::string location = storedLocation();
    // A location the user chose elsewhere is theirs: no file is made there.
    bool ok = location == kWinHspDir || location.empty() ? createDefaultWinIni() : true;
    if (ok && location.empty()) ok = step() && storeLocation();
    static_assert(kSetUpDone == 2);
    ok = ok && step() && exec("PRAGMA user_version = 2");
    if (!(ok && step() && exec("COMMIT"))) exec("ROLLBACK");
  }

  bool opened_ = false;  // under mutex
  bool writing_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[kSqlCount] = {};
};

// Resets a kept statement after its use, so that it holds no read
// transaction open between calls and keeps no bound text.
struct StatementUse {
  sqlite3_stmt* st;
  ~StatementUse() {
    if (st) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void releaseProfile() {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.close();
  busyWaitedMs = 0;
}

[[maybe_unused]] const bool kProfileReleased = hostAtEnd(releaseProfile);

// The longest prefix of value, at most limit bytes, that ends at a
// character boundary of the process code page.
size_t cutAtCharacter(const std::string& value, size_t limit) {
  if (value.size() <= limit) return value.size();
  uint32_t codepage = hostProcessCodepage();
  if (codepage == 1208) {
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) --n;
    return n;
  }
  std::string name = hostCodepageName(codepage);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = name.empty() ? nullptr : ucnv_open(name.c_str(), &status);
  if (!conv || U_FAILURE(status)) {
    if (conv) ucnv_close(conv);
    return limit;
  }
  const char* begin = value.data();
  const char* source = begin;
  const char* end = begin + value.size();
  size_t boundary = 0;
  while (source < end) {
    status = U_ZERO_ERROR;
    ucnv_getNextUChar(conv, &source, end, &status);
    if (U_FAILURE(status) && source == begin + boundary) break;
    size_t at = static_cast<size_t>(source - begin);
    if (at > limit) break;
    boundary = at;
  }
  ucnv_close(conv);
  return boundary;
}

size_t copyOut(const std::string& value, char* buffer, size_t size) {
  size_t n = cutAtCharacter(value, size - 1);
  memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return n;
}

}  // namespace

HINI const kUserProfile = &userProfile;

size_t queryProfileString(HINI profile, const char* app, const char* key, const char* def,
                          char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  if (hostFault(FaultPoint::QueryProfileString)) return 0;
  if (profile != kUserProfile || !app || !key) return 0;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  bool found = false;
  std::string value;
  if (sqlite3_stmt* st = s.statement(Store::kSelect)) {
    StatementUse use{st};
    sqlite3_bind_text(st, 1, app, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key, -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) busyWaitedMs = 0;
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      int bytes = sqlite3_column_bytes(st, 0);
      if (text && bytes > 0) {
        value.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
        found = true;
      }
    }
  }
  if (!found) {
    if (!def) return 0;
    value = def;
  }
  return copyOut(value, buffer, size);
}

int beginProfileWrites(HINI profile) {
  if (profile != kUserProfile) return 0;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.begin()) return 0;
  busyWaitedMs = 0;
  return 1;
}

int endProfileWrites(HINI profile) {
  if (profile != kUserProfile) return 0;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.commit() ? 1 : 0;
}

int writeProfileString(HINI profile, const char* app, const char* key, const char* value) {
  if (hostFault(FaultPoint::WriteProfileString)) return 0;
  if (profile != kUserProfile || !app || !*app) return 0;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  // No key: the whole application goes.
  sqlite3_stmt* st = s.statement(!key ? Store::kDeleteApp
                                 : !value ? Store::kDeleteKey
                                          : Store::kInsert);
  if (!st) return 0;
  StatementUse use{st};
  sqlite3_bind_text(st, 1, app, -1, SQLITE_TRANSIENT);
  if (key) sqlite3_bind_text(st, 2, key, -1, SQLITE_TRANSIENT);
  if (key && value) sqlite3_bind_text(st, 3, value, -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) return 0;
  busyWaitedMs = 0;
  return 1;
}
