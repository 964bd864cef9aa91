/*
 * Writes a locale's national settings to the user profile under fixed key names. WriteIntlWin
 * opens the locale, starts one set of profile writes, converts the items to numbers or short texts
 * and writes them key by key. It then ends the writes and closes the locale before it reports. A
 * key that fails does not stop the others, but it does make the run a failure.
 */
#include <cstdio>
#include <string>

#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/export/report.h"
#include "taverin/export/writers.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"

// The order matters: WriteIntlWin picks keys by position, 0 to 2 and 4 directly, then 5 to 9 for
// its numbers and 10 to 17 for its strings.
const char* const pszWinIntl[19] = {
    "iCountry", "iLanguageFam", "iLanguageSub", "iKeyboard", "iMeasurement", "iDate",
    "iCurrency", "iDigits", "iTime", "iLzero", "s1159", "s2359", "sCurrency", "sThousand",
    "sDecimal", "sDate", "sTime", "sList", "",
};

namespace {

struct LanguageRow {
  int16_t family;
  int16_t sub;
  int32_t id;
};

// Looked up by the full id, since the pairs often differ from what the id's bits give: 0x0409
// would come out as family 8, sub 1, but its row says 9, 2.
constexpr LanguageRow kLanguages[38] = {
    {26, 1, 0x041C}, {1, 1, 0x0C01},  {32, 1, 0x0403}, {4, 1, 0x0404},  {4, 2, 0x0804},
    {5, 1, 0x0405},  {6, 1, 0x0406},  {18, 1, 0x0413}, {18, 2, 0x0813}, {7, 1, 0x0407},
    {7, 2, 0x0807},  {9, 1, 0x0809},  {9, 2, 0x0409},  {10, 1, 0x040B}, {11, 1, 0x040C},
    {11, 2, 0x080C}, {11, 3, 0x0C0C}, {11, 4, 0x100C}, {28, 1, 0x0408}, {12, 1, 0x040D},
    {13, 1, 0x040E}, {14, 1, 0x040F}, {15, 1, 0x0410}, {15, 2, 0x0810}, {16, 1, 0x0411},
    {17, 1, 0x0412}, {19, 1, 0x0414}, {19, 2, 0x0814}, {20, 1, 0x0415}, {21, 1, 0x0816},
    {21, 2, 0x0416}, {23, 1, 0x0418}, {24, 2, 0x081A}, {25, 1, 0x041B}, {3, 1, 0x0C0A},
    {3, 2, 0x080A},  {27, 1, 0x041D}, {29, 1, 0x041F},
};

}  // namespace

int WriteProfileNumber(HINI profile, const char* app, const char* key, int16_t value) {
  // Seven bytes hold the longest 16-bit value, "-32768", and its terminator.
  char text[7];
  snprintf(text, sizeof text, "%d", static_cast<int>(value));
  return writeProfileString(profile, app, key, text);
}

// The buffer must hold kAsciiItemSize bytes. A missing item gives an empty string, and the last
// byte is set to zero whatever the conversion leaves there.
char* AsciiItem(LocaleDataHandle data, int item, char* buffer) {
  buffer[0] = 0;
  const UniChar* text = localeItemTable.peekLocaleItem(data, item);
  // A value too long for the buffer arrives cut at a character boundary.
  if (text) convertStringFromUcs(displayConverter, text, buffer, kAsciiItemSize);
  buffer[kAsciiItemSize - 1] = 0;
  return buffer;
}

int WriteIntlWin(int16_t target, const char* name) {
  ClearExportReport();
  // Any target other than 1 selects the default application name.
  const char* app = target == 1 ? "VX_National" : "VX_Default_National";
  const std::string profile = hostRoot() + "/profile.db";
  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0)
    return ExportFailed(0, ExportCause::NoLocale, profile,
                        std::string(app) + " not written: the locale " + ShownLocaleName(name) +
                            " cannot be opened");
  // One transaction for the application: a reader never meets the keys of
  // two locales written by two runs at once.
  if (beginProfileWrites(kUserProfile) == 0) {
    // The locale is already open here, so this early return has to close it too.
    closeLocale(locale);
    return ExportFailed(0, ExportCause::WriteFailed, profile,
                        std::string(app) + " not written: the profile cannot be written, or "
                                           "another process holds it locked");
  }
  LocaleDataHandle data = localeDataHandle(locale);
  auto number = [data](int item) {
    return static_cast<int16_t>(localeItemTable.peekLocaleNumber(data, item));
  };

  bool ok = WriteProfileNumber(kUserProfile, app, pszWinIntl[0], number(NumericCountryCode)) != 0;

  int32_t id = localeItemTable.peekLocaleNumber(data, LocaleId);
  if (id == -1) id = localeItemTable.peekLocaleNumber(data, LocaleIdAlternate);
  // Used for an id without a row: the low ten bits less one, and the bits above them. 0x0422 gives
  // family 33, sub 1.
  int16_t family = static_cast<int16_t>((id & 0x3FF) - 1);
  int16_t sub = static_cast<int16_t>((id & 0xFFC00) >> 10);
  for (const LanguageRow& row : kLanguages) {
    if (row.id == id) {
      family = row.family;
      sub = row.sub;
      break;
    }
  }
  // The write stands before "&& ok", so it is made even after an earlier failure; the other way
  // round, the first failure would skip the remaining keys.
  ok = WriteProfileNumber(kUserProfile, app, pszWinIntl[1], family) != 0 && ok;
  ok = WriteProfileNumber(kUserProfile, app, pszWinIntl[2], sub) != 0 && ok;
  // pszWinIntl[3], "iKeyboard", is not this writer's.
  int16_t measurement = number(MeasurementSystem);
  if (measurement == 0) measurement = 2;
  ok = WriteProfileNumber(kUserProfile, app, pszWinIntl[4], measurement) != 0 && ok;

  static constexpr int kNumbers[] = {DateFormat, CurrencyFormat, NumberDecimals, TimeFormat,
                                     LeadingZero};
  // Runs on through both loops, so adding, removing or moving an item in either list shifts the
  // later values to other keys.
  int index = 5;
  for (int item : kNumbers)
    ok = WriteProfileNumber(kUserProfile, app, pszWinIntl[index++], number(item)) != 0 && ok;

  static constexpr int kStrings[] = {AmMarker,         PmMarker,      CurrencySymbol,
                                     NumberThousandsSeparator, DecimalSeparator,
                                     DateSeparator,    TimeSeparator, ListSeparator};
  // One buffer serves all the strings; each is written before the next call overwrites it.
  char buffer[kAsciiItemSize];
  for (int item : kStrings)
    ok = writeProfileString(kUserProfile, app, pszWinIntl[index++], AsciiItem(data, item, buffer)) !=
             0 &&
         ok;

  // Called even when a key has failed, so that the writes begun above are always ended.
  bool committed = endProfileWrites(kUserProfile) != 0;
  closeLocale(locale);
  if (!committed)
    return ExportFailed(0, ExportCause::WriteFailed, profile,
                        std::string(app) + " not written: the profile cannot be written");
  if (!ok)
    return ExportFailed(0, ExportCause::WriteFailed, profile,
                        std::string(app) + ": some values cannot be written");
  return 1;
}
