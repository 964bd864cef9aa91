// The reorderings and the shaper's row search written out step by step,
// with plain searches and no shortcuts: the oracle that the optimised
// routines are compared with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"

namespace reference {

// Reorders text in both directions by direct, slow steps. visualToLogical makes one pass and
// reverses each right-to-left run; logicalToVisual shapes the text, finds the paragraph direction,
// gives each character a level, settles numbers and then neutrals, reverses by level and mirrors
// last. The order of these steps matters, since each reads the classes or levels left by the one
// before. Character classes, mirror pairs and shaping come from the library itself, so a
// comparison tests the steps and not those tables.
inline UniChar mirror(UniChar c) {
  for (const auto& p : Symetrical) {
    if (p[0] == 0) break;
    if (p[0] == c) return p[1];
    if (p[1] == c) return p[0];
  }
  return c;
}

// The first row of ArabicShape that holds c, or -1.
inline int row(UniChar c) {
  // A base of 0 ends the table. A letter matches by its base or by lying in the row's block of
  // forms, and the first match wins.
  for (int r = 0; ArabicShape[r].base != 0; ++r) {
    const ArabicShapeEntry& e = ArabicShape[r];
    if (c == e.base || (c >= e.first && c < e.first + e.forms)) return r;
  }
  return -1;
}

// Visual to logical with a separate run buffer.
inline std::u16string visualToLogical(const std::u16string& in) {
  std::u16string out;
  std::u16string run;
  bool inRun = false;
  auto flush = [&] {
    out.append(run.rbegin(), run.rend());
    run.clear();
    inRun = false;
  };
  for (UniChar c : in) {
    const uint8_t cls = queryCharType(c).bidi;
    if (!inRun) {
      if (cls == kBidiR || cls == kBidiAN) {
        run = c;
        inRun = true;
      } else {
        out += c;
      }
    } else if (cls == kBidiMirror) {
      // Reversing turns a bracket's sides around, so it is swapped: Alef ( Bet becomes Bet ) Alef.
      run += mirror(c);
    } else if (cls == kBidiR || cls == kBidiAN || cls == kBidiCS || cls == kBidiWS ||
               cls == kBidiON) {
      run += c;
    } else {
      // The run must go out before the character that ended it.
      flush();
      out += c;
    }
  }
  if (inRun) flush();
  return out;
}

// The script is kept beside the class because an override replaces the class, while the number
// rule still asks for the script.
struct Rec {
  int level;
  int cls;
  int script;
  UniChar ch;
};

inline bool strong(int cls) { return cls == kBidiL || cls == kBidiR; }

// Logical to visual; *direction gets the paragraph direction.
inline std::u16string logicalToVisual(const std::u16string& in, uint32_t options,
                                      int* direction) {
  std::vector<UniChar> shaped(in.size() + 1);
  UniShapeArabic(in.c_str(), shaped.data(), shaped.size());
  // Takes as many units as came in, so shaping must keep the length.
  const std::u16string text(shaped.data(), in.size());

  int dir = 1, base = 0;
  // Bit 0x10000 forces right to left unread. Other nonzero options let the first strong letter
  // decide, and 0 stays left to right.
  if (options & 0x10000) {
    dir = 2;
    base = 1;
  } else if (options != 0) {
    for (UniChar c : text) {
      const int cls = queryCharType(c).bidi;
      if (cls == kBidiL) break;
      if (cls == kBidiR) {
        dir = 2;
        base = 1;
        break;
      }
    }
  }
  *direction = dir;

  std::vector<Rec> rec;
  std::vector<std::pair<int, int>> stack;
  int level = base, override = kBidiON;
  for (UniChar c : text) {
    if (c == 0x202B || c == 0x202E || c == 0x202A || c == 0x202D) {
      // A seventeenth open control is dropped without an entry, so the next pop closes the
      // sixteenth.
      if (stack.size() < 16) {
        stack.push_back({level, override});
        const bool rtl = c == 0x202B || c == 0x202E;
        override = c == 0x202E ? kBidiR : c == 0x202D ? kBidiL : kBidiON;
        // Goes to the next level of the wanted parity: from 0 to 1 for right to left or 2 for left
        // to right, from 1 to 3 or 2.
        do ++level;
        while ((level % 2 == 1) != rtl);
      }
      continue;
    }
    if (c == 0x202C) {
      if (!stack.empty()) {
        level = stack.back().first;
        override = stack.back().second;
        stack.pop_back();
      }
      continue;
    }
    const CharType t = queryCharType(c);
    rec.push_back({level, override != kBidiON ? override : t.bidi, t.script, c});
  }
  const int n = static_cast<int>(rec.size());
  // An end record lets the loops look one past the text; it is neither reversed nor output.
  rec.push_back({level, kBidiB, 0, 0});

  bool anyR = false, anyMirror = false;
  for (int i = 0; i < n; ++i) {
    anyR |= rec[i].cls == kBidiR;
    anyMirror |= rec[i].cls == kBidiMirror;
  }
  // Without a right-to-left class nothing moves, even if there are Arabic digits.
  if (anyR) {
    // Runs from the end, so the right neighbour is already settled and the left one is not. In
    // "1.2" after Arabic, 2 has become an Arabic number while 1 is still European, so the point
    // turns neutral.
    for (int i = n; i >= 0; --i) {
      Rec& r = rec[i];
      const int left = (i > 0 ? rec[i - 1] : r).cls;
      const int right = (i < n ? rec[i + 1] : r).cls;
      if (r.cls == kBidiEN) {
        for (int j = i - 1; j >= 0; --j)
          if (strong(rec[j].cls)) {
            if (rec[j].script == kScriptArabic) r.cls = kBidiAN;
            break;
          }
      } else if (r.cls == kBidiES) {
        r.cls = left == kBidiEN && right == kBidiEN ? kBidiEN : kBidiON;
      } else if (r.cls == kBidiCS) {
        r.cls = left == kBidiEN && right == kBidiEN   ? kBidiEN
                : left == kBidiAN && right == kBidiAN ? kBidiAN
                                                      : kBidiON;
      } else if (r.cls == kBidiET) {
        if (left == kBidiEN || right == kBidiEN) {
          r.cls = kBidiEN;
        } else if (left == kBidiET) {
          // In "5%%" the last sign looks past the other one to the 5 and joins the number.
          int j = i > 0 ? i - 1 : i;
          while (j >= 0 && rec[j].cls == kBidiET) --j;
          if (j >= 0 && rec[j].cls == kBidiEN) r.cls = kBidiEN;
        } else if (right != kBidiET) {
          r.cls = kBidiON;
        }
      }
    }
    for (int i = 0; i < n; ++i) {
      Rec& r = rec[i];
      if (r.cls != kBidiWS && r.cls != kBidiON) continue;
      int left;
      if (i == 0) {
        r.cls = rec[n].level;
        left = r.cls;
      } else {
        int j = i - 1;
        while (j >= 0 && !strong(rec[j].cls)) --j;
        // Neutrals settled earlier count as strong here. The class of the first record is used
        // when no strong one comes before, the only way left can be a number below.
        left = j >= 0 ? rec[j].cls : rec[0].cls;
      }
      int j = i + 1;
      while (j < n && !strong(rec[j].cls)) ++j;
      const int right = rec[j].cls;
      if (left == kBidiR && right == kBidiR)
        r.cls = kBidiR;
      else if (left == kBidiL && right == kBidiL)
        r.cls = kBidiL;
      else if (left == kBidiEN)
        r.cls = dir;
      else if (left == kBidiAN)
        r.cls = kBidiR;
      else
        r.cls = r.level % 2 ? kBidiR : kBidiL;
    }
    int highest = 0;
    for (int i = 0; i <= n; ++i) {
      Rec& r = rec[i];
      if (r.level % 2 == 0) {
        if (r.cls == kBidiR) {
          r.level += 1;
        } else if (r.cls == kBidiAN) {
          r.level += 2;
        } else if (r.cls == kBidiEN) {
          int k = i;
          while (k > 0 && rec[k - 1].cls == kBidiEN) --k;
          // In an even level a number right behind a Latin letter stays with it; otherwise it
          // rises by two, above the right-to-left letters around it.
          if (!(k > 0 && rec[k - 1].cls == kBidiL)) r.level += 2;
        }
      } else if (r.cls == kBidiL || r.cls == kBidiEN || r.cls == kBidiAN) {
        r.level += 1;
      }
      highest = std::max(highest, r.level);
    }
    // For Alef, blank, 1, 2 the levels are 1 1 2 2: level 2 gives 2 1, then level 1 turns
    // everything into 1 2, blank, Alef.
    for (int lv = highest; lv >= 1; --lv)
      for (int i = 0; i < n;) {
        if (rec[i].level < lv) {
          ++i;
          continue;
        }
        int j = i;
        while (j < n && rec[j].level >= lv) ++j;
        std::reverse(rec.begin() + i, rec.begin() + j);
        i = j;
      }
    // Levels move with their records, so this works after the reversal. A bracket under an
    // override has lost its mirror class and stays as it is.
    if ((options & 0x100) && anyMirror)
      for (int i = 0; i < n; ++i)
        if (rec[i].cls == kBidiMirror && rec[i].level % 2) rec[i].ch = mirror(rec[i].ch);
  }
  std::u16string out;
  for (int i = 0; i < n; ++i) out += rec[i].ch;
  return out;
}

}  // namespace reference
