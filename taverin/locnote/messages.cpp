// The Messages page: the language of the locale (item 101), chosen from
// list 2000, whose pairs are (language code, display text).
#include <cstring>

#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kLanguageList = 304;
constexpr uint32_t kEditable[] = {kLanguageList};
constexpr uint32_t kControls[] = {kLanguageList};
constexpr int kShown = 1;   // the display text
constexpr int kStored = 0;  // the language code

int Write(UniChar* name, uint32_t, int notify) { return WriteMessagePage(name, notify); }
void Refresh(LocaleObject locale, uint32_t) { ReadMessagePage(locale); }

}  // namespace

constinit const PageInfo kMessagesPage{
    kDlgMessagesPage,
    MessagesWinProc,
    &hwndMsgsWin,
    5080,
    ErrorSite::MessagesWrite,
    ErrorSite::MessagesReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

int GetLanguageIndex(const UniChar* item, int* index) {
  int count = PairCount(languageList);
  for (int i = 0; i < count; ++i) {
    const char* stored = PairString(languageList, i, kStored);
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

int GetLanguageName(int entry, char* buffer) {
  const char* stored = PairString(languageList, entry, kStored);
  if (stored == nullptr || strcmp(stored, "!!") == 0) return 1;
  strncpy(buffer, stored, kValueUnits - 1);
  buffer[kValueUnits - 1] = '\0';
  return 0;
}

void ReadMessagePage(LocaleObject locale) {
  UniChar* value = nullptr;
  if (queryLocaleItem(locale, LanguageCode, &value) != kLocaleOk) value = nullptr;
  int index = 0;
  if (GetLanguageIndex(value, &index) != 0) index = PairCount(languageList) - 1;
  if (value != nullptr) freeHostMemory(value);
  hostListSelect(hwndMsgsWin, kLanguageList, index);
}

int WriteMessagePage(UniChar* name, int notify) {
  int entry = hostListSelection(hwndMsgsWin, kLanguageList);
  if (entry == kListNone) return 0;
  char stored[kValueUnits];
  if (GetLanguageName(entry, stored) != 0) return 0;
  int rc = setUserLocaleItem(name, LanguageCode, kItemString8, stored);
  if (notify) SendAdvancedRefresh();
  return rc;
}

MsgResult MessagesWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kMessagesPage);
      for (int i = 0, count = PairCount(languageList); i < count; ++i)
        hostListInsert(page, kLanguageList, kListEnd, PairString(languageList, i, kShown));
      return 0;
    case kMsgControl:
      if (PageEditing() && paramLow(p1) == kLanguageList && paramHigh(p1) == kListSelect)
        PageReact(page, kMessagesPage, kLanguageList);
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kMessagesPage);
  }
}
