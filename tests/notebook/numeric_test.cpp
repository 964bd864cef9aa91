// The Numeric page: the negative-number samples follow every keystroke in
// the separator and sign fields, without the field being set again; the
// Monetary page's negative samples follow the sign; what is typed is
// stored. And the sample rendering on its own, with its bounds.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "taverin/common/items.h"
#include "taverin/common/templates.h"
#include "taverin/locnote/samples.h"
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

// ---- The rendering ------------------------------------------------------------

struct RenderCase {
  const char* name;
  const char* sampleTemplate;
  const char16_t* decimal;
  const char16_t* thousands;
  const char16_t* sign;
  const char16_t* currency;
  int32_t digits;
  const char* sample;
};
std::ostream& operator<<(std::ostream& out, const RenderCase& c) { return out << c.name; }

Converter Utf8() {
  static Converter converter = [] {
    UniChar name[64];
    Converter made = nullptr;
    converterNameForCodepage(1208, name, 64);
    createConverter(name, &made);
    return made;
  }();
  return converter;
}

// The symbols as a reader makes them, through a UTF-8 converter.
struct Symbols {
  char text[4][kSampleBytes];
  SampleSymbols symbols;
  Symbols(const char16_t* d, const char16_t* t, const char16_t* s, const char16_t* c, int32_t n) {
    SampleSymbol* parts[] = {&symbols.decimal, &symbols.thousands, &symbols.sign,
                             &symbols.currency};
    const char16_t* values[] = {d, t, s, c};
    for (int i = 0; i < 4; ++i) {
      convertStringFromUcs(Utf8(), values[i], text[i], kSampleBytes);
      *parts[i] = SampleSymbol{values[i], text[i]};
    }
    symbols.digits = n;
    symbols.converter = Utf8();
  }
};

class Render : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Render, FollowsTheTemplate) {
  const RenderCase& c = GetParam();
  Symbols s(c.decimal, c.thousands, c.sign, c.currency, c.digits);
  char out[kSampleBytes];
  EXPECT_EQ(RenderSample(c.sampleTemplate, s.symbols, out, sizeof out), strlen(c.sample));
  EXPECT_STREQ(out, c.sample);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Render,
    ::testing::Values(
        // The five negative-number samples with "." "," "-" and two digits.
        RenderCase{"Parens", "(1y000x)", u".", u",", u"-", u"$", 2, "(1,000.11)"},
        RenderCase{"SignFirst", "s1y000x", u".", u",", u"-", u"$", 2, "-1,000.11"},
        RenderCase{"SignSpace", "s 1y000x", u".", u",", u"-", u"$", 2, "- 1,000.11"},
        RenderCase{"SignLast", "1y000xs", u".", u",", u"-", u"$", 2, "1,000.11-"},
        RenderCase{"SpaceSignLast", "1y000x s", u".", u",", u"-", u"$", 2, "1,000.11 -"},
        // No fraction digits: the separator stays, with nothing after it.
        RenderCase{"NoDigits", "(1y000x)", u".", u",", u"-", u"$", 0, "(1,000.)"},
        // No decimal separator: the digits follow the thousands at once.
        RenderCase{"NoDecimal", "s1y000x", u"", u",", u"-", u"$", 2, "-1,00011"},
        RenderCase{"Currency", "sc 1y000x", u".", u",", u"-", u"$", 2, "-$ 1,000.11"},
        RenderCase{"MultiUnit", "s1y000x", u"\u066B", u"\u066C", u"\u061C-", u"", 2,
                   "\u061C-1\u066C000\u066B11"},
        RenderCase{"NegativeDigits", "1y000x", u".", u",", u"-", u"$", -3, "1,000."}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

// A symbol that does not fit is cut at a character: "€" takes three bytes,
// so a sample of 255 bytes holds a whole number of them after "(".
TEST(Render, LongSampleIsCutAtACharacter) {
  std::u16string euros(100, u'\u20AC');
  struct Cut {
    const char* sampleTemplate;
    size_t size;
    std::string expected;
  };
  std::string e = "\xE2\x82\xAC";
  auto times = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += e;
    return s;
  };
  const Cut cuts[] = {
      {"(c1y000x)", kSampleBytes, "(" + times(84)},  // 1 + 252 of 254 bytes of room
      {"c1y000x", kSampleBytes, times(85)},          // exactly 255: nothing after it
      {"(c)", 6, "(" + e},                           // room 4: one whole "€"
      {"((c)", 5, "((" + e.substr(0, 0)},           // room 2: no part of a "€"
      {"x", 2, ""},                                   // a two-byte separator in one byte of room
  };
  for (const Cut& cut : cuts) {
    Symbols s(u"\u066B", u",", u"-", euros.c_str(), 2);
    std::vector<char> out(cut.size + 8, '#');
    size_t length = RenderSample(cut.sampleTemplate, s.symbols, out.data(), cut.size);
    EXPECT_EQ(std::string(out.data()), cut.expected) << cut.sampleTemplate << " " << cut.size;
    EXPECT_EQ(length, cut.expected.size());
    for (size_t i = cut.size; i < out.size(); ++i)
      ASSERT_EQ(out[i], '#') << "written past the buffer at " << i;
  }
}

// ---- The page ---------------------------------------------------------------------

const Texts kEnglishSamples = {"(1,000.11)", "-1,000.11", "- 1,000.11", "1,000.11-",
                               "1,000.11 -"};

struct KeystrokeCase {
  const char* name;
  uint32_t field;
  const char* typed;  // two keys, the second typed over the first
  Texts samples;      // list 305 after both keys
  int item;
};
std::ostream& operator<<(std::ostream& out, const KeystrokeCase& c) { return out << c.name; }

class NumericKeys : public ::testing::TestWithParam<KeystrokeCase> {};

// Each key changes the samples; the field keeps the text and the cursor
// where the user left them, so it was not set again.
TEST_P(NumericKeys, SamplesFollowEveryKeystroke) {
  const KeystrokeCase& c = GetParam();
  NotebookSession session(pagetest::Name("num_", c.name), u"en_US");
  ASSERT_TRUE(session.Open(hwndNumericWin));
  ASSERT_EQ(ListTexts(hwndNumericWin, 305), kEnglishSamples);

  QLineEdit* field = Entry(hwndNumericWin, c.field);
  ASSERT_NE(field, nullptr);
  ClearField(field);
  Type(field, QString::fromUtf8(c.typed, 1));
  EXPECT_EQ(FieldText(hwndNumericWin, c.field), std::string(c.typed, 1));
  const Texts afterOne = ListTexts(hwndNumericWin, 305);
  field->selectAll();
  Type(field, QString::fromUtf8(c.typed + 1));
  EXPECT_EQ(field->cursorPosition(), 1);
  EXPECT_EQ(FieldText(hwndNumericWin, c.field), c.typed + 1);
  EXPECT_EQ(ListTexts(hwndNumericWin, 305), c.samples);
  EXPECT_NE(afterOne, c.samples);
  EXPECT_NE(afterOne, kEnglishSamples);

  session.Close();
  EXPECT_EQ(session.Stored(c.item), c.typed + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NumericKeys,
    ::testing::Values(
        KeystrokeCase{"Decimal", 209, ",;",
                      {"(1,000;11)", "-1,000;11", "- 1,000;11", "1,000;11-", "1,000;11 -"},
                      DecimalSeparator},
        KeystrokeCase{"Thousands", 205, "'_",
                      {"(1_000.11)", "-1_000.11", "- 1_000.11", "1_000.11-", "1_000.11 -"},
                      NumberThousandsSeparator},
        KeystrokeCase{"Negative", 213, "~!",
                      {"(1,000.11)", "!1,000.11", "! 1,000.11", "1,000.11!", "1,000.11 !"},
                      NegativeSign}),
    [](const ::testing::TestParamInfo<KeystrokeCase>& info) { return info.param.name; });

// The Monetary page's negative samples take the sign typed here, at once,
// and its fields are filled again.
TEST(NumericPage, NegativeSignChangesTheMonetarySamples) {
  NotebookSession session(u"num_sign", u"en_US");
  ASSERT_TRUE(session.Open(hwndNumericWin));
  ASSERT_EQ(ListTexts(hwndMonetaryWin, 307).at(9), "-$ 1,000.11");
  {
    // Unseen by the page; the re-read fills it again.
    QSignalBlocker quiet(Entry(hwndMonetaryWin, 206));
    Entry(hwndMonetaryWin, 206)->setText("edited");
  }

  QLineEdit* sign = Entry(hwndNumericWin, 213);
  ClearField(sign);
  Type(sign, "m");
  const Texts negative = ListTexts(hwndMonetaryWin, 307);
  ASSERT_EQ(negative.size(), 16u);
  EXPECT_EQ(negative[1], "m$1,000.11");
  EXPECT_EQ(negative[9], "m$ 1,000.11");
  EXPECT_EQ(negative[0], "($1,000.11)");
  EXPECT_EQ(FieldText(hwndMonetaryWin, 206), "$");
}

// Digits 0 to 4: the spin button stores the index it shows, and sample 0
// keeps its separator with no digit after it.
TEST(NumericPage, SpinButtonStoresItsIndex) {
  NotebookSession session(u"num_spin", u"en_US");
  ASSERT_TRUE(session.Open(hwndNumericWin));
  QWidget* spin = pagetest::Widget(hwndNumericWin, 208);
  ASSERT_NE(spin, nullptr);
  Key(spin, Qt::Key_Down);
  Key(spin, Qt::Key_Down);
  EXPECT_EQ(FieldText(hwndNumericWin, 208), "0");
  EXPECT_EQ(ListTexts(hwndNumericWin, 305).at(0), "(1,000.)");
  session.Close();
  EXPECT_EQ(session.Stored(NumberDecimals), "0");

  ASSERT_TRUE(session.Open(hwndNumericWin));
  Key(spin, Qt::Key_Up);
  Key(spin, Qt::Key_Up);
  Key(spin, Qt::Key_Up);
  Key(spin, Qt::Key_Up);
  Key(spin, Qt::Key_Up);  // beyond "4" the button stays
  EXPECT_EQ(ListTexts(hwndNumericWin, 305).at(1), "-1,000.1111");
  session.Close();
  EXPECT_EQ(session.Stored(NumberDecimals), "4");
  EXPECT_EQ(session.Stored(CurrencyDecimals), "2");
}

// An empty decimal separator: the samples have none before the digits.
TEST(NumericPage, EmptyDecimalSeparator) {
  NotebookSession session(u"num_empty", u"en_US");
  ASSERT_TRUE(session.Open(hwndNumericWin));
  ClearField(Entry(hwndNumericWin, 209));
  EXPECT_EQ(ListTexts(hwndNumericWin, 305),
            (Texts{"(1,00011)", "-1,00011", "- 1,00011", "1,00011-", "1,00011 -"}));
  session.Close();
  EXPECT_EQ(session.Stored(DecimalSeparator), "");
}

// The chosen sample is the stored format, by its place in the list.
TEST(NumericPage, ChosenSampleIsTheStoredFormat) {
  NotebookSession session(u"num_format", u"en_US");
  ASSERT_TRUE(session.Open(hwndNumericWin));
  QListWidget* list = List(hwndNumericWin, 305);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(hostListSelection(hwndNumericWin, 305), 1);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(hostListSelection(hwndNumericWin, 305), 4);
  session.Close();
  EXPECT_EQ(session.Stored(NegativeNumberFormat), "4");
}

// ---- Separators that clash ------------------------------------------------------------

struct ClashCase {
  const char* name;
  const char* thousands;  // typed into 205 first
  const char* decimal;    // then into 209
  const char* status;     // what the status line says then
};
std::ostream& operator<<(std::ostream& out, const ClashCase& c) { return out << c.name; }

class NumericClashes : public ::testing::TestWithParam<ClashCase> {};

// The status line says so while the clash lasts; what was typed is stored
// all the same, and mending it brings the page's own text back.
TEST_P(NumericClashes, StatusLineWarns) {
  const ClashCase& c = GetParam();
  NotebookSession session(pagetest::Name("clash_", c.name), u"en_US");
  ASSERT_TRUE(session.Open(hwndNumericWin));
  const std::string own = StatusLine();
  EXPECT_EQ(own, "Page 3 of 8: number format");
  QLineEdit* thousands = Entry(hwndNumericWin, 205);
  QLineEdit* decimal = Entry(hwndNumericWin, 209);
  ClearField(thousands);
  Type(thousands, c.thousands);
  ClearField(decimal);
  Type(decimal, c.decimal);
  EXPECT_EQ(StatusLine(), c.status);
  ClearField(decimal);
  Type(decimal, "#");
  EXPECT_EQ(StatusLine(), own);
  ClearField(decimal);
  Type(decimal, c.decimal);
  session.Close();
  EXPECT_EQ(session.Stored(DecimalSeparator), c.decimal);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, NumericClashes,
    ::testing::Values(
        ClashCase{"DecimalIsThousands", ".", ".",
                  "The decimal and thousands separators are the same: numbers are ambiguous."},
        // en_US lists with ",".
        ClashCase{"DecimalIsList", ".", ",",
                  "The list and decimal separators are the same: lists of numbers are "
                  "ambiguous."}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return info.param.name; });

// The list separator is typed on the Country page: its status line and the
// Numeric page's say so at once, and lose the text when it is mended.
TEST(NumericPage, ListSeparatorTypedOnTheCountryPage) {
  NotebookSession session(u"clash_list", u"en_US");
  ASSERT_TRUE(session.Open(hwndCountryWin));
  const std::string own = StatusLine();
  const std::string warning =
      "The list and decimal separators are the same: lists of numbers are ambiguous.";
  QLineEdit* list = Entry(hwndCountryWin, 210);
  ASSERT_NE(list, nullptr);
  ClearField(list);
  Type(list, ".");
  EXPECT_EQ(StatusLine(), warning);
  NotebookSession::TurnTo(hwndNumericWin);
  EXPECT_EQ(StatusLine(), warning);
  NotebookSession::TurnTo(hwndCountryWin);
  ClearField(list);
  Type(list, ";");
  EXPECT_EQ(StatusLine(), own);
  NotebookSession::TurnTo(hwndNumericWin);
  EXPECT_EQ(StatusLine(), "Page 3 of 8: number format");
}

// ---- Layout ---------------------------------------------------------------------------

// The longest samples of real locales fit their list in the display font.
TEST(NumericPage, SamplesOfRealLocalesFitTheList) {
  // ne_NP has the widest currency samples of the system locales.
  for (const char16_t* locale : {u"ar_EG", u"hi_IN", u"ja_JP", u"ne_NP"}) {
    NotebookSession session(locale, locale);
    ASSERT_TRUE(session.Open(hwndNumericWin));
    for (HWIN page : {hwndNumericWin, hwndMonetaryWin}) {
      NotebookSession::TurnTo(page);
      for (uint32_t id : {305u, 306u, 307u}) {
        QListWidget* list = List(page, id);
        if (list == nullptr) continue;
        ASSERT_GT(list->count(), 0);
        QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i)
          EXPECT_LE(metrics.horizontalAdvance(list->item(i)->text()) + 8,
                    list->viewport()->width())
              << id << ": " << list->item(i)->text().toStdString();
      }
    }
  }
}

// The mnemonic letters of the labels, boxes and buttons of the widgets, in
// lower case, in the order met.
std::string Mnemonics(QWidget* page, QWidget* frame) {
  std::string letters;
  for (QWidget* top : {page, frame}) {
    for (QWidget* w : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      const qsizetype at = text.indexOf('&');
      if (at >= 0 && at + 1 < text.size()) letters += text.at(at + 1).toLower().toLatin1();
    }
  }
  return letters;
}
// The same letters with each kept once: equal to Mnemonics when none repeats.
std::string Unique(QWidget* page, QWidget* frame) {
  std::string letters, all = Mnemonics(page, frame);
  for (char c : all)
    if (letters.find(c) == std::string::npos) letters += c;
  return letters;
}

// Every system locale's samples, with its own digits, fit the page's lists
// in the display font that opening a locale of code page 1208 gives them.
TEST(NumericPage, SamplesOfEverySystemLocaleFitTheLists) {
  NotebookSession session(u"all_fit", u"en_US");
  ASSERT_TRUE(session.Open(hwndMonetaryWin));
  struct Shown {
    HWIN page;
    uint32_t id;
    const char* const* table;
    bool monetary;
    int width;
    QFont font;
  } lists[] = {{hwndNumericWin, 305, decimalFormats, false, 0, {}},
               {hwndMonetaryWin, 306, currencyFormats, true, 0, {}},
               {hwndMonetaryWin, 307, negcurrencyFormats, true, 0, {}}};
  for (Shown& list : lists) {
    NotebookSession::TurnTo(list.page);
    list.width = List(list.page, list.id)->viewport()->width();
    list.font = List(list.page, list.id)->font();
  }
  static UniChar names[65536];
  ASSERT_EQ(listLocales(kSystemLocales, names, 65536), kLocaleOk);
  int checked = 0;
  for (const UniChar* name = names; *name != 0; name += uniStrlen(name) + 1) {
    LocaleObject locale = nullptr;
    ASSERT_EQ(openLocale(name, &locale), kLocaleOk);
    LocaleConventions* c = nullptr;
    ASSERT_EQ(queryLocaleConventions(locale, &c), kLocaleOk);
    int32_t digits = 0;
    queryLocaleValue(locale, NumberDecimals, &digits);
    for (const Shown& list : lists) {
      Symbols s(list.monetary ? c->monDecimalPoint : c->decimalPoint,
                list.monetary ? c->monThousandsSep : c->thousandsSep, c->negativeSign,
                c->currencySymbol, list.monetary ? c->fracDigits : digits);
      QFontMetrics metrics(list.font);
      for (const char* const* t = list.table; *t != nullptr; ++t) {
        char sample[kSampleBytes];
        RenderSample(*t, s.symbols, sample, sizeof sample);
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(sample)) + 8, list.width)
            << toUtf8(name) << " " << list.id << ": " << sample;
      }
    }
    freeLocaleConventions(c);
    closeLocale(locale);
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

// Dialogs 108 and 109 in both languages: no label is cut, no control runs
// off its page or into another, and the value fields are tall enough for
// the display font that opening a locale gives them.
TEST(NumericPage, DialogsLaidOutInBothLanguages) {
  NotebookSession session(u"num_layout", u"en_US");
  for (const char* language : {"en", "de"}) {
    HMODULE module = pagetest::LanguageModule(language);
    ASSERT_NE(module, nullptr) << language;
    HWIN frameDialog = hostLoadDialog(hostDesktop(), nullptr, nullptr, module, 101);
    ASSERT_NE(frameDialog, nullptr);
    QWidget* frame = frameDialog->widget;
    for (uint32_t id : {108u, 109u}) {
      HWIN dialog = hostLoadDialog(hostDesktop(), nullptr, nullptr, module, id);
      ASSERT_NE(dialog, nullptr);
      for (uint32_t field : {205u, 206u, 209u, 211u, 212u, 213u, 214u, 220u})
        hostSetItemFont(dialog, field, kStartFont);
      QWidget* top = dialog->widget;
      std::vector<QWidget*> placed;
      for (QWidget* w : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string what = std::string(language) + " " + std::to_string(id) + " " +
                                 w->metaObject()->className();
        EXPECT_TRUE(top->rect().contains(w->geometry())) << what;
        if (auto* label = qobject_cast<QLabel*>(w)) {
          EXPECT_LE(label->sizeHint().width(), label->width())
              << what << label->text().toStdString();
        }
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
          EXPECT_LE(check->sizeHint().width(), check->width()) << what;
        }
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
          EXPECT_LE(group->minimumSizeHint().width(), group->width()) << what;
          continue;
        }
        if (auto* entry = qobject_cast<QLineEdit*>(w)) {
          EXPECT_LE(entry->sizeHint().height(), entry->height()) << what;
        }
        if (auto* spin = qobject_cast<QSpinBox*>(w)) {
          EXPECT_LE(spin->sizeHint().height(), spin->height()) << what;
        }
        for (QWidget* other : placed)
          EXPECT_FALSE(other->geometry().intersects(w->geometry())) << what;
        placed.push_back(w);
      }
      // Tab goes through the fields in the order the page lists them, and
      // no mnemonic of the page repeats one of its own or of the frame's.
      std::vector<uint32_t> order;
      for (QWidget* w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain())
        if (w->parentWidget() == top && (w->focusPolicy() & Qt::TabFocus))
          order.push_back(hostQueryWindowId(hostwin::handleOf(w)));
      EXPECT_EQ(order, id == 109 ? (std::vector<uint32_t>{209, 205, 214, 213, 208, 305})
                                 : (std::vector<uint32_t>{206, 211, 212, 208, 800, 220, 306, 307}))
          << language << " " << id;
      EXPECT_FALSE(Mnemonics(top, frame).empty());
      EXPECT_EQ(Mnemonics(top, frame), Unique(top, frame))
          << language << " " << id;
      if (id == 108u) {
        // The code's hint shows a refusal or a currency's name whole.
        auto* hint = nbtest::ControlAs<QLabel>(dialog, 1038);
        ASSERT_NE(hint, nullptr);
        char refusal[256] = "";
        hostLoadString(module, 3388, refusal, sizeof refusal);
        std::vector<std::string> hints{refusal};
        const std::u16string lang(language, language + 2);
        for (const char16_t* code : {u"EUR", u"USD", u"CHF", u"GBP"}) {
          UniChar* name = nullptr;
          ASSERT_EQ(queryCurrencyName(code, lang.c_str(), &name), kLocaleOk);
          hints.push_back(toUtf8(name));
          freeHostMemory(name);
        }
        for (const std::string& text : hints) {
          hint->setText(QString::fromStdString(text));
          EXPECT_LE(hint->sizeHint().width(), hint->width()) << language << " " << text;
        }
      }
      hostDestroyWindow(dialog);
    }
    hostDestroyWindow(frameDialog);
  }
}

}  // namespace

namespace {

// The Numeric and Monetary pages as a user sees them after opening a
// locale, in both languages: each lies wholly inside the notebook's page
// area, in the newer frame and in the older one. With
// TAVERIN_SCREENSHOTS=<dir> the pictures of the newer frame are written there
// (docs/notebook-numeric-<ll>.png, docs/notebook-monetary-<ll>.png).
TEST(NumericPage, ShownInsideTheNotebookInBothLanguages) {
  for (const char* version : {"", "version = 20.30\n"})
  for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    nbtest::Session session(version, language);
    const std::string ll = std::string(language).substr(0, 2);
    nbtest::OpenCommand(nbtest::AddUserLocale(u"mine", ll == "en" ? u"en_US" : u"de_DE"));
    const struct {
      HWIN page;
      const char* file;
    } pages[] = {{hwndNumericWin, "numeric"}, {hwndMonetaryWin, "monetary"}};
    for (const auto& shown : pages) {
      NotebookSession::TurnTo(shown.page);
      QWidget* frame = hwndLocaleNotebook->widget;
      QWidget* page = shown.page->widget;
      ASSERT_TRUE(page->isVisible()) << language << " " << shown.file;
      QRect onFrame(page->mapTo(frame, QPoint(0, 0)), page->size());
      EXPECT_TRUE(frame->rect().contains(onFrame)) << language << " " << shown.file;
      for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(page->rect().contains(control->geometry()))
            << page->width() << "x" << page->height() << " "
            << language << " " << shown.file << " " << control->metaObject()->className();
      QPixmap picture = frame->grab();
      ASSERT_FALSE(picture.isNull());
      if (const char* dir = getenv("TAVERIN_SCREENSHOTS"); dir != nullptr && *version == 0) {
        std::string file = std::string(dir) + "/notebook-" + shown.file + "-" + ll + ".png";
        EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG")) << file;
      }
    }
    hostSendMessage(hwndLocaleNotebook, kMsgClose);
  }
}

}  // namespace
