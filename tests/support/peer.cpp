#include "tests/support/peer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/host_root.h"

namespace peer {

std::string Run(const std::vector<std::string>& args, int* status) {
  int fds[2];
  if (pipe(fds) != 0) return "<pipe>";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    setenv("TAVERIN_HOST", testroot::Dir().c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HOST_PEER));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(HOST_PEER, argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (status) *status = st;
  return out;
}

std::vector<std::string> UserLocales() {
  std::vector<std::string> names;
  std::istringstream in(Run({"list"}));
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

std::string Item(const std::string& locale, int n) {
  std::string out = Run({"item", locale, std::to_string(n)});
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::map<std::string, std::map<int, std::string>> Items(const std::vector<std::string>& locales) {
  std::vector<std::string> args{"items"};
  args.insert(args.end(), locales.begin(), locales.end());
  std::map<std::string, std::map<int, std::string>> out;
  std::istringstream in(Run(args));
  for (std::string line; std::getline(in, line);) {
    size_t a = line.find(' ');
    size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    if (b == std::string::npos) continue;
    out[line.substr(0, a)][atoi(line.substr(a + 1, b - a - 1).c_str())] = line.substr(b + 1);
  }
  return out;
}

std::string Profile(const std::string& app, const std::string& key) {
  int status = 0;
  std::string out = Run({"profile", app, key}, &status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "<none>";
}

}  // namespace peer
