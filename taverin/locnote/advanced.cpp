// The Advanced page: every item of the locale by its keyword. What the user
// types is validated and stored at once, the other seven pages are filled
// again, and the item list shows in bold which items differ from the base.
#include <cstring>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kIdValueField = 217;
constexpr uint32_t kEditable[] = {kIdAdvancedItemList, kIdValueField};
constexpr uint32_t kControls[] = {kIdAdvancedItemList, kIdValueField};

// The value field holds 4095 bytes of code page text; its UCS-2 form as many
// units, each with room for the NUL.
constexpr size_t kFieldBytes = 4096;
constexpr int kFieldUnits = 4096;
// List entry texts are read with a limit of 255 characters.
constexpr size_t kEntryBytes = 256;

// The value field's attributes as the bidirectional library reported them
// when the page was made; 0 without the library.
uint32_t savedBidiAttr = kBidiAttrDefault;

// Item number of each list entry, by the same exact text comparison as the
// cursor's look-up; the list never changes once it is filled.
std::vector<int> entryItems;
// The emphasis each entry has now, so that only changes reach the list.
std::vector<bool> entryMarked;
// The status line shows why a value was refused (until the next accepted
// value or another item).
bool showingRefusal = false;

bool IsDigitItem(int item) { return localeItemKind(item) == LocaleItemKind::Code; }
bool IsUnorderedItem(int item) { return item == UnorderedTextA || item == UnorderedTextB; }

// The reorder flag of the conversions of an item's text: the unordered
// items are never reordered.
int ReorderFlagOf(int item) { return IsUnorderedItem(item) ? 0 : ReorderFlag(); }

// Item number of a keyword: the first item whose keyword equals it exactly,
// itemCount + 1 when none does.
int ItemOfKeyword(const char* text) {
  for (int i = 1; i <= localeItemTable.itemCount; ++i)
    if (strcmp(text, localeItemTable.itemKeyword(i)) == 0) return i;
  return localeItemTable.itemCount + 1;
}

int ItemOfEntry(HWIN page, int index) {
  char text[kEntryBytes] = "";
  if (index >= 0) hostListItemText(page, kIdAdvancedItemList, index, text, sizeof text);
  return ItemOfKeyword(text);
}

// The item of the list entry with the cursor.
int SelectedItem(HWIN page) {
  return ItemOfEntry(page, hostListCursor(page, kIdAdvancedItemList));
}

// An entry point of the bidirectional library, looked up when it is used;
// nullptr when the library or the entry point is missing.
void* BidiEntry(const char* name) {
  if (hmodVXBidi == nullptr) return nullptr;
  void* proc = nullptr;
  if (hostQueryProcAddr(hmodVXBidi, name, &proc) != kKernelOk) return nullptr;
  return proc;
}

// ---- Why a value is refused -------------------------------------------------------
// Strings of the resource module, shown on the page's status line.
enum : uint32_t {
  kStrAtMost1 = 3120,
  kStrAtMost16 = 3121,
  kStrAtMost255 = 3122,
  kStrAtMost4095 = 3123,
  kStrNumber0To3 = 3124,
  kStrNumber0To4 = 3125,
  kStrNumber0To15 = 3126,
  kStrDigitEmpty = 3127,
};

struct Rule {
  bool number;     // a decimal number at the start of the text
  long limit;      // most characters, or the highest number
  uint32_t reason;
};

// What each rule of the item list accepts, and the status text that says so.
constexpr Rule kChars1{false, 1, kStrAtMost1};
constexpr Rule kChars16{false, 16, kStrAtMost16};
constexpr Rule kChars255{false, 255, kStrAtMost255};
constexpr Rule kChars4095{false, 4095, kStrAtMost4095};
constexpr Rule kNumber3{true, 3, kStrNumber0To3};
constexpr Rule kNumber4{true, 4, kStrNumber0To4};
constexpr Rule kNumber15{true, 15, kStrNumber0To15};

Rule RuleOf(int item) {
  switch (item) {
#define TAVERIN_ITEM_RULE(number, name, kind, rule, cldr) \
  case number:                                            \
    return k##rule;
    LOCALE_ITEMS(TAVERIN_ITEM_RULE)
#undef TAVERIN_ITEM_RULE
    default:
      return kChars255;
  }
}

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
  int chosen = hwndCountryWin != nullptr ? hostListSelection(hwndCountryWin, kIdBaseLocaleList)
                                         : kListNone;
  if (chosen != kListNone) {
    char text[kNameUnits] = "";
    hostListItemText(hwndCountryWin, kIdBaseLocaleList, chosen, text, sizeof text);
    ConvertToUni(displayConverter, name, text, kNameUnits, static_cast<int>(strlen(text)) + 1, 0);
    name[kNameUnits - 1] = 0;
  } else {
    QueryEditedName(name);
  }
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
// Runs whatever noteBookInit is: also the refresh that readers and writers send.
void ShowSelectedItem(HWIN page) {
  int item = SelectedItem(page);
  UniChar name[kNameUnits];
  QueryEditedName(name);
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk && openLocale("C", &locale) != kLocaleOk) {
    ReportError(ErrorSite::AdvancedShow, page);
    return;
  }

  int32_t codepage = 0;
  queryLocaleValue(locale, CodePage, &codepage);
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, item, &value) != kLocaleOk) value = nullptr;
  static const UniChar kEmpty[] = {0};
  const UniChar* stored = value != nullptr ? value : kEmpty;

  UniChar digit[2] = {0, 0};
  const UniChar* display = stored;
  if (IsDigitItem(item)) {
    digit[0] = static_cast<UniChar>(u'0' + stored[0]);
    display = digit;
  }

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

  if (IsDigitItem(item)) {
    // One byte: the digit's value. An empty field has none and stores nothing.
    if (text[0] == '\0') {
      ShowRefusal(kStrDigitEmpty);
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
    ShowRefusal(RuleOf(item).reason);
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

  for (int i = 1; i <= localeItemTable.itemCount; ++i)
    hostListInsert(page, kIdAdvancedItemList, kListSortAscending, localeItemTable.itemKeyword(i));
  int count = hostListCount(page, kIdAdvancedItemList);
  entryItems.assign(static_cast<size_t>(count), 0);
  entryMarked.assign(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) entryItems[static_cast<size_t>(i)] = ItemOfEntry(page, i);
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
      return 0;
    }
    default:
      return PageDefaultProc(page, msg, p1, p2, kAdvancedPage);
  }
}

int ValidateValue(int item, const UniChar* value) {
  if (value == nullptr) return 1;
  Rule rule = RuleOf(item);
  if (!rule.number) return uniStrlen(value) <= static_cast<size_t>(rule.limit) ? 0 : 1;
  // A decimal number at the start; what follows it is not examined.
  if (value[0] < u'0' || value[0] > u'9') return 1;
  long number = uniStrtol(value, nullptr, 10);
  return number >= 0 && number <= rule.limit ? 0 : 1;
}
