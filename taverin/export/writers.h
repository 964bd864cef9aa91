// The three settings writers that hand a locale to the consumers that do
// not read the locale database: WIN.INI [intl], the national settings of
// the user profile, and the default locale file with the Unicode device.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/locale/locale.h"
#include "host/profile/profile.h"

// Rewrites the [intl] section of WIN.INI. 0 when written, 1 on any failure
// (the file is then left as it was).
int WriteIntlWinIni(const char* name);

// Copies the national settings into "VX_National" (target 1) or
// "VX_Default_National" (any other target). 1 when every value was
// written, 0 otherwise.
int WriteIntlWin(int16_t target, const char* name);
// The value as decimal text; writeProfileString's result.
int WriteProfileNumber(HINI profile, const char* app, const char* key, int16_t value);
// The item's text in the display converter's code page, in a buffer of
// kAsciiItemSize bytes; returns buffer.
constexpr size_t kAsciiItemSize = 64;
char* AsciiItem(LocaleDataHandle data, int item, char* buffer);
// The 17 keys of the national settings (and the skipped "iKeyboard"),
// ended by an empty name.
extern const char* const pszWinIntl[19];

// Notifies the Unicode device (where there is one) and writes
// "\language\locale\default.loc" on the boot drive. 1 when done, 0 when the
// locale cannot be opened, the device refuses a request or the file cannot
// be written.
int WriteIntlCDIB(const char* name);
// Encodes a UCS-2 value for default.loc into out, which has room bytes.
// 0 when all of it fit; 1 when it was cut before the first character that
// did not fit. out is terminated either way when room is not 0.
int OutUnicode(const UniChar* value, char* out, size_t room);
// U+00A0..U+00FF in code page 850.
extern const unsigned char to850[96];
extern const char hexstr[17];
