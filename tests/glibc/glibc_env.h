// Support for the glibc export's tests: running glibc's own programs as the
// second process that reads the compiled locale, a localedef of our own,
// and the source's values decoded.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace glibctest {

struct Run {
  int status = -1;
  std::string out, err;
};

// Runs program (a path, or a name along PATH) with args; env entries are set
// (or, with an empty value, removed) on top of this process's environment.
Run RunProgram(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {});

// "key=value" lines of `locale -k` with LC_ALL=name (de_DE.UTF-8) and
// LOCPATH=locpath; quotes removed.
std::map<std::string, std::string> LocaleKeys(const std::string& locpath,
                                              const std::string& name,
                                              const std::vector<std::string>& categories);

// A localedef in dir/bin that notes its arguments in dir/localedef.args,
// writes "[warning] fake localedef" on stderr, makes its output directory
// with an LC_CTYPE holding $FAKE_MARK, and exits with $FAKE_STATUS (0 when
// unset). Returns dir/bin.
std::string FakeLocaledef(const std::string& dir);

// The value of keyword in a glibc locale source, <Uxxxx> decoded to UTF-8;
// several values joined by ";". "<none>" when the keyword is missing.
std::string SourceValue(const std::string& source, const std::string& keyword);

std::string Utf8(const std::u16string& text);

}  // namespace glibctest
