// The host root and the platform's settings file.
//
// The host root is $TAVERIN_HOST when set, else $XDG_DATA_HOME/taverin,
// else ~/.local/share/taverin (the home from the password database when
// HOME is unset), or the root hostStart was given (lifecycle.h). It is
// created on first use, together with a settings file ("settings.ini",
// lines of key = value) holding defaults.
#pragma once

#include <string>

// The host root directory, created on first use. Empty only when there is
// no home directory to put it in (hostRootRefusal says so).
const std::string& hostRoot();
// The root the environment names, as the host would start on it, without
// making it; empty when there is no home directory.
std::string hostEnvironmentRoot();
// Why the host root may not be used, one line naming it; empty when it may.
// A root that another user owns, or that others may write, is refused: its
// settings are not read and nothing is written to it. The program ends at
// once with this line when it is not empty.
const std::string& hostRootRefusal();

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
