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
// The writes between these two are one transaction: another process sees
// all of them or none, never a mix with another process's writes. Begin
// takes the profile's write lock (waited for as a write would be) and gives
// 0 when it cannot be had; end commits and gives 0 when nothing was.
int beginProfileWrites(HINI profile);
int endProfileWrites(HINI profile);
