// Bidirectional attributes of presentation spaces, offered as entry points
// of the platform's own module "VXBIDI", and the entry field texts that
// follow them.
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <atomic>
#include <climits>

#include "host/window/window_impl.h"

namespace hostwin {

namespace {

// Left-to-right mark and override: the toolkit then shows the text as stored.
constexpr char16_t kLrm = 0x200E;
constexpr char16_t kLro = 0x202D;
constexpr char16_t kPdf = 0x202C;

uint32_t queryAttributes(HPS ps) {
  HWIN hw = hostPSWindow(ps);
  return hw ? hw->bidiAttr : kBidiAttrDefault;
}

int32_t setAttributes(HPS ps, uint32_t attributes) {
  HWIN hw = hostPSWindow(ps);
  if (!hw) return 1;
  if (hw->bidiAttr == attributes) return 0;
  auto* e = hw->ctl == Ctl::Entry ? qobject_cast<QLineEdit*>(hw->widget) : nullptr;
  if (!e) {
    hw->bidiAttr = attributes;
    return 0;
  }
  // The same text in the new order: not a change the program must hear of.
  QString text = fromEntryText(hw, e->text());
  int cursor = e->cursorPosition() - (storedOrder(hw) ? 2 : 0);
  hw->bidiAttr = attributes;
  QSignalBlocker block(e);
  size_t marks = storedOrder(hw) ? 2 : 0;
  e->setMaxLength(static_cast<int>(std::min<size_t>(hw->textLimit + marks, INT_MAX)));
  e->setText(toEntryText(hw, text));
  e->setCursorPosition(std::max(0, cursor) + static_cast<int>(marks));
  return 0;
}

}  // namespace

bool storedOrder(HWIN entry) {
  return !bidiLayout() || (entry && (entry->bidiAttr & kBidiAttrStoredOrder) != 0);
}

QString toEntryText(HWIN entry, const QString& text) {
  if (!storedOrder(entry)) return text;
  return QString(QChar(kLrm)) + QChar(kLro) + text;
}

QString fromEntryText(HWIN entry, const QString& text) {
  if (!storedOrder(entry)) return text;
  QString t = text;
  t.remove(QChar(kLrm));
  t.remove(QChar(kLro));
  t.remove(QChar(kPdf));
  return t;
}

void registerBidiEntries() {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  BidiQueryAttrProc query = &queryAttributes;
  BidiSetAttrProc set = &setAttributes;
  hostAddBuiltinEntry(kBidiQueryAttrEntry, reinterpret_cast<void*>(query));
  hostAddBuiltinEntry(kBidiSetAttrEntry, reinterpret_cast<void*>(set));
}

}  // namespace hostwin
