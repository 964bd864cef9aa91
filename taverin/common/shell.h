// The windows of the interactive program that every module reaches: the
// connection, the main window, help, and the notebook's windows that the
// main window, the error box and the fonts touch. Defined in shell.cpp with
// the error box and the fatal exit (errors.h), so that every module reports
// and ends the same way without the main window's module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/help/help.h"
#include "host/locale/locale.h"
#include "host/window/window.h"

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
