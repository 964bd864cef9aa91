// The locale objects and operations of host/locale.h over the system
// catalogue and the user store.
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/locale/locale_internal.h"
#include "host/locale/locale_ldml.h"

// Answers calls on locales by turning a name into shared locale data and reading or copying its
// items. A name passes through resolve, which prefers the user store over the system catalogue,
// and an open locale object then holds on to the data found. The string queries hand out copies
// that the caller frees, while the exported item table also lets callers peek at the stored
// values. Creating, changing and deleting go to the user store, and a separate commit makes them
// last. One recursive lock guards the locale data, its open count and the lookups that must agree
// with a following change.
struct LocaleObjectRec {
  LocaleData data;
};

namespace {

// A high byte of 0xFF in the first unit is the mark and the low byte keeps the character, so
// "de_DE" marked starts with 0xFF64 instead of 0x0064. A null name counts as unmarked.
bool isMarked(const UniChar* name) { return name && (name[0] & 0xFF00) == 0xFF00; }

// Copies at most kMaxLocaleName + 1 units, 31 in all. The one extra unit is what lets callers tell
// a name that is too long from one of exactly 30, without reading further. Null gives an empty
// string.
std::u16string copyName(const UniChar* name) {
  std::u16string s;
  if (!name) return s;
  for (size_t i = 0; name[i] && i <= kMaxLocaleName; ++i) s += name[i];
  return s;
}

// The name of the default locale: what the environment names, without
// codeset and modifier. "C" and "POSIX" (C.UTF-8 too) name no locale of a
// country: they are what a system without a chosen locale reports, and
// give en_US like an environment that names none.
std::u16string defaultLocaleName() {
  // The first variable that yields a name decides. An unset or empty one is passed over, and so is
  // one such as ".UTF-8" that has nothing before the codeset.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(var);
    if (!v || !*v) continue;
    // "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
    std::string cut(v, strcspn(v, ".@"));
    if (cut.empty()) continue;
    if (cut == "C" || cut == "POSIX") break;
    // The name counts only if a user or system locale bears it. Otherwise the loop ends with
    // en_US, and the variables after it are not tried: an unknown LC_ALL hides a valid LANG.
    std::u16string name = toU16(cut);
    if (name.size() <= static_cast<size_t>(kMaxLocaleName) &&
        (findUserLocale(name) || findSystemLocale(name) >= 0))
      return name;
    break;
  }
  return u"en_US";
}

// The data a name designates: a user locale of that name first, else the
// system locale. A marked name (first unit 0xFFxx) designates the system
// locale only; the mark alone, the system locale of the default name. A
// user locale database that cannot be read fails every unmarked name: the
// name may be a user locale in it.
int resolve(const UniChar* raw, LocaleData& out) {
  if (!raw) return kLocaleBadArgument;
  std::u16string name = copyName(raw);
  // copyName stops at 31 units, so this test sees any name over the limit, whatever its real
  // length.
  if (name.size() > static_cast<size_t>(kMaxLocaleName)) return kLocaleBadName;
  bool marked = isMarked(raw);
  // Takes the mark off, so 0xFF64 is 'd' again. A lone 0xFF00 becomes a single NUL unit, which the
  // next line turns into the empty name that stands for the default locale.
  if (marked) name[0] = static_cast<char16_t>(name[0] & 0x00FF);
  if (marked && name == std::u16string(1, u'\0')) name.clear();
  if (name.empty()) name = defaultLocaleName();
  if (!marked) {
    LocaleData d;
    // The lookup succeeds with d left null when there is no such user locale, and only then does
    // the search go on to the system locales. An error from the store ends the search, so an
    // overridden system locale is not taken for the user's own.
    if (int rc = lookUpUserLocale(name, &d); rc != kLocaleOk) return rc;
    if (d) {
      out = std::move(d);
      return kLocaleOk;
    }
  }
  int index = findSystemLocale(name);
  if (index < 0) return kLocaleNotFound;
  out = systemLocaleData(index);
  return kLocaleOk;
}

// 8-bit text in the process code page to UCS-2.
bool fromProcessText(const char* text, std::u16string& out) {
  // With no name for the process code page, ucnv_open gets null and opens ICU's default converter.
  std::string cp = hostCodepageName(hostProcessCodepage());
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(cp.empty() ? nullptr : cp.c_str(), &status);
  if (U_FAILURE(status)) return false;
  size_t len = strlen(text);
  // One unit for each byte and one for the NUL: the 5 bytes of "de_DE" get 6 units and are cut
  // back to 5 below. Text that would need more room makes ICU report an overflow, and the function
  // returns false.
  out.assign(len + 1, u'\0');
  status = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), text,
                            static_cast<int32_t>(len), &status);
  // Closed before the status is looked at, so that a failed conversion does not leak the
  // converter.
  ucnv_close(cnv);
  if (U_FAILURE(status)) return false;
  out.resize(n);
  return true;
}

// Allocates with malloc because callers release the result through freeHostMemory, which calls
// free. Returns null when memory runs out, and callers turn that into kLocaleNoMemory.
UniChar* hostCopy(const std::u16string& s) {
  auto* p = static_cast<UniChar*>(malloc((s.size() + 1) * sizeof(UniChar)));
  if (!p) return nullptr;
  memcpy(p, s.data(), s.size() * sizeof(UniChar));
  p[s.size()] = 0;
  return p;
}

// The one rule of a new user locale's name; the new-locale dialog asks it
// for the reason of a refusal.
int nameRule(const UniChar* name, size_t* at) {
  *at = 0;
  size_t n = 0;
  while (name[n] != 0) ++n;
  // The length rules come first and leave *at at 0, so a name of 31 characters with a blank in it
  // is reported as too long, not for the blank.
  if (n == 0) return kNameRuleEmpty;
  if (n > static_cast<size_t>(kMaxLocaleName)) return kNameRuleLength;
  for (size_t i = 0; i < n; ++i) {
    UniChar c = name[i];
    if (c == u'_' || c == u'-' || c == u'.' || c == u'@') continue;
    // Each UTF-16 unit is tested by itself, so a letter outside the basic plane, which takes two
    // surrogates, is refused at its first half. In "my locale" the blank stops the loop with *at =
    // 2.
    if (U16_IS_SURROGATE(c) || !(u_isalpha(c) || u_isdigit(c))) {
      *at = i;
      return kNameRuleCharacter;
    }
  }
  return 0;
}

// Works on names that copyName has cut to 31 units; these still break the length rule, so cutting
// does not make a long name acceptable.
bool validNewName(const std::u16string& name) {
  size_t at = 0;
  return nameRule(name.c_str(), &at) == 0;
}

// Gives -1 for any name that does not resolve, whatever the error was. An empty name gives the
// identity of the default locale.
int32_t identityOfName(const UniChar* name) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  LocaleData d;
  if (resolve(name, d) != kLocaleOk) return -1;
  return d->identity;
}

int32_t idOfName8(const char* name) {
  if (!name) return -1;
  std::u16string u;
  if (!fromProcessText(name, u)) return -1;
  return identityOfName(u.c_str());
}

// Returns a pointer into the locale's stored value, not a copy, so the caller must not free it. A
// null handle or an unknown item gives an empty string rather than null.
const UniChar* peekItem(LocaleDataHandle data, int item) {
  static const UniChar kEmpty[] = {0};
  int slot = localeItemSlot(item);
  if (!data || slot < 0) return kEmpty;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  return data->value(slot).c_str();
}

// Parses the item's stored text anew at each call; -1 stands for a null handle or an unknown item.
int32_t peekNumber(LocaleDataHandle data, int item) {
  int slot = localeItemSlot(item);
  if (!data || slot < 0) return -1;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  return parseItemNumber(item, data->value(slot));
}

// Replaces a null keyword by "", so callers of the table can use the result as a string without a
// test.
const char* keyword(int item) {
  const char* k = localeItemKeyword(item);
  return k ? k : "";
}

}  // namespace

// Being local, the mutex is built on first use and does not depend on the order of static
// initialisation. It is recursive so that a function holding it can call another one that takes
// it.
std::recursive_mutex& localeLock() {
  static std::recursive_mutex m;
  return m;
}

// The entries are matched to the fields of LocaleItemTable by position; keep both in the same
// order.
const LocaleItemTable localeItemTable = {kItemCount, idOfName8, identityOfName,
                                         peekItem,   peekNumber, keyword};

int openLocale(const UniChar* name, LocaleObject* locale) {
  // When this fault point fires, the call fails as a storage error before it looks at its
  // arguments or touches its output. The other operations with a fault point do the same.
  if (hostFault(FaultPoint::OpenLocale)) return kLocaleStorage;
  if (!locale) return kLocaleBadArgument;
  *locale = nullptr;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  LocaleData data;
  if (int rc = resolve(name, data); rc != kLocaleOk) return rc;
  auto* obj = new (std::nothrow) LocaleObjectRec{data};
  if (!obj) return kLocaleNoMemory;
  // Counted only once the object exists, so a failed open leaves the count alone. The count
  // belongs to the data, which objects of one locale share, and closeLocale takes it back.
  ++data->openCount;
  *locale = obj;
  return kLocaleOk;
}

// Converts the name and leaves the rest to the UCS-2 overload, the check of locale included. Text
// that cannot be converted is a bad name, not a missing locale.
int openLocale(const char* name, LocaleObject* locale) {
  if (!name) return kLocaleBadArgument;
  std::u16string u;
  if (!fromProcessText(name, u)) return kLocaleBadName;
  return openLocale(u.c_str(), locale);
}

int closeLocale(LocaleObject locale) {
  if (!locale) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  // What retired holds is kept until the last object open on this data closes. This must come
  // before the delete, since the data is reached through the object.
  if (--locale->data->openCount == 0) locale->data->retired.clear();
  delete locale;
  return kLocaleOk;
}

// The handle is a bare pointer and keeps nothing alive by itself.
LocaleDataHandle localeDataHandle(LocaleObject locale) {
  return locale ? locale->data.get() : nullptr;
}

int queryLocaleName(LocaleObject locale, UniChar** name) {
  if (hostFault(FaultPoint::QueryLocaleName)) return kLocaleStorage;
  if (!locale || !name) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  *name = hostCopy(locale->data->name);
  return *name ? kLocaleOk : kLocaleNoMemory;
}

int queryLocaleItem(LocaleObject locale, int item, UniChar** value) {
  if (hostFault(FaultPoint::QueryLocaleItem)) return kLocaleStorage;
  if (!locale || !value) return kLocaleBadArgument;
  // The item number is checked before the lock is taken, and a bad one leaves *value as it was.
  int slot = localeItemSlot(item);
  if (slot < 0) return kLocaleBadItem;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  *value = hostCopy(locale->data->value(slot));
  return *value ? kLocaleOk : kLocaleNoMemory;
}

int queryLocaleValue(LocaleObject locale, int item, int32_t* value) {
  if (!locale || !value) return kLocaleBadArgument;
  int slot = localeItemSlot(item);
  if (slot < 0) return kLocaleBadItem;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  *value = parseItemNumber(item, locale->data->value(slot));
  return kLocaleOk;
}

int queryLocaleConventions(LocaleObject locale, LocaleConventions** conventions) {
  if (!locale || !conventions) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  const LocaleDataRec& d = *locale->data;
  // Zeroed memory leaves unset fields at 0, and the record can be handed to freeLocaleConventions
  // at any stage.
  auto* c = static_cast<LocaleConventions*>(calloc(1, sizeof(LocaleConventions)));
  if (!c) return kLocaleNoMemory;
  // Joins the two group sizes into one string, the second only when it differs from the first: "3"
  // and "2" give "32", while "3" and "3" give "3". An empty first size leaves no grouping at all.
  std::u16string grouping = d.value(68);
  if (!grouping.empty() && !d.value(69).empty() && d.value(69) != grouping)
    grouping += d.value(69);
  c->decimalPoint = hostCopy(d.value(44));
  c->thousandsSep = hostCopy(d.value(45));
  c->grouping = hostCopy(grouping);
  c->intlCurrencySymbol = hostCopy(d.value(87));
  c->currencySymbol = hostCopy(d.value(48));
  c->monDecimalPoint = hostCopy(d.value(66));
  c->monThousandsSep = hostCopy(d.value(67));
  c->monGrouping = hostCopy(grouping);
  c->positiveSign = hostCopy(d.value(92));
  c->negativeSign = hostCopy(d.value(93));
  // Holds the digit count to -1..99, so that it fits 16 bits: 150 becomes 99 and -7 becomes -1.
  auto clamp16 = [](int32_t v) { return static_cast<int16_t>(v < -1 ? -1 : v > 99 ? 99 : v); };
  c->fracDigits = clamp16(parseItemNumber(76, d.value(76)));
  c->intlFracDigits = c->fracDigits;
  // Symbol position, blank and sign position of the two currency formats,
  // in the C library's terms (sign position 0 = parentheses, 1 = before
  // all, 2 = after all, 3 = before the symbol, 4 = after the symbol).
  int32_t pos = parseItemNumber(75, d.value(75));
  // Items 0 and 2 put the symbol first, and 2 and 3 add a blank. So 3 means symbol after the
  // amount with a blank between, giving pCsPrecedes 0 and pSepBySpace 1.
  c->pCsPrecedes = pos == 0 || pos == 2;
  c->pSepBySpace = pos == 2 || pos == 3;
  c->pSignPosn = 1;
  // Each row holds symbol first, blank and sign position for one value of item 83. Row 8, {0, 1,
  // 1}, is the symbol after the amount, a blank, and the sign before all.
  static const int16_t kNeg[16][3] = {{1, 0, 0}, {1, 0, 1}, {1, 0, 4}, {1, 0, 2}, {0, 0, 0}, {0, 0, 1},
                                      {0, 0, 3}, {0, 0, 2}, {0, 1, 1}, {1, 1, 1}, {0, 1, 2}, {1, 1, 2},
                                      {1, 2, 4}, {0, 2, 3}, {1, 1, 0}, {0, 1, 0}};
  int32_t neg = parseItemNumber(83, d.value(83));
  // The table has 16 rows, so a value outside 0..15 must not index it; row 1 takes its place, with
  // the symbol first, no blank and the sign before all.
  if (neg < 0 || neg > 15) neg = 1;
  c->nCsPrecedes = kNeg[neg][0];
  c->nSepBySpace = kNeg[neg][1];
  c->nSignPosn = kNeg[neg][2];
  UniChar* strings[] = {c->decimalPoint,    c->thousandsSep,    c->grouping,     c->intlCurrencySymbol,
                        c->currencySymbol,  c->monDecimalPoint, c->monThousandsSep, c->monGrouping,
                        c->positiveSign,    c->negativeSign};
  // The copies are checked together here rather than one by one. If any failed, the whole record
  // is freed and *conventions is not set.
  for (UniChar* s : strings) {
    if (!s) {
      freeLocaleConventions(c);
      return kLocaleNoMemory;
    }
  }
  *conventions = c;
  return kLocaleOk;
}

// Accepts a partly filled record, because free ignores null pointers. The strings must go before
// the record that points to them.
int freeLocaleConventions(LocaleConventions* c) {
  if (!c) return kLocaleBadArgument;
  for (UniChar* s : {c->decimalPoint, c->thousandsSep, c->grouping, c->intlCurrencySymbol,
                     c->currencySymbol, c->monDecimalPoint, c->monThousandsSep, c->monGrouping,
                     c->positiveSign, c->negativeSign})
    free(s);
  free(c);
  return kLocaleOk;
}

int listLocales(int kind, UniChar* buffer, size_t capacity, size_t* needed) {
  if (hostFault(FaultPoint::ListLocales)) return kLocaleStorage;
  if (kind != kSystemLocales && kind != kUserLocales) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  std::vector<std::u16string> names;
  if (kind == kSystemLocales) {
    for (const SystemLocale& s : systemLocales()) names.push_back(toU16(s.name));
  } else {
    names = userLocaleNames();
    // An unreadable database is reported as an error instead of passing for an empty list, and
    // *needed is then not set.
    if (int rc = userStoreState(nullptr); rc != kLocaleOk) return rc;
  }
  // Starts at 1 for the empty name that ends the list. "de_DE" and "fr_FR" take 6 units each, so
  // the total is 13.
  size_t total = 1;
  for (const auto& n : names) total += n.size() + 1;
  // Stored on success too. A call with a null buffer therefore serves to ask for the size, and it
  // returns kLocaleBufferTooSmall.
  if (needed) *needed = total;
  if (!buffer || capacity < total) return kLocaleBufferTooSmall;
  UniChar* p = buffer;
  for (const auto& n : names) {
    memcpy(p, n.data(), n.size() * sizeof(UniChar));
    p += n.size();
    *p++ = 0;
  }
  *p = 0;
  return kLocaleOk;
}

int queryUserLocaleLabels(int item1, int item2, UniChar** labels) {
  if (hostFault(FaultPoint::QueryUserLocaleLabels)) return kLocaleStorage;
  if (!labels) return kLocaleBadArgument;
  *labels = nullptr;
  // Slot 0 is refused here along with unknown items, although queryLocaleItem lets it through.
  if (localeItemSlot(item1) <= 0 || localeItemSlot(item2) <= 0) return kLocaleBadItem;
  std::vector<UserLocaleLabel> list;
  if (!userLocaleLabels(item1, item2, list)) return kLocaleStorage;
  size_t total = 1;
  // The 3 stands for the NULs after the name and the two values. The writing loop below has no
  // bounds check, so it must write exactly what is counted here.
  for (const auto& l : list) total += l.name.size() + l.first.size() + l.second.size() + 3;
  auto* out = static_cast<UniChar*>(malloc(total * sizeof(UniChar)));
  if (!out) return kLocaleNoMemory;
  UniChar* p = out;
  for (const auto& l : list) {
    for (const std::u16string* s : {&l.name, &l.first, &l.second}) {
      memcpy(p, s->data(), s->size() * sizeof(UniChar));
      p += s->size();
      *p++ = 0;
    }
  }
  *p = 0;
  *labels = out;
  return kLocaleOk;
}

int makeUserLocale(const UniChar* newName, const UniChar* sourceName) {
  if (hostFault(FaultPoint::MakeUserLocale)) return kLocaleStorage;
  if (!newName || !sourceName) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  std::u16string name = copyName(newName);
  // A bad new name and a source that does not resolve give the same result, kLocaleRefuseName;
  // checkUserLocaleName tells the reason for the name.
  if (!validNewName(name)) return kLocaleRefuseName;
  LocaleData source;
  if (resolve(sourceName, source) != kLocaleOk) return kLocaleRefuseName;
  int32_t identity;
  int sys = findSystemLocale(name);
  if (sys >= 0) {
    // A user locale named like a system locale overrides it, so it can only
    // come from that locale.
    identity = systemIdentity(sys);
    // Comparing identities, not names, lets the source be the system locale itself or a user
    // locale that already overrides it. Making "de_DE" from "fr_FR" is refused.
    if (source->identity != identity) return kLocaleRefuseSystem;
  } else {
    identity = userIdentity(name);
  }
  std::array<std::u16string, kSlotCount> values;
  // Slot 0 is not copied and stays empty; items start at slot 1. The values are copies, so later
  // changes to the source do not reach the new locale.
  for (int s = 1; s < kSlotCount; ++s) values[s] = source->value(s);
  return storeUserLocale(name, identity, std::move(values));
}

// Like makeUserLocale, but the values are derived from a CLDR record instead of copied from an
// existing locale. The lock is held from the check for an existing name to the store, so no other
// thread holding it can add the name in between.
int makeUserLocaleOfRecord(const UniChar* newName, const LocaleCldrRecord& record) {
  if (hostFault(FaultPoint::MakeUserLocale)) return kLocaleStorage;
  if (!newName) return kLocaleBadArgument;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  std::u16string name = copyName(newName);
  // A new locale never replaces one of the user's.
  if (!validNewName(name) || findUserLocale(name)) return kLocaleRefuseName;
  int32_t identity;
  int sys = findSystemLocale(name);
  if (sys >= 0) {
    // A name that belongs to a system locale is accepted only with that locale's own record; both
    // names are folded before they are compared.
    if (foldName(name) != foldName(toU16(record.name))) return kLocaleRefuseSystem;
    identity = systemIdentity(sys);
  } else {
    identity = userIdentity(name);
  }
  std::array<std::u16string, kSlotCount> values;
  deriveItems(record, values);
  return storeUserLocale(name, identity, std::move(values));
}

int setUserLocaleItem(const UniChar* name, int item, int type, const void* value) {
  if (hostFault(FaultPoint::SetUserLocaleItem)) return kLocaleStorage;
  if (!name) return kLocaleBadArgument;
  std::u16string n = copyName(name);
  if (n.size() > static_cast<size_t>(kMaxLocaleName)) return kLocaleBadName;
  int slot = localeItemSlot(item);
  if (slot < 0) return kLocaleBadItem;
  if (type != kItemNumber && type != kItemString8 && type != kItemUcs) return kLocaleBadType;
  if (!value) return kLocaleBadArgument;
  std::u16string text;
  if (type == kItemNumber) {
    // value must point to an int32_t for this type, to a NUL-terminated 8-bit string for
    // kItemString8 and to NUL-terminated units for kItemUcs. Nothing here can check that it does.
    int32_t v = *static_cast<const int32_t*>(value);
    char buf[16];
    // The identifier keeps its hexadecimal form.
    if (localeItemKind(item) == LocaleItemKind::Hex)
      snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
    else
      snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    // Numbers are stored as text like the other types: 1031 becomes "0407" for a hexadecimal item
    // and "1031" for a decimal one.
    text = toU16(buf);
  } else if (type == kItemString8) {
    if (!fromProcessText(static_cast<const char*>(value), text)) return kLocaleBadArgument;
  } else {
    text = static_cast<const UniChar*>(value);
  }
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  // Done under the lock, because finding the default name looks into the user locales.
  if (n.empty()) n = defaultLocaleName();
  return setUserValue(n, slot, text);
}

int deleteUserLocale(const UniChar* name) {
  if (hostFault(FaultPoint::DeleteUserLocale)) return kLocaleStorage;
  if (!name) return kLocaleBadArgument;
  // The cut copy is enough to refuse a long name; without the length check, the first 31 units
  // could be taken for the whole name.
  std::u16string n = copyName(name);
  if (n.size() > static_cast<size_t>(kMaxLocaleName)) return kLocaleBadName;
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  if (n.empty()) n = defaultLocaleName();
  return removeUserLocale(n);
}

int commitUserLocales() {
  if (hostFault(FaultPoint::CommitUserLocales)) return kLocaleStorage;
  return commitUserStore();
}

// Frees single blocks such as names and values. A conventions record needs freeLocaleConventions,
// since its strings are separate blocks.
void freeHostMemory(void* memory) { free(memory); }

namespace {

// A language or region code: ASCII letters (or digits, for regions) only.
bool codeText(const UniChar* code, std::string& out, bool region) {
  out.clear();
  if (!code) return false;
  for (size_t i = 0; code[i]; ++i) {
    UniChar c = code[i];
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    bool digit = c >= u'0' && c <= u'9';
    if (!(letter || (region && digit)) || i >= 8) return false;
    out += static_cast<char>(c);
  }
  return out.size() >= 2;
}

int displayName(const UniChar* code, const UniChar* language, UniChar** name, bool region) {
  if (!name) return kLocaleBadArgument;
  *name = nullptr;
  std::string c, lang;
  if (!codeText(code, c, region)) return kLocaleNotFound;
  // The display language may be a whole locale name ("de_DE").
  if (language && *language) {
    for (size_t i = 0; language[i]; ++i) {
      UniChar u = language[i];
      bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                u == u'_' || u == u'-';
      if (!ok || i >= kMaxLocaleName) return kLocaleNotFound;
      lang += static_cast<char>(u);
    }
  }
  // ICU takes the country from a whole locale name, so "DE" is passed as "und_DE", with an
  // undetermined language.
  std::string id = region ? "und_" + c : c;
  // Holds names of up to 255 units and their NUL. At exactly 256 ICU only warns that the NUL is
  // missing, which is why the length is tested as well as the status.
  UChar buf[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t len = region ? uloc_getDisplayCountry(id.c_str(), lang.c_str(), buf, 256, &status)
                       : uloc_getDisplayLanguage(id.c_str(), lang.c_str(), buf, 256, &status);
  // ICU answers an unknown code with the code itself.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || len <= 0 || len >= 256)
    return kLocaleNotFound;
  std::u16string s(buf, buf + len);
  if (s == toU16(c)) return kLocaleNotFound;
  *name = hostCopy(s);
  return *name ? kLocaleOk : kLocaleNoMemory;
}

}  // namespace

int queryLanguageName(const UniChar* code, const UniChar* language, UniChar** name) {
  return displayName(code, language, name, false);
}

int queryCountryName(const UniChar* code, const UniChar* language, UniChar** name) {
  return displayName(code, language, name, true);
}

int queryCurrencyName(const UniChar* code, const UniChar* language, UniChar** name) {
  if (!name) return kLocaleBadArgument;
  *name = nullptr;
  if (!code) return kLocaleBadArgument;
  UChar iso[4] = {0, 0, 0, 0};
  // A code shorter than three letters stops at its NUL, which is no letter, so code[3] is read
  // only after three letters were found. "eur" becomes "EUR".
  for (int i = 0; i < 3; ++i) {
    UniChar c = code[i];
    if (c >= u'a' && c <= u'z') c = static_cast<UniChar>(c - u'a' + u'A');
    if (c < u'A' || c > u'Z') return kLocaleNotFound;
    iso[i] = c;
  }
  if (code[3] != 0) return kLocaleNotFound;
  std::string lang;
  if (language) {
    for (size_t i = 0; language[i] && i < kMaxLocaleName; ++i) {
      UniChar u = language[i];
      if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
            u == u'_'))
        return kLocaleNotFound;
      lang += static_cast<char>(u);
    }
  }
  // A code that ICU holds no dates of tender for was never a currency.
  UErrorCode status = U_ZERO_ERROR;
  // The widest range of dates asks whether the currency was in use at any time, so currencies
  // since withdrawn still have a name.
  if (!ucurr_isAvailable(iso, U_DATE_MIN, U_DATE_MAX, &status) || U_FAILURE(status))
    return kLocaleNotFound;
  UBool choice = false;
  int32_t length = 0;
  status = U_ZERO_ERROR;
  // ICU owns the text it returns, so the caller gets a copy that freeHostMemory can release.
  const UChar* text = ucurr_getName(iso, lang.c_str(), UCURR_LONG_NAME, &choice, &length, &status);
  if (U_FAILURE(status) || text == nullptr || length <= 0) return kLocaleNotFound;
  *name = hostCopy(std::u16string(text, text + length));
  return *name ? kLocaleOk : kLocaleNoMemory;
}

int checkUserLocaleName(const UniChar* name, int* why, size_t* at) {
  size_t where = 0;
  // A null name is reported as an empty one. Both outputs are optional, and for a good name both
  // are set to 0.
  int rule = name ? nameRule(name, &where) : kNameRuleEmpty;
  if (why) *why = rule;
  if (at) *at = where;
  return rule == 0 ? kLocaleOk : kLocaleRefuseName;
}
