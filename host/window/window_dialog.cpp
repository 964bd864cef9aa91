// Dialogs from the resource module, their controls and the typed control
// operations, and the notebook control.
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstring>

#include "host/kernel/fault.h"
#include "host/kernel/settings.h"
#include "host/window/window_impl.h"

using namespace hostwin;

namespace {

// Builds dialogs out of Qt widgets from templates in a resource module, and gives the rest of the
// program operations on their controls, addressed by dialog handle and numeric id. hostLoadDialog
// makes a window record and a widget for a template control, connects the widget's signals to
// notifications, and then hands the dialog to its procedure with kMsgInitDialog. hostProcessDialog
// runs the dialog modally until hostDismissDialog sets the flag it waits on. A procedure may
// destroy windows while it handles a message, so code that goes on after a send or notify looks
// its handle up again first.
class DialogWidget;
// A dialog's new size reaches its procedure (kMsgAdjustSize, kMsgSize) after
// the controls that keep to its edges have moved; a top-level dialog then
// grows to what its notebook needs.
void dialogResized(DialogWidget* dialog, HWIN hw, QSize oldSize, QSize newSize);

// Turns Qt events into messages for the dialog's procedure. The class serves both top-level
// dialogs and the pages inside a notebook, which is why several handlers ask isWindow() first. The
// button pointers are QPointers, so they become null when a button is destroyed before the dialog.
class DialogWidget : public QWidget {
 public:
  explicit DialogWidget(QWidget* parent) : QWidget(parent) {}
  QPointer<QPushButton> defaultButton;
  QPointer<QPushButton> cancelButton;
  QPointer<QPushButton> helpButton;
  // The size the template gave. dialogResized measures growth from here and not from the last
  // size, so repeated resizing cannot let the anchored controls drift.
  QSize templateSize;
  // Set while dialogResized runs. Raising the minimum size in there can resize the dialog again;
  // that nested event returns at once, and the loop in dialogResized picks up the new size itself.
  bool resizing = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // An accepted close event would hide the widget. Ignoring it leaves the decision to the
    // procedure, which gets kMsgClose and may refuse.
    e->ignore();
    if (HWIN hw = handleOf(this)) send(hw, kMsgClose, 0, 0);
  }
  void keyPressEvent(QKeyEvent* e) override {
    HWIN hw = handleOf(this);
    // A notebook page passes its keys to the base class, which leaves them unaccepted, so they
    // climb to the top-level dialog and its Cancel and default buttons.
    if (!hw || !isWindow()) return QWidget::keyPressEvent(e);
    // Without a usable Cancel button the procedure still gets a command, kDidCancel with
    // kCmdSrcAccel. A click on the button instead sends the button's own id with kCmdSrcButton.
    if (e->key() == Qt::Key_Escape) {
      // Escape is the dialog's Cancel button, where it has one.
      if (cancelButton && cancelButton->isEnabled() && cancelButton->isVisible())
        cancelButton->click();
      else
        send(hw, kMsgCommand, kDidCancel, kCmdSrcAccel);
      return;
    }
    // Enter reaches this point when the focused control did not take it. A hidden or disabled
    // default button is not pressed, and the key goes on to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && defaultButton &&
        defaultButton->isEnabled() && defaultButton->isVisible()) {
      defaultButton->click();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    if (HWIN hw = handleOf(this)) paintWindow(this, hw, e->rect());
  }
  void resizeEvent(QResizeEvent* e) override {
    HWIN hw = handleOf(this);
    if (!hw || resizing) return;
    resizing = true;
    dialogResized(this, hw, e->oldSize(), e->size());
    resizing = false;
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (HWIN hw = handleOf(this)) sendMouse(hw, e, true);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (HWIN hw = handleOf(this)) sendMouse(hw, e, false);
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    // Qt reports an activation change to the widgets inside a window too, so without the
    // isWindow() test a notebook page would send its own kMsgFocus beside the dialog's.
    if (e->type() == QEvent::ActivationChange && isWindow())
      if (HWIN hw = handleOf(this)) send(hw, kMsgFocus, 0, isActiveWindow() ? 1 : 0);
  }
  void hideEvent(QHideEvent* e) override {
    QWidget::hideEvent(e);
    // The window the dialog came from takes the keys again, with its focus
    // where it was.
    if (!isWindow() || e->spontaneous() || !parentWidget()) return;
    // The owner is activated when this dialog, or no window of the application, is the active one.
    // If the user has already gone to a third window, hiding this dialog must not pull the keys
    // away from it. Spontaneous hides come from the window system, as when minimising, and are
    // left alone above.
    QWidget* owner = parentWidget()->window();
    QWidget* active = QApplication::activeWindow();
    if (owner->isVisible() && (active == this || active == nullptr)) owner->activateWindow();
  }
};

// A spin button over a text array or a numeric range.
class SpinWidget : public QSpinBox {
 public:
  SpinWidget(HWIN hw, QWidget* parent) : QSpinBox(parent), hw_(hw) {}
  void setEntryReadOnly(bool r) { lineEdit()->setReadOnly(r); }
  // Makes Qt ask textFromValue again when the texts behind an unchanged number are new. It steps
  // to another value and back: with range 0 to 4 and value 2 it sets 0 and then 2, with value 0 it
  // sets 4 and then 0. The signals are blocked, so no kSpinChange goes out.
  void refreshText() {
    QSignalBlocker block(this);
    int v = value();
    setValue(v == minimum() ? maximum() : minimum());
    setValue(v);
  }

 protected:
  // In array mode the value is an index into spinTexts. An index outside the array shows as empty
  // text, which is also what an empty array shows, since its range is still 0 to 0.
  QString textFromValue(int v) const override {
    if (!hw_->spinArray) return QSpinBox::textFromValue(v);
    return v >= 0 && v < hw_->spinTexts.size() ? hw_->spinTexts.at(v) : QString();
  }
  // A text that is not in the array keeps the current value, so half-typed input does not move the
  // selection.
  int valueFromText(const QString& t) const override {
    if (!hw_->spinArray) return QSpinBox::valueFromText(t);
    qsizetype i = hw_->spinTexts.indexOf(t);
    return i < 0 ? value() : static_cast<int>(i);
  }
  // In array mode the beginning of an entry counts as unfinished input, so that it can be typed
  // letter by letter. With "Mon" and "Tue", "Tu" is Intermediate, "Tue" is Acceptable and "Tx" is
  // refused. The comparison is case-sensitive.
  QValidator::State validate(QString& input, int& pos) const override {
    if (!hw_->spinArray) return QSpinBox::validate(input, pos);
    if (hw_->spinTexts.contains(input)) return QValidator::Acceptable;
    for (const QString& t : hw_->spinTexts)
      if (t.startsWith(input)) return QValidator::Intermediate;
    return QValidator::Invalid;
  }

 private:
  HWIN hw_;
};

void watchNotebookKeys();

// The tabs of a notebook: all of them in sight at once, never scrolled. A tab
// takes the major-tab size the program asked for where the notebook has room
// for all of them at that size; with less room they narrow evenly, down to
// what their texts need, and the notebook needs at least that room.
class NotebookTabBar : public QTabBar {
 public:
  NotebookTabBar(HWIN hw, QWidget* parent) : QTabBar(parent), hw_(hw) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setDrawBase(true);
  }
  // Lays the tabs out again after the wanted size changed.
  void relayout() { setElideMode(Qt::ElideNone); }

 protected:
  QSize tabSizeHint(int index) const override {
    QSize natural = QTabBar::tabSizeHint(index);
    const int wide = hw_->tabSize[kTabMajor][0];
    const int tall = hw_->tabSize[kTabMajor][1];
    // The height takes the larger of the wanted and the natural value, so a small wanted height
    // cannot cut the tab text.
    QSize size(natural.width(), std::max(natural.height(), tall));
    // Shares out the room left over at natural width. With natural widths 60, 70 and 80, a wanted
    // width of 100 and a bar 270 wide, 60 pixels are spare, 20 for each tab, which gives 80, 90
    // and 100. In a bar only 150 wide the spare is 0 and the tabs keep their natural widths.
    if (wide > natural.width() && count() > 0) {
      int needed = 0;
      // The sum uses the base class's hint. Calling this override here would recurse without end.
      for (int i = 0; i < count(); ++i) needed += QTabBar::tabSizeHint(i).width();
      int spare = std::max(0, width() - needed) / count();
      size.setWidth(std::min(wide, natural.width() + spare));
    }
    return size;
  }
  // The minimum is the natural size, not the widened one. If the widened size were reported, the
  // notebook would demand the room it happens to have now and could not be made narrower again.
  QSize minimumTabSizeHint(int index) const override { return QTabBar::tabSizeHint(index); }
  void focusInEvent(QFocusEvent* e) override {
    QTabBar::focusInEvent(e);
    // A reader is told of the tab on top after the row of tabs, so that it
    // is the tab it announces.
    QTimer::singleShot(0, this, [this] {
      // The focus may have moved on before the timer fires, and a bar without tabs has nothing to
      // announce. The timer is bound to the bar, so it does not run once the bar is destroyed.
      if (!hasFocus() || currentIndex() < 0 || !QAccessible::isActive()) return;
      QAccessibleEvent focus(this, QAccessible::Focus);
      focus.setChild(currentIndex());
      QAccessible::updateAccessibility(&focus);
    });
  }

 private:
  HWIN hw_;
};

// A tab bar over a stack of page windows over a status line. The tabs and hw->pages must stay in
// the same order, because an index from the bar is used directly in the page list. A turn runs
// from turning() through the bar's currentChanged signal to changed(), which shows the page and
// reports it as selected.
class NotebookWidget : public QWidget {
 public:
  NotebookWidget(HWIN hw, QWidget* parent) : QWidget(parent), hw_(hw) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    bar = new NotebookTabBar(hw, this);
    // Its pages are tabs a reader can tell apart: the one on top is selected.
    setAccessibleRole(bar, QAccessible::PageTabList);
    stack = new QStackedWidget(this);
    status = new QLabel(this);
    // A long status text is cut, not a reason for a wider notebook.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lay->addWidget(bar);
    lay->addWidget(stack, 1);
    lay->addWidget(status);
    // The click signal comes before the bar changes its current tab, so the procedure hears of the
    // turn while the old page is still on top. A click beside the tabs arrives as -1 and, like a
    // click on the current tab, is no turn.
    QObject::connect(bar, &QTabBar::tabBarClicked, [this](int index) {
      if (index >= 0 && index != bar->currentIndex()) turning(bar->currentIndex(), index);
    });
    QObject::connect(bar, &QTabBar::currentChanged, [this](int index) { changed(index); });
    watchNotebookKeys();
  }
  NotebookTabBar* bar;
  QStackedWidget* stack;
  QLabel* status;
  // The index of the page last put on top, or -1 before there is one. By the time currentChanged
  // arrives the bar knows only the new tab, so the page being left has to be remembered here.
  // hostNotebookInsertPage keeps the index right when pages go in before it.
  int shown = -1;
  // Whether the dialog's procedure sizes the notebook with the dialog, and
  // the room around it then: the dialog is kept large enough for its needs.
  bool followsFrame = false;
  QSize frameMargin;

  // Gives 0 for an index outside the pages, the same value the notebook functions return for no
  // page. Callers can therefore pass -1 or one past the end without a check.
  PageId idAt(int index) const {
    return index >= 0 && index < static_cast<int>(hw_->pages.size()) ? hw_->pages[index].id : 0;
  }
  // Sends the notice that comes before a turn and records in turningSent that it went out, so that
  // changed() does not send it twice. The NotebookTurn lives on this stack frame, so its address
  // is good only during the call.
  void turning(int from, int to) {
    NotebookTurn t{hw_, idAt(from), idAt(to)};
    hw_->turningSent = true;
    notify(hw_, kNotebookPageTurning, reinterpret_cast<MsgParam>(&t));
  }
  // Puts a page's window on top, adding it to the stack first if it is not there yet. The window
  // is looked up by handle, so one destroyed in the meantime counts as none, and the stack is then
  // left as it is. The status line is set in either case, to an empty text unless the page has
  // kPageStatusText.
  void showPage(int index) {
    QWidget* w = nullptr;
    QString text;
    if (index >= 0 && index < static_cast<int>(hw_->pages.size())) {
      const NotebookPage& p = hw_->pages[index];
      if (HWIN pw = lookup(p.window)) w = pw->widget;
      if (p.style & kPageStatusText) text = p.status;
    }
    if (w) {
      if (stack->indexOf(w) < 0) stack->addWidget(w);
      stack->setCurrentWidget(w);
      w->show();
    }
    status->setText(text);
  }
  // Runs after the bar has changed its tab, whatever caused it. A click or hostNotebookTurnTo has
  // already sent the turning notice; a turn by keyboard has not, so it is sent here. The procedure
  // may destroy the notebook during that call, so the handle is copied to a local first and looked
  // up before a member is touched again.
  void changed(int index) {
    HWIN hw = hw_;
    if (!hw->turningSent) turning(shown, index);
    if (!lookup(hw)) return;
    hw->turningSent = false;
    int from = shown;
    // Updated before the page is shown and reported, so that a procedure which turns again from
    // within kNotebookPageSelected starts from the right page.
    shown = index;
    // The tab bar has announced the new tab; the old one is no longer selected.
    if (QAccessible::isActive() && from >= 0 && from != index && from < bar->count()) {
      QAccessibleEvent deselected(bar, QAccessible::SelectionRemove);
      deselected.setChild(from);
      QAccessible::updateAccessibility(&deselected);
    }
    showPage(index);
    NotebookTurn t{hw, idAt(from), idAt(index)};
    notify(hw, kNotebookPageSelected, reinterpret_cast<MsgParam>(&t));
  }

  // Ctrl+Tab and Ctrl+Page Down turn to the next page, with Shift or Page Up
  // to the previous one; true when the key was one of them. The focus goes
  // to the tabs, so that the new page's tab is what a reader announces.
  bool turnByKey(const QKeyEvent* e) {
    int step = 0;
    if (e->modifiers() & Qt::ControlModifier) {
      if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_PageDown) step = 1;
      if (e->key() == Qt::Key_Backtab || e->key() == Qt::Key_PageUp) step = -1;
      // Shift+Tab usually arrives as Backtab, but it can also come as Tab with the Shift modifier,
      // and both must step back.
      if (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier)) step = -1;
    }
    const int count = bar->count();
    if (step == 0 || count == 0) return false;
    if (bar->isVisible()) bar->setFocus(Qt::TabFocusReason);
    // Adding count before the remainder keeps the result from going negative. With three pages,
    // stepping back from 0 gives (0 - 1 + 3) % 3 = 2, and stepping on from 2 gives 0. The bar's
    // change signal then does the rest of the turn. With a single page nothing turns, but the key
    // still counts as used.
    bar->setCurrentIndex((bar->currentIndex() + step + count) % count);
    return true;
  }

  // Keeps the dialog that sizes the notebook at least as large as the
  // notebook needs: every tab, the largest page and the status line.
  void fitFrame() {
    QWidget* top = window();
    if (!followsFrame || top == this) return;
    // The minimum is what the notebook needs plus the room around it. In a dialog of 400 by 300
    // with a notebook of 380 by 250 the margin is 20 by 50, so a notebook that needs 420 by 260
    // sets a minimum of 440 by 310 and Qt enlarges the dialog. The next line keeps a notebook
    // larger than its dialog from giving a negative size.
    QSize least = frameMargin + minimumSizeHint();
    least = least.expandedTo(QSize(0, 0));
    if (top->minimumSize() != least) top->setMinimumSize(least);
  }

 protected:
  bool event(QEvent* e) override {
    bool done = QWidget::event(e);
    // A layout request arrives when the needs of the tabs, pages or status line have changed. The
    // base class handles it first, and then the dialog's minimum is worked out again.
    if (e->type() == QEvent::LayoutRequest) fitFrame();
    return done;
  }

 private:
  HWIN hw_;
};

// The page keys reach the notebook from wherever the focus is in its window,
// before that control (a list would take Page Down itself): a control of a
// page or a button of the dialog around the notebook.
class NotebookKeys : public QObject {
 public:
  // Finds the notebook a key belongs to: the nearest one around the focused widget, else the first
  // one found in the same window. Returning true stops the key, so the focused control does not
  // see it. Keys that turn no page pass through untouched.
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !target->isWidgetType()) return false;
    NotebookWidget* notebook = nullptr;
    for (QWidget* w = static_cast<QWidget*>(target); w != nullptr; w = w->parentWidget()) {
      // The notebook class has no Q_OBJECT macro, so qobject_cast and a typed findChildren cannot
      // pick it out; dynamic_cast can.
      if ((notebook = dynamic_cast<NotebookWidget*>(w)) != nullptr) break;
      if (w->isWindow()) {
        // A notebook of this window, not of a window it owns.
        for (QWidget* child : w->findChildren<QWidget*>()) {
          auto* candidate = dynamic_cast<NotebookWidget*>(child);
          if (candidate != nullptr && candidate->window() == w) {
            notebook = candidate;
            break;
          }
        }
        break;
      }
    }
    return notebook != nullptr && notebook->isVisible() &&
           notebook->turnByKey(static_cast<QKeyEvent*>(e));
  }
};

void watchNotebookKeys() {
  // The static initialiser runs once, so the first notebook installs the filter and later ones
  // share it. It watches the whole application and stays for the life of the process.
  static NotebookKeys* keys = [] {
    auto* k = new NotebookKeys;
    qApp->installEventFilter(k);
    return k;
  }();
  (void)keys;
}

void dialogResized(DialogWidget* dialog, HWIN hw, QSize oldSize, QSize newSize) {
  // A dialog that grows to what its notebook needs is sized again at once,
  // so that its procedure lays the notebook out for the final size.
  for (int round = 0; round < 4; ++round) {
    // The sizes before the procedure runs. Comparing them afterwards shows whether the procedure
    // itself sized a notebook. The QPointers notice a notebook it destroyed.
    std::vector<std::pair<QPointer<NotebookWidget>, QSize>> notebooks;
    if (dialog->isWindow()) {
      // Growth since the template. An anchored control is placed from its template position plus
      // this: with a template 400 wide and a dialog now 460 wide, a right-anchored control at x
      // 300 goes to 360. Its size stays as it is.
      const QSize moved = newSize - dialog->templateSize;
      for (HWIN c : hw->children) {
        if (!c->widget) continue;
        if (c->anchor != 0)
          c->widget->move(c->templateRect.x() + (c->anchor & kAnchorRight ? moved.width() : 0),
                          c->templateRect.y() + (c->anchor & kAnchorBottom ? moved.height() : 0));
        if (auto* nb = dynamic_cast<NotebookWidget*>(c->widget.data()))
          notebooks.emplace_back(nb, nb->size());
      }
    }
    sendResize(hw, oldSize, newSize);
    // The procedure may have destroyed the dialog while handling the size messages, and then
    // neither hw nor the widget may be used again.
    if (!lookup(hw)) return;
    for (auto& [nb, before] : notebooks) {
      if (!nb) continue;
      // A notebook that changed size is taken as one the procedure lays out with the dialog, and
      // the room around it is measured now. One that keeps its size does not start to control the
      // dialog's minimum.
      if (nb->size() != before) {
        nb->followsFrame = true;
        nb->frameMargin = newSize - nb->size();
      }
      nb->fitFrame();
    }
    // If no notebook made the dialog grow, the layout is settled. Otherwise the next round reports
    // the step from the size just handled to the new one. The limit of four rounds ends the
    // exchange even if the procedure and the minimum size keep pushing each other.
    if (dialog->size() == newSize) return;
    oldSize = newSize;
    newSize = dialog->size();
  }
}

// Finds a control that still has its widget. Callers rely on this and use c->widget without a null
// check of their own.
HWIN item(HWIN dialog, uint32_t id) {
  HWIN d = lookup(dialog);
  if (!d) return nullptr;
  HWIN c = hostWindowFromId(d, id);
  return c && c->widget ? c : nullptr;
}

// The check of the kind is what makes the callers' static_cast to the matching widget class valid.
HWIN ctlItem(HWIN dialog, uint32_t id, Ctl kind) {
  HWIN c = item(dialog, id);
  return c && c->ctl == kind ? c : nullptr;
}

// An unknown kind gives Ctl::None, and hostLoadDialog then leaves that control out and goes on
// with the rest of the template.
Ctl kindOf(const std::string& k) {
  static const std::map<std::string, Ctl> kinds = {
      {"static", Ctl::Static}, {"entry", Ctl::Entry},   {"mle", Ctl::Mle},
      {"combo", Ctl::Combo},   {"listbox", Ctl::ListBox}, {"spin", Ctl::Spin},
      {"check", Ctl::Check},   {"radio", Ctl::Radio},   {"button", Ctl::Button},
      {"group", Ctl::Group},   {"notebook", Ctl::Notebook}, {"icon", Ctl::Icon},
      {"container", Ctl::Container}};
  auto it = kinds.find(k);
  return it == kinds.end() ? Ctl::None : it->second;
}

// Drops the tilde that marks a mnemonic and turns a doubled one into a plain tilde: "Save ~As"
// becomes "Save As" and "a~~b" becomes "a~b". A single tilde at the end disappears.
QString stripMnemonic(const QString& t) {
  QString out;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t.at(i) == u'~') {
      if (i + 1 < t.size() && t.at(i + 1) == u'~') {
        out += u'~';
        ++i;
      }
      continue;
    }
    out += t.at(i);
  }
  return out;
}

// Decides which control gets the first focus and which one a label's mnemonic leads to. Buttons
// count here although needsLabel leaves them out; a notebook is the other way round.
bool takesFocus(Ctl k) {
  switch (k) {
    case Ctl::Entry: case Ctl::Mle: case Ctl::Combo: case Ctl::ListBox: case Ctl::Spin:
    case Ctl::Check: case Ctl::Radio: case Ctl::Button: case Ctl::Container:
      return true;
    default:
      return false;
  }
}

// Leaves room for two more characters when storedOrder holds for the entry, so a limit of 32
// becomes 34. The result is capped because Qt takes the length as an int.
int entryMaxLength(size_t limit, HWIN entry = nullptr) {
  size_t marks = storedOrder(entry) ? 2 : 0;
  return static_cast<int>(std::min<size_t>(limit + marks, INT_MAX));
}

// Works on labels and entry fields and leaves other widgets alone. Vertical centring is given
// again each time because setAlignment replaces both directions at once. A value that is neither
// right nor centre counts as left.
void applyAlignment(HWIN hw) {
  Qt::Alignment a = hw->alignment == kAlignRight    ? Qt::AlignRight
                    : hw->alignment == kAlignCenter ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
  if (auto* l = qobject_cast<QLabel*>(hw->widget)) l->setAlignment(a | Qt::AlignVCenter);
  if (auto* e = qobject_cast<QLineEdit*>(hw->widget)) e->setAlignment(a | Qt::AlignVCenter);
}

// Inserting into an empty combination box must not choose an entry by itself.
template <class F>
void keepComboChoice(QComboBox* cb, F&& f) {
  // Both the box and its entry field are silenced, since a change to the list can alter the choice
  // and the typed text on the way. Afterwards a box without a choice is set back to none and the
  // typed text is restored. A box that cannot be edited has no entry field; QSignalBlocker accepts
  // the null pointer.
  QSignalBlocker b1(cb);
  QSignalBlocker b2(cb->lineEdit());
  int before = cb->currentIndex();
  QString text = cb->isEditable() ? cb->currentText() : QString();
  f();
  if (before < 0 && cb->currentIndex() >= 0) cb->setCurrentIndex(-1);
  if (cb->isEditable() && cb->currentText() != text) cb->setEditText(text);
}

// A control a user acts on is named by the static text just before it in the
// template (its label); without one by the group frame around it, else by
// the dialog's title. Buttons, check boxes and radio buttons carry their own.
bool needsLabel(Ctl k) {
  switch (k) {
    case Ctl::Entry: case Ctl::Mle: case Ctl::Combo: case Ctl::ListBox: case Ctl::Spin:
    case Ctl::Container: case Ctl::Notebook:
      return true;
    default:
      return false;
  }
}

// Gives accessible names to controls that show no caption of their own. It must run after the
// mnemonics have been assigned, because it reads from the label's buddy how the label text is
// written.
void nameControls(const ResDialog& rd, const std::vector<HWIN>& made) {
  for (size_t j = 0; j < made.size(); ++j) {
    HWIN c = made[j];
    if (!needsLabel(c->ctl)) continue;
    // A notebook's tab bar reads out the page on top; the notebook itself
    // is named like any control.
    QWidget* target = c->widget.data();
    HWIN label = j > 0 && made[j - 1]->ctl == Ctl::Static ? made[j - 1] : nullptr;
    if (label) {
      auto* l = static_cast<QLabel*>(label->widget.data());
      QString text = controlText(label);
      if (!text.trimmed().isEmpty()) {
        // Remembered so that setControlText can rename the control when the label's text changes
        // later.
        label->labelled = target;
        setLabelName(target, text, l->buddy() != nullptr);
        continue;
      }
    }
    QString name;
    QRect place = c->widget->geometry();
    // The loop does not stop at the first match, so with several frames around a control the last
    // one in template order names it.
    for (HWIN g : made)
      if (g->ctl == Ctl::Group && g->widget->geometry().contains(place))
        name = controlText(g);
    if (name.trimmed().isEmpty()) name = QString::fromStdString(rd.title);
    setLabelName(target, name, true);
  }
}

// A closed list finds an entry from the letters typed on it; a space typed
// while those letters are still one search is part of the name sought
// ("German (Switzerland)") rather than the key that opens the list, as it
// stays otherwise.
class TypeAheadSpace : public QObject {
 public:
  // The combination box is the parent, so the filter is destroyed together with it.
  explicit TypeAheadSpace(QComboBox* combo) : QObject(combo), combo_(combo) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != combo_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift and the keypad may be part of ordinary typing. With Ctrl, Alt or another modifier held
    // the key is a command, neither search text nor a space for the name.
    const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    const QString text = key->text();
    if (plain && key->key() == Qt::Key_Space && Searching()) {
      // The popup's view does the searching. It is moved to the box's current entry first so that
      // the search goes on from what the user sees, and the row it finds is copied back to the
      // closed box. Returning true keeps the space from opening the list.
      QAbstractItemView* view = combo_->view();
      view->setCurrentIndex(combo_->model()->index(combo_->currentIndex(), combo_->modelColumn(),
                                                   combo_->rootModelIndex()));
      view->keyboardSearch(text);
      typing_.restart();
      const int row = view->currentIndex().row();
      if (row >= 0 && row != combo_->currentIndex()) combo_->setCurrentIndex(row);
      return true;
    }
    // A printable key starts or prolongs the search. Any other key, such as an arrow or Enter,
    // ends it, so a space typed after that opens the list again.
    if (plain && !text.isEmpty() && text.at(0).isPrint())
      typing_.restart();
    else
      typing_.invalidate();
    return false;
  }

 private:
  // The same interval after which the list starts a new search.
  bool Searching() const {
    return typing_.isValid() && typing_.elapsed() <= QApplication::keyboardInputInterval();
  }

  QComboBox* combo_;
  QElapsedTimer typing_;
};

}  // namespace

namespace hostwin {

// Returns false when the dialog has no help button or a disabled one, so the caller can tell that
// nothing was pressed. The click takes the same way as one by the user and ends in a kMsgCommand.
bool pressHelpButton(HWIN dialog) {
  HWIN hw = lookup(dialog);
  if (!hw || hw->kind != Kind::Dialog || !hw->widget) return false;
  auto* w = static_cast<DialogWidget*>(hw->widget.data());
  if (!w->helpButton || !w->helpButton->isEnabled()) return false;
  w->helpButton->click();
  return true;
}

// Creates the widget for a control record and connects its signals; the caller attaches the widget
// to the record afterwards. The handlers keep the raw handle and look it up when a signal arrives,
// because a widget can still emit after its record is gone. Options such as "readonly" count by
// being present, while "limit" and "style" carry a value.
QWidget* makeControl(HWIN hw, Ctl kind, QWidget* parent, const QString& text,
                     const std::map<std::string, std::string>& options) {
  hw->ctl = kind;
  auto has = [&](const char* k) { return options.count(k) != 0; };
  auto opt = [&](const char* k) {
    auto it = options.find(k);
    return it == options.end() ? std::string() : it->second;
  };
  switch (kind) {
    case Ctl::Static: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      hw->mnemonic = true;
      // The tilde is dropped for now. hostLoadDialog sets the text again with its mnemonic if a
      // control that takes the focus follows the label.
      l->setText(toWidgetText(stripMnemonic(text)));
      if (has("right")) hw->alignment = kAlignRight;
      if (has("center")) hw->alignment = kAlignCenter;
      // Set here ahead of the caller because applyAlignment works through hw->widget.
      hw->widget = l;
      applyAlignment(hw);
      return l;
    }
    case Ctl::Entry: {
      auto* e = new QLineEdit(parent);
      if (!opt("limit").empty()) hw->textLimit = std::strtoul(opt("limit").c_str(), nullptr, 10);
      else hw->textLimit = 32;
      e->setMaxLength(entryMaxLength(hw->textLimit));
      e->setReadOnly(has("readonly"));
      // The first text goes in before the signal is connected, so creating the control does not
      // report a change. The combination box keeps the same order for its entry text.
      if (!text.isEmpty()) e->setText(toWidgetText(text));
      QObject::connect(e, &QLineEdit::textChanged, [hw] {
        if (lookup(hw)) notify(hw, kEntryChange, reinterpret_cast<MsgParam>(hw));
      });
      return e;
    }
    case Ctl::Mle: {
      auto* m = new QPlainTextEdit(parent);
      // No limit option gives 0, which the handler below takes as unlimited. An entry field
      // without the option gets 32 instead.
      hw->textLimit = opt("limit").empty() ? 0 : std::strtoul(opt("limit").c_str(), nullptr, 10);
      m->setReadOnly(has("readonly"));
      if (!text.isEmpty()) m->setPlainText(toWidgetText(text));
      QObject::connect(m, &QPlainTextEdit::textChanged, [hw, m] {
        if (!lookup(hw)) return;
        if (hw->textLimit) {
          QString t = m->toPlainText();
          if (static_cast<size_t>(t.size()) > hw->textLimit + (bidiLayout() ? 0 : 2)) {
            // The plain text editor has no length limit of its own, so surplus text is cut after
            // the fact. Blocking the signal keeps setPlainText from entering this handler again,
            // and the cursor is moved because new text would leave it at the start.
            QSignalBlocker b(m);
            m->setPlainText(t.left(static_cast<qsizetype>(hw->textLimit)));
            m->moveCursor(QTextCursor::End);
          }
        }
        notify(hw, kEntryChange, reinterpret_cast<MsgParam>(hw));
      });
      return m;
    }
    case Ctl::Combo: {
      auto* c = new QComboBox(parent);
      c->setEditable(opt("style") == "dropdown");
      c->setInsertPolicy(QComboBox::NoInsert);
      // This signal also fires when the program changes the choice, so hostListSelect on a
      // combination box can lead to kComboSelect.
      QObject::connect(c, &QComboBox::currentIndexChanged, [hw] {
        if (lookup(hw)) notify(hw, kComboSelect, reinterpret_cast<MsgParam>(hw));
      });
      if (!c->isEditable()) c->installEventFilter(new TypeAheadSpace(c));
      if (c->isEditable()) {
        c->setEditText(toWidgetText(text));
        QObject::connect(c, &QComboBox::editTextChanged, [hw] {
          if (lookup(hw)) notify(hw, kComboEntryChange, reinterpret_cast<MsgParam>(hw));
        });
      }
      return c;
    }
    case Ctl::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      QObject::connect(l, &QListWidget::itemSelectionChanged, [hw] {
        if (lookup(hw)) notify(hw, kListSelect, reinterpret_cast<MsgParam>(hw));
      });
      QObject::connect(l, &QListWidget::itemActivated, [hw] {
        if (lookup(hw)) notify(hw, kListEnter, reinterpret_cast<MsgParam>(hw));
      });
      return l;
    }
    case Ctl::Spin: {
      auto* s = new SpinWidget(hw, parent);
      s->setRange(0, 0);
      s->setEntryReadOnly(has("readonly"));
      QObject::connect(s, &QSpinBox::valueChanged, [hw] {
        if (lookup(hw)) notify(hw, kSpinChange, reinterpret_cast<MsgParam>(hw));
      });
      return s;
    }
    case Ctl::Check: {
      auto* b = new QCheckBox(mnemonicToQt(text), parent);
      // The clicked signal stands for a click, not for a change of state, so hostSetCheck does not
      // send kButtonClicked.
      QObject::connect(b, &QCheckBox::clicked, [hw] {
        if (lookup(hw)) notify(hw, kButtonClicked, reinterpret_cast<MsgParam>(hw));
      });
      return b;
    }
    case Ctl::Radio: {
      auto* b = new QRadioButton(mnemonicToQt(text), parent);
      QObject::connect(b, &QRadioButton::clicked, [hw] {
        if (lookup(hw)) notify(hw, kButtonClicked, reinterpret_cast<MsgParam>(hw));
      });
      return b;
    }
    case Ctl::Button: {
      auto* b = new QPushButton(mnemonicToQt(text), parent);
      // An auto-default button becomes the default by getting the focus. Turning that off keeps
      // Enter with the button the template marks as default.
      b->setAutoDefault(false);
      QObject::connect(b, &QPushButton::clicked, [hw] {
        if (!lookup(hw)) return;
        // The command goes to the owner while that window is alive, else to the parent. For
        // controls made by hostLoadDialog both are the dialog.
        HWIN to = lookup(hw->owner) ? hw->owner : hw->parent;
        send(to, kMsgCommand, static_cast<MsgParam>(hw->id), kCmdSrcButton);
      });
      return b;
    }
    case Ctl::Group:
      return new QGroupBox(mnemonicToQt(text), parent);
    case Ctl::Icon: {
      auto* l = new QLabel(parent);
      l->setAlignment(Qt::AlignCenter);
      return l;
    }
    case Ctl::Notebook:
      return new NotebookWidget(hw, parent);
    case Ctl::Container:
      return makeContainer(hw, parent);
    default:
      return nullptr;
  }
}

// Reads a control's text back in the program's own form and undoes the conversions made when it
// was set. A label holds a Qt mnemonic only if it has a buddy, so only then is one converted back.
// A list box gives the text of its current entry, or an empty text without one.
QString controlText(HWIN hw) {
  QWidget* w = hw->widget;
  switch (hw->ctl) {
    case Ctl::Static: {
      auto* l = static_cast<QLabel*>(w);
      QString t = fromWidgetText(l->text());
      return l->buddy() ? mnemonicFromQt(t) : t;
    }
    case Ctl::Entry: return fromEntryText(hw, static_cast<QLineEdit*>(w)->text());
    case Ctl::Mle: return fromWidgetText(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case Ctl::Combo: return fromWidgetText(static_cast<QComboBox*>(w)->currentText());
    case Ctl::Spin: return static_cast<QSpinBox*>(w)->text();
    case Ctl::Check:
    case Ctl::Radio:
    case Ctl::Button: return mnemonicFromQt(static_cast<QAbstractButton*>(w)->text());
    case Ctl::Group: return mnemonicFromQt(static_cast<QGroupBox*>(w)->title());
    case Ctl::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      return l->currentItem() ? fromWidgetText(l->currentItem()->text()) : QString();
    }
    default: return {};
  }
}

bool setControlText(HWIN hw, const QString& text) {
  QWidget* w = hw->widget;
  switch (hw->ctl) {
    case Ctl::Static: {
      auto* l = static_cast<QLabel*>(w);
      l->setText(l->buddy() ? mnemonicToQt(toWidgetText(text)) : toWidgetText(text));
      // The label's text is also the accessible name of the control it stands for, so the two
      // change together.
      if (hw->labelled) setLabelName(hw->labelled, text, l->buddy() != nullptr);
      return true;
    }
    case Ctl::Entry: static_cast<QLineEdit*>(w)->setText(toEntryText(hw, text)); return true;
    case Ctl::Mle: static_cast<QPlainTextEdit*>(w)->setPlainText(toWidgetText(text)); return true;
    case Ctl::Combo: {
      auto* c = static_cast<QComboBox*>(w);
      // A box that cannot be edited selects the entry with this text. If there is none, findText
      // gives -1 and the choice is cleared, yet the call still succeeds.
      if (c->isEditable()) c->setEditText(toWidgetText(text));
      else c->setCurrentIndex(c->findText(toWidgetText(text), Qt::MatchExactly));
      return true;
    }
    case Ctl::Spin: {
      auto* s = static_cast<SpinWidget*>(w);
      if (hw->spinArray) {
        qsizetype i = hw->spinTexts.indexOf(text);
        // An array accepts only a text it contains. A numeric spin button needs a whole number,
        // with spaces around it allowed; QSpinBox then limits the value to its range, so " 12 " in
        // a range of 1 to 10 becomes 10.
        if (i < 0) return false;
        s->setValue(static_cast<int>(i));
      } else {
        bool ok = false;
        int v = text.trimmed().toInt(&ok);
        if (!ok) return false;
        s->setValue(v);
      }
      return true;
    }
    case Ctl::Check:
    case Ctl::Radio:
    case Ctl::Button: static_cast<QAbstractButton*>(w)->setText(mnemonicToQt(text)); return true;
    case Ctl::Group: static_cast<QGroupBox*>(w)->setTitle(mnemonicToQt(text)); return true;
    default: return false;
  }
}

}  // namespace hostwin

// ---- Dialogs ----------------------------------------------------------------------
HWIN hostLoadDialog(HWIN parent, HWIN owner, WindowProc proc, HMODULE module, uint32_t id,
                    void* createData) {
  if (hostFault(FaultPoint::LoadDialog)) return nullptr;
  // Qt needs its application object before the first widget is created.
  ensureApp();
  auto res = resources(module);
  if (!res) return nullptr;
  const ResDialog* found = findDialog(*res, id);
  if (!found) return nullptr;
  const ResDialog& rd = *found;
  // A parent handle that is no longer alive fails the call. Going on would turn a dialog meant as
  // a child into a top-level one.
  if (parent && !lookup(parent)) return nullptr;
  bool top = false;
  QWidget* qp = qtParent(parent, owner, &top);
  HWIN p = lookup(parent);
  // A dialog whose parent is a notebook becomes a page. Its Qt parent is the notebook's stack,
  // while its window record still has the notebook as parent.
  bool page = p && p->ctl == Ctl::Notebook;
  if (page) qp = static_cast<NotebookWidget*>(p->widget.data())->stack;
  auto* w = new DialogWidget(qp);
  // A top-level dialog is a dialog to a screen reader; a notebook page a
  // panel with the page's title. Set before anything asks the toolkit for it.
  setAccessibleRole(w, top ? QAccessible::Dialog : QAccessible::Pane);
  if (top) w->setWindowFlags(Qt::Dialog);
  HWIN hw = newWindow(Kind::Dialog, w, top ? nullptr : p, lookup(owner), id);
  hw->className = "#dialog";
  hw->proc = proc ? proc : hostDefDialogProc;
  hw->ownProc = hw->proc;
  hw->hiddenTemplate = rd.hidden;
  w->setWindowTitle(QString::fromStdString(rd.title));
  w->resize(rd.cx, rd.cy);
  w->templateSize = QSize(rd.cx, rd.cy);
  // A page keeps what its controls need in sight; the notebook needs as much.
  if (page) w->setMinimumSize(rd.cx, rd.cy);
  if (!rd.font.empty()) applyFont(hw, toQueue(QString::fromStdString(rd.font)));

  std::vector<HWIN> made;
  QButtonGroup* radios = nullptr;
  for (const ResControl& rc : rd.controls) {
    Ctl kind = kindOf(rc.kind);
    if (kind == Ctl::None) continue;
    // The record comes before its widget because the signal handlers made in makeControl hold it.
    // attachWidget then joins the two.
    HWIN c = newWindow(Kind::Control, nullptr, hw, hw, rc.id);
    c->className = "#" + rc.kind;
    QString text = QString::fromStdString(rc.text);
    QWidget* cw = makeControl(c, kind, w, kind == Ctl::Icon ? QString() : text, rc.options);
    if (!cw) continue;
    attachWidget(c, cw);
    cw->setGeometry(rc.x, rc.y, rc.cx, rc.cy);
    // Kept for dialogResized, which places anchored controls from here. The anchor option may name
    // both edges, as it is searched for "right" and "bottom" separately.
    c->templateRect = QRect(rc.x, rc.y, rc.cx, rc.cy);
    if (auto anchor = rc.options.find("anchor"); anchor != rc.options.end()) {
      if (anchor->second.find("right") != std::string::npos) c->anchor |= kAnchorRight;
      if (anchor->second.find("bottom") != std::string::npos) c->anchor |= kAnchorBottom;
    }
    // An icon's text is the number of its picture resource, which is why makeControl got an empty
    // text for it. If the picture cannot be loaded the label stays blank.
    if (kind == Ctl::Icon) {
      uint32_t pid = static_cast<uint32_t>(std::strtoul(rc.text.c_str(), nullptr, 10));
      bool ok = false;
      QPixmap pm = loadPointerPixmap(module, pid, &ok);
      if (ok) static_cast<QLabel*>(cw)->setPixmap(pm);
    }
    if (kind == Ctl::Radio) {
      // Radio buttons that follow one another share a group. The "group" option starts a new one,
      // and so does another control in between, unless it is a static text or a group frame. In
      // the order radio, static, radio, check, radio, the first two buttons belong together and
      // the last is alone.
      if (!radios || rc.options.count("group")) {
        radios = new QButtonGroup(w);
        radios->setExclusive(true);
      }
      radios->addButton(static_cast<QRadioButton*>(cw));
      c->radioGroup = radios;
    } else if (kind != Ctl::Static && kind != Ctl::Group) {
      radios = nullptr;
    }
    if (kind == Ctl::Button && rc.options.count("default")) {
      w->defaultButton = static_cast<QPushButton*>(cw);
      static_cast<QPushButton*>(cw)->setDefault(true);
    }
    if (kind == Ctl::Button && rc.options.count("cancel"))
      w->cancelButton = static_cast<QPushButton*>(cw);
    if (kind == Ctl::Button && rc.options.count("help"))
      w->helpButton = static_cast<QPushButton*>(cw);
    installControlFilter(c);
    made.push_back(c);
  }
  // Group frames lie under the controls they frame.
  for (HWIN c : made)
    if (c->ctl == Ctl::Group) c->widget->lower();
  // A label's mnemonic moves to the next control that takes the focus.
  for (size_t i = 0; i < made.size(); ++i) {
    if (made[i]->ctl != Ctl::Static) continue;
    // makeControl has removed the tilde from the widget's text, so the template is asked again
    // whether the label had one.
    const ResControl* rc = nullptr;
    for (const ResControl& r : rd.controls)
      if (r.id == made[i]->id && r.kind == "static") rc = &r;
    if (!rc || rc->text.find('~') == std::string::npos) continue;
    for (size_t j = i + 1; j < made.size(); ++j) {
      if (!takesFocus(made[j]->ctl)) continue;
      auto* l = static_cast<QLabel*>(made[i]->widget.data());
      // The buddy makes Qt treat the marked letter as a shortcut to that control. It also tells
      // controlText and setControlText that the label's text contains a mnemonic.
      l->setBuddy(made[j]->widget);
      l->setText(mnemonicToQt(toWidgetText(QString::fromStdString(rc->text))));
      break;
    }
  }
  nameControls(rd, made);
  if (!top) w->setAccessibleName(QString::fromStdString(rd.title));
  if (top) {
    installHelpKey(w, hw);
    // Ctrl+W is the close request, as the title bar's close button.
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), w);
    close->setContext(Qt::WindowShortcut);
    QObject::connect(close, &QShortcut::activated, [hw] {
      if (lookup(hw)) send(hw, kMsgClose, 0, 0);
    });
  }
  HWIN focus = nullptr;
  // The first enabled control in template order that takes the focus gets it. The procedure
  // receives it as the first parameter of kMsgInitDialog, which is null if there is no such
  // control.
  for (HWIN c : made)
    if (takesFocus(c->ctl) && c->widget->isEnabled()) {
      focus = c;
      break;
    }
  if (focus) focus->widget->setFocus(Qt::OtherFocusReason);
  send(hw, kMsgInitDialog, reinterpret_cast<MsgParam>(focus), reinterpret_cast<MsgParam>(createData));
  // The procedure may have destroyed the dialog during its initialisation; the caller then gets
  // null as for a failed load.
  if (!lookup(hw)) return nullptr;
  // A page stays hidden until the notebook shows it through showPage. Other child dialogs are
  // shown at once, and a top-level one unless its template is marked hidden.
  if (page) w->hide();
  else if (!top || !rd.hidden) w->show();
  return hw;
}

// Runs a loaded dialog modally and returns the result given to hostDismissDialog, or -1 if the
// handle is no dialog or the dialog is destroyed meanwhile. The flag is cleared first, so a dialog
// dismissed earlier can be run again.
MsgResult hostProcessDialog(HWIN dialog) {
  HWIN hw = lookup(dialog);
  if (!hw || hw->kind != Kind::Dialog || !hw->widget) return -1;
  hw->dismissed = false;
  hw->modal = true;
  // The toolkit takes a change of modality only from a hidden window.
  if (hw->widget->isVisible() && hw->widget->isWindow()) hw->widget->hide();
  hw->widget->setWindowModality(Qt::ApplicationModal);
  hw->widget->show();
  hw->widget->raise();
  hw->widget->activateWindow();
  runUntil(&hw->dismissed, hw);
  // Messages handled in the loop may have destroyed the dialog, so the record is looked up before
  // its result is read.
  if (!lookup(hw)) return -1;
  hw->modal = false;
  if (hw->widget) hw->widget->setWindowModality(Qt::NonModal);
  return hw->result;
}

// Loads, runs and destroys in one call. The destruction belongs here because dismissing merely
// hides the dialog. A return of -1 can mean a failed load as well as a result of -1.
MsgResult hostDialogBox(HWIN parent, HWIN owner, WindowProc proc, HMODULE module, uint32_t id,
                        void* createData) {
  HWIN d = hostLoadDialog(parent, owner, proc, module, id, createData);
  if (!d) return -1;
  MsgResult r = hostProcessDialog(d);
  hostDestroyWindow(d);
  return r;
}

// Stores the result, ends the wait in hostProcessDialog and hides the dialog. The window and its
// controls stay alive, so their values can still be read until the dialog is destroyed.
bool hostDismissDialog(HWIN dialog, MsgResult result) {
  HWIN hw = lookup(dialog);
  if (!hw || hw->kind != Kind::Dialog) return false;
  hw->result = result;
  hw->dismissed = true;
  if (hw->widget) hw->widget->hide();
  return true;
}

// ---- Controls -------------------------------------------------------------------------
HWIN hostDialogItem(HWIN dialog, uint32_t id) { return item(dialog, id); }

// Returns 0 when there is no such control, which a caller cannot tell from a message answered with
// 0.
MsgResult hostSendItemMessage(HWIN dialog, uint32_t id, uint32_t msg, MsgParam p1, MsgParam p2) {
  HWIN c = item(dialog, id);
  return c ? send(c, msg, p1, p2) : 0;
}

bool hostSetItemText(HWIN dialog, uint32_t id, const char* text) {
  HWIN c = item(dialog, id);
  if (!c) return false;
  return hostSetWindowText(c, text);
}

size_t hostQueryItemText(HWIN dialog, uint32_t id, char* buffer, size_t size) {
  HWIN c = item(dialog, id);
  if (!c) {
    // The buffer gets an empty string even when the control does not exist, so the caller does not
    // read old contents.
    if (buffer && size) buffer[0] = '\0';
    return 0;
  }
  return hostQueryWindowText(c, buffer, size);
}

size_t hostQueryItemTextLength(HWIN dialog, uint32_t id) {
  HWIN c = item(dialog, id);
  return c ? hostQueryWindowTextLength(c) : 0;
}

// Entry fields and editable combination boxes get the limit from Qt at once. For a multi-line
// field only the stored number changes; its change handler applies it at the next edit, so a
// longer text already there stays until then.
bool hostSetItemTextLimit(HWIN dialog, uint32_t id, size_t limit) {
  HWIN c = item(dialog, id);
  if (!c) return false;
  c->textLimit = limit;
  if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->setMaxLength(entryMaxLength(limit, c));
  else if (c->ctl == Ctl::Combo && static_cast<QComboBox*>(c->widget.data())->lineEdit())
    static_cast<QComboBox*>(c->widget.data())->lineEdit()->setMaxLength(entryMaxLength(limit));
  else if (c->ctl != Ctl::Mle) return false;
  return true;
}

bool hostEnableItem(HWIN dialog, uint32_t id, bool enable) {
  HWIN c = item(dialog, id);
  return c && hostEnableWindow(c, enable);
}

bool hostShowItem(HWIN dialog, uint32_t id, bool show) {
  HWIN c = item(dialog, id);
  return c && hostShowWindow(c, show);
}

bool hostSetItemFont(HWIN dialog, uint32_t id, const char* font) {
  HWIN c = item(dialog, id);
  return c && hostSetFont(c, font);
}

bool hostSetItemAlignment(HWIN dialog, uint32_t id, uint32_t alignment) {
  HWIN c = item(dialog, id);
  if (!c || (c->ctl != Ctl::Static && c->ctl != Ctl::Entry) || alignment > kAlignRight)
    return false;
  c->alignment = alignment;
  applyAlignment(c);
  return true;
}

uint32_t hostQueryItemAlignment(HWIN dialog, uint32_t id) {
  HWIN c = item(dialog, id);
  return c ? c->alignment : kAlignLeft;
}

// ---- Lists ----------------------------------------------------------------------------
namespace {

int listCount(HWIN c) {
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) return l->count();
  if (auto* cb = qobject_cast<QComboBox*>(c->widget)) return cb->count();
  return 0;
}

// One entry's text; null when there is no such entry. Readers look entries
// up one by one, so this must not copy the whole list.
QString listText(HWIN c, int index) {
  // Only the upper bound is checked here, so callers must pass an index of 0 or more.
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index < l->count()) return fromWidgetText(l->item(index)->text());
  } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
    if (index < cb->count()) return fromWidgetText(cb->itemText(index));
  }
  return QString();
}

// The order is 1 for ascending, -1 for descending and 0 for unknown. It is tied to the settings
// generation in which it was noted; after a change of settings the list counts as unsorted again.
bool orderKnown(HWIN c, int order) {
  return c->listOrder == order && c->listOrderGeneration == hostSettingsGeneration();
}

// Before the first entry that sorts after the text: a list filled in order
// keeps its order. A list known to be in that order is searched by halves,
// which finds the same place; any other is read entry by entry.
int sortedPosition(HWIN c, const QString& t, bool ascending) {
  // The comparison is strict, so a new entry goes after the ones equal to it. Inserting C
  // ascending into A, C, C, E gives 3 by both searches: the halving looks at index 2, moves low to
  // 3, finds E after C and stops there.
  auto after = [&](int i) {
    int order = QString::compare(t, listText(c, i));
    return ascending ? order < 0 : order > 0;
  };
  int n = listCount(c);
  if (orderKnown(c, ascending ? 1 : -1)) {
    int low = 0, high = n;
    while (low < high) {
      int mid = low + (high - low) / 2;
      if (after(mid)) high = mid;
      else low = mid + 1;
    }
    return low;
  }
  for (int i = 0; i < n; ++i)
    if (after(i)) return i;
  return n;
}

// After an entry went in at pos: whether the entries are still in the order
// they were known to be in, by its neighbours. A first entry starts the order
// its insertion asked for (ascending when it asked for none).
void noteInsertOrder(HWIN c, int pos, int count, int asked) {
  const unsigned generation = hostSettingsGeneration();
  // The count already includes the new entry. Two neighbours are enough to check because the rest
  // was in order before: B put between A and C keeps the order, B put after C loses it. Once lost,
  // the order stays unknown until the list begins again with a first entry.
  if (count == 1) {
    c->listOrder = asked != 0 ? asked : 1;
    c->listOrderGeneration = generation;
    return;
  }
  if (c->listOrder == 0 || c->listOrderGeneration != generation) {
    c->listOrder = 0;
    return;
  }
  const QString t = listText(c, pos);
  auto inOrder = [&](const QString& first, const QString& second) {
    int order = QString::compare(first, second);
    return c->listOrder > 0 ? order <= 0 : order >= 0;
  };
  if ((pos > 0 && !inOrder(listText(c, pos - 1), t)) ||
      (pos + 1 < count && !inOrder(t, listText(c, pos + 1))))
    c->listOrder = 0;
}

// Where an entry keeps its emphasis (hostListSetEmphasis) and its number
// (hostListSetHandle).
constexpr int kEmphasisRole = Qt::UserRole + 1;
constexpr int kHandleRole = Qt::UserRole + 2;

// Admits just the two list kinds. Callers depend on this when they treat whatever is not a
// QListWidget as a QComboBox.
HWIN listItem(HWIN dialog, uint32_t id) {
  HWIN c = item(dialog, id);
  return c && (c->ctl == Ctl::ListBox || c->ctl == Ctl::Combo) ? c : nullptr;
}

}  // namespace

// Returns the position the entry really got. A plain index beyond the end is cut to the end, so 10
// in a list of three gives 3, and a negative value that is not one of the named positions is
// refused. Signals are blocked, so filling a list sends no selection notices.
int hostListInsert(HWIN dialog, uint32_t id, int where, const char* text) {
  HWIN c = listItem(dialog, id);
  if (!c || !text) return kListNone;
  QString t = fromQueue(text);
  int count = hostListCount(dialog, id);
  int pos;
  if (where == kListEnd) pos = count;
  else if (where == kListSortAscending || where == kListSortDescending)
    pos = sortedPosition(c, t, where == kListSortAscending);
  else if (where >= 0) pos = std::min(where, count);
  else return kListNone;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    QSignalBlocker b(l);
    l->insertItem(pos, toWidgetText(t));
  } else {
    auto* cb = static_cast<QComboBox*>(c->widget.data());
    keepComboChoice(cb, [&] { cb->insertItem(pos, toWidgetText(t)); });
  }
  int asked = where == kListSortAscending ? 1 : where == kListSortDescending ? -1 : 0;
  // Must follow the insertion, because it reads the new entry and its neighbours from the widget.
  noteInsertOrder(c, pos, count + 1, asked);
  return pos;
}

bool hostListSelect(HWIN dialog, uint32_t id, int index, bool select) {
  HWIN c = listItem(dialog, id);
  if (!c) return false;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index < 0 || index >= l->count()) {
      // Deselecting kListNone clears the whole selection of a list box. Any other index outside
      // the list is an error.
      if (!select && index == kListNone) {
        l->clearSelection();
        return true;
      }
      return false;
    }
    if (select) l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else l->item(index)->setSelected(false);
    return true;
  }
  auto* cb = static_cast<QComboBox*>(c->widget.data());
  if (index < kListNone || index >= cb->count()) return false;
  // A combination box has one choice at most, so deselecting an entry that is not the chosen one
  // changes nothing and still succeeds.
  if (select) cb->setCurrentIndex(index);
  else if (cb->currentIndex() == index || index == kListNone) cb->setCurrentIndex(-1);
  return true;
}

// Finds the next selected entry behind the given index, so a caller can walk the selection by
// passing the last result back in. Passing -1 starts at the first entry. A combination box yields
// its one choice if that lies behind the index.
int hostListSelection(HWIN dialog, uint32_t id, int after) {
  HWIN c = listItem(dialog, id);
  if (!c) return kListNone;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    for (int i = std::max(0, after + 1); i < l->count(); ++i)
      if (l->item(i)->isSelected()) return i;
    return kListNone;
  }
  int cur = static_cast<QComboBox*>(c->widget.data())->currentIndex();
  return cur > after ? cur : kListNone;
}

// The cursor is the current row, which in a list box can stand on an entry that is not selected.
int hostListCursor(HWIN dialog, uint32_t id) {
  HWIN c = listItem(dialog, id);
  if (!c) return kListNone;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) return l->currentRow();
  return static_cast<QComboBox*>(c->widget.data())->currentIndex();
}

size_t hostListItemText(HWIN dialog, uint32_t id, int index, char* buffer, size_t size) {
  if (buffer && size) buffer[0] = '\0';
  HWIN c = listItem(dialog, id);
  if (!c || index < 0 || index >= hostListCount(dialog, id)) return 0;
  return toQueueBuffer(listText(c, index), buffer, size);
}

size_t hostListItemTextLength(HWIN dialog, uint32_t id, int index) {
  HWIN c = listItem(dialog, id);
  if (!c || index < 0 || index >= hostListCount(dialog, id)) return 0;
  // Measured after conversion with toQueue, the form in which the program receives the text, since
  // its length can differ from the number of characters in the QString.
  return toQueue(listText(c, index)).size();
}

int hostListCount(HWIN dialog, uint32_t id) {
  HWIN c = listItem(dialog, id);
  if (!c) return 0;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) return l->count();
  return static_cast<QComboBox*>(c->widget.data())->count();
}

bool hostListDeleteAll(HWIN dialog, uint32_t id) {
  HWIN c = listItem(dialog, id);
  if (!c) return false;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    QSignalBlocker b(l);
    l->clear();
  } else {
    auto* cb = static_cast<QComboBox*>(c->widget.data());
    QSignalBlocker b1(cb);
    QSignalBlocker b2(cb->lineEdit());
    // What the user typed into the entry field is not part of the list and survives its clearing.
    QString text = cb->isEditable() ? cb->currentText() : QString();
    cb->clear();
    if (cb->isEditable()) cb->setEditText(text);
  }
  c->listOrder = 0;
  return true;
}

bool hostListDelete(HWIN dialog, uint32_t id, int index) {
  HWIN c = listItem(dialog, id);
  if (!c || index < 0 || index >= hostListCount(dialog, id)) return false;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    QSignalBlocker b(l);
    // takeItem removes the entry from the list and passes its ownership to the caller, so it must
    // be deleted here.
    delete l->takeItem(index);
  } else {
    auto* cb = static_cast<QComboBox*>(c->widget.data());
    keepComboChoice(cb, [&] { cb->removeItem(index); });
  }
  // The known order needs no update, because taking an entry out of a sorted list leaves the
  // others sorted.
  return true;
}

bool hostListSetEmphasis(HWIN dialog, uint32_t id, int index, bool on) {
  HWIN c = ctlItem(dialog, id, Ctl::ListBox);
  auto* l = c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
  if (!l || index < 0 || index >= l->count()) return false;
  QListWidgetItem* entry = l->item(index);
  if (entry->data(kEmphasisRole).toBool() == on) return true;
  entry->setData(kEmphasisRole, on);
  // The bold font is a copy of the list's font as it is now. Switching the emphasis off removes
  // the entry's own font, so it follows the list's font again.
  if (on) {
    QFont f = l->font();
    f.setBold(true);
    entry->setFont(f);
  } else {
    entry->setData(Qt::FontRole, QVariant());
  }
  return true;
}

bool hostListQueryEmphasis(HWIN dialog, uint32_t id, int index) {
  HWIN c = ctlItem(dialog, id, Ctl::ListBox);
  auto* l = c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
  return l && index >= 0 && index < l->count() && l->item(index)->data(kEmphasisRole).toBool();
}

bool hostListSetHandle(HWIN dialog, uint32_t id, int index, intptr_t handle) {
  HWIN c = listItem(dialog, id);
  if (!c || index < 0 || index >= listCount(c)) return false;
  // Stored as a 64-bit integer, which holds an intptr_t without loss. An entry that was not given
  // a number reads back as 0.
  QVariant value = QVariant::fromValue<qlonglong>(handle);
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    l->item(index)->setData(kHandleRole, value);
  } else {
    auto* cb = static_cast<QComboBox*>(c->widget.data());
    QSignalBlocker b(cb);
    cb->setItemData(index, value, kHandleRole);
  }
  return true;
}

intptr_t hostListQueryHandle(HWIN dialog, uint32_t id, int index) {
  HWIN c = listItem(dialog, id);
  if (!c || index < 0 || index >= listCount(c)) return 0;
  if (auto* l = qobject_cast<QListWidget*>(c->widget))
    return static_cast<intptr_t>(l->item(index)->data(kHandleRole).toLongLong());
  return static_cast<intptr_t>(
      static_cast<QComboBox*>(c->widget.data())->itemData(index, kHandleRole).toLongLong());
}

// Returns the lowest index with this number. Looking for 0 also finds entries that were not given
// one.
int hostListFindHandle(HWIN dialog, uint32_t id, intptr_t handle) {
  HWIN c = listItem(dialog, id);
  if (!c) return kListNone;
  const int n = listCount(c);
  for (int i = 0; i < n; ++i)
    if (hostListQueryHandle(dialog, id, i) == handle) return i;
  return kListNone;
}

bool hostListShowEntry(HWIN dialog, uint32_t id, int index, bool show) {
  HWIN c = ctlItem(dialog, id, Ctl::ListBox);
  auto* l = c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
  if (!l || index < 0 || index >= l->count()) return false;
  QListWidgetItem* entry = l->item(index);
  if (entry->isHidden() == !show) return true;
  // The selection is taken off before the entry disappears, so a hidden entry does not remain the
  // user's choice. This sends kListSelect. Hidden entries keep their index and still count in
  // hostListCount.
  if (!show && entry->isSelected()) entry->setSelected(false);
  entry->setHidden(!show);
  return true;
}

bool hostListEntryShown(HWIN dialog, uint32_t id, int index) {
  HWIN c = ctlItem(dialog, id, Ctl::ListBox);
  auto* l = c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
  return l && index >= 0 && index < l->count() && !l->item(index)->isHidden();
}

// ---- Spin buttons -----------------------------------------------------------------------
bool hostSpinSetArray(HWIN dialog, uint32_t id, const char* const* texts, int count) {
  HWIN c = ctlItem(dialog, id, Ctl::Spin);
  if (!c || count < 0 || (count && !texts)) return false;
  auto* s = static_cast<SpinWidget*>(c->widget.data());
  c->spinTexts.clear();
  // The texts and the array flag are set before the range and the value, because Qt asks
  // textFromValue as soon as those change.
  for (int i = 0; i < count; ++i) c->spinTexts << fromQueue(texts[i]);
  c->spinArray = true;
  {
    QSignalBlocker b(s);
    s->setRange(0, std::max(0, count - 1));
    s->setValue(0);
  }
  // The value may have been 0 before as well, so the display is renewed explicitly to show the new
  // first text.
  s->refreshText();
  return true;
}

bool hostSpinSetRange(HWIN dialog, uint32_t id, long low, long high) {
  HWIN c = ctlItem(dialog, id, Ctl::Spin);
  if (!c || low > high) return false;
  auto* s = static_cast<SpinWidget*>(c->widget.data());
  // Leaves array mode first, so that the same value now shows as a number: a spin button at index
  // 2 that gets the range 1 to 10 shows 2. Limits beyond an int are cut to what QSpinBox can hold.
  c->spinArray = false;
  c->spinTexts.clear();
  QSignalBlocker b(s);
  s->setRange(static_cast<int>(std::max<long>(low, INT_MIN)),
              static_cast<int>(std::min<long>(high, INT_MAX)));
  s->refreshText();
  return true;
}

bool hostSpinSetCurrent(HWIN dialog, uint32_t id, long value) {
  HWIN c = ctlItem(dialog, id, Ctl::Spin);
  if (!c) return false;
  auto* s = static_cast<SpinWidget*>(c->widget.data());
  // A value outside the range is refused rather than limited. In array mode the value is the index
  // of a text.
  if (value < s->minimum() || value > s->maximum()) return false;
  s->setValue(static_cast<int>(value));
  return true;
}

long hostSpinQueryCurrent(HWIN dialog, uint32_t id) {
  HWIN c = ctlItem(dialog, id, Ctl::Spin);
  if (!c) return 0;
  return static_cast<SpinWidget*>(c->widget.data())->value();
}

// ---- Check boxes and radio buttons -------------------------------------------------------
bool hostSetCheck(HWIN dialog, uint32_t id, int state) {
  HWIN c = item(dialog, id);
  if (!c || (c->ctl != Ctl::Check && c->ctl != Ctl::Radio)) return false;
  auto* b = static_cast<QAbstractButton*>(c->widget.data());
  if (c->radioGroup && !state && b->isChecked()) {
    // An exclusive group refuses to clear its checked button.
    c->radioGroup->setExclusive(false);
    b->setChecked(false);
    c->radioGroup->setExclusive(true);
    return true;
  }
  // In a radio group, checking one button makes Qt clear the one checked before.
  b->setChecked(state != 0);
  if (c->radioGroup && state) {
    // Tab enters the group at its checked button, as the arrow keys and a
    // click leave it; Qt alone would keep the button focused last.
    for (QAbstractButton* other : c->radioGroup->buttons())
      other->setFocusPolicy(Qt::FocusPolicy(other == b ? other->focusPolicy() | Qt::TabFocus
                                                       : other->focusPolicy() & ~Qt::TabFocus));
  }
  return true;
}

int hostQueryCheck(HWIN dialog, uint32_t id) {
  HWIN c = item(dialog, id);
  if (!c || (c->ctl != Ctl::Check && c->ctl != Ctl::Radio)) return 0;
  return static_cast<QAbstractButton*>(c->widget.data())->isChecked() ? 1 : 0;
}

// ---- Notebook ------------------------------------------------------------------------------
namespace {

// Writes the record to hw only when it succeeds, so callers must test the returned widget before
// they use hw.
NotebookWidget* notebook(HWIN nb, HWIN* hw) {
  HWIN c = lookup(nb);
  if (!c || c->ctl != Ctl::Notebook || !c->widget) return nullptr;
  *hw = c;
  return static_cast<NotebookWidget*>(c->widget.data());
}

// Translates a page's lasting id into its present index. The index shifts when a page is inserted
// before it, so callers look it up anew instead of keeping it.
int pageIndex(HWIN hw, PageId page) {
  for (size_t i = 0; i < hw->pages.size(); ++i)
    if (hw->pages[i].id == page) return static_cast<int>(i);
  return -1;
}

}  // namespace

PageId hostNotebookInsertPage(HWIN nb, uint32_t style, uint32_t where, PageId relativeTo) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  if (!w) return 0;
  int n = static_cast<int>(hw->pages.size());
  int pos;
  switch (where) {
    case kPageFirst: pos = 0; break;
    case kPageLast: pos = n; break;
    case kPageNext:
    case kPagePrev: {
      int r = pageIndex(hw, relativeTo);
      // A position relative to a page that is not in this notebook is refused before anything has
      // been changed.
      if (r < 0) return 0;
      pos = where == kPageNext ? r + 1 : r;
      break;
    }
    default: return 0;
  }
  NotebookPage p;
  p.id = hw->nextPage++;
  p.style = style;
  hw->pages.insert(hw->pages.begin() + pos, p);
  bool wasEmpty = n == 0;
  {
    // Inserting the first tab makes it current, and the bar would announce that as a turn. With
    // the signal blocked, the first page is shown directly below and no notice is sent.
    QSignalBlocker b(w->bar);
    w->bar->insertTab(pos, QString());
  }
  if (wasEmpty) {
    w->shown = 0;
    w->showPage(0);
  } else if (pos <= w->shown) {
    // The bar moves its own current index along when a tab goes in before it, and this copy must
    // follow: with page 1 on top, an insertion at 0 makes it page 2.
    ++w->shown;
  }
  return p.id;
}

bool hostNotebookSetTabText(HWIN nb, PageId page, const char* text) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  int i = w ? pageIndex(hw, page) : -1;
  if (i < 0) return false;
  hw->pages[i].tab = mnemonicToQt(fromQueue(text ? text : ""));
  w->bar->setTabText(i, hw->pages[i].tab);
  return true;
}

bool hostNotebookSetStatusText(HWIN nb, PageId page, const char* text) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  int i = w ? pageIndex(hw, page) : -1;
  if (i < 0) return false;
  hw->pages[i].status = fromQueue(text ? text : "");
  // Only the page on top has its text in the status line. For another page the text is kept until
  // showPage comes to it.
  if (i == w->bar->currentIndex()) w->showPage(i);
  return true;
}

bool hostNotebookSetPageWindow(HWIN nb, PageId page, HWIN window) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  int i = w ? pageIndex(hw, page) : -1;
  HWIN pw = lookup(window);
  // A null window is allowed and detaches the page's present one. A handle that is given but no
  // longer alive is an error.
  if (i < 0 || (window && (!pw || !pw->widget))) return false;
  if (HWIN old = lookup(hw->pages[i].window); old && old->widget && old != pw) {
    // The old window leaves the stack but is not destroyed, so it is hidden explicitly.
    w->stack->removeWidget(old->widget);
    old->widget->hide();
  }
  hw->pages[i].window = pw;
  if (pw) {
    // Added to the stack now and not at the first turn, so that the notebook's minimum size
    // already covers this page.
    w->stack->addWidget(pw->widget);
    if (i != w->bar->currentIndex()) pw->widget->hide();
  }
  if (i == w->bar->currentIndex()) w->showPage(i);
  return true;
}

HWIN hostNotebookPageWindow(HWIN nb, PageId page) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  int i = w ? pageIndex(hw, page) : -1;
  return i < 0 ? nullptr : lookup(hw->pages[i].window);
}

bool hostNotebookTurnTo(HWIN nb, PageId page) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  int i = w ? pageIndex(hw, page) : -1;
  if (i < 0) return false;
  if (i == w->bar->currentIndex()) return true;
  // Sent before the tab changes, as for a click. changed() then finds turningSent set and does not
  // repeat it. The procedure may destroy the notebook here, hence the lookup before the bar is
  // touched.
  w->turning(w->bar->currentIndex(), i);
  if (!lookup(hw)) return false;
  w->bar->setCurrentIndex(i);
  return true;
}

PageId hostNotebookTopPage(HWIN nb) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  return w ? w->idAt(w->bar->currentIndex()) : 0;
}

PageId hostNotebookQueryPage(HWIN nb, uint32_t which, PageId relativeTo) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  if (!w || hw->pages.empty()) return 0;
  switch (which) {
    case kPageFirst: return hw->pages.front().id;
    case kPageLast: return hw->pages.back().id;
    case kPageNext:
    case kPagePrev: {
      int i = pageIndex(hw, relativeTo);
      if (i < 0) return 0;
      // One step before the first or after the last page lies outside the list, and idAt answers 0
      // for it, so a walk over the pages ends there.
      return w->idAt(which == kPageNext ? i + 1 : i - 1);
    }
    default: return 0;
  }
}

int hostNotebookPageCount(HWIN nb) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  return w ? static_cast<int>(hw->pages.size()) : 0;
}

bool hostNotebookSetTabSize(HWIN nb, uint32_t which, int width, int height) {
  HWIN hw;
  NotebookWidget* w = notebook(nb, &hw);
  // The size kind is used as an array index right below, so it must be checked against both ends
  // first.
  if (!w || which < kTabMajor || which > kTabPageButton || width < 0 || height < 0) return false;
  hw->tabSize[which][0] = width;
  hw->tabSize[which][1] = height;
  // Major tabs are the tab bar's; this notebook has no minor tabs or page buttons.
  if (which == kTabMajor) w->bar->relayout();
  return true;
}
