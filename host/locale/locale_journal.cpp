// The recovery journal: every change this process makes to a user locale is
// appended to <host root>/recovery/<pid>-<id>.journal before it is
// committed, and the commit removes the file. A process that ends without
// its commit (killed, or ended at a fatal error) leaves the journal, and a
// later start can restore the changes from it.
//
// The owner holds an open-file-description write lock on its journal for as
// long as it lives; the kernel drops the lock when the process is gone, so
// a journal without a lock is one that nobody will commit any more. A
// journal is made under a temporary name and linked into place already
// locked, so that no reader meets it unlocked while its owner lives.
//
// The file: eight bytes "TVJOURN1", then records, each its payload's length
// and an FNV-1a checksum of it (32 bits each, little-endian) and the
// payload: a kind ('S' an item now holds a value, 'C' an item is back to
// its committed value, 'R' the locale's earlier records no longer hold),
// the name's length and units, the item number, the value's length and
// units. Replaying the records in order gives the uncommitted state; a
// record cut short by a kill ends the replay.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <set>
#include <string>

#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "host/locale/locale_internal.h"

struct LocaleJournalRec {
  int fd = -1;
  std::string path;
  std::vector<JournalLocale> locales;
};

namespace {

constexpr char kMagic[8] = {'T', 'V', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr size_t kRecordHead = 8;
const char kSuffix[] = ".journal";
const char kTempPrefix[] = ".new-";

struct Journal {
  int fd = -1;
  pid_t pid = 0;        // the process that made it; a forked child makes its own
  std::string path;
  size_t bytes = 0;     // what is in the file and replays
  bool unsynced = false;
  bool dirSynced = false;
  bool broken = false;  // a write failed: nothing more is appended until a rewrite
  unsigned made = 0;
  std::set<std::string> handled;  // journals of others this life has offered
};

Journal& journal() {
  static Journal j;
  return j;
}

std::string journalDir() { return hostRoot() + "/recovery"; }

uint32_t checksum(const std::string& data) {
  uint32_t h = 2166136261u;
  for (unsigned char c : data) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::string record(char kind, const std::u16string& name, int item, const std::u16string& value) {
  std::string payload;
  payload += kind;
  put16(payload, static_cast<uint32_t>(name.size()));
  for (char16_t c : name) put16(payload, c);
  put32(payload, static_cast<uint32_t>(item));
  put32(payload, static_cast<uint32_t>(value.size()));
  for (char16_t c : value) put16(payload, c);
  std::string out;
  put32(out, static_cast<uint32_t>(payload.size()));
  put32(out, checksum(payload));
  return out + payload;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The lock that says the journal's owner lives.
bool lockFile(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool lockedByOther(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// fd still is the file at path: a journal replaced or removed since it was
// opened is not the one there now.
bool stillAt(int fd, const std::string& path) {
  struct stat a {}, b {};
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// A new journal holding records, locked, in place at path (a new name
// when path is empty). The descriptor, or -1.
int makeJournalFile(std::string& path, const std::string& records) {
  Journal& j = journal();
  const std::string dir = journalDir();
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  hostRemoveLeftovers(dir.c_str(), kTempPrefix);
  std::string temp = dir + "/" + kTempPrefix + std::to_string(getpid()) + "-" +
                     std::to_string(++j.made);
  int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  bool ok = lockFile(fd) && writeAll(fd, std::string(kMagic, sizeof kMagic) + records);
  if (ok && path.empty()) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    path = dir + "/" + std::to_string(getpid()) + "-" + std::to_string(now.tv_sec) + "-" +
           std::to_string(now.tv_nsec) + "-" + std::to_string(j.made) + kSuffix;
    ok = link(temp.c_str(), path.c_str()) == 0;
    unlink(temp.c_str());
  } else if (ok) {
    // A rewrite takes the old file's place in one step.
    ok = rename(temp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    unlink(temp.c_str());
    close(fd);
    return -1;
  }
  return fd;
}

void forgetFile() {
  Journal& j = journal();
  if (j.fd >= 0) close(j.fd);
  j.fd = -1;
  j.path.clear();
  j.bytes = 0;
  j.unsynced = j.dirSynced = j.broken = false;
}

// This process's journal, made at the first change after a commit. A
// forked child leaves its parent's to the parent.
bool ownJournal() {
  Journal& j = journal();
  if (j.fd >= 0 && j.pid != getpid()) forgetFile();
  if (j.fd >= 0) return !j.broken;
  std::string path;
  int fd = makeJournalFile(path, {});
  if (fd < 0) return false;
  j.fd = fd;
  j.pid = getpid();
  j.path = path;
  j.bytes = sizeof kMagic;
  j.unsynced = true;
  j.dirSynced = false;
  j.broken = false;
  return true;
}

void append(const std::string& data) {
  if (!ownJournal()) return;
  Journal& j = journal();
  if (writeAll(j.fd, data)) {
    j.bytes += data.size();
    j.unsynced = true;
    return;
  }
  // A cut record would end the replay there anyway; without it, and with
  // nothing appended after it, the file stays one consistent earlier state.
  if (ftruncate(j.fd, static_cast<off_t>(j.bytes)) == 0) lseek(j.fd, 0, SEEK_END);
  j.broken = true;
}

// Replays a journal's records: the uncommitted items of each locale.
std::vector<JournalLocale> replay(int fd) {
  std::string data;
  char buf[65536];
  lseek(fd, 0, SEEK_SET);
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  std::map<std::u16string, JournalLocale> byKey;
  std::vector<std::u16string> order;
  if (data.size() < sizeof kMagic || memcmp(data.data(), kMagic, sizeof kMagic) != 0) return {};
  auto get16 = [&data](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at]) |
                                 (static_cast<unsigned char>(data[at + 1]) << 8));
  };
  auto get32 = [&get16](size_t at) { return get16(at) | (get16(at + 2) << 16); };
  size_t at = sizeof kMagic;
  while (at + kRecordHead <= data.size()) {
    size_t length = get32(at);
    uint32_t sum = get32(at + 4);
    if (length > data.size() - at - kRecordHead) break;
    std::string payload = data.substr(at + kRecordHead, length);
    if (checksum(payload) != sum || payload.size() < 3) break;
    at += kRecordHead + length;
    char kind = payload[0];
    auto field16 = [&payload](size_t q) {
      return static_cast<uint32_t>(static_cast<unsigned char>(payload[q]) |
                                   (static_cast<unsigned char>(payload[q + 1]) << 8));
    };
    auto field32 = [&field16](size_t q) { return field16(q) | (field16(q + 2) << 16); };
    size_t p = 1;
    if (p + 2 > payload.size()) break;
    size_t units = field16(p);
    p += 2;
    if (p + 2 * units + 8 > payload.size()) break;
    std::u16string name;
    for (size_t k = 0; k < units; ++k) name += static_cast<char16_t>(field16(p + 2 * k));
    p += 2 * units;
    int item = static_cast<int>(field32(p));
    size_t valueUnits = field32(p + 4);
    p += 8;
    if (valueUnits > (payload.size() - p) / 2) break;
    std::u16string value;
    for (size_t k = 0; k < valueUnits; ++k) value += static_cast<char16_t>(field16(p + 2 * k));

    std::u16string key = foldName(name);
    auto found = byKey.find(key);
    if (found == byKey.end()) {
      order.push_back(key);
      found = byKey.emplace(key, JournalLocale{}).first;
    }
    JournalLocale& locale = found->second;
    locale.name = name;
    auto& items = locale.items;
    auto same = [item](const auto& entry) { return entry.first == item; };
    if (kind == 'R') {
      items.clear();
    } else if (kind == 'S') {
      auto it = std::find_if(items.begin(), items.end(), same);
      if (it != items.end())
        it->second = value;
      else
        items.emplace_back(item, value);
    } else if (kind == 'C') {
      items.erase(std::remove_if(items.begin(), items.end(), same), items.end());
    } else {
      break;
    }
  }
  std::vector<JournalLocale> out;
  for (const std::u16string& key : order)
    if (!byKey[key].items.empty()) out.push_back(std::move(byKey[key]));
  return out;
}

// The end of the host's life closes this process's journal. What it holds
// was not committed and stays for a later start.
void closeAtEnd() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Journal& j = journal();
  if (j.fd >= 0 && j.pid == getpid() && j.unsynced) fdatasync(j.fd);
  forgetFile();
  j.handled.clear();
}

[[maybe_unused]] const bool kJournalClosed = hostAtEnd(closeAtEnd);

}  // namespace

void journalItem(const std::u16string& name, int item, const std::u16string& value, bool pending) {
  append(record(pending ? 'S' : 'C', name, item, pending ? value : std::u16string()));
}

void journalForgetLocale(const std::u16string& name) {
  // Nothing to forget before the first change: no file is made for it.
  if (journal().fd < 0) return;
  append(record('R', name, 0, {}));
}

size_t journalBytes() { return journal().fd >= 0 ? journal().bytes : 0; }

void journalRewrite(const std::vector<JournalLocale>& pending) {
  Journal& j = journal();
  if (j.fd >= 0 && j.pid != getpid()) forgetFile();
  if (pending.empty()) {
    if (j.fd >= 0) unlink(j.path.c_str());
    forgetFile();
    return;
  }
  std::string records;
  for (const JournalLocale& locale : pending)
    for (const auto& [item, value] : locale.items) records += record('S', locale.name, item, value);
  std::string path = j.path;
  int fd = makeJournalFile(path, records);
  if (fd < 0) return;  // the old file, if any, still replays to a superset
  if (j.fd >= 0) close(j.fd);
  j.fd = fd;
  j.pid = getpid();
  j.path = path;
  j.bytes = sizeof kMagic + records.size();
  j.unsynced = true;
  j.dirSynced = false;
  j.broken = false;
}

int syncLocaleJournal() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Journal& j = journal();
  if (j.fd < 0 || j.pid != getpid() || !j.unsynced) return kLocaleOk;
  if (fdatasync(j.fd) != 0) return kLocaleStorage;
  if (!j.dirSynced) {
    // A new file's name lasts once its directory is on disk.
    int dir = open(journalDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      j.dirSynced = fsync(dir) == 0;
      close(dir);
    }
  }
  j.unsynced = false;
  return kLocaleOk;
}

int openLeftJournal(LocaleJournal* out) {
  if (!out) return kLocaleBadArgument;
  *out = nullptr;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Journal& j = journal();
  const std::string dir = journalDir();
  for (const std::string& file : hostListDir(dir.c_str())) {
    if (file.size() <= strlen(kSuffix) || file.compare(file.size() - strlen(kSuffix),
                                                       std::string::npos, kSuffix) != 0)
      continue;
    std::string path = dir + "/" + file;
    if (path == j.path || j.handled.count(path)) continue;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Its owner lives, or another start has taken it; or it was replaced
    // since the name was read.
    if (!lockFile(fd) || !stillAt(fd, path)) {
      close(fd);
      continue;
    }
    j.handled.insert(path);
    std::vector<JournalLocale> locales = replay(fd);
    if (locales.empty()) {
      // Nothing uncommitted in it: there is nothing to offer.
      unlink(path.c_str());
      close(fd);
      continue;
    }
    auto* rec = new (std::nothrow) LocaleJournalRec{fd, path, std::move(locales)};
    if (!rec) {
      close(fd);
      return kLocaleNoMemory;
    }
    *out = rec;
    return kLocaleOk;
  }
  return kLocaleNotFound;
}

int queryJournalLocale(LocaleJournal journal, int index, const UniChar** name, int* changes) {
  if (!journal || index < 0) return kLocaleBadArgument;
  if (static_cast<size_t>(index) >= journal->locales.size()) return kLocaleNotFound;
  const JournalLocale& locale = journal->locales[static_cast<size_t>(index)];
  if (name) *name = locale.name.c_str();
  if (changes) *changes = static_cast<int>(locale.items.size());
  return kLocaleOk;
}

int queryJournalChange(LocaleJournal journal, int locale, int index, int* item,
                       const UniChar** value) {
  if (!journal || locale < 0 || index < 0) return kLocaleBadArgument;
  if (static_cast<size_t>(locale) >= journal->locales.size()) return kLocaleNotFound;
  const auto& items = journal->locales[static_cast<size_t>(locale)].items;
  if (static_cast<size_t>(index) >= items.size()) return kLocaleNotFound;
  if (item) *item = items[static_cast<size_t>(index)].first;
  if (value) *value = items[static_cast<size_t>(index)].second.c_str();
  return kLocaleOk;
}

int removeJournal(LocaleJournal journal) {
  if (!journal) return kLocaleBadArgument;
  int rc = kLocaleOk;
  if (stillAt(journal->fd, journal->path) && unlink(journal->path.c_str()) != 0)
    rc = kLocaleStorage;
  close(journal->fd);
  delete journal;
  return rc;
}

int closeJournal(LocaleJournal journal) {
  if (!journal) return kLocaleBadArgument;
  close(journal->fd);
  delete journal;
  return kLocaleOk;
}

int queryUncommittedElsewhere(const UniChar* name, int32_t* held) {
  if (!name || !held) return kLocaleBadArgument;
  *held = 0;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  const std::u16string key = foldName(name);
  const std::string dir = journalDir();
  for (const std::string& file : hostListDir(dir.c_str())) {
    if (file.size() <= strlen(kSuffix) || file.compare(file.size() - strlen(kSuffix),
                                                       std::string::npos, kSuffix) != 0)
      continue;
    std::string path = dir + "/" + file;
    if (path == journal().path) continue;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (lockedByOther(fd)) {
      for (const JournalLocale& locale : replay(fd))
        if (foldName(locale.name) == key) *held = 1;
    }
    close(fd);
    if (*held) break;
  }
  return kLocaleOk;
}
