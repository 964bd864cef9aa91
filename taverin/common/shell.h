// The windows of the interactive program that every module reaches: the
// connection, the main window, help, and the notebook's windows that the
// main window, the error box and the fonts touch.
#pragma once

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
// The font of the value fields for the code page of the locale.
void SetFont(LocaleObject locale);
