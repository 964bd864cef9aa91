// The user profile's writes, which the national-settings writer makes
// beside its locale reads: a rewrite replaces, a repeat keeps the value.
// Each write is read back by a second process.
#include "host/profile/profile.h"
#include "tests/locale/locale_env.h"
#include "tests/support/peer.h"

namespace {

std::string read(const char* app, const char* key) { return peer::Profile(app, key); }

class Profile : public LocaleTest {};

TEST_F(Profile, RewriteRepeatAndDelete) {
  EXPECT_NE(writeProfileString(kUserProfile, "VX_National", "iCountry", "1"), 0);
  EXPECT_EQ(read("VX_National", "iCountry"), "1");
  EXPECT_NE(writeProfileString(kUserProfile, "VX_National", "iCountry", "49"), 0);
  EXPECT_EQ(read("VX_National", "iCountry"), "49");
  // The same value again succeeds and changes nothing.
  EXPECT_NE(writeProfileString(kUserProfile, "VX_National", "iCountry", "49"), 0);
  EXPECT_EQ(read("VX_National", "iCountry"), "49");
  EXPECT_NE(writeProfileString(kUserProfile, "VX_National", "sDecimal", ","), 0);
  EXPECT_NE(writeProfileString(kUserProfile, "VX_National", "iCountry", nullptr), 0);
  EXPECT_EQ(read("VX_National", "iCountry"), "<none>");
  EXPECT_EQ(read("VX_National", "sDecimal"), ",");
  EXPECT_NE(writeProfileString(kUserProfile, "VX_National", nullptr, nullptr), 0);
  EXPECT_EQ(read("VX_National", "sDecimal"), "<none>");
  EXPECT_EQ(writeProfileString(kUserProfile, "", "k", "v"), 0);
}

}  // namespace
