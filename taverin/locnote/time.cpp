// The Time page: the time picture, its separator, the clock and the markers.
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kEditable[] = {215, 201, 403, 404, 203, 204};
constexpr uint32_t kControls[] = {215, 201, 403, 404, 203, 204, 1034};

int Write(UniChar* name, uint32_t control, int notify) {
  (void)control;
  return WriteTimePage(name, notify);
}
void Refresh(LocaleObject locale, uint32_t) { ReadTimePage(locale, 0); }

}  // namespace

constinit const PageInfo kTimePage{
    kDlgTimePage,
    Time2WinProc,
    &hwndTime2Win,
    5090,
    ErrorSite::TimeWrite,
    ErrorSite::TimeReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

MsgResult Time2WinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kTimePage);
      return 0;
    case kMsgControl:
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kTimePage);
  }
}

void ReadTimePage(LocaleObject, int) {}

int WriteTimePage(UniChar*, int notify) {
  if (notify) SendAdvancedRefresh();
  return 0;
}

void UseDefaultTimeFmt() {}
