#include "taverin/shape/bidi.h"

#include <cstring>
#include <new>

#include "taverin/shape/shape.h"

namespace {

constexpr uint8_t kNoOverride = kBidiON;
constexpr uint8_t kEndOfText = kBidiB;
constexpr int kMaxEmbedding = 16;
// Texts whose length plus one fits here need no heap.
constexpr size_t kFixedUnits = 256;

struct BidiRecord {
  uint8_t level;
  uint8_t cls;
  uint8_t script;
  uint8_t mark;  // weak pass: the nearest strong record before is Arabic
  UniChar ch;
};
static_assert(sizeof(BidiRecord) == 6);

struct Embedding {
  uint8_t level;
  uint8_t override;
};

UniChar mirrorOf(UniChar c) {
  for (const auto& pair : Symetrical) {
    if (pair[0] == 0) break;
    if (pair[0] == c) return pair[1];
    if (pair[1] == c) return pair[0];
  }
  return c;
}

}  // namespace

UniChar UniFirstBidiUnit() {
  static const UniChar first = [] {
    for (uint32_t c = 1; c < 0x10000; ++c) {
      CharType t = queryCharType(static_cast<UniChar>(c));
      if (t.bidi == kBidiR || t.script == kScriptArabic || t.script == kScriptHebrew)
        return static_cast<UniChar>(c);
    }
    return static_cast<UniChar>(0xFFFF);
  }();
  return first;
}

namespace {

inline bool isStrong(uint8_t cls) { return cls == kBidiL || cls == kBidiR; }

inline uint8_t leastOddAbove(uint8_t level) {
  return static_cast<uint8_t>(level + ((level & 1) ? 2 : 1));
}
inline uint8_t leastEvenAbove(uint8_t level) {
  return static_cast<uint8_t>(level + ((level & 1) ? 1 : 2));
}

// Weak characters, visited from the end-of-text record back to the first.
// A record's left neighbour is still unresolved, its right one resolved.
void resolveWeak(BidiRecord* rec, size_t end) {
  bool arabicBefore = false;
  for (size_t i = 0; i <= end; ++i) {
    rec[i].mark = arabicBefore ? 1 : 0;
    if (isStrong(rec[i].cls)) arabicBefore = rec[i].script == kScriptArabic;
  }
  // The last run of ETs scanned: records stop+1 .. from were all ET then and
  // are not visited yet, so a later scan inside that span ends at stop too.
  ptrdiff_t etFrom = -1, etStop = -2;
  for (ptrdiff_t i = static_cast<ptrdiff_t>(end); i >= 0; --i) {
    BidiRecord& r = rec[i];
    const uint8_t left = (i > 0 ? rec[i - 1] : r).cls;
    const uint8_t right = (static_cast<size_t>(i) < end ? rec[i + 1] : r).cls;
    switch (r.cls) {
      case kBidiEN:
        if (r.mark) r.cls = kBidiAN;
        break;
      case kBidiES:
        r.cls = (left == kBidiEN && right == kBidiEN) ? kBidiEN : kBidiON;
        break;
      case kBidiCS:
        if (left == kBidiEN && right == kBidiEN)
          r.cls = kBidiEN;
        else if (left == kBidiAN && right == kBidiAN)
          r.cls = kBidiAN;
        else
          r.cls = kBidiON;
        break;
      case kBidiET:
        if (left == kBidiEN || right == kBidiEN) {
          r.cls = kBidiEN;
        } else if (left == kBidiET) {
          ptrdiff_t from = i > 0 ? i - 1 : i;
          ptrdiff_t j;
          if (from <= etFrom && from > etStop) {
            j = etStop;
          } else {
            j = from;
            while (j >= 0 && rec[j].cls == kBidiET) --j;
            etFrom = from;
            etStop = j;
          }
          if (j >= 0 && rec[j].cls == kBidiEN) r.cls = kBidiEN;
        } else if (right != kBidiET) {
          r.cls = kBidiON;
        }
        break;
      default:
        break;
    }
  }
}

// Neutrals from the first record to the last before the end-of-text record.
void resolveNeutral(BidiRecord* rec, size_t end, uint8_t direction) {
  bool haveLeft = false;
  uint8_t leftStrong = 0;
  size_t right = 0;  // the nearest strong record after the last neutral seen
  for (size_t i = 0; i < end; ++i) {
    BidiRecord& r = rec[i];
    if (r.cls == kBidiWS || r.cls == kBidiON) {
      uint8_t leftContext;
      if (i == 0) {
        // The level in force at the end, read as a class number.
        r.cls = rec[end].level;
        leftContext = r.cls;
      } else {
        leftContext = haveLeft ? leftStrong : rec[0].cls;
      }
      if (right <= i) {
        right = i + 1;
        while (right < end && !isStrong(rec[right].cls)) ++right;
      }
      const uint8_t rightContext = rec[right].cls;
      if (leftContext == kBidiR && rightContext == kBidiR)
        r.cls = kBidiR;
      else if (leftContext == kBidiL && rightContext == kBidiL)
        r.cls = kBidiL;
      else if (leftContext == kBidiEN)
        r.cls = direction;
      else if (leftContext == kBidiAN)
        r.cls = kBidiR;
      else
        r.cls = (r.level & 1) ? kBidiR : kBidiL;
    }
    if (isStrong(r.cls)) {
      haveLeft = true;
      leftStrong = r.cls;
    }
  }
}

// Implicit levels over every record, the end-of-text record included.
uint8_t resolveImplicit(BidiRecord* rec, size_t end) {
  uint8_t highest = 0;
  uint8_t previous = 0;      // class of the record before, 0 at the start
  uint8_t beforeRun = 0;     // class of the record before the current EN run
  for (size_t i = 0; i <= end; ++i) {
    BidiRecord& r = rec[i];
    if (r.cls == kBidiEN && previous != kBidiEN) beforeRun = i == 0 ? 0 : previous;
    if ((r.level & 1) == 0) {
      if (r.cls == kBidiR)
        r.level = static_cast<uint8_t>(r.level + 1);
      else if (r.cls == kBidiAN)
        r.level = static_cast<uint8_t>(r.level + 2);
      else if (r.cls == kBidiEN && beforeRun != kBidiL)
        r.level = static_cast<uint8_t>(r.level + 2);
    } else if (r.cls == kBidiL || r.cls == kBidiEN || r.cls == kBidiAN) {
      r.level = static_cast<uint8_t>(r.level + 1);
    }
    if (r.level > highest) highest = r.level;
    previous = r.cls;
  }
  return highest;
}

// A stretch of records of one level.
struct LevelRun {
  uint32_t start;
  uint32_t length;
};

// From the highest level down to 1, every longest sequence at that level or
// above is reversed. Done over the runs of one level instead of over the
// records, a pass costs one step per run; a run of level v is reversed v
// times, so its records come out reversed when v is odd (emitRuns).
size_t orderRuns(const BidiRecord* rec, size_t end, uint8_t highest, LevelRun* runs) {
  size_t count = 0;
  uint8_t lowest = 0xFF;
  for (size_t i = 0; i < end;) {
    const uint8_t level = rec[i].level;
    size_t j = i + 1;
    while (j < end && rec[j].level == level) ++j;
    runs[count++] = {static_cast<uint32_t>(i), static_cast<uint32_t>(j - i)};
    if (level < lowest) lowest = level;
    i = j;
  }
  // Levels at or below the lowest take the whole list each time: only how
  // often it is turned matters.
  const unsigned floor = lowest;
  for (unsigned level = highest; level > floor && level >= 1; --level) {
    size_t i = 0;
    while (i < count) {
      if (rec[runs[i].start].level < level) {
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < count && rec[runs[j].start].level >= level) ++j;
      for (size_t a = i, b = j - 1; a < b; ++a, --b) {
        const LevelRun t = runs[a];
        runs[a] = runs[b];
        runs[b] = t;
      }
      i = j;
    }
  }
  if (count > 0 && (floor & 1))
    for (size_t a = 0, b = count ? count - 1 : 0; a < b; ++a, --b) {
      const LevelRun t = runs[a];
      runs[a] = runs[b];
      runs[b] = t;
    }
  return count;
}

// The records' characters in run order, at most limit of them.
size_t emitRuns(const BidiRecord* rec, const LevelRun* runs, size_t count, UniChar* out,
                size_t limit) {
  size_t n = 0;
  for (size_t r = 0; r < count && n < limit; ++r) {
    const BidiRecord* first = rec + runs[r].start;
    size_t take = runs[r].length;
    if (take > limit - n) take = limit - n;
    if (first->level & 1) {
      const BidiRecord* last = first + runs[r].length - 1;
      for (size_t k = 0; k < take; ++k) out[n++] = (last - k)->ch;
    } else {
      for (size_t k = 0; k < take; ++k) out[n++] = first[k].ch;
    }
  }
  return n;
}

}  // namespace

int UniStrIsbidi(const UniChar* text) {
  // Most texts hold nothing at or above the first right-to-left unit; one
  // unsigned compare per unit finds both that and the NUL. Unrolled, since
  // this scan is all that text without right-to-left content costs.
  const UniChar bound = static_cast<UniChar>(UniFirstBidiUnit() - 1);
  auto plain = [bound](UniChar c) { return static_cast<UniChar>(c - 1) < bound; };
  const UniChar* p = text;
  for (;;) {
    if (!plain(p[0])) break;
    if (!plain(p[1])) {
      p += 1;
      break;
    }
    if (!plain(p[2])) {
      p += 2;
      break;
    }
    if (!plain(p[3])) {
      p += 3;
      break;
    }
    p += 4;
  }
  int summary = 0;
  for (; *p != 0; ++p) {
    const CharType t = queryCharType(*p);
    summary |= (t.bidi == kBidiR ? kRtlDirection : 0) |
               (t.script == kScriptArabic ? kRtlArabic : 0) |
               (t.script == kScriptHebrew ? kRtlHebrew : 0);
  }
  return summary;
}

int UniBidiOrder(UniChar* text, int32_t* value) {
  const int32_t carried = value ? *value : 0;
  size_t i = 0;
  while (text[i] != 0) {
    const uint8_t cls = queryCharType(text[i]).bidi;
    if (cls != kBidiR && cls != kBidiAN) {
      ++i;
      continue;
    }
    // The run gathers in place: it starts where the output position stands,
    // so reversing it there writes what a separate run buffer would.
    const size_t start = i++;
    for (; text[i] != 0; ++i) {
      const uint8_t c = queryCharType(text[i]).bidi;
      if (c == kBidiMirror)
        text[i] = mirrorOf(text[i]);
      else if (c != kBidiR && c != kBidiAN && c != kBidiCS && c != kBidiWS && c != kBidiON)
        break;
    }
    for (size_t a = start, b = i - 1; a < b; ++a, --b) {
      const UniChar t = text[a];
      text[a] = text[b];
      text[b] = t;
    }
    if (text[i] != 0) ++i;  // the character that ended the run stays put
  }
  if (value) *value = carried;
  return 0;
}

int UniOrderBidiString(const UniChar* in, UniChar* out, size_t capacity, BidiInfo* info,
                       uint32_t options) {
  size_t length = 0;
  while (in[length] != 0) ++length;

  UniChar fixedShaped[kFixedUnits];
  BidiRecord fixedRecords[kFixedUnits + 1];
  LevelRun fixedRuns[kFixedUnits + 1];
  UniChar* shaped = fixedShaped;
  BidiRecord* rec = fixedRecords;
  LevelRun* runs = fixedRuns;
  void* heap = nullptr;
  if (length + 1 > kFixedUnits) {
    constexpr size_t kPerUnit = sizeof(UniChar) + sizeof(BidiRecord) + sizeof(LevelRun);
    if (length >= SIZE_MAX / kPerUnit - 1) return 1;
    // One block: the runs first, then the records, the shaped text last.
    heap = ::operator new((length + 1) * kPerUnit, std::nothrow);
    if (heap == nullptr) return 1;
    runs = static_cast<LevelRun*>(heap);
    rec = reinterpret_cast<BidiRecord*>(runs + length + 1);
    shaped = reinterpret_cast<UniChar*>(rec + length + 1);
  }

  UniShapeArabic(in, shaped, length + 1);

  uint8_t direction = 1, baseLevel = 0;
  if (options & kOrderForceRtl) {
    direction = 2;
    baseLevel = 1;
  } else if (options != 0) {
    for (const UniChar* p = shaped; *p != 0; ++p) {
      const uint8_t cls = queryCharType(*p).bidi;
      if (cls == kBidiL) break;
      if (cls == kBidiR) {
        direction = 2;
        baseLevel = 1;
        break;
      }
    }
  }
  if (info) info->direction = direction;

  Embedding stack[kMaxEmbedding];
  int depth = 0;
  uint8_t level = baseLevel, override = kNoOverride;
  bool anyWeak = false, anyMirror = false, anyR = false;
  size_t end = 0;
  for (const UniChar* p = shaped; *p != 0; ++p) {
    const UniChar c = *p;
    switch (c) {
      case kRightToLeftEmbedding:
      case kRightToLeftOverride:
        if (depth < kMaxEmbedding) {
          stack[depth++] = {level, override};
          override = c == kRightToLeftOverride ? uint8_t{kBidiR} : kNoOverride;
          level = leastOddAbove(level);
        }
        continue;
      case kLeftToRightEmbedding:
      case kLeftToRightOverride:
        if (depth < kMaxEmbedding) {
          stack[depth++] = {level, override};
          override = c == kLeftToRightOverride ? uint8_t{kBidiL} : kNoOverride;
          level = leastEvenAbove(level);
        }
        continue;
      case kPopDirectionalFormatting:
        if (depth > 0) {
          --depth;
          level = stack[depth].level;
          override = stack[depth].override;
        }
        continue;
      default:
        break;
    }
    const CharType t = queryCharType(c);
    const uint8_t cls = override != kNoOverride ? override : t.bidi;
    rec[end++] = BidiRecord{level, cls, t.script, 0, c};
    anyWeak |= cls == kBidiEN || cls == kBidiES || cls == kBidiET || cls == kBidiCS;
    anyMirror |= cls == kBidiMirror;
    anyR |= cls == kBidiR;
  }
  rec[end] = BidiRecord{level, kEndOfText, 0, 0, 0};

  if (anyR) {
    if (anyWeak) resolveWeak(rec, end);
    resolveNeutral(rec, end, direction);
    const uint8_t highest = resolveImplicit(rec, end);
    if ((options & kOrderMirror) && anyMirror)
      for (size_t i = 0; i < end; ++i)
        if (rec[i].cls == kBidiMirror && (rec[i].level & 1)) rec[i].ch = mirrorOf(rec[i].ch);
    if (capacity > 0) {
      const size_t count = orderRuns(rec, end, highest, runs);
      out[emitRuns(rec, runs, count, out, capacity - 1)] = 0;
    }
  } else if (capacity > 0) {
    const size_t n = end < capacity - 1 ? end : capacity - 1;
    for (size_t i = 0; i < n; ++i) out[i] = rec[i].ch;
    out[n] = 0;
  }
  ::operator delete(heap);
  return 0;
}
