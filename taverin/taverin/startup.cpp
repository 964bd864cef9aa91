// The interactive start-up and shutdown.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/taverin/mainwin.h"

namespace {

// Fills a locale list, giving it more room when the host reports that the
// list does not fit. 0 on success, else the host's result.
int ReadLocaleList(int kind, UniChar** list) {
  size_t needed = 0;
  int rc = listLocales(kind, *list, kLocaleListUnits, &needed);
  if (rc != kLocaleBufferTooSmall || needed <= kLocaleListUnits) return rc;
  auto* larger = static_cast<UniChar*>(calloc(needed + 1, sizeof(UniChar)));
  if (larger == nullptr) return kLocaleNoMemory;
  rc = listLocales(kind, larger, needed + 1, nullptr);
  if (rc != kLocaleOk) {
    free(larger);
    return rc;
  }
  free(*list);
  *list = larger;
  return rc;
}

// Before the regular help exists, the error box's Help button needs the
// emergency set-up; every entry of start-up then ends the program.
void FailStartup(ErrorSite site, const char* details = nullptr) {
  EmergencyHelp();
  ReportError(site, hostDesktop(), details);
}

// A locale database that exists but cannot be read ends the start as the
// default locale's making would (014), its path and the reason in the
// box's details: never as a database without user locales.
void FailIfDatabaseUnreadable() {
  char why[1024];
  if (checkUserLocales(why, sizeof why) != kLocaleOk)
    FailStartup(ErrorSite::DefaultLocaleMake, why);
}

// The system locale of the default name, for the language alone when the
// user locales cannot be read.
constexpr UniChar kSystemDefault[] = {0xFF00, 0};

}  // namespace

// "C:\LANGUAGE\" with the boot drive, the language and the file name.
void BuildLanguagePath(char* path, size_t size, const char* file) {
  char language[3] = {0, 0, 0};
  if (mriLanguage != nullptr) {
    language[0] = static_cast<char>(mriLanguage[0] & 0xFF);
    if (language[0] != 0) language[1] = static_cast<char>(mriLanguage[1] & 0xFF);
  }
  snprintf(path, size, "%c:\\LANGUAGE\\%s\\%s", static_cast<char>('A' + bootdrive - 1), language,
           file);
}

void StartInteractive() {
  // 1. Boot drive; C when the query fails.
  bootdrive = 3;
  uint32_t drive = 0;
  if (hostQueryBootDrive(&drive) == kKernelOk) bootdrive = static_cast<int32_t>(drive);

  // 2. The default locale and its language. Without it, "C" and English.
  if (openLocale(u"", &taverin_locale) != kLocaleOk &&
      openLocale(kSystemDefault, &taverin_locale) != kLocaleOk &&
      openLocale(u"C", &taverin_locale) != kLocaleOk)
    taverin_locale = nullptr;
  mriLanguage = nullptr;
  if (taverin_locale == nullptr ||
      queryLocaleItem(taverin_locale, LanguageCode, &mriLanguage) != kLocaleOk ||
      mriLanguage == nullptr || mriLanguage[0] == 0) {
    if (mriLanguage != nullptr) freeHostMemory(mriLanguage);
    mriLanguage = fallbackLanguage;
  }

  // 3. Host version: the newer notebook layout from 20.31 on, later major
  // versions included.
  uint32_t major = 0, minor = 0;
  hostQueryVersion(&major, &minor);
  version = (major > 20 || (major == 20 && minor > 30)) ? 1 : 0;

  // 4. National language level.
  nlvLevel = QuerySysLevelLanguage(kSyslevelFile);

  // 5. Optional bidirectional support.
  bidiEnv = 0;
  hmodVXBidi = nullptr;
  char failName[256];
  if (hostLoadModule("VXBIDI", &hmodVXBidi, failName, sizeof failName) != kKernelOk) {
    hmodVXBidi = nullptr;
  } else {
    void* entry = nullptr;
    if (hostQueryProcAddr(hmodVXBidi, kBidiLangInfoEntry, &entry) == kKernelOk && entry)
      bidiEnv = reinterpret_cast<BidiLangInfoProc>(entry)(0, 16, 1, 0);
  }

  // 6. The code page error boxes return the queue to.
  vxCodepage = CurrentProcessCodepage();

  // 7. Window system and message queue.
  hab = hostConnect();
  if (hab == nullptr) {
    fputs("taverin: the window system cannot be reached\n", stderr);
    EndProgram();
  }
  hmq = hostCreateQueue(hab);

  // 8. The language resource module: by path, then by the module search.
  char modulePath[kPathBytes];
  BuildLanguagePath(modulePath, sizeof modulePath, kResourceModuleFile);
  if (hostLoadModule(modulePath, &hmodMRI, failName, sizeof failName) != kKernelOk &&
      hostLoadModule(kResourceModuleName, &hmodMRI, failName, sizeof failName) != kKernelOk) {
    hmodMRI = nullptr;
    ReportResourceModuleMissing();
  }

  // 9. The list and backup buffers.
  uniSysLocales = static_cast<UniChar*>(calloc(kLocaleListUnits, sizeof(UniChar)));
  uniUsrLocales = static_cast<UniChar*>(calloc(kLocaleListUnits, sizeof(UniChar)));
  backupLocaleData = static_cast<UniChar*>(calloc(kLocaleListUnits, sizeof(UniChar)));
  if (uniSysLocales == nullptr || uniUsrLocales == nullptr || backupLocaleData == nullptr) {
    FailStartup(ErrorSite::BufferAllocation);
  }

  // 10. The two converters of the process code page.
  if (createConverter("@path=no", &displayConverter) != kLocaleOk ||
      createConverter("@path=no", &processConverter) != kLocaleOk) {
    FailStartup(ErrorSite::StartupConverter);
  }

  // 11. System and user locales.
  FailIfDatabaseUnreadable();
  if (ReadLocaleList(kSystemLocales, &uniSysLocales) != kLocaleOk) {
    FailStartup(ErrorSite::SystemLocaleList);
  }
  if (ReadLocaleList(kUserLocales, &uniUsrLocales) != kLocaleOk) {
    FailIfDatabaseUnreadable();
    FailStartup(ErrorSite::UserLocaleList);
  }

  // 12. Message-language and collation lists.
  languageList = hostLoadList(hmodMRI, kListLanguages);
  if (languageList == nullptr) {
    FailStartup(ErrorSite::LanguageListMissing);
  }
  collateList = hostLoadList(hmodMRI, kListCollations);
  if (collateList == nullptr) {
    FailStartup(ErrorSite::CollationListMissing);
  }

  // 13, 14. The main window. The notebook waits for the first open.
  if (!hostRegisterClass(hab, kClientClass, wpClient, kClassSizeRedraw, 0)) {
    FailStartup(ErrorSite::MainWindowCreate);
  }
  hwndFrame = hostCreateFrame(hostDesktop(), 0, kFrameStandard, kClientClass, nullptr, 0,
                              hmodMRI, kMenuBar, &hwndClient);
  if (hwndFrame == nullptr) {
    FailStartup(ErrorSite::MainWindowCreate);
  }

  // 15. Help; the program runs on without it.
  if (InitHelp() != 0) {
    ReportError(ErrorSite::HelpSetup, hostDesktop());
  }

  // 16. Fill the container and show the window.
  InitMainWindow();

  // The changes a window that ended without saving them left behind.
  OfferLeftChanges();
}

void RunMessageLoop() {
  QueueMsg msg;
  while (hostGetMessage(hab, &msg)) hostDispatchMessage(hab, &msg);
}

int ShutDownInteractive() {
  ReleaseLanguage();
  if (hwndHelpInstance != nullptr) hostDestroyHelpInstance(hwndHelpInstance);
  hwndHelpInstance = nullptr;
  fHelpEnabled = 0;
  HWIN frame = hwndFrame;
  hwndFrame = nullptr;
  if (frame != nullptr && hostIsWindow(frame)) hostDestroyWindow(frame);
  hwndClient = nullptr;
  hwndCnr = nullptr;
  ReleaseQueueAndModule();
  return 0;
}

int RunInteractive() {
  StartInteractive();
  RunMessageLoop();
  return ShutDownInteractive();
}
