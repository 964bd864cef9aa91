// The settings users look for most, as they type them: an ISO short date,
// the first day of the week, finding an item on the Advanced page, and the
// one rule each item keeps on whichever page it is typed; what glibc's own
// programs then show under the export.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "taverin/export/localedef.h"
#include "tests/glibc/glibc_env.h"
#include "tests/notebook/datetime_env.h"
#include "tests/notebook/samples_env.h"

using dttest::Choose;
using dttest::kDatePageIndex;
using dttest::PeerItems;
using dttest::Retype;
using dttest::Shown;
using nbtest::CloseNotebook;
using nbtest::ControlAs;
using nbtest::LocalItem;
using nbtest::Session;
using nbtest::Text;
using pagetest::StatusLine;

namespace {

constexpr int kAdvancedPageIndex = 7;
constexpr uint32_t kPicture = 216, kSeparator = 207, kYearMonthDay = 411, kFixed = 1035;
constexpr uint32_t kFirstDay = 308, kFirstWeek = 309;
constexpr uint32_t kTimePicture = 215, kTimeSeparator = 201, kFixedTime = 1036;
constexpr uint32_t kFindField = 218, kItemList = 601, kValueField = 217, kDescription = 1039;

// What glibc's programs show for the compiled locale of a user locale.
struct Seen {
  std::string date, weekday, week;  // week: the days of the first week
};
Seen UnderGlibc(const char* name) {
  GlibcExport result;
  if (CreateGlibcLocale(name, &result) != 0) return {"<export failed> " + result.output, "", ""};
  std::map<std::string, std::string> env{
      {"LOCPATH", result.locpath}, {"LC_ALL", result.names.variable}, {"LANG", ""}};
  return {glibctest::RunProgram({"date", "-d", "2026-03-05", "+%x"}, env).out,
          glibctest::RunProgram({"locale", "first_weekday"}, env).out,
          glibctest::RunProgram({"locale", "week-1stweek"}, env).out};
}

std::string ModuleString(uint32_t id) {
  char text[512] = "";
  hostLoadString(hmodMRI, id, text, sizeof text);
  return text;
}

// The Advanced page's entries by keyword, and which of them are shown.
std::vector<std::string> ShownEntries() {
  std::vector<std::string> out;
  for (int i = 0; i < hostListCount(hwndAdvancedWin, kItemList); ++i) {
    if (!hostListEntryShown(hwndAdvancedWin, kItemList, i)) continue;
    char text[256] = "";
    hostListItemText(hwndAdvancedWin, kItemList, i, text, sizeof text);
    out.emplace_back(text);
  }
  return out;
}

int RowOf(const std::string& keyword) {
  for (int i = 0; i < hostListCount(hwndAdvancedWin, kItemList); ++i) {
    char text[256] = "";
    hostListItemText(hwndAdvancedWin, kItemList, i, text, sizeof text);
    if (keyword == text) return i;
  }
  return -1;
}

void SelectItem(const std::string& keyword) {
  const int row = RowOf(keyword);
  ASSERT_GE(row, 0) << keyword;
  nbtest::ClickListEntry(hwndAdvancedWin, kItemList, row);
}

// A combination box entry chosen by the keys: the list opened, then Down
// and Up to the entry, then Enter.
void ChooseEntry(HWIN page, uint32_t id, int index) {
  auto* combo = ControlAs<QComboBox>(page, id);
  ASSERT_NE(combo, nullptr) << id;
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
  hostProcessPending();
}

TEST(Everyday, AnIsoDateTypedAsAPictureIsWhatGlibcShows) {
  Session session;
  dttest::Open(u"iso", u"en_US", kDatePageIndex);
  ASSERT_EQ(Text(hwndTimeWin, kPicture), "%1m/%1e/%y");
  Retype(hwndTimeWin, kPicture, "%Y-%m-%d");
  // The picture stays as typed; its separator becomes the separator.
  EXPECT_EQ(Text(hwndTimeWin, kPicture), "%Y-%m-%d");
  EXPECT_EQ(Text(hwndTimeWin, kSeparator), "-");
  EXPECT_EQ(LocalItem(u"iso", DatePicture), "%Y-%m-%d");
  EXPECT_EQ(Shown(hwndTimeWin, kFixed), "2026-03-05");
  // The order button then keeps the four-digit year.
  Choose(hwndTimeWin, kYearMonthDay);
  EXPECT_EQ(Text(hwndTimeWin, kPicture), "%Y-%m-%d");
  EXPECT_TRUE(hostQueryCheck(hwndTimeWin, kYearMonthDay));
  EXPECT_EQ(Shown(hwndTimeWin, kFixed), "2026-03-05");
  CloseNotebook();
  EXPECT_EQ(PeerItems("iso", {DatePicture, DateSeparator, DateFormat, JavaDatePatternShort}),
            (std::vector<std::string>{"%Y-%m-%d", "-", "2", "yyyy-MM-dd"}));
  EXPECT_EQ(UnderGlibc("iso").date, "2026-03-05\n");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

// The Time page as the Date page: the picture typed is kept, and the
// separator field follows it.
TEST(Everyday, ATimePictureTypedKeepsItsSeparator) {
  Session session;
  dttest::Open(u"dots", u"en_US", dttest::kTimePageIndex);
  ASSERT_EQ(Text(hwndTime2Win, kTimeSeparator), ":");
  // Pasted over the picture: typed key by key, the emptied field would ask
  // for the default time picture first.
  auto* picture = ControlAs<QLineEdit>(hwndTime2Win, kTimePicture);
  ASSERT_NE(picture, nullptr);
  picture->setFocus();
  picture->selectAll();
  QApplication::clipboard()->setText("%H.%M");
  picture->paste();
  hostProcessPending();
  EXPECT_EQ(Text(hwndTime2Win, kTimePicture), "%H.%M");
  EXPECT_EQ(Text(hwndTime2Win, kTimeSeparator), ".");
  EXPECT_EQ(Shown(hwndTime2Win, kFixedTime), "09.05");
  CloseNotebook();
  EXPECT_EQ(PeerItems("dots", {TimePicture, TimeSeparator}),
            (std::vector<std::string>{"%H.%M", "."}));
  GlibcExport result;
  ASSERT_EQ(CreateGlibcLocale("dots", &result), 0) << result.output;
  glibctest::Run time = glibctest::RunProgram(
      {"date", "-d", "2026-03-05 09:05:07", "+%X"},
      {{"LOCPATH", result.locpath}, {"LC_ALL", result.names.variable}, {"LANG", ""}});
  EXPECT_EQ(time.out, "09.05\n") << time.err;
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(Everyday, TheFirstDayOfTheWeekChosenOnTheDatePage) {
  Session session;
  dttest::Open(u"week", u"en_US", kDatePageIndex);
  auto* days = ControlAs<QComboBox>(hwndTimeWin, kFirstDay);
  ASSERT_NE(days, nullptr);
  ASSERT_EQ(days->count(), 7);
  EXPECT_EQ(days->itemText(0).toStdString(), "Monday");
  EXPECT_EQ(days->itemText(6).toStdString(), "Sunday");
  EXPECT_EQ(days->currentIndex(), 6);  // en_US starts on Sunday
  ChooseEntry(hwndTimeWin, kFirstDay, 0);
  EXPECT_EQ(days->currentText().toStdString(), "Monday");
  EXPECT_EQ(LocalItem(u"week", FirstDayOfWeek), "0");
  // The week rules by name; the third is ISO 8601's.
  auto* rules = ControlAs<QComboBox>(hwndTimeWin, kFirstWeek);
  ASSERT_NE(rules, nullptr);
  ASSERT_EQ(rules->count(), 3);
  ChooseEntry(hwndTimeWin, kFirstWeek, 2);
  EXPECT_EQ(rules->currentText().toStdString(), "The first week with four days");
  EXPECT_EQ(LocalItem(u"week", FirstWeekOfYear), "2");

  // The Advanced page shows the stored value, with what it means.
  nbtest::TurnTo(kAdvancedPageIndex);
  SelectItem("FirstDayOfWeek");
  EXPECT_EQ(Text(hwndAdvancedWin, kValueField), "0");
  EXPECT_EQ(Shown(hwndAdvancedWin, kDescription),
            "First day of the week: 0 Monday, 1 Tuesday \u2026 6 Sunday");
  CloseNotebook();
  EXPECT_EQ(PeerItems("week", {FirstDayOfWeek, FirstWeekOfYear}),
            (std::vector<std::string>{"0", "2"}));
  Seen seen = UnderGlibc("week");
  EXPECT_EQ(seen.weekday, "2\n");
  EXPECT_EQ(seen.week, "4\n");
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

TEST(Everyday, TheFindFieldNarrowsTheItemsByKeywordOrValue) {
  Session session;
  ASSERT_EQ(makeUserLocale(u"find", u"en_US"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"find", DecimalSeparator, kItemUcs, u","), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  ASSERT_EQ(InsertRecord(u"find"), 0);
  nbtest::OpenCommand(nbtest::RecordNamed("find"));
  nbtest::TurnTo(kAdvancedPageIndex);
  const size_t all = ShownEntries().size();
  ASSERT_EQ(all, static_cast<size_t>(localeItemTable.itemCount));

  struct Case {
    const char* typed;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      // A keyword's part, of either case.
      {"firstday", {"FirstDayOfWeek"}},
      {"DECIMALSEP", {"DecimalSeparator", "MonetaryDecimalSeparator"}},
      // A value: September is only the month's name.
      {"Septem", {"MonthName9"}},
      {"zzqx", {}},
  };
  auto* find = ControlAs<QLineEdit>(hwndAdvancedWin, kFindField);
  ASSERT_NE(find, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    nbtest::TypeInto(hwndAdvancedWin, kFindField, c.typed);
    EXPECT_EQ(ShownEntries(), c.left);
    auto* value = ControlAs<QLineEdit>(hwndAdvancedWin, kValueField);
    if (c.left.empty()) {
      // Nothing to show: the value field is empty and closed.
      EXPECT_EQ(value->text().toStdString(), "");
      EXPECT_FALSE(value->isEnabled());
      continue;
    }
    // The first entry left is the one shown.
    EXPECT_TRUE(value->isEnabled());
    const int row = RowOf(c.left.front());
    EXPECT_EQ(hostListSelection(hwndAdvancedWin, kItemList), row);
  }

  // Entries keep their bold marks through the find.
  nbtest::TypeInto(hwndAdvancedWin, kFindField, "decimal");
  auto* list = ControlAs<QListWidget>(hwndAdvancedWin, kItemList);
  EXPECT_TRUE(list->item(RowOf("DecimalSeparator"))->font().bold());
  EXPECT_FALSE(list->item(RowOf("MonetaryDecimalSeparator"))->font().bold());
  nbtest::TypeInto(hwndAdvancedWin, kFindField, "");
  EXPECT_EQ(ShownEntries().size(), all);
  EXPECT_TRUE(list->item(RowOf("DecimalSeparator"))->font().bold());
  EXPECT_FALSE(list->item(RowOf("NumberThousandsSeparator"))->font().bold());
  CloseNotebook();
  EXPECT_TRUE(session.Boxes().empty()) << session.BoxText();
}

// One rule per item on every page that edits it: a typed (or pasted) value,
// what is stored, and what the status line says.
struct Limit {
  const char* name;
  int item;
  HWIN* page;          // nullptr: the Advanced page
  uint32_t field;      // the page's field
  QString typed;       // pasted over the field's text
  const char* stored;  // as the peer reads it after the close
  uint32_t status;     // the status line's string; 0: statusText, or the page's own
  const char* statusText;
  const char* reopened = nullptr;  // the status when opened again; nullptr: the page's own
};
std::ostream& operator<<(std::ostream& out, const Limit& c) { return out << c.name; }

class Limits : public ::testing::TestWithParam<Limit> {};

// The page's own status text, shown when nothing is to be said.
std::string OwnStatus(HWIN page) {
  const char* texts = hostLoadList(hmodMRI, kListStatusTexts);
  for (int i = 0; i < kNotebookPageCount && texts != nullptr && *texts != '\0'; ++i) {
    if (notebookPages[i] == page) return texts;
    texts += strlen(texts) + 1;
  }
  return "<no status text>";
}

const char* KeywordOf(int item) { return localeItemTable.itemKeyword(item); }

TEST_P(Limits, OneRuleWhereverTheItemIsTyped) {
  const Limit& c = GetParam();
  pagetest::NotebookSession session(pagetest::Name("lim_", c.name), u"en_US");
  // The page global is read once the open has built the notebook.
  ASSERT_TRUE(session.Open(c.page != nullptr ? *c.page : hwndAdvancedWin));
  HWIN page = c.page != nullptr ? *c.page : hwndAdvancedWin;
  uint32_t field = c.field;
  if (c.page == nullptr) {
    SelectItem(KeywordOf(c.item));
    field = kValueField;
  }
  auto* edit = ControlAs<QLineEdit>(page, field);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  hostProcessPending();
  edit->selectAll();
  QApplication::clipboard()->setText(c.typed);
  edit->paste();
  hostProcessPending();
  const std::string expected = c.status != 0       ? ModuleString(c.status)
                               : c.statusText != nullptr ? c.statusText
                                                         : OwnStatus(page);
  EXPECT_EQ(StatusLine(), expected);
  session.Close();
  EXPECT_EQ(session.Stored(c.item), c.stored);
  // The notice is of that change: opened again, the page says only what
  // the stored values call for.
  ASSERT_TRUE(session.Open(c.page != nullptr ? *c.page : hwndAdvancedWin));
  EXPECT_EQ(StatusLine(), c.reopened != nullptr ? c.reopened : OwnStatus(page));
  session.Close();
  EXPECT_TRUE(session.BoxText().empty()) << session.BoxText();
}

INSTANTIATE_TEST_SUITE_P(
    Items, Limits,
    ::testing::Values(
        // The currency symbol: 16 characters on both pages.
        Limit{"SymbolOnMonetary", CurrencySymbol, &hwndMonetaryWin, 206, "ABCDEFGHIJKLMNOPQRST",
              "ABCDEFGHIJKLMNOP", 3346, nullptr},
        Limit{"SymbolOnAdvanced", CurrencySymbol, nullptr, 0, "ABCDEFGHIJKLMNOPQRST", "$", 3121,
              nullptr},
        // Separators are one character.
        Limit{"DecimalOnNumeric", DecimalSeparator, &hwndNumericWin, 209, ",;", ",", 3345,
              nullptr,
              "The decimal and thousands separators are the same: numbers are ambiguous."},
        Limit{"DecimalOnAdvanced", DecimalSeparator, nullptr, 0, ",;", ".", 3120, nullptr},
        Limit{"ThousandsOnMonetary", MonetaryThousandsSeparator, &hwndMonetaryWin, 212, "''",
              "'", 3345, nullptr},
        // An empty decimal separator is kept, with a warning.
        Limit{"EmptyDecimal", DecimalSeparator, &hwndNumericWin, 209, "", "", 3348, nullptr,
              "No decimal separator: numbers show none, and Linux programs get \".\" instead."},
        // A separator that shows nothing is named while its field has the focus.
        Limit{"NoBreakSpace", NumberThousandsSeparator, &hwndNumericWin, 205,
              QString(QChar(0x00A0)), "\u00a0", 0,
              "The field holds only invisible characters: no-break space, U+00A0.",
              // The page opens with the focus in that field again.
              "The field holds only invisible characters: no-break space, U+00A0."},
        // The date separator takes 16.
        Limit{"DateSeparator", DateSeparator, &hwndTimeWin, 207, "ABCDEFGHIJKLMNOPQRST",
              "ABCDEFGHIJKLMNOP", 3346, nullptr},
        // The closed sets of the week on the Advanced page.
        Limit{"FirstDayNine", FirstDayOfWeek, nullptr, 0, "9", "6", 3342, nullptr},
        Limit{"FirstDayLetter", FirstDayOfWeek, nullptr, 0, "x", "6", 3342, nullptr},
        Limit{"FirstWeekThree", FirstWeekOfYear, nullptr, 0, "3", "0", 3341, nullptr},
        Limit{"FirstWeekTwo", FirstWeekOfYear, nullptr, 0, "2", "2", 0, nullptr},
        // The currency code: a currency ICU knows, in capitals.
        Limit{"CodeOnMonetary", IntlCurrencySymbol, &hwndMonetaryWin, 220, "eur", "EUR", 0,
              nullptr},
        Limit{"NoCodeOnMonetary", IntlCurrencySymbol, &hwndMonetaryWin, 220, "XQZ", "USD", 3344,
              nullptr},
        Limit{"NoCodeOnAdvanced", IntlCurrencySymbol, nullptr, 0, "XQZ", "USD", 3344, nullptr}),
    [](const ::testing::TestParamInfo<Limit>& info) { return info.param.name; });

}  // namespace
