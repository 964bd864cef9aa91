// The Date page: the short date picture, its separator and the order of its
// parts, with today's date and a fixed date as samples; the first day of the
// week and the rule of the first week of the year; and the long date picture
// with its sample.
#include <cstring>

#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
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
  kIdFirstDay = 308,
  kIdFirstWeek = 309,
  kIdLongPicture = 219,
  kIdToday = 1033,
  kIdFixedDate = 1035,
  kIdLongSample = 1037,
};

// The names of the rules of item 82, by value: the week with 1 January,
// the first full week, the first week with four days.
constexpr uint32_t kStrWeekRules = 3385;
constexpr int kWeekRuleCount = 3;

// The order buttons by date order value, with their templates.
struct Order {
  uint32_t button;
  const char* picture;
};
constexpr Order kOrders[] = {
    {kIdMonthDayYear, "%m-%d-%y"},
    {kIdDayMonthYear, "%d-%m-%y"},
    {kIdYearMonthDay, "%y-%m-%d"},
    {kIdYearDayMonth, "%y-%d-%m"},
};

constexpr uint32_t kEditable[] = {kIdSeparator,    kIdMonthDayYear, kIdDayMonthYear,
                                  kIdYearMonthDay, kIdYearDayMonth, kIdPicture,
                                  kIdFirstDay,     kIdFirstWeek,    kIdLongPicture};
constexpr uint32_t kControls[] = {kIdPicture,      kIdSeparator,    kIdMonthDayYear,
                                  kIdDayMonthYear, kIdYearMonthDay, kIdYearDayMonth,
                                  kIdFirstDay,     kIdFirstWeek,    kIdLongPicture,
                                  kIdToday,        kIdFixedDate,    kIdLongSample};
constexpr uint32_t kNamed[] = {kIdSeparator};

// Carried across an edit that empties the separator, for each user locale.
SavedText savedDateSeparator;
SavedText savedDatePicture;

const PictureWrite kPictureWrite{DateSeparator,       DatePicture,      kIdSeparator, kIdPicture,
                                 u'-',                &savedDateSeparator, &savedDatePicture};

void CheckOnly(HWIN page, int order) {
  for (const Order& o : kOrders) hostSetCheck(page, o.button, 0);
  if (order >= 0 && order < 4) hostSetCheck(page, kOrders[order].button, 1);
}

int CheckedOrder(HWIN page) {
  for (int i = 0; i < 3; ++i)
    if (hostQueryCheck(page, kOrders[i].button)) return i;
  return 3;
}

// The picture's order selects its button; a picture of no order leaves
// the buttons as they are.
void CheckOrderOfField(HWIN page) {
  char text[kValueUnits] = "";
  hostQueryItemText(page, kIdPicture, text, sizeof text);
  const int order = DateOrderOfPicture(text);
  if (order >= 0) CheckOnly(page, order);
}

// Item 82 and the letter form of the picture, and the refresh.
int StoreOrderAndLetters(const UniChar* name, const UniChar* picture, int notify) {
  int failed = 0;
  const int32_t order = CheckedOrder(hwndTimeWin);
  if (setUserLocaleItem(name, DateFormat, kItemNumber, &order) != kLocaleOk) failed = 1;
  if (notify) {
    UniChar letters[kLetterFormUnits];
    cvtdate2ms(letters, picture);
    if (setUserLocaleItem(name, JavaDatePatternShort, kItemUcs, letters) != kLocaleOk) failed = 1;
  }
  return failed;
}

// The short date picture and its order: as typed, with the separator it
// shows (typed), or with the separator field's separator put in.
int WriteDatePicture(UniChar* name, int notify, bool typed) {
  HWIN page = hwndTimeWin;
  int failed = 0;
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    locale = nullptr;
    failed = 1;
  }
  CheckOrderOfField(page);
  UniChar picture[kPictureUnits];
  int written = typed ? WriteTypedPicture(kPictureWrite, name, locale, page, false, picture)
                      : WriteSeparatorAndPicture(kPictureWrite, name, locale, page, picture);
  if (written != 0) failed = 1;
  if (StoreOrderAndLetters(name, picture, notify) != 0) failed = 1;
  if (locale != nullptr) closeLocale(locale);
  if (notify) SendAdvancedRefresh();
  return failed;
}

// One list entry chosen: its index is the item's value.
int WriteChoice(UniChar* name, int item, uint32_t list, int notify) {
  const int chosen = hostListSelection(hwndTimeWin, list);
  int rc = chosen == kListNone ? 0 : SetItemNumber(name, item, chosen);
  if (notify) SendAdvancedRefresh();
  return rc != 0 ? 1 : 0;
}

int Write(UniChar* name, uint32_t control, int notify) {
  switch (control) {
    case kIdPicture: return WriteDatePicture(name, notify, true);
    case kIdFirstDay: return WriteChoice(name, FirstDayOfWeek, kIdFirstDay, notify);
    case kIdFirstWeek: return WriteChoice(name, FirstWeekOfYear, kIdFirstWeek, notify);
    case kIdLongPicture: {
      int rc = SetItemFromField(name, JavaDatePatternLong, hwndTimeWin, kIdLongPicture);
      if (notify) SendAdvancedRefresh();
      return rc != 0 ? 1 : 0;
    }
    default: return WriteDatePage(name, notify);
  }
}

// A separator keystroke leaves the separator field alone and a picture
// keystroke the picture, whose separator the separator field then shows;
// the long picture leaves every field; a button or a list sets them all
// again.
void Refresh(LocaleObject locale, uint32_t control) {
  switch (control) {
    case kIdSeparator: ReadDatePage(locale, 2); break;
    case kIdPicture:
      ReadDatePage(locale, 0);
      SetFieldFromItem(hwndTimeWin, kIdSeparator, locale, DateSeparator);
      break;
    case kIdLongPicture: ReadDatePage(locale, 0); break;
    default: ReadDatePage(locale, 1); break;
  }
}

// The order button's template, with the year as wide as the picture's.
void PutTemplate(HWIN page, const Order& order) {
  char shown[kValueUnits] = "";
  hostQueryItemText(page, kIdPicture, shown, sizeof shown);
  char picture[16];
  strncpy(picture, order.picture, sizeof picture - 1);
  picture[sizeof picture - 1] = '\0';
  if (PictureHasLongYear(shown))
    for (char* p = picture; *p != '\0'; ++p)
      if (p[0] == '%' && p[1] == 'y') p[1] = 'Y';
  // The template is the button's, not a picture typed: its "-" is replaced
  // by the separator when the button's change is written.
  noteBookInit = 0;
  hostSetItemText(page, kIdPicture, picture);
  noteBookInit = 1;
}

// The seven day names of the locale from Monday, the values of item 81.
// Filled again only when a name differs, so that a reader's pass leaves a
// list the user looks at alone.
void FillFirstDays(HWIN page, LocaleObject locale) {
  char names[7][kValueUnits];
  bool same = hostListCount(page, kIdFirstDay) == 7;
  for (int i = 0; i < 7; ++i) {
    names[i][0] = '\0';
    // The names run from Sunday; item 81 counts from Monday.
    QueryItemText(locale, DayName + (i + 1) % 7, names[i], kValueUnits, displayConverter);
    char shown[kValueUnits] = "";
    if (same) hostListItemText(page, kIdFirstDay, i, shown, sizeof shown);
    same = same && strcmp(shown, names[i]) == 0;
  }
  if (same) return;
  hostListDeleteAll(page, kIdFirstDay);
  for (const auto& name : names) hostListInsert(page, kIdFirstDay, kListEnd, name);
}

void FillWeekRules(HWIN page) {
  for (int i = 0; i < kWeekRuleCount; ++i) {
    char text[kValueUnits] = "";
    hostLoadString(hmodMRI, kStrWeekRules + static_cast<uint32_t>(i), text, sizeof text);
    hostListInsert(page, kIdFirstWeek, kListEnd, text);
  }
}

void ChooseValue(HWIN page, uint32_t list, LocaleObject locale, int item) {
  int32_t value = -1;
  if (QueryItemNumber(locale, item, &value) != 0) value = -1;
  if (value >= 0 && value < hostListCount(page, list))
    hostListSelect(page, list, value);
  else
    hostListSelect(page, list, kListNone, false);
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
    kNamed,
};

MsgResult TimeWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kDatePage);
      FillWeekRules(page);
      return 0;
    case kMsgControl: {
      const uint32_t control = paramLow(p1);
      const uint16_t code = paramHigh(p1);
      PageNoteFocus(page, kDatePage, control, code);
      if (!PageEditing()) return 0;
      switch (control) {
        case kIdSeparator:
        case kIdPicture:
        case kIdLongPicture:
          if (code != kEntryChange && code != kEntrySetFocus) return 0;
          break;
        case kIdFirstDay:
        case kIdFirstWeek:
          if (code != kComboSelect) return 0;
          break;
        default: {
          const Order* order = nullptr;
          for (const Order& o : kOrders)
            if (o.button == control) order = &o;
          if (order == nullptr || code != kButtonClicked) return 0;
          PutTemplate(page, *order);
          break;
        }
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

  FillFirstDays(page, locale);
  ChooseValue(page, kIdFirstDay, locale, FirstDayOfWeek);
  ChooseValue(page, kIdFirstWeek, locale, FirstWeekOfYear);

  if (mode == 1) SetFieldFromItem(page, kIdLongPicture, locale, JavaDatePatternLong);
  UniChar* pattern = nullptr;
  UniChar picture[kPictureUnits] = {0};
  if (queryLocaleItem(locale, JavaDatePatternLong, &pattern) == kLocaleOk && pattern != nullptr) {
    cvtms2date(picture, pattern);
    freeHostMemory(pattern);
  }
  sample[0] = 0;
  if (picture[0] != 0) FormatSample(locale, picture, FixedSampleTime(), sample);
  SetSampleText(page, kIdLongSample, sample, true);
}

int WriteDatePage(UniChar* name, int notify) { return WriteDatePicture(name, notify, false); }
