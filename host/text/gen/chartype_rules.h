// How a UCS-2 unit is classified from ICU's character properties. The
// build runs these rules once into a constant table; the text tests run
// them again against the ICU the program runs with.
#pragma once

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "host/text/text.h"

namespace chartype_rules {

// Characters that mirror at odd levels, in pairs. They take a class of their
// own so that the reordering can find them without a search.
constexpr UniChar kMirrored[] = {
    0x0028, 0x0029, 0x003C, 0x003E, 0x005B, 0x005D, 0x007B, 0x007D,
    0x2045, 0x2046, 0x207D, 0x207E, 0x208D, 0x208E, 0x3008, 0x3009,
    0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011,
    0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301A, 0x301B,
};

inline uint8_t bidiClass(UChar32 c) {
  switch (u_charDirection(c)) {
    case U_LEFT_TO_RIGHT: return kBidiL;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return kBidiR;
    case U_EUROPEAN_NUMBER: return kBidiEN;
    case U_EUROPEAN_NUMBER_SEPARATOR: return kBidiES;
    case U_EUROPEAN_NUMBER_TERMINATOR: return kBidiET;
    case U_ARABIC_NUMBER: return kBidiAN;
    case U_COMMON_NUMBER_SEPARATOR: return kBidiCS;
    case U_BLOCK_SEPARATOR: return kBidiB;
    case U_SEGMENT_SEPARATOR: return kBidiS;
    case U_WHITE_SPACE_NEUTRAL: return kBidiWS;
    // Marks, boundary neutrals and the explicit controls resolve from their
    // neighbours; the reordering recognises the controls by their value.
    default: return kBidiON;
  }
}

// Script by ICU, widened to the whole Arabic and Hebrew blocks so that
// unassigned and common-script units there (Arabic comma, presentation-form
// punctuation) count as the block's script.
inline uint8_t scriptOf(UChar32 c) {
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0x0870 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
      (c >= 0xFE70 && c <= 0xFEFF))
    return kScriptArabic;
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return kScriptHebrew;
  UErrorCode err = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(c, &err);
  if (U_FAILURE(err)) return 0;
  if (script == USCRIPT_ARABIC) return kScriptArabic;
  if (script == USCRIPT_HEBREW) return kScriptHebrew;
  return 0;
}

inline CharType classify(UniChar c) {
  // Private-use forms of Seen, Sheen, Sad and Dad: Arabic letters here so
  // that de-shaping restores them.
  if (c >= 0xF8F4 && c <= 0xF8F7) return CharType{kCharAlpha, kBidiR, kScriptArabic};
  CharType t;
  // The Alphabetic property, not only letters: Arabic vowel marks count,
  // so that they do not break the joining of the letters around them.
  t.flags = u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ? kCharAlpha : 0;
  t.bidi = bidiClass(c);
  for (UniChar m : kMirrored)
    if (m == c) t.bidi = kBidiMirror;
  t.script = scriptOf(c);
  return t;
}

}  // namespace chartype_rules
