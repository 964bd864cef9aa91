// What screen readers are told about the windows (roles, names, the text of
// documents) and the keyboard's context-menu keys.
#include <QAccessible>
#include <QAction>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <map>

#include "host/window/window_impl.h"

using namespace hostwin;

namespace {

// This property links setAccessibleRole(), which writes it, to roleFactory(), which reads it when
// the toolkit first asks for a widget's interface. Without it the factory returns null and the
// toolkit's own interface is used. isOpenPopup() also tests it, so a menu without a role is never
// listed under the application.
constexpr char kRoleProperty[] = "hostAccessibleRole";

// A read-only text body (the help window's) as a document a reader can walk
// through by character, word and line.
class DocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DocumentAccessible(QTextEdit* edit) : QAccessibleWidget(edit, QAccessible::Document) {}

  // A reader reaches the text methods only through this cast. The class has two bases at different
  // addresses, so the cast to the text interface must come before the conversion to void*; a bare
  // this would point at the wrong base.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }
  // The value is the whole document as plain text; names, descriptions and the rest stay with the
  // widget base.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->toPlainText();
    return QAccessibleWidget::text(t);
  }

  // The text cursor holds a single selection, so only index 0 can have a range. Any other index,
  // or no selection, gives 0 to 0.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    QTextCursor c = edit()->textCursor();
    if (index == 0 && c.hasSelection()) {
      *start = c.selectionStart();
      *end = c.selectionEnd();
    }
  }
  int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
  // There is one selection at most, so adding one replaces the one that is there.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    QTextCursor c = edit()->textCursor();
    // textCursor() returns a copy, so the change shows only once the copy is set back on the edit.
    c.clearSelection();
    edit()->setTextCursor(c);
  }
  // The first setPosition() puts the anchor at start, the second moves only the cursor to end. A
  // start greater than end therefore gives a backward selection over the same text.
  void setSelection(int, int start, int end) override {
    QTextCursor c(edit()->document());
    c.setPosition(clamp(start));
    c.setPosition(clamp(end), QTextCursor::KeepAnchor);
    edit()->setTextCursor(c);
  }
  int cursorPosition() const override { return edit()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor c = edit()->textCursor();
    c.setPosition(clamp(position));
    edit()->setTextCursor(c);
  }
  QString text(int start, int end) const override {
    // The pair is start and end, while mid() wants a length: 4 and 9 give five characters from
    // offset 4. The max() matters for reversed pairs, since 5 and 4 would give a length of -1,
    // which mid() takes as "to the end of the text".
    return edit()->toPlainText().mid(start, std::max(0, end - start));
  }
  // Counts the same plain text that text(start, end) cuts from, so offsets agree between the two.
  // The document's own count is one higher, because it includes the closing paragraph mark.
  int characterCount() const override { return static_cast<int>(edit()->toPlainText().size()); }
  QRect characterRect(int offset) const override {
    QTextCursor c(edit()->document());
    c.setPosition(clamp(offset));
    // cursorRect() gives the thin caret before the character, in viewport coordinates. The width
    // is replaced by the font's average, at least 1, so the result is an approximate box and not
    // the glyph's exact one.
    QRect r = edit()->cursorRect(c);
    r.setWidth(std::max(1, edit()->fontMetrics().averageCharWidth()));
    return QRect(edit()->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    QPoint local = edit()->viewport()->mapFromGlobal(point);
    // cursorForPosition() finds the nearest position even for a point far from any text, so points
    // outside the viewport must be turned away first.
    if (!edit()->viewport()->rect().contains(local)) return -1;
    return edit()->cursorForPosition(local).position();
  }
  void scrollToSubstring(int start, int end) override {
    // The range becomes the user's selection, with the cursor at end; it is the cursor that
    // ensureCursorVisible() brings into view.
    setSelection(0, start, end);
    edit()->ensureCursorVisible();
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QTextEdit* edit() const { return static_cast<QTextEdit*>(widget()); }
  int clamp(int position) const {
    // Offsets come from outside, and setPosition() refuses those out of range. For the text "abc"
    // the document counts 4 characters, so valid positions run from 0 to 3, where 3 is the place
    // after the last letter.
    return std::clamp(position, 0, std::max(0, edit()->document()->characterCount() - 1));
  }
};

// A toolkit text without its mnemonic marker ("&&" is a plain "&").
QString withoutMnemonic(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    bool marker = text.at(i) == u'&';
    // For a doubled marker the index moves to the second "&", which is then appended as text; a
    // single one is dropped. "Save && E&xit" becomes "Save & Exit", and a lone "&" at the end
    // disappears.
    if (marker && i + 1 < text.size() && text.at(i + 1) == u'&') ++i;
    else if (marker) continue;
    out += text.at(i);
  }
  return out;
}

// Gives the character after the first single "&", in upper case, or an empty string if there is
// none. "Save && E&xit" gives "X": the pair is stepped over as a whole, or its second "&" would be
// read as a marker. An "&" at the very end marks nothing.
QString mnemonicKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != u'&') continue;
    if (text.at(i + 1) == u'&') {
      ++i;
      continue;
    }
    return text.at(i + 1).toUpper();
  }
  return {};
}

// A menu's item: its text without the mnemonic marker, its accelerator
// with the key names of the language in force, and the press action.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  // Both pointers are QPointers and turn null when the menu or the action is deleted. A reader may
  // still ask after that, so the methods check here, or check the pointers themselves, before
  // using them.
  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return menu_ ? QAccessible::queryAccessibleInterface(menu_) : nullptr;
  }
  // An item that opens a submenu holds it.
  QAccessibleInterface* child(int index) const override {
    // The submenu is the item's only child, at index 0; childCount() and indexOfChild() follow the
    // same rule.
    return index == 0 && action_ && action_->menu()
               ? QAccessible::queryAccessibleInterface(action_->menu())
               : nullptr;
  }
  int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && action_ && action_->menu() && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name:
        return withoutMnemonic(action_->text());
      case QAccessible::Accelerator:
        // The accelerator, else the key that chooses the item in the open menu.
        if (!action_->shortcut().isEmpty())
          return action_->shortcut().toString(QKeySequence::NativeText);
        return mnemonicKey(action_->text());
      case QAccessible::Description:
        return action_->statusTip();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // actionGeometry() is relative to the menu, while readers expect screen coordinates.
    QRect r = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    // An item of a closed menu is reported as invisible even if the action itself is shown.
    s.invisible = !action_->isVisible() || !menu_->isVisible();
    s.disabled = !action_->isEnabled();
    s.focusable = !action_->isSeparator();
    // Menu items never hold the keyboard focus as widgets do, so the highlighted action stands for
    // the focused one.
    s.focused = menu_->activeAction() == action_;
    s.hotTracked = s.focused;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // Separators and disabled items offer no action. doAction() tests the enabled state again, as it
  // may have changed since the reader asked for the names.
  QStringList actionNames() const override {
    if (!isValid() || action_->isSeparator() || !action_->isEnabled()) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    if (!isValid() || name != pressAction() || !action_->isEnabled()) return;
    // The action's handler may delete the menu, and this item along with it. After trigger() only
    // this local pointer is used, no member, and it is null if the menu has gone.
    QPointer<QMenu> menu = menu_;
    action_->trigger();
    if (menu) menu->hide();
  }
  // Only a real shortcut counts as a binding; the mnemonic letter, which works just in the open
  // menu, is reported through the Accelerator text instead.
  QStringList keyBindingsForAction(const QString& name) const override {
    if (!isValid() || name != pressAction() || action_->shortcut().isEmpty()) return {};
    return {action_->shortcut().toString(QKeySequence::NativeText)};
  }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// A pop-up menu: its items, and above it the window it was opened for (the
// toolkit would leave a pop-up without a parent a reader can follow).
class PopupAccessible : public QAccessibleWidget {
 public:
  explicit PopupAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  // A menu of a menu bar or of another menu hangs below it; a pop-up is a
  // window of the application of its own (the application lists it while
  // it is open).
  QAccessibleInterface* parent() const override {
    QWidget* owner = menu()->parentWidget();
    if (owner && (qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner)))
      return QAccessible::queryAccessibleInterface(owner);
    return QAccessible::queryAccessibleInterface(qApp);
  }
  QString text(QAccessible::Text t) const override {
    // A name set explicitly on the menu wins; otherwise the title is used.
    if (t == QAccessible::Name && menu()->accessibleName().isEmpty())
      return withoutMnemonic(menu()->title());
    return QAccessibleWidget::text(t);
  }
  // Each action counts, separators and hidden ones included. child(), indexOfChild() and childAt()
  // number the items by the same list, so the index must stay the plain position in actions().
  int childCount() const override { return static_cast<int>(menu()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    QList<QAction*> actions = menu()->actions();
    if (index < 0 || index >= actions.size()) return nullptr;
    QAction* action = actions.at(index);
    // The first query for an action finds nothing, since roleFactory() declines objects that are
    // not widgets. The new item is then registered under its action, so later queries return the
    // same one, and the toolkit owns it from there on.
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action);
    if (item == nullptr) {
      item = new MenuItemAccessible(menu(), action);
      QAccessible::registerAccessibleInterface(item);
    }
    return item;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // An item's object() is its action, which is enough to find its place; a foreign child gives
    // -1.
    auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
    return action ? static_cast<int>(menu()->actions().indexOf(action)) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action ? child(static_cast<int>(menu()->actions().indexOf(action))) : nullptr;
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

// A pop-up menu of the program that is open on its own, not below a menu bar
// or another menu.
bool isOpenPopup(const QWidget* w) {
  auto* menu = qobject_cast<const QMenu*>(w);
  if (menu == nullptr || !menu->isVisible() || !menu->property(kRoleProperty).isValid())
    return false;
  QWidget* owner = menu->parentWidget();
  // This has to mirror PopupAccessible::parent(): the menus accepted here are those that name the
  // application as their parent. If the two differed, a reader could go up from a menu and not
  // find it on the way down.
  return !(owner && (qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner)));
}

// The list is built anew on each call, so an index into it holds only while the same menus stay
// open.
QList<QWidget*> openPopups() {
  QList<QWidget*> popups;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (isOpenPopup(w)) popups.append(w);
  return popups;
}

// The application: its windows, as the toolkit lists them, and the pop-up
// menus that are open, which the toolkit would leave out of the tree.
class ApplicationAccessible : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(openPopups().size());
  }
  QAccessibleInterface* child(int index) const override {
    // The toolkit's windows come first and the open menus after them. With two windows and one
    // menu there are three children, and child(2) is entry 0 of the menu list.
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    QList<QWidget*> popups = openPopups();
    index -= windows;
    return index < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index))
                                 : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The toolkit's own list is asked first; only a child it does not know is looked up among the
    // open menus and shifted by the number of windows, the reverse of child().
    int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0 || child == nullptr) return index;
    auto* w = qobject_cast<QWidget*>(child->object());
    qsizetype popup = w != nullptr ? openPopups().indexOf(w) : -1;
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(popup);
  }
  QAccessibleInterface* focusChild() const override {
    // An open pop-up takes the keys while the window below still counts as active, so it must be
    // asked for before the toolkit's answer.
    QWidget* popup = QApplication::activePopupWidget();
    if (popup != nullptr && isOpenPopup(popup)) return QAccessible::queryAccessibleInterface(popup);
    return QAccessibleApplication::focusChild();
  }
};

// One page tab of a notebook: selected while its page is on top, showing
// only where it is in sight.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  // A tab is known only by its position. After pages are removed, an index past the end becomes
  // invalid, while a lower one describes whichever page now stands there.
  bool isValid() const override { return bar_ && index_ < bar_->count(); }
  // A tab has no object of its own, so the toolkit can neither find this interface by object nor
  // delete it with one; TabListAccessible keeps its id for both purposes.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name: return withoutMnemonic(bar_->tabText(index_));
      case QAccessible::Accelerator: {
        QString key = mnemonicKey(bar_->tabText(index_));
        if (key.isEmpty()) return key;
        // Letter keys in Qt::Key have the codes of the capitals, which is why mnemonicKey() must
        // return upper case: "&General" gives "G" and so Alt+G.
        return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.at(0).unicode())))
            .toString(QKeySequence::NativeText);
      }
      case QAccessible::Description: return bar_->tabToolTip(index_);
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    QRect r = bar_->tabRect(index_);
    return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  // A tab that is only partly inside the bar already counts as off screen: in a bar 200 wide, one
  // reaching from 180 to 240 does.
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const bool current = index_ == bar_->currentIndex();
    s.selectable = true;
    s.selected = current;
    s.focusable = true;
    // The bar as a whole holds the keyboard focus; its current tab is reported as having it.
    s.focused = current && bar_->hasFocus();
    s.disabled = !bar_->isTabEnabled(index_);
    s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
    // Cut off by the bar's edge (or scrolled away): not in sight.
    s.offscreen = !bar_->rect().contains(bar_->tabRect(index_)) ||
                  bar_->visibleRegion().intersected(bar_->tabRect(index_)).isEmpty();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    return isValid() && bar_->isTabEnabled(index_) ? QStringList{pressAction()} : QStringList{};
  }
  // Pressing a tab brings its page to the top; a disabled tab or an unknown action name is
  // ignored.
  void doAction(const QString& name) override {
    if (isValid() && name == pressAction() && bar_->isTabEnabled(index_))
      bar_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  int index() const { return index_; }
  const QTabBar* bar() const { return bar_; }

 private:
  QPointer<QTabBar> bar_;
  int index_;
};

// A notebook's tabs: one page tab for each page, in order, and nothing else
// (a reader counts them: "page tab, 3 of 8"). Named by the tab on top.
class TabListAccessible : public QAccessibleWidget {
 public:
  explicit TabListAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~TabListAccessible() override {
    // The tabs have no object whose end would remove them from the toolkit's registry, so the list
    // must delete them itself.
    for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return bar()->count(); }
  QAccessibleInterface* child(int index) const override {
    // Callers rely on this check: tabAt() gives -1 for a point beside the tabs, and currentIndex()
    // is -1 for an empty bar.
    if (index < 0 || index >= bar()->count()) return nullptr;
    auto it = tabs_.find(index);
    // A tab's interface is made once and then reused, so a reader sees the same identity for the
    // same position.
    if (it != tabs_.end()) return QAccessible::accessibleInterface(it->second);
    auto* tab = new TabAccessible(bar(), index);
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // With no object to compare, the tab is recognised by its type, its bar and its index; a null
    // child fails the cast and gives -1.
    auto* tab = dynamic_cast<const TabAccessible*>(child);
    return tab != nullptr && tab->bar() == bar() && tab->index() < bar()->count() ? tab->index()
                                                                                   : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    return child(bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y))));
  }
  QAccessibleInterface* focusChild() const override {
    return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !bar()->accessibleName().isEmpty())
      return QAccessibleWidget::text(t);
    return withoutMnemonic(bar()->tabText(bar()->currentIndex()));
  }

 private:
  QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
  // Filled by child(), which is const, hence mutable. It holds ids and not pointers, because the
  // registered interfaces belong to the toolkit.
  mutable std::map<int, QAccessible::Id> tabs_;
};

// The toolkit calls this for an object that has no interface yet, and keeps what is returned. Null
// means "not mine" and passes the object to the next factory, so a role that does not fit the
// widget's class falls back to the toolkit's own interface.
QAccessibleInterface* roleFactory(const QString&, QObject* object) {
  // The application is not a widget, so it must be recognised before the next test turns it away.
  if (object != nullptr && object == qApp) return new ApplicationAccessible;
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  QVariant role = object->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  auto r = static_cast<QAccessible::Role>(role.toInt());
  if (r == QAccessible::PopupMenu) {
    auto* menu = qobject_cast<QMenu*>(object);
    return menu != nullptr ? new PopupAccessible(menu) : nullptr;
  }
  if (r == QAccessible::PageTabList) {
    auto* bar = qobject_cast<QTabBar*>(object);
    return bar != nullptr ? new TabListAccessible(bar) : nullptr;
  }
  if (r == QAccessible::Document) {
    auto* edit = qobject_cast<QTextEdit*>(object);
    return edit != nullptr ? new DocumentAccessible(edit) : nullptr;
  }
  // Any other role needs no class of its own: the toolkit's widget interface, just with this role.
  return new QAccessibleWidget(static_cast<QWidget*>(object), r);
}

// The Menu key and Shift+F10 ask the focused control for its context menu,
// as the right button does; the control places it at what it has selected.
class ContextKeys : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* e) override {
    // Installed on the application, the filter sees the events of windows as well as widgets. A
    // key reaches the window object first and must pass there, so that it arrives at the focused
    // widget.
    if (e->type() != QEvent::KeyPress || !object->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad flag says only where the key sits. The comparison below is exact, so it must be
    // removed first, while Ctrl+Shift+F10 still does not match.
    Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    bool menuKey = k->key() == Qt::Key_Menu && mods == Qt::NoModifier;
    bool shiftF10 = k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) return false;
    // An open menu takes its own keys.
    if (QApplication::activePopupWidget() != nullptr) return false;
    auto* target = static_cast<QWidget*>(object);
    if (target->contextMenuPolicy() == Qt::NoContextMenu) return false;
    // The centre is only a starting point; the Keyboard reason tells the control that no mouse
    // position lies behind it.
    QPoint at = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at),
                              k->modifiers());
    QApplication::sendEvent(target, &request);
    // The key is used up even if the control did nothing with the request, so it does not also act
    // as an ordinary key press.
    return true;
  }
};

// Keeps a control's accessible name equal to its window's title.
class TitleName : public QObject {
 public:
  // Being a child of the control, the object lives exactly as long as it and needs no other owner.
  // The fallback is kept as a pointer, not copied, so its text must live as long, as a string
  // literal does.
  TitleName(QWidget* control, const char* fallback)
      : QObject(control), control_(control), fallback_(fallback) {
    // The window is looked up once for the filter, so the control should already be in its final
    // window when this runs.
    if (QWidget* top = titled(); top != control) top->installEventFilter(this);
    update();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // A change of language matters too, because the fallback text is then fetched again.
    if (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::LanguageChange) update();
    return false;
  }

 private:
  // A pop-up is a window of its own; its name is its owner's window's.
  QWidget* titled() const {
    QWidget* w = control_->isWindow() && control_->parentWidget() ? control_->parentWidget()
                                                                   : control_.data();
    return w->window();
  }
  void update() {
    // titled() uses control_ without a check, so this test has to come first.
    if (!control_) return;
    QString title = titled()->windowTitle();
    control_->setAccessibleName(title.isEmpty() ? hostText(fallback_) : title);
  }
  QPointer<QWidget> control_;
  const char* fallback_;
};

}  // namespace

namespace hostwin {

// Call this before anything asks for the widget's interface: the toolkit keeps the first one it
// gets, and a role set later would not change it.
void setAccessibleRole(QWidget* widget, int role) {
  if (widget != nullptr) widget->setProperty(kRoleProperty, role);
}

void installAccessibility() {
  // Needs an existing application object. The factory installed last is asked first, so
  // roleFactory() comes before the toolkit's own.
  QAccessible::installFactory(roleFactory);
  // The application's own may have been made before the factory was there.
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  // An interface made earlier is kept by the toolkit and would hide ApplicationAccessible. It is
  // deleted by its id, and the next query goes through the factories again and finds
  // roleFactory().
  if (app != nullptr && dynamic_cast<ApplicationAccessible*>(app) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
    QAccessible::queryAccessibleInterface(qApp);
  }
  qApp->installEventFilter(new ContextKeys);
}

void nameByWindowTitle(QWidget* control, const char* fallback) {
  if (control != nullptr) new TitleName(control, fallback);
}

// Here "~" marks the mnemonic and "~~" stands for a plain "~": with mnemonic set, "~Name~~x"
// becomes "Name~x". Without it every character is kept as it is.
void setLabelName(QWidget* control, const QString& labelText, bool mnemonic) {
  if (control == nullptr) return;
  QString name;
  for (qsizetype i = 0; i < labelText.size(); ++i) {
    QChar c = labelText.at(i);
    if (mnemonic && c == u'~') {
      if (i + 1 < labelText.size() && labelText.at(i + 1) == u'~') {
        name += u'~';
        ++i;
      }
      continue;
    }
    name += c;
  }
  // This must come before the combination box step below, which reads the finished name back from
  // the control.
  control->setAccessibleName(fromWidgetText(name).trimmed());
  // An editable combination box's entry field is the same control to a reader.
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    combo->lineEdit()->setAccessibleName(control->accessibleName());
}

}  // namespace hostwin
