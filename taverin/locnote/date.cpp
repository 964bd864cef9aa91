// The Date page: the short date picture, its separator and the order of its
// parts, with today's date and a fixed date as samples.
#include <cstring>

#include "taverin/common/items.h"
#include "taverin/locnote/cvtdate.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/picture.h"

namespace {

enum : uint32_t {
  kIdPicture = 216,
  kIdSeparator = 207,
  kIdMonthDayYear = 406,
  kIdDayMonthYear = 405,
  kIdYearMonthDay = 411,
  kIdYearDayMonth = 410,
  kIdToday = 1033,
  kIdFixedDate = 1035,
};

// The order buttons by date order value, with their templates and the
// letters that pick each order out of a picture (positions 1, 4 and 7).
struct Order {
  uint32_t button;
  const char* picture;
  char letters[3];
};
constexpr Order kOrders[] = {
    {kIdMonthDayYear, "%m-%d-%y", {'m', 'd', 'y'}},
    {kIdDayMonthYear, "%d-%m-%y", {'d', 'm', 'y'}},
    {kIdYearMonthDay, "%y-%m-%d", {'y', 'm', 'd'}},
    {kIdYearDayMonth, "%y-%d-%m", {'y', 'd', 'm'}},
};

constexpr uint32_t kEditable[] = {kIdSeparator, kIdMonthDayYear, kIdDayMonthYear,
                                  kIdYearMonthDay, kIdYearDayMonth, kIdPicture};
constexpr uint32_t kControls[] = {kIdPicture,      kIdSeparator,    kIdMonthDayYear,
                                  kIdDayMonthYear, kIdYearMonthDay, kIdYearDayMonth,
                                  kIdToday,        kIdFixedDate};

// Carried across an edit that empties the separator, for each user locale.
SavedText savedDateSeparator;
SavedText savedDatePicture;

void CheckOnly(HWIN page, int order) {
  for (const Order& o : kOrders) hostSetCheck(page, o.button, 0);
  if (order >= 0 && order < 4) hostSetCheck(page, kOrders[order].button, 1);
}

// The order whose letters stand at positions 1, 4 and 7, or -1.
int OrderOfPicture(const char* picture) {
  if (strlen(picture) < 8) return -1;
  for (int i = 0; i < 4; ++i) {
    const char* l = kOrders[i].letters;
    if (picture[1] == l[0] && picture[4] == l[1] && picture[7] == l[2]) return i;
  }
  return -1;
}

int CheckedOrder(HWIN page) {
  for (int i = 0; i < 3; ++i)
    if (hostQueryCheck(page, kOrders[i].button)) return i;
  return 3;
}

int Write(UniChar* name, uint32_t, int notify) { return WriteDatePage(name, notify); }

// A separator keystroke leaves the separator field alone, a picture
// keystroke every field; a button sets them all again.
void Refresh(LocaleObject locale, uint32_t control) {
  const int mode = control == kIdSeparator ? 2 : control == kIdPicture ? 0 : 1;
  ReadDatePage(locale, mode);
}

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
    case kMsgControl: {
      if (!PageEditing()) return 0;
      const uint32_t control = paramLow(p1);
      const uint16_t code = paramHigh(p1);
      if (control == kIdSeparator || control == kIdPicture) {
        if (code != kEntryChange && code != kEntrySetFocus) return 0;
      } else {
        const Order* order = nullptr;
        for (const Order& o : kOrders)
          if (o.button == control) order = &o;
        if (order == nullptr || code != kButtonClicked) return 0;
        hostSetItemText(page, kIdPicture, order->picture);
      }
      PageReact(page, kDatePage, control);
      return 0;
    }
    default:
      return PageDefaultProc(page, msg, p1, p2, kDatePage);
  }
}

void ReadDatePage(LocaleObject locale, int mode) {
  HWIN page = hwndTimeWin;
  UniChar sample[kPictureUnits];
  FormatSample(locale, u"%x", CurrentLocalTime(), sample);
  SetSampleText(page, kIdToday, sample, true);
  FormatSample(locale, u"%x", FixedSampleTime(), sample);
  SetSampleText(page, kIdFixedDate, sample, true);

  int32_t order = -1;
  if (QueryItemNumber(locale, DateFormat, &order) != 0) order = -1;
  CheckOnly(page, order);

  if (mode == 1) SetFieldFromItem(page, kIdSeparator, locale, DateSeparator);
  if (mode == 1 || mode == 2) SetFieldFromItem(page, kIdPicture, locale, DatePicture);
}

int WriteDatePage(UniChar* name, int notify) {
  HWIN page = hwndTimeWin;
  int failed = 0;
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    locale = nullptr;
    failed = 1;
  }

  char text[kValueUnits] = "";
  hostQueryItemText(page, kIdPicture, text, sizeof text);
  const int typedOrder = OrderOfPicture(text);
  if (typedOrder >= 0) CheckOnly(page, typedOrder);

  const PictureWrite how{DateSeparator, DatePicture, kIdSeparator, kIdPicture, u'-',
                         &savedDateSeparator, &savedDatePicture};
  UniChar newPicture[kPictureUnits];
  if (WriteSeparatorAndPicture(how, name, locale, page, newPicture) != 0) failed = 1;
  const int32_t order = CheckedOrder(page);
  if (setUserLocaleItem(name, DateFormat, kItemNumber, &order) != kLocaleOk) failed = 1;

  if (notify) {
    UniChar letters[kLetterFormUnits];
    cvtdate2ms(letters, newPicture);
    if (setUserLocaleItem(name, JavaDatePatternShort, kItemUcs, letters) != kLocaleOk) failed = 1;
  }
  if (locale != nullptr) closeLocale(locale);
  if (notify) SendAdvancedRefresh();
  return failed;
}
