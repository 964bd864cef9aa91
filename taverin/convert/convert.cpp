#include "taverin/convert/convert.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"

namespace {

// What the callers' largest buffers hold, the NUL included.
constexpr size_t kWorkUnits = 4096;

// The lowest unit that UniStrIsbidi counts, kept here so that testing
// against it costs a load. It is 0 until a text has taken the slow path,
// which looks it up; 0 sends every text that way, so nothing is missed.
std::atomic<UniChar> firstBidiUnit{0};
void noteFirstBidiUnit() {
  if (firstBidiUnit.load(std::memory_order_relaxed) == 0)
    firstBidiUnit.store(UniFirstBidiUnit(), std::memory_order_relaxed);
}

inline bool isHighSurrogate(UniChar c) { return c >= 0xD800 && c <= 0xDBFF; }

// The conversion stops when the target is full and may then lack its NUL;
// cut such a text at a character boundary. Called when the last unit
// written is not the NUL.
[[gnu::noinline]] void terminate(UniChar* target, size_t capacity, size_t written) {
  for (size_t i = 0; i < written; ++i)
    if (target[i] == 0) return;
  size_t cut = written < capacity ? written : capacity - 1;
  if (cut > 0 && isHighSurrogate(target[cut - 1])) --cut;
  target[cut] = 0;
}

// De-shapes target in place, never beyond its capacity. Beyond what the
// work buffer holds no memory is taken, so that nothing can fail: each unit
// is de-shaped where it stands (de-shaping looks ahead only for the blank
// after a ligature), and a ligature without its blank makes room for its
// second letter by moving the rest on by one.
void unshapeInPlace(UniChar* target, size_t capacity) {
  if (capacity <= kWorkUnits) {
    UniChar work[kWorkUnits];
    UniUnShapeArabic(target, work, capacity);
    size_t n = 0;
    while (work[n] != 0) ++n;
    memcpy(target, work, (n + 1) * sizeof(UniChar));
    return;
  }
  size_t length = 0;
  while (target[length] != 0) ++length;
  for (size_t i = 0; i < length;) {
    const UniChar one[2] = {target[i], 0};
    UniChar out[4] = {0, 0, 0, 0};
    UniUnShapeArabic(one, out, 4);
    if (out[1] == 0) {
      target[i++] = out[0];
      continue;
    }
    // A ligature: its blank, when it has one, takes the Alef.
    if (target[i + 1] != 0x0020) {
      // Full: the text is cut at the capacity as a de-shaping into a
      // buffer of its own would, never between the two letters.
      if (i + 3 > capacity) {
        target[i] = 0;
        return;
      }
      if (length + 2 > capacity) target[--length] = 0;
      memmove(target + i + 2, target + i + 1, (length - i) * sizeof(UniChar));
      ++length;
    }
    target[i] = out[0];
    target[i + 1] = out[1];
    i += 2;
  }
}

// Converted text with right-to-left content, perhaps: de-shaped, and
// reordered when the control holds visual order.
[[gnu::noinline]] int logicalFromControl(UniChar* target, size_t room, int reorder) {
  noteFirstBidiUnit();
  const int summary = UniStrIsbidi(target);
  if (reorder) {
    if (summary == 0) return 0;
    unshapeInPlace(target, room);
    int32_t carried = 0;
    UniBidiOrder(target, &carried);
    return 0;
  }
  if (summary & kRtlArabic) {
    unshapeInPlace(target, room);
    return 0;
  }
  return summary;
}

}  // namespace

int ConvertToUni(Converter converter, UniChar* target, const char* source, int capacity,
                 int sourceBytes, int reorder) {
  if (target == nullptr || capacity <= 0) return 0;
  const size_t room = static_cast<size_t>(capacity);
  UniChar* dst = target;
  UniChar unitBits = 0;
  if (source != nullptr && sourceBytes > 0) {
    const char* src = source;
    size_t srcLeft = static_cast<size_t>(sourceBytes);
    size_t dstLeft = room;
    convertToUcs(converter, &src, &srcLeft, &dst, &dstLeft, nullptr, &unitBits);
  }
  const size_t written = static_cast<size_t>(dst - target);
  if (written == 0 || target[written - 1] != 0) terminate(target, room, written);

  // Every unit below the first right-to-left one: nothing to do. The OR of
  // the units, and those past a NUL, only make this answer "maybe".
  if (unitBits < firstBidiUnit.load(std::memory_order_relaxed)) return 0;
  return logicalFromControl(target, room, reorder);
}

namespace {

// A Lam-Alef ligature that the code page lacks goes out as its two letters
// in visual order, Alef on the left. The blank that the shaper left in the
// Alef's place stands left of the ligature in visual order and takes the
// Alef. Returns false when there is no such ligature.
bool splitLigatures(Converter converter, const UniChar* text, std::u16string* out) {
  size_t i = 0;
  for (; text[i] != 0; ++i)
    if (text[i] >= 0xFEF5 && text[i] <= 0xFEFC && !converterCanWrite(converter, text[i])) break;
  if (text[i] == 0) return false;
  out->assign(text, i);
  for (; text[i] != 0; ++i) {
    const UniChar c = text[i];
    if (c < 0xFEF5 || c > 0xFEFC || converterCanWrite(converter, c)) {
      *out += c;
      continue;
    }
    const UniChar in[2] = {c, 0};
    UniChar letters[4] = {0, 0, 0, 0};
    UniUnShapeArabic(in, letters, 4);
    if (!out->empty() && out->back() == 0x0020) out->pop_back();
    *out += letters[1];  // Alef
    *out += letters[0];  // Lam
  }
  return true;
}

// The reordered copy of a text with right-to-left content, converted.
// Kept apart so that plain text does not pay for its work buffer.
[[gnu::noinline]] int convertVisual(Converter converter, const UniChar* source, char* target,
                                    size_t targetSize, BidiInfo* info) {
  if (info) info->cursor = 0;
  size_t length = 0;
  while (source[length] != 0) ++length;
  UniChar fixed[kWorkUnits];
  std::unique_ptr<UniChar[]> large;
  UniChar* work = fixed;
  if (length + 1 > kWorkUnits) {
    large.reset(new (std::nothrow) UniChar[length + 1]);
    work = large.get();
  }
  const UniChar* text = source;
  if (work != nullptr) {
    // Without working memory the reordering writes nothing and the text
    // goes out as it stands.
    if (UniOrderBidiString(source, work, length + 1, info, kOrderToVisual) == 0) text = work;
  }
  std::u16string split;
  if (text == work && splitLigatures(converter, work, &split))
    return convertStringFromUcs(converter, split.c_str(), target, targetSize);
  return convertStringFromUcs(converter, text, target, targetSize);
}

// Text that the host left to the wrapper: reordered when it has
// right-to-left content, else converted as it stands.
int convertLeftOver(Converter converter, const UniChar* source, char* target, size_t targetSize,
                    void* info) {
  noteFirstBidiUnit();
  if (source != nullptr && UniStrIsbidi(source) != 0)
    return convertVisual(converter, source, target, targetSize, static_cast<BidiInfo*>(info));
  return convertStringFromUcs(converter, source, target, targetSize);
}

}  // namespace

int ConvertFromUni(Converter converter, const UniChar* source, char* target, int targetSize,
                   int /*sourceLength*/, int reorder, BidiInfo* info) {
  if (targetSize <= 0) return kLocaleBadArgument;
  const size_t size = static_cast<size_t>(targetSize);
  // Text below the first right-to-left unit goes out as it is; the host
  // tells that from the scan it makes for the conversion anyway.
  if (reorder && source != nullptr)
    return convertStringFromUcsBelow(converter, source, target, size,
                                     firstBidiUnit.load(std::memory_order_relaxed),
                                     convertLeftOver, info);
  return convertStringFromUcs(converter, source, target, size);
}
