/*
 * Publishes a locale's country settings in two forms: a 34-byte binary record for a device, and
 * lines of quoted text in default.loc on the boot drive. WriteIntlCDIB fills the record, notifies
 * the device and only then builds the text, so a refused request leaves the file as it was. The
 * date format travels only in the record, while the country code is a device request of its own
 * and a line of the file. Strings for the file pass through OutUnicode, which escapes what cannot
 * stand there.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"
#include "taverin/export/writers.h"
#include "taverin/common/items.h"

// Indexed by the character minus 0xA0, so it needs exactly one entry for each of 0xA0 to 0xFF.
const unsigned char to850[96] = {
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE,
    0xAA, 0xF0, 0xA9, 0xEE, 0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA,
    0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8, 0xB7, 0xB5, 0xB6, 0xC7,
    0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA,
    0x9A, 0xED, 0xE8, 0xE1, 0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87,
    0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0xD0, 0xA4, 0x95, 0xA2,
    0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};

const char hexstr[17] = "0123456789abcdef";

// room counts the closing NUL, and each branch checks it before writing, so the output ends at a
// whole character or escape. Returns 1 when text was left out, or when room is 0 and not even the
// NUL is written; a null value otherwise gives an empty string and 0.
int OutUnicode(const UniChar* value, char* out, size_t room) {
  if (room == 0) return 1;
  for (; value && *value; ++value) {
    UniChar c = *value;
    // A bare quote would end the value in the file and a bare '[' would read as the start of an
    // escape, so both take other branches.
    if (c >= 0x20 && c <= 0x7E && c != '"' && c != '[') {
      if (room < 2) break;
      *out++ = static_cast<char>(c);
      room -= 1;
    } else if (c >= 0xA0 && c <= 0xFF) {
      if (room < 2) break;
      *out++ = static_cast<char>(to850[c - 0xA0]);
      room -= 1;
    } else if (c == '[') {
      if (room < 3) break;
      *out++ = '[';
      *out++ = '[';
      room -= 2;
    } else {
      // The longest escape has six characters and the NUL needs a seventh; a shorter escape is
      // held to the same limit.
      if (room <= 6) break;
      // U+20AC takes four digits and becomes "[20ac]", U+05D0 three, "[5d0]", and the quote two,
      // "[22]".
      int digits = c < 0x100 ? 2 : c < 0x1000 ? 3 : 4;
      *out++ = '[';
      for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) *out++ = hexstr[(c >> shift) & 15];
      *out++ = ']';
      room -= static_cast<size_t>(digits) + 2;
    }
  }
  *out = 0;
  return value && *value ? 1 : 0;
}

namespace {

constexpr size_t kLineSize = 4096;

// The Unicode device's requests: the country information of a code page
// (parameters: 3 and the code page; data: the record) and the country code.
constexpr char kUnicodeDevice[] = "UNICODE$";
constexpr uint32_t kUnicodeCategory = 0x99;
constexpr uint32_t kSetCountryInfo = 0x45;
constexpr uint32_t kSetCountryCode = 0x42;
constexpr size_t kCountryRecordBytes = 34;

// Low byte first, whatever the machine's own order: 850 (0x0352) becomes 0x52, 0x03.
void put16(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void put32(unsigned char* at, uint32_t value) {
  put16(at, value & 0xFFFF);
  put16(at + 2, value >> 16);
}

// Sends the country information for one code page.
bool sendCountryInfo(HFILE device, uint32_t codepage, const unsigned char* record) {
  unsigned char parm[4];
  put16(parm, 3);
  put16(parm + 2, codepage);
  return hostDevIOCtl(device, kUnicodeCategory, kSetCountryInfo, parm, sizeof parm, record,
                      kCountryRecordBytes) == 0;
}

// Notifies the device where there is one; false when it refused a request.
bool notifyDevice(LocaleDataHandle data, const unsigned char* record) {
  uint32_t codepages[3] = {0, 0, 0};
  size_t stored = 0;
  hostQueryCodepages(codepages, sizeof codepages, &stored);

  HFILE device = kNoFile;
  // True here lets WriteIntlCDIB go on to the file on a system without the device.
  if (hostOpenDevice(kUnicodeDevice, &device) != 0) return true;
  bool ok = sendCountryInfo(device, codepages[0], record);
  // stored counts bytes, so more than 8 means that a third entry was filled. The second request
  // goes to the entry that differs from the first: 850, 850, 437 gives 437, and so does 850, 437,
  // 850.
  if (ok && stored > 8) {
    uint32_t other = codepages[0] == codepages[1] ? codepages[2] : codepages[1];
    ok = sendCountryInfo(device, other, record);
  }
  if (ok) {
    int32_t country = localeItemTable.peekLocaleNumber(data, NumericCountryCode);
    if (country > 0) {
      unsigned char parm[4];
      put32(parm, static_cast<uint32_t>(country));
      ok = hostDevIOCtl(device, kUnicodeCategory, kSetCountryCode, parm, sizeof parm, nullptr,
                        0) == 0;
    }
  }
  hostCloseDevice(device);
  return ok;
}

// The offsets are fixed. The currency symbol takes at most bytes 2 to 5 and each separator one
// byte; the zeros from memset that follow them end each as a string. text is reused, so its bytes
// must be stored before the next AsciiItem call.
void fillRecord(LocaleDataHandle data, unsigned char* record) {
  memset(record, 0, kCountryRecordBytes);
  char text[kAsciiItemSize];
  put16(record, static_cast<uint32_t>(localeItemTable.peekLocaleNumber(data, DateFormat)));
  AsciiItem(data, CurrencySymbol, text);
  for (int i = 0; i < 4 && text[i]; ++i) record[2 + i] = static_cast<unsigned char>(text[i]);
  record[7] = static_cast<unsigned char>(AsciiItem(data, NumberThousandsSeparator, text)[0]);
  record[9] = static_cast<unsigned char>(AsciiItem(data, DecimalSeparator, text)[0]);
  record[11] = static_cast<unsigned char>(AsciiItem(data, DateSeparator, text)[0]);
  record[13] = static_cast<unsigned char>(AsciiItem(data, TimeSeparator, text)[0]);
  record[15] = static_cast<unsigned char>(localeItemTable.peekLocaleNumber(data, CurrencyFormat));
  record[16] = static_cast<unsigned char>(localeItemTable.peekLocaleNumber(data, NumberDecimals));
  record[17] = static_cast<unsigned char>(localeItemTable.peekLocaleNumber(data, TimeFormat));
  record[22] = static_cast<unsigned char>(AsciiItem(data, ListSeparator, text)[0]);
}

struct FileLine {
  const char* prefix;
  int item;
  bool number;
};

// Lines appear in the file in this order. Each prefix opens the quote that WriteIntlCDIB closes.
constexpr FileLine kLines[10] = {
    {"iCountry       = \"", NumericCountryCode, true},
    {"sCurrency      = \"", CurrencySymbol, false},
    {"sThousand      = \"", NumberThousandsSeparator, false},
    {"sDecimal       = \"", DecimalSeparator, false},
    {"sDate          = \"", DateSeparator, false},
    {"sTime          = \"", TimeSeparator, false},
    {"iCurrency      = \"", CurrencyFormat, true},
    {"iDigits        = \"", NumberDecimals, true},
    {"iTime          = \"", TimeFormat, true},
    {"sList          = \"", ListSeparator, false},
};

}  // namespace

// Returns 1 when the file was replaced and 0 on failure. The locale stays open until the last item
// is peeked, and is closed on both ways out after that.
int WriteIntlCDIB(const char* name) {
  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0) return 0;
  LocaleDataHandle data = localeDataHandle(locale);

  unsigned char record[kCountryRecordBytes];
  fillRecord(data, record);
  if (!notifyDevice(data, record)) {
    closeLocale(locale);
    return 0;
  }

  char path[] = "c:\\language\\locale\\default.loc";
  uint32_t drive = 0;
  // Drive 3 gives 'C'; a failed query or a number outside 1 to 26 keeps the drive of the default
  // path.
  if (hostQueryBootDrive(&drive) == 0 && drive >= 1 && drive <= 26)
    path[0] = static_cast<char>('A' + drive - 1);

  // Each line is built in its own buffer; a value too long for it is cut
  // so that the closing quote and line end always follow.
  std::string text;
  char line[kLineSize];
  for (const FileLine& l : kLines) {
    size_t prefix = strlen(l.prefix);
    memcpy(line, l.prefix, prefix);
    char* value = line + prefix;
    size_t room = kLineSize - prefix - 3;
    if (l.number)
      snprintf(value, room, "%d", static_cast<int>(localeItemTable.peekLocaleNumber(data, l.item)));
    else
      OutUnicode(localeItemTable.peekLocaleItem(data, l.item), value, room);
    text += line;
    text += "\"\r\n";
  }
  closeLocale(locale);
  return hostReplaceFile(path, text.data(), text.size()) == 0 ? 1 : 0;
}
