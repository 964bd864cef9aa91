/*
 * Runs a page whose single list control picks one pair of a resource list. PairPageProc fills the
 * list in pair order, so a list position is also a pair index, and both PairPageRead and
 * PairPageWrite rely on that. A selection made by the user goes through PageReact, which calls the
 * page's writer and then its re-read.
 */
#include "taverin/locnote/pairpage.h"

#include <cstring>

#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"

// Compares in UniChar, so each stored string is converted first. The first match wins, and a null
// item matches nothing.
int PairPageIndex(const PairPageInfo& info, const UniChar* item, int* index) {
  int count = PairCount(*info.list);
  for (int i = 0; i < count; ++i) {
    const char* stored = PairString(*info.list, i, info.stored);
    UniChar value[kValueUnits];
    value[0] = 0;
    ConvertToUni(displayConverter, value, stored, kValueUnits,
                 static_cast<int>(strlen(stored)) + 1, ReorderFlag());
    value[kValueUnits - 1] = 0;
    if (item != nullptr && uniStrcmp(value, item) == 0) {
      *index = i;
      return 0;
    }
  }
  *index = count;
  return 1;
}

int PairPageName(const PairPageInfo& info, int entry, char* buffer) {
  const char* stored = PairString(*info.list, entry, info.stored);
  if (stored == nullptr || strcmp(stored, "!!") == 0) return 1;
  strncpy(buffer, stored, kValueUnits - 1);
  buffer[kValueUnits - 1] = '\0';
  return 0;
}

void PairPageRead(const PairPageInfo& info, LocaleObject locale) {
  UniChar* value = nullptr;
  // A failed query is treated like a value without a pair, so the last pair is selected.
  if (queryLocaleItem(locale, info.item, &value) != kLocaleOk) value = nullptr;
  int index = 0;
  if (PairPageIndex(info, value, &index) != 0) index = PairCount(*info.list) - 1;
  if (value != nullptr) freeHostMemory(value);
  hostListSelect(*info.page.window, info.control, index);
}

int PairPageWrite(const PairPageInfo& info, UniChar* name, int notify) {
  int entry = hostListSelection(*info.page.window, info.control);
  if (entry == kListNone) return 0;
  char stored[kValueUnits];
  // Returning 0 for "!!" keeps PageReact from reporting a failure; the Advanced page is not
  // refreshed either, as nothing changed.
  if (PairPageName(info, entry, stored) != 0) return 0;
  int rc = setUserLocaleItem(name, info.item, kItemString8, stored);
  if (notify) SendAdvancedRefresh();
  return rc;
}

MsgResult PairPageProc(const PairPageInfo& info, HWIN page, uint32_t msg, MsgParam p1,
                       MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, info.page);
      for (int i = 0, count = PairCount(*info.list); i < count; ++i)
        hostListInsert(page, info.control, kListEnd, PairString(*info.list, i, info.shown));
      return 0;
    case kMsgControl:
      if (PageEditing() && paramLow(p1) == info.control && paramHigh(p1) == kListSelect)
        PageReact(page, info.page, info.control);
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, info.page);
  }
}
