// The conventions every notebook page shares.
#include "taverin/locnote/page.h"

#include <cstring>

#include "taverin/common/itemrules.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/pagestatus.h"

namespace {

bool IsMouseButton(MsgParam button) { return button >= 1 && button <= 3; }

}  // namespace

// Runs first in a page's initialisation, because readers and writers reach the page through the
// global stored here.
void PageInit(HWIN page, const PageInfo& info) {
  if (info.window != nullptr) *info.window = page;
  for (uint32_t id : info.editable)
    SubclassControl(hostDialogItem(page, id));
}

MsgResult PageDefaultProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2,
                          const PageInfo& info) {
  switch (msg) {
    case kMsgPaint: {
      WinRect area{};
      HPS ps = hostBeginPaint(page, &area);
      // The paint is ended only if it began; a null presentation space has nothing to fill or
      // release.
      if (ps != nullptr) {
        hostFillRect(ps, &area, kColorPaleGray);
        hostEndPaint(ps);
      }
      return 0;
    }
    case kMsgButtonClick:
      if (IsMouseButton(p1)) RaiseNotebookFrame();
      return 0;
    case kMsgHelp:
      DisplayHelpPanel(info.helpPanel);
      return 0;
    case kMsgCommand: {
      // Every command is answered here, so none reaches hostDefDialogProc; those other than Undo
      // and Default have no effect.
      uint32_t command = paramLow(p1);
      // Undo and Default work from a page's buttons as from the frame's.
      if ((command == kCmdUndo || command == kCmdDefault) && hwndLocaleNotebook != nullptr)
        hostSendMessage(hwndLocaleNotebook, kMsgCommand, command, 1);
      return 0;
    }
    case kMsgControl:
      return 0;
    default:
      return hostDefDialogProc(page, msg, p1, p2);
  }
}

void PageReact(HWIN page, const PageInfo& info, uint32_t control) {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  // Must come before the write: the writer may set a new notice when it cuts a text, and clearing
  // later would lose it.
  SetPageNotice(page, 0);
  // A failed write does not stop the reaction, so the re-read below still shows what the locale
  // holds.
  if (info.write(name, control, 1) != 0) ReportError(info.writeFailed, page);
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    ReportError(info.openFailed, page);
    return;
  }
  // Refilling the controls can raise the same notices as typing does. At 0, PageEditing is false
  // and those notices do not start another write.
  noteBookInit = 0;
  info.refresh(locale, control);
  closeLocale(locale);
  // Sets 1 instead of restoring an earlier value, so this function is meant to be entered only
  // while PageEditing is true, as its callers check.
  noteBookInit = 1;
  // Comes last, so that the line can take in a notice from the writer and a warning from the
  // reader.
  RefreshPageStatus(page);
}

void PageNoteFocus(HWIN page, const PageInfo& info, uint32_t control, uint16_t code) {
  // Losing the focus matters too, since the names of invisible characters must then leave the
  // status line.
  if (code != kEntrySetFocus && code != kEntryKillFocus) return;
  for (uint32_t id : info.named)
    if (id == control) RefreshPageStatus(page);
}

int QueryItemText(LocaleObject locale, int item, char* buffer, size_t size,
                  Converter converter) {
  // With size 0 there is no room for a terminator, and size - 1 below would wrap around.
  if (size == 0) return 1;
  buffer[0] = '\0';
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, item, &value) != kLocaleOk || value == nullptr) return 1;
  ConvertFromUni(converter, value, buffer, static_cast<int>(size),
                 static_cast<int>(uniStrlen(value)), ReorderFlag(), nullptr);
  // Ends the text even if the conversion filled the buffer, so at most size - 1 bytes of it
  // remain.
  buffer[size - 1] = '\0';
  freeHostMemory(value);
  return 0;
}

int QueryItemNumber(LocaleObject locale, int item, int32_t* value) {
  return queryLocaleValue(locale, item, value) == kLocaleOk ? 0 : 1;
}

int SetFieldFromItem(HWIN page, uint32_t control, LocaleObject locale, int item) {
  char text[kValueUnits];
  if (QueryItemText(locale, item, text, sizeof text, displayConverter) != 0) return 1;
  // Setting the same text again would move the cursor of a user typing in
  // the middle of the field to its end.
  char shown[kValueUnits] = "";
  hostQueryItemText(page, control, shown, sizeof shown);
  if (strcmp(shown, text) != 0) hostSetItemText(page, control, text);
  return 0;
}

void QueryFieldUcs(HWIN page, uint32_t control, UniChar* value) {
  // 255 characters of a multi-byte code page take up to four bytes each;
  // the conversion keeps at most 255 of them.
  char text[kValueUnits * 4] = "";
  hostQueryItemText(page, control, text, sizeof text);
  // Leaves an empty string if the conversion writes nothing.
  value[0] = 0;
  ConvertToUni(displayConverter, value, text, kValueUnits, static_cast<int>(strlen(text)) + 1,
               ReorderFlag());
  value[kValueUnits - 1] = 0;
}

void QueryFieldForItem(HWIN page, uint32_t control, int item, UniChar* value) {
  // More than the 255 characters a value holds, so that a longer paste is
  // seen and said to be cut rather than cut without a word.
  constexpr size_t kWide = 4096;
  char text[kWide * 4] = "";
  hostQueryItemText(page, control, text, sizeof text);
  UniChar wide[kWide];
  wide[0] = 0;
  ConvertToUni(displayConverter, wide, text, static_cast<int>(kWide),
               static_cast<int>(strlen(text)) + 1, ReorderFlag());
  wide[kWide - 1] = 0;
  // The item's own rule goes first; the general limit then catches what is still too long. A text
  // of 300 units that the rule lets through loses everything from index 255 on and keeps 255.
  bool cut = CutToItemRule(item, wide);
  if (uniStrlen(wide) > kValueUnits - 1) {
    wide[kValueUnits - 1] = 0;
    cut = true;
  }
  if (cut) {
    // Only a cut text is put back into the field, so an ordinary edit does not disturb the cursor.
    SetFieldText(page, control, wide);
    // An item without a notice of its own gets the general one about 255 characters. The notice is
    // only recorded here; PageReact shows it when it refreshes the status line.
    const uint32_t notice = ItemRuleOf(item).cut;
    SetPageNotice(page, notice != 0 ? notice : kStrCutChars255);
  }
  uniStrncpy(value, wide, kValueUnits - 1);
  value[kValueUnits - 1] = 0;
}

void SetFieldText(HWIN page, uint32_t control, const UniChar* value) {
  char text[kValueUnits * 4] = "";
  ConvertFromUni(displayConverter, value, text, static_cast<int>(sizeof text),
                 static_cast<int>(uniStrlen(value)), ReorderFlag(), nullptr);
  text[sizeof text - 1] = '\0';
  char shown[kValueUnits * 4] = "";
  hostQueryItemText(page, control, shown, sizeof shown);
  if (strcmp(shown, text) == 0) return;
  // Saves the guard and puts it back, so a call made while it is already 0 does not raise it too
  // early.
  int32_t guard = noteBookInit;
  noteBookInit = 0;
  hostSetItemText(page, control, text);
  noteBookInit = guard;
}

// Besides storing the value, this can shorten the text in the field and set the page's notice,
// through QueryFieldForItem.
int SetItemFromField(const UniChar* name, int item, HWIN page, uint32_t control) {
  UniChar value[kValueUnits];
  QueryFieldForItem(page, control, item, value);
  return setUserLocaleItem(name, item, kItemUcs, value);
}

int SetItemNumber(const UniChar* name, int item, int32_t value) {
  return setUserLocaleItem(name, item, kItemNumber, &value);
}

// Only an empty first string ends the list; an empty second string is stepped over like any other.
// The strings "a", "x", "b", "y" and then an empty one count as 2 pairs. A null list counts as 0.
int PairCount(const char* list) {
  int count = 0;
  for (const char* p = list; p != nullptr && *p; ++count) {
    p += strlen(p) + 1;
    p += strlen(p) + 1;
  }
  return count;
}

// Walks the list pair by pair: in "a", "x", "b", "y", index 1 with which 1 gives "y". The result
// points into the list, so it is valid only as long as the list is.
const char* PairString(const char* list, int index, int which) {
  if (list == nullptr || index < 0) return nullptr;
  const char* p = list;
  for (int i = 0; i < index; ++i) {
    if (*p == '\0') return nullptr;
    p += strlen(p) + 1;
    p += strlen(p) + 1;
  }
  if (*p == '\0') return nullptr;
  return which == 0 ? p : p + strlen(p) + 1;
}
