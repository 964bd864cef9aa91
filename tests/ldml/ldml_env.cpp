/*
 * Starts other programs as child processes and gathers their exit status and both output streams
 * by way of two files in the test's root. The wrappers end in that one runner: one puts the batch
 * program's path before the arguments, the other first writes an XML catalogue and names it on the
 * command line. The two files have fixed names, so runs on one root have to follow each other.
 */
#include "tests/ldml/ldml_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/child_env.h"
#include "tests/support/files.h"
#include "tests/support/host_root.h"

namespace ldmltest {

Run RunProgram(const std::vector<std::string>& args) {
  Run run;
  std::string dir = testroot::Dir();
  std::string outPath = dir + "/run.out", errPath = dir + "/run.err";
  testenv::Env env = testenv::Current(false);
  testenv::Apply(env, {{"TAVERIN_HOST", dir}});
  int status = testenv::SpawnAndWait(args, env, outPath, errPath, true);
  run.status = status;
  run.out = testfiles::Slurp(outPath);
  run.err = testfiles::Slurp(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return run;
}

Run Taverin(const std::vector<std::string>& args) {
  std::vector<std::string> all{TAVERIN_EXE};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(all);
}

Run ValidateWithDtd(const std::vector<std::string>& files) {
  std::string catalog = testroot::Dir() + "/catalog.xml";
  testfiles::WriteFile(
      catalog,
      "<?xml version=\"1.0\"?>\n"
      "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
      "  <system systemId=\"http://www.unicode.org/cldr/dtd/41/ldml.dtd\" uri=\"file://" CLDR_DIR
      "/dtd/ldml.dtd\"/>\n"
      "</catalog>\n");
  // env sets the variable for xmllint. With --nonet the DTD's http address is not fetched, so it
  // has to resolve through the catalogue.
  std::vector<std::string> args{"env", "XML_CATALOG_FILES=" + catalog, "xmllint", "--noout",
                                "--nonet", "--valid"};
  args.insert(args.end(), files.begin(), files.end());
  return RunProgram(args);
}

std::string MakeDir(const char* name) {
  std::string dir = testroot::Dir() + "/" + name;
  mkdir(dir.c_str(), 0755);
  return dir;
}

std::string ReadFile(const std::string& path) { return testfiles::ReadFile(path); }
void WriteFile(const std::string& path, const std::string& data) {
  testfiles::WriteFile(path, data);
}

}  // namespace ldmltest
