// The Country page: list separator, measurement system, the names in the
// program's language, and re-making the locale from another base.
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QLocale>
#include <QTest>

#include <string>

#include "tests/notebook/notebook_env.h"

using namespace nbtest;

namespace {

TEST(Country, TypingTheListSeparatorStoresItAndRereadsOnlyThisPage) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  // Marks on two other pages, set as a reader would, with the guard down.
  noteBookInit = 0;
  hostListSelect(hwndCollateWin, kCollateList, 0);
  hostListSelect(hwndMsgsWin, kLanguageList, 0);
  noteBookInit = 1;
  std::string collateMark = ChosenText(hwndCollateWin, kCollateList);
  std::string languageMark = ChosenText(hwndMsgsWin, kLanguageList);

  TypeInto(hwndCountryWin, kListSeparator, "|");
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), "|");
  EXPECT_EQ(ChosenText(hwndCollateWin, kCollateList), collateMark);
  EXPECT_EQ(ChosenText(hwndMsgsWin, kLanguageList), languageMark);
  CloseNotebook();
  EXPECT_EQ(PeerItem("mine", ListSeparator), "|");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(Country, ChoosingAMeasurementStoresTheEntrysIndex) {
  for (int entry : {0, 1}) {
    Session session;
    DoubleClick(AddUserLocale(u"mine", entry == 0 ? u"en_US" : u"de_DE"));
    ClickListEntry(hwndCountryWin, kMeasurement, entry);
    EXPECT_EQ(hostListSelection(hwndCountryWin, kMeasurement), entry);
    CloseNotebook();
    EXPECT_EQ(PeerItem("mine", MeasurementSystem), std::to_string(entry));
  }
}

TEST(Country, AFailedWriteShowsItsBoxAndThePageShowsWhatIsStored) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  hostArmFault(FaultPoint::SetUserLocaleItem, 1);
  ClickListEntry(hwndCountryWin, kMeasurement, 0);
  EXPECT_NE(session.BoxText().find("3009"), std::string::npos) << session.BoxText();
  EXPECT_NE(session.BoxText().find("TAVERIN 062"), std::string::npos) << session.BoxText();
  EXPECT_EQ(hostListSelection(hwndCountryWin, kMeasurement), 1);
}

TEST(Country, NamesInTheLanguageOfTheProgram) {
  for (const char* linux : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    Session session("", linux);
    DoubleClick(AddUserLocale(u"mine", u"fr_FR"));
    bool german = std::string(linux) == "de_DE.UTF-8";
    EXPECT_EQ(Text(hwndCountryWin, kCountryName), german ? "Frankreich" : "France");
    EXPECT_EQ(Text(hwndCountryWin, kLanguageName), german ? "Französisch" : "French");
  }
}

// The base list names each system locale in the program's language beside
// its code, in the order of those names, and a name typed finds its entry.
TEST(Country, BaseListNamesTheLocalesAndFindsATypedName) {
  struct Case {
    const char* linux;
    const char* language;
    const char* chosen;  // the entry of fr_FR, the base
    const char* german;  // the entry of de_DE
    const char* typed;   // a name typed on the closed list
  };
  const Case cases[] = {
      {"en_US.UTF-8", "en", "French (France) \u2014 fr_FR", "German (Germany) \u2014 de_DE",
       "German (Switzerland)"},
      {"de_DE.UTF-8", "de", "Franz\u00f6sisch (Frankreich) \u2014 fr_FR",
       "Deutsch (Deutschland) \u2014 de_DE", "Deutsch (Schweiz)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linux);
    Session session("", c.linux);
    // Keys typed are one search however long the machine takes between them.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(3600000);
    DoubleClick(AddUserLocale(u"mine", u"fr_FR"));
    auto* combo = ControlAs<QComboBox>(hwndCountryWin, kIdBaseLocaleList);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText().toStdString(), c.chosen);
    ASSERT_GE(BaseEntryOf("de_DE"), 0);
    EXPECT_EQ(combo->itemText(BaseEntryOf("de_DE")).toStdString(), c.german);
    // Sorted by the names as the language orders them.
    QCollator order{QLocale(QString::fromLatin1(c.language))};
    for (int i = 1; i < combo->count(); ++i) {
      const QString before = combo->itemText(i - 1).section(QChar(0x2014), 0, 0);
      const QString after = combo->itemText(i).section(QChar(0x2014), 0, 0);
      EXPECT_LE(order.compare(before, after), 0) << before.toStdString() << after.toStdString();
    }
    // The name typed, its spaces with it, finds the entry; the list stays
    // closed.
    ASSERT_GE(BaseEntryOf("de_CH"), 0);
    combo->setFocus();
    QTest::keyClicks(combo, c.typed);
    hostProcessPending();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(ChosenBase(), "de_CH");
    CloseNotebook();
    EXPECT_EQ(PeerItem("mine", LocaleName), "de_CH");
    EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
    QApplication::setKeyboardInputInterval(interval);
  }
}

// The user picks another base locale from the drop-down list.
void ChooseBase(const char* name) {
  auto* combo = ControlAs<QComboBox>(hwndCountryWin, kIdBaseLocaleList);
  ASSERT_NE(combo, nullptr);
  int index = BaseEntryOf(name);
  ASSERT_GE(index, 0) << name;
  combo->setCurrentIndex(index);
}

TEST(Country, AnotherBaseRemakesTheLocaleAndRefillsEveryPage) {
  struct Case {
    const char* name;
    bool fault;  // the first make fails at the host
  } cases[] = {{"MarkedAccepted", false}, {"PlainAfterDelete", true}};
  for (const Case& c : cases) {
    Session session;
    DoubleClick(AddUserLocale(u"mine", u"en_US"));
    TypeInto(hwndCountryWin, kListSeparator, "!");
    if (c.fault) hostArmFault(FaultPoint::MakeUserLocale, 1);
    ChooseBase("de_DE");
    hostClearFaults();
    EXPECT_TRUE(session.Boxes().empty()) << c.name << session.BoxText();
    EXPECT_EQ(noteBookInit, 1);
    EXPECT_EQ(ChosenBase(), "de_DE") << c.name;
    EXPECT_EQ(Text(hwndCountryWin, kListSeparator), ";") << c.name;
    EXPECT_EQ(Text(hwndCountryWin, kCountryName), "Germany") << c.name;
    EXPECT_EQ(hostListSelection(hwndCountryWin, kMeasurement), 0) << c.name;
    EXPECT_EQ(ChosenText(hwndCollateWin, kCollateList), "German") << c.name;
    EXPECT_EQ(ChosenText(hwndMsgsWin, kLanguageList), "German") << c.name;
    EXPECT_EQ(Text(hwndNumericWin, 209), LocalItem(u"de_DE", DecimalSeparator)) << c.name;
    EXPECT_EQ(Text(hwndTimeWin, 207), LocalItem(u"de_DE", DateSeparator)) << c.name;
    CloseNotebook();
    EXPECT_EQ(PeerItem("mine", LocaleName), "de_DE") << c.name;
    EXPECT_EQ(PeerItem("mine", ListSeparator), ";") << c.name;
  }
}

TEST(Country, ABaseWithoutItsConverterTakesTheProcessCodePage) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  hostArmFault(FaultPoint::CreateConverter, 1);
  ChooseBase("de_DE");
  hostClearFaults();
  EXPECT_NE(session.BoxText().find("TAVERIN 061"), std::string::npos) << session.BoxText();
  EXPECT_NE(displayConverter, nullptr);
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), ";");
  EXPECT_EQ(noteBookInit, 1);
}

// A user locale named like a system locale can only be made from that
// locale: both tries with another base are refused, and it is made again
// from its own name.
TEST(Country, ARefusedBaseRemakesTheLocaleFromItsOwnName) {
  Session session;
  DoubleClick(AddUserLocale(u"fr_FR", u"fr_FR"));
  TypeInto(hwndCountryWin, kListSeparator, "!");
  noteBookInit = 0;
  ChooseBase("de_DE");
  noteBookInit = 1;
  Press(hwndLocaleNotebook, kCmdDefault);
  std::string boxes = session.BoxText();
  EXPECT_NE(boxes.find("3020"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("TAVERIN 058"), std::string::npos) << boxes;
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), LocalItem(u"fr_FR", ListSeparator));
  CloseNotebook();
  EXPECT_EQ(PeerItem("fr_FR", LocaleName), "fr_FR");
  EXPECT_NE(PeerItem("fr_FR", ListSeparator), "!");
}

TEST(Country, ALocaleNamedLikeNoSystemLocaleIsFoundByName) {
  Session session;
  ContainerRecord* record = AddUserLocale(u"mine", u"en_US");
  // Item 100 names no system locale; entries that contain it, ignoring
  // case, are still there.
  ASSERT_EQ(setUserLocaleItem(u"mine", LocaleName, kItemUcs, u"DE_d"), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  DoubleClick(record);
  int first = -1;
  for (int i = 0; i < hostListCount(hwndCountryWin, kIdBaseLocaleList) && first < 0; ++i) {
    char entry[64] = "";
    hostListItemText(hwndCountryWin, kIdBaseLocaleList, i, entry, sizeof entry);
    std::string lower = entry;
    for (char& ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    if (lower.find("de_d") != std::string::npos) first = i;
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(hostListSelection(hwndCountryWin, kIdBaseLocaleList), first);
}

}  // namespace

namespace {

// The list separator is one character: a key typed before the one it holds
// is kept, the rest is cut, and the cursor stays after the key.
TEST(Country, TypingInTheMiddleKeepsTheCursorWhereTheUserTypes) {
  Session session;
  DoubleClick(AddUserLocale(u"mine", u"en_US"));
  auto* field = ControlAs<QLineEdit>(hwndCountryWin, kListSeparator);
  ASSERT_EQ(field->text().toStdString(), ",");
  field->setFocus();
  field->setCursorPosition(0);
  QTest::keyClicks(field, "x");
  EXPECT_EQ(field->text().toStdString(), "x");
  EXPECT_EQ(field->cursorPosition(), 1);
  CloseNotebook();
  EXPECT_EQ(PeerItem("mine", ListSeparator), "x");
}

}  // namespace

namespace {

TEST(Country, DefaultWithoutAChosenBaseLeavesTheLocaleAlone) {
  Session session;
  ContainerRecord* record = AddUserLocale(u"mine", u"de_DE");
  // Item 100 that no base entry contains: no entry is chosen.
  ASSERT_EQ(setUserLocaleItem(u"mine", LocaleName, kItemUcs, u"qqq"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"mine", ListSeparator, kItemUcs, u"!"), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  DoubleClick(record);
  ASSERT_EQ(hostListSelection(hwndCountryWin, kIdBaseLocaleList), kListNone);
  hostArmFault(FaultPoint::MakeUserLocale, 1, true);
  Press(hwndLocaleNotebook, kCmdDefault);
  hostClearFaults();
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  EXPECT_EQ(Text(hwndCountryWin, kListSeparator), "!");
  EXPECT_EQ(noteBookInit, 1);
}

}  // namespace
