// The Numeric page: separators, signs, fractional digits and the negative
// number format, chosen from samples in the locale's own symbols.
#include <cstdint>

#include "taverin/common/items.h"
#include "taverin/common/templates.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/samples.h"

namespace {

// Control ids of the page's dialog, shared by the tables below, the window procedure, the reader
// and the writer.
enum : uint32_t {
  kThousandsField = 205,
  kDigitsSpin = 208,
  kDecimalField = 209,
  kNegativeField = 213,
  kPositiveField = 214,
  kFormatList = 305,
};

// PageInit subclasses the controls listed here.
constexpr uint32_t kEditable[] = {kDecimalField, kThousandsField, kDigitsSpin,
                                  kPositiveField, kNegativeField, kFormatList};
constexpr uint32_t kControls[] = {kDecimalField,  kThousandsField, kPositiveField,
                                  kNegativeField, kDigitsSpin,     kFormatList};

// The spin button and the format list are left out, since only these four fields can hold text
// made up of invisible characters.
constexpr uint32_t kNamed[] = {kDecimalField, kThousandsField, kPositiveField, kNegativeField};

// Each text is the number of its own position, so a position in the spin button and a count of
// fractional digits are the same value for reader and writer.
const char* const kDigitTexts[] = {"0", "1", "2", "3", "4"};

// The Monetary page's negative samples use the sign edited here.
void Refresh(LocaleObject locale, uint32_t) {
  // With 0 the four text fields keep what the user typed, while the spin button and the samples
  // are still brought up to date.
  ReadNumericPage(locale, 0);
  ReadMonetaryPage(locale, 1);
}

// An entry field counts when it gains the focus as well as when it changes, so entering one also
// runs a write and a re-read. Losing the focus does not count.
bool Reacts(uint32_t control, uint16_t code) {
  switch (control) {
    case kDecimalField:
    case kThousandsField:
    case kPositiveField:
    case kNegativeField: return code == kEntryChange || code == kEntrySetFocus;
    case kDigitsSpin: return code == kSpinChange;
    case kFormatList: return code == kListSelect;
    default: return false;
  }
}

}  // namespace

// constinit fixes the table before any dynamic initialiser runs, so code in other files can use it
// at any time.
constinit const PageInfo kNumericPage{
    kDlgNumericPage,
    NumericWinProc,
    &hwndNumericWin,
    5050,
    ErrorSite::NumericWrite,
    ErrorSite::NumericReopen,
    WriteNumericPage,
    Refresh,
    kEditable,
    kControls,
    kNamed,
};

MsgResult NumericWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kNumericPage);
      hostSpinSetArray(page, kDigitsSpin, kDigitTexts, 5);
      return 0;
    case kMsgControl:
      // Comes before the guard test because the status line has to follow the focus even when the
      // notice leads to no write.
      PageNoteFocus(page, kNumericPage, paramLow(p1), paramHigh(p1));
      // Without the guard, notices raised while the page fills its own controls would be taken for
      // edits and written back.
      if (PageEditing() && Reacts(paramLow(p1), paramHigh(p1)))
        PageReact(page, kNumericPage, paramLow(p1));
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kNumericPage);
  }
}

// The list is emptied before the locale is queried, so when the query fails it stays empty and the
// other controls keep their contents.
void ReadNumericPage(LocaleObject locale, int fill) {
  HWIN page = hwndNumericWin;
  hostListDeleteAll(page, kFormatList);
  LocaleConventions* conventions = nullptr;
  if (queryLocaleConventions(locale, &conventions) != kLocaleOk || conventions == nullptr)
    return;

  char thousands[kSampleBytes], decimal[kSampleBytes], positive[kSampleBytes],
      negative[kSampleBytes];
  SampleSymbols symbols;
  SampleSymbol plus;
  MakeSampleSymbol(conventions->thousandsSep, thousands, &symbols.thousands);
  MakeSampleSymbol(conventions->decimalPoint, decimal, &symbols.decimal);
  // The positive sign is needed only as field text, so it is kept apart from the symbols given to
  // the samples.
  MakeSampleSymbol(conventions->positiveSign, positive, &plus);
  MakeSampleSymbol(conventions->negativeSign, negative, &symbols.sign);
  // The texts are converted even when they are not shown, because the samples below are built from
  // the same symbols.
  if (fill != 0) {
    hostSetItemText(page, kThousandsField, thousands);
    hostSetItemText(page, kDecimalField, decimal);
    hostSetItemText(page, kPositiveField, positive);
    hostSetItemText(page, kNegativeField, negative);
  }

  // Starts at 0 so that the spin button and the samples have a number if the query stores none.
  int32_t digits = 0;
  QueryItemNumber(locale, NumberDecimals, &digits);
  hostSpinSetCurrent(page, kDigitsSpin, digits);

  symbols.digits = digits;
  symbols.converter = displayConverter;
  symbols.reorder = ReorderFlag();
  FillSampleList(page, kFormatList, decimalFormats, symbols);
  int32_t format = 0;
  // The stored format is a position in the list: 1 selects the second sample. The selection must
  // follow the filling, and a failed query leaves the list without a choice.
  if (QueryItemNumber(locale, NegativeNumberFormat, &format) == 0)
    hostListSelect(page, kFormatList, format);

  freeLocaleConventions(conventions);
  ShowSeparatorClashes(locale);
}

// Stores the value of one control per call. A control it does not know stores nothing and counts
// as success.
int WriteNumericPage(UniChar* name, uint32_t control, int notify) {
  HWIN page = hwndNumericWin;
  int rc = 0;
  switch (control) {
    case kThousandsField:
      rc = SetItemFromField(name, NumberThousandsSeparator, page, control);
      break;
    case kDecimalField: rc = SetItemFromField(name, DecimalSeparator, page, control); break;
    case kPositiveField: rc = SetItemFromField(name, PositiveSign, page, control); break;
    case kNegativeField: rc = SetItemFromField(name, NegativeSign, page, control); break;
    case kFormatList: {
      // A list without a choice has no format to store.
      const int chosen = hostListSelection(page, kFormatList);
      if (chosen != kListNone) rc = SetItemNumber(name, NegativeNumberFormat, chosen);
      break;
    }
    case kDigitsSpin:
      rc = SetItemNumber(name, NumberDecimals,
                     static_cast<int32_t>(hostSpinQueryCurrent(page, kDigitsSpin)));
      break;
    default: break;
  }
  // Sent whether or not the set succeeded, and also when the list had no choice to store.
  if (notify != 0) SendAdvancedRefresh();
  return rc != 0 ? 1 : 0;
}
