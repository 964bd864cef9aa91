// A program on the system's ICU, as any program linked to libicu is: prints
// for the locale of its argument a number, an amount both ways, 5 March
// 2026 09:05:07 UTC in the SHORT and FULL date and the SHORT and MEDIUM
// time, and the first day of the week. It reads the bundles of ICU_DATA as
// ICU does; nothing here is the editor's.
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

void Print(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  printf("%s\n", out.c_str());
}

void Number(icu::NumberFormat* format, double value) {
  icu::UnicodeString text;
  if (format) format->format(value, text);
  Print(format ? text : icu::UnicodeString(u"<none>"));
}

void Date(icu::DateFormat* format, UDate when) {
  icu::UnicodeString text;
  if (format) {
    format->setTimeZone(*icu::TimeZone::getGMT());
    format->format(when, text);
  }
  Print(format ? text : icu::UnicodeString(u"<none>"));
  delete format;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const icu::Locale locale(argv[1]);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> number(icu::NumberFormat::createInstance(locale, status));
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> money(
      icu::NumberFormat::createCurrencyInstance(locale, status));
  Number(number.get(), 1234567.891);
  Number(money.get(), 1000.11);
  Number(money.get(), -1000.11);

  status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
  calendar.set(2026, UCAL_MARCH, 5, 9, 5, 7);
  const UDate when = calendar.getTime(status);
  Date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale), when);
  Date(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale), when);
  Date(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale), when);
  Date(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale), when);

  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> own(icu::Calendar::createInstance(locale, status));
  printf("%d\n", own ? static_cast<int>(own->getFirstDayOfWeek(status)) : 0);
  return U_SUCCESS(status) ? 0 : 1;
}
