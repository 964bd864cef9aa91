// LocaleElements sources: the parts both layouts share (number patterns,
// week rules, locating classes.zip, writing and compiling) and the
// ListResourceBundle layout of JDK 1.1.6.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/convert/convert.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/export/java.h"
#include "taverin/export/report.h"
#include "taverin/common/templates.h"

namespace {

// The size of prepareTemplate's conversion buffer, in UniChar units; the same number is given to
// ConvertToUni as the limit, so the two must stay equal.
constexpr int kTemplateUnits = 1024;
// A fraction longer than this cannot fit the pattern buffers of the format.
constexpr int kMaxFractionDigits = 1000;

// A failed query reads as 0, which callers cannot tell from a stored 0. It then selects entry 0 of
// a template table, no fraction digits, or Monday as the first day of the week.
int32_t queryNumber(LocaleObject locale, int item) {
  int32_t value = 0;
  if (queryLocaleValue(locale, item, &value) != kLocaleOk) value = 0;
  return value;
}

// The host allocates the value; it is copied into the string and released here, even when the
// query reports an error but still set the pointer. A failed query gives an empty string.
std::u16string queryString(LocaleObject locale, int item) {
  UniChar* value = nullptr;
  std::u16string s;
  if (queryLocaleItem(locale, item, &value) == kLocaleOk && value) s = value;
  if (value) freeHostMemory(value);
  return s;
}

// Entry index of table, or entry 0 when the item is outside it.
std::u16string prepareTemplate(const char* const* table, int count, int32_t index) {
  const char* tmpl = table[(index >= 0 && index < count) ? index : 0];
  UniChar converted[kTemplateUnits] = {};
  // The length counts the terminating NUL, so the converted text ends itself. The conversion uses
  // the global displayConverter, which ExportJavaClass renews before a command-line run gets here.
  int rc = ConvertToUni(displayConverter, converted, tmpl, kTemplateUnits,
                        static_cast<int>(strlen(tmpl)) + 1, ReorderFlag());
  std::u16string t;
  if (rc == 0 && converted[0]) {
    // Ends the buffer by force, so that the assignment below stops inside it even when the
    // conversion filled every unit.
    converted[kTemplateUnits - 1] = 0;
    t = converted;
  } else {
    for (const char* p = tmpl; *p; ++p) t += static_cast<char16_t>(*p);  // templates are ASCII
  }
  // Turns the template's sample digits into DecimalFormat placeholders: each 1 and the first two
  // zeros become optional digits, later zeros stay mandatory. A template "1y000x" would become
  // "#y##0x", and with two decimals "#,##0.##" once the letters are replaced.
  int zeros = 0;
  for (char16_t& c : t) {
    if (c == u'1') c = u'#';
    else if (c == u'0' && zeros < 2) {
      c = u'#';
      ++zeros;
    }
  }
  return t;
}

// The counts become string lengths through a cast to size_t, where a negative number would turn
// into a huge one. So -1 gives 0 and 5000 gives 1000.
int clampCount(int32_t n) { return n < 0 ? 0 : (n > kMaxFractionDigits ? kMaxFractionDigits : n); }

// A symbol that holds characters DecimalFormat reads as pattern syntax is
// quoted, so that it stays a literal prefix or suffix.
std::u16string patternLiteral(const std::u16string& symbol) {
  bool special = false;
  for (char16_t c : symbol)
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'#' || c == u';' ||
        c == u'%' || c == u'\'' || c == 0x2030 || c == 0x00A4)
      special = true;
  // "kr" comes back as it is, while "kr." becomes "'kr.'", because a bare dot would be taken for
  // the decimal point of the pattern.
  if (!special) return symbol;
  std::u16string q = u"'";
  for (char16_t c : symbol) {
    // Inside a quoted part of a pattern, a literal apostrophe is written twice.
    if (c == u'\'') q += u'\'';
    q += c;
  }
  return q + u"'";
}

void appendEscaped(std::string& text, const std::u16string& s) { AppendUniEscapes(text, s.c_str()); }

// The result keeps its trailing slash, so callers append a name directly; a bare file name gives
// "./".
std::string dirOf(const std::string& file) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

// LIB is a ';' list; between POSIX paths ':' separates too, but not the
// colon of a drive letter ("C:\JAVA\LIB").
std::vector<std::string> splitLib(const std::string& lib) {
  std::vector<std::string> dirs;
  std::string cur;
  for (char c : lib) {
    // A colon after exactly one letter belongs to the entry, any other colon ends it:
    // "C:\JAVA\LIB;/opt/a:/opt/b" gives three directories. Empty entries are dropped. The cast is
    // needed because isalpha is undefined for negative char values.
    if (c == ';' || (c == ':' && !(cur.size() == 1 && isalpha(static_cast<unsigned char>(cur[0]))))) {
      if (!cur.empty()) dirs.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) dirs.push_back(cur);
  return dirs;
}

}  // namespace

// Since '/' and '.' are refused, an accepted name cannot lead the source path out of its
// directory. Null is refused, but an empty name passes.
bool IsJavaLocaleName(const char* name) {
  if (!name) return false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

int JavaFirstDayOfWeek(int32_t item81) {
  // Item 81 counts from Monday as 0, Java from Sunday as 1: 0 gives 2 (Monday) and 6 gives 1
  // (Sunday). The sum is made in 64 bits so that the largest int32_t does not overflow.
  int64_t d = (static_cast<int64_t>(item81) + 1) % 7;
  // The remainder takes the sign of the dividend in C++, so a negative item is brought back into 0
  // to 6 first: -2 gives -1, then 6, and the result is 7.
  if (d < 0) d += 7;
  return static_cast<int>(d) + 1;
}

// 2 stands for a first week of at least four days, 1 for a full week. Other values, including the
// 0 of a failed query, let the week that holds January 1 count as the first.
int JavaMinimalDays(int32_t item82) {
  if (item82 == 2) return 4;
  if (item82 == 1) return 7;
  return 1;
}

// conv may be null: the sign and the symbol are then empty and currency amounts get no fraction
// digits. The texts are copied into the patterns, so the caller may free conv afterwards.
void BuildJavaNumberPatterns(LocaleObject locale, const LocaleConventions* conv,
                             JavaNumberPatterns* out) {
  std::u16string negSign = conv && conv->negativeSign ? conv->negativeSign : u"";
  std::u16string curSym = patternLiteral(conv && conv->currencySymbol ? conv->currencySymbol : u"");
  int monDigits = clampCount(conv ? conv->fracDigits : 0);
  int numDigits = clampCount(queryNumber(locale, NumberDecimals));

  *out = JavaNumberPatterns{};
  std::u16string t =
      prepareTemplate(decimalFormats, kDecimalFormatCount, queryNumber(locale, NegativeNumberFormat));
  // One template yields both number patterns. In the templates x stands for the fraction, y for
  // the grouping mark, s for the sign and c for the currency symbol; the sign goes into the
  // negative pattern only.
  for (char16_t c : t) {
    if (c == u'x') {
      // Number fractions use '#', so trailing zeros are dropped, while the currency fraction below
      // uses '0' and keeps them: with two digits, 1.5 shows as 1.5 and as 1.50.
      std::u16string f = u"." + std::u16string(static_cast<size_t>(numDigits), u'#');
      out->positiveNumber += f;
      out->negativeNumber += f;
    } else if (c == u'y') {
      // A pattern always writes ',' for grouping and '.' for the decimal point; the locale's own
      // characters reach Java through the NumberElements entry.
      out->positiveNumber += u',';
      out->negativeNumber += u',';
    } else if (c == u's') {
      out->negativeNumber += negSign;
    } else {
      out->positiveNumber += c;
      out->negativeNumber += c;
    }
  }

  std::u16string fraction = u"." + std::u16string(static_cast<size_t>(monDigits), u'0');
  t = prepareTemplate(currencyFormats, kCurrencyFormatCount, queryNumber(locale, CurrencyFormat));
  for (char16_t c : t) {
    if (c == u'x') out->positiveCurrency += fraction;
    else if (c == u'y') out->positiveCurrency += u',';
    else if (c == u'c') out->positiveCurrency += curSym;
    else out->positiveCurrency += c;
  }
  // Negative amounts have a template of their own, because the sign, the symbol and marks such as
  // parentheses can stand in places that cannot be derived from the positive form.
  t = prepareTemplate(negcurrencyFormats, kNegCurrencyFormatCount,
                      queryNumber(locale, NegativeCurrencyFormat));
  for (char16_t c : t) {
    if (c == u'x') out->negativeCurrency += fraction;
    else if (c == u'y') out->negativeCurrency += u',';
    else if (c == u's') out->negativeCurrency += negSign;
    else if (c == u'c') out->negativeCurrency += curSym;
    else out->negativeCurrency += c;
  }
}

// The current directory wins over LIB, and within LIB the first directory that holds the file
// wins. An empty result means not found, also when LIB is not set.
std::string FindClassesZipDir() {
  if (hostFileExists("classes.zip")) return dirOf(hostFullPath("classes.zip"));
  const char* lib = hostGetEnv("LIB");
  if (!lib) return {};
  for (const std::string& dir : splitLib(lib)) {
    std::string candidate = dir + "/classes.zip";
    if (hostFileExists(candidate.c_str())) return dirOf(hostFullPath(candidate.c_str()));
  }
  return {};
}

// The name, classes.zip and the locale are checked before anything is written, so these failures
// leave the disk as it was. The report is cleared first, so that what LastExportReport returns
// afterwards describes this run.
int GenerateJavaLocale(const char* givenName, JavaSourceBuilder build) {
  ClearExportReport();
  // The name becomes a class name and part of a path.
  if (!givenName || !IsJavaLocaleName(givenName))
    return ExportFailed(1, ExportCause::BadName, ShownLocaleName(givenName),
                        "a Java class name may hold only ASCII letters, digits and \"_\"");
  std::string base = FindClassesZipDir();
  if (base.empty())
    return ExportFailed(1, ExportCause::NoFile, "classes.zip",
                        "not found in the current folder nor in the folders LIB names");

  LocaleObject locale = nullptr;
  if (openLocale(givenName, &locale) != kLocaleOk || !locale)
    return ExportFailed(1, ExportCause::NoLocale, givenName, "the locale cannot be opened");

  // The locale's own spelling of its name, when it designates the same locale.
  std::string name = givenName;
  std::string own;
  // Escaping comes before the check: a name with characters outside ASCII then holds backslashes,
  // fails IsJavaLocaleName, and the given spelling stays.
  AppendUniEscapes(own, queryString(locale, LocaleName).c_str());
  if (!own.empty() && IsJavaLocaleName(own.c_str()) &&
      localeItemTable.localeIdOfName(own.c_str()) == localeItemTable.localeIdOfName(givenName))
    name = own;

  std::string text;
  text.reserve(16384);
  // The builder gets the same name that forms the file name below, as javac demands that a public
  // class sits in a file named after it. The whole text is made in memory, so the locale can be
  // closed before any file work.
  build(locale, name, text);
  closeLocale(locale);

  std::string dir = base + "java";
  // The directories follow the package java.text.resources and are made from the top down. Their
  // results are not tested: a directory that is missing afterwards shows up as a failed write of
  // the source.
  hostMakeDir(dir.c_str());
  dir += "/text";
  hostMakeDir(dir.c_str());
  dir += "/resources";
  hostMakeDir(dir.c_str());
  std::string source = dir + "/LocaleElements_" + name + ".java";

  // Written beside and renamed over the old source: a run killed while it
  // writes leaves the old source, never a cut one.
  if (hostReplaceFile(source.c_str(), text.data(), text.size()) != kKernelOk)
    return ExportFailed(1, ExportCause::WriteFailed, hostFullPath(source.c_str()),
                        "the source cannot be written there");
  source = hostPath(source.c_str());

  // The source path is one argument; no shell sees it. What javac prints
  // is kept for the report (in the host root, as localedef's is).
  const std::string& root = hostRoot();
  hostRemoveLeftovers(root.c_str(), ".javac-out.");
  std::string outPath, errPath;
  // Both files are needed or neither is used. If only the first was made, it is deleted and
  // outPath cleared; from here on an empty outPath means that javac runs without its output being
  // captured.
  if (hostCreateTempFile(root.c_str(), ".javac-out.", &outPath) != kKernelOk ||
      hostCreateTempFile(root.c_str(), ".javac-out.", &errPath) != kKernelOk) {
    if (!outPath.empty()) hostDeleteFile(outPath.c_str());
    outPath.clear();
  }
  int status = 0;
  uint32_t rc = hostRunProgram({"JAVAC.EXE", source}, outPath.empty() ? nullptr : outPath.c_str(),
                               outPath.empty() ? nullptr : errPath.c_str(), &status);
  // The output is collected and both files deleted before the results are tested, so every return
  // below leaves them removed and has javac's messages in the report.
  if (!outPath.empty()) {
    LastExportReport().output = hostReadWholeFile(outPath) + hostReadWholeFile(errPath);
    hostDeleteFile(outPath.c_str());
    hostDeleteFile(errPath.c_str());
  }
  // rc tells whether javac could be started, status how it ended. A start error is returned as the
  // host's own number, a failed compilation as kJavacFailed; the source stays in place in both
  // cases.
  if (rc == kKernelFileNotFound)
    return ExportFailed(static_cast<int>(rc), ExportCause::NoProgram, "javac", "not found on PATH");
  if (rc != kKernelOk)
    return ExportFailed(static_cast<int>(rc), ExportCause::NoProgram, "javac", "cannot be started");
  if (status != 0)
    return ExportFailed(kJavacFailed, ExportCause::ProgramFailed, source,
                        "javac failed with status " + std::to_string(status));
  return 0;
}

void BuildJavaSource116(LocaleObject locale, const std::string& name, std::string& text) {
  auto item = [&](int n) { WriteJavaItem116(n, locale, text); };
  // The separator comes from the caller, because the last element of an array is written without a
  // comma.
  auto element = [&](int n, const char* after) {
    text += "\t\t\t\t\t";
    item(n);
    text += after;
  };

  // This assignment discards whatever text held; everything after it appends, so the order of the
  // statements is the order of the Java source.
  text = "/*\n* This file is generated by Hesper Taverin version 1.0 for JDK 1.1.6 \n*\n*/\n\n";
  text += "package java.text.resources; \n\n";
  text += "import java.util.ListResourceBundle; \n\n";
  text += "public class LocaleElements_";
  text += name;
  text += " extends ListResourceBundle { \n\n";
  text += "\tpublic Object[][] getContents() { \n";
  text += "\t\treturn new Object[][] { \n";

  text += "\t\t\t{ \"LocaleString\", \"";
  text += name;
  text += "\" },\n";
  text += "\t\t\t{ \"LocaleID\", ";
  item(LocaleId);
  text += " },\n";
  text += "\t\t\t{ \"ShortLanguage\", ";
  item(ShortLanguageName);
  text += " },\n";
  text += "\t\t\t{ \"ShortCountry\", ";
  item(ShortCountryName);
  text += " },\n";

  // Writes a table with a single row, the locale's own code and its name.
  auto pair = [&](const char* key, int code, int value) {
    text += "\t\t\t{ \"";
    text += key;
    text += "\",\n\t\t\t\tnew String[][] {\n\t\t\t\t\t{ ";
    item(code);
    text += ", ";
    item(value);
    text += " }\n\t\t\t\t}\n\t\t\t},\n";
  };
  pair("Languages", LanguageCode, LanguageName);
  pair("Countries", CountryCode, CountryName);

  // Takes count consecutive items from first, then last without a comma. last is passed separately
  // because it need not follow the others in number, as with the thirteenth month, for which
  // Java's calendar has a place.
  auto names = [&](const char* key, int first, int count, int last) {
    text += "\t\t\t{ \"";
    text += key;
    text += "\",\n\t\t\t\tnew String[] {\n";
    for (int i = 0; i < count; ++i) element(first + i, ",\n");
    element(last, "\n\t\t\t\t}\n");
    text += "\t\t\t},\n";
  };
  names("MonthNames", MonthName, 12, MonthName13);
  names("MonthAbbreviations", AbbreviatedMonthName, 12, AbbreviatedMonthName13);
  names("DayNames", DayName, 6, DayName + 6);
  names("DayAbbreviations", AbbreviatedDayName, 6, AbbreviatedDayName + 6);
  names("AmPmMarkers", AmMarker, 1, PmMarker);

  std::u16string eras = queryString(locale, EraNames);
  // Split at the first ';' only: "BC;AD" gives two names, and a text without ';' becomes the first
  // era with an empty second one.
  size_t semi = eras.find(u';');
  std::u16string era1 = semi == std::u16string::npos ? eras : eras.substr(0, semi);
  std::u16string era2 = semi == std::u16string::npos ? std::u16string() : eras.substr(semi + 1);
  text += "\t\t\t{ \"Eras\",\n\t\t\t\tnew String[] {\n\t\t\t\t\t\"";
  appendEscaped(text, era1);
  text += "\",\n\t\t\t\t\t\"";
  appendEscaped(text, era2);
  text += "\"\n\t\t\t\t}\n\t\t\t},\n";

  LocaleConventions* conv = nullptr;
  if (queryLocaleConventions(locale, &conv) != kLocaleOk) conv = nullptr;
  JavaNumberPatterns patterns;
  BuildJavaNumberPatterns(locale, conv, &patterns);
  // Freed only now, as BuildJavaNumberPatterns reads the strings it points to; the patterns hold
  // copies.
  if (conv) freeLocaleConventions(conv);

  // Each of the first two strings joins a positive and a negative pattern with ';', for example
  // "#,##0.##;-#,##0.##"; the percent pattern is the third.
  text += "\t\t\t { \"NumberPatterns\",\n\t\t\t\t new String[] { \n\t\t\t\t\t\"";
  appendEscaped(text, patterns.positiveNumber);
  text += ";";
  appendEscaped(text, patterns.negativeNumber);
  text += "\",\n\t\t\t\t\t\"";
  appendEscaped(text, patterns.positiveCurrency);
  text += ";";
  appendEscaped(text, patterns.negativeCurrency);
  text += "\",\n";
  element(PercentPattern, "\n");
  text += "\t\t\t\t}\n\t\t\t},\n";

  // Java reads this array by position, so an element must not be moved or left out; an item that
  // cannot be read still writes an empty literal and holds its place.
  text += "\t\t\t { \"NumberElements\",\n\t\t\t\t new String[] { \n";
  element(DecimalSeparator, ",\n");
  element(MonetaryThousandsSeparator, ",\n");
  element(ListSeparator, ",\n");
  element(PercentSign, ",\n");
  std::u16string digits = queryString(locale, LocaleDigits);
  text += "\t\t\t\t\t\"";
  // Java derives the other digits from the zero digit, so only the first character is written:
  // "0123456789" gives "0", and no digits give an empty literal.
  appendEscaped(text, digits.substr(0, digits.empty() ? 0 : 1));
  text += "\",\n";
  text += "\t\t\t\t\t\"#\",\n";
  element(NegativeSign, ",\n");
  element(ExponentSymbol, ",\n");
  // The doubled backslashes leave the escapes for javac to resolve: the per mille sign, infinity
  // and the replacement character for "not a number".
  text += "\t\t\t\t\t\"\\u2030\",\n\t\t\t\t\t\"\\u221e\",\n\t\t\t\t\t\"\\ufffd\"\n";
  text += "\t\t\t\t}\n\t\t\t},\n";

  text += "\t\t\t {\"CurrencyElements\",\n\t\t\t\t new String[] {\n";
  element(CurrencySymbol, ",\n");
  element(IntlCurrencySymbol, ",\n");
  element(MonetaryDecimalSeparator, "\n");
  text += "\t\t\t\t}\n\t\t\t},\n";

  text += "\t\t\t{ \"DateTimePatterns\",\n\t\t\t\t new String[] {\n";
  auto pattern = [&](int n, const char* after) {
    text += "\t\t\t\t\t\"";
    WriteJavaDatePattern(n, locale, text);
    text += "\"";
    text += after;
  };
  // Java finds these by index too: four times from full to short, four dates likewise, then the
  // pattern that joins a date and a time. They go through WriteJavaDatePattern, since the stored
  // items may use letters java.text does not take.
  for (int n : {JavaTimePatternFull, JavaTimePatternLong, JavaTimePatternMedium,
                JavaTimePatternShort, JavaDatePatternFull, JavaDatePatternLong,
                JavaDatePatternMedium, JavaDatePatternShort})
    pattern(n, ",\n");
  pattern(JavaDateTimePattern, "\n");
  text += "\t\t\t\t}\n\t\t\t},\n";

  text += "\t\t\t{ \"DateTimeElements\",\n\t\t\t\t new String[] {\n\t\t\t\t\"";
  // The numbers are written as string literals: items 0 and 2 give "2" and "4", a week that starts
  // on Monday and needs four days.
  text += std::to_string(JavaFirstDayOfWeek(queryNumber(locale, FirstDayOfWeek)));
  text += "\",\n\t\t\t\t\"";
  text += std::to_string(JavaMinimalDays(queryNumber(locale, FirstWeekOfYear)));
  text += "\"\n\t\t\t\t}\n\t\t\t},\n";

  text += "\t\t\t{ \"CollationElements\",\n";
  // Without a section for the locale this still appends an empty literal, so the entry keeps its
  // value and the source stays valid Java.
  AppendCollationRules(locale, text);
  text += "\t\t\t}\n\t\t};\n\t}\n}";
}

int CreateJavaLocale116(const char* name) { return GenerateJavaLocale(name, BuildJavaSource116); }
