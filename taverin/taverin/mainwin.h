// The interactive program: start-up, the main window with its locale
// container, the new-locale dialog, help and the system language level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/help/help.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/shell/shell.h"
#include "taverin/export/exports.h"

constexpr char kClientClass[] = "TaverinWindow";
constexpr uint32_t kContainerId = 600;
constexpr uint32_t kLocalePointer = 20;

// Resource ids the main window uses.
enum : uint32_t {
  kStrMainTitle = 3000,
  kStrHelpTitle = 3025,
  kStrLastDeleted = 3028,
  kStrRestoreChanges = 3031,
  kMenuBar = 507,
  kMenuPopup = 500,
  kDlgNewLocale = 112,
  kDlgProductInfo = 114,
  kDlgWaitNotice = 115,
};

// Commands of the menu bar and the pop-up menu; the exports' own are in
// their table (taverin/export/exports.h).
enum : uint32_t {
  kCmdHelp = 419,
  kCmdNewLocale = 501,
  kCmdDelete = 502,
  kCmdOpen = 504,
  kCmdExit = 509,
  kCmdHelpIndex = 511,
  kCmdHelpGeneral = 512,
  kCmdHelpUsing = 513,
  kCmdProductInfo = 514,
};

// Help panels.
enum : uint32_t {
  kPanelMain = 5010,
  kPanelNewLocale = 5020,
  kPanelGlibc = 5110,
  kPanelIcu = 5130,
  kPanelJar = 5131,
};

// ---- Start-up, error reporting, shutdown ----------------------------------
// The interactive program; returns its exit status.
int RunInteractive();
// Steps 1 to 16 of the start-up: probes the host, loads the resource module,
// the lists and the main window, sets up help and fills the container. Ends
// the process (EndProgram) on a fatal failure.
void StartInteractive();
// The message loop; returns when the main window has closed.
void RunMessageLoop();
// Releases what the start-up set up; the interactive program's status 0.
int ShutDownInteractive();
// "C:\LANGUAGE\<ll>\" with the boot drive's letter and the first two units
// of mriLanguage, then file: where the resource module and help library are.
constexpr size_t kPathBytes = 260;
void BuildLanguagePath(char* path, size_t size, const char* file);


// ---- Main window and container ------------------------------------------
void InitMainWindow();
MsgResult wpClient(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2);
int InsertRecord(const UniChar* name);                     // 0 ok, 1 failed
int FillInRecord(ContainerRecord* record, const UniChar* name);  // 0 ok, 1 failed
ContainerRecord* getContainerRecord();
void SetContainerView(uint32_t view);
DragInfo StartDrag(HWIN container, HWIN owner, const ContainerNotice* notice);

// The changes that windows which ended without saving them left in their
// recovery journals: for each locale a box asks whether they come back;
// those restored are set as edits are and saved. Start-up calls it once the
// main window shows.
void OfferLeftChanges();

// The new-locale dialog (dialog 112).
MsgResult LocaleNameDlgProc(HWIN dialog, uint32_t msg, MsgParam p1, MsgParam p2);

// ---- Help, system language level ---------------------------------------------
int InitHelp();  // 0 when help is ready, 1 otherwise
void EmergencyHelp();
void HelpGeneral();
void HelpUsingHelp();
void HelpIndex();
void HelpProductInfo();

// The system level file below the boot drive's root.
inline constexpr char kSyslevelFile[] = "\\HSP\\INSTALL\\SYSLEVEL.HSP";
int16_t QuerySysLevelLanguage(const char* path);
// 1 when the file drive + path was opened and its system table read into
// the 128-byte buffer, 0 when it cannot be opened.
int QuerySyslevelTable(const char* drive, const char* path, unsigned char* buffer);
// The national code of a national-language letter; 0 for an unknown letter.
int16_t NationalCodeOfLetter(unsigned char letter);
