// The Collation page: the collation the locale sorts by (item 89), chosen
// from list 2001, whose pairs are (display text, collation name).
#include <cstring>

#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kCollateList = 300;
constexpr uint32_t kEditable[] = {kCollateList};
constexpr uint32_t kControls[] = {kCollateList};
constexpr int kShown = 0;   // the display text
constexpr int kStored = 1;  // the collation name

int Write(UniChar* name, uint32_t, int notify) { return WriteCollatePage(name, notify); }
void Refresh(LocaleObject locale, uint32_t) { ReadCollatePage(locale); }

}  // namespace

constinit const PageInfo kCollatePage{
    kDlgCollatePage,
    CollateWinProc,
    &hwndCollateWin,
    5040,
    ErrorSite::CollationWrite,
    ErrorSite::CollationReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

int GetCollateIndex(const UniChar* item, int* index) {
  int count = PairCount(collateList);
  for (int i = 0; i < count; ++i) {
    const char* stored = PairString(collateList, i, kStored);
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

int GetCollateName(int entry, char* buffer) {
  const char* stored = PairString(collateList, entry, kStored);
  if (stored == nullptr || strcmp(stored, "!!") == 0) return 1;
  strncpy(buffer, stored, kValueUnits - 1);
  buffer[kValueUnits - 1] = '\0';
  return 0;
}

void ReadCollatePage(LocaleObject locale) {
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, CollationLanguage, &value) != kLocaleOk) value = nullptr;
  int index = 0;
  if (GetCollateIndex(value, &index) != 0) index = PairCount(collateList) - 1;
  if (value != nullptr) freeHostMemory(value);
  hostListSelect(hwndCollateWin, kCollateList, index);
}

int WriteCollatePage(UniChar* name, int notify) {
  int entry = hostListSelection(hwndCollateWin, kCollateList);
  if (entry == kListNone) return 0;
  char stored[kValueUnits];
  if (GetCollateName(entry, stored) != 0) return 0;
  int rc = setUserLocaleItem(name, CollationLanguage, kItemString8, stored);
  if (notify) SendAdvancedRefresh();
  return rc;
}

MsgResult CollateWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kCollatePage);
      for (int i = 0, count = PairCount(collateList); i < count; ++i)
        hostListInsert(page, kCollateList, kListEnd, PairString(collateList, i, kShown));
      return 0;
    case kMsgControl:
      if (PageEditing() && paramLow(p1) == kCollateList && paramHigh(p1) == kListSelect)
        PageReact(page, kCollatePage, kCollateList);
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kCollatePage);
  }
}
