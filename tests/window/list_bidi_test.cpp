// Per-entry emphasis of list boxes and the bidirectional attributes that the
// platform's "VXBIDI" module sets on an entry field's presentation space.
#include <QFont>
#include <QLineEdit>
#include <QListWidget>

#include "tests/window/fixture.h"

namespace wintest {
namespace {

int changes = 0;
MsgResult countingProc(HWIN w, uint32_t msg, MsgParam p1, MsgParam p2) {
  if (msg == kMsgControl && paramHigh(p1) == kEntryChange) ++changes;
  return hostDefDialogProc(w, msg, p1, p2);
}

class ListBidiTest : public WindowTest {
 protected:
  HWIN dialog() {
    HWIN d = keep(hostLoadDialog(hostDesktop(), nullptr, countingProc, mod, 105));
    EXPECT_NE(d, nullptr);
    return d;
  }
};

// The widget at a control's place in the visible dialog 105.
template <class W>
W* widgetAt(const QRect& where) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top->windowTitle() != "Country") continue;
    for (W* w : top->findChildren<W*>())
      if (w->geometry() == where) return w;
  }
  return nullptr;
}
const QRect kList302(10, 70, 200, 90);
const QRect kEntry202(140, 10, 200, 22);

TEST_F(ListBidiTest, EmphasisIsBoldAndKeepsTheText) {
  HWIN d = dialog();
  for (const char* t : {"alpha", "beta", "gamma"}) hostListInsert(d, 302, kListEnd, t);
  auto* l = widgetAt<QListWidget>(kList302);
  ASSERT_NE(l, nullptr);

  EXPECT_TRUE(hostListSetEmphasis(d, 302, 1, true));
  EXPECT_TRUE(hostListQueryEmphasis(d, 302, 1));
  EXPECT_FALSE(hostListQueryEmphasis(d, 302, 0));
  EXPECT_TRUE(l->item(1)->font().bold());
  EXPECT_FALSE(l->item(0)->font().bold());
  char text[32];
  hostListItemText(d, 302, 1, text, sizeof text);
  EXPECT_STREQ(text, "beta");

  EXPECT_TRUE(hostListSetEmphasis(d, 302, 1, false));
  EXPECT_FALSE(hostListQueryEmphasis(d, 302, 1));
  EXPECT_FALSE(l->item(1)->font().bold());

  // Out of range, and controls that are no list box.
  EXPECT_FALSE(hostListSetEmphasis(d, 302, 3, true));
  EXPECT_FALSE(hostListSetEmphasis(d, 302, -1, true));
  EXPECT_FALSE(hostListSetEmphasis(d, 202, 0, true));
  EXPECT_FALSE(hostListSetEmphasis(d, 301, 0, true));
  EXPECT_FALSE(hostListQueryEmphasis(d, 302, 7));

  // Emphasis belongs to the entry: it moves with it and goes with it.
  hostListSetEmphasis(d, 302, 2, true);
  hostListInsert(d, 302, 0, "first");
  EXPECT_TRUE(hostListQueryEmphasis(d, 302, 3));
  hostListDeleteAll(d, 302);
  hostListInsert(d, 302, kListEnd, "again");
  EXPECT_FALSE(hostListQueryEmphasis(d, 302, 0));
}

struct AttrEntries {
  BidiQueryAttrProc query = nullptr;
  BidiSetAttrProc set = nullptr;
  HMODULE module = nullptr;
};

AttrEntries loadEntries() {
  AttrEntries e;
  if (hostLoadModule("VXBIDI", &e.module) != 0) return e;
  void* q = nullptr;
  void* s = nullptr;
  if (hostQueryProcAddr(e.module, kBidiQueryAttrEntry, &q) == 0)
    e.query = reinterpret_cast<BidiQueryAttrProc>(q);
  if (hostQueryProcAddr(e.module, kBidiSetAttrEntry, &s) == 0)
    e.set = reinterpret_cast<BidiSetAttrProc>(s);
  return e;
}

TEST_F(ListBidiTest, StoredOrderAttributeShowsTheFieldLeftToRight) {
  HWIN d = dialog();
  AttrEntries e = loadEntries();
  ASSERT_NE(e.query, nullptr);
  ASSERT_NE(e.set, nullptr);
  const char* hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc";  // queue code page 1208
  hostSetItemText(d, 202, hebrew);
  auto* field = widgetAt<QLineEdit>(kEntry202);
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->text(), QString::fromUtf8(hebrew));

  HPS ps = hostGetPS(hostDialogItem(d, 202));
  EXPECT_EQ(e.query(ps), kBidiAttrDefault);
  changes = 0;
  EXPECT_EQ(e.set(ps, kBidiAttrStoredOrder), 0);
  hostReleasePS(ps);
  EXPECT_EQ(changes, 0) << "a new order is no change of the text";
  // The toolkit is told to keep stored order, left to right; the program
  // still reads the text as it is.
  EXPECT_TRUE(field->text().startsWith(QString(QChar(0x200E)) + QChar(0x202D)));
  char back[64];
  hostQueryItemText(d, 202, back, sizeof back);
  EXPECT_STREQ(back, hebrew);

  // The attribute stays with the field: later texts keep the order too.
  hostSetItemText(d, 202, "\xD7\x90");
  EXPECT_EQ(field->text(), QString(QChar(0x200E)) + QChar(0x202D) + QChar(0x05D0));
  ps = hostGetPS(hostDialogItem(d, 202));
  EXPECT_EQ(e.query(ps), kBidiAttrStoredOrder);
  EXPECT_EQ(e.set(ps, kBidiAttrDefault), 0);
  hostReleasePS(ps);
  EXPECT_EQ(field->text(), QString(QChar(0x05D0)));
  EXPECT_EQ(changes, 1);  // the one text set above

  EXPECT_EQ(e.query(nullptr), kBidiAttrDefault);
  EXPECT_EQ(e.set(nullptr, kBidiAttrStoredOrder), 1);
  hostFreeModule(e.module);
}

TEST_F(ListBidiTest, StoredOrderKeepsTheFieldLimit) {
  HWIN d = dialog();
  AttrEntries e = loadEntries();
  ASSERT_NE(e.set, nullptr);
  HPS ps = hostGetPS(hostDialogItem(d, 202));
  e.set(ps, kBidiAttrStoredOrder);
  hostReleasePS(ps);
  std::string longer(40, 'x');
  hostSetItemText(d, 202, longer.c_str());
  char back[64];
  EXPECT_EQ(hostQueryItemText(d, 202, back, sizeof back), 30u);  // limit=30
  hostFreeModule(e.module);
}

TEST_F(ListBidiTest, WithoutTheModuleThereAreNoAttributeEntries) {
  settings("vxbidi = no\n");
  HMODULE m = nullptr;
  EXPECT_NE(hostLoadModule("VXBIDI", &m), 0u);
  EXPECT_EQ(m, nullptr);
  settings("vxbidi = yes\n");
  AttrEntries e = loadEntries();
  EXPECT_NE(e.query, nullptr);
  void* none = nullptr;
  EXPECT_NE(hostQueryProcAddr(e.module, "NoSuchEntry", &none), 0u);
  hostFreeModule(e.module);
}

}  // namespace
}  // namespace wintest
