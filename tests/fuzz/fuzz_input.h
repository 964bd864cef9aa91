// Turns fuzzer bytes into the inputs of the text routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/locale/locale.h"

namespace fuzz {

// Each process works in a host root of its own.
inline void setUpHost() {
  static bool done = false;
  if (done) return;
  char pattern[] = "/tmp/taverin-fuzz-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) abort();
  setenv("TAVERIN_HOST", dir, 1);
  done = true;
}

// Characters the routines treat specially, so that random input meets them
// often: Arabic letters, forms and ligatures, Hebrew, digits and separators,
// the explicit controls and the mirrored pairs.
inline constexpr UniChar kPalette[] = {
    0x0621, 0x0622, 0x0623, 0x0625, 0x0627, 0x0628, 0x0633, 0x0644, 0x0648, 0x064A, 0x064E,
    0x0661, 0x060C, 0x066B, 0xFE8D, 0xFE91, 0xFEDF, 0xFEF5, 0xFEFB, 0xFEFC, 0xF8F4, 0xF8F6,
    0x05D0, 0x05D1, 0x05E9, 0x05B0, 0x0030, 0x0035, 0x002B, 0x002D, 0x0024, 0x0025, 0x002C,
    0x002E, 0x003A, 0x0020, 0x0009, 0x000A, 0x0061, 0x007A, 0x0028, 0x0029, 0x005B, 0x007D,
    0x3008, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x200F, 0xD83D, 0xDE00, 0x00E9,
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t word() {
    uint16_t hi = byte();
    return static_cast<uint16_t>(hi << 8 | byte());
  }
  size_t left() const { return size_ - at_; }

  // The rest as UCS-2, NUL-terminated. A unit whose first byte has the top
  // bit set comes from the palette, the others are taken as they are.
  std::vector<UniChar> text() {
    std::vector<UniChar> out;
    while (left() >= 2) {
      uint8_t a = byte(), b = byte();
      if (a & 0x80)
        out.push_back(kPalette[b % (sizeof kPalette / sizeof kPalette[0])]);
      else
        out.push_back(static_cast<UniChar>(a << 8 | b));
    }
    out.push_back(0);
    return out;
  }
  std::vector<char> bytes() {
    std::vector<char> out(data_ + at_, data_ + size_);
    at_ = size_;
    out.push_back(0);
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

inline size_t unitsBefore(const UniChar* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// A capacity from 0 up to a little more than the text needs.
inline size_t capacityFor(uint16_t seed, size_t length) {
  return seed % (length + 4);
}

}  // namespace fuzz
