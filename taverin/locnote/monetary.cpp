// The Monetary page: currency symbol, monetary separators, fractional
// digits, the leading zero and the currency formats, chosen from samples in
// the locale's own symbols.
#include <cstdint>

#include "taverin/common/globals.h"
#include "taverin/common/itemrules.h"
#include "taverin/common/items.h"
#include "taverin/common/templates.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/pagestatus.h"
#include "taverin/locnote/samples.h"

namespace {

enum : uint32_t {
  kCodeField = 220,
  kCodeName = 1038,
  kSymbolField = 206,
  kDigitsSpin = 208,
  kDecimalField = 211,
  kThousandsField = 212,
  kPositiveList = 306,
  kNegativeList = 307,
  kLeadingZeroCheck = 800,
};

// The check box keeps the window system's own handling.
constexpr uint32_t kEditable[] = {kSymbolField,  kDigitsSpin,   kDecimalField, kThousandsField,
                                  kPositiveList, kNegativeList, kCodeField};
constexpr uint32_t kControls[] = {kSymbolField,  kDecimalField, kThousandsField,   kDigitsSpin,
                                  kPositiveList, kNegativeList, kLeadingZeroCheck, kCodeField,
                                  kCodeName};
constexpr uint32_t kNamed[] = {kDecimalField, kThousandsField};

// The hint beside the code when it names no currency.
constexpr uint32_t kStrNoCurrency = 3388;

// The place of each text equals the number it shows, so the spin button's position is itself the
// count of digits, both when read and when written.
const char* const kDigitTexts[] = {"0", "1", "2", "3", "4"};

// With fill 0 the lists, samples, digits and check box are made anew, but the text fields keep
// what the user is typing.
void Refresh(LocaleObject locale, uint32_t) { ReadMonetaryPage(locale, 0); }

// Tells which reports of a control count as something to act on. Text fields answer to gaining the
// focus as well as to a change; each of the other controls has a single code. The currency name
// beside the code is display only and falls to the default.
bool Reacts(uint32_t control, uint16_t code) {
  switch (control) {
    case kSymbolField:
    case kDecimalField:
    case kThousandsField:
    case kCodeField: return code == kEntryChange || code == kEntrySetFocus;
    case kDigitsSpin: return code == kSpinChange;
    case kLeadingZeroCheck: return code == kButtonClicked;
    case kPositiveList:
    case kNegativeList: return code == kListSelect;
    default: return false;
  }
}

// The name of the currency whose code the field holds, in the language of
// the program; a code of no currency says so, an empty field says nothing.
void ShowCurrencyName(HWIN page) {
  UniChar code[kValueUnits];
  QueryFieldUcs(page, kCodeField, code);
  char text[kValueUnits] = "";
  UniChar* name = nullptr;
  if (code[0] != 0 && queryCurrencyName(code, mriLanguage, &name) == kLocaleOk &&
      name != nullptr) {
    // The name is in the program's language, not the locale's, so it goes through the process
    // converter instead of displayConverter.
    ConvertFromUni(processConverter, name, text, sizeof text, static_cast<int>(uniStrlen(name)),
                   ReorderFlag(), nullptr);
    text[sizeof text - 1] = '\0';
  } else if (code[0] != 0) {
    hostLoadString(hmodMRI, kStrNoCurrency, text, sizeof text);
  }
  if (name != nullptr) freeHostMemory(name);
  hostSetItemText(page, kCodeName, text);
}

// Item 87 from the code field: three letters of a currency, stored in
// capitals, or nothing. Anything else is not stored, and the status line
// says why.
int SetCurrencyCode(const UniChar* name, HWIN page) {
  UniChar code[kValueUnits];
  QueryFieldUcs(page, kCodeField, code);
  // An empty code skips both checks and is stored as empty, which clears the item. "eur" is put
  // into capitals first and checked as "EUR". A refused code leaves the stored item alone and
  // returns 0, because the notice already tells the user and the caller should not report a failed
  // write.
  if (code[0] != 0 && (!CapitaliseCurrencyCode(code) || CheckItemValue(IntlCurrencySymbol, code))) {
    SetPageNotice(page, ItemRuleOf(IntlCurrencySymbol).refused);
    return 0;
  }
  SetFieldText(page, kCodeField, code);
  return setUserLocaleItem(name, IntlCurrencySymbol, kItemUcs, code);
}

// The chosen entry of a format list; a list without a choice stores nothing.
int SetChoice(const UniChar* name, int item, HWIN page, uint32_t list) {
  // The entry's place, counted from 0, is the number stored, and ReadMonetaryPage selects by that
  // same number. The order of the list must therefore stay the order of the format templates.
  const int chosen = hostListSelection(page, list);
  return chosen == kListNone ? 0 : SetItemNumber(name, item, chosen);
}

}  // namespace

constinit const PageInfo kMonetaryPage{
    kDlgMonetaryPage,
    MonetaryWinProc,
    &hwndMonetaryWin,
    5060,
    ErrorSite::MonetaryWrite,
    ErrorSite::MonetaryReopen,
    WriteMonetaryPage,
    Refresh,
    kEditable,
    kControls,
    kNamed,
};

MsgResult MonetaryWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog:
      PageInit(page, kMonetaryPage);
      // The count must match the number of texts in kDigitTexts.
      hostSpinSetArray(page, kDigitsSpin, kDigitTexts, 5);
      return 0;
    case kMsgControl:
      // The focus is noted even while the guard is down; only the reaction to an edit depends on
      // PageEditing.
      PageNoteFocus(page, kMonetaryPage, paramLow(p1), paramHigh(p1));
      if (PageEditing() && Reacts(paramLow(p1), paramHigh(p1)))
        PageReact(page, kMonetaryPage, paramLow(p1));
      return 0;
    default:
      return PageDefaultProc(page, msg, p1, p2, kMonetaryPage);
  }
}

// Fills the page from an open locale and builds both format lists from samples in its symbols. The
// lists and the check box are cleared before anything is queried, so if the conventions cannot be
// read they stay empty and unchecked, while the other controls keep their contents.
void ReadMonetaryPage(LocaleObject locale, int fill) {
  HWIN page = hwndMonetaryWin;
  hostListDeleteAll(page, kPositiveList);
  hostListDeleteAll(page, kNegativeList);
  hostSetCheck(page, kLeadingZeroCheck, 0);
  LocaleConventions* conventions = nullptr;
  if (queryLocaleConventions(locale, &conventions) != kLocaleOk || conventions == nullptr)
    return;

  char negative[kSampleBytes], thousands[kSampleBytes], decimal[kSampleBytes],
      symbol[kSampleBytes];
  SampleSymbols symbols;
  // Each call prepares a text for the page field and the matching symbol for the samples, so both
  // come from one conversion.
  MakeSampleSymbol(conventions->negativeSign, negative, &symbols.sign);
  MakeSampleSymbol(conventions->monThousandsSep, thousands, &symbols.thousands);
  MakeSampleSymbol(conventions->monDecimalPoint, decimal, &symbols.decimal);
  MakeSampleSymbol(conventions->currencySymbol, symbol, &symbols.currency);
  if (fill != 0) {
    hostSetItemText(page, kThousandsField, thousands);
    hostSetItemText(page, kDecimalField, decimal);
    hostSetItemText(page, kSymbolField, symbol);
    SetFieldFromItem(page, kCodeField, locale, IntlCurrencySymbol);
  }
  // This reads the code from the field, not from the locale, so it has to follow the filling of
  // that field.
  ShowCurrencyName(page);

  const int32_t digits = conventions->fracDigits;
  hostSpinSetCurrent(page, kDigitsSpin, digits);
  // The samples show as many decimals as the locale's own digit count, so changing the spin button
  // changes the lists on the next read.
  symbols.digits = digits;
  symbols.converter = displayConverter;
  symbols.reorder = ReorderFlag();

  // The positive templates have no sign.
  SampleSymbols positive = symbols;
  positive.sign = SampleSymbol{nullptr, "s"};
  FillSampleList(page, kPositiveList, currencyFormats, positive);
  int32_t format = 0;
  // If the number cannot be read, the list is filled but nothing is selected.
  if (QueryItemNumber(locale, CurrencyFormat, &format) == 0)
    hostListSelect(page, kPositiveList, format);
  FillSampleList(page, kNegativeList, negcurrencyFormats, symbols);
  if (QueryItemNumber(locale, NegativeCurrencyFormat, &format) == 0)
    hostListSelect(page, kNegativeList, format);

  int32_t leadingZero = 0;
  // The box was unchecked at the top, so only a non-zero value needs action.
  if (QueryItemNumber(locale, LeadingZero, &leadingZero) == 0 && leadingZero != 0)
    hostSetCheck(page, kLeadingZeroCheck, 1);

  // The separators still belong to conventions here, so the clash test must come before the
  // release below.
  ShowPageStatus(page, MonetaryClash(conventions->monDecimalPoint, conventions->monThousandsSep));
  freeLocaleConventions(conventions);
}

// Stores the one item that belongs to control; an id not listed stores nothing and counts as
// success. Whatever non-zero code a setter gives, the caller sees 1.
int WriteMonetaryPage(UniChar* name, uint32_t control, int notify) {
  HWIN page = hwndMonetaryWin;
  int rc = 0;
  switch (control) {
    case kSymbolField: rc = SetItemFromField(name, CurrencySymbol, page, control); break;
    case kCodeField: rc = SetCurrencyCode(name, page); break;
    case kDecimalField:
      rc = SetItemFromField(name, MonetaryDecimalSeparator, page, control);
      break;
    case kThousandsField:
      rc = SetItemFromField(name, MonetaryThousandsSeparator, page, control);
      break;
    case kLeadingZeroCheck:
      // Only a state of 1 counts as checked; any other state is stored as 0.
      rc = SetItemNumber(name, LeadingZero, hostQueryCheck(page, kLeadingZeroCheck) == 1 ? 1 : 0);
      break;
    case kPositiveList: rc = SetChoice(name, CurrencyFormat, page, kPositiveList); break;
    case kNegativeList: rc = SetChoice(name, NegativeCurrencyFormat, page, kNegativeList); break;
    case kDigitsSpin:
      rc = SetItemNumber(name, CurrencyDecimals,
                     static_cast<int32_t>(hostSpinQueryCurrent(page, kDigitsSpin)));
      break;
    default: break;
  }
  // The refresh goes out even when the set failed, so the Advanced page shows its item again in
  // either case.
  if (notify != 0) SendAdvancedRefresh();
  return rc != 0 ? 1 : 0;
}
