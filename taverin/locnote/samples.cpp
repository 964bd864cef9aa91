/*
 * Renders number samples by replacing template letters with a locale's symbols, and chooses the
 * warning for separators that look alike. MakeSampleSymbol prepares each symbol, and RenderSample
 * then walks a template through a SampleWriter until it ends or something no longer fits. A symbol
 * holds only pointers, so its value and its text buffer must outlive the rendering.
 */
#include "taverin/locnote/samples.h"

#include <cstring>

#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/pagestatus.h"

namespace {

// Appends to out while there is room, keeping one byte for the NUL.
struct SampleWriter {
  char* out;
  size_t size;
  size_t length = 0;
  bool full = false;

  // Needs a size of at least 1, or the unsigned subtraction wraps; RenderSample returns early for
  // 0.
  size_t room() const { return size - 1 - length; }

  void put(char c) {
    // Only a refused character sets the flag, so a sample that fits exactly does not count as cut.
    if (room() == 0) {
      full = true;
      return;
    }
    out[length++] = c;
  }

  // A symbol that does not fit whole is converted again into the room that
  // is left, which the conversion cuts at a character; the sample ends there.
  void put(const SampleSymbol& symbol, const SampleSymbols& symbols) {
    const size_t bytes = strlen(symbol.text);
    if (bytes <= room()) {
      memcpy(out + length, symbol.text, bytes);
      length += bytes;
      return;
    }
    full = true;
    if (symbol.uni == nullptr || room() == 0) return;
    // Leaves an empty string for the strlen below in case the conversion writes nothing.
    out[length] = '\0';
    // The extra byte is the one room() holds back for the NUL.
    ConvertFromUni(symbols.converter, symbol.uni, out + length, static_cast<int>(room() + 1),
                   static_cast<int>(uniStrlen(symbol.uni)), symbols.reorder, nullptr);
    out[size - 1] = '\0';
    length += strlen(out + length);
  }
};

bool SameText(const UniChar* a, const UniChar* b) {
  // Null or empty texts never match, so two absent separators raise no warning.
  return a != nullptr && b != nullptr && a[0] != 0 && uniStrcmp(a, b) == 0;
}

}  // namespace

size_t RenderSample(const char* sampleTemplate, const SampleSymbols& symbols, char* out,
                    size_t size) {
  if (out == nullptr || size == 0) return 0;
  SampleWriter w{out, size};
  for (const char* t = sampleTemplate; t != nullptr && *t != '\0' && !w.full; ++t) {
    switch (*t) {
      case 'x':
        // With sign "-", thousands ".", decimal "," and 2 digits, "s1y111x" becomes "-1.111,11".
        // At 0 digits the decimal separator is still written.
        w.put(symbols.decimal, symbols);
        for (int32_t i = 0; i < symbols.digits && !w.full; ++i) w.put('1');
        break;
      case 'y': w.put(symbols.thousands, symbols); break;
      case 's': w.put(symbols.sign, symbols); break;
      case 'c': w.put(symbols.currency, symbols); break;
      default: w.put(*t); break;
    }
  }
  out[w.length] = '\0';
  return w.length;
}

void MakeSampleSymbol(const UniChar* value, char* text, SampleSymbol* symbol) {
  text[0] = '\0';
  if (value != nullptr)
    ConvertFromUni(displayConverter, value, text, static_cast<int>(kSampleBytes),
                   static_cast<int>(uniStrlen(value)), ReorderFlag(), nullptr);
  text[kSampleBytes - 1] = '\0';
  symbol->uni = value;
  symbol->text = text;
}

void FillSampleList(HWIN page, uint32_t id, const char* const* table,
                    const SampleSymbols& symbols) {
  char sample[kSampleBytes];
  for (const char* const* t = table; *t != nullptr; ++t) {
    RenderSample(*t, symbols, sample, sizeof sample);
    hostListInsert(page, id, kListEnd, sample);
  }
}

uint32_t NumericClash(const UniChar* decimal, const UniChar* thousands, const UniChar* list) {
  // When all three are equal, this warning wins, since only one can be returned.
  if (SameText(decimal, thousands)) return kStrClashDecimalThousands;
  if (SameText(decimal, list)) return kStrClashListDecimal;
  return 0;
}

uint32_t MonetaryClash(const UniChar* decimal, const UniChar* thousands) {
  if (SameText(decimal, thousands)) return kStrClashMonetary;
  return 0;
}

void ShowPageStatus(HWIN page, uint32_t warning) {
  SetPageWarning(page, warning);
  RefreshPageStatus(page);
}

void ShowSeparatorClashes(LocaleObject locale) {
  UniChar* decimal = nullptr;
  UniChar* thousands = nullptr;
  UniChar* list = nullptr;
  // A failed query is reset to null, which the comparisons accept as no separator.
  if (queryLocaleItem(locale, DecimalSeparator, &decimal) != kLocaleOk) decimal = nullptr;
  if (queryLocaleItem(locale, NumberThousandsSeparator, &thousands) != kLocaleOk)
    thousands = nullptr;
  if (queryLocaleItem(locale, ListSeparator, &list) != kLocaleOk) list = nullptr;
  // No decimal separator stays allowed (the samples show none), but a
  // number then cannot be told from its digits, and glibc takes "." instead.
  const bool noDecimal = decimal == nullptr || decimal[0] == 0;
  ShowPageStatus(hwndNumericWin,
                 noDecimal ? kStrNoDecimalSeparator : NumericClash(decimal, thousands, list));
  // The null thousands separator limits this page to the clash between list and decimal separator.
  ShowPageStatus(hwndCountryWin, NumericClash(decimal, nullptr, list));
  // Freed only now, because the comparisons above still read these texts.
  freeHostMemory(decimal);
  freeHostMemory(thousands);
  freeHostMemory(list);
}
