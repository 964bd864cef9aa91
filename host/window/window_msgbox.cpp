// Message boxes.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include "host/kernel/settings.h"
#include "host/window/window_impl.h"

using namespace hostwin;

namespace {

// The words go into the test record, so they stay fixed and untranslated, unlike the titles of
// defaultTitle. Masking lets a style carry button and help bits as well; an icon value outside the
// four gives "none".
const char* iconName(uint32_t style) {
  switch (style & kMbIconMask) {
    case kMbError: return "error";
    case kMbWarning: return "warning";
    case kMbInformation: return "information";
    case kMbQuery: return "query";
    default: return "none";
  }
}

// Used only when the caller passes a null title; an empty one goes to ownerTitle instead.
QString defaultTitle(uint32_t style) {
  switch (style & kMbIconMask) {
    case kMbError: return hostText("Error");
    case kMbWarning: return hostText("Warning");
    case kMbInformation: return hostText("Information");
    case kMbQuery: return hostText("Question");
    default: return hostText("Message");
  }
}

// An empty title would leave the box nameless on screen and to a screen
// reader: it takes the title of the window it belongs to.
QString ownerTitle(HWIN owner) {
  HWIN o = lookup(owner);
  if (o && o != desktop() && o->widget) {
    QString t = o->widget->window()->windowTitle();
    if (!t.isEmpty()) return t;
  }
  // Without a titled owner, the first visible main window with a title lends its own; the
  // application's display name is the last resort.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QMainWindow*>(w) && !w->windowTitle().isEmpty())
      return w->windowTitle();
  return QGuiApplication::applicationDisplayName();
}

// Keeps a record on one line. A line feed becomes backslash and n, and a backslash is doubled, so
// a text that already held those two characters still reads differently from a real line break.
std::string escaped(const QString& t) {
  std::string out;
  for (char c : t.toStdString()) {
    if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// Every line laid out on its own in the no-bidi configuration.
QString boxText(const QString& text) {
  // split keeps empty parts, so blank lines between paragraphs survive the join.
  QStringList lines = text.split(u'\n');
  for (QString& l : lines) l = toWidgetText(l);
  return lines.join(u'\n');
}

// Prepares texts, buttons and answer once, then goes one of two ways: with messagebox_record set
// it writes a line and returns the prepared answer without opening anything; otherwise it runs a
// modal dialog and returns the pressed button's kMbid value. Null text counts as empty, and null
// or empty details leave out the details view.
uint32_t messageBox(HWIN parent, HWIN owner, const char* text, const char* title,
                    const char* details, uint32_t windowId, uint32_t style) {
  ensureApp();
  QString body = fromQueue(text ? text : "");
  QString more = details && *details ? fromQueue(details) : QString();
  // A null title and an empty one differ: null takes the word for the icon, empty takes the
  // owner's title.
  QString head = title ? fromQueue(title) : defaultTitle(style);
  if (title && head.isEmpty()) head = ownerTitle(owner);
  // Only the low four bits choose the buttons; a value other than OK/Cancel or Yes/No gives a
  // single OK button.
  uint32_t buttonsKind = style & 0x000F;
  std::string buttons = buttonsKind == kMbOkCancel ? "ok,cancel" : buttonsKind == kMbYesNo ? "yes,no" : "ok";
  if (style & kMbHelp) buttons += ",help";
  // The answer when nothing is set is the affirmative one. It matters only in record mode; a shown
  // box takes its result from exec.
  uint32_t answer = buttonsKind == kMbYesNo ? kMbidYes : kMbidOk;
  // A test may answer one box otherwise: messagebox_answer.<id> = no.
  std::string given = hostSetting("messagebox_answer." + std::to_string(windowId));
  // A set answer counts only if the box has that button: "cancel" for a Yes/No box leaves Yes.
  if (given == "no" && buttonsKind == kMbYesNo) answer = kMbidNo;
  if (given == "cancel" && buttonsKind == kMbOkCancel) answer = kMbidCancel;

  if (!hostSetting("messagebox_record").empty()) {
    if ((style & kMbHelp) && hostSettingBool("messagebox_press_help", false))
      hostCallHelpHook(kHelpModeWindow, static_cast<int32_t>(windowId), 0, nullptr);
    // A null title is recorded as "(default)", not as the translated word, so the line does not
    // change with the language.
    appendRecord("messagebox_record",
                 "messagebox id=" + std::to_string(windowId) + " owner=" + describeWindow(owner) +
                     " icon=" + iconName(style) + " buttons=" + buttons +
                     " title=" + (title ? escaped(head) : std::string("(default)")) +
                     " text=" + escaped(body) +
                     (more.isEmpty() ? std::string() : " details=" + escaped(more)));
    // The setting without an id answers No to every recorded Yes/No box, after the setting for one
    // id has been applied.
    if (buttonsKind == kMbYesNo && hostSetting("messagebox_answer") == "no") answer = kMbidNo;
    return answer;
  }

  (void)parent;
  HWIN o = lookup(owner);
  QWidget* ow = o && o != desktop() && o->widget ? o->widget->window() : nullptr;
  QDialog box(ow);
  box.setWindowTitle(head);
  box.setModal(true);
  auto* lay = new QVBoxLayout(&box);
  auto* row = new QHBoxLayout;
  // SP_CustomBase stands for "no icon": it is left in place when the style names none, and the
  // icon label is then not made.
  QStyle::StandardPixmap sp = QStyle::SP_CustomBase;
  switch (style & kMbIconMask) {
    case kMbError: sp = QStyle::SP_MessageBoxCritical; break;
    case kMbWarning: sp = QStyle::SP_MessageBoxWarning; break;
    case kMbInformation: sp = QStyle::SP_MessageBoxInformation; break;
    case kMbQuery: sp = QStyle::SP_MessageBoxQuestion; break;
    default: break;
  }
  if (sp != QStyle::SP_CustomBase) {
    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(sp).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
  }
  auto* label = new QLabel(boxText(body), &box);
  // The description gets the text as it came; only the visible label gets the form from boxText.
  box.setAccessibleDescription(body);
  // Without this the label would guess the format, and a message holding something like <b> could
  // be shown as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  row->addWidget(label, 1);
  lay->addLayout(row);
  QPlainTextEdit* detailView = nullptr;
  if (!more.isEmpty()) {
    detailView = new QPlainTextEdit(more, &box);
    detailView->setReadOnly(true);
    detailView->setAccessibleName(hostText("&Details").remove(u'&'));
    detailView->setVisible(false);
    lay->addWidget(detailView);
  }
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  // done() ends exec() with the given kMbid value. The lambda may hold box by reference because
  // the button is its child and goes with it.
  auto add = [&](const QString& t, int result) {
    auto* b = new QPushButton(t, &box);
    buttonRow->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, &box, [&box, result] { box.done(result); });
    return b;
  };
  QPushButton* first = nullptr;
  if (buttonsKind == kMbYesNo) {
    first = add(hostText("&Yes"), kMbidYes);
    add(hostText("&No"), kMbidNo);
  } else {
    first = add(hostText("OK"), kMbidOk);
    if (buttonsKind == kMbOkCancel) add(hostText("&Cancel"), kMbidCancel);
  }
  // Enter presses Yes or OK unless another button that accepts it has the focus.
  first->setDefault(true);
  // Help windows lent to the box while it waits, with the window each was
  // transient for before.
  std::vector<std::pair<QPointer<QWindow>, QPointer<QWindow>>> lent;
  if (style & kMbHelp) {
    auto* help = new QPushButton(hostText("&Help"), &box);
    // Help is not made through add() because it must leave the box open; without autoDefault it
    // does not take over Enter when focused.
    help->setAutoDefault(false);
    buttonRow->addWidget(help);
    QObject::connect(help, &QPushButton::clicked, [windowId, &box, &lent] {
      QRect g = box.geometry();
      WinRect pos{g.x(), g.y(), g.width(), g.height()};
      hostCallHelpHook(kHelpModeWindow, static_cast<int32_t>(windowId), 0, &pos);
      // The modal box would block the help it has just shown: made
      // transient for the box, the help window can be scrolled, followed
      // and closed while the box waits.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        HWIN hw = handleOf(w);
        QWindow* window = w->windowHandle();
        // A window already transient for the box is skipped. Otherwise a second press of Help
        // would note the box itself as the earlier parent and lose the real one.
        if (hw == nullptr || hw->className != "#help" || !w->isVisible() || window == nullptr ||
            window->transientParent() == box.windowHandle())
          continue;
        lent.emplace_back(window, window->transientParent());
        window->setTransientParent(box.windowHandle());
      }
    });
  }
  if (detailView) {
    auto* toggle = new QPushButton(hostText("&Details"), &box);
    toggle->setAutoDefault(false);
    toggle->setCheckable(true);
    // Position 0 is before the stretch, so this button sits at the left edge, apart from the
    // answers.
    buttonRow->insertWidget(0, toggle);
    QObject::connect(toggle, &QPushButton::toggled, detailView, &QWidget::setVisible);
  }
  lay->addLayout(buttonRow);
  int r = box.exec();
  // Done while box still exists, so no help window is left transient for a destroyed one. Both
  // pointers are guarded: a help window closed meanwhile is passed over, and a vanished earlier
  // parent becomes null.
  for (auto& [window, before] : lent)
    if (window) window->setTransientParent(before);
  // Escape and the close box end exec() with Rejected, which is no button's answer: it becomes No
  // for Yes/No, Cancel for OK/Cancel and OK for a lone OK.
  if (r == QDialog::Rejected) r = buttonsKind == kMbOk ? kMbidOk : buttonsKind == kMbYesNo ? kMbidNo : kMbidCancel;
  return static_cast<uint32_t>(r);
}

}  // namespace

uint32_t hostMessageBox(HWIN parent, HWIN owner, const char* text, const char* title,
                        uint32_t windowId, uint32_t style) {
  return messageBox(parent, owner, text, title, nullptr, windowId, style);
}

uint32_t hostMessageBoxDetails(HWIN parent, HWIN owner, const char* text, const char* title,
                               const char* details, uint32_t windowId, uint32_t style) {
  return messageBox(parent, owner, text, title, details, windowId, style);
}

// Override cursors form a stack: each "on" pushes one and each "off" pops one, so calls must pair
// up. After on, on, off the wait pointer is still showing; an "off" with nothing pushed changes
// nothing.
void hostShowWaitPointer(bool on) {
  ensureApp();
  appendRecord("pointer_record", on ? "wait on" : "wait off");
  if (on)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
}
