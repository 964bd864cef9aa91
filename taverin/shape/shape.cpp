#include "taverin/shape/shape.h"

#include <array>
#include <cstdint>

namespace {

constexpr UniChar kLam = 0x0644;
constexpr UniChar kBlank = 0x0020;
constexpr size_t kRows = sizeof ArabicShape / sizeof ArabicShape[0] - 1;

// Every character that any row holds lies in one of these three ranges, so a
// direct index per range finds the same row as the search in row order.
constexpr UniChar kBaseLow = 0x0621, kBaseHigh = 0x064A;
constexpr UniChar kFormLow = 0xFE80, kFormHigh = 0xFEF4;
constexpr UniChar kPrivateLow = 0xF8F4, kPrivateHigh = 0xF8F7;

constexpr bool inRange(UniChar c, UniChar low, UniChar high) { return c >= low && c <= high; }

constexpr int searchRow(UniChar c) {
  for (size_t r = 0; r < kRows; ++r) {
    const ArabicShapeEntry& e = ArabicShape[r];
    if (c == e.base || (c >= e.first && c < e.first + e.forms)) return static_cast<int>(r);
  }
  return -1;
}

constexpr bool rowsInRanges() {
  for (size_t r = 0; r < kRows; ++r) {
    const ArabicShapeEntry& e = ArabicShape[r];
    if (!inRange(e.base, kBaseLow, kBaseHigh)) return false;
    for (UniChar f = e.first; f < e.first + e.forms; ++f)
      if (!inRange(f, kFormLow, kFormHigh) && !inRange(f, kPrivateLow, kPrivateHigh)) return false;
  }
  return ArabicShape[kRows].base == 0 && ArabicShape[kRows].forms == 0;
}
static_assert(rowsInRanges(), "a row of ArabicShape lies outside the indexed ranges");

template <UniChar Low, UniChar High>
constexpr std::array<int8_t, High - Low + 1> rowIndex() {
  std::array<int8_t, High - Low + 1> index{};
  for (size_t i = 0; i < index.size(); ++i)
    index[i] = static_cast<int8_t>(searchRow(static_cast<UniChar>(Low + i)));
  return index;
}

constexpr auto kBaseRows = rowIndex<kBaseLow, kBaseHigh>();
constexpr auto kFormRows = rowIndex<kFormLow, kFormHigh>();
constexpr auto kPrivateRows = rowIndex<kPrivateLow, kPrivateHigh>();

// The row that holds c, or nullptr.
inline const ArabicShapeEntry* rowOf(UniChar c) {
  int r = -1;
  if (inRange(c, kBaseLow, kBaseHigh))
    r = kBaseRows[c - kBaseLow];
  else if (inRange(c, kFormLow, kFormHigh))
    r = kFormRows[c - kFormLow];
  else if (inRange(c, kPrivateLow, kPrivateHigh))
    r = kPrivateRows[c - kPrivateLow];
  return r < 0 ? nullptr : &ArabicShape[r];
}

inline bool isArabicLetter(CharType t) {
  return t.script == kScriptArabic && (t.flags & kCharAlpha) != 0;
}

inline bool isArabicScript(UniChar c) { return queryCharType(c).script == kScriptArabic; }

inline bool isLamAlefAlef(UniChar c) {
  return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627;
}

inline UniChar lamAlefLigature(UniChar alef) {
  for (const auto& pair : ArabicLamAlef)
    if (pair[1] == alef) return pair[0];
  return 0;
}

inline UniChar lamAlefAlef(UniChar ligature) {
  for (const auto& pair : ArabicLamAlef)
    if (pair[0] == ligature) return pair[1];
  return 0;
}

}  // namespace

int UniShapeArabic(const UniChar* in, UniChar* out, size_t capacity) {
  if (capacity == 0) return 0;
  const size_t limit = capacity - 1;
  size_t o = 0;
  int shaped = 0;
  // The character that the next letter looks back at.
  UniChar state = 0;
  size_t i = 0;
  CharType type = queryCharType(in[0]);
  while (in[i] != 0 && o < limit) {
    const UniChar c = in[i];
    const UniChar next = in[i + 1];
    const CharType nextType = queryCharType(next);
    if (!isArabicLetter(type)) {
      out[o++] = c;
      state = 0;
    } else if (const ArabicShapeEntry* row = rowOf(c); row == nullptr) {
      out[o++] = c;
    } else if (row->forms == 1) {
      out[o++] = row->first;
      state = c;
      ++shaped;
    } else if (row->forms == 2) {
      out[o++] = static_cast<UniChar>(row->first + (isArabicScript(state) ? 1 : 0));
      state = kBlank;
      ++shaped;
    } else if (c == kLam && isLamAlefAlef(next)) {
      out[o++] = static_cast<UniChar>(lamAlefLigature(next) + (isArabicScript(state) ? 1 : 0));
      // The blank keeps the text's length; when only the ligature fits it
      // still stands for both letters.
      if (o < limit) out[o++] = kBlank;
      state = kBlank;
      shaped += 3;
      ++i;  // the Alef is consumed
      type = queryCharType(in[i + 1]);
      ++i;
      continue;
    } else {
      const bool joinsBack = isArabicScript(state);
      UniChar form = row->first;
      if (isArabicLetter(nextType))
        form = static_cast<UniChar>(form + (joinsBack ? 3 : 2));
      else
        form = static_cast<UniChar>(form + (joinsBack ? 1 : 0));
      out[o++] = form;
      state = c;
      ++shaped;
    }
    type = nextType;
    ++i;
  }
  out[o] = 0;
  return shaped;
}

int UniUnShapeArabic(const UniChar* in, UniChar* out, size_t capacity) {
  if (capacity == 0) return 0;
  const size_t limit = capacity - 1;
  size_t o = 0;
  int replaced = 0;
  for (size_t i = 0; in[i] != 0 && o < limit; ++i) {
    const UniChar c = in[i];
    if (!isArabicLetter(queryCharType(c))) {
      out[o++] = c;
      continue;
    }
    const ArabicShapeEntry* row = rowOf(c);
    if (row != nullptr && c != row->base) {
      out[o++] = row->base;
      ++replaced;
    } else if (c >= 0xFEF5 && c <= 0xFEFC) {
      if (limit - o < 2) break;
      out[o++] = kLam;
      out[o++] = lamAlefAlef(c);
      ++replaced;
      if (in[i + 1] == kBlank) ++i;
    } else {
      out[o++] = c;
    }
  }
  out[o] = 0;
  return replaced;
}
