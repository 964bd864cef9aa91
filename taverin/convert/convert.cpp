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
  terminate(target, room, static_cast<size_t>(dst - target));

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

int ConvertFromUni(Converter converter, const UniChar* source, char* target, int targetSize,
                   int /*sourceLength*/, int reorder, BidiInfo* info) {
  if (targetSize <= 0) return kLocaleBadArgument;
  const UniChar* text = source;
  UniChar fixed[kWorkUnits];
  std::unique_ptr<UniChar[]> large;
  if (reorder && source != nullptr && UniStrIsbidi(source) != 0) {
    size_t length = 0;
    while (source[length] != 0) ++length;
    UniChar* work = fixed;
    if (length + 1 > kWorkUnits) {
      large.reset(new (std::nothrow) UniChar[length + 1]);
      work = large.get();
    }
    if (work != nullptr) {
      if (info) info->cursor = 0;
      // Without working memory the reordering writes nothing and the text
      // goes out as it stands.
      if (UniOrderBidiString(source, work, length + 1, info, kToVisual) == 0) text = work;
    }
  }
  return convertStringFromUcs(converter, text, target, static_cast<size_t>(targetSize));
}
