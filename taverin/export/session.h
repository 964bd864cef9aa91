// Makes an exported glibc locale the formats of the user's desktop session,
// without root, and takes that back again.
//
// Setting LOCPATH makes glibc look for every locale there and no longer in
// the system's locale archive, so each locale the session names (LANG and
// LC_* here, GNOME's Formats setting, Plasma's plasma-localerc [Formats])
// is compiled into the same directory first, and a child process checks
// that all of them load before anything is written. The variables go to
// ~/.config/environment.d/90-taverin.conf, which systemd's user manager
// (and so GNOME's and Plasma's sessions) reads at login, and to a file in
// the host root that ~/.profile can source. GNOME and Plasma set the formats
// categories themselves from their settings after reading that environment,
// so those are pointed at the locale too; what they held is kept in the host
// root's session.ini and put back on stop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "taverin/export/localedef.h"

enum class SessionResult : uint8_t {
  Done,
  ExportFailed,   // the glibc export of the locale failed: exported.result says why
  AllCategories,  // LC_ALL is set, which would override every category
  NotLoadable,    // a locale the session names cannot be loaded: failed says which
  NotOurs,        // a file that was not written here has the session file's name: path
  BadPath,        // a path cannot be written into the session files: path
  WriteFailed,    // a session file cannot be written: path; nothing is left written
  SettingFailed,  // GNOME's or Plasma's setting cannot be changed; all is taken back
  NotInUse,       // stop: no locale is in use
  StopFailed,     // stop: a setting could not be put back (output says which)
};

// The categories the formats of the edited locale are set for; LC_CTYPE,
// LC_COLLATE, LC_MESSAGES and the others stay as the session has them.
extern const char* const kSessionCategories[7];

struct SessionLocale {
  std::string where;  // "LANG", "LC_TIME", "GNOME region", "plasma-localerc LC_TIME"
  std::string name;   // "de_DE.UTF-8"
  bool compiled = false;  // compiled into the host root's locales by this run
};

struct SessionUse {
  SessionResult result = SessionResult::Done;
  GlibcExport exported;              // the edited locale's export
  std::vector<SessionLocale> named;  // what the session names
  std::string environmentFile;       // the environment.d file written
  std::string shellFile;             // the file for shells
  std::string profileLine;           // the line for ~/.profile that sources it
  std::string icuData;               // ICU_DATA when the locale has an ICU bundle
  bool gnome = false;                // GNOME's region setting now names the locale
  bool plasma = false;               // plasma-localerc [Formats] now names it
  std::string path;                  // the file or path a failure is about
  std::string failed;                // the locale that does not load, and why
  std::string output;                // what the programs run printed
};

// Exports the locale (the default locale for "") and makes it the formats
// of the session from its next login. 0 on success, 1 otherwise.
int UseInSession(const char* name, SessionUse* result);

struct SessionStop {
  SessionResult result = SessionResult::Done;
  std::string locale;                // the locale that was in use
  std::vector<std::string> removed;  // the files removed
  std::vector<std::string> kept;     // files left alone: changed since they were written
  bool gnome = false, plasma = false;  // the settings put back
  std::string output;
};

// Removes what UseInSession wrote and puts back what it changed, nothing
// else. 0 on success (also when nothing was in use: result says so), 1
// otherwise.
int StopUsingInSession(SessionStop* result);

// One short English line for a result, for a batch run's standard error.
const char* SessionResultText(SessionResult result);
