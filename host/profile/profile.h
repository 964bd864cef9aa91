// The user profile: strings by application and key, in <host root>/profile.db.
//
// On first use it holds "VX_INSTALL" / "WINHSP_LOCATION" = "C:\WINHSP", and
// C:\WINHSP\WIN.INI is created with a [windows] and an [intl] section.
#pragma once

#include <cstddef>

struct HostProfile;
using HINI = HostProfile*;
extern HINI const kUserProfile;

// Copies the value (or def when there is none and def is given) into buffer,
// cut at a character boundary and always terminated. Returns the number of
// bytes stored without the NUL; 0 when there is no value.
size_t queryProfileString(HINI profile, const char* app, const char* key, const char* def,
                          char* buffer, size_t size);
// Writes a value; a null value deletes the key. Non-zero for success.
int writeProfileString(HINI profile, const char* app, const char* key, const char* value);
