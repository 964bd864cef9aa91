// The platform services the batch program stands on.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/profile/profile.h"
#include "host/kernel/settings.h"
#include "tests/writers/host_env.h"

namespace {

std::string Root() { return hostRoot(); }

// chmod sets the mode exactly, whatever the umask took from the file as it was written.
void MakeExecutable(const std::string& path, const std::string& script) {
  WriteFile(path, script);
  chmod(path.c_str(), 0755);
}

}  // namespace

// The fault points are one list: each fails at its call and names its
// operation; a point outside the list, or a call before the next one,
// cannot be armed at all.
TEST(HostFault, EveryPointFailsAtItsCall) {
  int points = 0;
  // The walk ends at the first value whose name is "?", so the points must be numbered from 0
  // without a gap. A gap would end it early and show up in the count below.
  for (int i = 0; std::string(hostFaultPointName(static_cast<FaultPoint>(i))) != "?"; ++i) {
    auto point = static_cast<FaultPoint>(i);
    // Armed for call 2, a point lets the first call pass, fails the second and lets the third
    // pass. It is spent after that one failure, which is why no armed fault is left once the loop
    // ends.
    hostArmFault(point, 2);
    EXPECT_FALSE(hostFault(point)) << hostFaultPointName(point);
    EXPECT_TRUE(hostFault(point)) << hostFaultPointName(point);
    EXPECT_FALSE(hostFault(point)) << hostFaultPointName(point);
    ++points;
  }
  EXPECT_EQ(points, 47);
  EXPECT_STREQ(hostFaultPointName(FaultPoint::ReplaceFile), "hostReplaceFile");
  EXPECT_EQ(hostArmedFaults(), 0);
  // A sticky point fails from its call on, and counts as reached once it has.
  hostArmFault(FaultPoint::OpenFile, 1, true);
  EXPECT_EQ(hostArmedFaults(), 1);
  EXPECT_TRUE(hostFault(FaultPoint::OpenFile));
  EXPECT_TRUE(hostFault(FaultPoint::OpenFile));
  EXPECT_EQ(hostArmedFaults(), 0);
  // A sticky fault goes on failing even when it no longer counts as armed; clearing is what ends
  // it.
  hostClearFaults();
  EXPECT_FALSE(hostFault(FaultPoint::OpenFile));
}

TEST(HostFaultDeathTest, ArmingWhatIsNotAPointEndsTheTest) {
  // The arming runs in a child process that is expected to die, so nothing stays armed here. 200
  // lies beyond the 47 points counted above.
  EXPECT_DEATH(hostArmFault(static_cast<FaultPoint>(200), 1), "unknown fault point 200");
  EXPECT_DEATH(hostArmFault(FaultPoint::OpenFile, 0), "call number 0");
}

TEST(HostPath, FullPathsAreAbsoluteWithoutDotComponents) {
  std::string c = hostPath("C:\\");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  struct Case {
    std::string path, full;
  } cases[] = {
      {"/a/./b/../c", "/a/c"},
      {"/../x", "/x"},
      {"/", "/"},
      {"rel/./f.zip", std::string(cwd) + "/rel/f.zip"},
      {"C:\\JAVA\\..\\classes.zip", c + "/classes.zip"},
  };
  // A ".." at the root stays at the root, and a relative path starts from the working directory. A
  // drive path is mapped to its host directory as well: JAVA\.. cancels out and leaves classes.zip
  // directly under drive C.
  for (const Case& k : cases) EXPECT_EQ(hostFullPath(k.path.c_str()), k.full) << k.path;
}

TEST(HostPath, DrivesBootDriveAndCase) {
  std::string c = Root() + "/drives/c";
  EXPECT_EQ(hostPath("C:\\WINHSP\\WIN.INI"), c + "/WINHSP/WIN.INI");
  // The directory made on first use is found however it is spelt.
  EXPECT_EQ(hostPath("\\language\\locale\\default.loc"), c + "/LANGUAGE/locale/default.loc");
  // Each component comes back as it is spelt on disk: Language gives LANGUAGE and LOCALE gives
  // locale.
  EXPECT_EQ(hostPath("c:/Language/LOCALE"), c + "/LANGUAGE/locale");
  // A leading forward slash means a host path and is left alone, while a leading backslash means
  // the boot drive.
  EXPECT_EQ(hostPath("/usr/bin/env"), "/usr/bin/env");
  // Drives are numbered from A = 1, so 4 sends a path without a drive letter to drives/d.
  AddSetting("bootdrive", "4");
  EXPECT_EQ(hostPath("\\x\\y"), Root() + "/drives/d/x/y");
  // A drive setting replaces the directory under drives, and the bare drive root gets no trailing
  // slash.
  AddSetting("drive.e", "/tmp");
  EXPECT_EQ(hostPath("E:\\"), "/tmp");
}

TEST(HostPath, InstalledLanguagesAppearOnDriveC) {
  std::string installed = hostProgramDir() + "/language";
  struct stat st;
  if (stat(installed.c_str(), &st) != 0) GTEST_SKIP() << "no language modules staged";
  std::string path = hostPath("C:\\LANGUAGE\\en\\TAVRMRI.DLL");
  EXPECT_EQ(access(path.c_str(), R_OK), 0) << path;
}

TEST(HostPath, StaleLanguageLinksFollowThisProgram) {
  std::string installed = hostProgramDir() + "/language";
  struct stat st;
  if (stat(installed.c_str(), &st) != 0) GTEST_SKIP() << "no language modules staged";
  // As left by an installation that has since been removed.
  std::string lang = Root() + "/drives/c/LANGUAGE";
  std::filesystem::create_directories(lang);
  // The link dangles, so the module can be reached only if hostPath points the link at this
  // program's own folder.
  ASSERT_EQ(symlink("/nonexistent/language/en", (lang + "/en").c_str()), 0);
  std::string path = hostPath("C:\\LANGUAGE\\en\\TAVRMRI.DLL");
  EXPECT_EQ(access(path.c_str(), R_OK), 0) << path;
  char target[4096];
  // readlink adds no terminating NUL, so the target is compared by the length returned.
  ssize_t n = readlink((lang + "/en").c_str(), target, sizeof target - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(target, static_cast<size_t>(n)), installed + "/en");
}

TEST(HostSystem, BootDriveAndVersion) {
  uint32_t drive = 0, major = 0, minor = 0;
  EXPECT_EQ(hostQueryBootDrive(&drive), 0u);
  // Counted from A = 1, so 3 is drive C.
  EXPECT_EQ(drive, 3u);
  EXPECT_EQ(hostQueryVersion(&major, &minor), 0u);
  EXPECT_EQ(major, 20u);
  EXPECT_EQ(minor, 45u);
  // The text is split at the dot, giving major 30 and minor 1.
  AddSetting("version", "30.1");
  hostQueryVersion(&major, &minor);
  EXPECT_EQ(major, 30u);
  EXPECT_EQ(minor, 1u);
}

TEST(HostFiles, OpenReadWriteAndFlags) {
  HFILE f = kNoFile;
  // These flags ask for a new file only. The same request further down, spelt A.TXT, is refused
  // because the lookup ignores case and finds a.txt.
  ASSERT_EQ(hostOpenFile("C:\\a.txt", &f, kFailIfExists | kCreateIfNew,
                         kAccessWrite | kShareDenyNone | kNoInherit),
            0u);
  size_t n = 0;
  EXPECT_EQ(hostWriteFile(f, "hello", 5, &n), 0u);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(fcntl(static_cast<int>(f), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  hostCloseFile(f);
  EXPECT_EQ(hostOpenFile("C:\\A.TXT", &f, kFailIfExists | kCreateIfNew, kAccessWrite), kKernelAccessDenied);
  EXPECT_EQ(hostOpenFile("C:\\none.txt", &f, kOpenIfExists | kFailIfNew, kAccessRead), kKernelFileNotFound);
  // A missing directory has an error code of its own, apart from that of a missing file in a
  // directory that exists.
  EXPECT_EQ(hostOpenFile("C:\\nodir\\x.txt", &f, kOpenIfExists | kFailIfNew, kAccessRead), kKernelPathNotFound);
  ASSERT_EQ(hostOpenFile("c:\\A.Txt", &f, kOpenIfExists | kFailIfNew, kAccessRead), 0u);
  uint64_t size = 0;
  EXPECT_EQ(hostFileSize(f, &size), 0u);
  EXPECT_EQ(size, 5u);
  char buffer[16] = {};
  // Asking for 16 bytes of a 5-byte file is no error; n tells how many arrived, and the string is
  // built from that count.
  EXPECT_EQ(hostReadFile(f, buffer, sizeof buffer, &n), 0u);
  EXPECT_EQ(std::string(buffer, n), "hello");
  hostCloseFile(f);
  // Calls are counted from the arming, so the successful write earlier in this test does not use
  // the fault up.
  hostArmFault(FaultPoint::WriteFile, 1);
  ASSERT_EQ(hostOpenFile("C:\\a.txt", &f, kReplaceIfExists, kAccessWrite), 0u);
  EXPECT_EQ(hostWriteFile(f, "x", 1, &n), kKernelWriteFault);
  hostCloseFile(f);
  EXPECT_EQ(hostMakeDir("C:\\D1"), 0u);
  // Directories count as existing too, again in either case.
  EXPECT_TRUE(hostFileExists("c:\\d1"));
  EXPECT_EQ(hostDeleteFile("C:\\A.TXT"), 0u);
  EXPECT_FALSE(hostFileExists("C:\\a.txt"));
}

TEST(HostFiles, ReplaceKeepsModeAndFailsWithoutDamage) {
  std::string path = hostPath("C:\\r.ini");
  WriteFile(path, "old");
  // 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement that
  // did not carry the mode over would be noticed.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(hostReplaceFile("C:\\R.INI", "new text", 8), 0u);
  EXPECT_EQ(ReadFile(path), "new text");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The failing call must leave the text of the previous replacement in place, not a part of the
  // new one.
  hostArmFault(FaultPoint::ReplaceFile, 1);
  EXPECT_NE(hostReplaceFile("C:\\r.ini", "lost", 4), 0u);
  EXPECT_EQ(ReadFile(path), "new text");
  EXPECT_NE(hostReplaceFile("C:\\missing\\r.ini", "x", 1), 0u);
  // No temporary file is left beside it.
  DIR* d = opendir(hostPath("C:\\").c_str());
  ASSERT_NE(d, nullptr);
  int entries = 0;
  // Every name containing r.ini is counted, so a leftover named after the target would make this
  // 2.
  while (dirent* e = readdir(d))
    if (std::string(e->d_name).find("r.ini") != std::string::npos) ++entries;
  closedir(d);
  EXPECT_EQ(entries, 1);
}

TEST(HostPrograms, FoundAlongPathWithoutCaseOrExe) {
  std::string bin = Root() + "/bin";
  mkdir(bin.c_str(), 0755);
  // The script sends different text to each stream and ends with 7, so mixed-up streams or a lost
  // exit status would show.
  MakeExecutable(bin + "/fakec", "#!/bin/sh\necho \"out:$1\"\necho err >&2\nexit 7\n");
  // The test's directory goes first so that its fakec wins, and the old PATH stays behind it for
  // other programs.
  std::string path = bin + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(hostFindProgram("fakec"), bin + "/fakec");
  EXPECT_EQ(hostFindProgram("FAKEC"), bin + "/fakec");
  EXPECT_EQ(hostFindProgram("FAKEC.EXE"), bin + "/fakec");
  EXPECT_EQ(hostFindProgram("nosuchprogram.exe"), "");

  std::string out = Root() + "/out.txt", err = Root() + "/err.txt";
  int status = -1;
  // The return value tells whether the program could be run, and its own exit status arrives
  // separately: 0 here beside a status of 7. The argument holds a space, a semicolon and $(x),
  // which a shell would split or expand.
  ASSERT_EQ(hostRunProgram({"FAKEC.EXE", "a b;$(x)"}, out.c_str(), err.c_str(), &status), 0u);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(ReadFile(out), "out:a b;$(x)\n");  // one argument, no shell
  EXPECT_EQ(ReadFile(err), "err\n");
  // A program that cannot be found is reported by the return value.
  EXPECT_EQ(hostRunProgram({"nosuchprogram"}, nullptr, nullptr, &status), kKernelFileNotFound);
}

TEST(HostModules, BuiltinBidiAndSearchPath) {
  HMODULE m = nullptr;
  ASSERT_EQ(hostLoadModule("VXBIDI", &m), 0u);
  void* proc = nullptr;
  ASSERT_EQ(hostQueryProcAddr(m, kBidiLangInfoEntry, &proc), 0u);
  // The entry comes back as an untyped pointer, so the type in the cast has to match the real
  // function.
  EXPECT_NE(reinterpret_cast<BidiLangInfoProc>(proc)(0, 16, 1, 0), 0);
  EXPECT_EQ(hostQueryProcAddr(m, "NoSuchEntry", &proc), kKernelProcNotFound);
  hostFreeModule(m);

  std::string dir = Root() + "/mods";
  mkdir(dir.c_str(), 0755);
  WriteFile(dir + "/Thing.dll", "module bytes");
  // Directories are separated by semicolons, and one that does not exist is passed over. THING
  // then matches Thing.dll, with the extension supplied and case ignored.
  AddSetting("libpath", "/nonexistent;" + dir);
  ASSERT_EQ(hostLoadModule("THING", &m), 0u);
  // A module found on the path is handed over as the bytes of its file, so plain text serves as
  // one here.
  EXPECT_EQ(hostModuleData(m), "module bytes");
  EXPECT_EQ(hostModulePath(m), dir + "/Thing.dll");
  hostFreeModule(m);
  char failName[32];
  // On failure the name of the module that could not be loaded is put in the caller's buffer.
  EXPECT_NE(hostLoadModule("OTHER", &m, failName, sizeof failName), 0u);
  EXPECT_STREQ(failName, "OTHER");

  // The setting also takes effect after the module has been loaded and freed once.
  AddSetting("vxbidi", "no");
  EXPECT_NE(hostLoadModule("VXBIDI", &m), 0u);
}

TEST(HostDevices, AbsentRecordingAndRefusing) {
  HFILE d = kNoFile;
  EXPECT_NE(hostOpenDevice("UNICODE$", &d), 0u);
  AddSetting("devices", "UNICODE$");
  ASSERT_EQ(hostOpenDevice("UNICODE$", &d), 0u);
  const unsigned char parm[4] = {3, 0, 0x52, 0x03};
  const unsigned char data[2] = {0xAB, 0x01};
  EXPECT_EQ(hostDevIOCtl(d, 0x99, 0x45, parm, 4, data, 2), 0u);
  EXPECT_EQ(hostDevIOCtl(d, 0x99, 0x42, parm, 4, nullptr, 0), 0u);
  EXPECT_EQ(hostCloseDevice(d), 0u);
  // The log shows codes in decimal and bytes in hex: 0x99 is 153, 0x45 is 69, and {3, 0, 0x52,
  // 0x03} becomes 03005203. A call without data still gets its line, with nothing after "data=".
  EXPECT_EQ(ReadFile(Root() + "/unicode.log"),
            "category=153 function=69 parm=03005203 data=ab01\n"
            "category=153 function=66 parm=03005203 data=\n");
  // A refusing device still opens; the failure comes with the control call.
  AddSetting("refuse_devices", "UNICODE$");
  ASSERT_EQ(hostOpenDevice("UNICODE$", &d), 0u);
  EXPECT_NE(hostDevIOCtl(d, 0x99, 0x45, parm, 4, data, 2), 0u);
  hostCloseDevice(d);
}

TEST(HostProfile, FirstUseAndStrings) {
  EXPECT_EQ(Profile("VX_INSTALL", "WINHSP_LOCATION"), "C:\\WINHSP");
  std::string ini = ReadFile(WinIniPath());
  // rfind from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(ini.rfind("[windows]\r\n", 0), 0u);
  EXPECT_NE(ini.find("\r\n[intl]\r\niDate=0\r\n"), std::string::npos);
  EXPECT_EQ(ini.find("sCountry"), std::string::npos);
  EXPECT_EQ(ini.substr(ini.size() - 4), "\r\n\r\n");

  // Quotes and SQL in keys and values are data.
  EXPECT_NE(writeProfileString(kUserProfile, "App'; DROP TABLE profile;--", "k\"ey", "v'1"), 0);
  EXPECT_EQ(Profile("App'; DROP TABLE profile;--", "k\"ey"), "v'1");
  // A null value removes the key.
  EXPECT_NE(writeProfileString(kUserProfile, "App'; DROP TABLE profile;--", "k\"ey", nullptr), 0);
  EXPECT_EQ(Profile("App'; DROP TABLE profile;--", "k\"ey"), "<none>");

  char buffer[8];
  // The length returned leaves out the terminating NUL: 4 for "dflt". A null default counts as
  // empty and gives 0.
  EXPECT_EQ(queryProfileString(kUserProfile, "A", "none", "dflt", buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(queryProfileString(kUserProfile, "A", "none", nullptr, buffer, sizeof buffer), 0u);
}

TEST(HostProfile, LongValuesCutAtCharacter) {
  AddSetting("codepage", "1208");
  // "abcde" then U+00E9 (two bytes) and U+20AC (three bytes).
  writeProfileString(kUserProfile, "A", "k", "abcde\xC3\xA9\xE2\x82\xAC");
  char buffer[8];
  // A buffer of 8 has room for 7 bytes and the NUL: five letters and the two-byte character fit
  // exactly, and the three-byte one is dropped whole.
  EXPECT_EQ(queryProfileString(kUserProfile, "A", "k", nullptr, buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "abcde\xC3\xA9");
  // With 7 there is room for 6 bytes, which would split the two-byte character, so the value ends
  // after 5.
  EXPECT_EQ(queryProfileString(kUserProfile, "A", "k", nullptr, buffer, 7), 5u);
  EXPECT_STREQ(buffer, "abcde");
}
