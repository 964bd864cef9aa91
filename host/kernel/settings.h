// The host root and the platform's settings file.
//
// The host root is $TAVERIN_HOST when set, else $XDG_DATA_HOME/taverin,
// else ~/.local/share/taverin, or the root hostStart was given (lifecycle.h).
// It is created on first use, together with a settings file ("settings.ini",
// lines of key = value) holding defaults.
#pragma once

#include <string>

// The host root directory, created on first use. Never empty.
const std::string& hostRoot();

// The value of a setting, or def when the file does not name it. Values are
// read once per life of the host; tests that change the file call
// hostReloadSettings.
std::string hostSetting(const std::string& key, const std::string& def = "");
int hostSettingInt(const std::string& key, int def);
bool hostSettingBool(const std::string& key, bool def);
void hostReloadSettings();
// Changes whenever the settings may have changed (a reload, another root):
// callers that keep a value parsed from a setting compare it.
unsigned hostSettingsGeneration();

// The directory of the running program (where taverin.dat and language/ live).
const std::string& hostProgramDir();
