// The Advanced page: every item of the locale by its keyword.
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

constexpr uint32_t kEditable[] = {601, 217};
constexpr uint32_t kControls[] = {601, 217};

int Write(UniChar*, uint32_t, int) { return 0; }
void Refresh(LocaleObject, uint32_t) {}

}  // namespace

constinit const PageInfo kAdvancedPage{
    kDlgAdvancedPage,
    AdvancedWinProc,
    &hwndAdvancedWin,
    5100,
    ErrorSite::AdvancedWrite,
    ErrorSite::AdvancedReopen,
    Write,
    Refresh,
    kEditable,
    kControls,
};

MsgResult AdvancedWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kAdvancedPage);
      return 0;
    case kMsgControl:
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kAdvancedPage);
  }
}

int ValidateValue(int, const UniChar*) { return 0; }
