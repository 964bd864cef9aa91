// Restoring the edits of a window that ended before it saved them (killed,
// or ended at an error): the host kept each edit in a recovery journal. At
// the next start every locale in such a journal is offered back; what the
// user takes is set item by item, as the pages set it, and saved.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

std::string Shown(const UniChar* text) {
  char converted[kNameUnits * 4] = "";
  ConvertFromUni(displayConverter, text, converted, sizeof converted,
                 static_cast<int>(uniStrlen(text)), ReorderFlag(), nullptr);
  return converted;
}

bool AskRestore(const UniChar* name, int changes) {
  char text[1024];
  size_t length = hostLoadString(hmodMRI, kStrRestoreChanges, text, sizeof text);
  text[length] = '\0';
  const std::string values[2] = {Shown(name), std::to_string(changes)};
  std::string shown;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      shown += values[p[1] - '1'];
      ++p;
    } else {
      shown += *p;
    }
  }
  return hostMessageBox(hostDesktop(), hwndClient, shown.c_str(), "", kStrRestoreChanges,
                        kMbYesNo | kMbHelp | kMbQuery | kMbMoveable | kMbApplModal) == kMbidYes;
}

bool InContainer(const UniChar* name) {
  std::string shown = Shown(name);
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && shown == r->iconText) return true;
  return false;
}

// The journal's items of one locale into the user locale of that name. A
// locale that is no user locale (any more) is made again first, from the
// system locale of its name or else from "C".
void RestoreLocale(LocaleJournal journal, int index, const UniChar* name) {
  int item = 0;
  const UniChar* value = nullptr;
  for (int k = 0; queryJournalChange(journal, index, k, &item, &value) == kLocaleOk; ++k) {
    int rc = setUserLocaleItem(name, item, kItemUcs, value);
    if (rc == kLocaleNotUser && (makeUserLocale(name, name) == kLocaleOk ||
                                 makeUserLocale(name, u"C") == kLocaleOk))
      rc = setUserLocaleItem(name, item, kItemUcs, value);
    (void)rc;
  }
}

}  // namespace

void OfferLeftChanges() {
  LocaleJournal journal = nullptr;
  while (openLeftJournal(&journal) == kLocaleOk) {
    bool restored = false;
    const UniChar* name = nullptr;
    int changes = 0;
    for (int i = 0; queryJournalLocale(journal, i, &name, &changes) == kLocaleOk; ++i) {
      if (changes == 0 || !AskRestore(name, changes)) continue;
      RestoreLocale(journal, i, name);
      restored = true;
      if (!InContainer(name) && InsertRecord(name) == 0) {
        hostCnrArrange(hwndCnr);
        hostCnrInvalidate(hwndCnr, nullptr);
      }
    }
    if (restored && CommitUserLocalesAsking(hwndClient) != kLocaleOk) {
      // They stay uncommitted in this process, and its own journal holds
      // them once it is on disk: the old one is not needed for them.
      ReportError(ErrorSite::RecoveryCommit, hwndClient);
      syncLocaleJournal();
    }
    removeJournal(journal);
  }
}
