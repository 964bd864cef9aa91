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
