// The Collation page: the collation the locale sorts by (item 89), chosen
// from list 2001, whose pairs are (display text, collation name). What the
// page does is in pairpage.cpp.
#include "taverin/common/items.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/pairpage.h"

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

namespace {

constexpr PairPageInfo kCollatePair{
    kCollatePage, &collateList, kCollateList, CollationLanguage, kShown, kStored,
};

}  // namespace

int GetCollateIndex(const UniChar* item, int* index) {
  return PairPageIndex(kCollatePair, item, index);
}
int GetCollateName(int entry, char* buffer) { return PairPageName(kCollatePair, entry, buffer); }
void ReadCollatePage(LocaleObject locale) { PairPageRead(kCollatePair, locale); }
int WriteCollatePage(UniChar* name, int notify) {
  return PairPageWrite(kCollatePair, name, notify);
}
MsgResult CollateWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  return PairPageProc(kCollatePair, page, msg, p1, p2);
}
