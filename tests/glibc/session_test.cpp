// -session and -nosession run as the built program in a test HOME with an
// environment of their own (nothing inherited), and what a desktop session
// then gets: systemd's own user environment generator reads what was
// written, GNOME's region setting (gsettings on its key-file back end) and
// plasma-localerc are applied as the desktops apply them, and date, printf
// and Python run in that environment.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "tests/glibc/glibc_env.h"
#include "tests/support/child_env.h"
#include "tests/writers/host_env.h"

namespace fs = std::filesystem;

namespace {

const char* const kFormats[] = {"LC_NUMERIC", "LC_TIME",      "LC_MONETARY",   "LC_PAPER",
                                "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT"};

// Runs a program with exactly env, as `env -i` would.
glibctest::Run Clean(const std::vector<std::string>& args, const testenv::Env& env) {
  glibctest::Run run;
  std::string out = TestRoot() + "/.run-out", err = TestRoot() + "/.run-err";
  run.status = testenv::SpawnAndWait(args, env, out, err, true);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return run;
}

// systemd's user environment generator, wherever the systemd package put it.
std::string Generator() {
  const char* name = "30-systemd-environment-d-generator";
  glibctest::Run listed = glibctest::RunProgram({"dpkg-query", "-L", "systemd"});
  std::istringstream in(listed.out);
  for (std::string line; std::getline(in, line);)
    if (line.size() > strlen(name) && line.compare(line.size() - strlen(name), strlen(name), name) == 0 &&
        access(line.c_str(), X_OK) == 0)
      return line;
  for (const char* dir : {"/usr/lib/systemd/user-environment-generators",
                          "/lib/systemd/user-environment-generators",
                          "/usr/local/lib/systemd/user-environment-generators"})
    if (access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return std::string(dir) + "/" + name;
  return {};
}

// "path kind size checksum" of everything below dir, links not followed.
std::string Listing(const std::string& dir) {
  std::string out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    std::string line = fs::relative(p, dir).string();
    if (it->is_symlink()) {
      line += " link " + fs::read_symlink(p).string();
      it.disable_recursion_pending();
    } else if (it->is_directory()) {
      line += " dir";
    } else {
      std::string data = ReadFile(p.string());
      uint64_t h = 14695981039346656037ull;
      for (unsigned char c : data) h = (h ^ c) * 1099511628211ull;
      line += " file " + std::to_string(data.size()) + " " + std::to_string(h);
    }
    out += line + "\n";
  }
  return out;
}

class Session : public testing::Test {
 protected:
  void SetUp() override {
    home_ = TestRoot() + "/home";
    // The host root where a user's is: ~/.local/share/taverin (the test's).
    fs::create_directories(home_ + "/.local/share");
    fs::create_directories(home_ + "/.config");
    fs::create_symlink(TestRoot(), home_ + "/.local/share/taverin");
    // The edited locale: British English with Swiss-style numbers.
    ASSERT_EQ(makeUserLocale(u"mine", u"en_GB"), 0);
    for (auto [item, value] : std::vector<std::pair<int, const char16_t*>>{
             {DecimalSeparator, u","}, {NumberThousandsSeparator, u"'"}, {DatePicture, u"%d~%m~%Y"}})
      ASSERT_EQ(setUserLocaleItem(u"mine", item, kItemUcs, value), 0);
    ASSERT_EQ(makeUserLocale(u"other", u"fr_FR"), 0);
    ASSERT_EQ(commitUserLocales(), 0);
  }

  testenv::Env Base() const {
    return {{"HOME", home_}, {"PATH", "/usr/bin:/bin"}, {"GSETTINGS_BACKEND", "keyfile"}};
  }
  // A session as the desktop starts it: LANG from the system's settings.
  testenv::Env Desktop(testenv::Env more = {}) const {
    testenv::Env env = Base();
    env["LANG"] = "de_DE.UTF-8";
    env["LC_PAPER"] = "fr_FR.UTF-8";
    testenv::Apply(env, more);
    return env;
  }
  glibctest::Run Taverin(const std::vector<std::string>& args, const testenv::Env& env) {
    std::vector<std::string> all{TAVERIN_EXE};
    all.insert(all.end(), args.begin(), args.end());
    return Clean(all, env);
  }
  void Gsettings(const std::string& region) {
    ASSERT_EQ(Clean({"gsettings", "set", "org.gnome.system.locale", "region", region}, Base()).status,
              0);
  }
  std::string Region() {
    return Clean({"gsettings", "get", "org.gnome.system.locale", "region"}, Base()).out;
  }
  // GNOME's and Plasma's formats, as they are set up before the test.
  void Desktops() {
    Gsettings("'en_GB.UTF-8'");
    WriteFile(home_ + "/.config/plasma-localerc",
              "[Formats]\nLANG=de_DE.UTF-8\nLC_TIME=en_GB.UTF-8\nuseDetailed=true\n");
  }

  // The environment of the next login: the generator's output over the
  // system's LANG, then the formats GNOME and Plasma set from their settings.
  testenv::Env NextLogin() {
    std::string generator = Generator();
    EXPECT_FALSE(generator.empty()) << "no 30-systemd-environment-d-generator";
    glibctest::Run run = Clean({generator}, {{"HOME", home_}, {"PATH", "/usr/bin:/bin"}});
    EXPECT_EQ(run.status, 0) << run.err;
    generated_ = run.out;
    testenv::Env env{{"HOME", home_}, {"PATH", "/usr/bin:/bin"}, {"LANG", "de_DE.UTF-8"}};
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string value = line.substr(eq + 1);
      if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
      env[line.substr(0, eq)] = value;
    }
    std::string region = Region();
    region = region.size() > 3 ? region.substr(1, region.size() - 3) : "";
    if (!region.empty() && region != env["LANG"])
      for (const char* category : kFormats) env[category] = region;
    std::istringstream plasma(ReadFile(home_ + "/.config/plasma-localerc"));
    for (std::string line; std::getline(plasma, line);)
      if (line.rfind("LC_", 0) == 0 || line.rfind("LANG=", 0) == 0)
        env[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return env;
  }

  std::string home_, generated_;
};

TEST_F(Session, TheNextLoginHasTheEditedFormatsAndNoLocaleFallsBackToC) {
  Desktops();
  // The ICU export's bundle of the locale, found through ICU_DATA.
  fs::create_directories(TestRoot() + "/icu/icudt72l");
  WriteFile(TestRoot() + "/icu/icudt72l/en_GB_MINE.res", "");
  glibctest::Run run = Taverin({"-session=mine"}, Desktop());
  ASSERT_EQ(run.status, 0) << run.err;
  // Each locale the session names, compiled beside the edited one.
  for (const char* named : {"compiled for the session: de_DE.UTF-8 (LANG)",
                            "compiled for the session: fr_FR.UTF-8 (LC_PAPER)",
                            "compiled for the session: en_GB.UTF-8 (GNOME region)"})
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;

  // environment.d takes ${HOME}; it never expands "~".
  std::string written = ReadFile(home_ + "/.config/environment.d/90-taverin.conf");
  EXPECT_NE(written.find("\nLOCPATH=${HOME}/.local/share/taverin/locales\n"), std::string::npos)
      << written;
  EXPECT_EQ(written.find('~'), std::string::npos) << written;
  EXPECT_NE(written.find("\nICU_DATA=${HOME}/.local/share/taverin/icu\n"), std::string::npos)
      << written;
  // localedef linked the categories the locales have alike.
  struct stat shared {};
  ASSERT_EQ(stat((TestRoot() + "/locales/fr_FR.utf8/LC_CTYPE").c_str(), &shared), 0);
  EXPECT_GT(shared.st_nlink, 1u);
  EXPECT_EQ(ReadFile(home_ + "/.config/plasma-localerc"),
            "[Formats]\nLANG=de_DE.UTF-8\nLC_TIME=en_GB.UTF-8@mine\nuseDetailed=true\n");
  EXPECT_EQ(Region(), "'en_GB.UTF-8@mine'\n");

  testenv::Env login = NextLogin();
  EXPECT_EQ(login["LOCPATH"], home_ + "/.local/share/taverin/locales") << generated_;
  for (const char* category : kFormats) EXPECT_EQ(login[category], "en_GB.UTF-8@mine") << category;
  EXPECT_EQ(login.count("LC_MESSAGES"), 0u);
  EXPECT_EQ(login.count("LC_CTYPE"), 0u);

  glibctest::Run locale = Clean({"locale"}, login);
  EXPECT_EQ(locale.err, "") << locale.out;
  EXPECT_EQ(Clean({"date", "-d", "2026-03-05", "+%x"}, login).out, "05~03~2026\n");
  EXPECT_EQ(Clean({"/usr/bin/printf", "%'.2f", "1234567.891"}, login).out, "1'234'567,89");
  // LC_CTYPE and LC_MESSAGES are de_DE's, from the same directory, not C's.
  glibctest::Run python = Clean(
      {"/usr/bin/python3", "-c",
       "import locale; locale.setlocale(locale.LC_ALL, ''); c = locale.localeconv(); "
       "print(c['decimal_point'], c['thousands_sep'], locale.nl_langinfo(locale.D_FMT), "
       "locale.nl_langinfo(locale.CODESET), locale.nl_langinfo(locale.YESEXPR))"},
      login);
  EXPECT_EQ(python.out, ", ' %d~%m~%Y UTF-8 ^[+1jJyY]\n") << python.err;

  // Without the other locales beside it, LOCPATH would have lost de_DE.
  testenv::Env bare = login;
  bare["LOCPATH"] = TestRoot() + "/bare";
  fs::create_directories(bare["LOCPATH"]);
  fs::create_symlink(TestRoot() + "/locales/en_GB.utf8@mine", bare["LOCPATH"] + "/en_GB.utf8@mine");
  EXPECT_NE(Clean({"locale"}, bare).err.find("Cannot set LC_CTYPE"), std::string::npos);
}

TEST_F(Session, StopLeavesTheHomeAsItWasBefore) {
  Desktops();
  const std::string before = Listing(home_);
  ASSERT_EQ(Taverin({"-session=mine"}, Desktop()).status, 0);
  // Used again with another locale: what a stop puts back is still the first.
  glibctest::Run again = Taverin({"-session=other"}, Desktop());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Region(), "'fr_FR.UTF-8@other'\n");
  EXPECT_NE(Listing(home_), before);
  glibctest::Run stop = Taverin({"-nosession"}, Desktop());
  EXPECT_EQ(stop.status, 0) << stop.err;
  EXPECT_NE(stop.err.find("removed " + home_ + "/.config/environment.d/90-taverin.conf"),
            std::string::npos)
      << stop.err;
  EXPECT_EQ(Listing(home_), before);
  EXPECT_EQ(Region(), "'en_GB.UTF-8'\n");
  EXPECT_EQ(ReadFile(TestRoot() + "/session.ini"), "<missing>");
  EXPECT_EQ(ReadFile(TestRoot() + "/session.sh"), "<missing>");
  // Nothing in use: nothing to do, and no failure.
  glibctest::Run nothing = Taverin({"-nosession"}, Desktop());
  EXPECT_EQ(nothing.status, 0);
  EXPECT_NE(nothing.err.find("no locale of the locale editor is in use"), std::string::npos);
}

TEST_F(Session, WhatCannotBeDoneWritesNothing) {
  Desktops();
  struct Case {
    testenv::Env env;
    const char* file;  // written before, not by the program
    bool lockedPlasma;  // plasma-localerc read-only: the last step fails
    const char* says;
  } cases[] = {
      {{{"LC_MESSAGES", "xx_YY.UTF-8"}}, nullptr, false,
       "cannot be loaded; nothing has been written: LC_MESSAGES=xx_YY.UTF-8: glibc has no source"},
      {{{"LC_ALL", "de_DE.UTF-8"}}, nullptr, false, "LC_ALL is set"},
      {{{"XDG_CONFIG_HOME", home_ + "/$x"}}, nullptr, false, "cannot carry"},
      {{}, "X=1\n", false, "the locale editor did not write"},
      {{}, nullptr, true, "cannot be changed; everything written is taken back"},
  };
  const std::string plasma = home_ + "/.config/plasma-localerc";
  for (const Case& c : cases) {
    const std::string file = home_ + "/.config/environment.d/90-taverin.conf";
    if (c.file) {
      fs::create_directories(home_ + "/.config/environment.d");
      WriteFile(file, c.file);
    }
    chmod(plasma.c_str(), c.lockedPlasma ? 0444 : 0644);
    const std::string before = Listing(home_);
    glibctest::Run run = Taverin({"-session=mine"}, Desktop(c.env));
    EXPECT_EQ(run.status, 1) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(Listing(home_), before) << c.says;
    EXPECT_EQ(Region(), "'en_GB.UTF-8'\n") << c.says;
    EXPECT_EQ(ReadFile(TestRoot() + "/session.ini"), "<missing>") << c.says;
    if (c.file) {
      EXPECT_EQ(ReadFile(file), c.file);
      fs::remove_all(home_ + "/.config/environment.d");
    }
  }
}

}  // namespace
