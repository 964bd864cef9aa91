// The main window's "Make available to ICU programs" and "Make available to
// Java programs": the boxes they end with, the wait pointer, their error
// boxes, and what the programs then see.
#include <cstdlib>
#include <string>
#include <vector>

#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/taverin/mainwin.h"
#include "tests/gui/gui_env.h"
#include "tests/providers/providers_env.h"
#include "tests/support/host_root.h"

using guitest::AnyLineHas;
using guitest::Command;
using guitest::Deselect;
using guitest::HostRoot;
using guitest::Joined;
using guitest::MakeUser;
using guitest::PathFor;
using guitest::Select;

namespace {

using Root = guitest::PointerRoot;

}  // namespace

// Drives both commands through the main window, then probes the results from separate processes.
// The locale is selected again before the second command, and the remembered record must be null
// once both are done.
TEST(OutsideCommands, MakeTheSelectedLocaleAvailableToIcuAndJavaPrograms) {
  Root root;
  providers::MakeEditedLocales();
  StartInteractive();
  Select("meinde");
  Command(kCmdIcu);
  Select("meinde");
  Command(kCmdJar);
  auto boxes = root.Boxes();
  ASSERT_EQ(boxes.size(), 2u) << Joined(boxes);
  const std::string icu = root.dir + "/icu", jar = root.dir + "/java/meinde.jar";
  // Passing a list of one box means all the parts must stand in that same box, so the index also
  // checks the order of the commands.
  EXPECT_TRUE(AnyLineHas({boxes[0]},
                         {"messagebox id=3150", "icon=information", "buttons=ok,help",
                          "The locale meinde is now available to programs on ICU as en_US_MEINDE.",
                          "Bundle: " + icu + "/icudt72l/en_US_MEINDE.res",
                          "export ICU_DATA=" + icu + " LANG=en_US.UTF-8@meinde",
                          "first day of the week (item 81): Monday is not carried"}))
      << boxes[0];
  EXPECT_TRUE(AnyLineHas({boxes[1]},
                         {"messagebox id=3161", "icon=information", "buttons=ok,help",
                          "The locale meinde is now available to Java programs as new "
                          "Locale(\"en\", \"US\", \"MEINDE\").",
                          "Jar: " + jar,
                          "java -Djava.locale.providers=SPI,CLDR,COMPAT -cp " + jar + " ..."}))
      << boxes[1];
  // One on/off pair per command: the pointer is back to normal before the next command starts.
  EXPECT_EQ(root.Pointer(),
            (std::vector<std::string>{"wait on", "wait off", "wait on", "wait off"}));
  EXPECT_EQ(rememberedRecord, nullptr);
  ShutDownInteractive();

  // What the programs then see, from processes of their own.
  EXPECT_EQ(providers::Lines(providers::PyIcuProbe("en_US_MEINDE", icu).out)[0], "1.234.567,89");
  providers::Run java = providers::JavaProbe({"-Djava.locale.providers=SPI,CLDR,COMPAT"}, jar,
                                             {"en", "US", "MEINDE"});
  EXPECT_EQ(providers::Lines(java.out)[7], "2") << java.err;
}

TEST(OutsideCommands, FailuresShowTheirBoxesAndKeepWhatWasMade) {
  Root root;
  MakeUser(u"my-loc", u"de_DE");
  MakeUser(u"mine", u"de_DE");
  StartInteractive();
  Select("mine");
  Command(kCmdIcu);
  // Kept for the comparison at the end, which would prove nothing if this were empty.
  const std::string bundle = guitest::ReadFile(root.dir + "/icu/icudt72l/de_DE_MINE.res");
  ASSERT_FALSE(bundle.empty());
  // With nothing selected, each command still answers with a box of its own, boxes 1 and 2 below.
  Deselect();
  Command(kCmdIcu);
  Command(kCmdJar);
  Select("my-loc");
  Command(kCmdIcu);
  {
    PathFor path(root.dir);  // neither genrb nor a JDK
    Select("mine");
    Command(kCmdIcu);
    Select("mine");
    Command(kCmdJar);
  }
  {
    // The fakes come first in PATH, so they are found before installed tools, and they end with
    // status 1.
    PathFor path(providers::FakeTools({"genrb", "javac"}, 1) + ":" + getenv("PATH"));
    Select("mine");
    Command(kCmdIcu);
    Select("mine");
    Command(kCmdJar);
  }
  auto boxes = root.Boxes();
  // One success, two without a selection, one for the hyphenated name, two without tools and two
  // from failing tools make eight; boxes[0] is the success.
  ASSERT_EQ(boxes.size(), 8u) << Joined(boxes);
  EXPECT_TRUE(AnyLineHas({boxes[1]}, {"id=3151", "TAVERIN 105", "icon=error"})) << boxes[1];
  EXPECT_TRUE(AnyLineHas({boxes[2]}, {"id=3157", "TAVERIN 111"})) << boxes[2];
  EXPECT_TRUE(AnyLineHas({boxes[3]}, {"id=3152", "TAVERIN 106", "details=my-loc"})) << boxes[3];
  EXPECT_TRUE(AnyLineHas({boxes[4]}, {"id=3154", "TAVERIN 108", "icu-devtools"})) << boxes[4];
  EXPECT_TRUE(AnyLineHas({boxes[5]}, {"id=3158", "TAVERIN 112", "openjdk-17-jdk-headless"}))
      << boxes[5];
  EXPECT_TRUE(AnyLineHas({boxes[6]}, {"id=3156", "TAVERIN 110", "details=", "[error] fake genrb"}))
      << boxes[6];
  EXPECT_TRUE(AnyLineHas({boxes[7]}, {"id=3160", "TAVERIN 114", "details=", "[error] fake javac"}))
      << boxes[7];
  EXPECT_EQ(guitest::ReadFile(root.dir + "/icu/icudt72l/de_DE_MINE.res"), bundle);
  // Neither Java attempt on this locale succeeded, so no jar may be left, not even a partial one.
  EXPECT_EQ(guitest::ReadFile(root.dir + "/java/mine.jar"), "");
  EXPECT_TRUE(hostIsWindowVisible(hwndFrame));
  ShutDownInteractive();
}
