// The windows every module reaches, the error box, the fatal exit and the
// parts of the shutdown it shares with the normal end, the clock timer of
// the Time page, and help panels.
#include "taverin/shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"

HCONN hab = nullptr;
HQUEUE hmq = nullptr;
HWIN hwndFrame = nullptr;
HWIN hwndClient = nullptr;
HWIN hwndCnr = nullptr;
HPOINTER hptr = nullptr;
HHELP hwndHelpInstance = nullptr;
int fHelpEnabled = 0;
ContainerRecord* rememberedRecord = nullptr;

HWIN hwndLocaleNotebook = nullptr;
HWIN hwndCountryWin = nullptr;
HWIN hwndNumericWin = nullptr;
HWIN hwndMonetaryWin = nullptr;
HWIN hwndTimeWin = nullptr;
HWIN hwndTime2Win = nullptr;
HWIN hwndAdvancedWin = nullptr;

UniChar fallbackLanguage[] = u"en";

namespace {
constexpr size_t kMessageBytes = 256;  // 255 characters of a message string and its NUL
}  // namespace

void ReleaseLanguage() {
  if (mriLanguage != nullptr && mriLanguage != fallbackLanguage) freeHostMemory(mriLanguage);
  mriLanguage = nullptr;
}

// The help hook belongs to the queue and goes before the queue does; the
// resource module goes last.
void ReleaseQueueAndModule() {
  if (hmq != nullptr) {
    hostReleaseHelpHook(hmq, helpHook);
    hostDestroyQueue(hmq);
  }
  hmq = nullptr;
  if (hab != nullptr) hostDisconnect(hab);
  hab = nullptr;
  if (hmodMRI != nullptr) hostFreeModule(hmodMRI);
  hmodMRI = nullptr;
}

uint32_t CurrentProcessCodepage() {
  uint32_t codepages[3] = {0, 0, 0};
  size_t stored = 0;
  if (hostQueryCodepages(codepages, sizeof codepages, &stored) == kKernelOk &&
      stored >= sizeof(uint32_t))
    return codepages[0];
  return hostProcessCodepage();
}

void StopClockTimer() {
  if (hwndTime2Win != nullptr) hostStopTimer(hab, hwndTime2Win, kClockTimer);
}

void RestartClockTimer() {
  if (hwndTime2Win != nullptr) hostStartTimer(hab, hwndTime2Win, kClockTimer, kClockPeriodMs);
}

int DisplayError(uint32_t messageId, const char* code, HWIN owner, const char* details) {
  hostSetQueueCodepage(hmq, CurrentProcessCodepage());
  StopClockTimer();

  // The message, two line feeds and the location code.
  char text[kMessageBytes + 2 + 32];
  size_t length = hmodMRI != nullptr ? hostLoadString(hmodMRI, messageId, text, kMessageBytes) : 0;
  text[length] = '\0';
  snprintf(text + length, sizeof text - length, "\n\n%s", code != nullptr ? code : "");
  hostMessageBoxDetails(hostDesktop(), owner, text, nullptr, details, messageId,
                        kMbOk | kMbHelp | kMbError | kMbMoveable | kMbApplModal);

  // The lists come back in the process code page; a reload that fails keeps
  // the lists the program already holds.
  if (hmodMRI != nullptr) {
    if (const char* list = hostLoadList(hmodMRI, kListCollations)) collateList = list;
    if (const char* list = hostLoadList(hmodMRI, kListLanguages)) languageList = list;
  }
  hostSetQueueCodepage(hmq, vxCodepage);
  return 0;
}

void EndProgram() {
  ReleaseLanguage();
  if (hwndHelpInstance != nullptr) hostDestroyHelpInstance(hwndHelpInstance);
  hwndHelpInstance = nullptr;
  // Each window is forgotten as it goes, so that the client's destruction
  // does not reach a container that is gone.
  for (HWIN* window : {&hwndCnr, &hwndClient, &hwndFrame}) {
    HWIN w = *window;
    *window = nullptr;
    if (w != nullptr && hostIsWindow(w)) hostDestroyWindow(w);
  }
  ReleaseQueueAndModule();
  hostEnd();
  fflush(nullptr);
  exit(1);
}

void DisplayHelpPanel(uint32_t panelId) {
  if (fHelpEnabled != 1) return;
  hostSetQueueCodepage(hmq, CurrentProcessCodepage());
  hostHelpDisplayPanel(hwndHelpInstance, panelId);
}

int helpHook(HCONN, int32_t mode, int32_t topic, int32_t, const WinRect*) {
  if (mode == kHelpModeWindow && hwndHelpInstance != nullptr) {
    hostHelpDisplayPanel(hwndHelpInstance, static_cast<uint32_t>(topic));
    return 1;
  }
  return 0;
}

void ReportResourceModuleMissing() {
  // The module's name and the start-up's first code: no message string can
  // be loaded without the module.
  char text[32];
  snprintf(text, sizeof text, "%s ", kResourceModuleFile);
  ErrorLocationCode(ErrorSite::BufferAllocation, text + strlen(text));
  hostMessageBox(hostDesktop(), hostDesktop(), text, nullptr, 0, kMbOk | kMbError | kMbMoveable);
  EndProgram();
}

void ReportError(ErrorSite site, HWIN caller, const char* details) {
  const ErrorEntry& entry = ErrorEntryOf(site);
  char code[12];
  ErrorLocationCode(site, code);
  HWIN owner = caller;
  if (entry.owner == ErrorOwner::Desktop) owner = hostDesktop();
  if (entry.owner == ErrorOwner::Client) owner = hwndClient;
  DisplayError(entry.message, code, owner, details);
  if (entry.then == ErrorThen::RestartClock) RestartClockTimer();
  if (entry.then == ErrorThen::Fatal) EndProgram();
}
