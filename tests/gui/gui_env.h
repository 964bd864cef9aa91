// The settings that make message boxes, pop-up menus, drags and help record
// what they would show in the test's own host root, and helpers to read what
// they recorded.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/taverin/mainwin.h"
#include "tests/support/files.h"
#include "tests/support/host_root.h"

namespace guitest {

// A new directory inside the test's root, removed with it.
inline std::string MakeTempDir(const char* prefix) {
  std::string pattern = testroot::Dir() + "/" + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* dir = mkdtemp(buffer.data());
  return dir != nullptr ? dir : "";
}

using testfiles::WriteFile;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testfiles::ReadLines;

inline void MakeDirs(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty()) mkdir(partial.c_str(), 0755);
    }
    if (i < path.size()) partial += path[i];
  }
}

// The running test's host root with the recording settings.
struct HostRoot {
  std::string dir;
  std::string boxes;  // message boxes
  std::string popups;
  std::string help;
  std::string drags;

  // locale: the Linux locale that names the default locale.
  explicit HostRoot(const std::string& locale = "en_US.UTF-8",
                    const std::string& extraSettings = "") {
    dir = testroot::Dir();
    boxes = dir + "/boxes.log";
    popups = dir + "/popups.log";
    help = dir + "/help.log";
    drags = dir + "/drags.log";
    setenv("TAVERIN_HOST", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", locale.c_str(), 1);
    setenv("LANG", locale.c_str(), 1);
    unsetenv("LC_MESSAGES");
    WriteFile(dir + "/settings.ini", "bootdrive = 3\n"
                                     "version = 20.45\n"
                                     "vxbidi = yes\n"
                                     "messagebox_record = " + boxes + "\n"
                                     "popup_record = " + popups + "\n"
                                     "help_record = " + help + "\n"
                                     "drag_record = " + drags + "\n"
                                     "drag_complete = none\n" + extraSettings);
    hostReloadSettings();
  }
  // Windows the test destroyed go now, not in the next test's events.
  ~HostRoot() {
    if (QCoreApplication::instance() != nullptr) hostProcessPending();
  }
  HostRoot(const HostRoot&) = delete;
  HostRoot& operator=(const HostRoot&) = delete;

  std::string DriveC() const { return dir + "/drives/c"; }
  std::vector<std::string> Boxes() const { return ReadLines(boxes); }
  std::vector<std::string> HelpShown() const { return ReadLines(help); }
};

// Everything is shown for real: no box, menu or help panel is only recorded.
struct ShownRoot : HostRoot {
  explicit ShownRoot(const std::string& locale = "en_US.UTF-8") : HostRoot(locale) {
    WriteFile(dir + "/settings.ini",
              "bootdrive = 3\nversion = 20.45\nvxbidi = yes\ndrag_complete = none\n");
    hostReloadSettings();
  }
};

// True when some recorded line holds every one of the parts.
inline bool AnyLineHas(const std::vector<std::string>& lines,
                       const std::vector<std::string>& parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const std::string& part : parts)
      if (line.find(part) == std::string::npos) all = false;
    if (all) return true;
  }
  return false;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Runs the built program without arguments in the host root; its exit status.
inline int RunProgram(const HostRoot& root, int timeoutSeconds = 60) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TAVERIN_HOST", root.dir.c_str(), 1);
    alarm(static_cast<unsigned>(timeoutSeconds));
    execl(TAVERIN_EXE, TAVERIN_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The icon texts of the main window's container, in order.
inline std::vector<std::string> IconTexts() {
  std::vector<std::string> names;
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    names.emplace_back(r->iconText ? r->iconText : "");
  return names;
}

// A user locale made from source and committed.
inline void MakeUser(const std::u16string& name, const std::u16string& source) {
  ASSERT_EQ(makeUserLocale(name.c_str(), source.c_str()), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
}

// No icon selected.
inline void Deselect() {
  while (ContainerRecord* r = hostCnrQueryEmphasis(hwndCnr, nullptr, kEmphSelected))
    hostCnrSetEmphasis(hwndCnr, r, false, kEmphSelected);
}

// Menu command id, as the menu sends it.
inline void Command(uint32_t id) {
  hostSendMessage(hwndClient, kMsgCommand, makeParam(static_cast<uint16_t>(id), 0), kCmdSrcMenu);
  hostProcessPending();
}

// The icon named name selected, beside any that already are.
inline void Select(const std::string& name) {
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    if (r->iconText != nullptr && name == r->iconText) {
      hostCnrSetEmphasis(hwndCnr, r, true, kEmphSelected);
      return;
    }
  ADD_FAILURE() << "no icon " << name;
}

using testfiles::PathFor;

// A root whose wait pointer's changes are recorded.
struct PointerRoot : HostRoot {
  PointerRoot()
      : HostRoot("en_US.UTF-8", "pointer_record = " + testroot::Dir() + "/pointer.log\n") {}
  std::vector<std::string> Pointer() const { return ReadLines(dir + "/pointer.log"); }
};

}  // namespace guitest
