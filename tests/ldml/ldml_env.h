// Support for the LDML tests: the programs that read a file (xmllint
// against CLDR's DTD, the locale editor's own command line) run as
// processes of their own, and files made in the test's root.
#pragma once

#include <string>
#include <vector>

namespace ldmltest {

struct Run {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out, err;
};

// Runs program args[0] (a path, or a name along PATH) on the test's root.
Run RunProgram(const std::vector<std::string>& args);
// The batch program with its arguments.
Run Taverin(const std::vector<std::string>& args);
// xmllint --valid over the files, the DTD of the file's document type
// found through a catalogue that names CLDR's ldml.dtd.
Run ValidateWithDtd(const std::vector<std::string>& files);

// A new directory inside the test's root.
std::string MakeDir(const char* name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);

}  // namespace ldmltest
