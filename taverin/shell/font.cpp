// The display font of the value fields, chosen for a locale's code page.
#include <cstdio>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/shell/shell.h"

void ChooseDisplayFont(int32_t codepage, const FontMetrics& notebookFont, char* out) {
  char notebook[kFontStringSize];
  snprintf(notebook, sizeof notebook, "%d.%s", notebookFont.nominalPointSize / 10,
           notebookFont.faceName);
  auto coverOr = [&](uint32_t script) {
    return (notebookFont.scripts & script) != 0 ? notebook : kStartFont;
  };
  const char* font = notebook;
  switch (codepage) {
    case 864: font = coverOr(kFontArabic); break;
    case 862: font = coverOr(kFontHebrew); break;
    case 869:
    case 813: font = coverOr(kFontGreek); break;
    case 874: font = coverOr(kFontThai); break;
    case 932:
    case 942:
    case 943: font = nlvLevel == 81 ? "10.MINCHO" : kStartFont; break;
    case 949:
      font = nlvLevel == 82 && CurrentProcessCodepage() == 949 ? "10.MINCHO" : kStartFont;
      break;
    case 950: font = nlvLevel == 88 ? "10.MINCHO" : kStartFont; break;
    case 1381:
    case 1386: font = nlvLevel == 86 ? "10.Tms Rmn" : kStartFont; break;
    case 1207:
    case 1208: font = kStartFont; break;
    default: break;
  }
  snprintf(out, kFontStringSize, "%s", font);
}

void SetFont(LocaleObject locale) {
  int32_t codepage = 0;
  queryLocaleValue(locale, CodePage, &codepage);

  FontMetrics metrics{};
  HPS ps = hwndLocaleNotebook != nullptr ? hostGetPS(hwndLocaleNotebook) : nullptr;
  if (ps == nullptr || !hostQueryFontMetrics(ps, &metrics)) {
    // Without the notebook's metrics the start font is the one known choice.
    snprintf(metrics.faceName, sizeof metrics.faceName, "%s", kStartFont + 3);
    metrics.nominalPointSize = 120;
    metrics.scripts = 0;
  }
  char font[kFontStringSize];
  ChooseDisplayFont(codepage, metrics, font);

  struct Fields {
    HWIN page;
    uint32_t ids[8];
  };
  // The fixed date and time samples (1035, 1036), the long date's picture
  // and sample (219, 1037) and the day names (308) show the locale's text too.
  const Fields fields[] = {
      {hwndAdvancedWin, {217}},
      {hwndCountryWin, {210}},
      {hwndNumericWin, {209, 205, 305, 214, 213}},
      {hwndMonetaryWin, {206, 211, 212, 306, 307}},
      {hwndTimeWin, {207, 216, 1033, 1035, 219, 1037, 308}},
      {hwndTime2Win, {201, 203, 204, 215, 1034, 1036}},
  };
  for (const Fields& f : fields) {
    if (f.page == nullptr) continue;
    for (uint32_t id : f.ids)
      if (id != 0) hostSetItemFont(f.page, id, font);
  }
  if (ps != nullptr) hostReleasePS(ps);
}
