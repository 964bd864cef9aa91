// The windows of the interactive program that every module reaches: the
// connection, the main window, help, and the notebook's windows that the
// main window, the error box and the fonts touch. Defined in shell.cpp with
// the error box of the table's entries (errors.h) and the fatal exit, so
// that every module reports and ends the same way without the main
// window's module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/help/help.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"

extern HCONN hab;
extern HQUEUE hmq;
extern HWIN hwndFrame;
extern HWIN hwndClient;
extern HWIN hwndCnr;               // the locale container, id 600
extern HPOINTER hptr;              // pointer 20, the locale icon
extern HHELP hwndHelpInstance;
extern int fHelpEnabled;
extern ContainerRecord* rememberedRecord;  // the record the next command acts on

// Notebook windows that the main window, the error box and the fonts reach
// (taverin/locnote/notebook.h has them all). The notebook stores them when
// it builds its frame and pages; until then they are null and whatever would
// touch them is skipped.
extern HWIN hwndLocaleNotebook;
extern HWIN hwndCountryWin;
extern HWIN hwndNumericWin;
extern HWIN hwndMonetaryWin;
extern HWIN hwndTimeWin;   // the Date page
extern HWIN hwndTime2Win;  // the Time page, which owns the clock timer
extern HWIN hwndAdvancedWin;

constexpr uint32_t kClockTimer = 1;
constexpr uint32_t kClockPeriodMs = 1000;

// Shows a help panel by id, in the process code page.
void DisplayHelpPanel(uint32_t panelId);
// The help hook of the queue: a Help button shows the panel of its topic.
int helpHook(HCONN conn, int32_t mode, int32_t topic, int32_t subtopic,
             const WinRect* position);

// Stands in for item 101 when the default locale gives none, so that the
// resource and help paths still name a language directory.
extern UniChar fallbackLanguage[];
// What the normal end and the fatal exit both release: mriLanguage; then the
// help hook, the queue, the connection and the resource module.
void ReleaseLanguage();
void ReleaseQueueAndModule();

// The font of the value fields for the code page of the locale.
void SetFont(LocaleObject locale);
// The font string SetFont chooses for a code page, given the metrics of the
// notebook's current font; out holds at least kFontStringSize bytes.
constexpr size_t kFontStringSize = 80;
void ChooseDisplayFont(int32_t codepage, const FontMetrics& notebookFont, char* out);
inline constexpr char kStartFont[] = "12.Times New Roman MT 30";

// ---- Error boxes ------------------------------------------------------------
// Shows the entry's box (owner: the desktop, the client window or caller,
// as the entry says), then does what follows it: restarts the clock or ends
// the program. Returns when the program goes on. details, when given, is
// text the user can unfold under the message (another program's output).
void ReportError(ErrorSite site, HWIN caller, const char* details = nullptr);
// The box of start-up without a resource module: the module's name and code
// 001 as its only text, the window system's title; then EndProgram.
[[noreturn]] void ReportResourceModuleMissing();

// The error box itself: message string id, location code ("TAVERIN 013"),
// owner, optional details. Stops the clock timer. Returns 0.
int DisplayError(uint32_t messageId, const char* code, HWIN owner,
                 const char* details = nullptr);
// Releases everything and ends the process with status 1.
[[noreturn]] void EndProgram();
// Timer 1 of the Time page; nothing while there is no Time page.
void StopClockTimer();
void RestartClockTimer();
// The process's current code page (the first of its code page list).
uint32_t CurrentProcessCodepage();
