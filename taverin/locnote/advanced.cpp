// The Advanced page: every item of the locale by its keyword, in the order
// of their names with numbers counted as numbers, narrowed by a find field
// to the items whose keyword or value holds what is typed there. What the
// user types as a value is checked against its item's rule and stored at
// once, the other seven pages are filled again, a line below the list says
// what the selected item is, and the list shows in bold which items differ
// from the base.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/common/itemrules.h"
#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kIdValueField = 217;
constexpr uint32_t kIdFindField = 218;
constexpr uint32_t kIdDescription = 1039;
constexpr uint32_t kEditable[] = {kIdAdvancedItemList, kIdValueField, kIdFindField};
constexpr uint32_t kControls[] = {kIdAdvancedItemList, kIdValueField, kIdFindField,
                                  kIdDescription};

// The value field holds 4095 bytes of code page text; its UCS-2 form as many
// units, each with room for the NUL.
constexpr size_t kFieldBytes = 4096;
constexpr int kFieldUnits = 4096;
// The description of item n is string kStrDescriptions + n of the module.
constexpr uint32_t kStrDescriptions = 3200;

// The value field's attributes as the bidirectional library reported them
// when the page was made; 0 without the library.
uint32_t savedBidiAttr = kBidiAttrDefault;

// Item number of each list entry (each entry also carries it as its
// number); the list never changes once it is filled.
std::vector<int> entryItems;
// The emphasis each entry has now, so that only changes reach the list.
std::vector<bool> entryMarked;
// The status line shows why a value was refused (until the next accepted
// value or another item).
bool showingRefusal = false;
// The locale the find field last narrowed the list for: a value that
// matched in one locale need not in the next one opened.
std::u16string filteredFor;

bool IsDigitItem(int item) { return localeItemKind(item) == LocaleItemKind::Code; }
bool IsUnorderedItem(int item) { return item == UnorderedTextA || item == UnorderedTextB; }

// The reorder flag of the conversions of an item's text: the unordered
// items are never reordered.
int ReorderFlagOf(int item) { return IsUnorderedItem(item) ? 0 : ReorderFlag(); }

int ItemOfEntry(HWIN page, int index) {
  if (index < 0) return localeItemTable.itemCount + 1;
  intptr_t item = hostListQueryHandle(page, kIdAdvancedItemList, index);
  return item >= 1 && item <= localeItemTable.itemCount ? static_cast<int>(item)
                                                         : localeItemTable.itemCount + 1;
}

// The item of the list entry with the cursor; itemCount + 1 when there is
// none, or when the find field hides it.
int SelectedItem(HWIN page) {
  int cursor = hostListCursor(page, kIdAdvancedItemList);
  if (cursor == kListNone || !hostListEntryShown(page, kIdAdvancedItemList, cursor))
    return localeItemTable.itemCount + 1;
  return ItemOfEntry(page, cursor);
}

// Keywords in the order of their names, a run of digits counting as its
// number: MonthName2 before MonthName10.
bool KeywordBefore(const char* a, const char* b) {
  while (*a != '\0' && *b != '\0') {
    bool da = *a >= '0' && *a <= '9', db = *b >= '0' && *b <= '9';
    if (da && db) {
      const char* ea = a;
      const char* eb = b;
      while (*ea == '0') ++ea;
      while (*eb == '0') ++eb;
      const char* ta = ea;
      const char* tb = eb;
      while (*ta >= '0' && *ta <= '9') ++ta;
      while (*tb >= '0' && *tb <= '9') ++tb;
      if (ta - ea != tb - eb) return ta - ea < tb - eb;
      int order = strncmp(ea, eb, static_cast<size_t>(ta - ea));
      if (order != 0) return order < 0;
      a = ta;
      b = tb;
      continue;
    }
    if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
    ++a;
    ++b;
  }
  return *a == '\0' && *b != '\0';
}

// An entry point of the bidirectional library, looked up when it is used;
// nullptr when the library or the entry point is missing.
void* BidiEntry(const char* name) {
  if (hmodVXBidi == nullptr) return nullptr;
  void* proc = nullptr;
  if (hostQueryProcAddr(hmodVXBidi, name, &proc) != kKernelOk) return nullptr;
  return proc;
}

// ---- The status line ----------------------------------------------------------------
// The page's page id in the notebook, 0 when it is not there.
PageId AdvancedPageId() {
  if (hwndNotebook == nullptr) return 0;
  for (PageId id = hostNotebookQueryPage(hwndNotebook, kPageFirst); id != 0;
       id = hostNotebookQueryPage(hwndNotebook, kPageNext, id))
    if (hostNotebookPageWindow(hwndNotebook, id) == hwndAdvancedWin) return id;
  return 0;
}

void ShowRefusal(uint32_t reason) {
  PageId id = AdvancedPageId();
  if (id == 0) return;
  char text[256] = "";
  hostLoadString(hmodMRI, reason, text, sizeof text);
  hostNotebookSetStatusText(hwndNotebook, id, text);
  showingRefusal = true;
}

// The page's own status text (the last of list 2004) again.
void ShowOwnStatus() {
  if (!showingRefusal) return;
  showingRefusal = false;
  PageId id = AdvancedPageId();
  const char* texts = hostLoadList(hmodMRI, kListStatusTexts);
  if (id == 0 || texts == nullptr) return;
  const char* text = texts;
  for (int i = 0; i < kNotebookPageCount - 1 && *text; ++i) text += strlen(text) + 1;
  hostNotebookSetStatusText(hwndNotebook, id, text);
}

// ---- What differs from the base ------------------------------------------------------
// The base locale: the entry chosen in the Country page's list 301, else the
// system locale of the edited locale's own name. Opened by its marked name,
// which designates the system locale only.
int OpenBaseLocale(LocaleObject* base) {
  UniChar name[kNameUnits] = {0};
  if (!ChosenBaseName(name)) QueryEditedName(name);
  if (name[0] == 0) return 1;
  name[0] = static_cast<UniChar>(0xFF00 | (name[0] & 0x00FF));
  return openLocale(name, base) == kLocaleOk ? 0 : 1;
}

// Bold for every keyword whose value in locale differs from the base's.
void MarkDifferences(HWIN page, LocaleObject locale) {
  LocaleObject base = nullptr;
  bool haveBase = OpenBaseLocale(&base) == 0;
  LocaleDataHandle mine = localeDataHandle(locale);
  LocaleDataHandle theirs = haveBase ? localeDataHandle(base) : nullptr;
  for (size_t i = 0; i < entryItems.size(); ++i) {
    int item = entryItems[i];
    bool differs = false;
    if (haveBase && mine != theirs && item <= localeItemTable.itemCount)
      differs = uniStrcmp(localeItemTable.peekLocaleItem(mine, item),
                          localeItemTable.peekLocaleItem(theirs, item)) != 0;
    if (entryMarked[i] == differs) continue;
    if (hostListSetEmphasis(page, kIdAdvancedItemList, static_cast<int>(i), differs))
      entryMarked[i] = differs;
  }
  if (haveBase) closeLocale(base);
}

// ---- Showing the selected item -----------------------------------------------------------
// What the value field shows of a stored value: the digit of the digit
// items, the text of the others.
const UniChar* DisplayOf(int item, const UniChar* stored, UniChar* digit) {
  if (!IsDigitItem(item)) return stored;
  digit[0] = static_cast<UniChar>(u'0' + stored[0]);
  digit[1] = 0;
  return digit;
}

void SetDescription(HWIN page, int item) {
  char text[256] = "";
  if (item >= 1 && item <= localeItemTable.itemCount)
    hostLoadString(hmodMRI, kStrDescriptions + static_cast<uint32_t>(item), text, sizeof text);
  hostSetItemText(page, kIdDescription, text);
}

// The value field with no item to show (the find field hides every entry):
// empty, and closed to typing.
void ShowNoItem(HWIN page) {
  int32_t guard = noteBookInit;
  noteBookInit = 0;
  hostSetItemText(page, kIdValueField, "");
  noteBookInit = guard;
  hostEnableItem(page, kIdValueField, false);
  SetDescription(page, 0);
  ShowOwnStatus();
}

void ApplyFind(HWIN page, LocaleObject locale);

// Runs whatever noteBookInit is: also the refresh that readers and writers send.
void ShowSelectedItem(HWIN page) {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk && openLocale("C", &locale) != kLocaleOk) {
    ReportError(ErrorSite::AdvancedShow, page);
    return;
  }
  // Another locale came into the notebook: what is found in it may differ.
  if (filteredFor != std::u16string(name) &&
      hostQueryItemTextLength(page, kIdFindField) != 0) {
    ApplyFind(page, locale);
    closeLocale(locale);
    return;
  }
  int item = SelectedItem(page);
  if (item > localeItemTable.itemCount) {
    ShowNoItem(page);
    MarkDifferences(page, locale);
    closeLocale(locale);
    return;
  }
  hostEnableItem(page, kIdValueField, true);
  SetDescription(page, item);

  int32_t codepage = 0;
  queryLocaleValue(locale, CodePage, &codepage);
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, item, &value) != kLocaleOk) value = nullptr;
  static const UniChar kEmpty[] = {0};
  UniChar digit[2];
  const UniChar* display = DisplayOf(item, value != nullptr ? value : kEmpty, digit);

  uint32_t attr = savedBidiAttr;
  if (IsUnorderedItem(item))
    attr = codepage == 862 || codepage == 864 ? kBidiAttrStoredOrder : kBidiAttrDefault;
  HWIN field = hostDialogItem(page, kIdValueField);
  HPS ps = hostGetPS(field);
  if (auto set = reinterpret_cast<BidiSetAttrProc>(BidiEntry(kBidiSetAttrEntry)))
    set(ps, attr);

  char text[kFieldBytes] = "";
  BidiInfo info{};
  info.direction = 0;
  ConvertFromUni(displayConverter, display, text, sizeof text,
                 static_cast<int>(uniStrlen(display)), ReorderFlagOf(item), &info);
  hostSetItemAlignment(page, kIdValueField, info.direction == 2 ? kAlignRight : kAlignLeft);

  // The field's own change notice is no edit. The guard goes back to what
  // it was, so that a page shown while the notebook is closed or filled does
  // not open it for edits.
  int32_t guard = noteBookInit;
  noteBookInit = 0;
  hostSetItemText(page, kIdValueField, text);
  noteBookInit = guard;

  ShowOwnStatus();
  MarkDifferences(page, locale);

  if (value != nullptr) freeHostMemory(value);
  closeLocale(locale);
  hostReleasePS(ps);
}

// ---- The find field ---------------------------------------------------------------------
// Whether find (lower case) is in text, case ignored.
bool Holds(const UniChar* text, const std::u16string& find) {
  std::u16string lower(text);
  uniStrlwr(lower.data());
  return uniStrstr(lower.c_str(), find.c_str()) != nullptr;
}

// Shows the entries whose keyword or value (as the value field shows it)
// holds the find field's text and hides the others; the cursor goes to the
// first entry shown when its own is hidden, and that item shows.
void ApplyFind(HWIN page, LocaleObject locale) {
  UniChar typed[kValueUnits];
  QueryFieldUcs(page, kIdFindField, typed);
  std::u16string find(typed);
  uniStrlwr(find.data());
  UniChar name[kNameUnits];
  QueryEditedName(name);
  filteredFor = name;

  LocaleDataHandle data = localeDataHandle(locale);
  int firstShown = kListNone;
  for (size_t i = 0; i < entryItems.size(); ++i) {
    const int item = entryItems[i];
    bool shown = find.empty();
    if (!shown) {
      std::u16string keyword;
      for (const char* k = localeItemTable.itemKeyword(item); *k != '\0'; ++k)
        keyword += static_cast<char16_t>(static_cast<unsigned char>(*k));
      UniChar digit[2];
      shown = Holds(keyword.c_str(), find) ||
              Holds(DisplayOf(item, localeItemTable.peekLocaleItem(data, item), digit), find);
    }
    hostListShowEntry(page, kIdAdvancedItemList, static_cast<int>(i), shown);
    if (shown && firstShown == kListNone) firstShown = static_cast<int>(i);
  }

  int cursor = hostListCursor(page, kIdAdvancedItemList);
  bool cursorShown = cursor != kListNone && hostListEntryShown(page, kIdAdvancedItemList, cursor);
  if (!cursorShown && firstShown != kListNone) {
    // Selecting reports at once: that item shows.
    hostListSelect(page, kIdAdvancedItemList, firstShown);
    return;
  }
  if (cursorShown && hostListSelection(page, kIdAdvancedItemList) == kListNone)
    hostListSelect(page, kIdAdvancedItemList, cursor);
  if (firstShown == kListNone) {
    ShowNoItem(page);
    return;
  }
  ShowSelectedItem(page);
}

void FindChanged(HWIN page) {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk && openLocale("C", &locale) != kLocaleOk) return;
  ApplyFind(page, locale);
  closeLocale(locale);
}

// ---- Writing a typed value -------------------------------------------------------------
enum class Typed { Stored, Refused, SetFailed };

// Validates the field's text and sets it as the item of the user locale name.
Typed StoreTypedValue(HWIN page, const UniChar* name) {
  char text[kFieldBytes] = "";
  size_t length = hostQueryItemText(page, kIdValueField, text, sizeof text);
  // A longer text was cut at a character: the field shows what is stored.
  if (hostQueryItemTextLength(page, kIdValueField) > length) {
    int32_t guard = noteBookInit;
    noteBookInit = 0;
    hostSetItemText(page, kIdValueField, text);
    noteBookInit = guard;
  }
  int item = SelectedItem(page);

  if (item > localeItemTable.itemCount) return Typed::Refused;
  if (IsDigitItem(item)) {
    // One byte: the digit's value. An empty field has none and stores nothing.
    if (text[0] == '\0') {
      ShowRefusal(kStrRefuseDigit);
      return Typed::Refused;
    }
    text[0] = static_cast<char>(text[0] - '0');
    text[1] = '\0';
    length = 1;
  }

  UniChar value[kFieldUnits];
  value[0] = 0;
  ConvertToUni(displayConverter, value, text, kFieldUnits, static_cast<int>(length) + 1,
               ReorderFlagOf(item));
  value[kFieldUnits - 1] = 0;

  if (ValidateValue(item, value) != 0) {
    ShowRefusal(ItemRuleOf(item).refused);
    return Typed::Refused;
  }
  ShowOwnStatus();
  return setUserLocaleItem(name, item, kItemUcs, value) == kLocaleOk ? Typed::Stored
                                                                     : Typed::SetFailed;
}

// The other seven pages, in the frame's order; the value field itself is not
// read back.
void RefreshOtherPages(LocaleObject locale, uint32_t) { ReadPages(locale); }

void WriteTypedValue(HWIN page) {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  Typed result = StoreTypedValue(page, name);
  if (result == Typed::Refused) return;
  if (result == Typed::SetFailed) ReportError(ErrorSite::AdvancedWrite, page);

  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    ReportError(ErrorSite::AdvancedReopen, page);
    return;
  }
  noteBookInit = 0;
  RefreshOtherPages(locale, kIdValueField);
  MarkDifferences(page, locale);
  closeLocale(locale);
  noteBookInit = 1;
}

// ---- Creation ------------------------------------------------------------------------
void InitAdvancedPage(HWIN page) {
  hwndAdvancedWin = page;
  showingRefusal = false;
  savedBidiAttr = kBidiAttrDefault;
  HPS ps = hostGetPS(hostDialogItem(page, kIdValueField));
  if (auto query = reinterpret_cast<BidiQueryAttrProc>(BidiEntry(kBidiQueryAttrEntry)))
    savedBidiAttr = query(ps);
  hostReleasePS(ps);

  entryItems.clear();
  for (int i = 1; i <= localeItemTable.itemCount; ++i) entryItems.push_back(i);
  std::stable_sort(entryItems.begin(), entryItems.end(), [](int a, int b) {
    return KeywordBefore(localeItemTable.itemKeyword(a), localeItemTable.itemKeyword(b));
  });
  for (int item : entryItems) {
    int at = hostListInsert(page, kIdAdvancedItemList, kListEnd, localeItemTable.itemKeyword(item));
    hostListSetHandle(page, kIdAdvancedItemList, at, item);
  }
  entryMarked.assign(entryItems.size(), false);
  filteredFor.clear();
  // Selecting reports at once: the first item's value shows.
  hostListSelect(page, kIdAdvancedItemList, 0);

  PageInit(page, kAdvancedPage);
}

// The page's writer in the frame's table: stores the field's text. It sends
// no refresh: the Advanced page shown again would overwrite what is being
// typed.
int WriteAdvancedPage(UniChar* name, uint32_t, int) {
  if (hwndAdvancedWin == nullptr) return 0;
  return StoreTypedValue(hwndAdvancedWin, name) == Typed::SetFailed ? 1 : 0;
}

}  // namespace

constinit const PageInfo kAdvancedPage{
    kDlgAdvancedPage,
    AdvancedWinProc,
    &hwndAdvancedWin,
    5100,
    ErrorSite::AdvancedWrite,
    ErrorSite::AdvancedReopen,
    WriteAdvancedPage,
    RefreshOtherPages,
    kEditable,
    kControls,
};

MsgResult AdvancedWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      InitAdvancedPage(page);
      return 0;
    case kMsgControl: {
      uint16_t id = paramLow(p1);
      uint16_t code = paramHigh(p1);
      if (id == kIdAdvancedItemList && code == kListSelect) ShowSelectedItem(page);
      else if (id == kIdValueField && code == kEntryChange && PageEditing()) WriteTypedValue(page);
      else if (id == kIdFindField && code == kEntryChange) FindChanged(page);
      return 0;
    }
    default:
      return PageDefaultProc(page, msg, p1, p2, kAdvancedPage);
  }
}

int ValidateValue(int item, const UniChar* value) { return CheckItemValue(item, value); }
