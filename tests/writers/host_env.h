// Test support: every test works in a host root of its own (tests/support).
#pragma once

#include <string>

#include "tests/support/files.h"

// The temporary host root of the running test (TAVERIN_HOST).
const std::string& TestRoot();
using testfiles::ReadFile;
using testfiles::WriteFile;
// Appends "key = value" to settings.ini and reloads the settings.
void AddSetting(const std::string& key, const std::string& value);
// The profile's value as a second process reads it, or "<none>".
std::string Profile(const char* app, const char* key);
// The platform path of C:\WINHSP\WIN.INI, after the profile's first use.
std::string WinIniPath();
