// What a second process sees on the running test's host root: a read there
// meets only what was committed, never this process's pending state.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace peer {

// Runs host_peer with the arguments on the test's root; what it printed.
// *status receives its wait status.
std::string Run(const std::vector<std::string>& args, int* status = nullptr);

// A host_peer that runs beside the test: the test reads its lines and
// writes lines to it while it waits between its steps.
class Running {
 public:
  explicit Running(const std::vector<std::string>& args);
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  // Its next line, without the line feed; "<end>" when it has ended.
  std::string ReadLine();
  void WriteLine(const std::string& line);
  // Everything it prints until it ends, after its input is closed.
  std::string Rest();

 private:
  int pid_ = -1;
  int in_ = -1;   // its standard input
  int out_ = -1;  // its standard output
  std::string buffered_;
};

// The user locale names, in the host's order.
std::vector<std::string> UserLocales();
// Item n of a locale as UTF-8, or "error RC".
std::string Item(const std::string& locale, int n);
// Every item and alternate of each locale, as "NAME N VALUE" lines (line
// ends and backslashes escaped), keyed by name and then item number.
std::map<std::string, std::map<int, std::string>> Items(const std::vector<std::string>& locales);
// The profile's value, or "<none>".
std::string Profile(const std::string& app, const std::string& key);

}  // namespace peer
