// Saving a locale as an LDML file and making a user locale from one.
#include <strings.h>

#include <cstring>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/text/text.h"
#include "taverin/export/ldml.h"

namespace {

// Turns a stored locale into LDML text on disk, and an LDML file into a committed user locale.
// Saving opens the locale, copies its items into numbered slots, closes it, then builds the text
// and writes it in one call. Importing parses the file into a record, settles a name, makes the
// locale from the record and commits it. Both return 0 or 1 and put the reason for a failure, with
// whatever could not be carried or held, in the caller's result, which may be null.
constexpr int kAlternateItems[] = {
#define LDML_FILE_ALTERNATE(number, name, kind, rule, cldr) number,
    LOCALE_ITEM_ALTERNATES(LDML_FILE_ALTERNATE)
#undef LDML_FILE_ALTERNATE
};

bool FromUtf8(const std::string& s, std::u16string& out) { return uniFromUtf8(s, out); }

std::string ToUtf8(const std::u16string& s) { return uniToUtf8(s); }

// Items 1 to kItemCount go to the slot of their own number; the alternates follow in list order
// from slot kItemCount + 1. The first item that fails ends the read, so values is complete only
// when this returns true.
bool ReadAll(LocaleObject locale, LocaleItemValues& values) {
  auto read = [&](int item, int slotIndex) {
    UniChar* v = nullptr;
    if (queryLocaleItem(locale, item, &v) != kLocaleOk || v == nullptr) return false;
    values[slotIndex] = v;
    freeHostMemory(v);
    return true;
  };
  for (int item = 1; item <= kItemCount; ++item)
    if (!read(item, item)) return false;
  for (size_t k = 0; k < std::size(kAlternateItems); ++k)
    if (!read(kAlternateItems[k], kItemCount + 1 + static_cast<int>(k))) return false;
  return true;
}

// Compares names without regard to case for A to Z only; other letters must match exactly. A list
// that cannot be read counts as no match.
bool IsUserLocale(const std::u16string& name) {
  size_t needed = 0;
  listLocales(kUserLocales, nullptr, 0, &needed);
  // The list is names that each end in a zero, closed by an empty one. The extra zero unit ends
  // the walk below even when needed stays 0.
  std::u16string buffer(needed + 1, u'\0');
  if (listLocales(kUserLocales, buffer.data(), buffer.size()) != kLocaleOk) return false;
  for (const char16_t* p = buffer.c_str(); *p; p += std::char_traits<char16_t>::length(p) + 1) {
    std::u16string other = p;
    if (other.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      char16_t a = name[i], b = other[i];
      if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
      if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
      same = a == b;
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

int SaveLdmlFile(const char* name, const char* path, bool delta, bool replace,
                 LdmlExport* result) {
  LdmlExport local;
  LdmlExport& r = result ? *result : local;
  // Clears what an earlier call left, since a caller told Exists may call again with the same
  // result and replace set.
  r = LdmlExport{};
  r.path = path ? path : "";
  r.name = name ? name : "";
  if (r.path.empty()) {
    r.result = LdmlResult::NoPath;
    return 1;
  }
  LocaleObject locale = nullptr;
  if (openLocale(r.name.c_str(), &locale) != kLocaleOk) {
    r.result = LdmlResult::NoLocale;
    return 1;
  }
  LocaleItemValues values;
  UniChar* own = nullptr;
  // Short-circuits: if an item fails, the name is not asked for and own stays null, which the next
  // two lines allow for.
  bool read = ReadAll(locale, values) && queryLocaleName(locale, &own) == kLocaleOk && own;
  std::u16string localeName = own ? std::u16string(own) : u"";
  if (own) freeHostMemory(own);
  closeLocale(locale);
  if (!read) {
    r.result = LdmlResult::NoLocale;
    return 1;
  }
  // Only the part before the first blank is the name used for the identity and reported back.
  if (size_t blank = localeName.find(u' '); blank != std::u16string::npos) localeName.resize(blank);
  r.name = ToUtf8(localeName);

  LdmlIdentity identity = LdmlIdentityOf(localeName, values[slot::LocaleName]);
  LocaleCldrRecord parent;
  localeLdmlParent(identity, parent);
  std::string text = LdmlTextOf(values, identity, parent, delta, &r.notCarried);
  uint32_t rc = hostWriteNewFile(r.path.c_str(), text.data(), text.size(), replace, &r.error);
  // Kept apart from other write errors so that a caller can ask the user and call again with
  // replace set.
  if (rc == kKernelFileExists) {
    r.result = LdmlResult::Exists;
    return 1;
  }
  if (rc != kKernelOk) {
    r.result = LdmlResult::WriteFailed;
    return 1;
  }
  return 0;
}

// Takes the identity's variant, else the file name without folder and ".xml", and numbers it until
// it is free: "/tmp/My Loc.xml" gives "My_Loc", then "My_Loc_2", "My_Loc_3".
std::string LdmlSuggestedName(const LdmlIdentity& identity, const std::string& recordName,
                              const char* path) {
  std::string stem = identity.variant;
  if (stem.empty() && path) {
    const char* slash = strrchr(path, '/');
    stem = slash ? slash + 1 : path;
    if (stem.size() > 4 && strcasecmp(stem.c_str() + stem.size() - 4, ".xml") == 0)
      stem.resize(stem.size() - 4);
  }
  // Only what a locale name may hold.
  std::string clean;
  for (unsigned char c : stem) {
    bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || c == '.' || c == '@';
    // Bytes from 0x80 up pass unchanged, because replacing part of a UTF-8 sequence would make the
    // conversion below fail.
    clean += ascii || c >= 0x80 ? static_cast<char>(c) : '_';
  }
  std::u16string base;
  if (!FromUtf8(clean, base) || base.empty()) base = u"ldml";
  // Leaves room for the longest suffix: 26 units and "_999" make 30.
  if (base.size() > 26) base.resize(26);
  std::u16string ownName;
  FromUtf8(recordName, ownName);
  std::u16string name = base;
  for (int n = 2; n < 1000; ++n) {
    LocaleObject system = nullptr;
    // The marked name asks for the system locale only (system names are
    // ASCII).
    std::u16string marked = name;
    bool otherSystem = false;
    if (marked[0] < 0x80) {
      // Sets the high byte as the mark: "d", U+0064, becomes U+FF64.
      marked[0] = static_cast<char16_t>(marked[0] | 0xFF00);
      otherSystem = openLocale(marked.c_str(), &system) == kLocaleOk;
    }
    if (system) closeLocale(system);
    // A system locale with the record's own name does not count as taken, so that name gets no
    // number on its account.
    if (otherSystem && strcasecmp(ToUtf8(name).c_str(), recordName.c_str()) == 0) otherSystem = false;
    if (!otherSystem && !IsUserLocale(name)) break;
    name = base + u"_";
    for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
  }
  return ToUtf8(name);
}

int MakeLocaleFromLdml(const char* path, const std::string& name, LdmlImport* result) {
  LdmlImport local;
  LdmlImport& r = result ? *result : local;
  r = LdmlImport{};
  r.path = path ? path : "";
  if (r.path.empty()) {
    r.result = LdmlResult::NoPath;
    return 1;
  }
  LocaleCldrRecord record;
  LdmlReport report;
  if (localeReadLdmlFile(r.path.c_str(), record, report) != 0) {
    switch (report.problem) {
      case LdmlProblem::Unreadable: r.result = LdmlResult::Unreadable; break;
      case LdmlProblem::Refused: r.result = LdmlResult::Refused; break;
      default: r.result = LdmlResult::Malformed; break;
    }
    // A line number of 0 or less means the problem has no place in the file, so the message stands
    // alone.
    r.error = report.line > 0 ? "line " + std::to_string(report.line) + ": " + report.message
                              : report.message;
    return 1;
  }
  r.notHeld = report.notHeld;
  // Stored before the checks below, so that a BadName result still carries the name that was
  // refused.
  r.name = name.empty() ? LdmlSuggestedName(report.identity, record.name, r.path.c_str()) : name;
  std::u16string wide;
  // The length is counted in UTF-16 units after conversion, not in the bytes of the UTF-8 name.
  if (!FromUtf8(r.name, wide) || wide.empty() || wide.size() > static_cast<size_t>(kMaxLocaleName)) {
    r.result = LdmlResult::BadName;
    return 1;
  }
  int rc = makeUserLocaleOfRecord(wide.c_str(), record);
  // Refusals that another name could cure are told apart from failures to make the locale, which
  // become MakeFailed.
  if (rc == kLocaleRefuseName || rc == kLocaleRefuseSystem) {
    r.result = LdmlResult::BadName;
    return 1;
  }
  if (rc != kLocaleOk) {
    r.result = LdmlResult::MakeFailed;
    return 1;
  }
  if (commitUserLocales() != kLocaleOk) {
    // Nothing is left made, not even in this process.
    deleteUserLocale(wide.c_str());
    r.result = LdmlResult::MakeFailed;
    return 1;
  }
  return 0;
}

const char* LdmlResultText(LdmlResult result) {
  switch (result) {
    case LdmlResult::Done: return "done";
    case LdmlResult::NoLocale: return "the locale cannot be opened; nothing written";
    case LdmlResult::NoPath: return "no file named";
    case LdmlResult::Exists: return "the file exists and is not replaced; nothing written";
    case LdmlResult::WriteFailed: return "the file cannot be written; nothing written";
    case LdmlResult::Unreadable: return "the file cannot be read; no locale made";
    case LdmlResult::Refused: return "the file is refused; no locale made";
    case LdmlResult::Malformed: return "the file is not a readable LDML locale; no locale made";
    case LdmlResult::BadName:
      return "the name is not valid, or a locale has it already; no locale made";
    case LdmlResult::MakeFailed: return "the user locale cannot be stored; no locale made";
  }
  return "";
}
