// An environment that names no locale of a country gives en_US, in batch
// mode and in the window.
#include <gtest/gtest.h>
#include <string>

#include "tests/exports/exports_env.h"

namespace {

const Env kNoLocale[] = {
    {{"LANG", "C"}},
    {{"LANG", "POSIX"}},
    {{"LANG", "C.UTF-8"}},
    {{"LANG", ""}},
    {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}},
    {{"LC_ALL", "POSIX"}},
};

std::string Describe(const Env& env) {
  std::string text;
  for (const auto& [k, v] : env) text += k + "=" + (v.empty() ? "(unset)" : v) + " ";
  return text;
}

}  // namespace

TEST(DefaultLocale, BatchModeFallsBackToEnUs) {
  for (const Env& env : kNoLocale) {
    SCOPED_TRACE(Describe(env));
    std::string root = NewRoot("batch");
    std::string ini = WinHspDir(root) + "/WIN.INI";
    WriteFile(ini, "[intl]\r\n\r\n");
    RunResult run = Taverin({"-ini"}, root, env);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = ReadFile(ini);
    EXPECT_EQ(IntlValue(text, "iCountry"), "1");
    EXPECT_EQ(IntlValue(text, "sCountry"), "United States");
    EXPECT_EQ(ProfileValue(root, "VX_National", "iCountry"), "1");
    EXPECT_EQ(ProfileValue(root, "VX_National", "iLanguageSub"), "2");  // 0x0409
  }
}

TEST(DefaultLocale, TheWindowMakesEnUsItsFirstUserLocale) {
  for (const Env& env : {kNoLocale[0], kNoLocale[2]}) {
    SCOPED_TRACE(Describe(env));
    std::string root = NewRoot("window");
    // The window runs until it is closed: it is ended once a second process
    // sees its first user locale stored.
    std::string list;
    RunResult run = RunProgram(TAVERIN_EXE, {}, root, env, 60, [&] {
      RunResult peer = RunProgram(HOST_PEER, {"list"}, root);
      if (peer.status == 0) list = peer.out;
      return !list.empty();
    });
    EXPECT_EQ(list, "en_US\n") << run.err;
  }
}
