#include "taverin/convert/convert.h"

#include <cstring>
#include <memory>
#include <new>

#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"

namespace {

// What the callers' largest buffers hold, the NUL included.
constexpr size_t kWorkUnits = 4096;
// Logical to visual for a control: mirrored, direction of the first strong
// character.
constexpr uint32_t kToVisual = 0x20100;

inline bool isHighSurrogate(UniChar c) { return c >= 0xD800 && c <= 0xDBFF; }

// The conversion stops when the target is full and may then lack its NUL;
// cut such a text at a character boundary.
void terminate(UniChar* target, size_t capacity, size_t written) {
  if (written > 0 && target[written - 1] == 0) return;
  for (size_t i = 0; i < written; ++i)
    if (target[i] == 0) return;
  size_t cut = written < capacity ? written : capacity - 1;
  if (cut > 0 && isHighSurrogate(target[cut - 1])) --cut;
  target[cut] = 0;
}

// Whether any of the n units lies at or above bound; eight at a time,
// since for text without right-to-left content this is the whole cost.
// The units were stored a moment ago one by one: a wide load of them waits
// for the stores, which only pays off for longer texts.
bool anyAtOrAbove(const UniChar* s, size_t n, UniChar bound) {
  typedef uint16_t Units __attribute__((vector_size(16)));
  constexpr size_t kLanes = sizeof(Units) / sizeof(UniChar);
  if (n < 64) {
    unsigned any = 0;
    for (size_t i = 0; i < n; ++i) any |= s[i] >= bound;
    return any != 0;
  }
  Units hit = {};
  Units limit = {};
  limit += static_cast<uint16_t>(bound);
  size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Units block;
    memcpy(&block, s + i, sizeof block);
    hit |= static_cast<Units>(block >= limit);
  }
  uint16_t any = 0;
  for (size_t k = 0; k < kLanes; ++k) any |= hit[k];
  for (; i < n; ++i) any |= s[i] >= bound;
  return any != 0;
}

// De-shapes target in place, never beyond its capacity.
void unshapeInPlace(UniChar* target, size_t capacity) {
  UniChar fixed[kWorkUnits];
  std::unique_ptr<UniChar[]> large;
  UniChar* work = fixed;
  if (capacity > kWorkUnits) {
    large.reset(new (std::nothrow) UniChar[capacity]);
    if (!large) return;
    work = large.get();
  }
  UniUnShapeArabic(target, work, capacity);
  size_t n = 0;
  while (work[n] != 0) ++n;
  memcpy(target, work, (n + 1) * sizeof(UniChar));
}

}  // namespace

int ConvertToUni(Converter converter, UniChar* target, const char* source, int capacity,
                 int sourceBytes, int reorder) {
  if (target == nullptr || capacity <= 0) return 0;
  const size_t room = static_cast<size_t>(capacity);
  const char* src = source;
  size_t srcLeft = sourceBytes > 0 ? static_cast<size_t>(sourceBytes) : 0;
  UniChar* dst = target;
  size_t dstLeft = room;
  size_t substitutions = 0;
  if (source != nullptr && srcLeft > 0)
    convertToUcs(converter, &src, &srcLeft, &dst, &dstLeft, &substitutions);
  const size_t written = static_cast<size_t>(dst - target);
  terminate(target, room, written);

  // Nothing at or above the first right-to-left unit: nothing to do. The
  // units past a NUL only make this answer "maybe".
  if (!anyAtOrAbove(target, written < room ? written : room, UniFirstBidiUnit())) return 0;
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

namespace {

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
    if (UniOrderBidiString(source, work, length + 1, info, kToVisual) == 0) text = work;
  }
  return convertStringFromUcs(converter, text, target, targetSize);
}

}  // namespace

int ConvertFromUni(Converter converter, const UniChar* source, char* target, int targetSize,
                   int /*sourceLength*/, int reorder, BidiInfo* info) {
  if (targetSize <= 0) return kLocaleBadArgument;
  const size_t size = static_cast<size_t>(targetSize);
  if (reorder && source != nullptr && UniStrIsbidi(source) != 0)
    return convertVisual(converter, source, target, size, info);
  return convertStringFromUcs(converter, source, target, size);
}
