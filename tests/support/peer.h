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
