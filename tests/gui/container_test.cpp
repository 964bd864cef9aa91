// The first filling of the locale container.
#include <sys/wait.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QWidget>

#include "host/kernel/fault.h"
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
  // Every icon gets a place of its own, the last ones after the first frame.
  QListWidget* list = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == QStringLiteral("Locale Editor") && !list)
      list = top->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  auto placed = [list] {
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < list->count(); ++i) {
      QRect r = list->visualItemRect(list->item(i));
      if (r.isValid()) places.emplace(r.x(), r.y());
    }
    return places.size();
  };
  for (int round = 0; round < 100 && placed() < 121; ++round) hostProcessPending();
  EXPECT_EQ(placed(), 121u);
  ShutDownInteractive();
}

// An icon shows what is stored for its locale, whoever stored it, the same
// whether the icons come from the one read of all user locales or, when that
// read fails, from opening each locale.
struct IconSource {
  const char* name;
  bool readFails;
};

std::ostream& operator<<(std::ostream& out, const IconSource& c) { return out << c.name; }

class ContainerIcons : public ::testing::TestWithParam<IconSource> {};

TEST_P(ContainerIcons, ShowWhatIsStored) {
  HostRoot root("en_US.UTF-8");
  int status = 0;
  peer::Run({"make", "theirs", "de_DE", "105", "Elsewhere"}, &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  MakeUsers({{u"en_US", u"en_US"}, {u"mine", u"fr_FR"}});
  if (GetParam().readFails) hostArmFault(FaultPoint::QueryUserLocaleLabels, 1);
  StartInteractive();
  EXPECT_EQ(hostArmedFaults(), 0);
  std::vector<std::vector<std::string>> shown, stored;
  for (const Icon& icon : Icons()) {
    EXPECT_TRUE(icon.hasIcon) << icon.iconText;
    shown.push_back({icon.iconText, icon.text, icon.name});
  }
  for (const std::string& name : UserLocales())
    stored.push_back({name, peer::Item(name, 100), peer::Item(name, 105)});
  EXPECT_EQ(shown, stored);
  EXPECT_EQ(shown.back(), (std::vector<std::string>{"theirs", "de_DE", "Elsewhere"}));
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  ShutDownInteractive();
}

INSTANTIATE_TEST_SUITE_P(Sources, ContainerIcons,
                         ::testing::Values(IconSource{"OneRead", false},
                                           IconSource{"OpenedWhenTheReadFails", true}),
                         [](const ::testing::TestParamInfo<IconSource>& info) {
                           return info.param.name;
                         });

// What the main window holds when it is first shown and when it first paints.
class FirstFrame : public QObject {
 public:
  int shownWith = -1, paintedWith = -1;
  std::vector<std::string> storedAtPaint;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || hwndCnr == nullptr ||
        widget->window()->windowTitle() != QStringLiteral("Locale Editor"))
      return false;
    if (event->type() == QEvent::Show && widget->isWindow() && shownWith < 0)
      shownWith = hostCnrCount(hwndCnr);
    if (event->type() == QEvent::Paint && paintedWith < 0) {
      paintedWith = hostCnrCount(hwndCnr);
      storedAtPaint = UserLocales();
    }
    return false;
  }
};

struct FrameCase {
  const char* name;
  bool usedRoot;
  int icons;  // when the window is shown and when it first paints
  std::vector<std::string> storedAtPaint;
};

std::ostream& operator<<(std::ostream& out, const FrameCase& c) { return out << c.name; }

class ContainerFirstFrame : public ::testing::TestWithParam<FrameCase> {};

// The window shows only once its icons are in; on a new root the default
// locale becomes a user locale after the first frame, and its icon then.
TEST_P(ContainerFirstFrame, IconsBeforeTheWindowShows) {
  const FrameCase& c = GetParam();
  HostRoot root("en_US.UTF-8");
  if (c.usedRoot) MakeUsers({{u"en_US", u"en_US"}, {u"mine", u"fr_FR"}});
  ASSERT_NE(hostConnect(), nullptr);
  FirstFrame probe;
  qApp->installEventFilter(&probe);
  StartInteractive();
  // A used root's start does not wait for the frame.
  for (int round = 0; round < 100 && probe.paintedWith < 0; ++round) hostProcessPending();
  qApp->removeEventFilter(&probe);
  EXPECT_EQ(probe.shownWith, c.icons);
  EXPECT_EQ(probe.paintedWith, c.icons);
  EXPECT_EQ(probe.storedAtPaint, c.storedAtPaint);
  std::vector<std::string> names;
  for (const Icon& icon : Icons()) names.push_back(icon.iconText);
  EXPECT_EQ(names, UserLocales());
  EXPECT_NE(std::find(names.begin(), names.end(), "en_US"), names.end());
  EXPECT_TRUE(root.Boxes().empty()) << Joined(root.Boxes());
  ShutDownInteractive();
}

INSTANTIATE_TEST_SUITE_P(
    Roots, ContainerFirstFrame,
    ::testing::Values(FrameCase{"UsedRoot", true, 2, {"en_US", "mine"}},
                      FrameCase{"NewRoot", false, 0, {}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

}  // namespace
