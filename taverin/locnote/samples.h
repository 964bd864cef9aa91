// Samples of number and currency displays for the Numeric and Monetary
// pages, rendered from the templates of taverin/common/templates.h with a
// locale's own separators, signs and symbol; and the status line that warns
// of separators that cannot be told apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/locale/locale.h"
#include "host/window/window.h"

// A sample, or one of its symbols, in code page text with its NUL.
constexpr size_t kSampleBytes = 256;

// A symbol in the locale's UCS-2 and as the code page text shown for it.
// The UCS-2 form lets a symbol that does not fit be cut at a character.
struct SampleSymbol {
  const UniChar* uni = nullptr;
  const char* text = "";
};

struct SampleSymbols {
  SampleSymbol decimal;    // 'x', followed by the fraction digits
  SampleSymbol thousands;  // 'y'
  SampleSymbol sign;       // 's'
  SampleSymbol currency;   // 'c'
  int32_t digits = 0;      // how many '1's follow the decimal separator
  Converter converter = nullptr;
  int reorder = 0;
};

// Renders one template into out (size bytes, the NUL included) and returns
// the length. A sample longer than out is cut at a character boundary.
size_t RenderSample(const char* sampleTemplate, const SampleSymbols& symbols, char* out,
                    size_t size);

// Converts value into text (kSampleBytes) through displayConverter and makes
// symbol show it.
void MakeSampleSymbol(const UniChar* value, char* text, SampleSymbol* symbol);

// Fills list id of page with one sample per template of table (ended by a
// null entry), in order.
void FillSampleList(HWIN page, uint32_t id, const char* const* table,
                    const SampleSymbols& symbols);

// The status lines of the Numeric and Monetary pages: the page's own text,
// or a warning while the decimal separator equals the thousands separator
// or the list separator equals the decimal separator. The warnings come
// from the resource module.
enum : uint32_t {
  kStrClashDecimalThousands = 3070,
  kStrClashListDecimal = 3071,
  kStrClashMonetary = 3072,
};
// The warning a page's status line shows for these separators (UCS-2, any
// may be null), or 0 when there is none.
uint32_t NumericClash(const UniChar* decimal, const UniChar* thousands, const UniChar* list);
uint32_t MonetaryClash(const UniChar* decimal, const UniChar* thousands);
// Makes warning (0: none) the page's warning and shows its status line
// (pagestatus.h: a notice of the last change or a focused invisible
// separator comes first).
void ShowPageStatus(HWIN page, uint32_t warning);
// The status lines of the Country and Numeric pages from the locale's
// decimal, thousands and list separators; the Country page's reader calls
// it too, since the list separator is edited there.
void ShowSeparatorClashes(LocaleObject locale);
