// The first filling of the locale container.
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"
#include "tests/support/peer.h"

using guitest::HostRoot;
using guitest::Joined;

namespace {

struct Icon {
  std::string iconText, text, name;
  bool hasIcon;
};

std::vector<Icon> Icons() {
  std::vector<Icon> icons;
  for (ContainerRecord* r = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst); r != nullptr;
       r = hostCnrQueryRecord(hwndCnr, r, kCnrNext))
    icons.push_back({r->iconText ? r->iconText : "", r->text ? r->text : "",
                     r->name ? r->name : "", r->icon != nullptr && r->icon == hptr});
  return icons;
}

// What is stored, as another process sees it.
std::vector<std::string> UserLocales() { return peer::UserLocales(); }

// User locales made before the program starts, as an earlier session would.
void MakeUsers(const std::vector<std::pair<std::u16string, std::u16string>>& users) {
  for (const auto& [name, source] : users)
    ASSERT_EQ(makeUserLocale(name.c_str(), source.c_str()), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
}

TEST(Container, EmptyUserListGivesTheDefaultAsUserLocale) {
  HostRoot root("fr_FR.UTF-8");
  ASSERT_TRUE(UserLocales().empty());
  StartInteractive();
  auto icons = Icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].iconText, "fr_FR");
  EXPECT_EQ(icons[0].text, "fr_FR");
  EXPECT_EQ(icons[0].name, "France");
  EXPECT_TRUE(icons[0].hasIcon);
  // It was made a user locale and committed.
  EXPECT_EQ(UserLocales(), std::vector<std::string>{"fr_FR"});
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  ShutDownInteractive();
}

TEST(Container, CaseDifferentDefaultNameGivesNoSecondIcon) {
  HostRoot root("de_DE.UTF-8");
  MakeUsers({{u"DE_de", u"de_DE"}});
  StartInteractive();
  auto icons = Icons();
  ASSERT_EQ(icons.size(), 1u) << icons.size();
  EXPECT_EQ(UserLocales().size(), 1u);
  ShutDownInteractive();
}

TEST(Container, UserLocalesInListOrderThenTheDefault) {
  HostRoot root("en_US.UTF-8");
  MakeUsers({{u"zeta", u"fr_FR"}, {u"alpha", u"de_DE"}});
  std::vector<std::string> before = UserLocales();
  ASSERT_EQ(before.size(), 2u);
  StartInteractive();
  auto icons = Icons();
  ASSERT_EQ(icons.size(), 3u);
  std::vector<std::string> names;
  for (const Icon& icon : icons) names.push_back(icon.iconText);
  std::vector<std::string> expected;
  for (const auto& n : before) expected.push_back(n);
  expected.push_back("en_US");
  EXPECT_EQ(names, expected);
  // A user locale shows its base locale's name item and country.
  for (const Icon& icon : icons)
    if (icon.iconText == "zeta") {
      EXPECT_EQ(icon.name, "France");
    }
  ShutDownInteractive();
}

TEST(Container, ManyUserLocalesStillStart) {
  HostRoot root("en_US.UTF-8");
  // More names than 2048 units hold.
  std::vector<std::pair<std::u16string, std::u16string>> users;
  for (int i = 0; i < 120; ++i) {
    std::string n = "user_locale_number_" + std::to_string(1000 + i);
    users.emplace_back(std::u16string(n.begin(), n.end()), u"en_US");
  }
  MakeUsers(users);
  StartInteractive();
  EXPECT_EQ(hostCnrCount(hwndCnr), 121);
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  ShutDownInteractive();
}

}  // namespace
