/*
 * Generates a Java class with a locale's patterns, names and symbols, then compiles and packs it
 * as a jar of locale service providers. CreateProviderJar opens the locale, settles its name and
 * finds the JDK tools before it writes anything. WriteProviderSource builds the whole source in
 * memory, so the locale is closed before the disk work. That source is data made from the items,
 * followed by the constant text of kProviderClasses, which reads it. Compiling and packing run in
 * a temporary directory, and the finished jar replaces the old one last.
 */
#include "taverin/export/providerjar.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/export/java.h"
#include "taverin/export/outsideformats.h"

// The second column must match the nested classes in kProviderClasses: CreateProviderJar writes
// these names into the service entries, and the JVM loads the classes by them.
const ProviderService kProviderServices[5] = {
    {"java.text.spi.DecimalFormatSymbolsProvider", "Symbols"},
    {"java.text.spi.NumberFormatProvider", "Numbers"},
    {"java.text.spi.DateFormatProvider", "Dates"},
    {"java.text.spi.DateFormatSymbolsProvider", "Names"},
    {"java.util.spi.CalendarDataProvider", "Week"},
};

namespace {

std::string Quoted(const std::u16string& text) {
  std::string out = "\"";
  AppendUniEscapes(out, text.c_str());
  return out + "\"";
}

// Nothing is escaped here, so this overload is for language tags and their parts; item text goes
// through the UTF-16 one above.
std::string Quoted(const std::string& ascii) { return "\"" + ascii + "\""; }

// A char in the source as its number: a \u escape of a quote, a backslash
// or a line end would end the literal before the compiler reads it.
std::string CharLiteral(char16_t c) {
  // The longest result, "(char) 0xffff", takes 13 characters and the closing null, so 16 are
  // enough.
  char text[16];
  snprintf(text, sizeof text, "(char) 0x%x", static_cast<unsigned>(c));
  return text;
}

// A Java char is one UTF-16 unit. A character beyond U+FFFF takes two and fails the size test;
// half of such a pair fails the range test, and empty text fails as well.
bool OneChar(const std::u16string& text) {
  return text.size() == 1 && !(text[0] >= 0xD800 && text[0] <= 0xDFFF);
}

// The order counts: the editor's letters become CLDR's first, and JavaDateFormatPattern gets the
// CLDR form.
std::string JavaPattern(LocaleObject locale, int item) {
  return Quoted(JavaDateFormatPattern(CldrDatePattern(OutsideItem(locale, item))));
}

std::string StringArray(const std::vector<std::u16string>& values) {
  std::string out = "{";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + Quoted(values[i]);
  return out + "}";
}

// An item without text still takes its place as an empty string, so the later names keep their
// index.
std::vector<std::u16string> Items(LocaleObject locale, int first, int count) {
  std::vector<std::u16string> values;
  for (int i = 0; i < count; ++i) values.push_back(OutsideItem(locale, first + i));
  return values;
}

// Java's language tags are divided by hyphens: "de_DE" becomes "de-DE".
std::string Tag(const std::string& icu) {
  std::string tag = icu;
  for (char& c : tag)
    if (c == '_') c = '-';
  return tag;
}

std::string JavaLocale(const OutsideName& name) {
  // The Locale constructors take no script, so a name with one goes through its tag: sr_Latn_RS is
  // written as Locale.forLanguageTag("sr-Latn-RS").
  if (!name.script.empty()) return "Locale.forLanguageTag(" + Quoted(Tag(name.icu)) + ")";
  std::string out = "new Locale(" + Quoted(name.language) + ", " + Quoted(name.territory);
  if (!name.variant.empty()) out += ", " + Quoted(name.variant);
  return out + ")";
}

// The provider classes; the data above them differs from locale to locale.
constexpr char kProviderClasses[] = R"java(
  private Provider() {}

  static Locale[] locales() {
    return new Locale[] {LOCALE};
  }

  // Any spelling of the variant; extensions aside.
  static boolean ours(Locale locale) {
    return locale != null && LOCALE.getLanguage().equals(locale.getLanguage())
        && LOCALE.getScript().equals(locale.getScript())
        && LOCALE.getCountry().equals(locale.getCountry())
        && LOCALE.getVariant().equalsIgnoreCase(locale.getVariant());
  }

  static void check(Locale locale) {
    if (!ours(Objects.requireNonNull(locale))) throw new IllegalArgumentException(locale.toString());
  }

  // Java 15 and later keep a grouping separator of money of its own.
  static void monetaryGrouping(DecimalFormatSymbols symbols, char separator) {
    try {
      DecimalFormatSymbols.class.getMethod("setMonetaryGroupingSeparator", char.class)
          .invoke(symbols, separator);
    } catch (ReflectiveOperationException e) {
      // An older JVM groups money with the grouping separator.
    }
  }

  static String pattern(String[] patterns, int style) {
    if (style < DateFormat.FULL || style > DateFormat.SHORT)
      throw new IllegalArgumentException("style " + style);
    return patterns[style];
  }

  static String join(String date, String time) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < DATE_TIME.length(); ++i) {
      if (DATE_TIME.startsWith("{0}", i)) {
        out.append(time);
        i += 2;
      } else if (DATE_TIME.startsWith("{1}", i)) {
        out.append(date);
        i += 2;
      } else {
        out.append(DATE_TIME.charAt(i));
      }
    }
    return out.toString();
  }

  public static final class Symbols extends DecimalFormatSymbolsProvider {
    @Override
    public Locale[] getAvailableLocales() {
      return locales();
    }

    @Override
    public boolean isSupportedLocale(Locale locale) {
      return ours(locale);
    }

    @Override
    public DecimalFormatSymbols getInstance(Locale locale) {
      check(locale);
      return symbols();
    }
  }

  public static final class Numbers extends NumberFormatProvider {
    @Override
    public Locale[] getAvailableLocales() {
      return locales();
    }

    @Override
    public boolean isSupportedLocale(Locale locale) {
      return ours(locale);
    }

    @Override
    public NumberFormat getCurrencyInstance(Locale locale) {
      check(locale);
      return new DecimalFormat(CURRENCY, symbols());
    }

    @Override
    public NumberFormat getIntegerInstance(Locale locale) {
      check(locale);
      DecimalFormat format = new DecimalFormat(NUMBER, symbols());
      format.setMaximumFractionDigits(0);
      format.setDecimalSeparatorAlwaysShown(false);
      format.setParseIntegerOnly(true);
      format.setRoundingMode(RoundingMode.HALF_EVEN);
      return format;
    }

    @Override
    public NumberFormat getNumberInstance(Locale locale) {
      check(locale);
      return new DecimalFormat(NUMBER, symbols());
    }

    @Override
    public NumberFormat getPercentInstance(Locale locale) {
      check(locale);
      return new DecimalFormat(PERCENT, symbols());
    }
  }

  public static final class Dates extends DateFormatProvider {
    @Override
    public Locale[] getAvailableLocales() {
      return locales();
    }

    @Override
    public boolean isSupportedLocale(Locale locale) {
      return ours(locale);
    }

    @Override
    public DateFormat getTimeInstance(int style, Locale locale) {
      check(locale);
      return new SimpleDateFormat(pattern(TIME, style), locale);
    }

    @Override
    public DateFormat getDateInstance(int style, Locale locale) {
      check(locale);
      return new SimpleDateFormat(pattern(DATE, style), locale);
    }

    @Override
    public DateFormat getDateTimeInstance(int dateStyle, int timeStyle, Locale locale) {
      check(locale);
      return new SimpleDateFormat(join(pattern(DATE, dateStyle), pattern(TIME, timeStyle)), locale);
    }
  }

  public static final class Names extends DateFormatSymbolsProvider {
    @Override
    public Locale[] getAvailableLocales() {
      return locales();
    }

    @Override
    public boolean isSupportedLocale(Locale locale) {
      return ours(locale);
    }

    @Override
    public DateFormatSymbols getInstance(Locale locale) {
      check(locale);
      // The base's own names, in every form, where the locale keeps them.
      DateFormatSymbols symbols = new DateFormatSymbols(BASE);
      if (MONTHS != null) symbols.setMonths(MONTHS.clone());
      if (SHORT_MONTHS != null) symbols.setShortMonths(SHORT_MONTHS.clone());
      if (WEEKDAYS != null) symbols.setWeekdays(WEEKDAYS.clone());
      if (SHORT_WEEKDAYS != null) symbols.setShortWeekdays(SHORT_WEEKDAYS.clone());
      if (AM_PM != null) symbols.setAmPmStrings(AM_PM.clone());
      return symbols;
    }
  }

  public static final class Week extends CalendarDataProvider {
    @Override
    public Locale[] getAvailableLocales() {
      return locales();
    }

    @Override
    public boolean isSupportedLocale(Locale locale) {
      return ours(locale);
    }

    @Override
    public int getFirstDayOfWeek(Locale locale) {
      check(locale);
      return FIRST_DAY;
    }

    @Override
    public int getMinimalDaysInFirstWeek(Locale locale) {
      check(locale);
      return MINIMAL_DAYS;
    }
  }
}
)java";

// The return value is CreateProviderJar's own failure code, so a caller can record the reason and
// leave in one statement.
int Fail(JarExport* result, JarResult why) {
  result->result = why;
  return 1;
}

// A JDK tool with its arguments, its messages into result; Done, or why it
// failed.
JarResult Run(const std::vector<std::string>& args, const std::string& dir, JarExport* result) {
  // Both tools use the same two file names in turn. That works because the runs follow each other
  // and the files are read and deleted before this returns.
  const std::string outPath = dir + "/.tool-out", errPath = dir + "/.tool-err";
  int status = -1;
  uint32_t rc = hostRunProgram(args, outPath.c_str(), errPath.c_str(), &status);
  // Appended, not assigned, so that jar's messages follow javac's; within one run the standard
  // output comes before the errors.
  result->output += hostReadWholeFile(outPath) + hostReadWholeFile(errPath);
  hostDeleteFile(outPath.c_str());
  hostDeleteFile(errPath.c_str());
  // rc tells whether the program could be run at all, status how it ended. rc is tested first,
  // because without a run status may still be the -1 from above.
  if (rc != 0) return JarResult::NoJdk;
  if (status != 0) {
    result->status = status;
    return JarResult::CompileFailed;
  }
  return JarResult::Done;
}

}  // namespace

std::string ProviderPackage(const OutsideName& name) {
  std::string package = "taverin.locale.";
  // Only A to Z are lowered, by arithmetic, so the process's C locale has no influence. An
  // underscore stays, as Java allows it in a package name. The source directory, the class path
  // and the service entries all build on this one result and so agree.
  for (char c : name.icu) package += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return package;
}

// The caller keeps ownership of locale; only the base opened here is closed here. notes may be
// null, and then the remarks are dropped while the source stays the same.
std::string WriteProviderSource(LocaleObject locale, const OutsideName& name,
                                std::vector<std::string>* notes) {
  auto note = [notes](const std::string& line) {
    if (notes) notes->push_back(line);
  };
  // May be nullptr. EditedNamesOf then reports each group as changed, so all names are written
  // out.
  LocaleObject base = OpenBaseLocale(locale);

  std::string s;
  s += "// The locale " + name.name + " (made from " + name.base +
       ") of the locale editor for programs on a JVM\n"
       "// run with -Djava.locale.providers=SPI,CLDR,COMPAT. Made again by each export.\n";
  s += "package " + ProviderPackage(name) + ";\n\n";
  for (const char* import :
       {"java.math.RoundingMode", "java.text.DateFormat", "java.text.DateFormatSymbols",
        "java.text.DecimalFormat", "java.text.DecimalFormatSymbols", "java.text.NumberFormat",
        "java.text.SimpleDateFormat", "java.text.spi.DateFormatProvider",
        "java.text.spi.DateFormatSymbolsProvider", "java.text.spi.DecimalFormatSymbolsProvider",
        "java.text.spi.NumberFormatProvider", "java.util.Locale", "java.util.Objects",
        "java.util.spi.CalendarDataProvider"})
    s += std::string("import ") + import + ";\n";
  s += "\npublic final class Provider {\n";
  s += "  static final Locale LOCALE = " + JavaLocale(name) + ";\n";
  // BASE is where the Java code starts its symbols and date names from; what the lines below don't
  // set keeps the base's value.
  s += "  static final Locale BASE = Locale.forLanguageTag(" + Quoted(Tag(name.baseIcu)) + ");\n";

  s += "  static final String[] TIME = {";
  // pattern() in the Java code indexes these arrays with the style, and DateFormat counts FULL 0,
  // LONG 1, MEDIUM 2, SHORT 3. A changed order would compile and give wrong formats.
  for (int i = 0; i < 4; ++i) s += (i ? ", " : "") + JavaPattern(locale, kDateTimePatternItems[i]);
  s += "};\n  static final String[] DATE = {";
  for (int i = 4; i < 8; ++i) s += (i > 4 ? ", " : "") + JavaPattern(locale, kDateTimePatternItems[i]);
  // join() in the Java code puts the time for {0} and the date for {1}: "{1}, {0}" with "d.M.yy"
  // and "H:mm" gives "d.M.yy, H:mm". CldrDatePattern leaves the placeholders alone, as they hold
  // none of its letters.
  s += "};\n  static final String DATE_TIME = " + JavaPattern(locale, JavaDateTimePattern) + ";\n";

  // java.text holds one character for each symbol.
  const std::u16string minus = OutsideItem(locale, NegativeSign);
  // A plain "-" in a pattern stands for the minus sign of the symbols, which symbols() sets
  // further down when the item is one character.
  std::u16string sign = u"-";
  if (!OneChar(minus)) {
    sign = u"'";
    // Within a quoted literal an apostrophe is written twice, or it would end the literal: the
    // item o' becomes 'o'''.
    for (char16_t c : minus) sign += c == u'\'' ? std::u16string(u"''") : std::u16string(1, c);
    sign += u"'";
    note("negative sign (item 93): \"" + OutsideUtf8(minus) +
         "\" is not one character; it is written into the patterns as text");
  }
  // With sizes 3 and 2 the note reads "3;2" and the pattern gets groups of 3 only. No grouping
  // gives 0 for both sizes, so it brings no note.
  const GroupSizes groups = GroupSizesOf(locale);
  if (groups.secondary != groups.primary)
    note("grouping (items 68, 69): " + std::to_string(groups.primary) + ";" +
         std::to_string(groups.secondary) +
         " has no DecimalFormat form; Java groups every " + std::to_string(groups.primary) +
         " digits");
  const OutsidePatterns patterns = BuildOutsidePatterns(locale, false, sign);
  s += "  static final String NUMBER = " + Quoted(patterns.number) + ";\n";
  s += "  static final String CURRENCY = " + Quoted(patterns.currency) + ";\n";
  // Taken as it stands: unlike the two patterns before it, this item already holds a finished
  // pattern and needs no template.
  s += "  static final String PERCENT = " + Quoted(OutsideItem(locale, PercentPattern)) + ";\n";

  const EditedNames edited = EditedNamesOf(locale, base);
  // A group that isn't written becomes null instead of being left out, because the Java code names
  // each field and tests it for null before it sets the names.
  auto names = [&](const char* field, bool write, std::vector<std::u16string> values) {
    s += std::string("  static final String[] ") + field + " = " +
         (write ? StringArray(values) : std::string("null")) + ";\n";
  };
  std::vector<std::u16string> months = Items(locale, MonthName, 12), shortMonths =
                                                                         Items(locale, AbbreviatedMonthName, 12);
  // Java's month arrays have 13 places, the last for calendars with a thirteenth month, so an
  // empty name fills it.
  months.push_back(u"");
  shortMonths.push_back(u"");
  // Java reads weekday names by the Calendar constants, 1 for Sunday to 7 for Saturday. Place 0 is
  // a filler, and DayName + i lands in place i + 1.
  std::vector<std::u16string> days{u""}, shortDays{u""};
  for (int i = 0; i < 7; ++i) {
    days.push_back(OutsideItem(locale, DayName + i));
    shortDays.push_back(OutsideItem(locale, AbbreviatedDayName + i));
  }
  names("MONTHS", edited.months, months);
  names("SHORT_MONTHS", edited.monthAbbreviations, shortMonths);
  names("WEEKDAYS", edited.days, days);
  names("SHORT_WEEKDAYS", edited.dayAbbreviations, shortDays);
  // Java reads place 0 for the morning and 1 for the afternoon, so the item at AmMarker comes
  // first.
  names("AM_PM", edited.amPm, Items(locale, AmMarker, 2));
  s += "  static final int FIRST_DAY = " +
       std::to_string(JavaFirstDayOfWeek(OutsideNumber(locale, FirstDayOfWeek))) + ";\n";
  // Java states the rule for week 1 as the least number of days it must have in the new year: 1
  // for the week of January 1, 4 for the ISO rule, 7 for the first full week. The item's code has
  // to be converted to that.
  s += "  static final int MINIMAL_DAYS = " +
       std::to_string(JavaMinimalDays(OutsideNumber(locale, FirstWeekOfYear))) + ";\n\n";

  // The generated method makes a new object at each call. DecimalFormatSymbols can be changed, and
  // Symbols.getInstance hands it straight to the program, so a shared one would carry one caller's
  // changes to others.
  s += "  static DecimalFormatSymbols symbols() {\n"
       "    DecimalFormatSymbols symbols = new DecimalFormatSymbols(BASE);\n";
  struct Symbol {
    int item;
    // The text stops just before the character, and the loop adds the literal and the closing
    // ");". So the character must be the last argument, as it is for monetaryGrouping too.
    const char* call;  // what takes the character
    const char* what;
  };
  const Symbol chars[] = {
      {DecimalSeparator, "symbols.setDecimalSeparator(", "decimal separator"},
      {NumberThousandsSeparator, "symbols.setGroupingSeparator(", "thousands separator"},
      {MonetaryDecimalSeparator, "symbols.setMonetaryDecimalSeparator(",
       "decimal separator of money"},
      {MonetaryThousandsSeparator, "monetaryGrouping(symbols, ", "thousands separator of money"},
      {PercentSign, "symbols.setPercent(", "percent sign"},
  };
  for (const Symbol& symbol : chars) {
    const std::u16string value = OutsideItem(locale, symbol.item);
    // A full stop as decimal separator gives symbols.setDecimalSeparator((char) 0x2e); as the
    // generated line. Without exactly one character no line is written, and the symbol from BASE
    // stays.
    if (OneChar(value)) {
      s += std::string("    ") + symbol.call + CharLiteral(value[0]) + ");\n";
    } else {
      note(std::string(symbol.what) + " (item " + std::to_string(symbol.item) + "): \"" +
           OutsideUtf8(value) + "\" is not one character; Java keeps the base's");
    }
  }
  // No note in the other case: it was made above, where the sign went into the patterns as text.
  if (OneChar(minus)) s += "    symbols.setMinusSign(" + CharLiteral(minus[0]) + ");\n";
  const std::u16string digits = OutsideItem(locale, LocaleDigits);
  // Java keeps the zero only and counts the other nine digits up from it, so the first character
  // of the item is enough. Digits beyond U+FFFF begin with half a pair, fail OneChar and leave the
  // base's zero.
  if (!digits.empty() && OneChar(digits.substr(0, 1)))
    s += "    symbols.setZeroDigit(" + CharLiteral(digits[0]) + ");\n";
  // The exponent separator is a string in Java, so it may have more than one character and needs
  // no OneChar test.
  s += "    symbols.setExponentSeparator(" + Quoted(OutsideItem(locale, ExponentSymbol)) + ");\n";
  // The code first: setting it sets the currency, and with it the symbol.
  const std::u16string code = OutsideItem(locale, IntlCurrencySymbol);
  // Without a code the line is left out and the currency of BASE stays.
  if (!code.empty())
    s += "    symbols.setInternationalCurrencySymbol(" + Quoted(code) + ");\n";
  s += "    symbols.setCurrencySymbol(" + Quoted(OutsideItem(locale, CurrencySymbol)) + ");\n";
  s += "    return symbols;\n  }\n";
  // This text ends with the brace that closes Provider, so nothing may follow it. It uses the
  // fields written above and symbols() by name; a field renamed or dropped there shows up only
  // when javac runs.
  s += kProviderClasses;
  // The only exit of the function: a return added further up would have to close the base as well.
  if (base) closeLocale(base);
  return s;
}

// name may be null, which counts as "", and so may result. name must not point into *result, which
// is cleared before name is read.
int CreateProviderJar(const char* name, JarExport* result) {
  JarExport local;
  if (!result) result = &local;
  *result = JarExport{};
  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0) return Fail(result, JarResult::NoLocale);
  if (!OutsideNameOf(locale, &result->name)) {
    // The name asked for is filled in, so that the caller can still say which locale was refused.
    if (result->name.name.empty()) result->name.name = name ? name : "";
    closeLocale(locale);
    return Fail(result, JarResult::BadName);
  }
  // Looked up before the first write, so a machine without a JDK gets no source or directories
  // from this call.
  const std::string javac = hostFindProgram("javac"), jar = hostFindProgram("jar");
  if (javac.empty() || jar.empty()) {
    closeLocale(locale);
    return Fail(result, JarResult::NoJdk);
  }
  const std::string source = WriteProviderSource(locale, result->name, &result->notes);
  // From here on only strings are used, so the exits below have no locale to close.
  closeLocale(locale);

  const std::string package = ProviderPackage(result->name);
  const std::string java = hostRoot() + "/java";
  // The package with its dots is a single directory name here. javac gets the file by its full
  // path, so the source needs no directory for each part of the package.
  const std::string sourceDir = java + "/src/" + package;
  result->sourcePath = sourceDir + "/Provider.java";
  result->jarPath = java + "/" + result->name.name + ".jar";
  // This and the paths are filled in before the first write, so a caller has them after a failed
  // build too.
  result->locale = JavaLocale(result->name);
  result->options = "-Djava.locale.providers=SPI,CLDR,COMPAT -cp " + result->jarPath;
  if (hostMakeDirs(sourceDir.c_str()) != 0 ||
      hostReplaceFile(result->sourcePath.c_str(), source.data(), source.size()) != 0)
    return Fail(result, JarResult::WriteFailed);

  // Compiled and packed beside the jar in place, which is replaced only by
  // a whole new one. A run killed meanwhile left its directory.
  hostRemoveLeftovers(java.c_str(), ".jar.");
  std::string building;
  // The prefix must be the one given to hostRemoveLeftovers, or the directories of killed runs
  // would pile up.
  if (hostCreateTempDir(java.c_str(), ".jar.", &building) != 0)
    return Fail(result, JarResult::WriteFailed);
  // Once the directory exists, a failure has to leave through this and not through Fail alone, or
  // the directory would stay behind.
  auto fail = [&](JarResult why) {
    hostRemoveTree(building.c_str());
    return Fail(result, why);
  };
  const std::string classes = building + "/classes";
  const std::string services = classes + "/META-INF/services";
  // No other step makes the classes directory, so this must come before javac, which gets it as
  // its target.
  if (hostMakeDirs(services.c_str()) != 0) return fail(JarResult::WriteFailed);
  JarResult ran = Run({javac, "-nowarn", "-d", classes, result->sourcePath}, building, result);
  if (ran != JarResult::Done) return fail(ran);
  std::string compiled = classes + "/";
  // javac makes one directory for each part of the package: taverin.locale.de_de is looked for in
  // taverin/locale/de_de.
  for (char c : package) compiled += c == '.' ? '/' : c;
  if (!hostFileExists((compiled + "/Provider.class").c_str()))
    return fail(JarResult::CompileFailed);
  for (const ProviderService& service : kProviderServices) {
    // The JVM expects the binary name, with '$' before a nested class: the file
    // java.text.spi.DateFormatProvider holds "taverin.locale.de_de.Provider$Dates".
    const std::string entry = package + ".Provider$" + service.nested + "\n";
    const std::string path = services + "/" + service.service;
    if (hostReplaceFile(path.c_str(), entry.data(), entry.size()) != 0)
      return fail(JarResult::WriteFailed);
  }
  // Kept beside the classes directory and not in it, so that jar doesn't find its own output among
  // the files to pack.
  const std::string packed = building + "/providers.jar";
  // With -C the entries are relative to classes, which puts META-INF at the root of the jar, where
  // the JVM looks for it.
  ran = Run({jar, "cf", packed, "-C", classes, "."}, building, result);
  if (ran != JarResult::Done) return fail(ran);
  bool ok = false;
  const std::string bytes = hostReadWholeFile(packed, &ok);
  // An unreadable or empty file counts as a failed tool even after exit status 0, so it can't take
  // the place of a good jar.
  if (!ok || bytes.empty()) return fail(JarResult::CompileFailed);
  if (hostReplaceFile(result->jarPath.c_str(), bytes.data(), bytes.size()) != 0)
    return fail(JarResult::WriteFailed);
  hostRemoveTree(building.c_str());
  // result->result is still the Done it was given at the start; only Fail changes it.
  return 0;
}

const char* JarResultText(JarResult result) {
  // Without a default a compiler can warn when a new JarResult has no text. The empty string after
  // the switch is for a value outside the enum.
  switch (result) {
    case JarResult::Done: return "packed";
    case JarResult::BadName:
      return "the locale needs a name of ASCII letters and digits, or language_COUNTRY, "
             "and a base with a language and a country";
    case JarResult::NoLocale: return "the locale cannot be opened";
    case JarResult::NoJdk:
      return "javac and jar were not found on PATH; install the Debian package "
             "openjdk-17-jdk-headless";
    case JarResult::WriteFailed: return "the jar cannot be written below the host root";
    case JarResult::CompileFailed:
      return "javac or jar failed; the jar made before is unchanged";
  }
  return "";
}
