// What the Date and Time pages share: the pictures they keep across an
// emptied separator, the separator replacement, and their samples.
#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <string>

#include "host/locale/locale.h"
#include "host/window/window.h"

// Pictures and separators are held in buffers of this many units.
constexpr size_t kPictureUnits = 256;

// One text kept for the rest of the run, for each user locale on its own:
// what was saved while one locale was open is never handed to another.
class SavedText {
 public:
  void Save(const UniChar* locale, const UniChar* text);
  // Copies the text saved for locale into out (kPictureUnits units); false,
  // and out untouched, when none was saved for it in this run.
  bool Take(const UniChar* locale, UniChar* out) const;

 private:
  std::map<std::u16string, std::u16string> texts_;
};

// The new picture: picture copied into out (kPictureUnits units, always
// terminated) with the whole of separator in place of every whole run of
// oldSeparator outside a conversion, and of every other unit that equals the
// first unit of oldSeparator or equals fixed. A "%" and the flags, modifier
// and letter behind it are copied as they are.
// What does not fit is left out at a whole piece (a unit, a separator, a
// conversion).
void ReplacePictureSeparator(UniChar* out, const UniChar* picture, const UniChar* oldSeparator,
                             UniChar fixed, const UniChar* separator);

// How a Date or Time page stores its separator and picture.
struct PictureWrite {
  int separatorItem;
  int pictureItem;
  uint32_t separatorField;
  uint32_t pictureField;
  UniChar fixed;  // the page's usual separator ("-", ":"), replaced in any case
  SavedText* savedSeparator;
  SavedText* savedPicture;
};
// Sets the separator item to the separator field, and the picture item to
// the picture field with the locale's old separator replaced by the new one
// (also into newPicture, kPictureUnits units). An emptied separator keeps
// the old separator and the picture for this locale; a separator typed
// again takes them back. 0 when both were set, 1 otherwise.
int WriteSeparatorAndPicture(const PictureWrite& how, const UniChar* name, LocaleObject locale,
                             HWIN page, UniChar* newPicture);

// The separator a typed picture shows: the text after its first conversion
// (with hourFirst, after its hour's if it has one) up to the next one, without
// the blanks and direction marks at its ends. Empty when the picture has no
// second conversion or nothing but blanks between them.
std::u16string SeparatorOfPicture(const UniChar* picture, bool hourFirst);
// The picture typed in the picture field is stored as it stands; its
// separator (SeparatorOfPicture) becomes the separator item and is written
// into newSeparator, unless the picture shows none or the old separator is
// part of what it shows (then newSeparator is empty). The picture goes into
// newPicture (kPictureUnits units). 0 when the sets succeeded, 1 otherwise.
int WriteTypedPicture(const PictureWrite& how, const UniChar* name, LocaleObject locale,
                      HWIN page, bool hourFirst, UniChar* newPicture);

// The date order of a picture by its first day, month and year conversions
// (0 month-day-year, 1 day-month-year, 2 year-month-day, 3 year-day-month),
// -1 when it lacks one of them or shows another order.
int DateOrderOfPicture(const char* picture);
// Whether the picture's year is the four-digit "%Y".
bool PictureHasLongYear(const char* picture);

// The local time now.
struct tm CurrentLocalTime();
// The fixed sample: 5 March 2026, 09:05:07 local time.
struct tm FixedSampleTime();

// The locale's format at time into out (kPictureUnits units); the number of
// units of the text.
size_t FormatSample(LocaleObject locale, const UniChar* format, const struct tm& time,
                    UniChar* out);
// Sets control's text to sample, converted with displayConverter into a
// 256-byte buffer. With align the conversion reports its direction and the
// control is right-aligned for a right-to-left result, left-aligned
// otherwise; without it the alignment stays.
void SetSampleText(HWIN page, uint32_t control, const UniChar* sample, bool align);
