/*
 * Starts the host_peer program on the running test's host root and hands back what it prints. Run
 * takes one peer from start to end, and the query functions below it parse that output. Running
 * keeps a peer alive with a pipe each way, so that a test can alternate steps with it. In both,
 * the child points TAVERIN_HOST at the test's root before it becomes host_peer.
 */
#include "tests/support/peer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/host_root.h"

namespace peer {

// Reads to the end of the output before waiting: a peer that filled the pipe would otherwise block
// while this process waited for it to end.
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
    // Reached only when execv fails. _exit skips the atexit handlers copied from the test program,
    // one of which removes the program's root.
    _exit(127);
  }
  // While this process held the write end open, the read loop would never see the end of the
  // output.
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

Running::Running(const std::vector<std::string>& args) {
  int toPeer[2], fromPeer[2];
  // Not inherited by other children, which would hold its input open.
  if (pipe2(toPeer, O_CLOEXEC) != 0) return;
  // After a failed pipe the members stay at -1, so ReadLine returns "<end>" and Rest an empty
  // string.
  if (pipe2(fromPeer, O_CLOEXEC) != 0) {
    close(toPeer[0]);
    close(toPeer[1]);
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // The copies made by dup2 lack the close-on-exec flag, so descriptors 0 and 1 survive execv.
    dup2(toPeer[0], 0);
    dup2(fromPeer[1], 1);
    for (int fd : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]}) close(fd);
    setenv("TAVERIN_HOST", testroot::Dir().c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HOST_PEER));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(HOST_PEER, argv.data());
    _exit(127);
  }
  close(toPeer[0]);
  close(fromPeer[1]);
  pid_ = pid;
  in_ = toPeer[1];
  out_ = fromPeer[0];
}

// Leaves no peer running or unreaped. After an earlier Rest there is nothing left to do.
Running::~Running() {
  Rest();
}

// One read may bring part of a line or several lines, so what follows the first line feed is kept
// for the next call.
std::string Running::ReadLine() {
  for (;;) {
    size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    char buf[512];
    ssize_t n = out_ >= 0 ? read(out_, buf, sizeof buf) : 0;
    // Text without a final line feed stays buffered, and Rest still returns it.
    if (n <= 0) return "<end>";
    buffered_.append(buf, static_cast<size_t>(n));
  }
}

void Running::WriteLine(const std::string& line) {
  std::string text = line + "\n";
  if (in_ >= 0 && write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    return;
}

// The input is closed first, so a peer waiting for a line meets the end of its input and can
// finish; otherwise the read loop could wait forever.
std::string Running::Rest() {
  if (in_ >= 0) close(in_);
  in_ = -1;
  std::string out = buffered_;
  buffered_.clear();
  if (out_ >= 0) {
    char buf[512];
    ssize_t n;
    while ((n = read(out_, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(out_);
    out_ = -1;
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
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
  // Takes off only the line feed the peer adds, so a value that itself ends in one keeps it.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::map<std::string, std::map<int, std::string>> Items(const std::vector<std::string>& locales) {
  std::vector<std::string> args{"items"};
  args.insert(args.end(), locales.begin(), locales.end());
  std::map<std::string, std::map<int, std::string>> out;
  std::istringstream in(Run(args));
  for (std::string line; std::getline(in, line);) {
    // Splits at the first two spaces only, so a value may contain more: "de_DE 44 a b" gives item
    // 44 the value "a b". A locale that fails to open prints "NAME error RC", which lands under
    // item 0, as atoi finds no number in "error".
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
  // The peer exits with status 1 when the profile query returns 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "<none>";
}

}  // namespace peer
