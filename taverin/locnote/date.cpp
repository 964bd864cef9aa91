// The Date page: the short date picture, its separator and the order of its parts.
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kEditable[] = {216, 207, 406, 405, 411, 410};
constexpr uint32_t kControls[] = {216, 207, 406, 405, 411, 410, 1033};

int Write(UniChar* name, uint32_t control, int notify) {
  (void)control;
  return WriteDatePage(name, notify);
}
void Refresh(LocaleObject locale, uint32_t) { ReadDatePage(locale, 0); }

}  // namespace

constinit const PageInfo kDatePage{
    kDlgDatePage,
    TimeWinProc,
    &hwndTimeWin,
    5070,
    ErrorSite::DateWrite,
    ErrorSite::DateReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

MsgResult TimeWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kDatePage);
      return 0;
    case kMsgControl:
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kDatePage);
  }
}

void ReadDatePage(LocaleObject, int) {}

int WriteDatePage(UniChar*, int notify) {
  if (notify) SendAdvancedRefresh();
  return 0;
}
