// Java locale resources: JDK detection, escaping of Java string literals,
// the collation rules data file and the two LocaleElements generators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"

// JDK level code: first number * 1000 + second * 100 + third ("1.1.6" is
// 1106). kJdk116 when nothing could be run or read, 0 when no digit was
// printed.
enum : int { kJdk114 = 1104, kJdk116 = 1106 };
int GetCurrentJDKVersion();
// Levels above 1.1.5 take the newer LocaleElements layout.
inline bool UsesNewerJavaLayout(int jdkLevel) { return jdkLevel > 1105; }
// Reads a level code from the text "java -version" printed (at most the
// first 260 bytes count).
int ParseJDKVersion(const char* text, size_t length);

// The generators. 0: the source was written and javac compiled it;
// 1: the name is unusable, classes.zip was not found, the locale cannot be
// opened, or the source could not be created or written; kJavacFailed:
// javac ran and failed; any other value: the host's error for starting javac.
int CreateJavaLocale(const char* name);     // JDK 1.1.4 layout
int CreateJavaLocale116(const char* name);  // JDK 1.1.6 layout
constexpr int kJavacFailed = 0x4A01;

// The body of a Java string literal in printable ASCII. out must hold
// 6 * length + 1 bytes; returns the position of its terminating NUL.
char* ConvertToUniEscapes(const UniChar* text, char* out);
// Appends the escaped text.
void AppendUniEscapes(std::string& out, const UniChar* text);

// Query one item and append it as "\t\t\"<escaped>\",\n" (older layout) or
// "\"<escaped>\"" (newer layout).
void WriteJavaItem(int item, LocaleObject locale, std::string& text);
void WriteJavaItem116(int item, LocaleObject locale, std::string& text);
// A date or time pattern with each letter java.text.SimpleDateFormat does
// not know replaced by its nearest one ("tt" and "B" by "a"); the stored
// item keeps its own letters (WIN.INI uses "tt").
std::u16string JavaDateFormatPattern(const std::u16string& pattern);
// The item as such a pattern, escaped, without quotes.
void WriteJavaDatePattern(int item, LocaleObject locale, std::string& text);

// --- collation rules data file "taverin.dat" ---

// The file's contents, read once per process on first use (NUL-terminated).
extern char* uchFileInputData;
extern size_t uchFileInputSize;

// Moves *position past white space and "//" or "/*" comment lines.
void skipComments(const char** position);
// Finds the section for key in the open data file (kNoFile: none).
// Returns 1 when there is no file, else 0 or the failing host operation's
// error; *start / *length are the section's text inside uchFileInputData
// (nullptr and 0 when no section matches).
int parse(HFILE file, const UniChar* key, const char** start, size_t* length);
// The section search of parse over any NUL-terminated contents; key is the
// 8-bit lower-case key.
void FindCollationSection(const char* contents, size_t size, const char* key,
                          const char** start, size_t* length);
// The key of a locale: item 89, else item 101; "zh" takes "_" and item 102.
std::u16string ChooseCollationKey(LocaleObject locale);
// Opens the data file (current directory, else beside the program), looks
// up the locale's section and appends it, or "\t\t\"\"\n" when there is none.
void AppendCollationRules(LocaleObject locale, std::string& text);

// --- shared pieces of the two layouts ---

// The number and currency patterns, built from the templates of the
// Numeric and Monetary pages.
struct JavaNumberPatterns {
  std::u16string positiveNumber, negativeNumber;
  std::u16string positiveCurrency, negativeCurrency;
};
void BuildJavaNumberPatterns(LocaleObject locale, const LocaleConventions* conventions,
                             JavaNumberPatterns* patterns);
// Item 81 as Java's first day of the week (1 = Sunday), item 82 as the
// minimal days of the first week.
int JavaFirstDayOfWeek(int32_t item81);
int JavaMinimalDays(int32_t item82);
// Locale names usable as a class and file name: ASCII letters, digits, '_'.
bool IsJavaLocaleName(const char* name);

// The source texts of the two layouts for an open locale; name is the class
// suffix, written unescaped.
void BuildJavaSource(LocaleObject locale, const std::string& name, std::string& text);
void BuildJavaSource116(LocaleObject locale, const std::string& name, std::string& text);
// Opens the locale, writes java/text/resources/LocaleElements_<name>.java
// below the directory of classes.zip (current directory, then along LIB)
// with the text build makes, and compiles it with javac.
using JavaSourceBuilder = void (*)(LocaleObject, const std::string&, std::string&);
int GenerateJavaLocale(const char* name, JavaSourceBuilder build);
// The directory holding classes.zip, with a trailing '/'; empty when none.
std::string FindClassesZipDir();
