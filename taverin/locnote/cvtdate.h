// Translation of a %-conversion date or time picture into the letter form
// (d, dd, MM, yyyy ...) that the Windows settings and Java writers use.
#pragma once

#include <cstddef>

#include "host/text/text.h"

// The destination holds this many units, its NUL included.
constexpr size_t kLetterFormUnits = 256;
// A run of literal text between two conversions keeps at most this many
// units; the rest of the run is dropped.
constexpr size_t kLiteralRunUnits = 99;

// Translates the NUL-terminated picture source into destination, which has
// room for kLetterFormUnits units. Literal text with a letter or an
// apostrophe is quoted, its apostrophes doubled. What does not fit is cut
// at a whole conversion or literal unit, a quoted run is always closed, and
// the destination is always terminated.
void cvtdate2ms(UniChar* destination, const UniChar* source);

// The other way, for the long date pattern (item 125), which holds letters:
// the %-picture that formats as the pattern does, into destination
// (kLetterFormUnits units, always terminated). Both letter forms are read:
// the editor's ("d" "dd" "ddd" "dddd", "t" "tt", "g") and CLDR's ("E",
// "EEEE", "a", "G"); "M" to "MMMM", "y" and "yy", "h" "H" "m" "s" as in either.
// Quoted text is literal; an era and letters without a %-form are left out.
void cvtms2date(UniChar* destination, const UniChar* source);
