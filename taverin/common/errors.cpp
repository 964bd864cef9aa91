/*
 * Holds the constant table that turns the place of an error into a message number, the owner of
 * the box and what follows it, with two text helpers beside it. The table's order is checked while
 * compiling, and ErrorEntryOf depends on it because it finds an entry by binary search.
 * ErrorLocationCode makes the printable code and FilledMessage puts values into a message's text;
 * neither reads the table. The functions share no changing state, so they need no set-up and no
 * order of calls. A new entry goes where its code falls in the sequence.
 */
#include "taverin/common/errors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using enum ErrorOwner;
using enum ErrorThen;
using S = ErrorSite;

// One line for every location code, in code order.
constexpr ErrorEntry kErrors[] = {
    {S::BufferAllocation, 3004, Desktop, Fatal},
    {S::StartupConverter, 3003, Desktop, Fatal},
    {S::SystemLocaleList, 3002, Desktop, Fatal},
    {S::UserLocaleList, 3002, Desktop, Fatal},
    {S::LanguageListMissing, 3005, Desktop, Fatal},
    {S::CollationListMissing, 3005, Desktop, Fatal},
    {S::MainWindowCreate, 3005, Desktop, Fatal},
    {S::HelpSetup, 3026, Desktop, RestartClock},
    {S::ContainerCreate, 3005, Client, Fatal},
    {S::LocalePointer, 3005, Client, Fatal},
    {S::DefaultLocaleOpen, 3006, Client, Fatal},
    {S::DefaultLocaleName, 3007, Client, Fatal},
    {S::UserLocaleInsert, 3016, Client, Fatal},
    {S::DefaultLocaleMake, 3016, Client, Fatal},
    {S::MainTitle, 3005, Client, Fatal},
    {S::TabTextsMissing, 3005, Client, Fatal},
    {S::StatusTextsMissing, 3005, Client, Fatal},
    {S::NotebookDialog, 3008, Client, Fatal},
    // A command with nothing selected ends nothing: the user picks an icon
    // and tries again, and no edit is lost.
    {S::DeleteNoSelection, 3011, Caller, RestartClock},
    {S::DeleteCommit, 3009, Caller, RestartClock},
    {S::OpenNoSelection, 3012, Caller, RestartClock},
    {S::OpenLocale, 3006, Caller, Fatal},
    {S::OpenConverter, 3024, Caller, RestartClock},
    {S::OpenBackup, 3023, Caller, RestartClock},
    {S::DefaultNoSelection, 3013, Caller, RestartClock},
    {S::DefaultNational, 3014, Caller, RestartClock},
    {S::DefaultDefaultNational, 3014, Caller, RestartClock},
    {S::DefaultLocaleFile, 3014, Caller, RestartClock},
    {S::JavaNoSelection, 3027, Caller, RestartClock},
    {S::JavaGenerate, 3027, Caller, RestartClock},
    {S::EnterLocale, 3006, Caller, Fatal},
    {S::EnterConverter, 3024, Caller, RestartClock},
    {S::EnterBackup, 3023, Caller, RestartClock},
    {S::RecordNameMemory, 3004, Client, GoOn},
    {S::RecordTextMemory, 3004, Client, GoOn},
    {S::RecordDescription, 3007, Client, GoOn},
    {S::RecordDescriptionMemory, 3004, Client, GoOn},
    {S::DragLocale, 3006, Client, GoOn},
    {S::DragCodepage, 3007, Client, GoOn},
    {S::DragInfo, 3017, Client, GoOn},
    {S::TimeFormatEmpty, 3018, Client, RestartClock},
    {S::TimeFormatEmptyAfterEdit, 3018, Caller, RestartClock},
    {S::TimeWrite, 3009, Caller, RestartClock},
    {S::TimeReopen, 3006, Caller, Fatal},
    {S::MessagesWrite, 3009, Caller, RestartClock},
    {S::MessagesReopen, 3006, Caller, Fatal},
    {S::DateWrite, 3009, Caller, RestartClock},
    {S::DateReopen, 3006, Caller, Fatal},
    {S::MonetaryWrite, 3009, Caller, RestartClock},
    {S::MonetaryReopen, 3006, Caller, Fatal},
    {S::NumericWrite, 3009, Caller, RestartClock},
    {S::NumericReopen, 3006, Caller, Fatal},
    {S::CollationWrite, 3009, Caller, RestartClock},
    {S::CollationReopen, 3006, Caller, Fatal},
    {S::AdvancedWrite, 3019, Caller, RestartClock},
    {S::AdvancedReopen, 3006, Caller, Fatal},
    {S::AdvancedShow, 3006, Caller, Fatal},
    {S::CountryRebase, 3020, Caller, RestartClock},
    {S::CountryRebaseSelf, 3021, Caller, Fatal},
    {S::CountryRebaseOpen, 3006, Caller, Fatal},
    {S::CountryConverter, 3024, Caller, RestartClock},
    {S::CountryWrite, 3009, Caller, RestartClock},
    {S::CountryReopen, 3006, Caller, Fatal},
    {S::NewLocaleBase, 3006, Caller, Fatal},
    // The dialog stays open for another name; the clock must not stay
    // stopped behind it until some later box.
    {S::NewLocaleExists, 3010, Caller, RestartClock},
    {S::NewLocaleRefused, 3021, Caller, RestartClock},
    {S::NewLocaleCommit, 3009, Caller, RestartClock},
    {S::NewLocaleOpen, 3006, Caller, Fatal},
    {S::NewLocaleConverter, 3024, Caller, RestartClock},
    {S::NotebookCommit, 3009, Caller, RestartClock},
    {S::UndoRestore, 3022, Caller, RestartClock},
    {S::UndoOpen, 3006, Caller, Fatal},
    {S::UndoConverter, 3024, Caller, RestartClock},
    {S::UndoBackup, 3023, Caller, RestartClock},
    {S::NewLocaleBackup, 3023, Caller, RestartClock},
    {S::GlibcNoSelection, 3051, Caller, RestartClock},
    {S::GlibcName, 3052, Caller, RestartClock},
    {S::GlibcLocale, 3053, Caller, RestartClock},
    {S::GlibcLocaledef, 3054, Caller, RestartClock},
    {S::GlibcSources, 3055, Caller, RestartClock},
    {S::GlibcWrite, 3056, Caller, RestartClock},
    {S::GlibcCompile, 3057, Caller, RestartClock},
    // The restored changes stay uncommitted, in this process's journal.
    {S::RecoveryCommit, 3009, Client, RestartClock},
    {S::GlibcModifier, 3140, Caller, RestartClock},
    {S::SessionNoSelection, 3133, Caller, RestartClock},
    {S::SessionAllCategories, 3134, Caller, RestartClock},
    {S::SessionNotLoadable, 3135, Caller, RestartClock},
    {S::SessionNotOurs, 3136, Caller, RestartClock},
    {S::SessionPath, 3137, Caller, RestartClock},
    {S::SessionWrite, 3138, Caller, RestartClock},
    {S::SessionSetting, 3139, Caller, RestartClock},
    {S::SessionStop, 3141, Caller, RestartClock},
    {S::IcuNoSelection, 3151, Caller, RestartClock},
    {S::OutsideName, 3152, Caller, RestartClock},
    {S::OutsideLocale, 3153, Caller, RestartClock},
    {S::IcuGenrb, 3154, Caller, RestartClock},
    {S::IcuWrite, 3155, Caller, RestartClock},
    {S::IcuCompile, 3156, Caller, RestartClock},
    {S::JarNoSelection, 3157, Caller, RestartClock},
    {S::JarJdk, 3158, Caller, RestartClock},
    {S::JarWrite, 3159, Caller, RestartClock},
    {S::JarCompile, 3160, Caller, RestartClock},
    {S::LdmlNoSelection, 3178, Caller, RestartClock},
    {S::LdmlLocale, 3179, Caller, RestartClock},
    {S::LdmlWrite, 3180, Caller, RestartClock},
    {S::LdmlRead, 3181, Caller, RestartClock},
    {S::LdmlRefused, 3182, Caller, RestartClock},
    {S::LdmlMalformed, 3183, Caller, RestartClock},
    {S::LdmlName, 3184, Caller, RestartClock},
    {S::LdmlMake, 3185, Caller, RestartClock},
    // The dialog stays open for another name, as after 066.
    {S::NewLocaleNameLength, 3390, Caller, RestartClock},
    {S::NewLocaleNameCharacter, 3391, Caller, RestartClock},
};

// The codes are taken in ranges, so the table may have gaps; it is
// searched by code, and a line out of order or twice would hand a caller
// another place's message.
constexpr bool TableInCodeOrder() {
  // Starting at 0 refuses a first code of 0, as each code must be greater than the one before it.
  int last = 0;
  for (const ErrorEntry& entry : kErrors) {
    // Equal codes fail as well as falling ones: 82 after 82 is refused, while 86 after 82 passes,
    // so gaps are allowed.
    if (static_cast<int>(entry.site) <= last) return false;
    last = static_cast<int>(entry.site);
  }
  return true;
}
// The compiler runs the check, so a misplaced entry stops the build and nothing is left to do at
// run time.
static_assert(TableInCodeOrder(), "one entry per location code, in code order");
// Codes rise strictly from at least 1, so the 82nd entry, at index 81, can be no lower than 82.
// Being exactly 82 proves that none before it was skipped: without the entry for 40, code 86 would
// move up to this index.
static_assert(static_cast<int>(kErrors[81].site) == 82, "codes 1 to 82 have no gap");

}  // namespace

// The result refers to constant storage, so it stays valid until the process ends and the caller
// frees nothing.
const ErrorEntry& ErrorEntryOf(ErrorSite site) {
  // The search yields the first entry whose code is not below the one asked for, which is not yet
  // a match: 83 would land on the entry for 86, and a code above 126 on the end of the table.
  const ErrorEntry* entry =
      std::lower_bound(std::begin(kErrors), std::end(kErrors), site,
                       [](const ErrorEntry& e, ErrorSite s) { return e.site < s; });
  // Every site the enumeration names has its line; were one missing, its
  // box still must not end the program.
  static constexpr ErrorEntry kMissing{ErrorSite::BufferAllocation, 3005, ErrorOwner::Caller,
                                       ErrorThen::RestartClock};
  // The end is tested first because it must not be dereferenced; the comparison then rejects a
  // neighbour found in a gap. The fallback carries the site of code 001, so a caller that needs
  // the place must keep its own argument rather than read it back from the entry.
  return entry != std::end(kErrors) && entry->site == site ? *entry : kMissing;
}

// The number is padded with zeros to three digits, so site 19 gives "TAVERIN 019".
void ErrorLocationCode(ErrorSite site, char* code) {
  // The 12 bytes are eight for the word and its space, three digits and the terminator. The
  // enumeration is stored in eight bits, so no value needs a fourth digit. The cast is required,
  // as a scoped enumeration does not convert to int by itself.
  snprintf(code, 12, "TAVERIN %03d", static_cast<int>(site));
}

// Works in one pass and does not scan inserted values again, so a "%2" inside a value stays as it
// is. The text must not be null; an empty one gives an empty string. The parameter type makes the
// compiler insist on an array of exactly four strings.
std::string FilledMessage(const char* text, const std::string (&values)[4]) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    // Reading one character ahead stays inside the text: after a final "%" it sees the terminator,
    // which is no digit from 1 to 4.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '4') {
      // "%1" takes index 0 and "%4" index 3. Only one digit counts, so "%12" becomes the first
      // value followed by "2".
      out += values[p[1] - '1'];
      // Steps over the digit; the loop's own step passes the other character of the pair.
      ++p;
    } else {
      // Everything else is copied unchanged, including "%5" and both signs of "%%".
      out += *p;
    }
  }
  return out;
}
