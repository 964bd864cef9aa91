// What every notebook page does alike. A page file describes itself in one
// PageInfo (its dialog, window, help panel, error sites, writer and re-read)
// and hands the messages it does not treat itself to PageDefaultProc; a
// change that one of its controls reports goes to PageReact, which is the
// one place where a page writes, reports a failure and reads itself back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/locnote/notebook.h"

struct PageInfo {
  uint32_t dialogId;
  WindowProc proc;
  HWIN* window;        // the page's global, set when the page initialises
  uint32_t helpPanel;
  ErrorSite writeFailed;  // a set of the writer failed (the page goes on)
  ErrorSite openFailed;   // the user locale cannot be opened again (fatal)
  // Writes the value of control (notify 1: and refreshes the Advanced page);
  // 0 on success.
  int (*write)(UniChar* name, uint32_t control, int notify);
  // Reads the page back after a write from control, with the mode that
  // leaves the field being typed in alone.
  void (*refresh)(LocaleObject locale, uint32_t control);
  // The editable controls, subclassed with SetFocusProc.
  std::span<const uint32_t> editable;
  // Every control id the page's code uses (checked against the dialogs).
  std::span<const uint32_t> controls;
  // The separator and sign fields: the status line names what they hold
  // while one has the focus and holds only invisible characters.
  std::span<const uint32_t> named = {};
};

// The pages in notebook order, as the frame inserts them.
extern const PageInfo kCountryPage;
extern const PageInfo kCollatePage;
extern const PageInfo kNumericPage;
extern const PageInfo kMonetaryPage;
extern const PageInfo kDatePage;
extern const PageInfo kTimePage;
extern const PageInfo kMessagesPage;
extern const PageInfo kAdvancedPage;

extern const PageInfo* const kNotebookPageList[kNotebookPageCount];

// Initialisation: stores the page's window and subclasses its editable
// controls. The page then fills its fixed lists.
void PageInit(HWIN page, const PageInfo& info);
// Paint, clicks, help, commands 417 and 418 (forwarded to the frame), and
// the default dialog processing of everything else. Control notices that
// reach it are ignored.
MsgResult PageDefaultProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2,
                          const PageInfo& info);
// True while the user edits (noteBookInit is 1).
inline bool PageEditing() { return noteBookInit == 1; }
// The reaction to a change of control: write with notify 1, report a failed
// write, open the user locale again and re-read the page with the guard at 0;
// the status line then says what applies (pagestatus.h).
void PageReact(HWIN page, const PageInfo& info, uint32_t control);
// A page's control notice before the page acts on it: a named field that
// gains or loses the focus shows the status line that applies then.
void PageNoteFocus(HWIN page, const PageInfo& info, uint32_t control, uint16_t code);

// ---- Helpers of readers and writers ---------------------------------------------
// Item as code page text through converter (kValueUnits bytes at most).
// 0 on success; the buffer is left empty on failure.
int QueryItemText(LocaleObject locale, int item, char* buffer, size_t size,
                  Converter converter);
// Item as a number; 0 on success.
int QueryItemNumber(LocaleObject locale, int item, int32_t* value);
// Item as text of control with displayConverter; 0 on success, the control
// keeps its text on failure.
int SetFieldFromItem(HWIN page, uint32_t control, LocaleObject locale, int item);
// The text of control (at most 255 characters) as UCS-2, kValueUnits units.
void QueryFieldUcs(HWIN page, uint32_t control, UniChar* value);
// The text of control as the value of item (kValueUnits units): a text
// longer than the item's rule takes is cut to it, the field then shows what
// is stored and the page's status line says it was cut.
void QueryFieldForItem(HWIN page, uint32_t control, int item, UniChar* value);
// Sets control's text to value through displayConverter, the guard down,
// when it shows another text.
void SetFieldText(HWIN page, uint32_t control, const UniChar* value);
// Sets item of the user locale name to the text of control (type 3), cut
// to the item's rule; the host's result.
int SetItemFromField(const UniChar* name, int item, HWIN page, uint32_t control);
// Sets item of the user locale name to value (type 1); the host's result.
int SetItemNumber(const UniChar* name, int item, int32_t value);

// Resource lists of pairs (two NUL-terminated strings each, ended by an
// empty string where the next pair would begin): the number of pairs, and
// string which (0 or 1) of pair index, nullptr past the end.
int PairCount(const char* list);
const char* PairString(const char* list, int index, int which);
