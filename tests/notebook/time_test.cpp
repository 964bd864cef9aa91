// The Time page on real widgets: the clock buttons with another separator,
// the empty-sample rule, the clock tick and the fixed sample.
#include <string>
#include <vector>

#include "taverin/convert/convert.h"
#include "taverin/locnote/picture.h"
#include "tests/notebook/datetime_env.h"

using dttest::Append;
using dttest::Choose;
using dttest::Erase;
using dttest::kTimePageIndex;
using dttest::PeerItems;
using dttest::Retype;
using dttest::Shown;
using nbtest::CloseNotebook;
using nbtest::LocalItem;
using nbtest::Session;
using nbtest::Text;

namespace {

enum : uint32_t {
  kPicture = 215,
  kSeparator = 201,
  kAm = 203,
  kPm = 204,
  kTwelveHour = 403,
  kTwentyFourHour = 404,
  kNow = 1034,
  kFixed = 1036,
};

void Tick() {
  hostSendMessage(hwndTime2Win, kMsgTimer, kClockTimer, 0);
  hostProcessPending();
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

size_t BoxesWith(const Session& session, const std::string& code) {
  size_t n = 0;
  for (const std::string& line : session.Boxes())
    if (line.find("3018") != std::string::npos && line.find(code) != std::string::npos) ++n;
  return n;
}

// What the page shows of the locale's format at time: the text converted
// as the page converts it.
std::string Shows(const UniChar* format, const struct tm& time) {
  LocaleObject lo = nullptr;
  if (openLocale(u"mine", &lo) != kLocaleOk) return "<cannot open>";
  UniChar sample[kPictureUnits];
  FormatSample(lo, format, time, sample);
  closeLocale(lo);
  char text[256] = "";
  ConvertFromUni(displayConverter, sample, text, sizeof text, 0, ReorderFlag(), nullptr);
  return text;
}

TEST(TimePage, ClockButtonsWithAFullStopSeparator) {
  struct Case {
    uint32_t button;
    const char* picture;
    const char* clock;
    const char* letters;
    const char* fixed;
  };
  const Case cases[] = {
      {kTwelveHour, "%I.%M.%S %p", "0", "hh.mm.ss tt", "09.05.07 AM"},
      {kTwentyFourHour, "%H.%M.%S", "1", "HH.mm.ss", "09.05.07"},
  };
  Session session;
  dttest::Open(u"mine", u"en_US", kTimePageIndex);
  // Emptied and typed again: the picture comes back with the new separator.
  Erase(hwndTime2Win, kSeparator);
  EXPECT_EQ(Text(hwndTime2Win, kPicture), "%1I%M%S\u202f%p");
  Append(hwndTime2Win, kSeparator, ".");
  EXPECT_EQ(Text(hwndTime2Win, kPicture), "%1I.%M.%S\u202f%p");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Choose(hwndTime2Win, c.button);
    EXPECT_EQ(Text(hwndTime2Win, kPicture), c.picture);
    EXPECT_EQ(hostQueryCheck(hwndTime2Win, c.button), 1);
    EXPECT_EQ(LocalItem(u"mine", JavaTimePatternMedium), c.letters);
    EXPECT_EQ(Shown(hwndTime2Win, kFixed), c.fixed);
    CloseNotebook();
    EXPECT_EQ(PeerItems("mine", {TimePicture, TimeFormat, JavaTimePatternMedium, TimeSeparator}),
              (std::vector<std::string>{c.picture, c.clock, c.letters, "."}));
    dttest::Open(u"mine", u"en_US", kTimePageIndex);
  }
  // Without the leading zero, the fixed sample shows it at once.
  Retype(hwndTime2Win, kPicture, "%1H.%M");
  EXPECT_EQ(Shown(hwndTime2Win, kFixed), "9.05");
  // The markers are stored key by key from their fields.
  Retype(hwndTime2Win, kAm, "vorm.");
  Retype(hwndTime2Win, kPm, "nachm.");
  CloseNotebook();
  EXPECT_EQ(PeerItems("mine", {AmMarker, PmMarker, TimePicture}),
            (std::vector<std::string>{"vorm.", "nachm.", "%1H.%M"}));
}

TEST(TimePage, EmptySampleSetsTheDefaultTimeItems) {
  Session session;
  dttest::Open(u"mine", u"en_US", kTimePageIndex);
  // An empty field (emptied at one stroke): an empty sample asks for nothing.
  nbtest::TypeInto(hwndTime2Win, kPicture, "");
  Tick();
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();

  // "%Q" gives no text: the defaults replace the picture at once, and the
  // field keeps what was typed.
  Append(hwndTime2Win, kPicture, "%Q");
  EXPECT_GE(BoxesWith(session, "TAVERIN 041"), 1u) << session.BoxText();
  EXPECT_EQ(BoxesWith(session, "TAVERIN 042"), 0u) << session.BoxText();
  EXPECT_EQ(Text(hwndTime2Win, kPicture), "%Q");
  CloseNotebook();
  // The default items do not touch the letter form: it stays that of "%Q".
  EXPECT_EQ(PeerItems("mine", {TimeSeparator, TimePicture, TimeFormat, AmMarker, PmMarker,
                               JavaTimePatternMedium}),
            (std::vector<std::string>{":", "%H:%M:%S", "1", "am", "pm", ""}));

  // The same found by the clock.
  dttest::Open(u"mine", u"en_US", kTimePageIndex);
  ASSERT_EQ(setUserLocaleItem(u"mine", TimePicture, kItemUcs, u"%Q"), kLocaleOk);
  Tick();
  EXPECT_EQ(BoxesWith(session, "TAVERIN 042"), 1u) << session.BoxText();
  EXPECT_EQ(LocalItem(u"mine", TimePicture), "%H:%M:%S");
  CloseNotebook();
}

// After the box, coming back to the page (the field regaining the focus,
// another field typed into) stores the same picture again: the defaults
// replace it again without another box, so the user can go on typing.
TEST(TimePage, EmptySampleBoxComesOnceForOnePicture) {
  Session session;
  dttest::Open(u"mine", u"en_US", kTimePageIndex);
  nbtest::TypeInto(hwndTime2Win, kPicture, "%");
  ASSERT_EQ(BoxesWith(session, "TAVERIN 041"), 1u) << session.BoxText();
  nbtest::Control(hwndTime2Win, kAm)->setFocus();
  Append(hwndTime2Win, kAm, "x");
  nbtest::Control(hwndTime2Win, kPicture)->setFocus();
  EXPECT_EQ(BoxesWith(session, "TAVERIN 041"), 1u) << session.BoxText();
  EXPECT_EQ(LocalItem(u"mine", TimePicture), "%H:%M:%S");
  // Typed on to a picture that gives a time, and wrong again: told again.
  Append(hwndTime2Win, kPicture, "H.%M");
  nbtest::TypeInto(hwndTime2Win, kPicture, "%");
  EXPECT_EQ(BoxesWith(session, "TAVERIN 041"), 2u) << session.BoxText();
  nbtest::TypeInto(hwndTime2Win, kPicture, "%H.%M");
  CloseNotebook();
  EXPECT_EQ(PeerItems("mine", {TimePicture, AmMarker}), (std::vector<std::string>{"%H.%M", "AMx"}));
}

TEST(TimePage, ClockTickUpdatesTheTimeAndKeepsItsAlignment) {
  struct Case {
    const char16_t* source;
    const char* vxbidi;
    const char* picture;
    uint32_t alignment;
  };
  const Case cases[] = {
      {u"he_IL", "no", "%A %H", kAlignRight},
      {u"en_US", "no", "%H:%M:%S", kAlignLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Session session(std::string("vxbidi = ") + c.vxbidi + "\n");
    dttest::Open(u"mine", c.source, kTimePageIndex);
    Retype(hwndTime2Win, kPicture, c.picture);
    EXPECT_EQ(hostQueryItemAlignment(hwndTime2Win, kNow), c.alignment);
    EXPECT_EQ(hostQueryItemAlignment(hwndTime2Win, kFixed), c.alignment);

    const uint32_t other = c.alignment == kAlignRight ? kAlignLeft : kAlignRight;
    for (uint32_t alignment : {c.alignment, other}) {
      hostSetItemAlignment(hwndTime2Win, kNow, alignment);
      hostSetItemText(hwndTime2Win, kNow, "");
      const std::string before = Shows(u"%X", CurrentLocalTime());
      Tick();
      const std::string after = Shows(u"%X", CurrentLocalTime());
      const std::string shown = Text(hwndTime2Win, kNow);
      EXPECT_TRUE(shown == before || shown == after) << shown << " / " << before;
      EXPECT_EQ(hostQueryItemAlignment(hwndTime2Win, kNow), alignment);
    }
    CloseNotebook();
  }
}

// A tick gives back every locale object it opens: after a thousand of them
// the only object open on the locale is the one opened here.
TEST(TimePage, ClockTicksLeaveNoLocaleOpen) {
  Session session;
  dttest::Open(u"mine", u"de_DE", kTimePageIndex);
  for (int i = 0; i < 1000; ++i) hostSendMessage(hwndTime2Win, kMsgTimer, kClockTimer, 0);
  LocaleObject lo = nullptr;
  ASSERT_EQ(openLocale(u"mine", &lo), kLocaleOk);
  EXPECT_EQ(localeDataHandle(lo)->openCount, 1);
  closeLocale(lo);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  CloseNotebook();
}

// A separator of several units on either page: each write, on every focus
// gain, writes it once more over itself, and the picture stays as it is.
TEST(TimePage, ASeparatorOfSeveralUnitsLeavesThePictureAsItIsOnEveryWrite) {
  struct Case {
    int page;
    HWIN* window;
    uint32_t separatorField;
    uint32_t pictureField;
    const char* typed;  // after the locale's own separator
    const char* picture;
    int pictureItem;
  };
  const Case cases[] = {
      {dttest::kDatePageIndex, &hwndTimeWin, 207, 216, " ", "%d. %m. %y", DatePicture},
      {kTimePageIndex, &hwndTime2Win, kSeparator, kPicture, " ", "%H: %M: %S", TimePicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    Session session;
    dttest::Open(u"mine", u"de_DE", c.page);
    Append(*c.window, c.separatorField, c.typed);
    EXPECT_EQ(Text(*c.window, c.pictureField), c.picture);
    for (int round = 0; round < 3; ++round) {
      nbtest::Control(*c.window, c.pictureField)->setFocus();
      nbtest::Control(*c.window, c.separatorField)->setFocus();
    }
    EXPECT_EQ(Text(*c.window, c.pictureField), c.picture);
    CloseNotebook();
    EXPECT_EQ(nbtest::PeerItem("mine", c.pictureItem), c.picture);
  }
}

// The locales whose time picture starts with the day half: a focus gain on
// the page writes the picture back as it was, with its colons.
TEST(TimePage, AFocusGainKeepsTheColonsOfADayHalfFirstPicture) {
  for (const char16_t* source : {u"ko_KR", u"ko_KP", u"ta_IN"}) {
    SCOPED_TRACE(toUtf8(source));
    Session session;
    dttest::Open(u"mine", source, kTimePageIndex);
    ASSERT_EQ(Text(hwndTime2Win, kPicture), "%p %1I:%M:%S");
    EXPECT_EQ(Text(hwndTime2Win, kSeparator), ":");
    nbtest::Control(hwndTime2Win, kPicture)->setFocus();
    nbtest::Control(hwndTime2Win, kSeparator)->setFocus();
    CloseNotebook();
    EXPECT_EQ(PeerItems("mine", {TimePicture, TimeSeparator, JavaTimePatternMedium}),
              (std::vector<std::string>{"%p %1I:%M:%S", ":", "tt h:mm:ss"}));
  }
}

// A refused set on either page: the page's own box, and editing goes on.
TEST(TimePage, RefusedSetShowsEachPagesCode) {
  struct Case {
    int page;
    HWIN* window;
    uint32_t field;
    const char* writeCode;
    int separatorItem;
    const char* separator;  // after two slashes were typed, the first refused
  };
  const Case cases[] = {
      {dttest::kDatePageIndex, &hwndTimeWin, 207, "TAVERIN 047", DateSeparator, ".//"},
      {kTimePageIndex, &hwndTime2Win, kSeparator, "TAVERIN 043", TimeSeparator, "://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writeCode);
    Session session;
    dttest::Open(u"mine", u"de_DE", c.page);
    hostArmFault(FaultPoint::SetUserLocaleItem, 1);
    Append(*c.window, c.field, "/");
    hostClearFaults();
    EXPECT_TRUE(AnyLineHas(session.Boxes(), {"id=3009", c.writeCode})) << session.BoxText();
    // The page goes on: the next keystroke is stored.
    Append(*c.window, c.field, "/");
    EXPECT_EQ(LocalItem(u"mine", c.separatorItem), c.separator);
    CloseNotebook();
  }
}

}  // namespace
