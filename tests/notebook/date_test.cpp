// The Date page on real widgets: order buttons, the separator and the saved
// picture kept per locale, the samples and their alignment.
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QPixmap>
#include <QRadioButton>

#include "taverin/locnote/picture.h"
#include "tests/notebook/datetime_env.h"

using dttest::Erase;
using dttest::kDatePageIndex;
using dttest::PeerItems;
using dttest::Retype;
using dttest::Shown;
using nbtest::CloseNotebook;
using nbtest::LocalItem;
using nbtest::Session;
using nbtest::Text;

namespace {

enum : uint32_t {
  kPicture = 216,
  kSeparator = 207,
  kMonthDayYear = 406,
  kDayMonthYear = 405,
  kYearMonthDay = 411,
  kYearDayMonth = 410,
  kToday = 1033,
  kFixed = 1035,
};

std::vector<int> Checked() {
  std::vector<int> on;
  for (uint32_t id : {kMonthDayYear, kDayMonthYear, kYearMonthDay, kYearDayMonth})
    on.push_back(hostQueryCheck(hwndTimeWin, id));
  return on;
}

TEST(DatePage, OrderButtonsTakeTheSeparator) {
  struct Case {
    uint32_t button;
    const char* picture;
    int order;
    const char* letters;
  };
  const Case cases[] = {
      {kDayMonthYear, "%d/%m/%y", 1, "dd/MM/yy"},
      {kMonthDayYear, "%m/%d/%y", 0, "MM/dd/yy"},
      {kYearMonthDay, "%y/%m/%d", 2, "yy/MM/dd"},
      {kYearDayMonth, "%y/%d/%m", 3, "yy/dd/MM"},
  };
  Session session;
  dttest::Open(u"mine", u"en_US", kDatePageIndex);
  ASSERT_EQ(Text(hwndTimeWin, kSeparator), "/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    dttest::Choose(hwndTimeWin, c.button);
    // The button's template goes in with "-"; the page shows what was stored.
    EXPECT_EQ(Text(hwndTimeWin, kPicture), c.picture);
    std::vector<int> expected(4, 0);
    expected[static_cast<size_t>(c.order)] = 1;
    EXPECT_EQ(Checked(), expected);
    EXPECT_EQ(LocalItem(u"mine", DatePicture), c.picture);
  }
  CloseNotebook();
  // The last click, as a second process reads it after the commit.
  EXPECT_EQ(PeerItems("mine", {DatePicture, DateFormat, JavaDatePatternShort}),
            (std::vector<std::string>{"%y/%d/%m", "3", "yy/dd/MM"}));
}

TEST(DatePage, EmptiedSeparatorRebuildsThePictureOfItsOwnLocaleOnly) {
  Session session;
  // The other locale has no separator already, so its next separator keystroke
  // finds no old separator either.
  nbtest::AddUserLocale(u"keeper", u"de_DE");
  nbtest::AddUserLocale(u"other", u"fr_FR");
  ASSERT_EQ(setUserLocaleItem(u"other", DateSeparator, kItemUcs, u""), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  const std::string otherPicture = LocalItem(u"other", DatePicture);

  dttest::Open(u"keeper", u"de_DE", kDatePageIndex);
  ASSERT_EQ(Text(hwndTimeWin, kPicture), "%d.%m.%y");
  Erase(hwndTimeWin, kSeparator);
  EXPECT_EQ(LocalItem(u"keeper", DatePicture), "%d%m%y");
  EXPECT_EQ(Text(hwndTimeWin, kPicture), "%d%m%y");

  // What mine saved is not the other locale's to take.
  dttest::Open(u"other", u"fr_FR", kDatePageIndex);
  dttest::Append(hwndTimeWin, kSeparator, "-");
  EXPECT_EQ(LocalItem(u"other", DatePicture), otherPicture);
  EXPECT_EQ(LocalItem(u"other", DateSeparator), "-");

  dttest::Open(u"keeper", u"de_DE", kDatePageIndex);
  ASSERT_EQ(Text(hwndTimeWin, kSeparator), "");
  dttest::Append(hwndTimeWin, kSeparator, "/");
  EXPECT_EQ(Text(hwndTimeWin, kPicture), "%d/%m/%y");
  CloseNotebook();
  EXPECT_EQ(PeerItems("keeper", {DatePicture, DateSeparator, JavaDatePatternShort}),
            (std::vector<std::string>{"%d/%m/%y", "/", "dd/MM/yy"}));
  EXPECT_EQ(nbtest::PeerItem("other", DatePicture), otherPicture);
}

TEST(DatePage, SeparatorOfSeveralUnitsAndAPictureOfNoOrder) {
  Session session;
  dttest::Open(u"mine", u"de_DE", kDatePageIndex);
  ASSERT_EQ(Checked(), (std::vector<int>{0, 1, 0, 0}));
  dttest::Append(hwndTimeWin, kSeparator, " ");
  EXPECT_EQ(Text(hwndTimeWin, kPicture), "%d. %m. %y");
  EXPECT_EQ(LocalItem(u"mine", JavaDatePatternShort), "dd. MM. yy");
  // The old separator is replaced whole, its space with it.
  Retype(hwndTimeWin, kSeparator, "/");
  EXPECT_EQ(Text(hwndTimeWin, kPicture), "%d/%m/%y");

  // A picture whose letters match no order: the buttons and the order stay.
  Retype(hwndTimeWin, kPicture, "%A %e %B");
  EXPECT_EQ(Checked(), (std::vector<int>{0, 1, 0, 0}));
  CloseNotebook();
  EXPECT_EQ(PeerItems("mine", {DatePicture, DateFormat, JavaDatePatternShort}),
            (std::vector<std::string>{"%A %e %B", "1", "dddd d MMMM"}));
}

TEST(DatePage, SeparatorNeverRewritesAConversion) {
  Session session;
  dttest::Open(u"mine", u"de_DE", kDatePageIndex);
  // "-" as a flag of a conversion is no separator; "d" as the old separator
  // leaves the day alone.
  Retype(hwndTimeWin, kPicture, "%-d.%m.%Y");
  EXPECT_EQ(LocalItem(u"mine", DatePicture), "%-d.%m.%Y");
  Retype(hwndTimeWin, kSeparator, "d");
  Retype(hwndTimeWin, kSeparator, "/");
  EXPECT_EQ(LocalItem(u"mine", DatePicture), "%-d/%m/%Y");
  CloseNotebook();
}

TEST(DatePage, FixedSampleShowsTheLeadingZero) {
  Session session;
  dttest::Open(u"mine", u"de_DE", kDatePageIndex);
  const struct tm now = CurrentLocalTime();
  EXPECT_EQ(Shown(hwndTimeWin, kFixed), "05.03.26");
  EXPECT_EQ(Shown(hwndTimeWin, kToday), dttest::Formatted(u"mine", u"%x", now));
  Retype(hwndTimeWin, kPicture, "%-d.%-m.%Y");
  EXPECT_EQ(Shown(hwndTimeWin, kFixed), "5.3.2026");
  Retype(hwndTimeWin, kPicture, "%A, %d. %B %Y");
  EXPECT_EQ(Shown(hwndTimeWin, kFixed), "Donnerstag, 05. M\u00e4rz 2026");
  CloseNotebook();
}

// A sample far longer than its 256-byte buffer: cut before the first
// character that does not fit whole ("3\u6708" takes four bytes of UTF-8).
TEST(DatePage, LongSampleIsCutAtACharacter) {
  Session session;
  dttest::Open(u"mine", u"ja_JP", kDatePageIndex);
  Retype(hwndTimeWin, kPicture, QString("%B").repeated(100));
  const QString shown = QString::fromStdString(Shown(hwndTimeWin, kFixed));
  EXPECT_EQ(shown, QString::fromUtf8("3\u6708").repeated(63) + "3");
  CloseNotebook();
}

TEST(DatePage, RightToLeftSampleIsRightAligned) {
  struct Case {
    const char* vxbidi;
    uint32_t rtlAlignment;
  };
  // Where the window system lays bidirectional text out, the conversion does
  // not reorder and reports left to right.
  for (const Case& c : {Case{"no", kAlignRight}, Case{"yes", kAlignLeft}}) {
    SCOPED_TRACE(c.vxbidi);
    Session session(std::string("vxbidi = ") + c.vxbidi + "\n");
    dttest::Open(u"mine", u"he_IL", kDatePageIndex);
    EXPECT_EQ(hostQueryItemAlignment(hwndTimeWin, kToday), kAlignLeft);
    Retype(hwndTimeWin, kPicture, "%A %d");
    EXPECT_EQ(hostQueryItemAlignment(hwndTimeWin, kToday), c.rtlAlignment);
    EXPECT_EQ(hostQueryItemAlignment(hwndTimeWin, kFixed), c.rtlAlignment);
    Retype(hwndTimeWin, kPicture, "%d.%m.%Y");
    EXPECT_EQ(hostQueryItemAlignment(hwndTimeWin, kToday), kAlignLeft);
    CloseNotebook();
  }
}

HMODULE LanguageModule(const char* language) {
  const std::string exe = TAVERIN_EXE;
  const std::string path = exe.substr(0, exe.rfind('/')) + "/language/" + language + "/TAVRMRI.DLL";
  HMODULE module = nullptr;
  return hostLoadModule(path.c_str(), &module) == 0 ? module : nullptr;
}

// Dialogs 110 and 111 in both languages, with the display font in their
// fields: nothing clipped, nothing overlapping, the mnemonics clear of the
// frame's Undo and Default buttons, and the tab order down the page.
TEST(DatePage, DialogsLaidOutInBothLanguages) {
  Session session;
  struct Dialog {
    uint32_t id;
    std::vector<uint32_t> fonted;
    std::vector<uint32_t> tabOrder;
    uint32_t picture;
    QString longest;  // a stock picture the field shows whole
  };
  const Dialog dialogs[] = {
      {110,
       {207, 216, 1033, 1035, 219, 1037, 308},
       {216, 207, 406, 405, 411, 410, 308, 309, 219},
       216,
       "%1m/%1e/%y"},
      {111, {201, 203, 204, 215, 1034, 1036}, {215, 201, 403, 404, 203, 204}, 215,
       QString::fromUtf8("%1I:%M:%S\u202f%p")},
  };
  for (const char* language : {"en", "de"}) {
    HMODULE module = LanguageModule(language);
    ASSERT_NE(module, nullptr) << language;
    HWIN frame = hostLoadDialog(hostDesktop(), nullptr, nullptr, module, 101);
    ASSERT_NE(frame, nullptr);
    std::vector<QChar> frameKeys;
    for (uint32_t button : {417u, 418u}) {
      auto* b = nbtest::ControlAs<QAbstractButton>(frame, button);
      frameKeys.push_back(QKeySequence::mnemonic(b->text()).toString().back().toLower());
    }
    hostDestroyWindow(frame);
    for (const Dialog& d : dialogs) {
      HWIN dialog = hostLoadDialog(hostDesktop(), nullptr, nullptr, module, d.id);
      ASSERT_NE(dialog, nullptr);
      for (uint32_t field : d.fonted) hostSetItemFont(dialog, field, kStartFont);
      QWidget* top = dialog->widget;
      std::vector<QWidget*> placed;
      std::vector<QChar> keys;
      for (QWidget* w : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string what = std::string(language) + " " + std::to_string(d.id) + " " +
                                 w->metaObject()->className();
        EXPECT_TRUE(top->rect().contains(w->geometry())) << what;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
          EXPECT_LE(label->sizeHint().width(), label->width()) << what << label->text().toStdString();
          EXPECT_LE(label->sizeHint().height(), label->height()) << what << label->text().toStdString();
          text = label->text();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
          EXPECT_LE(button->sizeHint().width(), button->width()) << what;
          text = button->text();
        }
        if (!text.isEmpty() && !QKeySequence::mnemonic(text).isEmpty())
          keys.push_back(QKeySequence::mnemonic(text).toString().back().toLower());
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
          EXPECT_LE(group->minimumSizeHint().width(), group->width()) << what;
          continue;
        }
        if (auto* entry = qobject_cast<QLineEdit*>(w)) {
          EXPECT_LE(entry->sizeHint().height(), entry->height()) << what;
        }
        for (QWidget* other : placed)
          EXPECT_FALSE(other->geometry().intersects(w->geometry())) << what;
        placed.push_back(w);
      }
      auto* picture = nbtest::ControlAs<QLineEdit>(dialog, d.picture);
      ASSERT_NE(picture, nullptr);
      EXPECT_LE(picture->fontMetrics().horizontalAdvance(d.longest) + 8, picture->width())
          << language << " " << d.id;
      for (size_t i = 0; i < keys.size(); ++i) {
        for (QChar frameKey : frameKeys) EXPECT_NE(keys[i], frameKey) << language << d.id;
        for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << language << d.id;
      }
      if (d.id == 110) {
        // The week lists show their longest entries whole: the rules of the
        // module and the day names of the language's own locale.
        auto* rules = nbtest::ControlAs<QComboBox>(dialog, 309);
        auto* days = nbtest::ControlAs<QComboBox>(dialog, 308);
        ASSERT_NE(rules, nullptr);
        ASSERT_NE(days, nullptr);
        for (uint32_t s = 3385; s <= 3387; ++s) {
          char text[256] = "";
          hostLoadString(module, s, text, sizeof text);
          rules->addItem(QString::fromUtf8(text));
        }
        LocaleObject locale = nullptr;
        ASSERT_EQ(openLocale(language == std::string("en") ? u"en_US" : u"de_DE", &locale), 0);
        for (int i = 0; i < 7; ++i) {
          UniChar* name = nullptr;
          ASSERT_EQ(queryLocaleItem(locale, DayName + i, &name), 0);
          days->addItem(QString::fromStdU16String(name));
          freeHostMemory(name);
        }
        closeLocale(locale);
        for (QComboBox* combo : {rules, days}) {
          EXPECT_LE(combo->sizeHint().width(), combo->width()) << language;
          EXPECT_LE(combo->sizeHint().height(), combo->height()) << language;
        }
        auto* longPicture = nbtest::ControlAs<QLineEdit>(dialog, 219);
        ASSERT_NE(longPicture, nullptr);
        EXPECT_LE(longPicture->fontMetrics().horizontalAdvance("EEEE, d. MMMM y") + 8,
                  longPicture->width())
            << language;
      }
      // Tab from each control reaches the next one of the page's order.
      for (size_t i = 0; i + 1 < d.tabOrder.size(); ++i) {
        QWidget* from = nbtest::Control(dialog, d.tabOrder[i]);
        QWidget* next = from->nextInFocusChain();
        while (next != nullptr && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, nbtest::Control(dialog, d.tabOrder[i + 1]))
            << language << " " << d.id << " after " << d.tabOrder[i];
      }
      hostDestroyWindow(dialog);
    }
    hostFreeModule(module);
  }
}

// The notebook on the Date page after a locale is opened, in both
// languages. With TAVERIN_SCREENSHOTS=<dir> the pictures are written there
// (docs/notebook-date-<ll>.png).
TEST(DatePage, NotebookOnTheDatePageInBothLanguages) {
  struct Case {
    const char* linuxLocale;
    const char16_t* source;
    const char* file;
  };
  for (const Case& c : {Case{"en_US.UTF-8", u"en_GB", "en"}, Case{"de_DE.UTF-8", u"de_DE", "de"}}) {
    Session session("", c.linuxLocale);
    dttest::Open(u"mine", c.source, kDatePageIndex);
    QWidget* frame = nbtest::WidgetOf(hwndLocaleNotebook);
    QWidget* page = nbtest::WidgetOf(hwndTimeWin);
    ASSERT_TRUE(page->isVisible()) << c.file;
    QRect onFrame(page->mapTo(frame, QPoint(0, 0)), page->size());
    EXPECT_TRUE(frame->rect().contains(onFrame)) << c.file;
    EXPECT_EQ(Shown(hwndTimeWin, kFixed), c.file == std::string("en") ? "05/03/2026" : "05.03.26");
    const QPixmap picture = frame->grab();
    ASSERT_FALSE(picture.isNull()) << c.file;
    if (const char* dir = getenv("TAVERIN_SCREENSHOTS")) {
      const std::string file = std::string(dir) + "/notebook-date-" + c.file + ".png";
      EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG")) << file;
    }
    CloseNotebook();
  }
}

// The samples of real locales, in their display font, fit their texts.
TEST(DatePage, SamplesOfRealLocalesFit) {
  for (const char16_t* source : {u"ar_EG", u"hi_IN", u"ja_JP", u"de_DE", u"en_US"}) {
    Session session;
    dttest::Open(u"mine", source, kDatePageIndex);
    for (auto [page, id] : {std::pair{hwndTimeWin, 1033u}, std::pair{hwndTimeWin, 1035u},
                            std::pair{hwndTime2Win, 1034u}, std::pair{hwndTime2Win, 1036u}}) {
      auto* label = nbtest::ControlAs<QLabel>(page, id);
      ASSERT_NE(label, nullptr);
      EXPECT_FALSE(label->text().isEmpty()) << id;
      EXPECT_LE(label->sizeHint().width(), label->width())
          << toUtf8(source) << " " << id << " " << label->text().toStdString();
      EXPECT_LE(label->sizeHint().height(), label->height()) << toUtf8(source) << " " << id;
    }
    CloseNotebook();
  }
}

// Every mode of both readers: which fields are set again. The samples and
// the buttons are set in every mode.
TEST(DatePage, ReaderModesOfBothPages) {
  struct Page {
    HWIN* window;
    void (*read)(LocaleObject, int);
    std::vector<uint32_t> fields;
    uint32_t sample;
    uint32_t button;  // checked for the de_DE values
  };
  const Page pages[] = {
      {&hwndTimeWin, ReadDatePage, {kSeparator, kPicture}, kToday, kDayMonthYear},
      {&hwndTime2Win, ReadTimePage, {203, 204, 201, 215}, 1034, 404},
  };
  struct Mode {
    int mode;
    size_t firstSet;  // fields from this index on are set again
  };
  Session session;
  dttest::Open(u"mine", u"de_DE", kDatePageIndex);
  LocaleObject locale = nullptr;
  ASSERT_EQ(openLocale(u"mine", &locale), kLocaleOk);
  for (const Page& p : pages) {
    const size_t n = p.fields.size();
    for (Mode m : {Mode{0, n}, Mode{1, 0}, Mode{2, n - 1}, Mode{3, n}}) {
      SCOPED_TRACE(m.mode);
      noteBookInit = 0;
      for (uint32_t id : p.fields) hostSetItemText(*p.window, id, "typed");
      hostSetItemText(*p.window, p.sample, "");
      hostSetCheck(*p.window, p.button, 0);
      p.read(locale, m.mode);
      noteBookInit = 1;
      for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(Text(*p.window, p.fields[i]) != "typed", i >= m.firstSet) << p.fields[i];
      EXPECT_NE(Text(*p.window, p.sample), "");
      EXPECT_EQ(hostQueryCheck(*p.window, p.button), 1);
    }
  }
  closeLocale(locale);
  CloseNotebook();
}

// The picture helper on its own: conversions are copied whole.
TEST(DatePage, SeparatorReplacementTable) {
  struct Case {
    const char16_t* picture;
    const char16_t* oldSeparator;
    const char16_t* separator;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"%d-%m-%y", u"", u"/", u"%d/%m/%y"},
      {u"%d.%m.%y", u".", u"", u"%d%m%y"},
      {u"%d.%m.%y", u".", u" / ", u"%d / %m / %y"},
      {u"%d.%m.%y", u"d", u"/", u"%d.%m.%y"},
      {u"%d.%m.%y", u"%", u"/", u"%d.%m.%y"},
      {u"%-d-%Ey", u"", u".", u"%-d.%Ey"},
      {u"%d de %B", u"d", u"/", u"%d /e %B"},
      {u"%", u"", u"/", u"%"},
  };
  for (const Case& c : cases) {
    UniChar out[kPictureUnits];
    ReplacePictureSeparator(out, c.picture, c.oldSeparator, u'-', c.separator);
    EXPECT_EQ(std::u16string(out), c.result) << &c - cases;
  }
  // Bounded: a long separator stops at a whole copy.
  UniChar out[kPictureUnits + 8];
  for (UniChar& u : out) u = 0xFFFF;
  const std::u16string separator(100, u'x');
  ReplacePictureSeparator(out, u"-----", u"", u'-', separator.c_str());
  EXPECT_EQ(std::u16string(out), std::u16string(200, u'x'));
  for (size_t i = kPictureUnits; i < kPictureUnits + 8; ++i) EXPECT_EQ(out[i], 0xFFFF);
}

}  // namespace

// Tab from the separator reaches the order the locale has, wherever it
// stands in the group, and then leaves the group.
TEST(DatePage, TabReachesTheCheckedOrder) {
  Session session;
  // Day-Month-Year, Month-Day-Year, Year-Month-Day, then Day-Month-Year
  // again after the group was left from another button.
  for (const char16_t* source : {u"de_DE", u"en_US", u"ja_JP", u"fr_FR"}) {
    dttest::Open(source, source, kDatePageIndex);
    auto* separator = nbtest::ControlAs<QLineEdit>(hwndTimeWin, kSeparator);
    ASSERT_NE(separator, nullptr);
    separator->setFocus();
    QWidget* checked = nullptr;
    for (uint32_t id : {kMonthDayYear, kDayMonthYear, kYearMonthDay, kYearDayMonth})
      if (hostQueryCheck(hwndTimeWin, id) == 1) checked = nbtest::Control(hwndTimeWin, id);
    ASSERT_NE(checked, nullptr);
    QTest::keyClick(separator, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), checked) << toUtf8(source);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QRadioButton*>(QApplication::focusWidget()), nullptr) << toUtf8(source);
    CloseNotebook();
  }
}
