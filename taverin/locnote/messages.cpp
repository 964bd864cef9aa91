// The Messages page: the language of the locale (item 101), chosen from
// list 2000, whose pairs are (language code, display text). What the
// page does is in pairpage.cpp.
#include "taverin/common/items.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/pairpage.h"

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

namespace {

constexpr PairPageInfo kMessagesPair{
    kMessagesPage, &languageList, kLanguageList, LanguageCode, kShown, kStored,
};

}  // namespace

int GetLanguageIndex(const UniChar* item, int* index) {
  return PairPageIndex(kMessagesPair, item, index);
}
int GetLanguageName(int entry, char* buffer) { return PairPageName(kMessagesPair, entry, buffer); }
void ReadMessagePage(LocaleObject locale) { PairPageRead(kMessagesPair, locale); }
int WriteMessagePage(UniChar* name, int notify) {
  return PairPageWrite(kMessagesPair, name, notify);
}
MsgResult MessagesWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  return PairPageProc(kMessagesPair, page, msg, p1, p2);
}
