// A program on the JVM: prints for the Locale of its arguments the lines of
// icu_probe.cpp, then String.format's grouping of a number.
import java.text.DateFormat;
import java.text.NumberFormat;
import java.util.Calendar;
import java.util.GregorianCalendar;
import java.util.Locale;
import java.util.TimeZone;

public class Probe {
  public static void main(String[] args) {
    Locale locale = new Locale(args[0], args[1], args.length > 2 ? args[2] : "");
    TimeZone gmt = TimeZone.getTimeZone("GMT");
    TimeZone.setDefault(gmt);
    NumberFormat money = NumberFormat.getCurrencyInstance(locale);
    System.out.println(NumberFormat.getNumberInstance(locale).format(1234567.891));
    System.out.println(money.format(1000.11));
    System.out.println(money.format(-1000.11));
    Calendar calendar = new GregorianCalendar(gmt);
    calendar.clear();
    calendar.set(2026, Calendar.MARCH, 5, 9, 5, 7);
    DateFormat[] formats = {
      DateFormat.getDateInstance(DateFormat.SHORT, locale),
      DateFormat.getDateInstance(DateFormat.FULL, locale),
      DateFormat.getTimeInstance(DateFormat.SHORT, locale),
      DateFormat.getTimeInstance(DateFormat.MEDIUM, locale),
    };
    for (DateFormat format : formats) {
      format.setTimeZone(gmt);
      System.out.println(format.format(calendar.getTime()));
    }
    System.out.println(Calendar.getInstance(locale).getFirstDayOfWeek());
    System.out.println(String.format(locale, "%,.3f", 1234567.891));
  }
}
