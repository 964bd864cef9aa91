// The new-locale dialog: a name typed into it becomes a user locale made from
// the selected one, or is refused with the dialog left open.
#include <QApplication>
#include <QWidget>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/kernel/fault.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/common/items.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"
#include "tests/support/peer.h"

using guitest::AnyLineHas;
using guitest::HostRoot;
using guitest::IconTexts;
using guitest::Joined;

namespace {

std::string Selected() {
  ContainerRecord* r = getContainerRecord();
  return r != nullptr && r->iconText != nullptr ? r->iconText : "";
}

struct NewCase {
  const char* name;
  const char* typed;
  std::optional<FaultPoint> fault;  // fails once
  const char* box;              // "id code" parts of the expected box, or nullptr
  const char* box2;
  bool created;
  const char* localeName;       // item 100 of the new locale
};

std::ostream& operator<<(std::ostream& out, const NewCase& c) { return out << c.name; }

class NewLocale : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewLocale, CreateFromTheSelectedLocale) {
  const NewCase& c = GetParam();
  HostRoot root;
  StartInteractive();
  ContainerRecord* base = hostCnrQueryRecord(hwndCnr, nullptr, kCnrFirst);
  ASSERT_NE(base, nullptr);
  hostCnrSetEmphasis(hwndCnr, base, true, kEmphSelected);

  HWIN dialog = hostLoadDialog(hostDesktop(), hwndClient, LocaleNameDlgProc, hmodMRI, 112);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(hostIsWindowVisible(dialog));
  hostSetItemText(dialog, 200, c.typed);
  if (c.fault) hostArmFault(*c.fault, 1);
  hostSendMessage(dialog, kMsgCommand, 400, kCmdSrcButton);
  hostClearFaults();

  auto boxes = root.Boxes();
  if (c.box == nullptr) {
    EXPECT_TRUE(boxes.empty()) << Joined(boxes);
  } else {
    ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
    EXPECT_TRUE(AnyLineHas(boxes, {c.box, c.box2})) << Joined(boxes);
  }
  if (c.created) {
    EXPECT_EQ(IconTexts(), (std::vector<std::string>{"en_US", c.typed}));
    EXPECT_EQ(Selected(), c.typed);
    EXPECT_FALSE(hostIsWindowVisible(dialog));
    // Committed: another process finds it, made from the base.
    EXPECT_EQ(peer::UserLocales(), (std::vector<std::string>{"en_US", c.typed}));
    EXPECT_EQ(peer::Item(c.typed, LocaleName), c.localeName);
  } else {
    EXPECT_EQ(IconTexts(), std::vector<std::string>{"en_US"});
    EXPECT_TRUE(hostIsWindowVisible(dialog));
    EXPECT_EQ(peer::UserLocales(), std::vector<std::string>{"en_US"});
  }
  ShutDownInteractive();
}

INSTANTIATE_TEST_SUITE_P(
    Names, NewLocale,
    ::testing::Values(
        NewCase{"Copy", "mine", std::nullopt, nullptr, nullptr, true, "en_US"},
        // A system locale's name: made from that locale itself.
        NewCase{"SystemName", "fr_FR", std::nullopt, nullptr, nullptr, true, "fr_FR"},
        NewCase{"Empty", "", std::nullopt, nullptr, nullptr, false, nullptr},
        NewCase{"InContainer", "en_US", std::nullopt, "3010", "TAVERIN 065", false, nullptr},
        NewCase{"InContainerOtherCase", "EN_us", std::nullopt, "3010", "TAVERIN 065", false, nullptr},
        // Each rule of names refused with its reason, none cut.
        NewCase{"Blank", "mein name", std::nullopt, "3391", "TAVERIN 126", false, nullptr},
        NewCase{"Sign", "no good!", std::nullopt, "3391", "TAVERIN 126", false, nullptr},
        NewCase{"LongerThan30", "a_name_of_forty_characters_at_the_end_xx", std::nullopt, "3390",
                "TAVERIN 125", false, nullptr},
        NewCase{"Thirty", "the_name_has_thirty_characters", std::nullopt, nullptr, nullptr, true,
                "en_US"},
        // A name the rules take that the locale database refuses all the same.
        NewCase{"Refused", "fresh", FaultPoint::MakeUserLocale, "3021", "TAVERIN 066", false,
                nullptr},
        NewCase{"NotCommitted", "mine", FaultPoint::CommitUserLocales, "3009", "TAVERIN 067", false,
                nullptr}),
    [](const ::testing::TestParamInfo<NewCase>& info) { return info.param.name; });

TEST(NewLocale, CancelDismissesAndTheMenuCommandOpensTheDialog) {
  HostRoot root;
  StartInteractive();
  HWIN dialog = hostLoadDialog(hostDesktop(), hwndClient, LocaleNameDlgProc, hmodMRI, 112);
  ASSERT_NE(dialog, nullptr);
  hostSendMessage(dialog, kMsgCommand, 419, kCmdSrcButton);
  EXPECT_TRUE(AnyLineHas(root.HelpShown(), {"panel 5020"})) << Joined(root.HelpShown());
  hostSendMessage(dialog, kMsgCommand, 401, kCmdSrcButton);
  EXPECT_FALSE(hostIsWindowVisible(dialog));

  // Command 501 puts a new dialog on the screen, owned by the client.
  // What the user sees: windows on the screen titled like dialog 112.
  auto shownDialogs = [] {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "New Locale") ++count;
    return count;
  };
  EXPECT_EQ(shownDialogs(), 0);
  hostSendMessage(hwndClient, kMsgCommand, kCmdNewLocale, kCmdSrcMenu);
  EXPECT_EQ(shownDialogs(), 1);
  ShutDownInteractive();
}

}  // namespace
