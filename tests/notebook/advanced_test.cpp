// The Advanced page: every item by its keyword, what it refuses and why,
// the refill of the other pages, the digit and unordered items, and the
// bold marks of what differs from the base locale.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "taverin/locnote/page.h"
#include "tests/notebook/notebook_env.h"

namespace advtest {
namespace {

using namespace nbtest;

constexpr int kAdvancedPageIndex = 7;
constexpr uint32_t kItemList = 601;
constexpr uint32_t kValueField = 217;

// ---- ValidateValue -------------------------------------------------------------------
struct Validation {
  int item;
  std::u16string value;
  int expected;  // 0 accepted, 1 refused
};

TEST(AdvancedValidate, RulesOfEachItem) {
  const std::u16string k16(16, u'x'), k255(255, u'x'), k4095(4095, u'x');
  const Validation cases[] = {
      {DecimalSeparator, u"", 0},          {DecimalSeparator, u",", 0},
      {DecimalSeparator, u",,", 1},        {SingleCharB, u"\U0001F600", 1},  // two units
      {ListSeparator, u";", 0},            {NegativeSign, u"--", 1},
      {CurrencySymbol, k16, 0},            {CurrencySymbol, k16 + u"x", 1},
      {IntlCurrencySymbol, k16 + u"x", 1}, {ExtendedTextA, k4095, 0},
      {ExtendedTextB, k4095 + u"x", 1},    {MonthName, k255, 0},
      {MonthName, k255 + u"x", 1},         {EraNames, k255 + u"x", 1},
      {CurrencyFormat, u"0", 0},           {CurrencyFormat, u"3", 0},
      {CurrencyFormat, u"3a", 0},          {CurrencyFormat, u"03", 0},
      {CurrencyFormat, u"4", 1},           {CurrencyFormat, u"x", 1},
      {CurrencyFormat, u"", 1},            {CurrencyFormat, u" 1", 1},
      {CurrencyFormat, u"-1", 1},          {CurrencyFormat, u"\u0663", 1},  // Arabic-Indic 3
      {CurrencyFormat, u"99999999999999999999", 1},
      {NegativeCurrencyFormat, u"15", 0},  {NegativeCurrencyFormat, u"16", 1},
      {NumberDecimals, u"4", 0},           {NumberDecimals, u"5", 1},
      {CurrencyDecimals, u"0", 0},         {CurrencyDecimals, u"4x", 0},
      {CurrencyDecimals, u"5", 1},
  };
  for (const Validation& c : cases)
    EXPECT_EQ(ValidateValue(c.item, c.value.c_str()), c.expected)
        << "item " << c.item << " length " << c.value.size();
}

// ---- On the page ------------------------------------------------------------------------
HWIN Page() { return hwndAdvancedWin; }
QLineEdit* Field() { return ControlAs<QLineEdit>(Page(), kValueField); }
QListWidget* Items() { return ControlAs<QListWidget>(Page(), kItemList); }

int RowOf(const char* keyword) {
  for (int i = 0; i < hostListCount(Page(), kItemList); ++i) {
    char text[256] = "";
    hostListItemText(Page(), kItemList, i, text, sizeof text);
    if (std::string(text) == keyword) return i;
  }
  return -1;
}

void Select(const char* keyword) {
  int row = RowOf(keyword);
  ASSERT_GE(row, 0) << keyword;
  ClickListEntry(Page(), kItemList, row);
}

// The field's text as the program reads it (queue code page).
std::string FieldText() {
  char text[4096] = "";
  hostQueryItemText(Page(), kValueField, text, sizeof text);
  return text;
}

// The notebook's status line as the user reads it.
std::string StatusLine() {
  QWidget* notebook = WidgetOf(hwndNotebook);
  if (notebook == nullptr) return "<no notebook>";
  for (QLabel* label : notebook->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    return label->text().toStdString();
  return "<no status>";
}

std::string ModuleString(uint32_t id) {
  char text[256] = "";
  hostLoadString(hmodMRI, id, text, sizeof text);
  return text;
}

std::string OwnStatus() {
  const char* texts = hostLoadList(hmodMRI, kListStatusTexts);
  for (int i = 0; i < kAdvancedPageIndex && texts && *texts; ++i) texts += strlen(texts) + 1;
  return texts ? texts : "";
}

// The keywords shown in bold.
std::set<std::string> Bold() {
  std::set<std::string> out;
  for (int i = 0; i < hostListCount(Page(), kItemList); ++i) {
    QListWidgetItem* entry = Items()->item(i);
    EXPECT_EQ(entry->font().bold(), hostListQueryEmphasis(Page(), kItemList, i));
    if (entry->font().bold()) out.insert(entry->text().toStdString());
  }
  return out;
}

// A user locale made from source, with items set before the notebook opens.
struct Preset {
  int item;
  std::u16string value;
};
ContainerRecord* UserLocale(const std::u16string& name, const std::u16string& source,
                            const std::vector<Preset>& presets = {}) {
  EXPECT_EQ(makeUserLocale(name.c_str(), source.c_str()), kLocaleOk);
  for (const Preset& p : presets)
    EXPECT_EQ(setUserLocaleItem(name.c_str(), p.item, kItemUcs, p.value.c_str()), kLocaleOk);
  EXPECT_EQ(commitUserLocales(), kLocaleOk);
  EXPECT_EQ(InsertRecord(name.c_str()), 0);
  return RecordNamed(toUtf8(name.c_str()));
}

void OpenOnAdvanced(ContainerRecord* record) {
  ASSERT_NE(record, nullptr);
  OpenCommand(record);
  ASSERT_TRUE(hostIsWindowVisible(hwndLocaleNotebook));
  TurnTo(kAdvancedPageIndex);
}

void Close() {
  hostSendMessage(hwndLocaleNotebook, kMsgClose);
  hostProcessPending();
}

// The user types keys at the end of the field.
void TypeAtEnd(const QString& keys) {
  Field()->setFocus();
  QTest::keyClick(Field(), Qt::Key_End);
  QTest::keyClicks(Field(), keys);
}

// Keywords in order of their names, the numbers in them counted as numbers.
bool NaturalBefore(const std::string& a, const std::string& b) {
  auto split = [](const std::string& k) {
    size_t digits = k.find_first_of("0123456789");
    return std::pair{k.substr(0, digits),
                     digits == std::string::npos ? -1 : std::stoi(k.substr(digits))};
  };
  return split(a) < split(b);
}

TEST(AdvancedPage, ListsEveryKeywordSortedAndShowsTheFirst) {
  Session session;
  OpenOnAdvanced(RecordNamed("en_US"));
  std::vector<std::string> shown;
  for (int i = 0; i < Items()->count(); ++i) shown.push_back(Items()->item(i)->text().toStdString());
  std::vector<std::string> keywords;
  for (int i = 1; i <= localeItemTable.itemCount; ++i)
    keywords.emplace_back(localeItemTable.itemKeyword(i));
  std::sort(keywords.begin(), keywords.end(), NaturalBefore);
  EXPECT_EQ(shown, keywords);
  // MonthName1, MonthName2 ... MonthName12, then MonthName13.
  auto at = [&](const char* k) { return std::find(shown.begin(), shown.end(), k) - shown.begin(); };
  EXPECT_LT(at("MonthName2"), at("MonthName10"));
  EXPECT_EQ(at("MonthName13"), at("MonthName12") + 1);
  EXPECT_LT(at("Reserved97"), at("Reserved115"));
  EXPECT_EQ(hostListCursor(Page(), kItemList), 0);
  int first = 0;
  for (int i = 1; i <= localeItemTable.itemCount && first == 0; ++i)
    if (keywords.front() == localeItemTable.itemKeyword(i)) first = i;
  EXPECT_EQ(FieldText(), LocalItem(u"en_US", first));
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}


// Item 44 takes one character: a second one writes nothing and the status
// line says why, until the value is acceptable again or another item shows.
TEST(AdvancedPage, ASecondCharacterInItem44WritesNothingAndSaysWhy) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US"));
  EXPECT_EQ(StatusLine(), OwnStatus());
  Select("DecimalSeparator");
  EXPECT_EQ(FieldText(), ".");
  Field()->selectAll();
  QTest::keyClicks(Field(), ",");
  EXPECT_EQ(StatusLine(), OwnStatus());
  TypeAtEnd("x");
  EXPECT_EQ(FieldText(), ",x") << "the field keeps what was typed";
  EXPECT_EQ(StatusLine(), ModuleString(3120));
  EXPECT_EQ(LocalItem(u"mine", DecimalSeparator), ",");
  QTest::keyClick(Field(), Qt::Key_Backspace);
  EXPECT_EQ(StatusLine(), OwnStatus());

  TypeAtEnd("y");
  EXPECT_EQ(StatusLine(), ModuleString(3120));
  Select("CurrencyFormat");
  EXPECT_EQ(StatusLine(), OwnStatus()) << "another item shows its stored value";
  Close();
  EXPECT_EQ(PeerItem("mine", DecimalSeparator), ",");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

// Item 75: 0 and 3 are stored, 4 and x are not, 3 and a letter as typed.
TEST(AdvancedPage, Item75TakesANumberFrom0To3) {
  struct Case {
    const char* typed;
    bool stored;
  };
  const Case cases[] = {{"0", true}, {"3", true}, {"4", false}, {"x", false}, {"3a", true}};
  Session session;
  ContainerRecord* record = UserLocale(u"mine", u"en_US");
  for (const Case& c : cases) {
    std::string before = PeerItem("mine", CurrencyFormat);
    OpenOnAdvanced(record);
    Select("CurrencyFormat");
    Field()->selectAll();
    QTest::keyClicks(Field(), c.typed);
    EXPECT_EQ(StatusLine(), c.stored ? OwnStatus() : ModuleString(3124)) << c.typed;
    Close();
    EXPECT_EQ(PeerItem("mine", CurrencyFormat), c.stored ? c.typed : before) << c.typed;
  }
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

// The digit items show the digit of their unit's code and store the typed
// digit's value; an empty field stores nothing.
TEST(AdvancedPage, DigitItemsShowAndTakeADigit) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US", {{DigitCodeA, u"\x07"}}));
  Select("DigitCodeA");
  EXPECT_EQ(FieldText(), "7");
  Field()->selectAll();
  QTest::keyClick(Field(), Qt::Key_Delete);
  EXPECT_EQ(FieldText(), "");
  EXPECT_EQ(StatusLine(), ModuleString(3127));
  EXPECT_EQ(LocalItem(u"mine", DigitCodeA), "\x07") << "an empty field stores nothing";
  QTest::keyClicks(Field(), "5");
  EXPECT_EQ(StatusLine(), OwnStatus());
  Close();
  EXPECT_EQ(PeerItem("mine", DigitCodeA), "\x05");
}

// Every accepted keystroke refills the other pages: the Numeric page shows
// the decimal separator typed here.
TEST(AdvancedPage, AnAcceptedKeystrokeRefillsTheOtherPages) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US"));
  Select("DecimalSeparator");
  Field()->selectAll();
  QTest::keyClicks(Field(), ",");
  EXPECT_EQ(Text(hwndNumericWin, 209), ",");
  TypeAtEnd("x");  // refused: the Numeric page keeps the stored value
  EXPECT_EQ(Text(hwndNumericWin, 209), ",");
  Select("ListSeparator");
  Field()->selectAll();
  QTest::keyClicks(Field(), "|");
  EXPECT_EQ(Text(hwndCountryWin, 210), "|");
  EXPECT_EQ(FieldText(), "|") << "the field itself is not read back";
}

// An item edited on another page, Default and Undo: the keywords whose value
// differs from the base locale are bold, and only those.
TEST(AdvancedPage, BoldMarksFollowEditsDefaultAndUndo) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US", {{DecimalSeparator, u","}}));
  EXPECT_EQ(ChosenBase(), "en_US");
  EXPECT_EQ(Bold(), (std::set<std::string>{"DecimalSeparator"}));
  std::string thousands = LocalItem(u"mine", NumberThousandsSeparator);

  TurnTo(2);
  auto* separator = ControlAs<QLineEdit>(hwndNumericWin, 205);
  ASSERT_NE(separator, nullptr);
  separator->setFocus();
  separator->selectAll();
  QTest::keyClicks(separator, "'");
  ASSERT_EQ(LocalItem(u"mine", NumberThousandsSeparator), "'");
  EXPECT_EQ(Bold(), (std::set<std::string>{"DecimalSeparator", "NumberThousandsSeparator"}));
  EXPECT_EQ(Items()->item(RowOf("NumberThousandsSeparator"))->text().toStdString(),
            "NumberThousandsSeparator")
      << "entries keep their bare keywords";

  Press(hwndLocaleNotebook, kCmdDefault);
  EXPECT_EQ(LocalItem(u"mine", DecimalSeparator), ".");
  EXPECT_EQ(Bold(), std::set<std::string>{});

  Press(hwndLocaleNotebook, kCmdUndo);
  EXPECT_EQ(LocalItem(u"mine", DecimalSeparator), ",");
  EXPECT_EQ(LocalItem(u"mine", NumberThousandsSeparator), thousands);
  EXPECT_EQ(Bold(), (std::set<std::string>{"DecimalSeparator"}));

  // An edit here marks its own item at once.
  TurnTo(kAdvancedPageIndex);
  Select("ListSeparator");
  Field()->selectAll();
  QTest::keyClicks(Field(), "|");
  EXPECT_EQ(Bold(), (std::set<std::string>{"DecimalSeparator", "ListSeparator"}));
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

// Without the window system's own bidirectional layout the program
// reorders, and a right-to-left value shows right-aligned.
TEST(AdvancedPage, RightToLeftValueIsRightAlignedWithoutBidiLayout) {
  Session session("vxbidi = no\n");
  ASSERT_EQ(hmodVXBidi, nullptr);
  const std::u16string hebrew = u"\u05e9\u05dc\u05d5\u05dd abc";
  OpenOnAdvanced(UserLocale(u"hebrew", u"he_IL",
                            {{ExtendedTextA, hebrew}, {UnorderedTextA, hebrew}}));
  Select("ExtendedTextA");
  EXPECT_EQ(hostQueryItemAlignment(Page(), kValueField), kAlignRight);
  EXPECT_TRUE(Field()->alignment() & Qt::AlignRight);
  EXPECT_NE(FieldText(), toUtf8(hebrew.c_str())) << "shown in visual order";
  // Item 61 is never reordered, whatever the window system does.
  Select("UnorderedTextA");
  EXPECT_EQ(FieldText(), toUtf8(hebrew.c_str()));
  EXPECT_EQ(hostQueryItemAlignment(Page(), kValueField), kAlignLeft);
  Select("DecimalSeparator");
  EXPECT_EQ(hostQueryItemAlignment(Page(), kValueField), kAlignLeft);
  EXPECT_TRUE(Field()->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

// Code pages 862 and 864 hold visual order already: items 61 and 62 show in
// stored order, left to right, and are neither reordered on the way into the
// field nor on the way back; other items show as before.
TEST(AdvancedPage, UnorderedItemsOfCodepage862And864ShowStoredOrder) {
  struct Case {
    const char16_t* codepage;
    std::u16string value;  // representable in the code page
  };
  const QString marks = QString(QChar(0x200E)) + QChar(0x202D);
  for (const Case& c : {Case{u"862", u"\u05d0\u05d1 12 ab"}, Case{u"864", u"xy 12"}}) {
    // The process runs in that code page, as on a system set up for it.
    const std::string codepage = toUtf8(c.codepage);
    Session session("codepage = " + codepage + "\n");
    ASSERT_NE(hmodVXBidi, nullptr);
    ContainerRecord* record = UserLocale(
        u"visual", u"he_IL", {{CodePage, c.codepage}, {UnorderedTextA, c.value}, {UnorderedTextB, u"xy"}});
    OpenOnAdvanced(record);
    ASSERT_EQ(std::to_string(converterCodepage(displayConverter)), codepage) << session.BoxText();
    for (const char* keyword : {"UnorderedTextA", "UnorderedTextB"}) {
      Select(keyword);
      EXPECT_TRUE(Field()->text().startsWith(marks)) << keyword << " " << codepage;
    }
    Select("UnorderedTextA");
    EXPECT_EQ(Field()->text().mid(2), QString::fromStdU16String(c.value)) << "not reordered";
    Select("ExtendedTextB");
    EXPECT_FALSE(Field()->text().startsWith(marks)) << codepage;

    // What the user types there is stored as typed.
    Select("UnorderedTextA");
    TypeAtEnd("z");
    EXPECT_EQ(LocalItem(u"visual", UnorderedTextA), toUtf8((c.value + u"z").c_str()));
    Close();
    EXPECT_EQ(PeerItem("visual", UnorderedTextA), toUtf8((c.value + u"z").c_str()));
    EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
  }
}

// A refused set reports 055 and the page goes on.
TEST(AdvancedPage, ASetThatFailsReports055) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US"));
  Select("ListSeparator");
  const std::string before = LocalItem(u"mine", ListSeparator);
  ASSERT_NE(before, "|");
  hostArmFault(FaultPoint::SetUserLocaleItem, 1);
  Field()->selectAll();
  QTest::keyClicks(Field(), "|");
  hostClearFaults();
  ASSERT_EQ(session.Boxes().size(), 1u) << session.BoxText();
  EXPECT_NE(session.Boxes()[0].find("TAVERIN 055"), std::string::npos) << session.BoxText();
  EXPECT_NE(session.Boxes()[0].find("3019"), std::string::npos) << session.BoxText();
  EXPECT_EQ(LocalItem(u"mine", ListSeparator), before);
  EXPECT_EQ(Text(hwndCountryWin, 210), before) << "the other pages show what the host holds";
  // The next keystroke is stored again.
  Field()->selectAll();
  QTest::keyClicks(Field(), ";");
  EXPECT_EQ(LocalItem(u"mine", ListSeparator), ";");
}

// A paste longer than the field's 4095 bytes is cut at a character: the
// field and the stored value hold the same whole characters.
TEST(AdvancedPage, ALongPasteIsCutAtACharacter) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US"));
  ASSERT_EQ(hostQueryQueueCodepage(nullptr), 1208u) << "a code page of several bytes a character";
  Select("ExtendedTextA");
  QString paste = QString("a") + QString(3000, QChar(0x00E9));  // 1 + 6000 bytes
  Field()->setFocus();
  Field()->selectAll();
  Field()->insert(paste);
  std::string stored = LocalItem(u"mine", ExtendedTextA);
  EXPECT_EQ(stored.size(), 4095u);  // 'a' and 2047 two-byte characters
  EXPECT_EQ(Field()->text(), QString("a") + QString(2047, QChar(0x00E9))) << "the field is cut too";
  Close();
  EXPECT_EQ(PeerItem("mine", ExtendedTextA), stored);
}

// Dialog 113 in both languages: the list shows at least 15 keywords, each
// whole; the value field in the display font takes the year's abbreviated
// month names as a list; every control
// lies inside the page, no label is cut, and no mnemonic repeats one of the
// page's or the frame's.
TEST(AdvancedLayout, Dialog113InBothLanguages) {
  Session session;
  for (const char* language : {"en", "de"}) {
    const std::string exe = TAVERIN_EXE;
    const std::string path =
        exe.substr(0, exe.rfind('/')) + "/language/" + language + "/TAVRMRI.DLL";
    HMODULE module = nullptr;
    ASSERT_EQ(hostLoadModule(path.c_str(), &module), 0u) << path;
    std::vector<QChar> keys;
    for (uint32_t id : {101u, 113u}) {
      HWIN dialog = hostLoadDialog(hostDesktop(), nullptr, nullptr, module, id);
      ASSERT_NE(dialog, nullptr) << language << " " << id;
      QWidget* top = WidgetOf(dialog);
      for (QWidget* w : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
        const std::string what = std::string(language) + " " + shown.toStdString();
        qsizetype amp = shown.indexOf('&');
        if (amp >= 0 && amp + 1 < shown.size()) {
          QChar key = shown[amp + 1].toLower();
          EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << what;
          keys.push_back(key);
        }
        if (id != 113u) continue;
        EXPECT_TRUE(top->rect().contains(w->geometry())) << what;
        if (auto* label = qobject_cast<QLabel*>(w)) {
          EXPECT_LE(label->sizeHint().width(), label->width()) << what;
        }
      }
      if (id == 113u) {
        for (int i = 1; i <= localeItemTable.itemCount; ++i)
          hostListInsert(dialog, kItemList, kListSortAscending, localeItemTable.itemKeyword(i));
        auto* list = ControlAs<QListWidget>(dialog, kItemList);
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->viewport()->height() / list->sizeHintForRow(0), 15) << language;
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
          widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        const int room = list->contentsRect().width() -
                         list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        EXPECT_LE(widest, room) << language;

        // Every item's description shows whole beside the value.
        auto* description = ControlAs<QLabel>(dialog, 1039);
        ASSERT_NE(description, nullptr);
        for (int i = 1; i <= localeItemTable.itemCount; ++i) {
          char text[512] = "";
          hostLoadString(module, 3200 + static_cast<uint32_t>(i), text, sizeof text);
          EXPECT_NE(text[0], '\0') << language << " item " << i;
          description->setText(QString::fromUtf8(text));
          EXPECT_LE(description->sizeHint().width(), description->width())
              << language << " " << text;
        }

        hostSetItemFont(dialog, kValueField, kStartFont);
        auto* field = ControlAs<QLineEdit>(dialog, kValueField);
        ASSERT_NE(field, nullptr);
        EXPECT_LE(field->sizeHint().height(), field->height()) << language;
        std::u16string months;
        LocaleObject locale = nullptr;
        ASSERT_EQ(openLocale(language == std::string("en") ? u"en_US" : u"de_DE", &locale), 0);
        for (int m = 0; m < 12; ++m) {
          UniChar* name = nullptr;
          ASSERT_EQ(queryLocaleItem(locale, AbbreviatedMonthName + m, &name), 0);
          if (m) months += u';';
          months += name;
          freeHostMemory(name);
        }
        closeLocale(locale);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(QString::fromStdU16String(months)),
                  field->width())
            << language << " " << toUtf8(months.c_str());
      }
      hostDestroyWindow(dialog);
    }
    hostFreeModule(module);
  }
}

// The notebook on the Advanced page as a user sees it, in both languages: a
// locale with two items changed from its base, its era names selected. The
// page lies wholly inside the notebook's page area and the refusal reason
// fits the status line. With TAVERIN_SCREENSHOTS=<dir> the pictures are
// written there (docs/notebook-advanced-<ll>.png).
TEST(AdvancedLayout, NotebookOnTheAdvancedPageInBothLanguages) {
  for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    Session session("", language);
    const bool english = language[0] == 'e';
    OpenOnAdvanced(UserLocale(u"mine", english ? u"en_GB" : u"de_CH",
                              {{DecimalSeparator, u","}, {DayName, english ? u"Sun." : u"So."}}));
    Select("EraNames");
    hostProcessPending();
    QWidget* frame = WidgetOf(hwndLocaleNotebook);
    QWidget* page = WidgetOf(Page());
    QRect onFrame(page->mapTo(frame, QPoint(0, 0)), page->size());
    EXPECT_TRUE(frame->rect().contains(onFrame)) << language;
    EXPECT_EQ(Bold(), (std::set<std::string>{"DayName1", "DecimalSeparator"})) << language;
    QPixmap picture = frame->grab();
    ASSERT_FALSE(picture.isNull()) << language;
    if (const char* dir = getenv("TAVERIN_SCREENSHOTS")) {
      std::string file = std::string(dir) + "/notebook-advanced-" + std::string(language, 2) + ".png";
      EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG")) << file;
    }
    // The longest reason, on the status line of the notebook's width.
    Select("DigitCodeA");
    Field()->selectAll();
    QTest::keyClick(Field(), Qt::Key_Delete);
    QLabel* status = nullptr;
    for (QLabel* label : WidgetOf(hwndNotebook)->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      status = label;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text().toStdString(), ModuleString(3127));
    EXPECT_LE(status->sizeHint().width(), status->width()) << language;
    Close();
  }
}

// The locale cannot be opened again after a write (056), or neither it nor
// "C" to show an item (057): the box, then the program ends with status 1.
TEST(AdvancedPage, ALocaleThatCannotBeOpenedEndsTheProgram) {
  struct Case {
    const char* site;
    bool typing;  // true: after a stored keystroke; false: showing another item
  };
  for (Case c : {Case{"TAVERIN 056", true}, Case{"TAVERIN 057", false}}) {
    Session session;
    OpenOnAdvanced(UserLocale(u"mine", u"en_US"));
    Select("ListSeparator");
    EXPECT_EXIT(
        {
          // The end of the program, without the test program's own clean-up
          // of the host root, which the boxes are read from afterwards.
          std::atexit([] { _exit(1); });
          hostArmFault(FaultPoint::OpenLocale, 1, true);
          if (c.typing) {
            Field()->selectAll();
            QTest::keyClicks(Field(), "|");
          } else {
            Select("DecimalSeparator");
          }
          _exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    ASSERT_EQ(session.Boxes().size(), 1u) << session.BoxText();
    EXPECT_NE(session.Boxes()[0].find(c.site), std::string::npos) << session.BoxText();
    EXPECT_NE(session.Boxes()[0].find("3006"), std::string::npos) << session.BoxText();
    Close();
  }
}

// Shown while the notebook is closed, an item leaves the notebook closed to
// edits: the refresh keeps the guard as it found it.
TEST(AdvancedPage, ARefreshWhileClosedKeepsTheGuard) {
  Session session;
  OpenOnAdvanced(UserLocale(u"mine", u"en_US"));
  Select("ListSeparator");
  const std::string before = LocalItem(u"mine", ListSeparator);
  Close();
  ASSERT_EQ(noteBookInit, 0);
  SendAdvancedRefresh();
  EXPECT_EQ(noteBookInit, 0);
  Field()->setText("|");  // a change reported while closed writes nothing
  EXPECT_EQ(LocalItem(u"mine", ListSeparator), before);
  EXPECT_EQ(FieldText(), "|");
}

// A locale with no base entry on the Country page is compared with the system
// locale of its own name; one without such a system locale shows no marks.
TEST(AdvancedPage, WithoutABaseEntryTheSystemLocaleOfItsNameIsTheBase) {
  Session session;
  OpenOnAdvanced(UserLocale(u"de_DE", u"de_DE", {{LocaleName, u"zz_ZZ"}, {DecimalSeparator, u"."}}));
  ASSERT_EQ(ChosenBase(), "<none>");
  EXPECT_EQ(Bold(), (std::set<std::string>{"DecimalSeparator", "LocaleName"}));
  Close();

  OpenOnAdvanced(UserLocale(u"mine", u"de_DE", {{LocaleName, u"zz_ZZ"}}));
  ASSERT_EQ(ChosenBase(), "<none>");
  EXPECT_EQ(Bold(), std::set<std::string>{});
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

}  // namespace
}  // namespace advtest
