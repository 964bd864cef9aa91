// The main window: a client filled by the container of user locales, and
// the commands that act on the selected locale.

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "host/text/text.h"
#include "host/window/window.h"
#include "taverin/convert/convert.h"
#include "taverin/export/exports.h"
#include "taverin/locnote/notebook.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr uint32_t kDragItemId = 4369;

// The file chooser of the LDML commands: titles, filters (saving: the
// whole locale, or only what differs from its base) and the question
// before a file is replaced ("%1" the file).
constexpr uint32_t kStrLdmlSaveTitle = 3170;
constexpr uint32_t kStrLdmlOpenTitle = 3171;
// The order of the filters matters: ChooseFile takes index 0 as the whole locale and index 1 as
// the differences only.
constexpr uint32_t kStrLdmlSaveFilters = 3172;
constexpr uint32_t kStrLdmlReplace = 3173;
constexpr uint32_t kStrLdmlOpenFilters = 3186;

// The name a locale object reports, cut at the first blank. Caller frees.
UniChar* QueryShortName(LocaleObject locale) {
  // The name is cut in place, so the pointer handed back is still the one the host allocated and
  // goes to freeHostMemory, not free.
  UniChar* name = nullptr;
  if (queryLocaleName(locale, &name) != kLocaleOk || name == nullptr) return nullptr;
  for (UniChar* p = name; *p; ++p)
    if (*p == u' ') {
      *p = 0;
      break;
    }
  return name;
}

// UCS-2 text converted with the active display converter, as a malloc'd copy.
char* AllocConverted(const UniChar* text) {
  // Starts as an empty string, so a conversion that writes nothing still yields a valid copy. The
  // result is null only when malloc fails, and is released with free.
  char converted[256];
  converted[0] = '\0';
  ConvertFromUni(displayConverter, text, converted, sizeof converted,
                 static_cast<int>(uniStrlen(text)), ReorderFlag(), nullptr);
  size_t length = strlen(converted) + 1;
  char* copy = static_cast<char*>(malloc(length));
  if (copy != nullptr) memcpy(copy, converted, length);
  return copy;
}

// The way back from the icon text that FillInRecord stored to the locale's name. The array must
// hold kNameUnits units; the length passed includes the terminator, and the last unit is forced to
// zero in case the text fills the array.
void RecordName(const ContainerRecord* record, UniChar* name) {
  const char* text = record->iconText != nullptr ? record->iconText : "";
  ConvertToUni(displayConverter, name, text, kNameUnits, static_cast<int>(strlen(text)) + 1,
               ReorderFlag());
  name[kNameUnits - 1] = 0;
}

// A record remembered from the context menu wins over the selected one; null means there is
// neither, and each command must check for it.
ContainerRecord* TheRecord() {
  return rememberedRecord != nullptr ? rememberedRecord : getContainerRecord();
}

void RedrawAll() { hostCnrInvalidate(hwndCnr, nullptr); }

// Works in a fixed order: hide the notebook if it shows this locale, commit pending changes,
// delete the locale, and only then remove its icon. If that empties the container, the default
// locale is made a user locale again.
void DeleteLocale(HWIN window) {
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::DeleteNoSelection, window);
    return;
  }

  // The notebook must not go on showing a locale that is gone.
  if (hwndCountryWin != nullptr && hwndLocaleNotebook != nullptr) {
    // The Country page's name field tells which locale is shown. It is compared with the icon
    // text, which is the name the notebook was opened with.
    char shown[kNameUnits] = "";
    hostQueryItemText(hwndCountryWin, kIdLocaleNameField, shown, sizeof shown);
    if (strcmp(shown, record->iconText != nullptr ? record->iconText : "") == 0)
      hostShowWindow(hwndLocaleNotebook, false);
  }

  if (CommitUserLocalesAsking(window) != kLocaleOk) {
    ReportError(ErrorSite::DeleteCommit, window);
    return;
  }
  UniChar name[kNameUnits];
  RecordName(record, name);
  // Leaving here keeps the icon, so the container still matches the user locales when the deletion
  // fails.
  if (deleteUserLocale(name) != kLocaleOk) return;
  commitUserLocales();
  // The record must not be used after this call. OnCommand clears rememberedRecord as soon as
  // DeleteLocale returns, so that no later command reaches it.
  hostCnrRemoveRecords(hwndCnr, &record, 1, kCnrFree | kCnrFreeTexts | kCnrInvalidate);
  hostCnrArrange(hwndCnr);
  RedrawAll();

  if (hostCnrCount(hwndCnr) != 0) return;
  // The container is never left empty: the default locale comes back.
  char text[256];
  size_t length = hostLoadString(hmodMRI, kStrLastDeleted, text, sizeof text);
  text[length] = '\0';
  hostMessageBox(hostDesktop(), window, text, "", kStrLastDeleted,
                 kMbOk | kMbInformation | kMbMoveable);
  LocaleObject locale = nullptr;
  // The empty name asks for the default locale; "C" is tried only when that fails.
  if (openLocale(u"", &locale) != kLocaleOk && openLocale(u"C", &locale) != kLocaleOk) return;
  if (UniChar* defaultName = QueryShortName(locale)) {
    InsertRecord(defaultName);
    makeUserLocale(defaultName, defaultName);
    commitUserLocales();
    freeHostMemory(defaultName);
  }
  closeLocale(locale);
  hostCnrArrange(hwndCnr);
  RedrawAll();
}

// Opens the record's locale in the notebook; the sites of the open's three
// errors are the command's or the double click's.
void OpenInNotebook(HWIN window, const ContainerRecord* record, ErrorSite openFailed,
                    ErrorSite noConverter, ErrorSite backupFailed) {
  const char* name = record->iconText != nullptr ? record->iconText : "";
  OpenLocaleInNotebook(window, name,
                       {openFailed, noConverter, backupFailed, true, record, NotebookShow::Raised});
}

void OpenCommand(HWIN window) {
  RedrawAll();
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::OpenNoSelection, window);
    return;
  }
  OpenInNotebook(window, record, ErrorSite::OpenLocale, ErrorSite::OpenConverter,
                 ErrorSite::OpenBackup);
}

// The text with each "%1".."%4" replaced by the matching value.
std::string Filled(const char* text, const std::string (&values)[4]) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    // With "a" and "b" as values, "%1 to %2" becomes "a to b". A "%5" or a final "%" is copied as
    // it stands, and inserted values are not scanned again, so a path that contains "%1" stays
    // whole.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '4') {
      out += values[p[1] - '1'];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// The window's side of an export: the row's wait indication and the boxes
// of its steps, with the icons redrawn before the first box when the row
// redraws them.
class WindowExport final : public ExportWindow {
 public:
  // Keeps a reference to the entry, which must therefore outlive this object.
  WindowExport(HWIN window, const ExportEntry& entry) : window_(window), entry_(entry) {}

  void Busy(bool on) override {
    // The notice dialog lives in notice_ from the on call to the off call. Switching off when no
    // dialog was loaded does nothing.
    switch (entry_.wait) {
      case ExportWait::Notice:
        if (on) {
          notice_ = hostLoadDialog(hostDesktop(), hwndFrame, nullptr, hmodMRI, kDlgWaitNotice);
          // The compiler blocks the thread; let the notice paint before it runs.
          hostProcessPending();
        } else if (notice_ != nullptr) {
          hostDestroyWindow(notice_);
          notice_ = nullptr;
        }
        break;
      case ExportWait::Pointer:
        hostShowWaitPointer(on);
        if (on) hostProcessPending();
        break;
      case ExportWait::None:
        break;
    }
  }

  void Failed(ErrorSite site, const char* details) override {
    Settle();
    ReportError(site, window_, details);
  }

  // The message id serves twice: it selects the string with the "%1" to "%4" places, and it is
  // passed on as the id of the box.
  void Done(uint32_t message, const std::string (&values)[4], const std::string& details) override {
    Settle();
    std::string shown = Text(message, values);
    hostMessageBoxDetails(hostDesktop(), window_, shown.c_str(), "", details.c_str(), message,
                          kMbOk | kMbHelp | kMbInformation | kMbMoveable);
  }

  std::string Text(uint32_t message, const std::string (&values)[4]) override {
    char text[1024];
    size_t length = hostLoadString(hmodMRI, message, text, sizeof text);
    text[length] = '\0';
    return Filled(text, values);
  }

  // delta works both ways: going in it preselects the filter, coming out it says which one the
  // user took. Saving with delta true starts at filter 1, and a change to filter 0 brings back
  // false. Opening gives false, and a cancelled chooser leaves delta unchanged.
  bool ChooseFile(bool save, const std::string& suggested, std::string& path,
                  bool& delta) override {
    Settle();
    char title[256], filters[512];
    title[hostLoadString(hmodMRI, save ? kStrLdmlSaveTitle : kStrLdmlOpenTitle, title,
                         sizeof title)] = '\0';
    filters[hostLoadString(hmodMRI, save ? kStrLdmlSaveFilters : kStrLdmlOpenFilters, filters,
                           sizeof filters)] = '\0';
    int filter = save && delta ? 1 : 0;
    if (!hostChooseFile(window_, save, title, suggested.c_str(), filters, &filter, &path))
      return false;
    delta = save && filter == 1;
    return true;
  }

  // Any answer other than Yes counts as a refusal.
  bool ConfirmReplace(const std::string& path) override {
    char text[1024];
    text[hostLoadString(hmodMRI, kStrLdmlReplace, text, sizeof text)] = '\0';
    const std::string values[4] = {path, "", "", ""};
    std::string shown = Filled(text, values);
    return hostMessageBox(hostDesktop(), window_, shown.c_str(), "", kStrLdmlReplace,
                          kMbYesNo | kMbHelp | kMbQuery | kMbMoveable) == kMbidYes;
  }

  // The name comes in UTF-8. InsertRecord does not hand back its record but appends it at the end,
  // so the walk to the last record finds the new one, which is then selected. If the conversion or
  // the insertion fails, the container stays as it was.
  void Added(const std::string& name) override {
    std::u16string wide;
    if (!uniFromUtf8(name, wide)) return;
    if (InsertRecord(wide.c_str()) != 0) return;
    ContainerRecord* last = nullptr;
    for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
         r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
      last = r;
    hostCnrArrange(hwndCnr);
    RedrawAll();
    if (last != nullptr) hostCnrSetEmphasis(hwndCnr, last, true, kEmphSelected);
  }

  // Once the export has ended: the icons again, unless a box came first.
  void Settle() {
    // Failed, Done, ChooseFile and RunExportCommand all come through here, and settled_ lets only
    // the first call redraw.
    if (entry_.redraw && !settled_) RedrawAll();
    settled_ = true;
  }

 private:
  HWIN window_;
  const ExportEntry& entry_;
  HWIN notice_ = nullptr;
  bool settled_ = false;
};

// An export of the Locale menu on the selected icon's locale.
void RunExportCommand(HWIN window, const ExportEntry& entry) {
  // This redraw comes before the export starts; the one in Settle follows its work, or precedes
  // its first box.
  if (entry.redraw) RedrawAll();
  const char* name = "";
  if (entry.takesLocale) {
    ContainerRecord* record = TheRecord();
    if (record == nullptr) {
      ReportError(entry.noSelection, window);
      return;
    }
    name = record->iconText != nullptr ? record->iconText : "";
  }
  WindowExport shown(window, entry);
  // A call from the window carries the window's side of the export and neither a following
  // argument nor a Java level. RunBatch does the reverse and passes no window.
  const ExportCall call{name, &shown, nullptr, nullptr};
  entry.run(call);
  // Covers an export that ended without showing a box.
  shown.Settle();
}

// A click on empty space has no record: it forgets the remembered one and shows no menu. Otherwise
// the record stays remembered after this returns, because the menu's choice arrives later as a
// separate command.
void ShowContextMenu(HWIN window, const ContainerNotice* notice) {
  ContainerRecord* record = notice != nullptr ? notice->record : nullptr;
  if (record != nullptr) hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  // Set after the emphasis, so that a select notice sent during that change cannot clear the new
  // value in OnContainer.
  rememberedRecord = record;
  if (record == nullptr) return;
  HWIN menu = hostLoadMenu(window, hmodMRI, kMenuPopup);
  if (menu == nullptr) return;
  hostPopupMenu(hostDesktop(), window, menu, notice->x, notice->y,
                kPopupKeyboard | kPopupButton1 | kPopupWithinScreen);
}

// Commands that act on a record forget the remembered one when they are done, so the next command
// falls back to the selection. The help and exit commands also forget it and then go on to the
// default procedure. An id that belongs to no export returns 0 and changes nothing.
MsgResult OnCommand(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  uint32_t command = paramLow(p1);
  switch (command) {
    case kCmdHelp:
      DisplayHelpPanel(kPanelMain);
      break;
    case kCmdNewLocale:
      hostLoadDialog(hostDesktop(), window, LocaleNameDlgProc, hmodMRI, kDlgNewLocale);
      rememberedRecord = nullptr;
      return 0;
    case kCmdDelete:
      DeleteLocale(window);
      rememberedRecord = nullptr;
      return 0;
    case kCmdOpen:
      OpenCommand(window);
      rememberedRecord = nullptr;
      return 0;
    case kCmdExit:
      hostSendMessage(hwndFrame, kMsgClose);
      break;
    case kCmdHelpIndex:
      HelpIndex();
      break;
    case kCmdHelpGeneral:
      HelpGeneral();
      break;
    case kCmdHelpUsing:
      HelpUsingHelp();
      break;
    case kCmdProductInfo:
      HelpProductInfo();
      break;
    default:
      if (const ExportEntry* entry = ExportOfCommand(command)) {
        RunExportCommand(window, *entry);
        rememberedRecord = nullptr;
      }
      return 0;
  }
  rememberedRecord = nullptr;
  return hostDefWindowProc(window, msg, p1, p2);
}

MsgResult OnContainer(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  // Only the codes handled below treat p2 as a notice; for the rest it is passed on without being
  // read.
  const auto* notice = reinterpret_cast<const ContainerNotice*>(p2);
  switch (paramHigh(p1)) {
    case kCnrContextMenu:
      ShowContextMenu(window, notice);
      return 0;
    case kCnrDragStart:
      StartDrag(hwndCnr, window, notice);
      return 0;
    case kCnrEnter:
      if (notice != nullptr && notice->record != nullptr) {
        // Remembered only while the notebook opens, so that a later menu command does not act on
        // the record of an old double click.
        rememberedRecord = notice->record;
        OpenInNotebook(window, notice->record, ErrorSite::EnterLocale, ErrorSite::EnterConverter,
                       ErrorSite::EnterBackup);
        rememberedRecord = nullptr;
      }
      return 0;
    case kCnrSelect:
      // A record the user selects since wins over one a menu remembered, so
      // that no command acts on a locale that is not the selected one.
      if (rememberedRecord != nullptr && getContainerRecord() != rememberedRecord)
        rememberedRecord = nullptr;
      break;
    default:
      break;
  }
  return hostDefWindowProc(window, msg, p1, p2);
}

}  // namespace

// Null before the container exists and when nothing is selected. The container allows a single
// selection, so the first match is the only one.
ContainerRecord* getContainerRecord() {
  if (hwndCnr == nullptr) return nullptr;
  return hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected);
}

void SetContainerView(uint32_t view) {
  hostCnrSetView(hwndCnr, view);
  if (view == kCnrIconView) hostCnrArrange(hwndCnr);
}

// Returns 0 on success and 1 on failure. The record is written only after all three strings exist,
// so a failure leaves no pointer in it to memory that the cleanup below frees.
int FillInRecord(ContainerRecord* record, const UniChar* name) {
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) return 1;
  int result = 1;
  UniChar* localeName = nullptr;
  UniChar* countryName = nullptr;
  char* text = nullptr;
  char* iconText = nullptr;
  char* englishName = nullptr;
  do {
    if (queryLocaleItem(locale, LocaleName, &localeName) != kLocaleOk) break;
    if ((text = AllocConverted(localeName)) == nullptr) {
      ReportError(ErrorSite::RecordNameMemory, hwndClient);
      break;
    }
    // The icon text holds the name as the caller gave it, not the name queried above. RecordName,
    // the notebook and the exports use it to find the locale again, so it must stay a name that
    // openLocale accepts.
    if ((iconText = AllocConverted(name)) == nullptr) {
      ReportError(ErrorSite::RecordTextMemory, hwndClient);
      break;
    }
    if (queryLocaleItem(locale, EnglishCountryName, &countryName) != kLocaleOk) {
      ReportError(ErrorSite::RecordDescription, hwndClient);
      break;
    }
    if ((englishName = AllocConverted(countryName)) == nullptr) {
      ReportError(ErrorSite::RecordDescriptionMemory, hwndClient);
      break;
    }
    record->text = text;
    record->iconText = iconText;
    record->name = englishName;
    // Every record shares this one pointer, so it has to be loaded before the first record is
    // filled and must outlast them all.
    record->icon = hptr;
    // The record owns the strings now. Clearing the locals turns the free calls below into no-ops
    // on success, while on failure they release whatever was allocated.
    text = iconText = englishName = nullptr;
    result = 0;
  } while (false);
  free(text);
  free(iconText);
  free(englishName);
  if (localeName != nullptr) freeHostMemory(localeName);
  if (countryName != nullptr) freeHostMemory(countryName);
  closeLocale(locale);
  return result;
}

// Returns 0 when the container has taken the record and 1 otherwise. The insertion does not
// repaint, so the callers here arrange or redraw the icons themselves.
int InsertRecord(const UniChar* name) {
  ContainerRecord* record = hostCnrAllocRecords(hwndCnr, 0, 1);
  if (record == nullptr) return 1;
  if (FillInRecord(record, name) != 0 ||
      !hostCnrInsertRecord(hwndCnr, record, kCnrLast, nullptr, false)) {
    // A record that did not get into the container still belongs to this function, so it is freed
    // here together with any texts.
    hostCnrFreeRecords(hwndCnr, &record, 1, kCnrFreeTexts);
    return 1;
  }
  return 0;
}

// Builds the window's contents in order of need: the container, then the icon, then the default
// locale, and only then the records, which use all three. Expects hwndFrame and hwndClient to be
// set.
void InitMainWindow() {
  // Created without any extent. wpClient stretches it over the client on kMsgSize but skips that
  // while hwndCnr is null, so it has to exist before the frame gets its size below.
  hwndCnr = hostCreateWindow(hwndClient, kClassContainer, nullptr,
                             kStyleVisible | kCnrAutoPosition | kCnrSingleSelect, 0, 0, 0, 0,
                             hwndClient, kPlaceBottom, kContainerId);
  if (hwndCnr == nullptr) {
    ReportError(ErrorSite::ContainerCreate, hwndClient);
  }

  WinPos place{};
  // Only the position is taken from the task list; the size is fixed at 300 by 260.
  hostQueryTaskPosition(&place);
  hostSetWindowPos(hwndFrame, nullptr, place.x, place.y, 300, 260,
                   kPosSize | kPosMove | kPosShow | kPosActivate);

  hptr = hostLoadPointer(hostDesktop(), hmodMRI, kLocalePointer);
  if (hptr == nullptr) {
    ReportError(ErrorSite::LocalePointer, hwndClient);
  }

  LocaleObject locale = nullptr;
  if (openLocale(u"", &locale) != kLocaleOk && openLocale(u"C", &locale) != kLocaleOk) {
    ReportError(ErrorSite::DefaultLocaleOpen, hwndClient);
  }
  UniChar* defaultName = QueryShortName(locale);
  if (defaultName == nullptr) {
    ReportError(ErrorSite::DefaultLocaleName, hwndClient);
  }

  bool defaultPresent = false;
  // The names lie end to end, each with its terminator, and an empty name ends the list. For "ab",
  // "cd" the steps go to unit 0, 3 and 6, where the zero stops the loop; an empty list stops at
  // once.
  for (const UniChar* entry = uniUsrLocales; *entry; entry += uniStrlen(entry) + 1) {
    UniChar name[kNameUnits];
    uniStrncpy(name, entry, kNameUnits - 1);
    // uniStrncpy adds no terminator to a name that fills the count, so it is set here.
    name[kNameUnits - 1] = 0;
    if (InsertRecord(name) != 0) {
      ReportError(ErrorSite::UserLocaleInsert, hwndClient);
    }
    // The comparison ignores case, so a user locale whose name differs from the default only in
    // case is not added twice.
    if (uniStrcmpi(locale, name, defaultName) == 0) defaultPresent = true;
  }
  if (!defaultPresent) {
    // The steps run left to right and stop at the first failure, so the icon appears only once the
    // locale has been made and committed.
    if (makeUserLocale(defaultName, defaultName) != kLocaleOk ||
        commitUserLocales() != kLocaleOk || InsertRecord(defaultName) != 0) {
      ReportError(ErrorSite::DefaultLocaleMake, hwndClient);
    }
  }

  SetContainerView(kCnrIconView);
  RedrawAll();

  char title[256];
  if (hostLoadString(hmodMRI, kStrMainTitle, title, sizeof title) == 0) {
    ReportError(ErrorSite::MainTitle, hwndClient);
  }
  hostSetWindowText(hwndFrame, title);
  hostShowWindow(hwndFrame, true);

  freeHostMemory(defaultName);
  closeLocale(locale);
}

// Returns the drag info when the drop was accepted, and null when there was nothing to drag, a
// step failed or the drag was not completed. The locale is opened only to read its code page, and
// is closed before the drag begins.
DragInfo StartDrag(HWIN container, HWIN owner, const ContainerNotice* notice) {
  if (notice == nullptr || notice->record == nullptr) return nullptr;
  const ContainerRecord* record = notice->record;

  UniChar name[kNameUnits];
  RecordName(record, name);
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    ReportError(ErrorSite::DragLocale, hwndClient);
    return nullptr;
  }
  UniChar* codepage = nullptr;
  if (queryLocaleItem(locale, CodePage, &codepage) != kLocaleOk || codepage == nullptr) {
    closeLocale(locale);
    ReportError(ErrorSite::DragCodepage, hwndClient);
    return nullptr;
  }

  // "<name>.<converter name>", the converter as Open names it, bare.
  UniChar source[kNameUnits + 40];
  size_t used = 0;
  auto append = [&](const UniChar* text) {
    // Stops one unit early to leave room for the terminator, cutting longer text. used counts
    // units without the terminator: after "ab" it is 2, after "." it is 3. The conversion below
    // takes it as the length.
    for (; *text && used + 1 < sizeof source / sizeof source[0]; ++text) source[used++] = *text;
    source[used] = 0;
  };
  source[0] = 0;
  append(name);
  append(u".");
  append(kCodepageConverterPrefix);
  append(codepage);
  freeHostMemory(codepage);
  closeLocale(locale);
  char sourceName[41];
  sourceName[0] = '\0';
  ConvertFromUni(displayConverter, source, sourceName, sizeof sourceName,
                 static_cast<int>(used), ReorderFlag(), nullptr);

  DragInfo info = hostAllocDragInfo(owner, 1);
  if (info == nullptr) {
    ReportError(ErrorSite::DragInfo, hwndClient);
    return nullptr;
  }
  DragItem item{};
  item.itemWindow = container;
  item.itemId = kDragItemId;
  item.type = "Plain Text";
  item.rendering = " < DRM_HSPFILE, DRF_BITMAP > ";
  item.containerName = ".";
  item.sourceName = sourceName;
  item.targetName = sourceName;
  item.offsetX = item.offsetY = 0;
  item.controlFlags = 0;
  item.supportedOps = kDragMove;
  hostSetDragItem(info, 0, &item);
  DragImage image{hptr, 0, 0};
  // Ownership turns on this result. When the drag is not accepted, the strings are released before
  // the info, because they are reached through it.
  if (hostDrag(info, &image, 1)) return info;  // the target owns it now
  hostDeleteDragStrings(info);
  hostFreeDragInfo(info);
  return nullptr;
}

MsgResult wpClient(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgCreate:
      // The notebook is owned by the client, which exists from here on; it
      // is built when the first locale is opened.
      if (hwndClient == nullptr) hwndClient = window;
      break;
    // A notebook that is hidden is not sent the message. For a visible one the message is sent and
    // not posted, so its closing is handled before the default procedure goes on with this window.
    case kMsgClose:
      // The program must not end with the open locale's edits uncommitted:
      // closing the notebook commits them.
      if (hwndLocaleNotebook != nullptr && hostIsWindowVisible(hwndLocaleNotebook))
        hostSendMessage(hwndLocaleNotebook, kMsgClose);
      break;
    case kMsgDestroy:
      // The order matters: the notebook goes first, then the records, and the icon last, because
      // the records point to it. The container may already be gone, hence the window check, and
      // rememberedRecord is cleared because its record has been freed.
      DestroyNotebook();
      if (hwndCnr != nullptr && hostIsWindow(hwndCnr))
        hostCnrRemoveRecords(hwndCnr, nullptr, 0, kCnrFree | kCnrFreeTexts);
      rememberedRecord = nullptr;
      if (hptr != nullptr) hostDestroyPointer(hptr);
      hptr = nullptr;
      break;
    // The low half of p2 is the new width and the high half the new height, so the container fills
    // the client. Before InitMainWindow has created it there is nothing to size.
    case kMsgSize:
      if (hwndCnr != nullptr)
        hostSetWindowPos(hwndCnr, nullptr, 0, 0, paramLow(p2), paramHigh(p2),
                         kPosSize | kPosMove);
      return 0;
    case kMsgHelp:
      DisplayHelpPanel(kPanelMain);
      break;
    case kMsgEraseBackground:
      return 1;
    case kMsgCommand:
      return OnCommand(window, msg, p1, p2);
    case kMsgControl:
      // The low half of p1 names the control and the high half its notice code, which OnContainer
      // reads. Notices from other controls take the default path.
      if (paramLow(p1) == kContainerId) return OnContainer(window, msg, p1, p2);
      break;
    default:
      break;
  }
  return hostDefWindowProc(window, msg, p1, p2);
}
