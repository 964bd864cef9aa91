// The new-locale dialog: a user locale made as a copy of the selected one.
#include <cstring>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/convert/convert.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/locnote/notebook.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr uint32_t kNameField = 200;
constexpr uint32_t kCmdCreate = 400;
constexpr uint32_t kCmdCancel = 401;

void EnableBaseList(bool enable) {
  if (hwndCountryWin != nullptr) hostEnableItem(hwndCountryWin, kIdBaseLocaleList, enable);
}

// True when the new name designates a locale already in the container.
bool NameInContainer(const UniChar* newName) {
  for (ContainerRecord* record = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst);
       record != nullptr; record = hostCnrQueryRecord(hwndCnr, record, kCnrNext)) {
    LocaleObject existing = nullptr;
    if (openLocale(record->iconText != nullptr ? record->iconText : "", &existing) != kLocaleOk)
      continue;
    LocaleObject wanted = nullptr;
    if (openLocale(newName, &wanted) != kLocaleOk) {
      // The name designates no locale at all.
      closeLocale(existing);
      return false;
    }
    bool same = localeDataHandle(existing) == localeDataHandle(wanted);
    closeLocale(wanted);
    closeLocale(existing);
    if (same) return true;
  }
  return false;
}

// The longest text the name field takes: more than a name may have, so
// that a longer name is refused with its reason rather than cut.
constexpr size_t kTypedLimit = 255;

// Whether the typed name keeps the host's rule of names; the box of the
// rule it breaks otherwise.
bool NameKeepsTheRule(HWIN dialog, const UniChar* name) {
  int rule = 0;
  size_t at = 0;
  if (checkUserLocaleName(name, &rule, &at) == kLocaleOk) return true;
  ReportError(rule == kNameRuleLength ? ErrorSite::NewLocaleNameLength
                                      : ErrorSite::NewLocaleNameCharacter,
              dialog);
  return false;
}

void CreateLocale(HWIN dialog) {
  char typed[kTypedLimit * 4 + 1] = "";
  hostQueryItemText(dialog, kNameField, typed, sizeof typed);
  if (typed[0] == '\0') return;
  UniChar wholeName[kTypedLimit + 1];
  wholeName[0] = 0;
  ConvertToUni(displayConverter, wholeName, typed, static_cast<int>(kTypedLimit + 1),
               static_cast<int>(strlen(typed)) + 1, ReorderFlag());
  wholeName[kTypedLimit] = 0;
  if (!NameKeepsTheRule(dialog, wholeName)) return;

  // The base is the selected locale; with none selected, the default one.
  ContainerRecord* base = getContainerRecord();
  const char* baseName = base != nullptr && base->iconText != nullptr ? base->iconText : "";
  LocaleObject baseLocale = nullptr;
  if (openLocale(baseName, &baseLocale) != kLocaleOk) {
    ReportError(ErrorSite::NewLocaleBase, dialog);
  }
  UniChar* sourceName = nullptr;
  if (queryLocaleItem(baseLocale, LocaleName, &sourceName) != kLocaleOk) sourceName = nullptr;
  UniChar baseUcs[kNameUnits];
  ConvertToUni(displayConverter, baseUcs, baseName, kNameUnits,
               static_cast<int>(strlen(baseName)) + 1, ReorderFlag());
  baseUcs[kNameUnits - 1] = 0;
  // Item 100 names the base the selected locale was made from; it decides
  // the base list below.
  const UniChar* source = sourceName != nullptr ? sourceName : baseUcs;

  // At most 30 characters now: the rule was kept.
  UniChar newName[kNameUnits];
  uniStrncpy(newName, wholeName, kNameUnits - 1);
  newName[kNameUnits - 1] = 0;

  auto release = [&] {
    if (baseLocale != nullptr) closeLocale(baseLocale);
    baseLocale = nullptr;
    if (sourceName != nullptr) freeHostMemory(sourceName);
    sourceName = nullptr;
  };

  if (NameInContainer(newName)) {
    release();
    ReportError(ErrorSite::NewLocaleExists, dialog);
    return;
  }

  // The base list is the notebook's: it must be there to be enabled or not.
  CreateNotebook();
  // A copy of the selected locale with its edits; its base comes along.
  int rc = makeUserLocale(newName, baseUcs);
  EnableBaseList(true);
  if (rc == kLocaleOk &&
      localeItemTable.localeIdOfUcsName(source) == localeItemTable.localeIdOfUcsName(newName))
    EnableBaseList(false);
  if (rc == kLocaleRefuseSystem) {
    // A system locale's name: the user locale is made from that locale itself.
    rc = makeUserLocale(newName, newName);
    if (rc == kLocaleOk) EnableBaseList(false);
  }
  // Any refusal leaves no locale to open; the user corrects the name.
  if (rc != kLocaleOk) {
    release();
    ReportError(ErrorSite::NewLocaleRefused, dialog);
    return;
  }

  release();
  if (CommitUserLocalesAsking(dialog) != kLocaleOk) {
    ReportError(ErrorSite::NewLocaleCommit, dialog);
    return;
  }

  // Without its own record the notebook would edit the last icon's locale.
  bool inserted = InsertRecord(newName) == 0;
  ContainerRecord* created = hostCnrQueryRecord(hwndCnr, nullptr, kCnrLast);
  hostCnrArrange(hwndCnr);
  hostCnrInvalidate(hwndCnr, nullptr);
  if (created != nullptr && inserted) hostCnrSetEmphasis(hwndCnr, created, true, kEmphSelected);
  hostDismissDialog(dialog, kDidOk);
  if (!inserted || created == nullptr) return;

  // The new locale opens in the notebook on its first page. The queue's
  // code page only: an error box returns it to vxCodepage.
  OpenLocaleInNotebook(dialog, newName,
                       {ErrorSite::NewLocaleOpen, ErrorSite::NewLocaleConverter,
                        ErrorSite::NewLocaleBackup, false, created, NotebookShow::FirstPage});
}

}  // namespace

MsgResult LocaleNameDlgProc(HWIN dialog, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      hostSetItemTextLimit(dialog, kNameField, kTypedLimit);
      return 0;
    case kMsgCommand:
      switch (paramLow(p1)) {
        case kCmdCreate:
          CreateLocale(dialog);
          break;
        case kCmdCancel:
          hostDismissDialog(dialog, kDidCancel);
          break;
        case kCmdHelp:
          DisplayHelpPanel(kPanelNewLocale);
          break;
        default:
          break;
      }
      return 0;
    default:
      return hostDefDialogProc(dialog, msg, p1, p2);
  }
}
