// The main window: a client filled by the container of user locales, and
// the commands that act on the selected locale.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/convert/convert.h"
#include "taverin/export/localedef.h"
#include "taverin/locnote/notebook.h"
#include "taverin/export/writers.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/export/java.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr uint32_t kDragItemId = 4369;
// How long a new root's start waits for the window's first frame before it
// makes the default locale all the same (a window that is never exposed).
constexpr uint32_t kFirstFrameWaitMs = 500;

// The name a locale object reports, cut at the first blank. Caller frees.
UniChar* QueryShortName(LocaleObject locale) {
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
  char converted[256];
  converted[0] = '\0';
  ConvertFromUni(displayConverter, text, converted, sizeof converted,
                 static_cast<int>(uniStrlen(text)), ReorderFlag(), nullptr);
  size_t length = strlen(converted) + 1;
  char* copy = static_cast<char*>(malloc(length));
  if (copy != nullptr) memcpy(copy, converted, length);
  return copy;
}

void RecordName(const ContainerRecord* record, UniChar* name) {
  const char* text = record->iconText != nullptr ? record->iconText : "";
  ConvertToUni(displayConverter, name, text, kNameUnits, static_cast<int>(strlen(text)) + 1,
               ReorderFlag());
  name[kNameUnits - 1] = 0;
}

ContainerRecord* TheRecord() {
  return rememberedRecord != nullptr ? rememberedRecord : getContainerRecord();
}

void RedrawAll() { hostCnrInvalidate(hwndCnr, nullptr); }

void DeleteLocale(HWIN window) {
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::DeleteNoSelection, window);
    return;
  }

  // The notebook must not go on showing a locale that is gone.
  if (hwndCountryWin != nullptr && hwndLocaleNotebook != nullptr) {
    char shown[kNameUnits] = "";
    hostQueryItemText(hwndCountryWin, kIdLocaleNameField, shown, sizeof shown);
    if (strcmp(shown, record->iconText != nullptr ? record->iconText : "") == 0)
      hostShowWindow(hwndLocaleNotebook, false);
  }

  if (commitUserLocales() != kLocaleOk) {
    ReportError(ErrorSite::DeleteCommit, window);
    return;
  }
  UniChar name[kNameUnits];
  RecordName(record, name);
  if (deleteUserLocale(name) != kLocaleOk) return;
  commitUserLocales();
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

// The sites of an open's three errors: the command's or the double click's.
struct OpenErrors {
  ErrorSite locale, converter, backup;
};
constexpr OpenErrors kOpenCommandErrors{ErrorSite::OpenLocale, ErrorSite::OpenConverter,
                                        ErrorSite::OpenBackup};
constexpr OpenErrors kEnterErrors{ErrorSite::EnterLocale, ErrorSite::EnterConverter,
                                  ErrorSite::EnterBackup};

// Opens the record's locale in the notebook.
void OpenInNotebook(HWIN window, ContainerRecord* record, const OpenErrors& errors) {
  const char* name = record->iconText != nullptr ? record->iconText : "";
  CreateNotebook();
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    ReportError(errors.locale, window);
    return;
  }
  if (SwitchDisplayConverter(locale) != 0) ReportError(errors.converter, window);
  vxCodepage = LocaleCodepage(locale);
  hostSetQueueCodepage(hmq, vxCodepage);
  SetFont(locale);
  noteBookInit = 0;
  if (BackupCurrentLocale(locale) != 0) ReportError(errors.backup, window);
  ReadNotebook(locale, record);

  // A user locale that overrides the system locale of its own name has no
  // other base to choose.
  char base[kNameUnits] = "";
  hostQueryItemText(hwndCountryWin, kIdBaseLocaleList, base, sizeof base);
  bool overrides = localeItemTable.localeIdOfName(name) == localeItemTable.localeIdOfName(base);
  hostEnableItem(hwndCountryWin, kIdBaseLocaleList, !overrides);

  uint32_t flags = kPosShow | kPosActivate | kPosZOrder;
  if (hostIsMinimized(hwndLocaleNotebook)) flags |= kPosRestore;
  hostSetWindowPos(hwndLocaleNotebook, kPlaceTop, 0, 0, 0, 0, flags);
  hostSetFocus(hwndLocaleNotebook);
  closeLocale(locale);
}

void OpenCommand(HWIN window) {
  RedrawAll();
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::OpenNoSelection, window);
    return;
  }
  OpenInNotebook(window, record, kOpenCommandErrors);
}

void MakeDefault(HWIN window) {
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::DefaultNoSelection, window);
    return;
  }
  const char* name = record->iconText;
  if (WriteIntlWin(1, name) == 0) {
    ReportError(ErrorSite::DefaultNational, window);
  }
  if (WriteIntlWin(2, name) == 0) {
    ReportError(ErrorSite::DefaultDefaultNational, window);
  }
  if (WriteIntlCDIB(name) == 0) {
    ReportError(ErrorSite::DefaultLocaleFile, window);
  }
  WriteIntlWinIni(name);
}

void GenerateJava(HWIN window) {
  RedrawAll();
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::JavaNoSelection, window);
    return;
  }
  HWIN notice = hostLoadDialog(hostDesktop(), hwndFrame, nullptr, hmodMRI, kDlgWaitNotice);
  // The compiler blocks the thread; let the notice paint before it runs.
  hostProcessPending();
  int rc = UsesNewerJavaLayout(GetCurrentJDKVersion()) ? CreateJavaLocale116(record->iconText)
                                                       : CreateJavaLocale(record->iconText);
  if (notice != nullptr) hostDestroyWindow(notice);
  RedrawAll();
  if (rc != 0) {
    ReportError(ErrorSite::JavaGenerate, window);
  }
}

// The text with each "%1".."%4" replaced by the matching value.
std::string Filled(const char* text, const std::string (&values)[4]) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '4') {
      out += values[p[1] - '1'];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// The glibc export of the record's locale, under the wait pointer; a box
// says where it went and how to use it, or why it failed.
void MakeAvailableToLinux(HWIN window) {
  RedrawAll();
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::GlibcNoSelection, window);
    return;
  }
  const char* name = record->iconText != nullptr ? record->iconText : "";
  GlibcExport result;
  int rc = 1;
  if (*name == '\0' || !IsGlibcLocaleName(name)) {
    result.result = GlibcResult::BadName;
  } else {
    hostShowWaitPointer(true);
    hostProcessPending();
    rc = CreateGlibcLocale(name, &result);
    hostShowWaitPointer(false);
  }
  RedrawAll();

  std::string details;
  for (const std::string& note : result.notes) details += note + "\n";
  details += result.output;
  if (rc == 0) {
    char text[1024];
    size_t length = hostLoadString(hmodMRI, kStrGlibcDone, text, sizeof text);
    text[length] = '\0';
    const std::string values[4] = {result.name, result.localePath, result.sourcePath,
                                   result.locpath};
    std::string shown = Filled(text, values);
    hostMessageBoxDetails(hostDesktop(), window, shown.c_str(), "", details.c_str(),
                          kStrGlibcDone, kMbOk | kMbHelp | kMbInformation | kMbMoveable);
    return;
  }
  switch (result.result) {
    case GlibcResult::BadName:
      ReportError(ErrorSite::GlibcName, window, name);
      break;
    case GlibcResult::NoLocale:
      ReportError(ErrorSite::GlibcLocale, window);
      break;
    case GlibcResult::NoLocaledef:
      ReportError(ErrorSite::GlibcLocaledef, window);
      break;
    case GlibcResult::NoSources:
      ReportError(ErrorSite::GlibcSources, window);
      break;
    case GlibcResult::WriteFailed:
      ReportError(ErrorSite::GlibcWrite, window, result.locpath.c_str());
      break;
    default:
      ReportError(ErrorSite::GlibcCompile, window, details.c_str());
      break;
  }
}

void ShowContextMenu(HWIN window, const ContainerNotice* notice) {
  ContainerRecord* record = notice != nullptr ? notice->record : nullptr;
  if (record != nullptr) hostCnrSetEmphasis(hwndCnr, record, true, kEmphSelected);
  rememberedRecord = record;
  if (record == nullptr) return;
  HWIN menu = hostLoadMenu(window, hmodMRI, kMenuPopup);
  if (menu == nullptr) return;
  hostPopupMenu(hostDesktop(), window, menu, notice->x, notice->y,
                kPopupKeyboard | kPopupButton1 | kPopupWithinScreen);
}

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
    case kCmdMakeDefault:
      MakeDefault(window);
      rememberedRecord = nullptr;
      return 0;
    case kCmdJava:
      GenerateJava(window);
      rememberedRecord = nullptr;
      return 0;
    case kCmdGlibc:
      MakeAvailableToLinux(window);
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
      return 0;
  }
  rememberedRecord = nullptr;
  return hostDefWindowProc(window, msg, p1, p2);
}

MsgResult OnContainer(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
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
        rememberedRecord = notice->record;
        OpenInNotebook(window, notice->record, kEnterErrors);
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

ContainerRecord* getContainerRecord() {
  if (hwndCnr == nullptr) return nullptr;
  return hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected);
}

void SetContainerView(uint32_t view) {
  hostCnrSetView(hwndCnr, view);
  if (view == kCnrIconView) hostCnrArrange(hwndCnr);
}

namespace {

// The record's three texts from the locale's name and its items 100 and 105
// (null when item 105 could not be queried). 0 on success, else 1.
int SetRecordTexts(ContainerRecord* record, const UniChar* name, const UniChar* localeName,
                   const UniChar* countryName) {
  int result = 1;
  char* text = nullptr;
  char* iconText = nullptr;
  char* englishName = nullptr;
  do {
    if ((text = AllocConverted(localeName)) == nullptr) {
      ReportError(ErrorSite::RecordNameMemory, hwndClient);
      break;
    }
    if ((iconText = AllocConverted(name)) == nullptr) {
      ReportError(ErrorSite::RecordTextMemory, hwndClient);
      break;
    }
    if (countryName == nullptr) {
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
    record->icon = hptr;
    text = iconText = englishName = nullptr;
    result = 0;
  } while (false);
  free(text);
  free(iconText);
  free(englishName);
  return result;
}

// Inserts a record last when it was filled, else frees it. 0 on success.
int InsertFilled(ContainerRecord* record, int filled) {
  if (filled != 0 || !hostCnrInsertRecord(hwndCnr, record, kCnrLast, nullptr, false)) {
    hostCnrFreeRecords(hwndCnr, &record, 1, kCnrFreeTexts);
    return 1;
  }
  return 0;
}

// Step 6 of the first filling: a record for every user locale, in list
// order. The two items an icon shows come from one read of all user
// locales, so that none is opened in full for its icon; a locale that read
// does not give is opened as any other record's. True when the default
// locale is among them.
bool InsertUserLocales(LocaleObject locale, const UniChar* defaultName) {
  UniChar* labels = nullptr;
  if (queryUserLocaleLabels(LocaleName, EnglishCountryName, &labels) != kLocaleOk)
    labels = nullptr;
  // name -> its item 100, which item 105 follows.
  std::unordered_map<std::u16string_view, const UniChar*> byName;
  for (const UniChar* p = labels; p != nullptr && *p;) {
    std::u16string_view name(p, uniStrlen(p));
    const UniChar* first = p + name.size() + 1;
    const UniChar* second = first + uniStrlen(first) + 1;
    byName.emplace(name, first);
    p = second + uniStrlen(second) + 1;
  }

  bool defaultPresent = false;
  for (const UniChar* entry = uniUsrLocales; *entry; entry += uniStrlen(entry) + 1) {
    UniChar name[kNameUnits];
    uniStrncpy(name, entry, kNameUnits - 1);
    name[kNameUnits - 1] = 0;
    auto label = byName.find(std::u16string_view(name, uniStrlen(name)));
    int rc;
    if (label == byName.end()) {
      rc = InsertRecord(name);
    } else if (ContainerRecord* record = hostCnrAllocRecords(hwndCnr, 0, 1)) {
      const UniChar* localeName = label->second;
      rc = InsertFilled(record, SetRecordTexts(record, name, localeName,
                                               localeName + uniStrlen(localeName) + 1));
    } else {
      rc = 1;
    }
    if (rc != 0) {
      ReportError(ErrorSite::UserLocaleInsert, hwndClient);
    }
    if (uniStrcmpi(locale, name, defaultName) == 0) defaultPresent = true;
  }
  freeHostMemory(labels);
  return defaultPresent;
}

}  // namespace

int FillInRecord(ContainerRecord* record, const UniChar* name) {
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) return 1;
  int result = 1;
  UniChar* localeName = nullptr;
  UniChar* countryName = nullptr;
  if (queryLocaleItem(locale, LocaleName, &localeName) == kLocaleOk) {
    if (queryLocaleItem(locale, EnglishCountryName, &countryName) != kLocaleOk)
      countryName = nullptr;
    result = SetRecordTexts(record, name, localeName, countryName);
  }
  if (localeName != nullptr) freeHostMemory(localeName);
  if (countryName != nullptr) freeHostMemory(countryName);
  closeLocale(locale);
  return result;
}

int InsertRecord(const UniChar* name) {
  ContainerRecord* record = hostCnrAllocRecords(hwndCnr, 0, 1);
  if (record == nullptr) return 1;
  return InsertFilled(record, FillInRecord(record, name));
}

void InitMainWindow() {
  hwndCnr = hostCreateWindow(hwndClient, kClassContainer, nullptr,
                             kStyleVisible | kCnrAutoPosition | kCnrSingleSelect, 0, 0, 0, 0,
                             hwndClient, kPlaceBottom, kContainerId);
  if (hwndCnr == nullptr) {
    ReportError(ErrorSite::ContainerCreate, hwndClient);
  }

  // Placed and sized here, shown once it is filled: a window mapped before
  // it can draw stays blank on the screen until it does.
  WinPos place{};
  hostQueryTaskPosition(&place);
  hostSetWindowPos(hwndFrame, nullptr, place.x, place.y, 300, 260, kPosSize | kPosMove);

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

  bool defaultPresent = InsertUserLocales(locale, defaultName);

  SetContainerView(kCnrIconView);
  RedrawAll();

  char title[256];
  if (hostLoadString(hmodMRI, kStrMainTitle, title, sizeof title) == 0) {
    ReportError(ErrorSite::MainTitle, hwndClient);
  }
  hostSetWindowText(hwndFrame, title);
  hostSetWindowPos(hwndFrame, nullptr, 0, 0, 0, 0, kPosShow | kPosActivate);

  if (!defaultPresent) {
    // A new root: the window is drawn first, then the default locale is
    // made a user locale and committed, and its icon comes.
    hostAwaitFirstPaint(hwndFrame, kFirstFrameWaitMs);
    if (makeUserLocale(defaultName, defaultName) != kLocaleOk ||
        commitUserLocales() != kLocaleOk || InsertRecord(defaultName) != 0) {
      ReportError(ErrorSite::DefaultLocaleMake, hwndClient);
    }
    SetContainerView(kCnrIconView);
    RedrawAll();
  }

  freeHostMemory(defaultName);
  closeLocale(locale);
}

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
    case kMsgClose:
      // The program must not end with the open locale's edits uncommitted:
      // closing the notebook commits them.
      if (hwndLocaleNotebook != nullptr && hostIsWindowVisible(hwndLocaleNotebook))
        hostSendMessage(hwndLocaleNotebook, kMsgClose);
      break;
    case kMsgDestroy:
      DestroyNotebook();
      if (hwndCnr != nullptr && hostIsWindow(hwndCnr))
        hostCnrRemoveRecords(hwndCnr, nullptr, 0, kCnrFree | kCnrFreeTexts);
      rememberedRecord = nullptr;
      if (hptr != nullptr) hostDestroyPointer(hptr);
      hptr = nullptr;
      break;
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
      if (paramLow(p1) == kContainerId) return OnContainer(window, msg, p1, p2);
      break;
    default:
      break;
  }
  return hostDefWindowProc(window, msg, p1, p2);
}
