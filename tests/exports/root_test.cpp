// The host root as another user may have prepared it: one they own or may
// write is refused before anything in it is read or written. And the test
// clean-up, which must never reach through a link out of a test root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/exports/exports_env.h"

namespace {

struct stat Stat(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

}  // namespace

TEST(HostRoot, OneThatOthersOwnOrMayWriteIsRefused) {
  // The victim's own WIN.INI, which planted settings would point at.
  std::string victim = NewRoot("victim");
  std::string victimIni = WinHspDir(victim) + "/WIN.INI";
  const std::string before = ReadFile(victimIni);

  struct Case {
    const char* name;
    mode_t mode;
    bool foreign;
    const char* why;
  } cases[] = {
      {"world-writable", 01777, false, "other users may write to the host root (mode 1777)"},
      {"group-writable", 0775, false, "other users may write to the host root (mode 0775)"},
      {"another user's", 0755, true, "the host root belongs to another user (uid 65534)"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-ini=de_DE"}, std::vector<std::string>{}}) {
      SCOPED_TRACE(std::string(c.name) + (args.empty() ? ", the window" : ", -ini"));
      if (c.foreign && geteuid() != 0) continue;  // only root can give a folder away
      std::string root = NewRoot("planted");
      // What the other user planted: settings that map drive C to the
      // victim's folder.
      WriteFile(root + "/settings.ini", "drive.c = " + victim + "/drives/c\n");
      chmod(root.c_str(), c.mode);
      if (c.foreign) {
        ASSERT_EQ(chown(root.c_str(), 65534, 65534), 0);
      }
      RunResult run = Taverin(args, root);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "taverin: " + root + ": " + c.why +
                             (c.foreign ? ", not to you (uid " + std::to_string(geteuid()) + ")"
                                        : "; make it yours alone with chmod go-w") +
                             "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(ReadFile(victimIni), before);
      // Nothing was made in the root.
      EXPECT_EQ(RunProgram("/bin/ls", {"-A", root}, victim).out, "settings.ini\n");
    }
  }
  // The same root made private is used.
  std::string root = NewRoot("private");
  chmod(root.c_str(), 0700);
  RunResult run = Taverin({"-ini=de_DE"}, root);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(IntlValue(ReadFile(root + "/drives/c/WINHSP/WIN.INI"), "iCountry"), "49");
}

TEST(HostRoot, WithoutHomeTheRootComesFromThePasswordDatabase) {
  // A run there would write the real home, so the root is only asked for,
  // by a program started with HOME unset that names it and ends.
  std::string root = NewRoot("nohome");
  RunResult run = RunProgram(HOST_PEER, {"root"}, root,
                             {{"HOME", ""}, {"TAVERIN_HOST", ""}, {"XDG_DATA_HOME", ""}});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string passwdHome = RunProgram("/usr/bin/getent", {"passwd", std::to_string(geteuid())}, root).out;
  // name:x:uid:gid:gecos:home:shell
  size_t at = 0;
  for (int field = 0; field < 5; ++field) at = passwdHome.find(':', at) + 1;
  std::string home = passwdHome.substr(at, passwdHome.find(':', at) - at);
  ASSERT_FALSE(home.empty()) << passwdHome;
  EXPECT_EQ(run.out, home + "/.local/share/taverin\n");
  EXPECT_EQ(run.out.find("/tmp/"), std::string::npos);
}

TEST(TestCleanUp, NeverFollowsALinkOutOfTheTree) {
  std::string outside = NewRoot("outside");
  WriteFile(outside + "/module", "kept");
  chmod(outside.c_str(), 0755);
  chmod((outside + "/module").c_str(), 0644);
  std::string tree = NewRoot("tree");
  mkdir((tree + "/LANGUAGE").c_str(), 0755);
  ASSERT_EQ(symlink(outside.c_str(), (tree + "/LANGUAGE/en").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/module").c_str(), (tree + "/file-link").c_str()), 0);
  mkdir((tree + "/closed").c_str(), 0755);
  WriteFile(tree + "/closed/x", "x");
  chmod((tree + "/closed").c_str(), 0);
  RemoveTestTree(tree);
  EXPECT_NE(access(tree.c_str(), F_OK), 0);
  EXPECT_EQ(Stat(outside).st_mode & 07777, 0755u);
  EXPECT_EQ(Stat(outside + "/module").st_mode & 07777, 0644u);
  EXPECT_EQ(ReadFile(outside + "/module"), "kept");
}
