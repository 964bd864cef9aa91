// The window system: windows and their procedures, the message queue and its
// code page, dialogs and controls from the resource module, the notebook and
// container controls, menus, message boxes, timers, fonts and drag.
//
// Model. Every window and control has a handle (HWIN). A window procedure
// takes (window, message, two parameters) and returns the result. Messages
// caused by the toolkit (a click, a text change, a timer) reach procedures
// synchronously: a control text that the program sets reports its change
// before the setting call returns.
//
// Texts. Every text that crosses this header is 8-bit text in the message
// queue's current code page (hostSetQueueCodepage). Resource texts are stored
// as UTF-8 and converted to that code page when they are loaded.
//
// Coordinates are pixels with the origin at the top left of the parent (of
// the screen for top-level windows and the pointer).
//
// Test settings (settings.ini of the host root):
//   messagebox_record = <file>   message boxes are appended to the file
//                                (one line each) and answer at once
//   messagebox_press_help = yes  a recorded box with a Help button first
//                                presses Help
//   messagebox_answer = no       a recorded Yes/No box answers No (else Yes)
//   filechooser_record = <file>  file choosers are appended to the file
//                                and answer at once: the path of
//   filechooser_answer = <path>  (none: the user cancels), with the filter
//   filechooser_filter = <n>     numbered n from 0 (default 0)
//   popup_record = <file>        pop-up menus are recorded, not shown
//   drag_complete = none|drop    a drag ends at once, without or with a drop
//   drag_record = <file>         a drag records its item
//   quit_after_first_paint = yes the first frame whose client paints is
//                                sent its close request
//   first_paint_record = <file>  a line is appended once the first frame
//                                whose client paints is done painting
//   vxbidi = no                  controls show stored order, left to right
//
// Fault seam (host/fault.h): hostCreateFrame, hostCreateWindow,
// hostCreateContainer, hostLoadDialog, hostLoadString, hostLoadList,
// hostLoadPointer, hostLoadMenu, hostAllocDragInfo.
//
// Keys: F1 in a frame or top-level dialog sends kMsgHelp (kHelpSrcKey) to the
// client or the dialog, and the default dialog processing of kMsgHelp presses
// the dialog's help button; Esc in a top-level dialog presses its cancel
// button (template option cancel), without one it sends kMsgCommand
// kDidCancel; Ctrl+W in a top-level dialog sends it kMsgClose, as its close
// button does; Enter presses the dialog's default button. Push buttons, help
// buttons included, send kMsgCommand with their id to the dialog. The Menu
// key and Shift+F10 open a control's context menu (the container's at its
// selected record); a pop-up menu opens with its first item current.
// Ctrl+Tab and Ctrl+Page Down turn a notebook to its next page, with Shift
// or Page Up to the previous one, from any control of the window it is in,
// and put the focus on its tabs. Hiding a top-level dialog gives the keys
// back to the window it belongs to.
//
// Sizes: a control with the template option anchor=bottom (or right, or
// right-bottom) keeps its distance from those edges of a top-level dialog
// when the dialog is resized. A notebook shows every tab at once, never
// scrolled; a top-level dialog whose procedure sizes its notebook with it
// (kMsgAdjustSize) cannot be made smaller than the notebook then needs for
// its tabs, its largest page's template size and its status line.
//
// Screen readers: every control of a dialog is named by its label (the static
// text before it, without the mnemonic marker); the container of a frame by
// the frame's title. An open pop-up menu is a window of the application. A
// notebook's tabs are page tabs in order, the one on top selected, each
// showing only while it is in sight. The window system's own texts (box
// titles and buttons, the help window's tools, key names) come from the
// [translations] section of the resource module in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/kernel/kernel.h"

struct HostWindow;
using HWIN = HostWindow*;
struct HostConnection;
using HCONN = HostConnection*;
struct HostQueue;
using HQUEUE = HostQueue*;
struct HostPointer;
using HPOINTER = HostPointer*;
struct HostPresentation;
using HPS = HostPresentation*;

using MsgParam = intptr_t;
using MsgResult = intptr_t;
using WindowProc = MsgResult (*)(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2);

// Two 16-bit halves in one parameter (control id and notification code,
// width and height).
inline MsgParam makeParam(uint16_t low, uint16_t high) {
  return static_cast<MsgParam>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
inline uint16_t paramLow(MsgParam p) { return static_cast<uint16_t>(static_cast<uint32_t>(p)); }
inline uint16_t paramHigh(MsgParam p) {
  return static_cast<uint16_t>(static_cast<uint32_t>(p) >> 16);
}

// ---- Messages ----------------------------------------------------------
enum : uint32_t {
  kMsgNull = 0,
  kMsgCreate = 0x0101,      // p1 = creation data, p2 = 0; non-zero result refuses creation
  kMsgDestroy = 0x0102,     // the window is about to go
  kMsgSize = 0x0103,        // p1 = old size, p2 = new size (makeParam(width, height))
  kMsgAdjustSize = 0x0104,  // a window is being sized; p1 = const WinPos* with its new size
  kMsgPaint = 0x0105,       // paint: hostBeginPaint ... hostEndPaint
  kMsgEraseBackground = 0x0106,  // non-zero result: the frame fills the background
  kMsgHelp = 0x0107,        // help requested; p1 = id of the window or command, p2 = kHelpSrc*
  kMsgCommand = 0x0108,     // p1 = command id, p2 = kCmdSrc*
  kMsgControl = 0x0109,     // p1 = makeParam(control id, notification), p2 = per notification
  kMsgTimer = 0x010A,       // p1 = timer id
  kMsgClose = 0x010B,       // close request; default: frames post quit, dialogs dismiss
  kMsgFocus = 0x010C,       // p1 = the other window, p2 = 1 gained / 0 lost
  kMsgButtonDown = 0x010D,  // p1 = button (1, 2, 3), p2 = makeParam(x, y) in the window
  kMsgButtonUp = 0x010E,    // as kMsgButtonDown
  kMsgButtonClick = 0x010F, // press and release in the window; as kMsgButtonDown
  kMsgInitDialog = 0x0110,  // p1 = the control to get the focus, p2 = creation data
  kMsgQuit = 0x0111,        // ends hostGetMessage
  kMsgUser = 0x4000,        // first message number free for the program
};

// Sources of kMsgCommand and kMsgHelp (p2).
enum : uint32_t { kCmdSrcButton = 1, kCmdSrcMenu = 2, kCmdSrcAccel = 3, kCmdSrcOther = 4 };
enum : uint32_t { kHelpSrcButton = 1, kHelpSrcMenu = 2, kHelpSrcKey = 3, kHelpSrcOther = 4 };

// Notification codes of kMsgControl (high half of p1), by control kind.
enum : uint16_t {
  // entry fields and multi-line entries; p2 = the control
  kEntrySetFocus = 1,
  kEntryKillFocus = 2,
  kEntryChange = 4,
  // list boxes; p2 = the control
  kListSelect = 1,       // the selection changed
  kListEnter = 2,        // double click or Enter on an entry
  kListSetFocus = 3,
  kListKillFocus = 5,
  // combination boxes; p2 = the control
  kComboSelect = 1,      // an entry of the list was chosen
  kComboEntryChange = 4, // the text of its entry field changed
  kComboSetFocus = 6,
  kComboKillFocus = 7,
  // spin buttons; p2 = the control
  kSpinChange = 1,
  kSpinSetFocus = 2,
  kSpinKillFocus = 3,
  // check boxes, radio buttons, push buttons; p2 = the control
  kButtonClicked = 1,
  // notebook; p2 = const NotebookTurn*
  kNotebookPageTurning = 1,  // before the top page changes
  kNotebookPageSelected = 2, // after it changed
  // container; p2 = const ContainerNotice*
  kCnrEnter = 1,         // double click or Enter; record = the one under the pointer
  kCnrContextMenu = 2,   // record under the pointer, or none
  kCnrDragStart = 3,     // drag gesture with button 1 or 2; record under the pointer
  kCnrSelect = 4,        // the selection changed
};

// ---- Connection, queue, message loop ------------------------------------
struct QueueMsg {
  HWIN window;
  uint32_t msg;
  MsgParam p1;
  MsgParam p2;
};

// Connects the thread to the window system (once per process; later calls
// answer the same connection). nullptr when no display can be opened.
HCONN hostConnect();
void hostDisconnect(HCONN conn);
// The thread's message queue; its code page starts as the process code page.
HQUEUE hostCreateQueue(HCONN conn);
void hostDestroyQueue(HQUEUE queue);
// Code page of the queue (nullptr = the thread's queue). Unknown code pages
// are refused (false) and the old one kept.
bool hostSetQueueCodepage(HQUEUE queue, uint32_t codepage);
uint32_t hostQueryQueueCodepage(HQUEUE queue);

// Waits for the next posted message and answers it; false when it is kMsgQuit.
// Toolkit events (input, timers, painting) are handled while waiting.
bool hostGetMessage(HCONN conn, QueueMsg* msg);
MsgResult hostDispatchMessage(HCONN conn, const QueueMsg* msg);
// Handles pending events without waiting (tests drive the loop this way).
void hostProcessPending();
// Handles toolkit events until the frame, shown, has painted for the first
// time and that paint is on its way to the screen, or until timeoutMs have
// passed; posted messages wait for the message loop. True once it has
// painted; false at once for a frame that is not shown.
bool hostAwaitFirstPaint(HWIN frame, uint32_t timeoutMs);
bool hostPostMessage(HWIN window, uint32_t msg, MsgParam p1 = 0, MsgParam p2 = 0);
MsgResult hostSendMessage(HWIN window, uint32_t msg, MsgParam p1 = 0, MsgParam p2 = 0);
void hostPostQuit(HCONN conn);

// ---- Windows -------------------------------------------------------------
// The desktop: parent of top-level windows and owner of ownerless boxes.
HWIN hostDesktop();

// Window styles (hostCreateWindow, dialog controls).
enum : uint32_t {
  kStyleVisible = 0x80000000u,
  kStyleDisabled = 0x40000000u,
  kClassSizeRedraw = 0x00000004u,  // class style: repaint on every size change
  // container
  kCnrAutoPosition = 0x00000001u,
  kCnrSingleSelect = 0x00000002u,
};

// Registers a window class; hostCreateWindow / hostCreateFrame then create
// windows whose messages go to proc. windowBytes of zeroed window data.
bool hostRegisterClass(HCONN conn, const char* className, WindowProc proc, uint32_t classStyle,
                       size_t windowBytes = 0);

// Frame parts.
enum : uint32_t {
  kFrameTitleBar = 0x0001,
  kFrameSysMenu = 0x0002,
  kFrameMenu = 0x0004,        // menu bar: menu resId of the module
  kFrameSizeBorder = 0x0008,
  kFrameMinButton = 0x0010,
  kFrameMaxButton = 0x0020,
  kFrameShellPosition = 0x0040,
  kFrameTaskList = 0x0080,
  kFrameIcon = 0x0100,        // pointer resId as the frame's icon
  kFrameAccelTable = 0x0200,  // accelerators come with the menu here; kept for symmetry
  kFrameStandard = kFrameTitleBar | kFrameSysMenu | kFrameMenu | kFrameSizeBorder |
                   kFrameMinButton | kFrameMaxButton | kFrameShellPosition | kFrameTaskList,
};
// A frame window with a client of clientClass (registered). The client's
// kMsgCreate arrives before this returns. Invisible unless style has
// kStyleVisible. *client receives the client. nullptr on failure.
HWIN hostCreateFrame(HWIN parent, uint32_t style, uint32_t frameFlags, const char* clientClass,
                     const char* title, uint32_t clientStyle, HMODULE module, uint32_t resId,
                     HWIN* client);

// Built-in class names for hostCreateWindow.
inline constexpr char kClassContainer[] = "#container";
inline constexpr char kClassStatic[] = "#static";
inline constexpr char kClassEntry[] = "#entry";
inline constexpr char kClassButton[] = "#button";
inline constexpr char kClassListBox[] = "#listbox";
inline constexpr char kClassFrame[] = "#frame";  // a plain frame without client
// A window of a registered or built-in class; owner gets its notifications.
// behind: kPlaceTop / kPlaceBottom or a sibling.
HWIN hostCreateWindow(HWIN parent, const char* className, const char* text, uint32_t style, int x,
                      int y, int cx, int cy, HWIN owner, HWIN behind, uint32_t id,
                      void* createData = nullptr);
bool hostDestroyWindow(HWIN window);
bool hostIsWindow(HWIN window);

// Special placements for the behind argument.
#define kPlaceTop (reinterpret_cast<HWIN>(static_cast<intptr_t>(3)))
#define kPlaceBottom (reinterpret_cast<HWIN>(static_cast<intptr_t>(4)))

struct WinPos {
  int x, y, cx, cy;
};
// hostSetWindowPos flags.
enum : uint32_t {
  kPosSize = 0x0001,
  kPosMove = 0x0002,
  kPosZOrder = 0x0004,
  kPosShow = 0x0008,
  kPosHide = 0x0010,
  kPosActivate = 0x0080,
  kPosMinimize = 0x0400,
  kPosMaximize = 0x0800,
  kPosRestore = 0x1000,
};
bool hostSetWindowPos(HWIN window, HWIN behind, int x, int y, int cx, int cy, uint32_t flags);
bool hostQueryWindowPos(HWIN window, WinPos* pos);
bool hostIsMinimized(HWIN window);
// Where the shell places a new task window (cascading).
bool hostQueryTaskPosition(WinPos* pos);

bool hostShowWindow(HWIN window, bool show);
bool hostIsWindowVisible(HWIN window);
bool hostEnableWindow(HWIN window, bool enable);
bool hostIsWindowEnabled(HWIN window);
bool hostSetFocus(HWIN window);
HWIN hostQueryFocus();
HWIN hostQueryActiveWindow();
// Repaints the window (all of it).
bool hostInvalidate(HWIN window);

// Text: the title of a frame or dialog, the text of a control.
bool hostSetWindowText(HWIN window, const char* text);
// At most size bytes with the NUL; returns the length stored (0 when empty).
size_t hostQueryWindowText(HWIN window, char* buffer, size_t size);
size_t hostQueryWindowTextLength(HWIN window);

// Relations.
enum : uint32_t { kQwParent = 1, kQwOwner = 2, kQwFrame = 3, kQwClient = 4, kQwFirstChild = 5,
                  kQwNext = 6 };
HWIN hostQueryWindow(HWIN window, uint32_t relation);
HWIN hostWindowFromId(HWIN parent, uint32_t id);
uint32_t hostQueryWindowId(HWIN window);
// The window data of the class (windowBytes) and one pointer for the program.
void* hostWindowData(HWIN window);
void hostSetWindowPtr(HWIN window, void* ptr);
void* hostQueryWindowPtr(HWIN window);

// Default processing of a window procedure and of a dialog procedure.
MsgResult hostDefWindowProc(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2);
MsgResult hostDefDialogProc(HWIN dialog, uint32_t msg, MsgParam p1, MsgParam p2);

// Subclassing: messages to the window go to proc first; it answers the ones
// it wants and passes the rest to the returned previous procedure. A mouse
// press reaches proc before the control's own processing; that processing
// happens only when the press is passed down the chain.
WindowProc hostSubclassWindow(HWIN window, WindowProc proc);

// System values.
enum : uint32_t {
  kMetricScreenWidth = 1,
  kMetricScreenHeight = 2,
  kMetricVScrollWidth = 3,
  kMetricHScrollHeight = 4,
  kMetricTitleBarHeight = 5,
  kMetricMenuHeight = 6,
};
int hostSystemMetric(uint32_t which);
// The pointer's position on the screen.
bool hostQueryPointerPos(int* x, int* y);
// Maps a point from one window's coordinates to another's (hostDesktop() =
// the screen).
bool hostMapPoint(HWIN from, HWIN to, int* x, int* y);

// ---- Painting and fonts ---------------------------------------------------
struct WinRect {
  int x, y, cx, cy;
};
// Colours, 0xRRGGBB.
enum : uint32_t { kColorPaleGray = 0xCCCCCC, kColorWhite = 0xFFFFFF, kColorBlack = 0x000000 };
// Only within kMsgPaint: a presentation space on the window and the area to paint.
HPS hostBeginPaint(HWIN window, WinRect* area);
bool hostFillRect(HPS ps, const WinRect* rect, uint32_t color);
void hostEndPaint(HPS ps);
// A presentation space outside painting (metrics, attributes).
HPS hostGetPS(HWIN window);
void hostReleasePS(HPS ps);
HWIN hostPSWindow(HPS ps);

// Bidirectional attributes of a presentation space. They are reached only
// through the entry points of the platform's own module "VXBIDI"
// (hostLoadModule, hostQueryProcAddr with the names below), so that a
// program without that module (setting vxbidi = no) simply skips them.
// The module has them once the window system is up (hostConnect).
// The attributes belong to the window of the presentation space and stay
// with it after the presentation space is released. Entry fields honour
// them; other windows keep them without effect.
//   kBidiAttrDefault (0): the toolkit lays the field's text out itself
//     (the bidirectional algorithm, paragraph direction from the text).
//   kBidiAttrStoredOrder (256): the field shows its text in stored order,
//     left to right, without reordering, as every control does with
//     vxbidi = no. Text of the code pages 862 and 864 is held in visual
//     order already and wants this.
enum : uint32_t { kBidiAttrDefault = 0, kBidiAttrStoredOrder = 256 };
// The attributes of ps's window; 0 for an unknown presentation space.
using BidiQueryAttrProc = uint32_t (*)(HPS ps);
// Sets them; a field shows its current text again in the new order without
// reporting a change. Returns 0, or 1 for an unknown presentation space.
using BidiSetAttrProc = int32_t (*)(HPS ps, uint32_t attributes);
inline constexpr char kBidiQueryAttrEntry[] = "BidiQueryAttributes";
inline constexpr char kBidiSetAttrEntry[] = "BidiSetAttributes";

// Writing systems a font covers.
enum : uint32_t {
  kFontLatin = 0x0001,
  kFontGreek = 0x0002,
  kFontCyrillic = 0x0004,
  kFontHebrew = 0x0008,
  kFontArabic = 0x0010,
  kFontThai = 0x0020,
  kFontJapanese = 0x0040,
  kFontKorean = 0x0080,
  kFontSimplifiedChinese = 0x0100,
  kFontTraditionalChinese = 0x0200,
};
struct FontMetrics {
  int nominalPointSize;  // tenths of a point
  char faceName[64];     // queue code page
  uint32_t scripts;      // kFont* bits
};
// The metrics of the current font of the presentation space's window.
bool hostQueryFontMetrics(HPS ps, FontMetrics* metrics);
// Font as presentation parameter: "<points>.<face name>" ("12.Times New
// Roman MT 30"). Children without a font of their own inherit it.
bool hostSetFont(HWIN window, const char* font);
// The window's own font string; 0 when it has none.
size_t hostQueryFont(HWIN window, char* buffer, size_t size);

// ---- Timers -----------------------------------------------------------------
// Starts (or restarts) timer id of the window: kMsgTimer every period ms.
bool hostStartTimer(HCONN conn, HWIN window, uint32_t id, uint32_t periodMs);
bool hostStopTimer(HCONN conn, HWIN window, uint32_t id);

// ---- Resources of a module ---------------------------------------------------
// String id into buffer (at most size bytes with the NUL); returns the
// length, 0 when the string is missing.
size_t hostLoadString(HMODULE module, uint32_t id, char* buffer, size_t size);
// List id: NUL-terminated strings ended by an empty string, converted to the
// queue's code page at this call; kept alive until the process ends.
// nullptr when the list is missing.
const char* hostLoadList(HMODULE module, uint32_t id);
// Pointer id (its image file, beside the module). nullptr when missing.
HPOINTER hostLoadPointer(HWIN desktop, HMODULE module, uint32_t id);
bool hostDestroyPointer(HPOINTER pointer);

// ---- Dialogs ---------------------------------------------------------------
// Loads dialog id modeless, child of parent (hostDesktop() for a top-level
// dialog, a notebook for a page), owned by owner. proc nullptr: the default
// dialog procedure. kMsgInitDialog arrives before this returns. A top-level
// dialog is shown unless its template says hidden. nullptr on failure.
HWIN hostLoadDialog(HWIN parent, HWIN owner, WindowProc proc, HMODULE module, uint32_t id,
                    void* createData = nullptr);
// Runs a loaded dialog modally; returns what hostDismissDialog was given.
MsgResult hostProcessDialog(HWIN dialog);
// Load, run modally, destroy; -1 when it cannot be loaded.
MsgResult hostDialogBox(HWIN parent, HWIN owner, WindowProc proc, HMODULE module, uint32_t id,
                        void* createData = nullptr);
// Hides the dialog and ends its modal run with result.
bool hostDismissDialog(HWIN dialog, MsgResult result);
// Results of the default dialog processing.
enum : MsgResult { kDidOk = 1, kDidCancel = 2 };

// Controls by (dialog, id).
HWIN hostDialogItem(HWIN dialog, uint32_t id);
MsgResult hostSendItemMessage(HWIN dialog, uint32_t id, uint32_t msg, MsgParam p1 = 0,
                              MsgParam p2 = 0);
bool hostSetItemText(HWIN dialog, uint32_t id, const char* text);
size_t hostQueryItemText(HWIN dialog, uint32_t id, char* buffer, size_t size);
size_t hostQueryItemTextLength(HWIN dialog, uint32_t id);
// Entry fields: most characters the user can type (32 unless the template
// gives limit=N).
bool hostSetItemTextLimit(HWIN dialog, uint32_t id, size_t limit);
bool hostEnableItem(HWIN dialog, uint32_t id, bool enable);
bool hostShowItem(HWIN dialog, uint32_t id, bool show);
bool hostSetItemFont(HWIN dialog, uint32_t id, const char* font);

// Alignment of static texts and entry fields.
enum : uint32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
bool hostSetItemAlignment(HWIN dialog, uint32_t id, uint32_t alignment);
uint32_t hostQueryItemAlignment(HWIN dialog, uint32_t id);

// List boxes and the lists of combination boxes.
enum : int {
  kListNone = -1,
  kListEnd = -1,          // insert at the end
  kListSortAscending = -2,
  kListSortDescending = -3,
  kListFirst = -1,        // hostListSelection: from the start
};
// Returns the index inserted at, kListNone on failure.
int hostListInsert(HWIN dialog, uint32_t id, int where, const char* text);
bool hostListSelect(HWIN dialog, uint32_t id, int index, bool select = true);
// The first selected index after `after`, kListNone when none.
int hostListSelection(HWIN dialog, uint32_t id, int after = kListFirst);
// The entry with the cursor (the current one), kListNone when none.
int hostListCursor(HWIN dialog, uint32_t id);
size_t hostListItemText(HWIN dialog, uint32_t id, int index, char* buffer, size_t size);
size_t hostListItemTextLength(HWIN dialog, uint32_t id, int index);
int hostListCount(HWIN dialog, uint32_t id);
bool hostListDeleteAll(HWIN dialog, uint32_t id);
bool hostListDelete(HWIN dialog, uint32_t id, int index);
// Emphasis of one entry of a list box: shown in bold while on. The entry's
// text is unchanged (look-ups by text still match). Cleared entries and
// entries inserted later start without it.
bool hostListSetEmphasis(HWIN dialog, uint32_t id, int index, bool on);
bool hostListQueryEmphasis(HWIN dialog, uint32_t id, int index);
// A number the program keeps with one entry of a list box or of a
// combination box's list (0 until it is set): it stays with the entry when
// others are inserted or deleted before it, so a program need not look its
// entries up by their text.
bool hostListSetHandle(HWIN dialog, uint32_t id, int index, intptr_t handle);
intptr_t hostListQueryHandle(HWIN dialog, uint32_t id, int index);
// The first entry with that number, kListNone when none has it.
int hostListFindHandle(HWIN dialog, uint32_t id, intptr_t handle);
// Hides or shows again one entry of a list box. A hidden entry keeps its
// place, text, number and emphasis, but is not drawn and not reached by
// the keys nor the pointer; a screen reader still finds it among the list's
// children, without the showing state. Its selection is taken from it.
// Entries inserted later are shown.
bool hostListShowEntry(HWIN dialog, uint32_t id, int index, bool show);
bool hostListEntryShown(HWIN dialog, uint32_t id, int index);

// Spin buttons: over a text array or a numeric range.
bool hostSpinSetArray(HWIN dialog, uint32_t id, const char* const* texts, int count);
bool hostSpinSetRange(HWIN dialog, uint32_t id, long low, long high);
// The array index (text array) or the value (range).
bool hostSpinSetCurrent(HWIN dialog, uint32_t id, long value);
long hostSpinQueryCurrent(HWIN dialog, uint32_t id);

// Check boxes and radio buttons: 0 unchecked, 1 checked.
bool hostSetCheck(HWIN dialog, uint32_t id, int state);
int hostQueryCheck(HWIN dialog, uint32_t id);

// ---- Notebook ---------------------------------------------------------------
using PageId = uint32_t;  // 0 = none
enum : uint32_t { kPageMajorTab = 0x0001, kPageMinorTab = 0x0002, kPageAutoSize = 0x0004,
                  kPageStatusText = 0x0008 };
enum : uint32_t { kPageFirst = 1, kPageLast = 2, kPageNext = 3, kPagePrev = 4 };
enum : uint32_t { kTabMajor = 1, kTabMinor = 2, kTabPageButton = 3 };
struct NotebookTurn {
  HWIN notebook;
  PageId from;
  PageId to;
};
// Inserts a page at where (kPageFirst/kPageLast, or kPageNext/kPagePrev of
// relativeTo). Returns its id, 0 on failure.
PageId hostNotebookInsertPage(HWIN notebook, uint32_t style, uint32_t where,
                              PageId relativeTo = 0);
bool hostNotebookSetTabText(HWIN notebook, PageId page, const char* text);
bool hostNotebookSetStatusText(HWIN notebook, PageId page, const char* text);
bool hostNotebookSetPageWindow(HWIN notebook, PageId page, HWIN window);
HWIN hostNotebookPageWindow(HWIN notebook, PageId page);
bool hostNotebookTurnTo(HWIN notebook, PageId page);
PageId hostNotebookTopPage(HWIN notebook);
// kPageFirst / kPageLast, or kPageNext / kPagePrev of relativeTo.
PageId hostNotebookQueryPage(HWIN notebook, uint32_t which, PageId relativeTo = 0);
int hostNotebookPageCount(HWIN notebook);
// Major tabs take this size where the notebook has room for all of them at
// it; with less room they narrow evenly down to what their texts need (the
// height is kept). Minor tabs and page buttons: stored, this notebook has none.
bool hostNotebookSetTabSize(HWIN notebook, uint32_t which, int width, int height);

// ---- Container ----------------------------------------------------------------
// A record the container allocates. The texts are the program's (NUL-terminated,
// queue code page when set); the icon view shows iconText under icon.
struct ContainerRecord {
  char* iconText;
  HPOINTER icon;
  char* text;
  char* name;
  void* user;  // free for the program; extra bytes (hostCnrAllocRecords) follow the record
};
struct ContainerNotice {
  HWIN container;
  ContainerRecord* record;  // nullptr: empty space
  int x, y;                 // pointer on the screen
};
enum : uint32_t { kCnrIconView = 4 };
enum : uint32_t { kEmphSelected = 0x0001, kEmphCursor = 0x0002, kEmphSource = 0x0004 };
enum : uint32_t { kCnrFirst = 1, kCnrLast = 2, kCnrNext = 3, kCnrPrev = 4 };
enum : uint32_t { kCnrFree = 0x0001, kCnrInvalidate = 0x0002, kCnrFreeTexts = 0x0004 };

// One record (count must be 1) with extraBytes for the program after it;
// zeroed. nullptr on failure.
ContainerRecord* hostCnrAllocRecords(HWIN container, size_t extraBytes, int count);
// Frees records that are not in the container (kCnrFreeTexts: and their texts, with free()).
bool hostCnrFreeRecords(HWIN container, ContainerRecord* const* records, int count,
                        uint32_t flags = 0);
// Inserts at the end (kCnrLast), the start (kCnrFirst) or after `after`.
bool hostCnrInsertRecord(HWIN container, ContainerRecord* record, uint32_t where,
                         ContainerRecord* after = nullptr, bool invalidate = false);
// Removes records (records nullptr: all); returns the number left, -1 on failure.
int hostCnrRemoveRecords(HWIN container, ContainerRecord* const* records, int count,
                         uint32_t flags);
bool hostCnrSetEmphasis(HWIN container, ContainerRecord* record, bool on, uint32_t emphasis);
// The first record after `after` (nullptr: from the start) with the emphasis.
ContainerRecord* hostCnrQueryEmphasis(HWIN container, ContainerRecord* after, uint32_t emphasis);
// kCnrFirst / kCnrLast, or kCnrNext / kCnrPrev of relativeTo.
ContainerRecord* hostCnrQueryRecord(HWIN container, ContainerRecord* relativeTo, uint32_t which);
int hostCnrCount(HWIN container);
bool hostCnrArrange(HWIN container);
// Shows the records' current fields (record nullptr: all).
bool hostCnrInvalidate(HWIN container, ContainerRecord* record = nullptr);
bool hostCnrSetView(HWIN container, uint32_t view);
uint32_t hostCnrQueryView(HWIN container);

// ---- Drag --------------------------------------------------------------------
enum : uint32_t { kDragMove = 0x0002, kDragCopy = 0x0001 };
struct DragItem {
  HWIN itemWindow;
  uint32_t itemId;
  const char* type;           // "Plain Text"
  const char* rendering;      // mechanism and format
  const char* containerName;
  const char* sourceName;     // the text of the drag (text/plain)
  const char* targetName;
  int offsetX, offsetY;
  uint32_t controlFlags;
  uint32_t supportedOps;      // kDragMove ...
};
struct DragImage {
  HPOINTER pointer;
  int offsetX, offsetY;
};
struct HostDragInfo;
using DragInfo = HostDragInfo*;
// MIME type that carries the item's fields, one "key=value" line each.
inline constexpr char kDragMimeType[] = "application/x-taverin-locale";
DragInfo hostAllocDragInfo(HWIN source, int items);
// Copies the item's texts into the drag information.
bool hostSetDragItem(DragInfo info, int index, const DragItem* item);
// Runs the drag from the pointer; true when it was dropped somewhere.
bool hostDrag(DragInfo info, const DragImage* images, int imageCount);
// The copies made by hostSetDragItem.
bool hostDeleteDragStrings(DragInfo info);
bool hostFreeDragInfo(DragInfo info);

// ---- Menus -------------------------------------------------------------------
// Menu id of the module as a pop-up owned by owner; nullptr when missing.
HWIN hostLoadMenu(HWIN owner, HMODULE module, uint32_t id);
// The menu bar of a frame.
HWIN hostFrameMenu(HWIN frame);
bool hostMenuEnableItem(HWIN menu, uint32_t id, bool enable);
enum : uint32_t { kPopupKeyboard = 0x0001, kPopupButton1 = 0x0002, kPopupWithinScreen = 0x0004 };
// Pops the menu up at (x, y) of parent; the chosen command is posted to the
// owner as kMsgCommand (kCmdSrcMenu).
bool hostPopupMenu(HWIN parent, HWIN owner, HWIN menu, int x, int y, uint32_t flags);

// ---- Message boxes --------------------------------------------------------------
enum : uint32_t {
  kMbOk = 0x0000,
  kMbOkCancel = 0x0001,
  kMbYesNo = 0x0002,
  kMbHelp = 0x0100,         // adds Help: it reaches the help hook with the box's id
  kMbError = 0x1000,
  kMbWarning = 0x2000,
  kMbInformation = 0x3000,
  kMbQuery = 0x4000,
  kMbIconMask = 0x7000,
  kMbMoveable = 0x8000,
  kMbApplModal = 0x10000,
};
enum : uint32_t { kMbidOk = 1, kMbidCancel = 2, kMbidYes = 3, kMbidNo = 4, kMbidError = 0xFFFF };
// title nullptr: the window system's default title ("Error" for kMbError, in
// the language module's words); "" the title of the owner's window.
uint32_t hostMessageBox(HWIN parent, HWIN owner, const char* text, const char* title,
                        uint32_t windowId, uint32_t style);
// The same box with details the user can unfold (another program's messages,
// say); none when details is nullptr or empty.
uint32_t hostMessageBoxDetails(HWIN parent, HWIN owner, const char* text, const char* title,
                               const char* details, uint32_t windowId, uint32_t style);

// ---- File chooser ------------------------------------------------------------
// The toolkit's file dialog, owned by owner: a file to save (save; the
// program itself asks before a file is replaced) or an existing file to
// read. filters are the dialog's filters separated by ";;" ("LDML file
// (*.xml);;All files (*)"); *filter, when given, names the one chosen first
// and receives the one chosen. *path receives the chosen file in the file
// system's encoding. false when the user cancels.
bool hostChooseFile(HWIN owner, bool save, const char* title, const char* suggested,
                    const char* filters, int* filter, std::string* path);

// ---- Pointer -----------------------------------------------------------------
// The wait pointer over all of the program's windows while a long step
// blocks the thread; each true is ended by one false.
void hostShowWaitPointer(bool on);

// ---- Help hook -------------------------------------------------------------------
// mode kHelpModeWindow: help for the window whose id is topic (a message
// box's Help reports the box's id). Non-zero: handled.
enum : int32_t { kHelpModeWindow = -2, kHelpModeMenu = -1, kHelpModeMessageBox = -3 };
using HelpHook = int (*)(HCONN conn, int32_t mode, int32_t topic, int32_t subtopic,
                         const WinRect* position);
bool hostSetHelpHook(HQUEUE queue, HelpHook hook);
bool hostReleaseHelpHook(HQUEUE queue, HelpHook hook);
// Calls the installed hooks, newest first; non-zero when one handled it.
int hostCallHelpHook(int32_t mode, int32_t topic, int32_t subtopic, const WinRect* position);
