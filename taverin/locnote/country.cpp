// The Country page: the edited locale's name, the base locale it is made
// from, the list separator (item 65) and the measurement system (item 70),
// and the country's and language's names in the language of the program.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"
#include "taverin/locnote/samples.h"

namespace {

constexpr uint32_t kMeasurementList = 303;
constexpr uint32_t kListSeparatorField = 210;
constexpr uint32_t kCountryNameText = 1030;
constexpr uint32_t kLanguageNameText = 1031;
constexpr uint32_t kListMeasurements = 2002;

constexpr uint32_t kEditable[] = {kIdBaseLocaleList, kMeasurementList, kListSeparatorField,
                                  kIdLocaleNameField};
constexpr uint32_t kControls[] = {kIdLocaleNameField, kIdBaseLocaleList, kMeasurementList,
                                  kListSeparatorField, kCountryNameText, kLanguageNameText};

void Refresh(LocaleObject locale, uint32_t) { ReadCountryPage(locale); }

// The texts of list 301 as the page put them in; the list never changes
// afterwards, and the reader searches them on every fill.
std::vector<std::string>& BaseEntries() {
  static std::vector<std::string> entries;
  return entries;
}

// The name of a code through lookup, trying the alternate item when the
// first gives none, shown in control in the process code page.
void ShowName(LocaleObject locale, int item, int alternate, uint32_t control,
              int (*lookup)(const UniChar*, const UniChar*, UniChar**)) {
  for (int which : {item, alternate}) {
    UniChar* code = nullptr;
    if (queryLocaleItem(locale, which, &code) != kLocaleOk || code == nullptr) continue;
    UniChar* name = nullptr;
    int rc = lookup(code, mriLanguage, &name);
    freeHostMemory(code);
    if (rc != kLocaleOk || name == nullptr) continue;
    char text[kValueUnits] = "";
    ConvertFromUni(processConverter, name, text, sizeof text, static_cast<int>(uniStrlen(name)),
                   ReorderFlag(), nullptr);
    text[kValueUnits - 1] = '\0';
    freeHostMemory(name);
    hostSetItemText(hwndCountryWin, control, text);
    return;
  }
}

bool ContainsIgnoringCase(const char* text, const char* part) {
  size_t n = strlen(part);
  for (const char* p = text; strlen(p) >= n; ++p) {
    size_t i = 0;
    while (i < n && tolower(static_cast<unsigned char>(p[i])) ==
                        tolower(static_cast<unsigned char>(part[i])))
      ++i;
    if (i == n) return true;
    if (*p == '\0') break;
  }
  return false;
}

void ToUcsName(const char* text, UniChar* name) {
  name[0] = 0;
  ConvertToUni(displayConverter, name, text, kNameUnits, static_cast<int>(strlen(text)) + 1,
               ReorderFlag());
  name[kNameUnits - 1] = 0;
}

// The base locale changed (or Default asks for it again): the user locale
// is made anew from the chosen base and every page is read again.
void Rebase(HWIN page) {
  char base[kNameUnits] = "";
  int chosen = hostListSelection(page, kIdBaseLocaleList);
  if (chosen != kListNone) hostListItemText(page, kIdBaseLocaleList, chosen, base, sizeof base);
  if (noteBookInit == 0) return;
  // Without a chosen base there is nothing to make the locale from; the
  // marked form of an empty name would name the default locale instead.
  if (base[0] == '\0') return;
  noteBookInit = 0;

  char name[kNameUnits] = "";
  hostQueryItemText(page, kIdLocaleNameField, name, sizeof name);
  UniChar userName[kNameUnits];
  UniChar baseName[kNameUnits];
  ToUcsName(name, userName);
  ToUcsName(base, baseName);

  // The marked form asks the host to re-make the locale in one step.
  baseName[0] = static_cast<UniChar>(baseName[0] | 0xFF00);
  int rc = makeUserLocale(userName, baseName);
  if (rc != kLocaleOk) {
    deleteUserLocale(userName);
    baseName[0] = static_cast<UniChar>(baseName[0] & 0x00FF);
    rc = makeUserLocale(userName, baseName);
  }
  if (rc != kLocaleOk) {
    ReportError(ErrorSite::CountryRebase, page);
    if (makeUserLocale(userName, userName) != kLocaleOk)
      ReportError(ErrorSite::CountryRebaseSelf, page);
  }

  OpenLocaleInNotebook(page, name,
                       {ErrorSite::CountryRebaseOpen, ErrorSite::CountryConverter, kNoBackup,
                        false, nullptr, NotebookShow::None});
}

MsgResult OnControl(HWIN page, MsgParam p1) {
  uint32_t control = paramLow(p1);
  uint16_t code = paramHigh(p1);
  switch (control) {
    case kIdLocaleNameField:
    case kListSeparatorField:
      if (PageEditing() && (code == kEntryChange || code == kEntrySetFocus))
        PageReact(page, kCountryPage, control);
      break;
    case kMeasurementList:
      if (PageEditing() && code == kListSelect) PageReact(page, kCountryPage, control);
      break;
    case kIdBaseLocaleList:
      if (code == kComboSelect) Rebase(page);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

constinit const PageInfo kCountryPage{
    kDlgCountryPage,
    CountryWinProc,
    &hwndCountryWin,
    5030,
    ErrorSite::CountryWrite,
    ErrorSite::CountryReopen,
    WriteCountryPage,
    Refresh,
    kEditable,
    kControls,
};

void ReadCountryPage(LocaleObject locale) {
  HWIN page = hwndCountryWin;
  int32_t measurement = 0;
  if (QueryItemNumber(locale, MeasurementSystem, &measurement) == 0)
    hostListSelect(page, kMeasurementList, measurement);
  SetFieldFromItem(page, kListSeparatorField, locale, ListSeparator);
  ShowSeparatorClashes(locale);
  ShowName(locale, CountryCode, AltCountryCode, kCountryNameText, queryCountryName);
  ShowName(locale, LanguageCode, AltLanguageCode, kLanguageNameText, queryLanguageName);

  char localeName[kValueUnits];
  if (QueryItemText(locale, LocaleName, localeName, sizeof localeName, displayConverter) != 0)
    return;
  const std::vector<std::string>& entries = BaseEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ContainsIgnoringCase(entries[i].c_str(), localeName)) {
      hostListSelect(page, kIdBaseLocaleList, static_cast<int>(i));
      return;
    }
  }
}

int WriteCountryPage(UniChar* name, uint32_t control, int notify) {
  QueryEditedName(name);
  int rc = 0;
  if (control == kListSeparatorField) {
    rc = SetItemFromField(name, ListSeparator, hwndCountryWin, kListSeparatorField);
  } else if (control == kMeasurementList) {
    int entry = hostListSelection(hwndCountryWin, kMeasurementList);
    if (entry != kListNone) {
      int32_t value = entry;
      rc = setUserLocaleItem(name, MeasurementSystem, kItemNumber, &value);
    }
  }
  if (notify) SendAdvancedRefresh();
  return rc;
}

MsgResult CountryWinProc(HWIN page, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgInitDialog: {
      PageInit(page, kCountryPage);
      BaseEntries().clear();
      for (const UniChar* entry = uniSysLocales; entry != nullptr && (entry[0] || entry[1]);
           entry += uniStrlen(entry) + 1) {
        char name[kNameUnits] = "";
        ConvertFromUni(displayConverter, entry, name, sizeof name,
                       static_cast<int>(uniStrlen(entry)), ReorderFlag(), nullptr);
        name[kNameUnits - 1] = '\0';
        if (hostListInsert(page, kIdBaseLocaleList, kListEnd, name) != kListNone)
          BaseEntries().emplace_back(name);
      }
      if (const char* measurements = hostLoadList(hmodMRI, kListMeasurements))
        for (const char* text = measurements; *text; text += strlen(text) + 1)
          hostListInsert(page, kMeasurementList, kListEnd, text);
      return 0;
    }
    case kMsgControl:
      return OnControl(page, p1);
    default:
      return PageDefaultProc(page, msg, p1, p2, kCountryPage);
  }
}
