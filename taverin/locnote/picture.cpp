/*
 * Rewrites or reads the separator of a date or time picture, stores both as user locale items, and
 * formats sample times. WriteSeparatorAndPicture lets the separator field decide and changes the
 * picture to match, while WriteTypedPicture lets the picture decide and derives the separator from
 * it. Both read the old separator from the opened locale before they set items by name, and keep
 * what an edit would lose in the SavedText maps under that name. The scans step over whole
 * conversions, so letters and flags inside one are not taken for a separator.
 */
#include "taverin/locnote/picture.h"

#include "taverin/common/globals.h"
#include "taverin/common/itemrules.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/page.h"
#include "taverin/shape/bidi.h"

void SavedText::Save(const UniChar* locale, const UniChar* text) {
  std::u16string value(text);
  // At most 255 units are kept, because Take copies without a limit into a buffer of kPictureUnits
  // and needs the last one for the terminator.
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
  // A text shorter than n ends the loop at its own terminator, which differs from the prefix unit
  // there, so nothing behind it is read.
  for (size_t i = 0; i < n; ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

class Bounded {
 public:
  explicit Bounded(UniChar* out) : out_(out) {}
  // Appends n units whole, or nothing and nothing after it.
  void Put(const UniChar* units, size_t n) {
    // One unit stays reserved for Finish: with 250 used, a piece of 6 is refused. The flag then
    // refuses shorter pieces too, so the result is a cut picture and not one with a gap in its
    // middle.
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
  // A null and an empty old separator both give 0 here, and then only the fixed unit is replaced.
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
      // A picture that ends inside a conversion leaves p on the terminator; the fragment is copied
      // and the loop ends.
      if (*p != 0) ++p;
      q.Put(start, static_cast<size_t>(p - start));
      continue;
    }
    // The old separator goes whole, once: a separator of several units
    // written again over itself leaves the picture as it was.
    if (oldLength > 1 && StartsWith(p, oldSeparator, oldLength)) {
      // With old ". " and new "/", "%d. %m. %Y" becomes "%d/%m/%Y". Were the single unit tested
      // first, the blank would stay behind as "%d/ %m/ %Y".
      q.Put(separator, separatorLength);
      p += oldLength;
      continue;
    }
    if (*p == fixed || (oldFirst != 0 && *p == oldFirst)) {
      q.Put(separator, separatorLength);
      ++p;
      continue;
    }
    // A surrogate pair is one piece, so a full buffer cannot split it. The test of p[1] keeps p
    // from stepping over the terminator.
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
  QueryFieldForItem(page, how.pictureField, how.pictureItem, picture);

  // The field already holds the new separator, so the old one has to come from the locale; without
  // a locale it stays empty.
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
  QueryFieldForItem(page, how.separatorField, how.separatorItem, separator);
  // A failure is only noted, so the picture is still written and newPicture still filled.
  if (setUserLocaleItem(name, how.separatorItem, kItemUcs, separator) != kLocaleOk) failed = 1;

  // This is the picture before the replacement below strips its separators, as in "%H:%M:%S"
  // becoming "%H%M%S".
  if (separator[0] == 0) how.savedPicture->Save(name, picture);
  // If ":" and "%H:%M:%S" were saved and "." is typed now, both are taken back and the result is
  // "%H.%M.%S". The stripped picture would have no place left to put the separator.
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

namespace {

bool IsBlankOrMark(UniChar c) {
  return c == u' ' || c == 0x00A0 || c == 0x202F || c == 0x2009 || c == 0x2007 ||
         c == kLeftToRightMark || c == kRightToLeftMark || c == kArabicLetterMark;
}

// The letter of the conversion that starts at picture[at] ("%" there),
// and where it ends; 0 for an unfinished one.
UniChar ConversionAt(const UniChar* picture, size_t at, size_t* end) {
  size_t i = at + 1;
  while (picture[i] != 0 && picture[i] < u'A') ++i;
  if (picture[i] == u'E' || picture[i] == u'O') ++i;
  *end = picture[i] != 0 ? i + 1 : i;
  return picture[i];
}

}  // namespace

std::u16string SeparatorOfPicture(const UniChar* picture, bool hourFirst) {
  size_t first = std::u16string::npos;
  for (size_t i = 0; picture[i] != 0; ++i) {
    if (picture[i] != u'%') continue;
    size_t end = 0;
    UniChar letter = ConversionAt(picture, i, &end);
    if (letter == 0) break;
    if (first == std::u16string::npos) first = i;
    // In "%p %I:%M" the first conversion is followed by a mere blank; starting from the hour finds
    // ":" instead. Without an hour, the first conversion stands.
    if (hourFirst && (letter == u'H' || letter == u'I')) {
      first = i;
      break;
    }
    // The loop's own step then lands just behind the conversion's letter.
    i = end - 1;
  }
  if (first == std::u16string::npos) return {};
  size_t start = 0;
  ConversionAt(picture, first, &start);
  size_t stop = start;
  while (picture[stop] != 0 && picture[stop] != u'%') ++stop;
  // Only a run that another conversion ends is between two of them.
  if (picture[stop] != u'%') return {};
  while (start < stop && IsBlankOrMark(picture[start])) ++start;
  while (stop > start && IsBlankOrMark(picture[stop - 1])) --stop;
  // For "%d. %m. %Y" the run ". " loses its blank and gives "."; blanks within a run stay.
  return std::u16string(picture + start, picture + stop);
}

int WriteTypedPicture(const PictureWrite& how, const UniChar* name, LocaleObject locale,
                      HWIN page, bool hourFirst, UniChar* newPicture) {
  int failed = 0;
  QueryFieldForItem(page, how.pictureField, how.pictureItem, newPicture);

  std::u16string oldSeparator;
  UniChar* stored = nullptr;
  if (locale != nullptr && queryLocaleItem(locale, how.separatorItem, &stored) == kLocaleOk &&
      stored != nullptr) {
    oldSeparator = stored;
    freeHostMemory(stored);
  }
  std::u16string separator = SeparatorOfPicture(newPicture, hourFirst);
  // What the rule of the separator item takes, as a typed one.
  UniChar value[kPictureUnits];
  uniStrncpy(value, separator.c_str(), kPictureUnits - 1);
  value[kPictureUnits - 1] = 0;
  // The cut comes before the comparison, so that what is compared is what would be stored.
  CutToItemRule(how.separatorItem, value);
  separator = value;
  // With old ":", a picture "%H::%M" shows "::", which contains it, and the item stays; "%H.%M"
  // shows "." and replaces it. A picture such as "%T" shows none and also leaves the item alone.
  const bool keeps = separator.empty() ||
                     (!oldSeparator.empty() && separator.find(oldSeparator) != std::u16string::npos);
  if (!keeps) {
    // Saved so that WriteSeparatorAndPicture can still take it back if the item is later empty.
    if (!oldSeparator.empty()) how.savedSeparator->Save(name, oldSeparator.c_str());
    if (setUserLocaleItem(name, how.separatorItem, kItemUcs, separator.c_str()) != kLocaleOk)
      failed = 1;
  }
  if (setUserLocaleItem(name, how.pictureItem, kItemUcs, newPicture) != kLocaleOk) failed = 1;
  return failed;
}

int DateOrderOfPicture(const char* picture) {
  // Each part gets its place when first met, and repeats are ignored: "%d.%m.%Y" gives day 0,
  // month 1, year 2, hence order 1.
  int day = -1, month = -1, year = -1, place = 0;
  for (size_t i = 0; picture[i] != '\0'; ++i) {
    if (picture[i] != '%') continue;
    // The unsigned comparison below keeps bytes above 0x7F from passing as flags where char is
    // signed.
    size_t j = i + 1;
    while (picture[j] != '\0' && static_cast<unsigned char>(picture[j]) < 'A') ++j;
    if (picture[j] == 'E' || picture[j] == 'O') ++j;
    switch (picture[j]) {
      case 'd': case 'e': if (day < 0) day = place++; break;
      case 'm': case 'b': case 'B': case 'h': if (month < 0) month = place++; break;
      case 'y': case 'Y': if (year < 0) year = place++; break;
      default: break;
    }
    // Without this stop, i would move past the terminator.
    if (picture[j] == '\0') break;
    i = j;
  }
  if (day < 0 || month < 0 || year < 0) return -1;
  if (month < day && day < year) return 0;
  if (day < month && month < year) return 1;
  if (year < month && month < day) return 2;
  if (year < day && day < month) return 3;
  return -1;
}

bool PictureHasLongYear(const char* picture) {
  // The first year conversion decides, so "%y %Y" is false, while "%EY" is true because the
  // modifier is skipped.
  for (size_t i = 0; picture[i] != '\0'; ++i) {
    if (picture[i] != '%') continue;
    size_t j = i + 1;
    while (picture[j] != '\0' && static_cast<unsigned char>(picture[j]) < 'A') ++j;
    if (picture[j] == 'E' || picture[j] == 'O') ++j;
    if (picture[j] == 'Y') return true;
    if (picture[j] == 'y') return false;
    if (picture[j] == '\0') break;
    i = j;
  }
  return false;
}

struct tm CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  // The result is copied at once because localtime returns storage that later calls may overwrite.
  struct tm t = *std::localtime(&now);
  return t;
}

struct tm FixedSampleTime() {
  struct tm t {};
  t.tm_year = 2026 - 1900;
  // Months count from 0, so 2 is March.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  // A negative value lets mktime work out whether daylight saving applies on that date.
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
    // Only this branch asks for the direction. In both, the length passed includes the terminator.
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
