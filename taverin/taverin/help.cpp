// Help and the system language level.
#include <cstdio>
#include <cstring>

#include "host/help/help.h"
#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/taverin/mainwin.h"

namespace {

constexpr uint32_t kHelpTable = 4000;
constexpr char kHelpLibrary[] = "TAVERIN.HLP";
char helpWindowTitle[256];

}  // namespace

// ---- Help -----------------------------------------------------------------

int InitHelp() {
  // Help stays off until an instance exists and is tied to the frame, so after any early return
  // below HelpGeneral, HelpUsingHelp and HelpIndex do nothing.
  fHelpEnabled = 0;
  if (hostLoadString(hmodMRI, kStrHelpTitle, helpWindowTitle, sizeof helpWindowTitle) == 0)
    return 1;

  char library[kPathBytes];
  BuildLanguagePath(library, sizeof library, kHelpLibrary);

  HelpInit init{};
  init.tutorial = nullptr;
  init.helpTableId = kHelpTable;
  init.helpTableModule = nullptr;
  init.actionBarModule = nullptr;
  init.title = helpWindowTitle;
  init.showPanelIds = false;
  init.library = library;

  uint32_t rc = 0;
  HHELP help = hostCreateHelpInstance(hab, &init, &rc);
  // A null handle and an error status both count as failure. A handle that came with an error is
  // destroyed first, so it does not leak when the second attempt overwrites the variable.
  if (help == nullptr || rc != kHelpOk) {
    if (help != nullptr) hostDestroyHelpInstance(help);
    // The help system's own search path may hold it.
    init.library = kHelpLibrary;
    // Cleared so that the first attempt's status cannot make the second look failed.
    rc = 0;
    help = hostCreateHelpInstance(hab, &init, &rc);
    if (help == nullptr || rc != kHelpOk) {
      if (help != nullptr) hostDestroyHelpInstance(help);
      return 1;
    }
  }
  // An instance left by the emergency set-up gives way to the real one.
  if (hwndHelpInstance != nullptr) hostDestroyHelpInstance(hwndHelpInstance);
  hwndHelpInstance = help;
  if (!hostAssociateHelp(hwndHelpInstance, hwndFrame)) return 1;

  fHelpEnabled = 1;
  hostSetHelpHook(hmq, helpHook);
  return 0;
}

// Needs neither the title string nor the language path, and ties the instance to the desktop
// instead of the frame. It leaves fHelpEnabled alone, and sets the hook even when no instance
// could be made.
void EmergencyHelp() {
  HelpInit init{};
  init.helpTableId = kHelpTable;
  init.title = "";
  init.library = kHelpLibrary;
  uint32_t rc = 0;
  HHELP help = hostCreateHelpInstance(hab, &init, &rc);
  if (help != nullptr) {
    if (hwndHelpInstance != nullptr) hostDestroyHelpInstance(hwndHelpInstance);
    hwndHelpInstance = help;
    hostAssociateHelp(hwndHelpInstance, hostDesktop());
  }
  hostSetHelpHook(hmq, helpHook);
}

void HelpGeneral() {
  if (fHelpEnabled) DisplayHelpPanel(kPanelMain);
}

void HelpUsingHelp() {
  if (fHelpEnabled) hostHelpDisplayPanel(hwndHelpInstance, 0);
}

void HelpIndex() {
  if (fHelpEnabled) hostHelpShowIndex(hwndHelpInstance);
}

// Does not depend on fHelpEnabled, because the dialog comes from the resource module and not from
// the help library.
void HelpProductInfo() {
  hostDialogBox(hostDesktop(), hwndFrame, nullptr, hmodMRI, kDlgProductInfo);
}

// ---- System language level ------------------------------------------------------

int16_t NationalCodeOfLetter(unsigned char letter) {
  // The first matching row wins.
  static const struct {
    char letter;
    int16_t code;
  } table[] = {
      {'0', 1},   {'A', 785}, {'B', 55},  {'C', 2},   {'D', 45},  {'E', 972}, {'F', 33},
      {'G', 49},  {'H', 31},  {'I', 39},  {'J', 81},  {'K', 30},  {'L', 358}, {'M', 86},
      {'6', 86},  {'N', 47},  {'P', 351}, {'S', 34},  {'T', 88},  {'U', 44},  {'1', 90},
      {'W', 46},  {'O', 48},  {'R', 7},   {'V', 66},  {'Y', 36},  {'Z', 421}, {'2', 386},
      {'4', 359},
  };
  // Letters without a row, lower case included, give 0, the same answer QuerySysLevelLanguage
  // gives for a file it cannot open.
  for (const auto& row : table)
    if (static_cast<unsigned char>(row.letter) == letter) return row.code;
  return 0;
}

// The buffer must hold 128 bytes. Returns 0 when the file cannot be opened, leaving the buffer
// untouched; otherwise 1, with zeros in whatever part of the buffer was not read.
int QuerySyslevelTable(const char* drive, const char* path, unsigned char* buffer) {
  char name[300];
  snprintf(name, sizeof name, "%s%s", drive != nullptr ? drive : "", path);
  HFILE file = kNoFile;
  if (hostOpenFile(name, &file, kOpenIfExists | kFailIfNew,
                   kAccessRead | kShareDenyNone | kFailOnError) != kKernelOk)
    return 0;

  unsigned char header[37] = {};
  size_t got = 0;
  hostReadFile(file, header, sizeof header, &got);
  // The offset is stored low byte first: bytes 0x90, 0x01, 0, 0 give 400. The header read has then
  // used 37 bytes, so 363 are skipped.
  uint32_t tableOffset = static_cast<uint32_t>(header[33]) |
                         static_cast<uint32_t>(header[34]) << 8 |
                         static_cast<uint32_t>(header[35]) << 16 |
                         static_cast<uint32_t>(header[36]) << 24;

  // The file is read front to back; a table before the end of the header
  // means starting again from the beginning.
  uint64_t position = got;
  if (tableOffset < position) {
    hostCloseFile(file);
    file = kNoFile;
    if (hostOpenFile(name, &file, kOpenIfExists | kFailIfNew,
                     kAccessRead | kShareDenyNone | kFailOnError) != kKernelOk)
      return 0;
    position = 0;
  }
  unsigned char skip[512];
  while (position < tableOffset) {
    // Never reads past the table's start: for offset 1000 the reads are 512 bytes (37 to 549) and
    // then 451.
    size_t want = static_cast<size_t>(
        tableOffset - position < sizeof skip ? tableOffset - position : sizeof skip);
    size_t n = 0;
    // Without the check for zero bytes, an offset beyond the end of the file would loop forever.
    if (hostReadFile(file, skip, want, &n) != kKernelOk || n == 0) break;
    position += n;
  }
  memset(buffer, 0, 128);
  if (position == tableOffset) hostReadFile(file, buffer, 128, &got);
  hostCloseFile(file);
  return 1;
}

int16_t QuerySysLevelLanguage(const char* path) {
  // bootdrive counts from 1 for A, so 3 gives "C:".
  char drive[3] = {static_cast<char>('A' + bootdrive - 1), ':', '\0'};
  unsigned char table[128];
  if (QuerySyslevelTable(drive, path, table) != 1) return 0;
  // A zero byte, as left when the table was not reached, matches no row and gives 0.
  return NationalCodeOfLetter(table[9]);
}
