// Arabic shaping: base letters to their contextual presentation forms and
// back, with the Lam-Alef ligatures.
#pragma once

#include <cstddef>

#include "host/text/text.h"

// A letter's forms are consecutive from first: isolated, final, initial,
// medial. One form joins neither side, two join only the letter before,
// four join both sides.
struct ArabicShapeEntry {
  UniChar base;
  UniChar first;
  UniChar forms;
};

// Searched in order; the first row that holds a character (as its base or
// in first .. first + forms - 1) is the character's row. The last four rows
// only ever match their private-use forms: their bases find rows 19 to 22.
inline constexpr ArabicShapeEntry ArabicShape[] = {
    {0x0621, 0xFE80, 1}, {0x0622, 0xFE81, 2}, {0x0623, 0xFE83, 2}, {0x0624, 0xFE85, 2},
    {0x0625, 0xFE87, 2}, {0x0626, 0xFE89, 4}, {0x0627, 0xFE8D, 2}, {0x0628, 0xFE8F, 4},
    {0x0629, 0xFE93, 2}, {0x062A, 0xFE95, 4}, {0x062B, 0xFE99, 4}, {0x062C, 0xFE9D, 4},
    {0x062D, 0xFEA1, 4}, {0x062E, 0xFEA5, 4}, {0x062F, 0xFEA9, 2}, {0x0630, 0xFEAB, 2},
    {0x0631, 0xFEAD, 2}, {0x0632, 0xFEAF, 2}, {0x0633, 0xFEB1, 4}, {0x0634, 0xFEB5, 4},
    {0x0635, 0xFEB9, 4}, {0x0636, 0xFEBD, 4}, {0x0637, 0xFEC1, 4}, {0x0638, 0xFEC5, 4},
    {0x0639, 0xFEC9, 4}, {0x063A, 0xFECD, 4}, {0x0641, 0xFED1, 4}, {0x0642, 0xFED5, 4},
    {0x0643, 0xFED9, 4}, {0x0644, 0xFEDD, 4}, {0x0645, 0xFEE1, 4}, {0x0646, 0xFEE5, 4},
    {0x0647, 0xFEE9, 4}, {0x0648, 0xFEED, 2}, {0x0649, 0xFEEF, 2}, {0x064A, 0xFEF1, 4},
    {0x0633, 0xF8F6, 1}, {0x0634, 0xF8F5, 1}, {0x0635, 0xF8F4, 1}, {0x0636, 0xF8F7, 1},
    {0, 0, 0},
};

// (ligature, Alef); each Alef's first ligature is isolated, the next final.
inline constexpr UniChar ArabicLamAlef[][2] = {
    {0xFEF5, 0x0622}, {0xFEF6, 0x0622}, {0xFEF7, 0x0623}, {0xFEF8, 0x0623},
    {0xFEF9, 0x0625}, {0xFEFA, 0x0625}, {0xFEFB, 0x0627}, {0xFEFC, 0x0627},
    {0, 0},
};

// Both take a NUL-terminated input and write into a separate output of
// capacity units, the NUL included; output that does not fit is cut and
// still terminated (nothing is written when capacity is 0).

// Writes as many units as the input has. Returns the number of letters
// shaped, a Lam-Alef pair counting 3.
int UniShapeArabic(const UniChar* in, UniChar* out, size_t capacity);
// A ligature becomes Lam and Alef, swallowing the blank that the shaper put
// after it; without that blank the text grows by one. A ligature is never
// split by the cut. Returns the number of characters replaced.
int UniUnShapeArabic(const UniChar* in, UniChar* out, size_t capacity);
