// The Numeric page: separators, signs, fractional digits and the negative number format.
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kEditable[] = {209, 205, 214, 213, 208, 305};
constexpr uint32_t kControls[] = {209, 205, 214, 213, 208, 305};

int Write(UniChar* name, uint32_t control, int notify) {
  return WriteNumericPage(name, control, notify);
}
void Refresh(LocaleObject locale, uint32_t) { ReadNumericPage(locale, 0); }

}  // namespace

constinit const PageInfo kNumericPage{
    kDlgNumericPage,
    NumericWinProc,
    &hwndNumericWin,
    5050,
    ErrorSite::NumericWrite,
    ErrorSite::NumericReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

MsgResult NumericWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kNumericPage);
      return 0;
    case kMsgControl:
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kNumericPage);
  }
}

void ReadNumericPage(LocaleObject, int) {}

int WriteNumericPage(UniChar*, uint32_t, int notify) {
  if (notify) SendAdvancedRefresh();
  return 0;
}
