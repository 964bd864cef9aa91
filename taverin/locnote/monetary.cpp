// The Monetary page: currency symbol, separators, digits and the currency formats.
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kEditable[] = {206, 211, 212, 208, 800, 306, 307};
constexpr uint32_t kControls[] = {206, 211, 212, 208, 800, 306, 307};

int Write(UniChar* name, uint32_t control, int notify) {
  return WriteMonetaryPage(name, control, notify);
}
void Refresh(LocaleObject locale, uint32_t) { ReadMonetaryPage(locale, 0); }

}  // namespace

constinit const PageInfo kMonetaryPage{
    kDlgMonetaryPage,
    MonetaryWinProc,
    &hwndMonetaryWin,
    5060,
    ErrorSite::MonetaryWrite,
    ErrorSite::MonetaryReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

MsgResult MonetaryWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kMonetaryPage);
      return 0;
    case kMsgControl:
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kMonetaryPage);
  }
}

void ReadMonetaryPage(LocaleObject, int) {}

int WriteMonetaryPage(UniChar*, uint32_t, int notify) {
  if (notify) SendAdvancedRefresh();
  return 0;
}
