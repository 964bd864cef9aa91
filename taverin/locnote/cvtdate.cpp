#include "taverin/locnote/cvtdate.h"

namespace {

bool IsHighSurrogate(UniChar c) { return c >= 0xD800 && c <= 0xDBFF; }

// The letter form of one conversion letter; nullptr for a letter it does
// not translate.
const char16_t* Replacement(UniChar letter, bool shortForm) {
  switch (letter) {
    case u'H': return shortForm ? u"H" : u"HH";
    case u'I': return shortForm ? u"h" : u"hh";
    case u'M': return shortForm ? u"m" : u"mm";
    case u'S': return shortForm ? u"s" : u"ss";
    case u'p': return shortForm ? u"t" : u"tt";
    case u'm': return shortForm ? u"M" : u"MM";
    case u'e': return u"d";
    case u'd': return u"dd";
    case u'a': return u"ddd";
    case u'A': return u"dddd";
    case u'b': return u"MMM";
    case u'B': return u"MMMM";
    case u'y': return u"yy";
    case u'Y': return u"yyyy";
    case u'C': return u"gg";
    default: return nullptr;
  }
}

// The destination with its bound. Once something does not fit, nothing more
// is written, so a cut picture never has a gap in its middle.
class Output {
 public:
  explicit Output(UniChar* destination) : out_(destination) {}

  // A conversion's letters go in whole or not at all: "MMMM" cut to "MM"
  // would mean something else.
  void PutWhole(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    if (!Fits(n)) return;
    for (size_t i = 0; i < n; ++i) out_[used_++] = text[i];
  }

  // A literal run, quoted when it holds a letter or an apostrophe. Room for
  // the closing apostrophe is kept before any of its units is written; a
  // doubled apostrophe and a surrogate pair are never split.
  void PutLiteral(const UniChar* run, size_t length, bool quoted) {
    if (length == 0 || full_) return;
    const size_t closing = quoted ? 1 : 0;
    if (quoted) {
      // An opening apostrophe with nothing behind it is no use.
      if (!Fits(1 + UnitWidth(run, length, 0) + closing)) return;
      out_[used_++] = u'\'';
    }
    size_t i = 0;
    while (i < length) {
      const size_t width = UnitWidth(run, length, i);
      if (!Fits(width + closing)) break;
      if (run[i] == u'\'') {
        out_[used_++] = u'\'';
        out_[used_++] = u'\'';
        i += 1;
      } else {
        for (size_t k = 0; k < width; ++k) out_[used_++] = run[i + k];
        i += width;
      }
    }
    if (quoted) out_[used_++] = u'\'';
  }

  void Finish() { out_[used_] = 0; }

 private:
  // Units that one source unit at i takes in the destination.
  static size_t UnitWidth(const UniChar* run, size_t length, size_t i) {
    if (run[i] == u'\'') return 2;
    if (IsHighSurrogate(run[i]) && i + 1 < length) return 2;
    return 1;
  }

  bool Fits(size_t n) {
    if (!full_ && used_ + n <= kLetterFormUnits - 1) return true;
    full_ = true;
    return false;
  }

  UniChar* out_;
  size_t used_ = 0;
  bool full_ = false;
};

}  // namespace

void cvtdate2ms(UniChar* destination, const UniChar* source) {
  Output out(destination);
  UniChar run[kLiteralRunUnits];
  size_t runLength = 0;
  bool quote = false;
  bool runCut = false;

  auto flush = [&] {
    out.PutLiteral(run, runLength, quote);
    runLength = 0;
    quote = false;
    runCut = false;
  };

  const UniChar* p = source;
  while (*p != 0) {
    if (*p != u'%') {
      if (!runCut && runLength < kLiteralRunUnits) {
        // Keep a surrogate pair together: its high half alone in the last
        // place would leave half a character.
        if (IsHighSurrogate(*p) && runLength == kLiteralRunUnits - 1) {
          runCut = true;
        } else {
          run[runLength++] = *p;
          const UniChar c = *p;
          if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'') quote = true;
        }
      } else {
        runCut = true;
      }
      ++p;
      continue;
    }
    flush();
    ++p;
    bool shortForm = false;
    while (*p != 0 && *p < u'A') {
      if (*p == u'1') shortForm = true;
      ++p;
    }
    if (*p == u'E' || *p == u'O') ++p;
    if (*p == 0) break;
    if (const char16_t* letters = Replacement(*p, shortForm)) out.PutWhole(letters);
    ++p;
  }
  flush();
  out.Finish();
}

namespace {

bool IsLetter(UniChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The conversion of a run of count letters c; nullptr for none.
const char16_t* ConversionOf(UniChar c, size_t count) {
  switch (c) {
    case u'd':
      return count == 1 ? u"%1e" : count == 2 ? u"%d" : count == 3 ? u"%a" : u"%A";
    case u'E': case u'c': case u'e':
      return count >= 4 ? u"%A" : u"%a";
    case u'M': case u'L':
      return count == 1 ? u"%1m" : count == 2 ? u"%m" : count == 3 ? u"%b" : u"%B";
    case u'y': case u'u': case u'Y':
      return count == 2 ? u"%y" : u"%Y";
    case u'h': case u'K': return count == 1 ? u"%1I" : u"%I";
    case u'H': case u'k': return count == 1 ? u"%1H" : u"%H";
    case u'm': return count == 1 ? u"%1M" : u"%M";
    case u's': return count == 1 ? u"%1S" : u"%S";
    case u't': case u'a': case u'b': case u'B': return u"%p";
    case u'z': case u'Z': case u'v': case u'V': case u'O': return u"%Z";
    default: return nullptr;
  }
}

class Picture {
 public:
  explicit Picture(UniChar* out) : out_(out) {}
  void Put(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    if (full_ || used_ + n > kLetterFormUnits - 1) {
      full_ = true;
      return;
    }
    for (size_t i = 0; i < n; ++i) out_[used_++] = text[i];
  }
  void Literal(UniChar c) {
    const char16_t percent[] = {u'%', u'%', 0};
    const char16_t one[] = {c, 0};
    Put(c == u'%' ? percent : one);
  }
  void Finish() { out_[used_] = 0; }

 private:
  UniChar* out_;
  size_t used_ = 0;
  bool full_ = false;
};

}  // namespace

void cvtms2date(UniChar* destination, const UniChar* source) {
  Picture out(destination);
  size_t i = 0;
  while (source[i] != 0) {
    const UniChar c = source[i];
    if (c == u'\'') {
      if (source[i + 1] == u'\'') {
        out.Literal(u'\'');
        i += 2;
        continue;
      }
      ++i;
      while (source[i] != 0) {
        if (source[i] == u'\'') {
          if (source[i + 1] != u'\'') {
            ++i;
            break;
          }
          ++i;
        }
        out.Literal(source[i++]);
      }
      continue;
    }
    if (!IsLetter(c)) {
      out.Literal(c);
      ++i;
      continue;
    }
    size_t count = 1;
    while (source[i + count] == c) ++count;
    if (const char16_t* conversion = ConversionOf(c, count)) out.Put(conversion);
    i += count;
  }
  out.Finish();
}
