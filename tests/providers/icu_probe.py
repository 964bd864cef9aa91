# PyICU, as a Python program on the system's ICU sees a locale: the lines
# of icu_probe.cpp, for the locale of its argument.
import sys

import icu


def main():
    locale = icu.Locale(sys.argv[1])
    gmt = icu.TimeZone.getGMT()
    number = icu.NumberFormat.createInstance(locale)
    money = icu.NumberFormat.createCurrencyInstance(locale)
    lines = [number.format(1234567.891), money.format(1000.11), money.format(-1000.11)]
    calendar = icu.GregorianCalendar(gmt)
    calendar.set(2026, icu.Calendar.MARCH, 5, 9, 5, 7)
    when = calendar.getTime()
    for make, style in ((icu.DateFormat.createDateInstance, icu.DateFormat.SHORT),
                        (icu.DateFormat.createDateInstance, icu.DateFormat.FULL),
                        (icu.DateFormat.createTimeInstance, icu.DateFormat.SHORT),
                        (icu.DateFormat.createTimeInstance, icu.DateFormat.MEDIUM)):
        format = make(style, locale)
        format.setTimeZone(gmt)
        lines.append(format.format(when))
    lines.append(str(icu.Calendar.createInstance(locale).getFirstDayOfWeek()))
    sys.stdout.write("".join(line + "\n" for line in lines))


main()
