// The status line under each page: what it says, the first that applies,
//   1. a notice of the page's last change (a text cut to its item's rule, a
//      value not stored), until the page's next change;
//   2. the invisible characters of the separator or sign field that has the
//      focus ("no-break space, U+00A0"), which would look empty;
//   3. a warning of the locale's values that the page's reader found
//      (separators that clash, no decimal separator);
//   4. the page's own text (list 2004).
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/locale/locale.h"
#include "host/window/window.h"

// String ids of the module; 0 clears.
void SetPageNotice(HWIN page, uint32_t text);
void SetPageWarning(HWIN page, uint32_t text);
// Shows what applies now.
void RefreshPageStatus(HWIN page);
// Forgets every page's notice and shows what applies: a notice is about a
// change of the locale the notebook held, not of the next one it opens.
void ClearPageNotices();

// The text that names the invisible characters of value ("no-break space,
// U+00A0"), in the queue's code page, into out (size bytes); empty when
// value is empty or has a visible character.
void NameInvisibleCharacters(const UniChar* value, char* out, size_t size);

// Strings of the status line.
enum : uint32_t {
  kStrNoDecimalSeparator = 3348,
  kStrInvisibleField = 3349,  // "%1": the names
  kStrFirstCharacterName = 3360,
};
