// The notebook frame: building the notebook, filling every page, the backup
// that Undo restores, and the frame's own commands.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <utility>
#include <vector>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/shell/shell.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/pagestatus.h"

// The frame and the pages that the error box, the fonts and the main window
// reach are defined with those, in taverin/shell/shell.cpp.
HWIN hwndNotebook = nullptr;
HWIN notebookPages[kNotebookPageCount] = {};
HWIN hwndCollateWin = nullptr;
HWIN hwndMsgsWin = nullptr;
int32_t noteBookInit = 0;

// Notebook order: the order of the tabs and of lists 2003 and 2004.
const PageInfo* const kNotebookPageList[kNotebookPageCount] = {
    &kCountryPage, &kCollatePage, &kNumericPage,  &kMonetaryPage,
    &kDatePage,    &kTimePage,    &kMessagesPage, &kAdvancedPage,
};

namespace {

// Fill order: the Country page first, since every other page takes the
// edited locale's name from it.
using PageReader = void (*)(LocaleObject locale);
// The Advanced page has no reader here; SendAdvancedRefresh brings it up to date after the others.
// The 1 handed to the last four readers asks for a full fill: the Monetary reader, for one, sets
// its text fields only when that argument is not 0.
constexpr PageReader kFillOrder[] = {
    ReadCountryPage,
    ReadCollatePage,
    ReadMessagePage,
    [](LocaleObject locale) { ReadNumericPage(locale, 1); },
    [](LocaleObject locale) { ReadDatePage(locale, 1); },
    [](LocaleObject locale) { ReadMonetaryPage(locale, 1); },
    [](LocaleObject locale) { ReadTimePage(locale, 1); },
};

// The backup: items 1 .. N one after another as NUL-terminated UCS-2. It
// grows to what the locale needs; the start-up's buffer is its first room.
UniChar* backupOwner = nullptr;  // the buffer whose room backupRoom counts
size_t backupRoom = 0;           // in units
// True only between a BackupCurrentLocale that copied every item and the next backup or
// DestroyNotebook. RestoreCurrentLocale refuses to run without it.
bool backupComplete = false;

// Makes backupLocaleData hold at least units, keeping what is already in it. The buffer may move,
// so callers must read backupLocaleData again after a call. On false the old buffer and its room
// are unchanged.
bool BackupReserve(size_t units) {
  // A pointer other than the one recorded here was assigned elsewhere, so the room counted for the
  // old one says nothing about it. A buffer from elsewhere is taken to have kLocaleListUnits of
  // room, and a null one none.
  if (backupLocaleData != backupOwner) {
    backupOwner = backupLocaleData;
    backupRoom = backupLocaleData != nullptr ? kLocaleListUnits : 0;
  }
  if (units <= backupRoom) return true;
  // Room starts at kLocaleListUnits and doubles until the request fits. With a room of R units, a
  // request for 3R passes 2R and ends at 4R. Doubling keeps the item-by-item backup from
  // reallocating for each value.
  size_t room = backupRoom < kLocaleListUnits ? kLocaleListUnits : backupRoom;
  while (room < units) room *= 2;
  // The result goes into a separate pointer because realloc leaves the old block allocated when it
  // fails; assigning it directly would lose that block. With a null buffer realloc allocates a
  // fresh one.
  auto* larger = static_cast<UniChar*>(realloc(backupLocaleData, room * sizeof(UniChar)));
  if (larger == nullptr) return false;
  backupLocaleData = backupOwner = larger;
  backupRoom = room;
  return true;
}

// The previous procedure of each subclassed control.
std::vector<std::pair<HWIN, WindowProc>>& SubclassedControls() {
  static std::vector<std::pair<HWIN, WindowProc>> controls;
  return controls;
}

// The recovery journal of the edits goes to disk once a second at most:
// every edit is in it at once, and this puts it beyond a crash of the
// machine within about a second.
constexpr uint32_t kJournalTimer = 2;
constexpr uint32_t kJournalPeriodMs = 1000;

// The clock belongs to the Time page's window, so DestroyNotebook must stop it on that same
// window. Without the page there is nothing to tick.
void StartClock(HWIN timePage) {
  if (timePage != nullptr) hostStartTimer(hab, timePage, kClockTimer, kClockPeriodMs);
}

// The opened locale into the pages and the frame shown, as how asks.
void FillNotebook(HWIN caller, LocaleObject locale, const NotebookOpening& how) {
  // The converter comes before everything else because the readers below turn the locale's strings
  // into page text through displayConverter. A missing converter is reported, and filling goes on
  // with the one taken in its place.
  if (SwitchDisplayConverter(locale) != 0) ReportError(how.noConverter, caller);
  uint32_t codepage = LocaleCodepage(locale);
  if (how.keepsCodepage) vxCodepage = codepage;
  hostSetQueueCodepage(hmq, codepage);
  SetFont(locale);
  // Readers set control texts, and each such change is reported like a user's edit. The guard
  // stays down until the filling is over, or those reports would be written back into the locale.
  noteBookInit = 0;
  // The backup is taken from the opened locale before any page is filled. With kNoBackup the
  // earlier backup, and its completeness, stay as they were.
  if (how.backupFailed != kNoBackup && BackupCurrentLocale(locale) != 0)
    ReportError(how.backupFailed, caller);
  // A record brings a new name for the name field and the title. Without one, the pages are
  // refilled under the name the Country page already shows.
  if (how.record != nullptr)
    ReadNotebook(locale, how.record);
  else
    ReadAllPages(locale);

  switch (how.show) {
    case NotebookShow::None:
      break;
    case NotebookShow::Raised: {
      // A user locale that overrides the system locale of its own name has
      // no other base to choose.
      const char* name = how.record != nullptr && how.record->iconText != nullptr
                             ? how.record->iconText
                             : "";
      UniChar base[kNameUnits] = {0};
      // The icon's name and the chosen base name are both turned into locale ids and compared.
      // Equal ids mean the user locale bears the name of its own base, and the list is disabled;
      // different ids enable it again after an earlier locale had it locked.
      ChosenBaseName(base);
      bool overrides =
          localeItemTable.localeIdOfName(name) == localeItemTable.localeIdOfUcsName(base);
      hostEnableItem(hwndCountryWin, kIdBaseLocaleList, !overrides);
      // Neither a size nor a move flag is given, so the four zeros in the call are not a position.
      // Restoring is asked for only when the frame is minimized.
      uint32_t flags = kPosShow | kPosActivate | kPosZOrder;
      if (hostIsMinimized(hwndLocaleNotebook)) flags |= kPosRestore;
      hostSetWindowPos(hwndLocaleNotebook, kPlaceTop, 0, 0, 0, 0, flags);
      hostSetFocus(hwndLocaleNotebook);
      break;
    }
    case NotebookShow::FirstPage:
      // The page is turned while the frame is still to be shown, so the user does not see the page
      // left open last time.
      hostNotebookTurnTo(hwndNotebook, hostNotebookQueryPage(hwndNotebook, kPageFirst));
      hostShowWindow(hwndLocaleNotebook, true);
      hostSetFocus(hwndLocaleNotebook);
      break;
    case NotebookShow::Focused:
      hostShowWindow(hwndLocaleNotebook, true);
      hostSetFocus(hwndLocaleNotebook);
      break;
  }
}

// One body serves char and UniChar names; the overloads of openLocale tell them apart. The locale
// object lives only within this call: it is opened here, lent to the readers and the backup, and
// closed before editing begins.
template <typename Name>
bool OpenInNotebook(HWIN caller, const Name* name, const NotebookOpening& how) {
  // The page windows must exist before FillNotebook writes to them.
  CreateNotebook();
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    ReportError(how.openFailed, caller);
    return false;
  }
  FillNotebook(caller, locale, how);
  closeLocale(locale);
  // From here on pages treat control reports as edits. When the open fails, the function returns
  // before this point and leaves the guard as it was.
  noteBookInit = 1;
  if (how.show == NotebookShow::Focused) RaiseNotebookFrame();
  return true;
}

// Writes the backup into the user locale, then opens that locale again so that the pages show what
// is stored. A failed restore is reported, and the locale is still reopened. The reopening takes a
// new backup, so a second Undo goes back to the state read here.
void Undo(HWIN frame) {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  if (RestoreCurrentLocale(name) != 0) ReportError(ErrorSite::UndoRestore, frame);
  OpenLocaleInNotebook(frame, name,
                       {ErrorSite::UndoOpen, ErrorSite::UndoConverter, ErrorSite::UndoBackup,
                        false, nullptr, NotebookShow::Focused});
}

// Sends the Country page the message that a choice in its base list would send, without changing
// the choice. The page therefore handles the button through its own path for a selected base. The
// Advanced page is refreshed afterwards, when that work is done.
void Default() {
  if (hwndCountryWin != nullptr)
    hostSendMessage(hwndCountryWin, kMsgControl, makeParam(kIdBaseLocaleList, kComboSelect),
                    reinterpret_cast<MsgParam>(hostDialogItem(hwndCountryWin, kIdBaseLocaleList)));
  SendAdvancedRefresh();
  RaiseNotebookFrame();
}

// The commit runs first, while the frame can still own the question box. If it fails, the failure
// is reported and the notebook closes all the same. hwndLocaleNotebook keeps its value, so the
// next opening uses the same frame again.
void CloseNotebook(HWIN frame) {
  if (CommitUserLocalesAsking(frame) != kLocaleOk) ReportError(ErrorSite::NotebookCommit, frame);
  hostDismissDialog(frame, 0);
  noteBookInit = 0;
}

}  // namespace

void CreateNotebook() {
  if (hwndLocaleNotebook != nullptr) return;
  const char* tabTexts = hostLoadList(hmodMRI, kListTabTexts);
  if (tabTexts == nullptr) ReportError(ErrorSite::TabTextsMissing, hwndClient);
  const char* statusTexts = hostLoadList(hmodMRI, kListStatusTexts);
  if (statusTexts == nullptr) ReportError(ErrorSite::StatusTextsMissing, hwndClient);

  hwndLocaleNotebook =
      hostLoadDialog(hostDesktop(), hwndClient, LocaleNotebookDlgProc, hmodMRI,
                     version != 0 ? kDlgNotebookFrame : kDlgNotebookFrameOld);
  if (hwndLocaleNotebook == nullptr) ReportError(ErrorSite::NotebookDialog, hwndClient);
  // This must precede the page loads, which name the notebook control as parent and owner.
  hwndNotebook = hostDialogItem(hwndLocaleNotebook, kNotebookControl);

  // The texts lie one after another, each with its NUL, and an empty text ends the list. The
  // longest one sets the size for all major tabs: 10 bytes give a tab 120 wide and 40 high.
  size_t longest = 0;
  for (const char* text = tabTexts; *text; text += strlen(text) + 1)
    if (strlen(text) > longest) longest = strlen(text);
  hostNotebookSetTabSize(hwndNotebook, kTabMajor, static_cast<uint16_t>(longest * 12),
                         static_cast<uint16_t>(longest * 4));
  hostNotebookSetTabSize(hwndNotebook, kTabMinor, 20, 20);
  hostNotebookSetTabSize(hwndNotebook, kTabPageButton, 20, 20);

  // All page dialogs are loaded before any is inserted; the second loop attaches them by the same
  // index, so both follow kNotebookPageList.
  for (int i = 0; i < kNotebookPageCount; ++i) {
    const PageInfo& page = *kNotebookPageList[i];
    notebookPages[i] =
        hostLoadDialog(hwndNotebook, hwndNotebook, page.proc, hmodMRI, page.dialogId);
    if (page.dialogId == kDlgTimePage) StartClock(notebookPages[i]);
  }
  // The ticks arrive at LocaleNotebookDlgProc, which syncs the journal.
  hostStartTimer(hab, hwndLocaleNotebook, kJournalTimer, kJournalPeriodMs);

  const char* tab = tabTexts;
  const char* status = statusTexts;
  for (int i = 0; i < kNotebookPageCount; ++i) {
    PageId id = hostNotebookInsertPage(hwndNotebook, kPageMajorTab | kPageAutoSize |
                                                         kPageStatusText, kPageLast);
    hostNotebookSetTabText(hwndNotebook, id, tab);
    hostNotebookSetStatusText(hwndNotebook, id, status);
    hostNotebookSetPageWindow(hwndNotebook, id, notebookPages[i]);
    // The pointers step on with the pages but stop at the empty text that ends a list. A list with
    // fewer texts than pages leaves the remaining tabs or status lines blank instead of reading
    // past its end.
    if (*tab) tab += strlen(tab) + 1;
    if (*status) status += strlen(status) + 1;
  }
  RaiseNotebookFrame();
}

void DestroyNotebook() {
  // Both timers are stopped while their windows are still known; the handles are cleared just
  // below.
  if (hwndTime2Win != nullptr) hostStopTimer(hab, hwndTime2Win, kClockTimer);
  if (hwndLocaleNotebook != nullptr) hostStopTimer(hab, hwndLocaleNotebook, kJournalTimer);
  HWIN frame = hwndLocaleNotebook;
  // The handles are cleared before the window is destroyed. Messages sent during the destruction
  // then find null, at which RaiseNotebookFrame and SendAdvancedRefresh return at once.
  hwndLocaleNotebook = hwndNotebook = nullptr;
  for (HWIN& page : notebookPages) page = nullptr;
  for (HWIN* page : {&hwndCountryWin, &hwndCollateWin, &hwndNumericWin, &hwndMonetaryWin,
                     &hwndTimeWin, &hwndTime2Win, &hwndMsgsWin, &hwndAdvancedWin})
    *page = nullptr;
  SubclassedControls().clear();
  noteBookInit = 0;
  // The buffer itself is kept for the next backup; only its contents stop counting.
  backupComplete = false;
  if (frame != nullptr && hostIsWindow(frame)) hostDestroyWindow(frame);
}

bool OpenLocaleInNotebook(HWIN caller, const char* name, const NotebookOpening& how) {
  return OpenInNotebook(caller, name, how);
}

bool OpenLocaleInNotebook(HWIN caller, const UniChar* name, const NotebookOpening& how) {
  return OpenInNotebook(caller, name, how);
}

void ReadPages(LocaleObject locale) {
  for (PageReader read : kFillOrder) read(locale);
}

void ReadAllPages(LocaleObject locale) {
  ReadPages(locale);
  SendAdvancedRefresh();
}

void ReadNotebook(LocaleObject locale, const ContainerRecord* record) {
  // Setting the name and the base entry reports changes like a user's; with
  // the guard up they would write and re-make the locale.
  noteBookInit = 0;
  char localeName[kNameUnits] = "";
  QueryItemText(locale, LocaleName, localeName, sizeof localeName, displayConverter);

  // k becomes the place of the locale's own name in uniSysLocales. Of three names, a match on the
  // second leaves k at 1 and no match leaves it at 3, which stands for no entry. Two zero units in
  // a row end the list. Each name goes through the same converter as localeName, so that strcmp
  // compares like with like.
  int k = 0;
  for (const UniChar* entry = uniSysLocales; entry != nullptr && (entry[0] || entry[1]);
       entry += uniStrlen(entry) + 1, ++k) {
    char converted[kNameUnits] = "";
    ConvertFromUni(displayConverter, entry, converted, sizeof converted,
                   static_cast<int>(uniStrlen(entry)), ReorderFlag(), nullptr);
    converted[kNameUnits - 1] = '\0';
    if (strcmp(converted, localeName) == 0) break;
  }

  const char* name = record != nullptr && record->iconText != nullptr ? record->iconText : "";
  // The field is only displayed, but QueryEditedName reads the edited locale's name from it. It
  // must therefore be set before ReadPages runs.
  hostEnableItem(hwndCountryWin, kIdLocaleNameField, false);
  hostSetItemText(hwndCountryWin, kIdLocaleNameField, name);

  // Room for 256 bytes of title text, the four spaces and a name with its NUL; snprintf cuts
  // anything longer.
  char title[256 + 4 + kNameUnits] = "";
  size_t length = hostLoadString(hmodMRI, kStrNotebookTitle, title, 256);
  snprintf(title + length, sizeof title - length, "    %s", name);
  hostSetWindowText(hwndLocaleNotebook, title);

  // One past the last entry selects none; the Country reader then looks the
  // locale up by name.
  if (int entry = BaseEntryOfSystemLocale(k); entry != kListNone)
    hostListSelect(hwndCountryWin, kIdBaseLocaleList, entry);
  else if (int chosen = hostListSelection(hwndCountryWin, kIdBaseLocaleList); chosen != kListNone)
    hostListSelect(hwndCountryWin, kIdBaseLocaleList, chosen, false);

  noteBookInit = 0;
  // Notices about the previous locale's input must go before the readers show the status of this
  // one.
  ClearPageNotices();
  ReadPages(locale);
  noteBookInit = 1;
  SendAdvancedRefresh();
}

// Packs the values end to end, each with its NUL. If the first two are "en" and ".", they take 3
// and 2 units: the second starts at offset 3 and the third at 5. The completeness flag drops first
// and returns only after the last item, so leaving early marks the backup unusable.
int BackupCurrentLocale(LocaleObject locale) {
  backupComplete = false;
  size_t used = 0;
  for (int item = 1; item <= localeItemTable.itemCount; ++item) {
    UniChar* value = nullptr;
    if (queryLocaleItem(locale, item, &value) != kLocaleOk || value == nullptr) return 1;
    size_t units = uniStrlen(value) + 1;
    if (!BackupReserve(used + units)) {
      freeHostMemory(value);
      return 1;
    }
    memcpy(backupLocaleData + used, value, units * sizeof(UniChar));
    used += units;
    freeHostMemory(value);
  }
  backupComplete = true;
  return 0;
}

// Walks the values in the order BackupCurrentLocale packed them, items 1 to itemCount; an empty
// value still takes one unit. Items set before a failure stay set.
int RestoreCurrentLocale(const UniChar* name) {
  // Restoring part of a locale as if it were all of it would mix two states.
  if (!backupComplete || backupLocaleData == nullptr) return 1;
  const UniChar* value = backupLocaleData;
  for (int item = 1; item <= localeItemTable.itemCount; ++item) {
    if (setUserLocaleItem(name, item, kItemUcs, value) != kLocaleOk) return 1;
    value += uniStrlen(value) + 1;
  }
  return 0;
}

// Raising the frame is an addition: the message still goes on to the control's own procedure,
// found by its window. A control not in the list gets the default window handling.
MsgResult SetFocusProc(HWIN control, uint32_t msg, MsgParam p1, MsgParam p2) {
  if ((msg == kMsgButtonDown || msg == kMsgButtonClick) && p1 >= 1 && p1 <= 3)
    RaiseNotebookFrame();
  for (const auto& [window, previous] : SubclassedControls())
    if (window == control) return previous(control, msg, p1, p2);
  return hostDefWindowProc(control, msg, p1, p2);
}

void SubclassControl(HWIN control) {
  if (control == nullptr) return;
  WindowProc previous = hostSubclassWindow(control, SetFocusProc);
  // If SetFocusProc is already in place, it must not be stored as its own predecessor: it would
  // then call itself without end.
  if (previous == nullptr || previous == SetFocusProc) return;
  SubclassedControls().emplace_back(control, previous);
}

// No show flag is passed, so a hidden frame stays hidden; CreateNotebook relies on this. Without a
// frame the call does nothing.
void RaiseNotebookFrame() {
  if (hwndLocaleNotebook == nullptr) return;
  WinPos pos{};
  if (!hostQueryWindowPos(hwndLocaleNotebook, &pos)) return;
  hostSetWindowPos(hwndLocaleNotebook, kPlaceTop, pos.x, pos.y, pos.cx, pos.cy,
                   kPosSize | kPosZOrder);
}

void SendAdvancedRefresh() {
  if (hwndAdvancedWin == nullptr) return;
  hostSendMessage(hwndAdvancedWin, kMsgControl, makeParam(kIdAdvancedItemList, kListSelect),
                  reinterpret_cast<MsgParam>(hostDialogItem(hwndAdvancedWin, kIdAdvancedItemList)));
}

void QueryEditedName(UniChar* name) {
  char text[kNameUnits] = "";
  if (hwndCountryWin != nullptr)
    hostQueryItemText(hwndCountryWin, kIdLocaleNameField, text, sizeof text);
  // An empty name is the result when there is no Country page or nothing is converted. The length
  // handed over counts the NUL, and the last unit is set to zero in case the text fills the
  // buffer.
  name[0] = 0;
  ConvertToUni(displayConverter, name, text, kNameUnits, static_cast<int>(strlen(text)) + 1,
               ReorderFlag());
  name[kNameUnits - 1] = 0;
}

uint32_t LocaleCodepage(LocaleObject locale) {
  int32_t codepage = 0;
  if (queryLocaleValue(locale, CodePage, &codepage) != kLocaleOk) return 0;
  return static_cast<uint32_t>(codepage);
}

// Builds a converter name from the prefix, the code page text of the locale and "@path=no"; a code
// page "850" gives the prefix followed by 850@path=no. The old converter is freed whatever the
// outcome, so nobody may keep a copy of displayConverter across this call.
int SwitchDisplayConverter(LocaleObject locale) {
  UniChar* codepage = nullptr;
  UniChar converterName[64];
  bool named = false;
  if (queryLocaleItem(locale, CodePage, &codepage) == kLocaleOk && codepage != nullptr) {
    size_t used = 0;
    auto append = [&](const UniChar* text) {
      // One unit is held back for the NUL, so the 64 units take at most 63 characters and a longer
      // name is cut.
      for (; *text && used + 1 < std::size(converterName); ++text) converterName[used++] = *text;
      converterName[used] = 0;
    };
    converterName[0] = 0;
    append(kCodepageConverterPrefix);
    append(codepage);
    append(u"@path=no");
    freeHostMemory(codepage);
    named = true;
  }
  if (displayConverter != nullptr) freeConverter(displayConverter);
  displayConverter = nullptr;
  if (named && createConverter(converterName, &displayConverter) == kLocaleOk) return 0;
  displayConverter = nullptr;
  // A name without a code page asks for the converter of the process code page.
  createConverter("@path=no", &displayConverter);
  return 1;
}

MsgResult LocaleNotebookDlgProc(HWIN frame, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgFocus:
      if (p2 == 1) hostSetQueueCodepage(hmq, CurrentProcessCodepage());
      return 0;
    case kMsgAdjustSize: {
      const auto* size = reinterpret_cast<const WinPos*>(p1);
      // The frame can be sized while its dialog is still loading, before CreateNotebook has set
      // hwndNotebook. Otherwise the control gets the frame's size less one scroll bar width and
      // four title bar heights: 600 by 400, with metrics of 16 and 20, gives 584 by 320.
      if (size != nullptr && hwndNotebook != nullptr)
        hostSetWindowPos(hwndNotebook, kPlaceTop, 0, 0,
                         size->cx - hostSystemMetric(kMetricVScrollWidth),
                         size->cy - 4 * hostSystemMetric(kMetricTitleBarHeight),
                         kPosSize | kPosMove | kPosZOrder);
      return 0;
    }
    case kMsgButtonClick:
      if (p1 >= 1 && p1 <= 3) RaiseNotebookFrame();
      return 0;
    case kMsgHelp: {
      // Help belongs to the page on top, which gets the message with its parameters unchanged.
      HWIN top = hostNotebookPageWindow(hwndNotebook, hostNotebookTopPage(hwndNotebook));
      RaiseNotebookFrame();
      if (top != nullptr) hostSendMessage(top, kMsgHelp, p1, p2);
      return 0;
    }
    case kMsgControl:
      if (paramLow(p1) == kNotebookControl && paramHigh(p1) == kNotebookPageTurning) {
        hostSetQueueCodepage(hmq, CurrentProcessCodepage());
        RaiseNotebookFrame();
      }
      return 0;
    case kMsgCommand:
      switch (paramLow(p1)) {
        case kCmdNotebookHelp:
          // The button's command becomes a help message to the frame itself, so it takes the same
          // way to the top page as any other help request.
          hostSendMessage(frame, kMsgHelp, kCmdNotebookHelp, kHelpSrcButton);
          break;
        case kCmdDefault:
          Default();
          break;
        case kCmdUndo:
          Undo(frame);
          break;
        // Other commands end here and do not reach hostDefDialogProc.
        default:
          break;
      }
      return 0;
    case kMsgClose:
      CloseNotebook(frame);
      return 0;
    case kMsgTimer:
      if (p1 == kJournalTimer) syncLocaleJournal();
      return 0;
    default:
      return hostDefDialogProc(frame, msg, p1, p2);
  }
}
