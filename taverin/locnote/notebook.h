// The locale notebook: a hidden frame with eight pages that edit one user
// locale at a time. This header holds the notebook's windows and guard, the
// ids the code uses, and every page's procedure, reader and writer.
//
// Editing is immediate: a page writes each change into the user locale and
// reads the page back from the stored locale. noteBookInit is the only
// re-entrancy guard: a control whose text a reader sets reports the change
// within the reader's call, and pages ignore reports while it is 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/shell/shell.h"

// ---- Windows and state (created once, alive until the program ends) ------
constexpr int kNotebookPageCount = 8;

extern HWIN hwndLocaleNotebook;  // the frame, dialog 101 or 102
extern HWIN hwndNotebook;        // its notebook control, 103
// The page dialogs in notebook order: Country, Collation, Numeric, Monetary,
// Date, Time, Messages, Advanced.
extern HWIN notebookPages[kNotebookPageCount];
extern HWIN hwndCountryWin;
extern HWIN hwndCollateWin;
extern HWIN hwndNumericWin;
extern HWIN hwndMonetaryWin;
extern HWIN hwndTimeWin;   // the Date page
extern HWIN hwndTime2Win;  // the Time page; the clock ticks there
extern HWIN hwndMsgsWin;
extern HWIN hwndAdvancedWin;
// 0 while pages are filled and while the notebook is closed, 1 while the
// user edits.
extern int32_t noteBookInit;

// ---- Resource and control ids ----------------------------------------------
enum : uint32_t {
  kDlgNotebookFrame = 101,     // when version is non-zero
  kDlgNotebookFrameOld = 102,  // when version is zero
  kNotebookControl = 103,
  kDlgCountryPage = 105,
  kDlgCollatePage = 104,
  kDlgNumericPage = 109,
  kDlgMonetaryPage = 108,
  kDlgDatePage = 110,
  kDlgTimePage = 111,
  kDlgMessagesPage = 107,
  kDlgAdvancedPage = 113,
  kListTabTexts = 2003,
  kListStatusTexts = 2004,
  kStrNotebookTitle = 3029,
  // commands of the frame; pages forward their own
  kCmdUndo = 417,
  kCmdDefault = 418,
  kCmdNotebookHelp = 419,
  // controls that more than one file reaches
  kIdLocaleNameField = 202,   // Country page: the edited locale's name
  kIdBaseLocaleList = 301,    // Country page: the base locale
  kIdAdvancedItemList = 601,  // Advanced page: the item list
};

// Buffers of a locale name (30 characters and the NUL) and of a value
// (255 characters and the NUL).
constexpr int kNameUnits = kMaxLocaleName + 1;
constexpr int kValueUnits = 256;

// ---- The frame (frame.cpp) ---------------------------------------------------
// Builds the frame and the pages, hidden, and starts the clock on the Time
// page; once built, returns at once. Opening a locale calls it: the window
// shows sooner without a notebook nobody has asked for. Any failure ends the
// program.
void CreateNotebook();
// Destroys the frame with its pages and forgets their windows; the main
// window's destruction calls it.
void DestroyNotebook();
MsgResult LocaleNotebookDlgProc(HWIN frame, uint32_t msg, MsgParam p1, MsgParam p2);
// How a locale comes into the notebook (OpenLocaleInNotebook), as the
// frame is shown afterwards.
enum class NotebookShow : uint8_t {
  None,       // as it is (re-basing)
  Raised,     // from an icon: the base list locked for a locale that overrides
              // the system locale of its own name; the frame restored, shown,
              // activated, on top and given the focus
  FirstPage,  // a new locale: turned to the first page, shown, given the focus
  Focused,    // Undo: shown and given the focus, then raised
};
// Re-basing keeps the backup of the open: Undo brings back what was opened.
constexpr ErrorSite kNoBackup{};
struct NotebookOpening {
  // The boxes when the locale cannot be opened, when its code page has no
  // converter (the process code page's is taken) and when the backup fails.
  // A new backup, the one Undo restores, is taken unless backupFailed is
  // kNoBackup.
  ErrorSite openFailed, noConverter, backupFailed;
  // Whether the locale's code page is also the one error boxes return the
  // queue to (vxCodepage).
  bool keepsCodepage;
  // The icon the locale comes from: the pages name the edited locale by it.
  // nullptr: they keep the name they show (Undo, re-basing).
  const ContainerRecord* record;
  NotebookShow show;
};
// Opens a locale in the notebook, building the notebook first if need be:
// the display converter, the queue's code page and the font become the
// locale's, the guard goes down, the backup is taken, every page is filled
// in the fill order, the frame is shown as asked, the locale is closed and
// the guard goes up. Failures are reported to caller by the sites given;
// false when the locale cannot be opened.
bool OpenLocaleInNotebook(HWIN caller, const char* name, const NotebookOpening& how);
bool OpenLocaleInNotebook(HWIN caller, const UniChar* name, const NotebookOpening& how);
// Fills every page from an open locale; record names the user locale.
void ReadNotebook(LocaleObject locale, const ContainerRecord* record);
// The seven readers in fill order (the Country page first, since every
// other page takes the edited locale's name from it), the last four with
// mode 1.
void ReadPages(LocaleObject locale);
// ReadPages, then the Advanced-page refresh.
void ReadAllPages(LocaleObject locale);
// Copies every item of the locale into the backup. 0 on success, 1 when an
// item cannot be read or the backup cannot hold the locale; a backup that
// failed is never restored.
int BackupCurrentLocale(LocaleObject locale);
// Sets every item of the user locale name from the backup. 0 on success, 1
// at the first item that cannot be set, or when there is no whole backup.
int RestoreCurrentLocale(const UniChar* name);
// The subclass of the pages' editable controls: raises the frame on a click.
MsgResult SetFocusProc(HWIN control, uint32_t msg, MsgParam p1, MsgParam p2);
// Puts SetFocusProc on a control (once).
void SubclassControl(HWIN control);
// Sets the frame's own position and size again, on top.
void RaiseNotebookFrame();
// The notice that makes the Advanced page show its selected item again.
void SendAdvancedRefresh();
// The edited locale's name from field 202, as UCS-2 into kNameUnits units.
void QueryEditedName(UniChar* name);
// Replaces displayConverter by the converter of the locale's code page
// (item 111). 0 on success; 1 when the process code page's converter had to
// be taken instead (the caller reports it).
int SwitchDisplayConverter(LocaleObject locale);
// Item 111 as a number, or 0 when it cannot be read.
uint32_t LocaleCodepage(LocaleObject locale);

// ---- Saving (saving.cpp) -----------------------------------------------------
// Commits the user locales. An item that another window or program saved
// with another value since this process read it is put to the user in a box
// owned by owner (keep this value, or take the saved one), and the commit
// is made again. The host's result: 0 once everything is saved.
int CommitUserLocalesAsking(HWIN owner);

// ---- Country page (country.cpp) --------------------------------------------
MsgResult CountryWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);
void ReadCountryPage(LocaleObject locale);
// Control 210 or 303; 0 on success, non-zero when the set failed.
int WriteCountryPage(UniChar* name, uint32_t control, int notify);
// The base list (301) names each system locale in the language of the
// program beside its code, sorted by that name; its entries stand for the
// locales of uniSysLocales by their place there. The system locale name of
// an entry into name (kNameUnits units): false for no such entry.
bool BaseEntryName(int entry, UniChar* name);
// The same for the chosen entry; false when none is chosen.
bool ChosenBaseName(UniChar* name);
// The entry that stands for the k-th name of uniSysLocales (from 0);
// kListNone when there is none.
int BaseEntryOfSystemLocale(int k);

// ---- Collation and Messages pages (collate.cpp, messages.cpp) ----------------
MsgResult CollateWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);
void ReadCollatePage(LocaleObject locale);
int WriteCollatePage(UniChar* name, int notify);
MsgResult MessagesWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);
void ReadMessagePage(LocaleObject locale);
int WriteMessagePage(UniChar* name, int notify);
// The pair whose stored string equals item; 0 and its index, or 1 and the
// number of pairs.
int GetCollateIndex(const UniChar* item, int* index);
int GetLanguageIndex(const UniChar* item, int* index);
// The stored string of pair entry into buffer (at least 256 bytes); 1
// without copying when the pair stands for no value ("!!").
int GetCollateName(int entry, char* buffer);
int GetLanguageName(int entry, char* buffer);

// ---- Numeric and Monetary pages (numeric.cpp, monetary.cpp) -------------------
MsgResult NumericWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);
void ReadNumericPage(LocaleObject locale, int fill);
int WriteNumericPage(UniChar* name, uint32_t control, int notify);
MsgResult MonetaryWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);
void ReadMonetaryPage(LocaleObject locale, int fill);
int WriteMonetaryPage(UniChar* name, uint32_t control, int notify);

// ---- Date and Time pages (date.cpp, time.cpp) --------------------------------
MsgResult TimeWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);  // Date
void ReadDatePage(LocaleObject locale, int mode);
int WriteDatePage(UniChar* name, int notify);
MsgResult Time2WinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);  // Time
void ReadTimePage(LocaleObject locale, int mode);
int WriteTimePage(UniChar* name, int notify);
void UseDefaultTimeFmt();

// ---- Advanced page (advanced.cpp) ------------------------------------------------
MsgResult AdvancedWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2);
// 0 when value is acceptable for item, 1 when not.
int ValidateValue(int item, const UniChar* value);
