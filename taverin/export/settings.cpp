// Making a locale the default of the consumers that do not read the locale
// database: the two national-settings applications of the user profile,
// the default locale file with the Unicode device, and WIN.INI [intl].
#include "taverin/common/errors.h"
#include "taverin/export/exports.h"
#include "taverin/export/writers.h"

int ExportSettings(const ExportCall& call) {
  const char* name = call.name;
  int failed = 0;
  if (call.window == nullptr) {
    // The command line: WIN.INI first, then the profile; no default.loc.
    // Every step runs, whatever the one before gave.
    RenewDisplayConverter();
    if (WriteIntlWinIni(name) != 0) failed = PrintExportFailure();
    if (WriteIntlWin(1, name) == 0) failed = PrintExportFailure();
    if (WriteIntlWin(2, name) == 0) failed = PrintExportFailure();
    return failed;
  }
  // The window: the profile, default.loc, then WIN.INI, whose result the
  // command does not examine.
  if (WriteIntlWin(1, name) == 0) {
    call.window->Failed(ErrorSite::DefaultNational);
    failed = 1;
  }
  if (WriteIntlWin(2, name) == 0) {
    call.window->Failed(ErrorSite::DefaultDefaultNational);
    failed = 1;
  }
  if (WriteIntlCDIB(name) == 0) {
    call.window->Failed(ErrorSite::DefaultLocaleFile);
    failed = 1;
  }
  WriteIntlWinIni(name);
  return failed;
}
