// Support for the tests of the exports for programs on ICU and on a JVM:
// the edited locales, what their items say a program shows, and the
// programs that read the exports, each run as a process of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/locale/locale.h"

namespace providers {

struct Run {
  int status = -1;
  std::string out, err;
};

// Runs args[0] (a path, or a name along PATH) in this process's
// environment without its locale variables and without ICU_DATA, with env
// on top (an empty value unsets).
Run RunProgram(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {});
// The built program on the test's host root.
Run Taverin(const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env = {});
std::vector<std::string> Lines(const std::string& text);

// The user locales of the tests, made and committed on the test's root:
// de_DE with "/" as decimal and "_" as thousands separator, ISO dates and
// a 24-hour clock; meinde from en_US with a comma decimal and Monday first.
void MakeEditedLocales();

// What the lines of the probes (icu_probe.cpp) show for a locale by its
// items: the number 1234567.891, the amounts 1000.11 and -1000.11 as the
// Monetary page's samples show them, the SHORT date as the Date page's
// sample and the MEDIUM time as the Time page's, the FULL date and the
// SHORT time by their patterns. withSecondary: groups of item 69 too.
std::vector<std::string> ExpectedLines(const std::string& locale, bool withSecondary);
// What ICU of this process, which reads only its own data, prints.
std::vector<std::string> IcuOwnLines(const std::string& icuLocale);
// 1234567.891 with three digits, grouped by item 68, as String.format
// writes it.
std::string ExpectedFormatted(const std::string& locale);

// The consumers.
Run IcuProbe(const std::string& icuLocale, const std::string& icuData);
Run PyIcuProbe(const std::string& icuLocale, const std::string& icuData);
// java with the arguments before the class path (the property), the class
// path jar:probe, and the Locale's parts.
Run JavaProbe(const std::vector<std::string>& options, const std::string& jar,
              const std::vector<std::string>& locale);

// A directory of fake tools on PATH before the real ones: each named one
// prints "[error] fake <tool>" on stderr and exits with status.
std::string FakeTools(const std::vector<std::string>& tools, int status);

std::string Utf8(const std::u16string& text);
std::string ItemText(const std::string& locale, int item);
// The item of the system locale of that name, also where a user locale
// takes its place.
std::string SystemItemText(const std::string& locale, int item);

}  // namespace providers
