// User locales: <host root>/locale.db (SQLite, WAL), seen through this
// process's view. Changes are held in the process until commitUserStore
// writes every changed locale in one transaction, so a process that ends
// before its commit leaves the database as it was; until then each change
// is in the process's recovery journal. Other processes' commits are
// noticed through SQLite's data_version. A commit writes, of a locale the
// database already held, only the items this process changed since it read
// them, over what is in the database then: two processes that change
// different items both keep theirs, and an item both changed is a conflict
// for the one that commits second to resolve.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "host/locale/locale_internal.h"

namespace {

struct Entry {
  std::u16string name;
  LocaleData data;       // null: no such user locale (absent or deleted)
  bool dirty = false;    // differs from the database; written at commit
  bool stale = false;    // another process committed since it was read
  bool stored = false;   // the database holds it, with the values of base
  // The values as last read or committed: an item whose value differs is
  // one this process changed.
  std::array<std::u16string, kSlotCount> base;
};

// An item this process changed that another process committed first with
// another value.
struct Conflict {
  std::u16string key;
  int slot = 0;
  std::u16string mine, theirs;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // Ends a use: a statement left stepping would hold its read transaction
  // open and hide other processes' commits.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() { return stmt_; }
  void bind(int i, const std::u16string& s) {
    sqlite3_bind_text16(stmt_, i, s.data(), static_cast<int>(s.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
  }
  void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  std::u16string text(int col) {
    const void* p = sqlite3_column_text16(stmt_, col);
    int bytes = sqlite3_column_bytes16(stmt_, col);
    if (!p) return {};
    return std::u16string(static_cast<const char16_t*>(p), static_cast<size_t>(bytes) / 2);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

struct Store {
  sqlite3* db = nullptr;
  int64_t dataVersion = -1;
  std::map<std::u16string, Entry> entries;  // by folded name
  std::map<std::u16string, int32_t> identities;
  std::map<const char*, std::unique_ptr<Statement>> statements;
  int32_t nextIdentity = 0x100000;
  // Why the database that exists cannot be opened or read; found once, it
  // holds for the host's life, so that no look-up takes "absent" for it.
  std::string damage;
  std::vector<Conflict> conflicts;  // of the last commit, unresolved
};

Store& store() {
  static Store s;
  return s;
}

std::string dbPath() { return hostRoot() + "/locale.db"; }

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS user_locale("
    " key TEXT PRIMARY KEY, name TEXT NOT NULL, items BLOB NOT NULL)"
    " WITHOUT ROWID";

const char kSelectLocale[] = "SELECT name, items FROM user_locale WHERE key = ?1";

void noteDamage(const std::string& why) {
  Store& s = store();
  if (s.damage.empty()) s.damage = dbPath() + ": " + (why.empty() ? "cannot be read" : why);
}

void noteDamage(sqlite3* db) { noteDamage(db ? sqlite3_errmsg(db) : "cannot be opened"); }

// Opens the database. Without create, a missing file is no database (and no
// user locales) rather than a new empty file; one that is there but cannot
// be opened is damage, never "no database".
sqlite3* database(bool create) {
  Store& s = store();
  if (s.db) return s.db;
  if (!s.damage.empty()) return nullptr;
  std::string path = dbPath();
  struct stat st {};
  bool exists = stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    noteDamage(strerror(errno));
    return nullptr;
  }
  // Opening a FIFO or a device would wait or read anything.
  if (exists && !S_ISREG(st.st_mode)) {
    noteDamage("not a regular file");
    return nullptr;
  }
  if (!create && !exists) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) !=
      SQLITE_OK) {
    if (exists) noteDamage(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  // A file with content must be a database with the table as this library
  // makes it before anything is written to it; an empty one is new.
  bool made = exists && st.st_size > 0;
  sqlite3_stmt* probe = nullptr;
  bool ok = !made || sqlite3_prepare_v2(db, kSelectLocale, -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  // UTF-16 text (taken only by a new file) spares a conversion per value.
  // A small page cache: a locale is a few pages, and a pass over all of
  // them (the list, the icons) would otherwise fill 2 MiB of the heap.
  ok = ok && exec(db, "PRAGMA encoding = 'UTF-16le'") && exec(db, "PRAGMA journal_mode=WAL") &&
       exec(db, "PRAGMA cache_size = -256") && exec(db, kCreateTable);
  if (!ok) {
    if (exists) noteDamage(db);
    sqlite3_close(db);
    return nullptr;
  }
  s.db = db;
  return db;
}

// A statement prepared once per connection; reset when the use ends.
class Prepared {
 public:
  Prepared(sqlite3* db, const char* sql) {
    auto& slot = store().statements[sql];
    if (!slot) slot = std::make_unique<Statement>(db, sql);
    st_ = slot.get();
    if (!st_->ok()) slot.reset(), st_ = nullptr;
  }
  ~Prepared() {
    if (st_) st_->reset();
  }
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;
  bool ok() const { return st_ != nullptr; }
  Statement* operator->() { return st_; }

 private:
  Statement* st_ = nullptr;
};

int64_t dataVersion(sqlite3* db) {
  Prepared st(db, "PRAGMA data_version");
  if (!st.ok() || st->step() != SQLITE_ROW) {
    noteDamage(db);
    return -1;
  }
  return sqlite3_column_int64(st->get(), 0);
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

int32_t identityOf(const std::u16string& name) {
  int sys = findSystemLocale(name);
  return sys >= 0 ? systemIdentity(sys) : userIdentity(name);
}

// The items of a locale in one value: for every item its number and its
// length in units (16 bits each), then its units, all little-endian. One row
// per locale reads and writes in one step.
std::string encodeItems(const std::array<std::u16string, kSlotCount>& values) {
  static const int kAlternates[] = {kItemAlternate + 51, kItemAlternate + 101,
                                    kItemAlternate + 102};
  std::string out;
  auto put = [&out](uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  for (int i = 1; i <= kItemCount + 3; ++i) {
    int number = i <= kItemCount ? i : kAlternates[i - kItemCount - 1];
    const std::u16string& v = values[localeItemSlot(number)];
    size_t len = std::min<size_t>(v.size(), 0xFFFF);
    put(static_cast<uint32_t>(number));
    put(static_cast<uint32_t>(len));
    for (size_t k = 0; k < len; ++k) put(v[k]);
  }
  return out;
}

void decodeItems(const unsigned char* p, size_t n, std::array<std::u16string, kSlotCount>& values) {
  for (auto& v : values) v.clear();
  auto get = [p](size_t at) { return static_cast<uint32_t>(p[at] | (p[at + 1] << 8)); };
  size_t at = 0;
  while (p && at + 4 <= n) {
    uint32_t number = get(at), len = get(at + 2);
    at += 4;
    if (at + 2 * static_cast<size_t>(len) > n) break;  // a cut record ends the list
    int slot = localeItemSlot(static_cast<int>(number));
    if (slot > 0) {
      std::u16string& v = values[slot];
      v.resize(len);
      for (uint32_t k = 0; k < len; ++k) v[k] = static_cast<char16_t>(get(at + 2 * k));
    }
    at += 2 * static_cast<size_t>(len);
  }
}

enum class Row { Found, Absent, Failed };

// One row by its key through a prepared kSelectLocale.
Row readRow(Statement& st, const std::u16string& key, std::u16string& name,
            std::array<std::u16string, kSlotCount>& values) {
  st.reset();
  st.bind(1, key);
  int rc = st.step();
  if (rc == SQLITE_DONE) return Row::Absent;
  if (rc != SQLITE_ROW) return Row::Failed;
  name = st.text(0);
  const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 1));
  int bytes = sqlite3_column_bytes(st.get(), 1);
  decodeItems(blob, bytes > 0 ? static_cast<size_t>(bytes) : 0, values);
  return Row::Found;
}

// Reads one user locale from the database. Failed when the database is
// there but could not be read.
Row readLocale(const std::u16string& key, std::u16string& name,
               std::array<std::u16string, kSlotCount>& values) {
  sqlite3* db = database(false);
  if (!db) return store().damage.empty() ? Row::Absent : Row::Failed;
  Prepared st(db, kSelectLocale);
  if (!st.ok()) {
    noteDamage(db);
    return Row::Failed;
  }
  Row row = readRow(*st.operator->(), key, name, values);
  if (row == Row::Failed) noteDamage(db);
  return row;
}

// The entry of a name in this process's view; null when the database
// could not be read.
Entry* lookup(const std::u16string& name) {
  Store& s = store();
  noticeOtherCommits();
  if (!s.damage.empty()) return nullptr;
  std::u16string key = foldName(name);
  auto it = s.entries.find(key);
  if (it != s.entries.end() && !it->second.stale) return &it->second;
  std::u16string stored;
  std::array<std::u16string, kSlotCount> values;
  Row row = readLocale(key, stored, values);
  if (row == Row::Failed) return nullptr;
  bool found = row == Row::Found;
  if (it != s.entries.end()) {
    // Stale: read again into the same record, so handles stay equal.
    if (!found) {
      it->second.data.reset();
    } else {
      it->second.base = values;
      it->second.data->setAll(std::move(values));
      it->second.name = stored;
    }
    it->second.stored = found;
    it->second.stale = false;
    return &it->second;
  }
  Entry e;
  if (found) {
    e.name = stored;
    e.stored = true;
    e.base = values;
    e.data = std::make_shared<LocaleDataRec>();
    e.data->name = stored;
    e.data->user = true;
    e.data->identity = identityOf(stored);
    e.data->setAll(std::move(values));
  }
  return &s.entries.emplace(key, std::move(e)).first->second;
}

// The item number a slot holds.
int slotItem(int slot) {
  static const std::array<int, kSlotCount> items = [] {
    std::array<int, kSlotCount> a{};
    for (int item = 1; item <= kItemCount; ++item)
      if (int at = localeItemSlot(item); at > 0) a[at] = item;
    for (int item = kItemAlternate + 1; item <= kItemAlternate + kItemCount; ++item)
      if (int at = localeItemSlot(item); at > 0) a[at] = item;
    return a;
  }();
  return slot > 0 && slot < kSlotCount ? items[slot] : 0;
}

// Whether this process changed a slot of the entry since it read it.
bool changedHere(const Entry& e, int slot) {
  return e.data && (!e.stored || e.data->value(slot) != e.base[slot]);
}

// What the journal must hold: every uncommitted item of every locale.
std::vector<JournalLocale> pendingJournal() {
  std::vector<JournalLocale> pending;
  for (const auto& [key, e] : store().entries) {
    if (!e.dirty || !e.data) continue;
    JournalLocale locale{e.name, {}};
    for (int slot = 1; slot < kSlotCount; ++slot)
      if (changedHere(e, slot)) locale.items.emplace_back(slotItem(slot), e.data->value(slot));
    if (!locale.items.empty()) pending.push_back(std::move(locale));
  }
  return pending;
}

// A journal of every keystroke of a long session is written anew, short.
void keepJournalShort() {
  constexpr size_t kJournalLimit = 1 << 20;
  if (journalBytes() > kJournalLimit) journalRewrite(pendingJournal());
}

}  // namespace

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

int lookUpUserLocale(const std::u16string& name, LocaleData* out) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (out) *out = e ? e->data : nullptr;
  return e ? kLocaleOk : kLocaleStorage;
}

int userStoreState(std::string* why) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  // A table of another shape fails here rather than at the first look-up.
  if (sqlite3* db = database(false)) {
    Prepared st(db, kSelectLocale);
    if (!st.ok()) noteDamage(db);
  }
  if (s.damage.empty()) return kLocaleOk;
  if (why) *why = s.damage;
  return kLocaleStorage;
}

int checkUserLocales(char* why, size_t size) {
  std::string reason;
  int rc = userStoreState(&reason);
  if (why && size > 0) snprintf(why, size, "%s", reason.c_str());
  return rc;
}

std::vector<std::u16string> userLocaleNames() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  noticeOtherCommits();
  std::map<std::u16string, std::u16string> names;  // folded -> name
  if (sqlite3* db = database(false)) {
    Statement st(db, "SELECT key, name FROM user_locale");
    int rc = SQLITE_ERROR;
    while (st.ok() && (rc = st.step()) == SQLITE_ROW) names[st.text(0)] = st.text(1);
    if (rc != SQLITE_DONE) noteDamage(db);
  }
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

namespace {

// Two items of an encoded record, found in one pass that steps over the
// others without decoding them; empty for an item the record lacks. As in
// decodeItems, a later copy of an item wins.
void itemsOfRecord(const unsigned char* p, size_t n, int item1, int item2, std::u16string* v1,
                   std::u16string* v2) {
  auto get = [p](size_t at) { return static_cast<uint32_t>(p[at] | (p[at + 1] << 8)); };
  v1->clear();
  v2->clear();
  size_t at = 0;
  while (p && at + 4 <= n) {
    uint32_t number = get(at), len = get(at + 2);
    at += 4;
    if (at + 2 * static_cast<size_t>(len) > n) break;  // a cut record ends the list
    for (auto [item, v] : {std::pair{item1, v1}, std::pair{item2, v2}}) {
      if (number != static_cast<uint32_t>(item)) continue;
      v->resize(len);
      for (uint32_t k = 0; k < len; ++k) (*v)[k] = static_cast<char16_t>(get(at + 2 * k));
    }
    at += 2 * static_cast<size_t>(len);
  }
}

}  // namespace

bool userLocaleLabels(int item1, int item2, std::vector<UserLocaleLabel>& out) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  out.clear();
  const int slot1 = localeItemSlot(item1), slot2 = localeItemSlot(item2);
  if (slot1 <= 0 || slot2 <= 0) return false;
  noticeOtherCommits();
  std::map<std::u16string, UserLocaleLabel> labels;  // by folded name
  if (sqlite3* db = database(false)) {
    Statement st(db, "SELECT key, name, items FROM user_locale");
    if (!st.ok()) {
      noteDamage(db);
      return false;
    }
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 2));
      int bytes = sqlite3_column_bytes(st.get(), 2);
      size_t n = bytes > 0 ? static_cast<size_t>(bytes) : 0;
      UserLocaleLabel& label = labels[st.text(0)];
      label.name = st.text(1);
      itemsOfRecord(blob, n, item1, item2, &label.first, &label.second);
    }
    if (rc != SQLITE_DONE) {
      noteDamage(db);
      return false;
    }
  } else if (!s.damage.empty()) {
    return false;
  }
  // What this process changed and has not committed wins, as in its opens.
  for (auto& [key, e] : s.entries) {
    if (!e.dirty) continue;
    if (e.data)
      labels[key] = {e.name, e.data->value(slot1), e.data->value(slot2)};
    else
      labels.erase(key);
  }
  for (auto& [key, label] : labels) out.push_back(std::move(label));
  return true;
}

int storeUserLocale(const std::u16string& name, int32_t identity,
                    std::array<std::u16string, kSlotCount> values) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (!e) return kLocaleStorage;
  if (e->data) {
    e->data->setAll(std::move(values));
  } else {
    e->name = name;
    e->data = std::make_shared<LocaleDataRec>();
    e->data->name = name;
    e->data->user = true;
    e->data->identity = identity;
    e->data->setAll(std::move(values));
  }
  e->dirty = true;
  journalForgetLocale(e->name);
  for (int slot = 1; slot < kSlotCount; ++slot)
    if (changedHere(*e, slot)) journalItem(e->name, slotItem(slot), e->data->value(slot), true);
  keepJournalShort();
  return kLocaleOk;
}

int setUserValue(const std::u16string& name, int slot, const std::u16string& value) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (!e) return kLocaleStorage;
  if (!e->data) return kLocaleNotUser;
  e->dirty = true;
  if (e->data->value(slot) == value) return kLocaleOk;
  e->data->setValue(slot, value);
  journalItem(e->name, slotItem(slot), value, changedHere(*e, slot));
  keepJournalShort();
  return kLocaleOk;
}

int removeUserLocale(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Entry* e = lookup(name);
  if (!e) return kLocaleStorage;
  if (!e->data) return kLocaleNotUser;
  e->data.reset();  // open objects keep their record
  e->dirty = true;
  journalForgetLocale(e->name);
  return kLocaleOk;
}

namespace {

// What a commit writes of one changed locale, and what this process holds
// of it once the commit is through.
struct Plan {
  Entry* entry = nullptr;
  bool removed = false;
  std::array<std::u16string, kSlotCount> row;  // the values written
  std::vector<int> conflicts;                  // slots written with theirs, ours kept pending
};

// Writes every changed locale; the caller holds the transaction. A locale
// the database held when this process read it is written as the database
// holds it now with this process's changes put in.
bool writeChanges(sqlite3* db, std::vector<Plan>& plans) {
  Store& s = store();
  plans.clear();
  Statement del(db, "DELETE FROM user_locale WHERE key = ?1");
  Statement put(db, "INSERT OR REPLACE INTO user_locale(key, name, items) VALUES(?1, ?2, ?3)");
  Statement get(db, kSelectLocale);
  bool ok = del.ok() && put.ok() && get.ok();
  for (auto it = s.entries.begin(); ok && it != s.entries.end(); ++it) {
    Entry& e = it->second;
    if (!e.dirty) continue;
    Plan plan;
    plan.entry = &e;
    if (!e.data) {
      del.reset();
      del.bind(1, it->first);
      ok = del.step() == SQLITE_DONE;
      plan.removed = true;
      plans.push_back(std::move(plan));
      continue;
    }
    for (int slot = 1; slot < kSlotCount; ++slot) plan.row[slot] = e.data->value(slot);
    if (e.stored) {
      std::u16string name;
      std::array<std::u16string, kSlotCount> theirs;
      Row row = readRow(get, it->first, name, theirs);
      get.reset();
      if (row == Row::Failed) {
        ok = false;
        break;
      }
      // Gone meanwhile: what this process holds of it is all of it.
      if (row == Row::Found) {
        for (int slot = 1; slot < kSlotCount; ++slot) {
          const std::u16string& mine = plan.row[slot];
          if (mine == e.base[slot]) {
            plan.row[slot] = theirs[slot];
          } else if (theirs[slot] != e.base[slot] && theirs[slot] != mine) {
            plan.row[slot] = theirs[slot];
            plan.conflicts.push_back(slot);
          }
        }
      }
    }
    std::string items = encodeItems(plan.row);
    put.reset();
    put.bind(1, it->first);
    put.bind(2, e.name);
    sqlite3_bind_blob(put.get(), 3, items.data(), static_cast<int>(items.size()), SQLITE_TRANSIENT);
    ok = put.step() == SQLITE_DONE;
    plans.push_back(std::move(plan));
  }
  return ok;
}

// After the commit: each locale holds what was written, except the items in
// conflict, which keep this process's value, uncommitted, until resolved.
void applyPlans(std::vector<Plan>& plans) {
  Store& s = store();
  s.conflicts.clear();
  for (Plan& plan : plans) {
    Entry& e = *plan.entry;
    e.dirty = false;
    if (plan.removed) {
      e.stored = false;
      continue;
    }
    for (int slot : plan.conflicts) {
      Conflict c;
      c.key = foldName(e.name);
      c.slot = slot;
      c.mine = e.data->value(slot);
      c.theirs = plan.row[slot];
      // The base stays as it was, so that an unresolved conflict is one
      // again at the next commit.
      plan.row[slot] = e.data->value(slot);
      s.conflicts.push_back(std::move(c));
    }
    std::array<std::u16string, kSlotCount> base = e.base;
    for (int slot = 1; slot < kSlotCount; ++slot) {
      bool conflict =
          std::find(plan.conflicts.begin(), plan.conflicts.end(), slot) != plan.conflicts.end();
      if (!conflict) base[slot] = plan.row[slot];
      e.data->setValue(slot, std::move(plan.row[slot]));
    }
    e.base = std::move(base);
    e.stored = true;
    e.dirty = !plan.conflicts.empty();
  }
}

// The end of a commit that went through: the journal keeps only what is
// still uncommitted.
int finishCommit() {
  journalRewrite(pendingJournal());
  return store().conflicts.empty() ? kLocaleOk : kLocaleConflict;
}

enum class Created { Yes, Exists, NotHere };

// The first commit into a root without a database builds the whole file
// beside its place, without a journal, and links it in once it is on disk:
// the database appears with its first commit, in two syncs where creating it
// in place (a journal to switch it to WAL, the schema, the commit and the
// checkpoint) takes ten. A database another process made meanwhile is kept
// (Exists); where the file system has no links the file is made in place as
// before (NotHere).
Created createWithChanges(const std::string& path, std::vector<Plan>& plans) {
  // A process killed while it built the file left it behind.
  hostRemoveLeftovers(hostRoot().c_str(), "locale.db.new-");
  std::string temp;
  int fd = -1;
  for (int n = 0; n < 100 && fd < 0; ++n) {
    temp = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(n);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return Created::NotHere;
  }
  if (fd < 0) return Created::NotHere;
  close(fd);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            exec(db, "PRAGMA encoding = 'UTF-16le'") && exec(db, "PRAGMA journal_mode=OFF") &&
            exec(db, "PRAGMA synchronous=OFF") && exec(db, "BEGIN") && exec(db, kCreateTable) &&
            writeChanges(db, plans) && exec(db, "COMMIT");
  if (ok) {
    // The file says WAL from its first byte on disk.
    sqlite3_stmt* mode = nullptr;
    ok = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
         sqlite3_step(mode) == SQLITE_ROW &&
         sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
    sqlite3_finalize(mode);
  }
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  ok = ok && hostSyncPath(temp.c_str(), false);
  bool linked = ok && link(temp.c_str(), path.c_str()) == 0;
  int linkError = errno;
  unlink(temp.c_str());
  if (linked) {
    // In place; when its directory cannot be synced the changes are
    // committed into it once more, the ordinary way.
    return hostSyncPath(hostRoot().c_str(), true) ? Created::Yes : Created::Exists;
  }
  return ok && linkError == EEXIST ? Created::Exists : Created::NotHere;
}

}  // namespace

int commitUserStore() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  s.conflicts.clear();
  bool any = std::any_of(s.entries.begin(), s.entries.end(),
                         [](const auto& kv) { return kv.second.dirty; });
  if (!any) return kLocaleOk;
  // A database that cannot be read is never written over.
  if (!s.damage.empty()) return kLocaleStorage;
  std::vector<Plan> plans;
  sqlite3* db = database(false);
  if (!db && !s.damage.empty()) return kLocaleStorage;
  if (!db) {
    Created created = createWithChanges(dbPath(), plans);
    if (created == Created::Yes) {
      applyPlans(plans);
      // The baseline of data_version, as after a commit below.
      if ((db = database(false))) s.dataVersion = dataVersion(db);
      return finishCommit();
    }
    db = database(created == Created::NotHere);
  }
  if (!db) return kLocaleStorage;
  if (!exec(db, "BEGIN IMMEDIATE")) return kLocaleStorage;
  bool ok = writeChanges(db, plans);
  if (!ok || !exec(db, "COMMIT")) {
    exec(db, "ROLLBACK");
    return kLocaleStorage;  // the changes stay pending
  }
  applyPlans(plans);
  // Our own commit does not move data_version; read it so that the next
  // change of it is someone else's.
  s.dataVersion = dataVersion(db);
  return finishCommit();
}

namespace {

UniChar* copyOut(const std::u16string& text) {
  auto* p = static_cast<UniChar*>(malloc((text.size() + 1) * sizeof(UniChar)));
  if (!p) return nullptr;
  memcpy(p, text.data(), text.size() * sizeof(UniChar));
  p[text.size()] = 0;
  return p;
}

}  // namespace

int queryLocaleConflict(UniChar* name, int* item, UniChar** mine, UniChar** theirs) {
  if (!name || !item || !mine || !theirs) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  if (s.conflicts.empty()) return kLocaleNotFound;
  const Conflict& c = s.conflicts.front();
  auto found = s.entries.find(c.key);
  std::u16string shown = found != s.entries.end() ? found->second.name : c.key;
  size_t units = std::min<size_t>(shown.size(), kMaxLocaleName);
  memcpy(name, shown.data(), units * sizeof(UniChar));
  name[units] = 0;
  *item = slotItem(c.slot);
  *mine = copyOut(c.mine);
  *theirs = copyOut(c.theirs);
  if (!*mine || !*theirs) {
    free(*mine);
    free(*theirs);
    *mine = *theirs = nullptr;
    return kLocaleNoMemory;
  }
  return kLocaleOk;
}

int resolveLocaleConflict(const UniChar* name, int item, int keepMine) {
  if (!name) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  std::u16string key = foldName(name);
  int slot = localeItemSlot(item);
  auto c = std::find_if(s.conflicts.begin(), s.conflicts.end(),
                        [&](const Conflict& k) { return k.key == key && k.slot == slot; });
  if (c == s.conflicts.end()) return kLocaleNotFound;
  auto found = s.entries.find(key);
  if (found != s.entries.end() && found->second.data) {
    Entry& e = found->second;
    // Taken as read: the next commit puts this process's value over it.
    e.base[slot] = c->theirs;
    if (!keepMine) {
      e.data->setValue(slot, c->theirs);
      journalItem(e.name, item, c->theirs, false);
    }
  }
  s.conflicts.erase(c);
  return kLocaleOk;
}

void localeResetUserStore() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  s.statements.clear();
  sqlite3_close(s.db);
  s.db = nullptr;
  s.dataVersion = -1;
  s.entries.clear();
  s.damage.clear();
  s.conflicts.clear();
}

namespace {

// The end of the host's life closes the connection and forgets every user
// locale it held, committed or not, and the identities handed out.
void releaseUserStore() {
  localeResetUserStore();
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  s.identities.clear();
  s.nextIdentity = Store().nextIdentity;
}

[[maybe_unused]] const bool kUserStoreReleased = hostAtEnd(releaseUserStore);

}  // namespace

void localeDropUserCache() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Store& s = store();
  for (auto it = s.entries.begin(); it != s.entries.end();)
    it = it->second.dirty ? std::next(it) : s.entries.erase(it);
}
