// The Country page: the edited locale's name, the base locale it is made
// from, the list separator (item 65) and the measurement system (item 70),
// and the country's and language's names in the language of the program.
#include <cctype>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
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

constexpr uint32_t kNamed[] = {kListSeparatorField};

void Refresh(LocaleObject locale, uint32_t) { ReadCountryPage(locale); }

// The system locale each entry of list 301 stands for, by entry: its code
// as the list shows it. The list never changes once it is filled, and the
// reader searches the codes on every fill.
std::vector<std::string>& BaseEntries() {
  static std::vector<std::string> entries;
  return entries;
}

constexpr uint32_t kStrBaseEntry = 3389;  // "%1 — %2": the name, the code

// A name from a code through lookup in the language of the program; empty
// when it has none.
std::u16string NameOf(const std::u16string& code,
                      int (*lookup)(const UniChar*, const UniChar*, UniChar**)) {
  UniChar* name = nullptr;
  if (code.empty() || lookup(code.c_str(), mriLanguage, &name) != kLocaleOk || name == nullptr)
    return {};
  std::u16string out(name);
  freeHostMemory(name);
  return out;
}

// "German (Germany)" for de_DE, in the language of the program; empty when
// the language has no name there ("C").
std::u16string DisplayName(const UniChar* code) {
  std::u16string text(code);
  size_t cut = text.find(u'_');
  std::u16string language = NameOf(text.substr(0, cut), queryLanguageName);
  if (language.empty()) return {};
  if (cut == std::u16string::npos) return language;
  std::u16string country = NameOf(text.substr(cut + 1), queryCountryName);
  return country.empty() ? language : language + u" (" + country + u")";
}

// The entry's text: the format string with the name and the code.
std::u16string EntryText(const std::u16string& name, const UniChar* code) {
  if (name.empty()) return code;
  char format[kValueUnits] = "";
  hostLoadString(hmodMRI, kStrBaseEntry, format, sizeof format);
  UniChar pattern[kValueUnits] = {0};
  ConvertToUni(processConverter, pattern, format, kValueUnits,
               static_cast<int>(strlen(format)) + 1, 0);
  pattern[kValueUnits - 1] = 0;
  std::u16string text(pattern[0] != 0 ? pattern : u"%1 \u2014 %2");
  for (auto [marker, value] : {std::pair{u"%1", name}, std::pair{u"%2", std::u16string(code)}}) {
    size_t at = text.find(marker);
    if (at != std::u16string::npos) text.replace(at, 2, value);
  }
  return text;
}

// Fills list 301: every system locale, sorted by its name in the language
// of the program, each entry carrying its place in uniSysLocales (plus 1).
void FillBaseList(HWIN page) {
  struct Base {
    std::u16string text;
    std::u16string sortKey;
    int index;
    std::string code;
  };
  std::vector<Base> bases;
  int k = 0;
  for (const UniChar* entry = uniSysLocales; entry != nullptr && (entry[0] || entry[1]);
       entry += uniStrlen(entry) + 1, ++k) {
    char code[kNameUnits] = "";
    ConvertFromUni(displayConverter, entry, code, sizeof code,
                   static_cast<int>(uniStrlen(entry)), ReorderFlag(), nullptr);
    code[kNameUnits - 1] = '\0';
    std::u16string name = DisplayName(entry);
    bases.push_back({EntryText(name, entry), name.empty() ? std::u16string(entry) : name, k, code});
  }
  std::stable_sort(bases.begin(), bases.end(), [](const Base& a, const Base& b) {
    return uniStrcoll(mriLanguage, a.sortKey.c_str(), b.sortKey.c_str()) < 0;
  });
  BaseEntries().clear();
  for (const Base& base : bases) {
    char text[kValueUnits] = "";
    ConvertFromUni(processConverter, base.text.c_str(), text, sizeof text,
                   static_cast<int>(base.text.size()), ReorderFlag(), nullptr);
    text[kValueUnits - 1] = '\0';
    int at = hostListInsert(page, kIdBaseLocaleList, kListEnd, text);
    if (at == kListNone) continue;
    hostListSetHandle(page, kIdBaseLocaleList, at, base.index + 1);
    BaseEntries().insert(BaseEntries().begin() + at, base.code);
  }
}

// The k-th name of uniSysLocales into name (kNameUnits units).
bool SystemLocaleName(int k, UniChar* name) {
  name[0] = 0;
  int i = 0;
  for (const UniChar* entry = uniSysLocales; entry != nullptr && (entry[0] || entry[1]);
       entry += uniStrlen(entry) + 1, ++i) {
    if (i != k) continue;
    uniStrncpy(name, entry, kNameUnits - 1);
    name[kNameUnits - 1] = 0;
    return true;
  }
  return false;
}

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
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
  UniChar baseName[kNameUnits] = {0};
  bool chosen = ChosenBaseName(baseName);
  if (noteBookInit == 0) return;
  // Without a chosen base there is nothing to make the locale from; the
  // marked form of an empty name would name the default locale instead.
  if (!chosen || baseName[0] == 0) return;
  noteBookInit = 0;

  char name[kNameUnits] = "";
  hostQueryItemText(page, kIdLocaleNameField, name, sizeof name);
  UniChar userName[kNameUnits];
  ToUcsName(name, userName);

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
  PageNoteFocus(page, kCountryPage, control, code);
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
    kNamed,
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
  // The entry of the locale's own code first; else, as the list always did,
  // the first whose code holds it.
  const std::vector<std::string>& entries = BaseEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (EqualIgnoringCase(entries[i].c_str(), localeName)) {
      hostListSelect(page, kIdBaseLocaleList, static_cast<int>(i));
      return;
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ContainsIgnoringCase(entries[i].c_str(), localeName)) {
      hostListSelect(page, kIdBaseLocaleList, static_cast<int>(i));
      return;
    }
  }
}

bool BaseEntryName(int entry, UniChar* name) {
  name[0] = 0;
  if (hwndCountryWin == nullptr || entry < 0) return false;
  intptr_t k = hostListQueryHandle(hwndCountryWin, kIdBaseLocaleList, entry);
  return k >= 1 && SystemLocaleName(static_cast<int>(k - 1), name);
}

bool ChosenBaseName(UniChar* name) {
  name[0] = 0;
  if (hwndCountryWin == nullptr) return false;
  return BaseEntryName(hostListSelection(hwndCountryWin, kIdBaseLocaleList), name);
}

int BaseEntryOfSystemLocale(int k) {
  if (hwndCountryWin == nullptr || k < 0) return kListNone;
  return hostListFindHandle(hwndCountryWin, kIdBaseLocaleList, k + 1);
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
      FillBaseList(page);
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
