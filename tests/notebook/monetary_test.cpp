// The Monetary page: the currency samples in the locale's own symbol and
// separators, following every keystroke; the leading zero, the digits and
// the two formats stored as the page shows them.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalBlocker>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "taverin/common/items.h"
#include "taverin/convert/convert.h"
#include "tests/notebook/samples_env.h"

using pagetest::ClearField;
using pagetest::Entry;
using pagetest::FieldText;
using pagetest::Key;
using pagetest::List;
using pagetest::ListTexts;
using pagetest::NotebookSession;
using pagetest::StatusLine;
using pagetest::Type;
using Texts = std::vector<std::string>;

namespace {

// en_US: "$", ".", ",", "-" and two digits.
const Texts kPositive = {"$1,000.11", "1,000.11$", "$ 1,000.11", "1,000.11 $"};
const Texts kNegative = {"($1,000.11)", "-$1,000.11",  "$-1,000.11",  "$1,000.11-",
                         "(1,000.11$)", "-1,000.11$",  "1,000.11-$",  "1,000.11$-",
                         "-1,000.11 $", "-$ 1,000.11", "1,000.11 $-", "$ 1,000.11-",
                         "$ -1,000.11", "1,000.11- $", "($ 1,000.11)", "(1,000.11 $)"};

TEST(MonetaryPage, SamplesOfTheLocale) {
  NotebookSession session(u"mon_samples", u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 306), kPositive);
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 307), kNegative);
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 307).at(9), "-$ 1,000.11");
  EXPECT_EQ(hostListSelection(hwndMonetaryWin, 306), 0);
  EXPECT_EQ(hostListSelection(hwndMonetaryWin, 307), 1);
  EXPECT_EQ(FieldText(hwndMonetaryWin, 208), "2");
  EXPECT_EQ(hostQueryCheck(hwndMonetaryWin, 800), 1);
}

struct KeyCase {
  const char* name;
  uint32_t field;
  const char* typed;
  const char* positive0;  // sample 0 of each list after the keys
  const char* negative9;
  int item;
};
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class MonetaryKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MonetaryKeys, SamplesFollowEveryKeystroke) {
  const KeyCase& c = GetParam();
  NotebookSession session(pagetest::Name("mon_", c.name), u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  QLineEdit* field = Entry(hwndMonetaryWin, c.field);
  ASSERT_NE(field, nullptr);
  ClearField(field);
  Type(field, QString::fromUtf8(c.typed));
  EXPECT_EQ(field->cursorPosition(), QString::fromUtf8(c.typed).size());
  EXPECT_EQ(FieldText(hwndMonetaryWin, c.field), c.typed);
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 306).at(0), c.positive0);
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 307).at(9), c.negative9);
  session.Close();
  EXPECT_EQ(session.Stored(c.item), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MonetaryKeys,
    ::testing::Values(
        KeyCase{"Symbol", 206, "EUR", "EUR1,000.11", "-EUR 1,000.11", CurrencySymbol},
        KeyCase{"SymbolOfTwoBytes", 206, "\xE2\x82\xAC", "\xE2\x82\xAC" "1,000.11",
                "-\xE2\x82\xAC 1,000.11", CurrencySymbol},
        KeyCase{"Decimal", 211, ";", "$1,000;11", "-$ 1,000;11", MonetaryDecimalSeparator},
        KeyCase{"Thousands", 212, "'", "$1'000.11", "-$ 1'000.11",
                MonetaryThousandsSeparator}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The box stores 1 or 0, whatever it showed before.
TEST(MonetaryPage, LeadingZeroStoresOneOrZero) {
  NotebookSession session(u"mon_zero", u"en_US");
  const struct {
    const char* stored;  // after one click
    int shown;
  } clicks[] = {{"0", 0}, {"1", 1}, {"0", 0}};
  for (const auto& click : clicks) {
    ASSERT_TRUE(session.Open(hwndMonetaryWin));
    auto* box = qobject_cast<QCheckBox*>(pagetest::Widget(hwndMonetaryWin, 800));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    EXPECT_EQ(hostQueryCheck(hwndMonetaryWin, 800), click.shown);
    session.Close();
    EXPECT_EQ(session.Stored(LeadingZero), click.stored);
  }
  // Any other stored number shows the box checked.
  int32_t seven = 7;
  ASSERT_EQ(setUserLocaleItem(session.name().c_str(), LeadingZero, kItemNumber, &seven), 0);
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  EXPECT_EQ(hostQueryCheck(hwndMonetaryWin, 800), 1);
}

// The page's spin button is the currency's digits (item 76), apart from the
// Numeric page's (item 72).
TEST(MonetaryPage, SpinButtonWritesCurrencyDecimals) {
  NotebookSession session(u"mon_spin", u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  QWidget* spin = pagetest::Widget(hwndMonetaryWin, 208);
  Key(spin, Qt::Key_Up);
  EXPECT_EQ(FieldText(hwndMonetaryWin, 208), "3");
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 306).at(0), "$1,000.111");
  EXPECT_EQ(FieldText(hwndNumericWin, 208), "2");
  EXPECT_EQ(ListTexts(hwndNumericWin, 305).at(0), "(1,000.11)");
  session.Close();
  EXPECT_EQ(session.Stored(CurrencyDecimals), "3");
  EXPECT_EQ(session.Stored(NumberDecimals), "2");
}

// The chosen samples are the stored formats, by their places in the lists.
TEST(MonetaryPage, ChosenSamplesAreTheStoredFormats) {
  NotebookSession session(u"mon_formats", u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  for (uint32_t id : {306u, 307u}) {
    QListWidget* list = List(hwndMonetaryWin, id);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
  }
  EXPECT_EQ(hostListSelection(hwndMonetaryWin, 306), 3);
  EXPECT_EQ(hostListSelection(hwndMonetaryWin, 307), 15);
  session.Close();
  EXPECT_EQ(session.Stored(CurrencyFormat), "3");
  EXPECT_EQ(session.Stored(NegativeCurrencyFormat), "15");
}

// A symbol of 100 three-byte characters is cut to the 16 the item takes,
// as the Advanced page counts them: the field shows what is stored, the
// status line says it was cut, and the samples show the 16 whole.
TEST(MonetaryPage, LongSymbolIsCutAtACharacter) {
  NotebookSession session(u"mon_long", u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  QLineEdit* symbol = Entry(hwndMonetaryWin, 206);
  ClearField(symbol);
  QApplication::clipboard()->setText(QString(100, QChar(0x20AC)));
  symbol->paste();
  std::string euros;
  for (int i = 0; i < 16; ++i) euros += "\xE2\x82\xAC";
  EXPECT_EQ(FieldText(hwndMonetaryWin, 206), euros);
  EXPECT_EQ(StatusLine(), "Cut to 16 characters: this item takes no more.");
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 306).at(0), euros + "1,000.11");
  EXPECT_EQ(ListTexts(hwndMonetaryWin, 307).at(0), "(" + euros + "1,000.11)");
  session.Close();
  EXPECT_EQ(session.Stored(CurrencySymbol), euros);
}

// The status line warns while the monetary separators are the same.
TEST(MonetaryPage, ClashingSeparatorsShowOnTheStatusLine) {
  NotebookSession session(u"mon_clash", u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  const std::string own = StatusLine();
  EXPECT_EQ(own, "Page 4 of 8: currency format");
  QLineEdit* decimal = Entry(hwndMonetaryWin, 211);
  ClearField(decimal);
  Type(decimal, ",");
  EXPECT_EQ(StatusLine(),
            "The monetary decimal and thousands separators are the same: amounts are "
            "ambiguous.");
  QLineEdit* thousands = Entry(hwndMonetaryWin, 212);
  ClearField(thousands);
  Type(thousands, ".");
  EXPECT_EQ(StatusLine(), own);
  session.Close();
  EXPECT_EQ(session.Stored(MonetaryDecimalSeparator), ",");
  EXPECT_EQ(session.Stored(MonetaryThousandsSeparator), ".");
}

// Filling the pages writes nothing, so a store that refuses every set shows
// no box on opening; a refused keystroke shows the page's box, and the page
// then shows what the store holds.
TEST(NotebookPages, RefusedWriteShowsThePagesBox) {
  const struct {
    HWIN* page;
    uint32_t field;
    uint32_t list;
    const char* code;
  } cases[] = {{&hwndNumericWin, 209, 305, "TAVERIN 051"},
               {&hwndMonetaryWin, 211, 306, "TAVERIN 049"}};
  for (const auto& c : cases) {
    NotebookSession session(pagetest::Name("refused_", c.code + 8), u"en_US");
    hostArmFault(FaultPoint::SetUserLocaleItem, 1, true);
    ASSERT_TRUE(session.Open(nullptr));
    hostClearFaults();
    EXPECT_EQ(session.BoxText(), "");
    NotebookSession::TurnTo(*c.page);
    const Texts before = ListTexts(*c.page, c.list);

    QLineEdit* field = Entry(*c.page, c.field);
    field->setFocus();
    hostProcessPending();
    field->selectAll();
    hostArmFault(FaultPoint::SetUserLocaleItem, 1);
    QTest::keyClick(field, ';');
    hostClearFaults();
    EXPECT_NE(session.BoxText().find("3009"), std::string::npos) << session.BoxText();
    EXPECT_NE(session.BoxText().find(c.code), std::string::npos) << session.BoxText();
    EXPECT_EQ(ListTexts(*c.page, c.list), before);
    EXPECT_EQ(FieldText(*c.page, c.field), ";");
    field->selectAll();
    QTest::keyClick(field, '!');
    EXPECT_NE(ListTexts(*c.page, c.list), before);
    session.Close();
    EXPECT_EQ(session.Stored(c.field == 209 ? DecimalSeparator : MonetaryDecimalSeparator), "!");
  }
}

// The user locale cannot be opened again after a keystroke was stored: the
// page's box, and the program ends with status 1. The writer's refresh of
// the Advanced page opens locales first, so each run in a child process
// lets a later open fail, until it is the page's own.
TEST(NotebookPages, LocaleThatCannotBeReopenedEndsTheProgram) {
  const struct {
    HWIN* page;
    uint32_t field;
    const char* code;
  } cases[] = {{&hwndNumericWin, 209, "TAVERIN 052"}, {&hwndMonetaryWin, 206, "TAVERIN 050"}};
  for (const auto& c : cases) {
    NotebookSession session(pagetest::Name("reopen_", c.code + 8), u"en_US");
    ASSERT_TRUE(session.Open(*c.page));
    QLineEdit* field = Entry(*c.page, c.field);
    field->setFocus();
    hostProcessPending();
    bool ended = false;
    for (int nth = 1; nth <= 8 && !ended; ++nth) {
      std::ofstream(session.BoxFile(), std::ios::trunc).close();
      fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        hostArmFault(FaultPoint::OpenLocale, nth);
        QTest::keyClick(field, ';');
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      const std::string boxes = session.BoxText();
      if (boxes.find(c.code) == std::string::npos) continue;
      ended = true;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_NE(boxes.find("3006"), std::string::npos) << boxes;
    }
    EXPECT_TRUE(ended) << c.code;
  }
}

// Without the window system's bidirectional layout each symbol of a sample
// is put into visual order on its own, and the template keeps its places:
// the symbol stays where the format puts it.
TEST(MonetaryPage, SymbolsInVisualOrderWithoutBidiLayout) {
  NotebookSession session(u"arabic", u"ar_EG", "vxbidi = no\n");
  ASSERT_EQ(bidiEnv, 0);
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  LocaleObject locale = nullptr;
  ASSERT_EQ(openLocale(session.name().c_str(), &locale), kLocaleOk);
  LocaleConventions* conventions = nullptr;
  ASSERT_EQ(queryLocaleConventions(locale, &conventions), kLocaleOk);
  auto visual = [](const UniChar* value) {
    char text[256] = "";
    ConvertFromUni(displayConverter, value, text, sizeof text,
                   static_cast<int>(uniStrlen(value)), 1, nullptr);
    return std::string(text);
  };
  const std::string sign = visual(conventions->negativeSign);
  const std::string symbol = visual(conventions->currencySymbol);
  const std::string decimal = visual(conventions->monDecimalPoint) +
                              std::string(static_cast<size_t>(conventions->fracDigits), '1');
  const std::string thousands = visual(conventions->monThousandsSep);
  EXPECT_NE(symbol, toUtf8(conventions->currencySymbol)) << "reordered";
  freeLocaleConventions(conventions);
  closeLocale(locale);

  // The negative templates in the order of item 83's values.
  const char* const templates[] = {"(c1y000x)", "sc1y000x",  "cs1y000x",  "c1y000xs",
                                   "(1y000xc)", "s1y000xc",  "1y000xsc",  "1y000xcs",
                                   "s1y000x c", "sc 1y000x", "1y000x cs", "c 1y000xs",
                                   "c s1y000x", "1y000xs c", "(c 1y000x)", "(1y000x c)"};
  const Texts shown = ListTexts(hwndMonetaryWin, 307);
  ASSERT_EQ(shown.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    std::string expected;
    for (const char* t = templates[i]; *t; ++t) {
      switch (*t) {
        case 'x': expected += decimal; break;
        case 'y': expected += thousands; break;
        case 'c': expected += symbol; break;
        case 's': expected += sign; break;
        default: expected += *t; break;
      }
    }
    EXPECT_EQ(shown[i], expected) << i;
  }
}

}  // namespace
