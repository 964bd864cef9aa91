/*
 * Runs other programs with a chosen environment and hands back their exit status and output, and
 * supplies what the glibc export's tests feed to them or read from them. RunProgram is the base:
 * it captures both streams in files of a temporary directory, and LocaleKeys parses such a capture
 * into a map. FakeLocaledef writes a shell script that takes localedef's place once its directory
 * leads PATH. SourceValue and Utf8 decode text through ICU for comparison.
 */
#include "tests/glibc/glibc_env.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unicode/unistr.h>

#include "tests/support/child_env.h"
#include "tests/support/files.h"

namespace glibctest {

namespace {

using testfiles::Slurp;

// ICU's encoder, so that the expected texts do not share the writer's own.
void AppendUtf8(std::string& out, uint32_t c) {
  icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(out);
}

}  // namespace

std::string Utf8(const std::u16string& text) {
  std::string out;
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

Run RunProgram(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env) {
  char dir[] = "/tmp/taverin-run-XXXXXX";
  Run run;
  // The Run returned here still has its initial status of -1.
  if (!mkdtemp(dir)) return run;
  std::string outPath = std::string(dir) + "/out", errPath = std::string(dir) + "/err";
  testenv::Env all = testenv::Current(false);
  testenv::Apply(all, env);
  run.status = testenv::SpawnAndWait(args, all, outPath, errPath, true);
  run.out = Slurp(outPath);
  run.err = Slurp(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  // rmdir removes only an empty directory, so both captures have to be unlinked first.
  rmdir(dir);
  return run;
}

std::map<std::string, std::string> LocaleKeys(const std::string& locpath,
                                              const std::string& name,
                                              const std::vector<std::string>& categories) {
  std::vector<std::string> args{"locale", "-k"};
  args.insert(args.end(), categories.begin(), categories.end());
  Run run = RunProgram(args, {{"LOCPATH", locpath}, {"LC_ALL", name}, {"LANG", ""}});
  std::map<std::string, std::string> keys;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first equals sign, so a value may contain more of them.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    // The length test keeps a value that is a single quote character from counting as both its
    // opening and closing quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    keys[line.substr(0, eq)] = value;
  }
  if (!run.err.empty()) keys["<stderr>"] = run.err;
  return keys;
}

std::string FakeLocaledef(const std::string& dir) {
  std::string bin = dir + "/bin";
  mkdir(dir.c_str(), 0755);
  mkdir(bin.c_str(), 0755);
  std::string script = bin + "/localedef";
  std::ofstream out(script);
  // Called as "-f UTF-8 -i source directory", the script finds the output directory in $5. Below
  // status 4 it makes output, as localedef does when it only warns.
  out << "#!/bin/sh\n"
         "echo \"$@\" >> '" << dir << "/localedef.args'\n"
         "echo '[warning] fake localedef' >&2\n"
         "status=${FAKE_STATUS:-0}\n"
         "if [ \"$status\" -lt 4 ]; then\n"
         "  mkdir -p \"$5\" && echo \"${FAKE_MARK:-fake}\" > \"$5/LC_CTYPE\"\n"
         "fi\n"
         "exit \"$status\"\n";
  // Closing writes out the buffered script before anything can run it.
  out.close();
  chmod(script.c_str(), 0755);
  return bin;
}

std::string SourceValue(const std::string& source, const std::string& keyword) {
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) {
    // The space belongs to the comparison, so that "mon" does not match a line for "mon_grouping".
    if (line.compare(0, keyword.size() + 1, keyword + " ") != 0) continue;
    std::string out;
    for (size_t i = keyword.size() + 1; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') continue;
      if (c == '<' && line.compare(i, 2, "<U") == 0) {
        size_t end = line.find('>', i);
        // For <U00E4> the hex digits start two characters after the bracket and end before the
        // closing one, which leaves 00E4.
        AppendUtf8(out, static_cast<uint32_t>(std::stoul(line.substr(i + 2, end - i - 2), nullptr, 16)));
        i = end;
      } else {
        out += c;
      }
    }
    return out;
  }
  return "<none>";
}

}  // namespace glibctest
