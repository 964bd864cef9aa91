// Test support: each case runs the built program as a process on a host
// root of its own, below this process's temporary directory.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "tests/support/child_env.h"
#include "tests/support/files.h"
#include "tests/support/winini.h"
#include <vector>

using Env = testenv::Env;

struct RunResult {
  int status = -1;  // exit status; 128 + signal when killed
  double seconds = 0;
  long maxRssKb = 0;
  std::string out, err;
};

// Removes dir and everything below it, whatever its modes; a link is
// removed, never followed.
void RemoveTestTree(const std::string& dir);
// A new, empty host root.
std::string NewRoot(const std::string& name);
// Runs program with args on root, in this process's environment without its
// locale variables, with LANG=en_US.UTF-8 and QT_QPA_PLATFORM=offscreen
// unless env says otherwise (an empty value unsets). A run still going
// after limitSeconds is killed; one for which stopWhen (asked now and then
// while it runs) answers true is sent SIGTERM.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& root, const Env& env = {}, double limitSeconds = 120,
               const std::function<bool()>& stopWhen = nullptr);
RunResult Taverin(const std::vector<std::string>& args, const std::string& root, const Env& env = {});
// Runs the peer; its output.
std::string Peer(const std::vector<std::string>& args, const std::string& root);

using testfiles::ReadFile;
using testfiles::WriteFile;
// <root>/drives/c/WINHSP, made by a first run of the program.
std::string WinHspDir(const std::string& root);
using testini::IntlValue;
// The value the profile of root holds, read with SQLite; "<none>".
std::string ProfileValue(const std::string& root, const std::string& app, const std::string& key);
