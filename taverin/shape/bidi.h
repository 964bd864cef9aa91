// Bidirectional text: the right-to-left test, visual to logical order and
// logical to visual order. This is the program's own reordering; it is not
// the Unicode Bidirectional Algorithm and must not be "corrected" towards it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/text/text.h"

// What a reordering reports of its text.
struct BidiInfo {
  uint8_t direction;  // 1 left to right, 2 right to left
  uint8_t reserved;
  int32_t cursor;
};

// Mirrored characters in pairs, ended by a pair of zeros. The first pair
// holding a character, on either side, gives its partner.
inline constexpr UniChar Symetrical[][2] = {
    {0x0028, 0x0029}, {0x003C, 0x003E}, {0x005B, 0x005D}, {0x007B, 0x007D},
    {0x2045, 0x2046}, {0x207D, 0x207E}, {0x208D, 0x208E}, {0x3008, 0x3009},
    {0x300A, 0x300B}, {0x300C, 0x300D}, {0x300E, 0x300F}, {0x3010, 0x3011},
    {0x3014, 0x3015}, {0x3016, 0x3017}, {0x3018, 0x3019}, {0x301A, 0x301B},
    {0, 0},
};

// Bits of the right-to-left summary.
enum : int { kRtlDirection = 1, kRtlArabic = 2, kRtlHebrew = 4 };

// Options of UniOrderBidiString. 0 alone means left to right without
// mirroring; any other value without kOrderForceRtl takes the direction of
// the first strong character.
enum : uint32_t {
  kOrderMirror = 0x100,
  kOrderForceRtl = 0x10000,
  kOrderImplicit = 0x20000,  // no effect of its own beyond making the value non-zero
};
// The conversion wrappers' options: mirrored, the paragraph direction from
// the first strong character (0x20100).
inline constexpr uint32_t kOrderToVisual = kOrderImplicit | kOrderMirror;

// OR of kRtlDirection for a class-R character, kRtlArabic and kRtlHebrew for
// a character of that script; 0 for an empty text.
int UniStrIsbidi(const UniChar* text);

// The lowest unit that UniStrIsbidi counts; text entirely below it has no
// right-to-left content.
UniChar UniFirstBidiUnit();

// Visual to logical order in place. *value is carried through unchanged
// (value may be null). Returns 0.
int UniBidiOrder(UniChar* text, int32_t* value);

// Logical to visual order: shapes the Arabic letters, drops the explicit
// embedding controls and reorders into out (capacity units, the NUL
// included; a longer result is cut). Stores the paragraph direction in
// info->direction when info is given. Returns 0, or 1 without writing
// anything when working memory for a text of more than 255 characters
// cannot be had.
int UniOrderBidiString(const UniChar* in, UniChar* out, size_t capacity, BidiInfo* info,
                       uint32_t options);
