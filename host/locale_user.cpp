// User locales: <host root>/locale.db (SQLite, WAL), seen through this
// process's view. Changes are held in the process until commitUserStore
// writes every changed locale in one transaction, so a process that ends
// before its commit leaves the database as it was. Other processes' commits
// are noticed through SQLite's data_version.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "host/locale_internal.h"
#include "host/settings.h"

namespace {

// Null data has two meanings: with dirty unset it is a remembered absence, with dirty set a
// deletion waiting for the commit.
struct Entry {
  std::u16string name;
  LocaleData data;       // null: no such user locale (absent or deleted)
  bool dirty = false;    // differs from the database; written at commit
  bool stale = false;    // another process committed since it was read
};

// Shared by the whole process and guarded by localeLock(), which the public functions take; the
// helpers in this namespace rely on their caller holding it.
struct Store {
  sqlite3* db = nullptr;
  bool broken = false;
  // The data_version last seen; -1 until one has been read, so the first successful look at a
  // database counts as a change.
  int64_t dataVersion = -1;
  std::map<std::u16string, Entry> entries;  // by folded name
  std::map<std::u16string, int32_t> identities;
  int32_t nextIdentity = 0x100000;
};

Store& store() {
  static Store s;
  return s;
}

std::string dbPath() { return hostRoot() + "/locale.db"; }

class Statement {
 public:
  // A failed prepare leaves a null statement, so callers test ok() before they bind or step.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() { return stmt_; }
  // Parameters count from 1, the columns of text() from 0. SQLite copies the string, so it need
  // not outlive the call. An empty string is stored as empty text, not NULL, which the NOT NULL
  // columns require.
  void bind(int i, const std::u16string& s) {
    sqlite3_bind_text16(stmt_, i, s.data(), static_cast<int>(s.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
  }
  void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  std::u16string text(int col) {
    const void* p = sqlite3_column_text16(stmt_, col);
    // Asked after the text, because fetching it as UTF-16 may convert the value and change its
    // length. The size is in bytes, hence the halving; the copy is needed since SQLite's buffer
    // lasts only until the next step.
    int bytes = sqlite3_column_bytes16(stmt_, col);
    if (!p) return {};
    return std::u16string(static_cast<const char16_t*>(p), static_cast<size_t>(bytes) / 2);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens the database. Without create, a missing file is no database (and no
// user locales) rather than a new empty file.
sqlite3* database(bool create) {
  Store& s = store();
  if (s.db) return s.db;
  std::string path = dbPath();
  if (!create && access(path.c_str(), F_OK) != 0) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  bool ok = exec(db, "PRAGMA journal_mode=WAL") &&
            exec(db,
                 "CREATE TABLE IF NOT EXISTS user_locale("
                 " key TEXT PRIMARY KEY, name TEXT NOT NULL) WITHOUT ROWID;"
                 "CREATE TABLE IF NOT EXISTS user_item("
                 " key TEXT NOT NULL, item INTEGER NOT NULL, value TEXT NOT NULL,"
                 " PRIMARY KEY(key, item)) WITHOUT ROWID;");
  if (!ok) {
    sqlite3_close(db);
    return nullptr;
  }
  // Kept only once the tables are there. After a failure the next call starts from the beginning.
  s.db = db;
  return db;
}

int64_t dataVersion(sqlite3* db) {
  Statement st(db, "PRAGMA data_version");
  if (!st.ok() || st.step() != SQLITE_ROW) return -1;
  return sqlite3_column_int64(st.get(), 0);
}

// Marks what was read from the database stale when another process has
// committed since.
void noticeOtherCommits() {
  Store& s = store();
  sqlite3* db = database(false);
  if (!db) return;
  int64_t v = dataVersion(db);
  if (v == s.dataVersion) return;
  s.dataVersion = v;
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    // A pending change outranks what others committed: it stays as it is and overwrites their
    // version at our commit.
    if (it->second.dirty) {
      ++it;
    } else if (!it->second.data) {
      it = s.entries.erase(it);  // forget "absent": it may exist now
    } else {
      it->second.stale = true;
      ++it;
    }
  }
}

// A user locale named like a system locale shares that locale's identity; any other name gets a
// number of its own from userIdentity.
int32_t identityOf(const std::u16string& name) {
  int sys = findSystemLocale(name);
  return sys >= 0 ? systemIdentity(sys) : userIdentity(name);
}

// Reads one user locale from the database; false when it is not there.
bool readLocale(const std::u16string& key, std::u16string& name,
                std::array<std::u16string, kSlotCount>& values) {
  sqlite3* db = database(false);
  if (!db) return false;
  {
    Statement st(db, "SELECT name FROM user_locale WHERE key = ?1");
    if (!st.ok()) return false;
    st.bind(1, key);
    if (st.step() != SQLITE_ROW) return false;
    name = st.text(0);
  }
  Statement st(db, "SELECT item, value FROM user_item WHERE key = ?1");
  if (!st.ok()) return false;
  st.bind(1, key);
  for (auto& v : values) v.clear();
  while (st.step() == SQLITE_ROW) {
    int slot = localeItemSlot(sqlite3_column_int(st.get(), 0));
    // Items that map to no slot above 0 are passed over, and slots without a row stay empty.
    if (slot > 0) values[slot] = st.text(1);
  }
  return true;
}

// Answers from the entries when it can and from the database otherwise. The pointer is good only
// until the next lookup, which may erase remembered absences.
Entry* lookup(const std::u16string& name) {
  Store& s = store();
  noticeOtherCommits();
  std::u16string key = foldName(name);
  auto it = s.entries.find(key);
  if (it != s.entries.end() && !it->second.stale) return &it->second;
  std::u16string stored;
  std::array<std::u16string, kSlotCount> values;
  bool found = readLocale(key, stored, values);
  if (it != s.entries.end()) {
    // Stale: read again into the same record, so handles stay equal.
    if (!found) {
      // Only the entry lets go of the record; whoever still holds it keeps the old values.
      it->second.data.reset();
    } else {
      it->second.data->setAll(values);
      it->second.name = stored;
    }
    it->second.stale = false;
    return &it->second;
  }
  // A name that was not found is entered too, with null data, so that asking again costs no query.
  // noticeOtherCommits forgets it once the database has changed, or has first appeared.
  Entry e;
  if (found) {
    e.name = stored;
    e.data = std::make_shared<LocaleDataRec>();
    e.data->name = stored;
    e.data->user = true;
    e.data->identity = identityOf(stored);
    e.data->setAll(values);
  }
  return &s.entries.emplace(key, std::move(e)).first->second;
}

}  // namespace

// Numbers names in the order they are first asked for, 0x100000, then 0x100001, with names that
// fold alike sharing one. The numbers are not stored in the database, so they hold for this
// process only. The lock is taken again when the call comes through lookup, which works because
// the mutex is recursive.
int32_t userIdentity(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  std::u16string key = foldName(name);
  auto it = s.identities.find(key);
  if (it != s.identities.end()) return it->second;
  int32_t id = s.nextIdentity++;
  s.identities.emplace(key, id);
  return id;
}

LocaleData findUserLocale(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  return e ? e->data : nullptr;
}

std::vector<std::u16string> userLocaleNames() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  noticeOtherCommits();
  std::map<std::u16string, std::u16string> names;  // folded -> name
  if (sqlite3* db = database(false)) {
    Statement st(db, "SELECT key, name FROM user_locale");
    while (st.ok() && st.step() == SQLITE_ROW) names[st.text(0)] = st.text(1);
  }
  // Lays the pending changes over the committed rows: with A in the database, A removed and B
  // added here, the result is B alone. Clean entries are skipped, as the rows already speak for
  // them. The names come out in the order of their folded form.
  for (auto& [key, e] : s.entries) {
    if (!e.dirty) continue;
    if (e.data)
      names[key] = e.name;
    else
      names.erase(key);
  }
  std::vector<std::u16string> out;
  for (auto& [key, name] : names) out.push_back(name);
  return out;
}

// Changes only this process's view; commitUserStore writes it. An existing record is filled in
// place, so its holders see the new values, and it keeps its name and identity: both arguments
// count only for a new record.
int storeUserLocale(const std::u16string& name, int32_t identity,
                    const std::array<std::u16string, kSlotCount>& values) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (!e) return kLocaleNoMemory;
  if (e->data) {
    e->data->setAll(values);
  } else {
    e->name = name;
    e->data = std::make_shared<LocaleDataRec>();
    e->data->name = name;
    e->data->user = true;
    e->data->identity = identity;
    e->data->setAll(values);
  }
  e->dirty = true;
  return kLocaleOk;
}

int setUserValue(const std::u16string& name, int slot, const std::u16string& value) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (!e || !e->data) return kLocaleNotUser;
  e->data->setValue(slot, value);
  e->dirty = true;
  return kLocaleOk;
}

int removeUserLocale(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (!e || !e->data) return kLocaleNotUser;
  e->data.reset();  // open objects keep their record
  // Null data marked dirty tells the commit to delete the rows, and hides the name from
  // userLocaleNames until then.
  e->dirty = true;
  return kLocaleOk;
}

int commitUserStore() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  bool any = std::any_of(s.entries.begin(), s.entries.end(),
                         [](const auto& kv) { return kv.second.dirty; });
  // Returning here also keeps a process that changed nothing from creating the database file.
  if (!any) return kLocaleOk;
  sqlite3* db = database(true);
  if (!db) return kLocaleStorage;
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not halfway through the changes.
  if (!exec(db, "BEGIN IMMEDIATE")) return kLocaleStorage;
  bool ok = true;
  {
    // Prepared once and reused for each changed locale. The enclosing block finalizes all four
    // before COMMIT or ROLLBACK runs.
    Statement delItems(db, "DELETE FROM user_item WHERE key = ?1");
    Statement delLocale(db, "DELETE FROM user_locale WHERE key = ?1");
    Statement addLocale(db, "INSERT INTO user_locale(key, name) VALUES(?1, ?2)");
    Statement addItem(db, "INSERT INTO user_item(key, item, value) VALUES(?1, ?2, ?3)");
    ok = delItems.ok() && delLocale.ok() && addLocale.ok() && addItem.ok();
    static const int kAlternates[] = {kItemAlternate + 51, kItemAlternate + 101,
                                      kItemAlternate + 102};
    for (auto it = s.entries.begin(); ok && it != s.entries.end(); ++it) {
      const std::u16string& key = it->first;
      Entry& e = it->second;
      if (!e.dirty) continue;
      // Deleting first lets one path serve new, changed and removed locales. A delete that matches
      // no row still ends in SQLITE_DONE.
      for (Statement* st : {&delItems, &delLocale}) {
        sqlite3_reset(st->get());
        st->bind(1, key);
        ok = ok && st->step() == SQLITE_DONE;
      }
      // A removed locale is finished after its deletes; a failure ends the loop through its
      // condition.
      if (!ok || !e.data) continue;
      sqlite3_reset(addLocale.get());
      addLocale.bind(1, key);
      addLocale.bind(2, e.name);
      ok = addLocale.step() == SQLITE_DONE;
      for (int item = 1; ok && item <= kItemCount + 3; ++item) {
        // Items 1 to kItemCount carry their own number; the three steps after that take the
        // alternates, so kItemCount + 1 picks kAlternates[0].
        int number = item <= kItemCount ? item : kAlternates[item - kItemCount - 1];
        sqlite3_reset(addItem.get());
        addItem.bind(1, key);
        addItem.bind(2, number);
        addItem.bind(3, e.data->value(localeItemSlot(number)));
        ok = addItem.step() == SQLITE_DONE;
      }
    }
  }
  if (!ok || !exec(db, "COMMIT")) {
    exec(db, "ROLLBACK");
    return kLocaleStorage;  // the changes stay pending
  }
  // Cleared only after COMMIT has succeeded, so a failed commit can be tried again with the same
  // changes.
  for (auto& [key, e] : s.entries) e.dirty = false;
  // Our own commit does not move data_version; read it so that the next
  // change of it is someone else's.
  s.dataVersion = dataVersion(db);
  return kLocaleOk;
}

// Uncommitted changes are dropped along with the entries. The identities stay, so a name keeps its
// number after the store is opened again.
void localeResetUserStore() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  sqlite3_close(s.db);
  s.db = nullptr;
  s.dataVersion = -1;
  s.entries.clear();
}
