// The Time page: the time picture, its separator, the 12- or 24-hour clock
// and the markers, with the current time (refreshed by the clock every
// second) and a fixed time as samples.
#include "taverin/common/errors.h"
#include "taverin/common/items.h"
#include "taverin/locnote/cvtdate.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/picture.h"

namespace {

enum : uint32_t {
  kIdPicture = 215,
  kIdSeparator = 201,
  kIdAm = 203,
  kIdPm = 204,
  kIdTwelveHour = 403,
  kIdTwentyFourHour = 404,
  kIdNow = 1034,
  kIdFixedTime = 1036,
};

constexpr char kTwelveHourPicture[] = "%I:%M:%S %p";
constexpr char kTwentyFourHourPicture[] = "%H:%M:%S";

constexpr uint32_t kEditable[] = {kIdTwentyFourHour, kIdSeparator, kIdAm,
                                  kIdPm,             kIdTwelveHour, kIdPicture};
constexpr uint32_t kControls[] = {kIdPicture,    kIdSeparator,      kIdAm,  kIdPm,
                                  kIdTwelveHour, kIdTwentyFourHour, kIdNow, kIdFixedTime};

// Carried across an edit that empties the separator, for each user locale.
SavedText savedTimeSeparator;
SavedText savedTimePicture;

constexpr uint32_t kNamed[] = {kIdSeparator};

int WriteTime(UniChar* name, int notify, bool typedPicture);

int Write(UniChar* name, uint32_t control, int notify) {
  return WriteTime(name, notify, control == kIdPicture);
}

// A typed picture's separator shows in the separator field.
void Refresh(LocaleObject locale, uint32_t control) {
  const int mode = control == kIdSeparator                  ? 2
                   : control == kIdTwelveHour || control == kIdTwentyFourHour ? 1
                                                                               : 0;
  ReadTimePage(locale, mode);
  if (control == kIdPicture) SetFieldFromItem(hwndTime2Win, kIdSeparator, locale, TimeSeparator);
}

// The picture the default time items last replaced after an edit, as the
// field still shows it; empty once the locale's picture gives a time again.
UniChar rejectedPicture[kPictureUnits];

// An empty time sample while a picture stands in the field: the locale gets
// the default time items and the user is told. Told once for one picture:
// the field regaining the focus after the box, or another field of the page
// changing, stores the field's picture again, and a box each time would
// leave the user no way back to the page.
void EmptySampleRule(ErrorSite site, HWIN caller) {
  if (hostQueryItemTextLength(hwndTime2Win, kIdPicture) == 0) return;
  UseDefaultTimeFmt();
  if (site == ErrorSite::TimeFormatEmpty) {
    UniChar shown[kPictureUnits];
    QueryFieldUcs(hwndTime2Win, kIdPicture, shown);
    if (rejectedPicture[0] != 0 && uniStrcmp(shown, rejectedPicture) == 0) return;
    uniStrncpy(rejectedPicture, shown, kPictureUnits - 1);
    rejectedPicture[kPictureUnits - 1] = 0;
  }
  ReportError(site, caller);
}

// One clock tick: the current time of the locale named on the Country
// page. Everything it takes it gives back before it returns.
void Tick(HWIN page) {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) return;
  UniChar sample[kPictureUnits];
  if (FormatSample(locale, u"%X", CurrentLocalTime(), sample) == 0)
    EmptySampleRule(ErrorSite::TimeFormatEmptyAfterEdit, page);
  SetSampleText(page, kIdNow, sample, false);
  closeLocale(locale);
}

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
    kNamed,
};

MsgResult Time2WinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kTimePage);
      return 0;
    case kMsgTimer:
      if (p1 == kClockTimer) Tick(page);
      return 0;
    case kMsgControl: {
      const uint32_t control = paramLow(p1);
      const uint16_t code = paramHigh(p1);
      PageNoteFocus(page, kTimePage, control, code);
      if (!PageEditing()) return 0;
      switch (control) {
        case kIdTwelveHour:
        case kIdTwentyFourHour:
          if (code != kButtonClicked) return 0;
          // The button's picture, not one typed: its ":" is replaced by the
          // separator when the button's change is written.
          noteBookInit = 0;
          hostSetItemText(page, kIdPicture,
                          control == kIdTwelveHour ? kTwelveHourPicture : kTwentyFourHourPicture);
          noteBookInit = 1;
          break;
        case kIdSeparator:
        case kIdPicture:
        case kIdAm:
        case kIdPm:
          if (code != kEntryChange && code != kEntrySetFocus) return 0;
          break;
        default:
          return 0;
      }
      PageReact(page, kTimePage, control);
      return 0;
    }
    default:
      return PageDefaultProc(page, msg, p1, p2, kTimePage);
  }
}

void ReadTimePage(LocaleObject locale, int mode) {
  HWIN page = hwndTime2Win;
  UniChar sample[kPictureUnits];
  if (FormatSample(locale, u"%X", CurrentLocalTime(), sample) == 0)
    EmptySampleRule(ErrorSite::TimeFormatEmpty, page);
  else
    rejectedPicture[0] = 0;
  SetSampleText(page, kIdNow, sample, true);
  FormatSample(locale, u"%X", FixedSampleTime(), sample);
  SetSampleText(page, kIdFixedTime, sample, true);

  hostSetCheck(page, kIdTwelveHour, 0);
  hostSetCheck(page, kIdTwentyFourHour, 0);
  if (mode == 1) {
    SetFieldFromItem(page, kIdAm, locale, AmMarker);
    SetFieldFromItem(page, kIdPm, locale, PmMarker);
    SetFieldFromItem(page, kIdSeparator, locale, TimeSeparator);
  }
  if (mode == 1 || mode == 2) SetFieldFromItem(page, kIdPicture, locale, TimePicture);
  int32_t clock = 0;
  if (QueryItemNumber(locale, TimeFormat, &clock) != 0) clock = 0;
  hostSetCheck(page, clock != 0 ? kIdTwentyFourHour : kIdTwelveHour, 1);
}

int WriteTimePage(UniChar* name, int notify) { return WriteTime(name, notify, false); }

namespace {

// With typedPicture the picture is stored as typed and its separator
// becomes the separator item; otherwise the separator field's separator
// replaces the old one in the picture.
int WriteTime(UniChar* name, int notify, bool typedPicture) {
  HWIN page = hwndTime2Win;
  int failed = 0;
  LocaleObject locale = nullptr;
  if (openLocale(name, &locale) != kLocaleOk) {
    locale = nullptr;
    failed = 1;
  }
  const int32_t clock = hostQueryCheck(page, kIdTwelveHour) ? 0 : 1;

  const PictureWrite how{TimeSeparator, TimePicture, kIdSeparator, kIdPicture, u':',
                         &savedTimeSeparator, &savedTimePicture};
  UniChar newPicture[kPictureUnits];
  if (typedPicture) {
    if (WriteTypedPicture(how, name, locale, page, true, newPicture) != 0) failed = 1;
  } else if (WriteSeparatorAndPicture(how, name, locale, page, newPicture) != 0) {
    failed = 1;
  }
  if (notify) {
    UniChar letters[kLetterFormUnits];
    cvtdate2ms(letters, newPicture);
    if (setUserLocaleItem(name, JavaTimePatternMedium, kItemUcs, letters) != kLocaleOk)
      failed = 1;
  }
  if (setUserLocaleItem(name, TimeFormat, kItemNumber, &clock) != kLocaleOk) failed = 1;
  if (SetItemFromField(name, AmMarker, page, kIdAm) != kLocaleOk) failed = 1;
  if (SetItemFromField(name, PmMarker, page, kIdPm) != kLocaleOk) failed = 1;

  if (locale != nullptr) closeLocale(locale);
  if (notify) SendAdvancedRefresh();
  return failed;
}

}  // namespace

void UseDefaultTimeFmt() {
  UniChar name[kNameUnits];
  QueryEditedName(name);
  const int32_t twentyFourHour = 1;
  // Each set on its own; a failure of one does not keep the others back.
  setUserLocaleItem(name, TimeSeparator, kItemUcs, u":");
  setUserLocaleItem(name, TimePicture, kItemUcs, u"%H:%M:%S");
  setUserLocaleItem(name, TimeFormat, kItemNumber, &twentyFourHour);
  setUserLocaleItem(name, AmMarker, kItemUcs, u"am");
  setUserLocaleItem(name, PmMarker, kItemUcs, u"pm");
}
