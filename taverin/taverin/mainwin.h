// The interactive program: its window-system globals, the main window with
// its locale container, error reporting, help, display fonts and the system
// language level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/help/help.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/shell.h"

constexpr char kClientClass[] = "TaverinWindow";
constexpr uint32_t kContainerId = 600;
constexpr uint32_t kLocalePointer = 20;

// Resource ids the main window uses.
enum : uint32_t {
  kStrMainTitle = 3000,
  kStrHelpTitle = 3025,
  kStrLastDeleted = 3028,
  kStrGlibcDone = 3050,
  kMenuBar = 507,
  kMenuPopup = 500,
  kDlgNewLocale = 112,
  kDlgProductInfo = 114,
  kDlgWaitNotice = 115,
  kListLanguages = 2000,
  kListCollations = 2001,
};

// Commands of the menu bar and the pop-up menu.
enum : uint32_t {
  kCmdHelp = 419,
  kCmdNewLocale = 501,
  kCmdDelete = 502,
  kCmdOpen = 504,
  kCmdMakeDefault = 505,
  kCmdExit = 509,
  kCmdHelpIndex = 511,
  kCmdHelpGeneral = 512,
  kCmdHelpUsing = 513,
  kCmdProductInfo = 514,
  kCmdJava = 516,
  kCmdGlibc = 520,
};

// Help panels.
enum : uint32_t { kPanelMain = 5010, kPanelNewLocale = 5020, kPanelGlibc = 5110 };

// ---- Start-up, error reporting, shutdown ----------------------------------
// Steps 1 to 16 of the start-up: probes the host, loads the resource module,
// the lists and the main window, sets up help and fills the container. Ends
// the process (EndProgram) on a fatal failure.
void StartInteractive();
// The message loop; returns when the main window has closed.
void RunMessageLoop();
// Releases what the start-up set up; the interactive program's status 0.
int ShutDownInteractive();


// ---- Main window and container ------------------------------------------
void InitMainWindow();
MsgResult wpClient(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2);
int InsertRecord(const UniChar* name);                     // 0 ok, 1 failed
int FillInRecord(ContainerRecord* record, const UniChar* name);  // 0 ok, 1 failed
ContainerRecord* getContainerRecord();
void SetContainerView(uint32_t view);
DragInfo StartDrag(HWIN container, HWIN owner, const ContainerNotice* notice);

// The new-locale dialog (dialog 112).
MsgResult LocaleNameDlgProc(HWIN dialog, uint32_t msg, MsgParam p1, MsgParam p2);

// ---- Help, display fonts, system language level ----------------------------
int InitHelp();  // 0 when help is ready, 1 otherwise
void EmergencyHelp();
void HelpGeneral();
void HelpUsingHelp();
void HelpIndex();
void HelpProductInfo();
int helpHook(HCONN conn, int32_t mode, int32_t topic, int32_t subtopic,
             const WinRect* position);

// The font string SetFont chooses for a code page, given the metrics of the
// notebook's current font; out holds at least kFontStringSize bytes.
constexpr size_t kFontStringSize = 80;
void ChooseDisplayFont(int32_t codepage, const FontMetrics& notebookFont, char* out);
inline constexpr char kStartFont[] = "12.Times New Roman MT 30";

// The system level file below the boot drive's root.
inline constexpr char kSyslevelFile[] = "\\HSP\\INSTALL\\SYSLEVEL.HSP";
int16_t QuerySysLevelLanguage(const char* path);
// 1 when the file drive + path was opened and its system table read into
// the 128-byte buffer, 0 when it cannot be opened.
int QuerySyslevelTable(const char* drive, const char* path, unsigned char* buffer);
// The national code of a national-language letter; 0 for an unknown letter.
int16_t NationalCodeOfLetter(unsigned char letter);
