#include "taverin/locnote/picture.h"

#include "taverin/common/globals.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/page.h"
#include "taverin/shape/bidi.h"

void SavedText::Save(const UniChar* locale, const UniChar* text) {
  std::u16string value(text);
  if (value.size() > kPictureUnits - 1) value.resize(kPictureUnits - 1);
  texts_[locale] = std::move(value);
}

bool SavedText::Take(const UniChar* locale, UniChar* out) const {
  auto it = texts_.find(locale);
  if (it == texts_.end()) return false;
  uniStrcpy(out, it->second.c_str());
  return true;
}

namespace {

bool IsHighSurrogate(UniChar c) { return c >= 0xD800 && c <= 0xDBFF; }

// Whether text begins with the n units of prefix.
bool StartsWith(const UniChar* text, const UniChar* prefix, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

class Bounded {
 public:
  explicit Bounded(UniChar* out) : out_(out) {}
  // Appends n units whole, or nothing and nothing after it.
  void Put(const UniChar* units, size_t n) {
    if (full_ || used_ + n > kPictureUnits - 1) {
      full_ = true;
      return;
    }
    for (size_t i = 0; i < n; ++i) out_[used_++] = units[i];
  }
  void Finish() { out_[used_] = 0; }

 private:
  UniChar* out_;
  size_t used_ = 0;
  bool full_ = false;
};

}  // namespace

void ReplacePictureSeparator(UniChar* out, const UniChar* picture, const UniChar* oldSeparator,
                             UniChar fixed, const UniChar* separator) {
  Bounded q(out);
  const UniChar oldFirst = oldSeparator != nullptr ? oldSeparator[0] : 0;
  const size_t oldLength = oldSeparator != nullptr ? uniStrlen(oldSeparator) : 0;
  const size_t separatorLength = uniStrlen(separator);
  const UniChar* p = picture;
  while (*p != 0) {
    if (*p == u'%') {
      // The conversion as the letter form reads it: flags below "A", an
      // optional E or O, then its letter.
      const UniChar* start = p++;
      while (*p != 0 && *p < u'A') ++p;
      if (*p == u'E' || *p == u'O') ++p;
      if (*p != 0) ++p;
      q.Put(start, static_cast<size_t>(p - start));
      continue;
    }
    // The old separator goes whole, once: a separator of several units
    // written again over itself leaves the picture as it was.
    if (oldLength > 1 && StartsWith(p, oldSeparator, oldLength)) {
      q.Put(separator, separatorLength);
      p += oldLength;
      continue;
    }
    if (*p == fixed || (oldFirst != 0 && *p == oldFirst)) {
      q.Put(separator, separatorLength);
      ++p;
      continue;
    }
    const size_t n = IsHighSurrogate(p[0]) && p[1] != 0 ? 2 : 1;
    q.Put(p, n);
    p += n;
  }
  q.Finish();
}

int WriteSeparatorAndPicture(const PictureWrite& how, const UniChar* name, LocaleObject locale,
                             HWIN page, UniChar* newPicture) {
  int failed = 0;
  UniChar picture[kPictureUnits];
  QueryFieldUcs(page, how.pictureField, picture);

  UniChar oldSeparator[kPictureUnits] = {0};
  UniChar* stored = nullptr;
  if (locale != nullptr && queryLocaleItem(locale, how.separatorItem, &stored) == kLocaleOk &&
      stored != nullptr) {
    uniStrncpy(oldSeparator, stored, kPictureUnits - 1);
    oldSeparator[kPictureUnits - 1] = 0;
    freeHostMemory(stored);
  }
  if (oldSeparator[0] != 0) how.savedSeparator->Save(name, oldSeparator);

  UniChar separator[kPictureUnits];
  QueryFieldUcs(page, how.separatorField, separator);
  if (setUserLocaleItem(name, how.separatorItem, kItemUcs, separator) != kLocaleOk) failed = 1;

  if (separator[0] == 0) how.savedPicture->Save(name, picture);
  if (separator[0] != 0 && oldSeparator[0] == 0) {
    // Only what was saved for this locale in this run; otherwise the field's
    // picture stands and only the usual separator is replaced.
    how.savedSeparator->Take(name, oldSeparator);
    how.savedPicture->Take(name, picture);
  }

  ReplacePictureSeparator(newPicture, picture, oldSeparator, how.fixed, separator);
  if (setUserLocaleItem(name, how.pictureItem, kItemUcs, newPicture) != kLocaleOk) failed = 1;
  return failed;
}

struct tm CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  struct tm t = *std::localtime(&now);
  return t;
}

struct tm FixedSampleTime() {
  struct tm t {};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  t.tm_isdst = -1;
  // Fills in the weekday, the day of the year and the zone.
  std::mktime(&t);
  return t;
}

size_t FormatSample(LocaleObject locale, const UniChar* format, const struct tm& time,
                    UniChar* out) {
  return formatLocaleTime(locale, out, kPictureUnits, format, &time);
}

void SetSampleText(HWIN page, uint32_t control, const UniChar* sample, bool align) {
  char text[256] = "";
  if (align) {
    BidiInfo info{1, 0, 0};
    ConvertFromUni(displayConverter, sample, text, sizeof text,
                   static_cast<int>(uniStrlen(sample)) + 1, ReorderFlag(), &info);
    hostSetItemAlignment(page, control, info.direction == 2 ? kAlignRight : kAlignLeft);
  } else {
    ConvertFromUni(displayConverter, sample, text, sizeof text,
                   static_cast<int>(uniStrlen(sample)) + 1, ReorderFlag(), nullptr);
  }
  hostSetItemText(page, control, text);
}
