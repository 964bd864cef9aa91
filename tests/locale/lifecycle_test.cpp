// The host's life: what an end forgets, what stays on the root, and that
// every test starts on an empty root of its own.
#include <fstream>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "tests/locale/locale_env.h"
#include "tests/support/host_root.h"

namespace {

class HostLife : public LocaleTest {};

TEST_F(HostLife, EndForgetsWhatWasNotCommittedTheSettingsAndTheFaults) {
  ASSERT_EQ(makeUserLocale(u"kept", u"de_DE"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  ASSERT_EQ(makeUserLocale(u"lost", u"fr_FR"), 0);
  hostArmFault(FaultPoint::OpenLocale, 1);
  ASSERT_NE(hostProcessCodepage(), 850u);
  std::ofstream(hostRoot() + "/settings.ini", std::ios::app) << "codepage = 850\n";
  ASSERT_NE(hostProcessCodepage(), 850u) << "read once per life";

  testroot::Restart();
  EXPECT_TRUE(hostRunning());
  EXPECT_EQ(hostRoot(), testroot::Dir());
  EXPECT_EQ(listNames(kUserLocales), std::vector<std::string>{"kept"});
  EXPECT_EQ(itemOf("kept", 44), ",") << "no fault left armed";
  EXPECT_EQ(hostProcessCodepage(), 850u);
}

TEST_F(HostLife, EndedHostStartsAgainOnItsFirstUse) {
  hostEnd();
  EXPECT_FALSE(hostRunning());
  // TAVERIN_HOST names the test's root: the first call starts on it.
  EXPECT_EQ(hostRoot(), testroot::Dir());
  EXPECT_TRUE(hostRunning());
}

// Two tests that each find an empty root and leave a locale on it: in any
// order, the second would see the first's locale if the root were shared.
class FreshRoot : public LocaleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FreshRoot, EveryTestStartsEmpty) {
  EXPECT_EQ(listNames(kUserLocales), std::vector<std::string>{});
  EXPECT_EQ(runPeer({"list"}), "");
  std::u16string name = u16(GetParam());
  ASSERT_EQ(makeUserLocale(name.c_str(), u"en_US"), 0);
  ASSERT_EQ(commitUserLocales(), 0);
  EXPECT_EQ(runPeer({"list"}), std::string(GetParam()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Twice, FreshRoot, ::testing::Values("first", "second"));

}  // namespace
