// Handles, the message queue and loop, code page conversion, frames, client
// windows, positions, subclassing, timers, painting and fonts.
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <unicode/ucnv.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <unordered_map>

#include "host/kernel/fault.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "host/text/text.h"
#include "host/window/window_impl.h"

using namespace hostwin;

// Runs a message-driven window system on top of Qt widgets. A window handle is a record kept in
// g_windows and, the desktop aside, normally tied to a widget; Qt events are turned into messages
// that send hands to the record's procedure at once, while posted messages wait in g_posted until
// a loop takes them out. A destroyed handle leaves g_windows immediately, but hostGetMessage frees
// its memory later, which is why handles are tested again with lookup after a send. Text is
// converted between the queue's code page and QString where it enters or leaves.
struct HostConnection {
  int unused = 0;
};
struct HostQueue {
  uint32_t codepage = 0;
};

namespace {

// There is one connection and one queue per process. HCONN and HQUEUE values are the addresses of
// these two objects, so the entry points check a handle by comparing addresses.
HostConnection g_conn;
HostQueue g_queue;
bool g_queueCodepageSet = false;
// The set of live handles. Membership is decided by address alone, so a handle can be tested
// without reading the record behind it.
std::set<HWIN> g_windows;
// The way back from a widget to its handle, used by the event handlers. attachWidget keeps it in
// step with the widget member of the record.
std::unordered_map<const QWidget*, HWIN> g_byWidget;
// Records already unregistered but not yet deleted. Procedures further up the call stack may still
// hold a pointer to them.
std::vector<HWIN> g_graveyard;
std::deque<QueueMsg> g_posted;
// Maps a class name to its procedure, then to the pair of class style and number of window data
// bytes. makeClient copies all of these into each new window.
std::map<std::string, std::pair<WindowProc, std::pair<uint32_t, size_t>>> g_classes;
std::vector<HelpHook> g_helpHooks;
// The answer controlProc gives to ControlFilter: true when a mouse message went down the whole
// subclass chain and the toolkit should handle the event too. The filter clears it before sending.
bool g_passToToolkit = false;
// The widget and area being painted right now, set by paintWindow. hostBeginPaint creates a
// painter only for this widget, since Qt allows painting on a widget only during its paint event.
const QWidget* g_paintWidget = nullptr;
QRect g_paintRect;
int g_taskCascade = 0;

HostWindow& desktopRecord() {
  // The desktop has a record but no widget and is not in g_windows, so lookup has a branch of its
  // own for it and widget operations fail on it.
  static HostWindow d = [] {
    HostWindow w;
    w.kind = Kind::Desktop;
    w.className = "#desktop";
    return w;
  }();
  return d;
}

void buryLater() {
  for (HWIN hw : g_graveyard) delete hw;
  g_graveyard.clear();
}

// Takes a handle out of service: timers, the widget map and the parent's list of children let go
// of it, then it moves to the graveyard. A second call for the same handle ends at the first line,
// so the explicit destroy path and the widget's destroyed signal can both arrive here.
void unregister(HWIN hw) {
  if (!g_windows.erase(hw)) return;
  for (auto& t : hw->timers) {
    // The timers are children of the widget, so they may already have been deleted along with it;
    // the guarded pointer is null then.
    if (t.second) {
      t.second->stop();
      t.second->deleteLater();
    }
  }
  hw->timers.clear();
  if (hw->widget) g_byWidget.erase(hw->widget.data());
  if (hw->parent && g_windows.count(hw->parent)) {
    auto& c = hw->parent->children;
    c.erase(std::remove(c.begin(), c.end(), hw), c.end());
  }
  hw->magic = 0;
  g_graveyard.push_back(hw);
}

// Mouse button of a toolkit event, 1..3; 0 for others.
int buttonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}

MsgParam pointParam(const QPoint& p) {
  // Each coordinate is kept as 16 signed bits, so a point left of or above the widget survives: x
  // = -3 is stored as 0xFFFD and reads back as -3 through int16_t.
  return makeParam(static_cast<uint16_t>(static_cast<int16_t>(p.x())),
                   static_cast<uint16_t>(static_cast<int16_t>(p.y())));
}

// The client area of frames and the windows of registered classes.
class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (HWIN hw = handleOf(this)) paintWindow(this, hw, e->rect());
  }
  void resizeEvent(QResizeEvent* e) override {
    HWIN hw = handleOf(this);
    if (!hw) return;
    sendResize(hw, e->oldSize(), e->size());
    // The size messages may have destroyed the window, so the handle is tested before its class
    // style is read.
    if (lookup(hw) && (hw->classStyle & kClassSizeRedraw)) update();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (HWIN hw = handleOf(this)) sendMouse(hw, e, true);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (HWIN hw = handleOf(this)) sendMouse(hw, e, false);
  }
  void focusInEvent(QFocusEvent*) override {
    if (HWIN hw = handleOf(this)) send(hw, kMsgFocus, 0, 1);
  }
  void focusOutEvent(QFocusEvent*) override {
    if (HWIN hw = handleOf(this)) send(hw, kMsgFocus, 0, 0);
  }
};

// The top-level window of a frame. It never closes by itself: the close request becomes a message
// and the procedures decide what happens.
class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(QWidget* parent) : QMainWindow(parent) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps Qt from hiding the window. It goes away only when something calls
    // hostDestroyWindow or hides it.
    e->ignore();
    if (HWIN hw = handleOf(this)) send(hw, kMsgClose, 0, 0);
  }
  void changeEvent(QEvent* e) override {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
      HWIN hw = handleOf(this);
      // The client hears of activation as a focus message with 1 or 0 in the second parameter, in
      // the same form ClientWidget uses for keyboard focus.
      if (hw && hw->client) send(hw->client, kMsgFocus, 0, isActiveWindow() ? 1 : 0);
    }
  }
};

// Passes close, command and help on to the client, where the program's own procedure sits. Without
// a live client they get the default handling, as do all other messages. An unhandled close thus
// travels from closeEvent through here to the client's procedure and on to hostDefWindowProc,
// which posts the quit.
MsgResult frameProc(HWIN hw, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgClose:
    case kMsgCommand:
    case kMsgHelp:
      if (hw->client && lookup(hw->client)) return send(hw->client, msg, p1, p2);
      break;
    default:
      break;
  }
  return hostDefWindowProc(hw, msg, p1, p2);
}

// The bottom of a control's subclass chain: mouse input goes on to the
// toolkit's own handling of the control.
MsgResult controlProc(HWIN hw, uint32_t msg, MsgParam p1, MsgParam p2) {
  switch (msg) {
    case kMsgButtonDown:
    case kMsgButtonUp:
    case kMsgButtonClick:
      // Getting here means that no subclass procedure kept the message, or that one passed it on,
      // so the control should react as usual.
      g_passToToolkit = true;
      return 0;
    default:
      return hostDefWindowProc(hw, msg, p1, p2);
  }
}

// Focus notifications and subclassed mouse input of controls.
class ControlFilter : public QObject {
 public:
  ControlFilter(HWIN hw, QObject* parent) : QObject(parent), hw_(hw) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (!lookup(hw_) || !hw_->widget) return false;
    switch (e->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut: {
        // The filter also sits on the control's inner widgets. Only focus events of the control's
        // own widget are reported, so those of its parts raise no notifications.
        if (obj != hw_->widget.data()) return false;
        bool in = e->type() == QEvent::FocusIn;
        uint16_t code = 0;
        switch (hw_->ctl) {
          case Ctl::Entry:
          case Ctl::Mle: code = in ? kEntrySetFocus : kEntryKillFocus; break;
          case Ctl::ListBox: code = in ? kListSetFocus : kListKillFocus; break;
          case Ctl::Combo: code = in ? kComboSetFocus : kComboKillFocus; break;
          case Ctl::Spin: code = in ? kSpinSetFocus : kSpinKillFocus; break;
          default: break;
        }
        // Kinds without focus codes, such as buttons, leave code at 0 and send nothing. The event
        // itself is never consumed, so the toolkit's focus handling goes on.
        if (code) notify(hw_, code, reinterpret_cast<MsgParam>(hw_));
        return false;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease: {
        // A control still on its original procedure gets its mouse input straight from Qt. Only a
        // subclassed one takes the detour through messages.
        if (hw_->proc == controlProc || !hw_->proc) return false;
        // A press the child ignored reaches the control again; take it once.
        if (e == last_) return false;
        last_ = e;
        auto* me = static_cast<QMouseEvent*>(e);
        int b = buttonNumber(me->button());
        if (!b) return false;
        QWidget* w = qobject_cast<QWidget*>(obj);
        // The event may come from an inner widget, so its position is mapped up to the window and
        // then down to the control. The messages carry coordinates relative to the control,
        // whichever part was hit.
        QPoint pt = w ? w->mapTo(hw_->widget->window(), me->position().toPoint()) : QPoint();
        if (hw_->widget && w) pt = hw_->widget->mapFrom(hw_->widget->window(), pt);
        // A local copy, since the procedure called below may destroy the control; the code after
        // the send works from this copy and not from the member.
        HWIN hw = hw_;
        g_passToToolkit = false;
        if (e->type() == QEvent::MouseButtonRelease) {
          send(hw, kMsgButtonUp, b, pointParam(pt));
          // The verdict on the release is saved before the click is sent, because the click can
          // reach controlProc as well and set the flag again.
          bool pass = g_passToToolkit;
          if (lookup(hw)) send(hw, kMsgButtonClick, b, pointParam(pt));
          return !pass;
        }
        send(hw, kMsgButtonDown, b, pointParam(pt));
        // True tells Qt that the event is used up. A subclass procedure that keeps the button-down
        // message therefore hides the press from the control.
        return !g_passToToolkit;
      }
      default:
        return false;
    }
  }

 private:
  HWIN hw_;
  const QEvent* last_ = nullptr;
};

// ICU converters for queue code pages, opened once each.
UConverter* converterFor(uint32_t cp) {
  static std::map<uint32_t, UConverter*> cache;
  auto it = cache.find(cp);
  if (it != cache.end()) return it->second;
  UConverter* cnv = nullptr;
  std::string name = hostCodepageName(cp);
  if (!name.empty()) {
    UErrorCode err = U_ZERO_ERROR;
    cnv = ucnv_open(name.c_str(), &err);
    if (U_FAILURE(err)) cnv = nullptr;
  }
  // Failures are cached as null too, so an unknown code page costs one attempt to open it and
  // later calls get null at once.
  cache[cp] = cnv;
  return cnv;
}

bool isUtf8(uint32_t cp) { return cp == 1208 || cp == 1209; }

// Converts bytes in code page cp to a QString. UTF-8 pages, and pages ICU has no converter for,
// are read as UTF-8; if ICU reports a failure the bytes are read as Latin-1, so the text still
// shows in some form. Null or empty input gives an empty string.
QString decode(const char* s, size_t len, uint32_t cp) {
  if (!s || !len) return {};
  UConverter* cnv = isUtf8(cp) ? nullptr : converterFor(cp);
  if (!cnv) return QString::fromUtf8(s, static_cast<qsizetype>(len));
  // Two units per byte plus four are reserved, so 10 bytes get room for 24 units.
  std::u16string out(len * 2 + 4, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), s,
                            static_cast<int32_t>(len), &err);
  // On overflow ICU returns the length it needs. The second call has a buffer of that length plus
  // one for the terminator.
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(n) + 1, u'\0');
    err = U_ZERO_ERROR;
    n = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), s,
                      static_cast<int32_t>(len), &err);
  }
  if (U_FAILURE(err)) return QString::fromLatin1(s, static_cast<qsizetype>(len));
  return QString(reinterpret_cast<const QChar*>(out.data()), n);
}

// The reverse of decode, with four bytes per UTF-16 unit and four more reserved. There is no
// second attempt here: a failed conversion gives an empty string.
std::string encode(const QString& q, uint32_t cp) {
  if (q.isEmpty()) return {};
  UConverter* cnv = isUtf8(cp) ? nullptr : converterFor(cp);
  if (!cnv) return q.toStdString();
  std::string out(static_cast<size_t>(q.size()) * 4 + 4, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(q.utf16()),
                              static_cast<int32_t>(q.size()), &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

// ---- Shared helpers --------------------------------------------------------
namespace hostwin {

// Creates the Qt application on first use; later calls return at the instance check. Entry points
// call it before they touch widgets or screens, so a program need not start with hostConnect.
void ensureApp() {
  registerBidiEntries();
  if (QCoreApplication::instance()) return;
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must be
  // static and not locals.
  static int argc = 1;
  static char arg0[] = "taverin";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
  // Closing the last window must not end Qt's loop by itself; the program's loop ends when a
  // kMsgQuit message is taken from the queue.
  QApplication::setQuitOnLastWindowClosed(false);
  installStyle();
  installAccessibility();
  installTranslations();
}

// Returns the handle if it is live, otherwise null. The pointer is only compared and never read,
// so null and stale handles may be passed in.
HWIN lookup(HWIN window) {
  if (window == &desktopRecord()) return window;
  return window && g_windows.count(window) ? window : nullptr;
}

HWIN desktop() { return &desktopRecord(); }

QWidget* widgetOf(HWIN window) {
  HWIN live = lookup(window);
  return live != nullptr ? live->widget.data() : nullptr;
}

void setClassName(HWIN window, const char* className) {
  if (HWIN live = lookup(window)) live->className = className;
}

HWIN handleOf(const QWidget* widget) {
  auto it = g_byWidget.find(widget);
  return it == g_byWidget.end() ? nullptr : it->second;
}

// Ties a record to a widget, replacing any earlier tie. A null widget is allowed: controls are
// registered first and get their widget afterwards.
void attachWidget(HWIN hw, QWidget* widget) {
  if (hw->widget) g_byWidget.erase(hw->widget.data());
  hw->widget = widget;
  if (!widget) return;
  g_byWidget[widget] = hw;
  // Covers widgets that Qt deletes on its own, for instance together with a parent widget. The map
  // entry is removed by the captured address, because the record's guarded pointer may already be
  // null when this signal arrives. If hostDestroyWindow has unregistered the handle before,
  // nothing is left to do.
  QObject::connect(widget, &QObject::destroyed, [hw, widget] {
    auto it = g_byWidget.find(widget);
    if (it != g_byWidget.end() && it->second == hw) g_byWidget.erase(it);
    if (g_windows.count(hw)) unregister(hw);
  });
}

// Creates and registers the record for every kind of window. Controls and frames get their
// built-in procedure here; makeClient sets that of registered classes afterwards, and records left
// without one fall back to a default procedure in send.
HWIN newWindow(Kind kind, QWidget* widget, HWIN parent, HWIN owner, uint32_t id) {
  auto* hw = new HostWindow;
  hw->kind = kind;
  hw->parent = parent;
  hw->owner = owner;
  hw->id = id;
  g_windows.insert(hw);
  // A window directly on the desktop is not listed as a child, so the desktop's children cannot be
  // enumerated.
  if (parent && parent != desktop() && lookup(parent)) parent->children.push_back(hw);
  if (kind == Kind::Control) {
    hw->proc = controlProc;
    hw->ownProc = controlProc;
  }
  if (kind == Kind::Frame) {
    hw->proc = frameProc;
    hw->ownProc = frameProc;
  }
  attachWidget(hw, widget);
  return hw;
}

// Picks the Qt parent for a new widget. Without a parent, or with the desktop as parent, the
// window is top level and is attached to its owner's window if there is one, so that it stays
// above the owner and is deleted with it.
QWidget* qtParent(HWIN parent, HWIN owner, bool* topLevel) {
  parent = lookup(parent);
  owner = lookup(owner);
  if (!parent || parent == desktop()) {
    *topLevel = true;
    if (owner && owner != desktop() && owner->widget) return owner->widget->window();
    return nullptr;
  }
  *topLevel = false;
  return parent->widget;
}

// Calls the procedure directly and returns its result. A dead handle or the desktop gives 0. The
// procedure may destroy the window, so callers that go on using the handle have to look it up
// again.
MsgResult send(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  HWIN hw = lookup(window);
  if (!hw || hw == desktop()) return 0;
  if (hw->proc) return hw->proc(hw, msg, p1, p2);
  if (hw->kind == Kind::Dialog) return hostDefDialogProc(hw, msg, p1, p2);
  return hostDefWindowProc(hw, msg, p1, p2);
}

// Reports an event of a control to its owner, or to its parent if the owner is gone. The first
// parameter packs the id with the code, so just the low 16 bits of the id arrive: 0x10005 is seen
// as 5.
void notify(HWIN control, uint16_t code, MsgParam p2) {
  HWIN hw = lookup(control);
  if (!hw) return;
  HWIN target = lookup(hw->owner) ? hw->owner : hw->parent;
  if (!lookup(target)) return;
  send(target, kMsgControl, makeParam(static_cast<uint16_t>(hw->id), code), p2);
}

void postCommand(HWIN window, uint32_t id, uint32_t source) {
  hostPostMessage(window, kMsgCommand, static_cast<MsgParam>(id), static_cast<MsgParam>(source));
}

void dispatchPosted() {
  while (!g_posted.empty()) {
    // The quit message stays at the front of the queue. Nested loops such as runUntil end on it,
    // and the program's own hostGetMessage still finds it afterwards.
    if (g_posted.front().msg == kMsgQuit) return;
    QueueMsg m = g_posted.front();
    // The message is removed before it is dispatched, because the handler may post more messages
    // or run a loop of its own on the same queue.
    g_posted.pop_front();
    hostDispatchMessage(&g_conn, &m);
  }
}

static bool quitWaiting() {
  return std::any_of(g_posted.begin(), g_posted.end(),
                     [](const QueueMsg& m) { return m.msg == kMsgQuit; });
}

// The loop of a modal dialog. It ends when done is set, when the dialog is no longer live or when
// a quit is waiting; the caller tells these apart by looking at done and the handle.
void runUntil(const bool* done, HWIN dialog) {
  while (!*done && lookup(dialog)) {
    dispatchPosted();
    if (*done || quitWaiting()) break;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // processEvents does not carry out deleteLater requests, so they are delivered by hand.
    // Without this, widgets destroyed while the dialog is up would remain until it ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Takes the process code page on first use and keeps it until hostSetQueueCodepage changes it or
// hostDestroyQueue clears the flag.
uint32_t queueCodepage() {
  if (!g_queueCodepageSet) {
    g_queue.codepage = hostProcessCodepage();
    g_queueCodepageSet = true;
  }
  return g_queue.codepage;
}

QString fromQueue(const char* text) { return text ? decode(text, strlen(text), queueCodepage()) : QString(); }
QString fromQueue(const char* text, size_t length) { return decode(text, length, queueCodepage()); }
std::string toQueue(const QString& text) { return encode(text, queueCodepage()); }

// Writes text with a terminator and returns the number of bytes before it. Without a buffer
// nothing is written and the result is 0.
size_t toQueueBuffer(const QString& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  std::string all = toQueue(text);
  // Strictly less, since the terminator needs a byte: a text of 4 bytes does not fit a buffer of
  // 4.
  if (all.size() < size) {
    memcpy(buffer, all.c_str(), all.size() + 1);
    return all.size();
  }
  // Too long: whole characters only.
  std::string out;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is converted as one piece. In UTF-8, "aéb" takes 1 + 2 + 1 bytes; with size
    // 4 the first two characters fill 3 bytes, the third would leave no room for the terminator,
    // and 3 is returned.
    qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    std::string piece = toQueue(text.mid(i, n));
    if (out.size() + piece.size() >= size) break;
    out += piece;
    i += n;
  }
  memcpy(buffer, out.c_str(), out.size() + 1);
  return out.size();
}

// Asked for every text that crosses a control; the setting is parsed once
// per change of the settings.
bool bidiLayout() {
  static unsigned seen = ~0u;
  static bool layout = true;
  unsigned now = hostSettingsGeneration();
  if (now != seen) {
    layout = hostSettingBool("vxbidi", true);
    seen = now;
  }
  return layout;
}

QString toWidgetText(const QString& text) {
  if (bidiLayout()) return text;
  // Stored order, left to right: the marks keep the toolkit from reordering.
  return QString(QChar(kLeftToRightMark)) + QChar(kLeftToRightOverride) + text;
}

// Undoes toWidgetText for text read back from a control. Editing can move the marks, so they are
// removed wherever they stand and not just at the start; marks that belonged to the text itself go
// as well.
QString fromWidgetText(const QString& text) {
  if (bidiLayout()) return text;
  QString t = text;
  t.remove(QChar(kLeftToRightMark));
  t.remove(QChar(kLeftToRightOverride));
  t.remove(QChar(kPopDirectionalFormatting));
  return t;
}

namespace {

// text with the mnemonic marker from turned into to: a lone from becomes to,
// a doubled from one literal from, and a literal to is doubled.
QString swapMnemonicMarker(const QString& text, QChar from, QChar to) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text.at(i);
    if (c == from) {
      if (i + 1 < text.size() && text.at(i + 1) == from) {
        out += from;
        ++i;
      } else {
        out += to;
      }
    } else if (c == to) {
      out += to;
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// "~Open ~~ A&B" becomes "&Open ~ A&&B": the first tilde marks the mnemonic, the pair is a literal
// tilde, and the ampersand is doubled so that Qt shows it. mnemonicFromQt turns the result back
// into the first form.
QString mnemonicToQt(const QString& text) { return swapMnemonicMarker(text, u'~', u'&'); }

QString mnemonicFromQt(const QString& text) { return swapMnemonicMarker(text, u'&', u'~'); }

// quit_after_first_paint closes one frame in each life of the host, and
// first_paint_record notes one.
bool quitDone = false;
bool firstPaintNoted = false;
// Exists for its initializer, which registers the reset of both flags at program start. The value
// itself is never read.
[[maybe_unused]] const bool kQuitReleased = hostAtEnd([] {
  quitDone = false;
  firstPaintNoted = false;
});

// The frame hostAwaitFirstPaint waits for, and its loop.
HWIN g_paintAwaited = nullptr;
QEventLoop* g_paintLoop = nullptr;

// A frame's first paint is done: the rest of the paint pass and the flush to
// the screen come before anything queued from here.
void firstPaintDone(HWIN frame) {
  if (!firstPaintNoted && !hostSetting("first_paint_record").empty()) {
    firstPaintNoted = true;
    std::string line = "painted " + describeWindow(frame->client);
    // The line is built now and captured by value, since the window may be gone by the time the
    // timer fires.
    QTimer::singleShot(0, [line] { appendRecord("first_paint_record", line); });
  }
  // The loop is also the receiver of the timer, so if the timeout ends the wait first, Qt drops
  // this pending quit together with the loop.
  if (g_paintLoop != nullptr && frame == g_paintAwaited)
    QTimer::singleShot(0, g_paintLoop, &QEventLoop::quit);
}

// Runs one paint pass: erase, then paint, with the current widget and area published for
// hostBeginPaint. The old values are saved and put back, so a paint of another window nested
// inside this one leaves the outer pass intact.
void paintWindow(QWidget* widget, HWIN hw, const QRect& area) {
  const QWidget* savedWidget = g_paintWidget;
  QRect savedRect = g_paintRect;
  g_paintWidget = widget;
  g_paintRect = area;
  // A nonzero answer asks for the background to be filled here. hostDefWindowProc answers 0, so a
  // window that leaves the message to it gets no fill at this point.
  if (send(hw, kMsgEraseBackground, 0, 0)) {
    // The painter must be gone before kMsgPaint is sent, because hostBeginPaint opens its own and
    // Qt allows one active painter per widget. The enclosing block ends its life in time.
    QPainter p(widget);
    p.fillRect(area, widget->palette().window());
  }
  send(hw, kMsgPaint, 0, 0);
  g_paintWidget = savedWidget;
  g_paintRect = savedRect;
  // Either message may have destroyed the window. The flag is set once per window, so the steps
  // for a first paint run a single time, and only for windows that belong to a frame.
  if (lookup(hw) && !hw->painted) {
    hw->painted = true;
    if (hw->frame && lookup(hw->frame)) firstPaintDone(hw->frame);
    if (hw->frame && !quitDone && hostSettingBool("quit_after_first_paint", false)) {
      quitDone = true;
      hostPostMessage(hw->frame, kMsgClose);
    }
  }
}

void sendResize(HWIN hw, const QSize& oldSize, const QSize& newSize) {
  WinPos pos{hw->widget ? hw->widget->x() : 0, hw->widget ? hw->widget->y() : 0,
             newSize.width(), newSize.height()};
  // The address of a local is sent, so a procedure may use it during the call but must not keep
  // it. kMsgSize below carries newSize, whatever was written into pos.
  send(hw, kMsgAdjustSize, reinterpret_cast<MsgParam>(&pos), 0);
  send(hw, kMsgSize,
       makeParam(static_cast<uint16_t>(std::max(0, oldSize.width())),
                 static_cast<uint16_t>(std::max(0, oldSize.height()))),
       makeParam(static_cast<uint16_t>(newSize.width()), static_cast<uint16_t>(newSize.height())));
}

void sendMouse(HWIN hw, QMouseEvent* e, bool press) {
  int b = buttonNumber(e->button());
  if (!b) return;
  MsgParam pt = pointParam(e->position().toPoint());
  if (press) {
    send(hw, kMsgButtonDown, b, pt);
  } else {
    send(hw, kMsgButtonUp, b, pt);
    // Qt keeps sending mouse events to the pressed widget after the pointer has left it. A release
    // outside therefore gives a button-up message but no click.
    if (lookup(hw) && hw->widget && hw->widget->rect().contains(e->position().toPoint()))
      send(hw, kMsgButtonClick, b, pt);
  }
}

void installHelpKey(QWidget* top, HWIN target) {
  auto* sc = new QShortcut(QKeySequence(Qt::Key_F1), top);
  sc->setContext(Qt::WindowShortcut);
  QObject::connect(sc, &QShortcut::activated, [target] {
    // The shortcut belongs to the top widget and may outlive the target, so the handle is tested
    // each time the key is pressed.
    if (lookup(target)) send(target, kMsgHelp, hostQueryWindowId(target), kHelpSrcKey);
  });
}

void installControlFilter(HWIN control) {
  if (!control->widget) return;
  // One filter serves the control and the inner widgets that exist at this moment; those created
  // later are not watched. It is a child of the control's widget and is deleted with it.
  auto* f = new ControlFilter(control, control->widget);
  control->widget->installEventFilter(f);
  for (QWidget* child : control->widget->findChildren<QWidget*>()) child->installEventFilter(f);
}

// Reads a font written as size, dot, face: "12.Some Face" gives 12 points and the family "Some
// Face". The split is at the first dot, so the face may contain others. A missing part, a
// non-digit in the size, or a size of 0 or above 1000 returns base with ok false.
QFont parseFont(const std::string& font, const QFont& base, bool* ok) {
  *ok = false;
  size_t dot = font.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= font.size()) return base;
  int points = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (font[i] < '0' || font[i] > '9') return base;
    points = points * 10 + (font[i] - '0');
    // Testing after each digit also keeps a long run of digits from overflowing the int.
    if (points > 1000) return base;
  }
  if (points <= 0) return base;
  QFont f(base);
  f.setFamilies({fromQueue(font.c_str() + dot + 1)});
  f.setPointSize(points);
  *ok = true;
  return f;
}

void applyFont(HWIN hw, const std::string& font) {
  if (!hw->widget) return;
  bool ok = false;
  QFont f = parseFont(font, hw->widget->font(), &ok);
  if (!ok) return;
  // The text is stored as it was given, and hostQueryFont returns it in that form.
  hw->font = font;
  hw->widget->setFont(f);
}

// The setting holds the path of the file, and an empty setting turns the record off. The file is
// opened for appending and closed again on each call, so every line is on its way to disk before
// the program goes on.
void appendRecord(const std::string& settingKey, const std::string& line) {
  std::string file = hostSetting(settingKey);
  if (file.empty()) return;
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

std::string describeWindow(HWIN window) {
  HWIN hw = lookup(window);
  if (!hw || hw == desktop()) return "desktop";
  if (hw->kind == Kind::Dialog) return "dialog:" + std::to_string(hw->id);
  // Names beginning with # are internal, and hostRegisterClass refuses them. Such windows are
  // described by their id instead.
  if (!hw->className.empty() && hw->className[0] != '#') return hw->className;
  return "window:" + std::to_string(hw->id);
}

}  // namespace hostwin

// ---- Connection, queue, loop ---------------------------------------------------
namespace {

// Without a display the toolkit ends the process on its own; a program
// that cannot reach one should say so and exit instead.
bool displayReachable() {
  const char* platform = getenv("QT_QPA_PLATFORM");
  // A platform other than xcb or wayland, such as offscreen, needs no display. Comparing prefixes
  // also catches variants like "wayland-egl". For the rest it is enough that a display variable is
  // set; no connection is tried.
  if (platform != nullptr && *platform != 0 && strncmp(platform, "xcb", 3) != 0 &&
      strncmp(platform, "wayland", 7) != 0)
    return true;
  const char* x = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != 0) || (wayland != nullptr && *wayland != 0);
}

}  // namespace

HCONN hostConnect() {
  if (!QCoreApplication::instance() && !displayReachable()) return nullptr;
  ensureApp();
  // The process may already have had a QCoreApplication without widget support. ensureApp leaves
  // it in place, and windows cannot be created on top of it.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return &g_conn;
}

void hostDisconnect(HCONN conn) {
  // The toolkit stays up: windows the program still holds must stay valid.
  (void)conn;
  g_posted.clear();
}

HQUEUE hostCreateQueue(HCONN conn) {
  if (conn != &g_conn) return nullptr;
  queueCodepage();
  return &g_queue;
}

void hostDestroyQueue(HQUEUE queue) {
  if (queue != &g_queue) return;
  g_posted.clear();
  g_helpHooks.clear();
  // A queue made later starts in the process code page again.
  g_queueCodepageSet = false;
}

bool hostSetQueueCodepage(HQUEUE queue, uint32_t codepage) {
  if (queue && queue != &g_queue) return false;
  if (!isUtf8(codepage) && !converterFor(codepage)) return false;
  // Called for its side effect: it marks the code page as set. Otherwise the first later query
  // would overwrite the new value with the process code page.
  queueCodepage();
  g_queue.codepage = codepage;
  return true;
}

uint32_t hostQueryQueueCodepage(HQUEUE queue) {
  if (queue && queue != &g_queue) return 0;
  return queueCodepage();
}

// Waits for the next posted message and returns false when it is the quit message, which is copied
// out and removed like any other. Qt events are handled while waiting, so paint, mouse and focus
// messages reach the procedures directly and are never returned here.
bool hostGetMessage(HCONN conn, QueueMsg* msg) {
  if (!msg) return false;
  (void)conn;
  ensureApp();
  for (;;) {
    // Widgets are deleted before the records are freed. Deleting a widget can unregister further
    // handles, and those are then freed in the same round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    buryLater();
    if (!g_posted.empty()) {
      *msg = g_posted.front();
      g_posted.pop_front();
      return msg->msg != kMsgQuit;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

MsgResult hostDispatchMessage(HCONN conn, const QueueMsg* msg) {
  (void)conn;
  if (!msg || !lookup(msg->window)) return 0;
  return send(msg->window, msg->msg, msg->p1, msg->p2);
}

void hostProcessPending() {
  ensureApp();
  // The number of rounds is fixed, so events that keep producing new events cannot hold the caller
  // here for as long as they go on. A quit message remains in the queue for the main loop.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dispatchPosted();
  }
}

// Runs Qt events until the frame's client has painted once or the time is up. It gives up at once
// if the frame has no live client, is not visible, or if another wait is active, because there is
// room for just one awaited frame.
bool hostAwaitFirstPaint(HWIN frame, uint32_t timeoutMs) {
  HWIN hw = lookup(frame);
  if (!hw || hw->kind != Kind::Frame || !hw->client || !lookup(hw->client)) return false;
  if (hw->client->painted) return true;
  if (!hw->widget || !hw->widget->isVisible() || g_paintLoop != nullptr) return false;
  QEventLoop loop;
  QTimer::singleShot(std::chrono::milliseconds(timeoutMs), &loop, &QEventLoop::quit);
  g_paintAwaited = hw;
  g_paintLoop = &loop;
  loop.exec();
  g_paintLoop = nullptr;
  g_paintAwaited = nullptr;
  // The frame or its client may have been destroyed during the wait, so the answer comes from
  // fresh lookups and not from the way the loop ended.
  return lookup(hw) && lookup(hw->client) && hw->client->painted;
}

bool hostPostMessage(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  // A null window is accepted, since the quit message is posted that way. hostDispatchMessage
  // drops other messages without a window.
  if (window && !lookup(window)) return false;
  g_posted.push_back({window, msg, p1, p2});
  // A loop may be blocked in processEvents waiting for Qt events, and g_posted is unknown to Qt.
  // The wake-up makes it return and look at the queue.
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  return true;
}

MsgResult hostSendMessage(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  return send(window, msg, p1, p2);
}

void hostPostQuit(HCONN conn) {
  (void)conn;
  hostPostMessage(nullptr, kMsgQuit);
}

// ---- Windows --------------------------------------------------------------------
HWIN hostDesktop() { return desktop(); }

bool hostRegisterClass(HCONN conn, const char* className, WindowProc proc, uint32_t classStyle,
                       size_t windowBytes) {
  (void)conn;
  if (!className || !*className || className[0] == '#' || !proc) return false;
  // Registering a name again replaces the entry for windows created later. Existing windows hold
  // their own copies and do not change.
  g_classes[className] = {proc, {classStyle, windowBytes}};
  return true;
}

namespace {

// Creates a window of a registered class, or returns null for an unknown name. It sends no
// kMsgCreate: the callers do that once the links to the frame, or position and stacking, are in
// place.
HWIN makeClient(const std::string& className, QWidget* parentWidget, HWIN parent, HWIN owner,
                uint32_t id) {
  auto it = g_classes.find(className);
  if (it == g_classes.end()) return nullptr;
  auto* w = new ClientWidget(parentWidget);
  HWIN hw = newWindow(parent && parent->kind == Kind::Frame ? Kind::Client : Kind::Window, w,
                      parent, owner, id);
  hw->className = className;
  hw->proc = it->second.first;
  hw->ownProc = it->second.first;
  hw->classStyle = it->second.second.first;
  hw->data.assign(it->second.second.second, 0);
  return hw;
}

}  // namespace

HWIN hostCreateFrame(HWIN parent, uint32_t style, uint32_t frameFlags, const char* clientClass,
                     const char* title, uint32_t clientStyle, HMODULE module, uint32_t resId,
                     HWIN* client) {
  if (client) *client = nullptr;
  if (hostFault(FaultPoint::CreateFrame)) return nullptr;
  ensureApp();
  // The class and the menu resource are checked before any widget exists, so these failures leave
  // nothing to clean up.
  if (clientClass && *clientClass && !g_classes.count(clientClass)) return nullptr;
  std::shared_ptr<const ResModule> res;
  if (frameFlags & (kFrameMenu | kFrameIcon)) {
    res = resources(module);
    if (!res) return nullptr;
    if ((frameFlags & kFrameMenu) && !res->menus.count(resId)) return nullptr;
  }
  bool top = true;
  QWidget* qp = qtParent(parent, nullptr, &top);
  auto* fw = new FrameWidget(qp);
  Qt::WindowFlags wf = Qt::Window;
  if (frameFlags & kFrameTitleBar) wf |= Qt::WindowTitleHint;
  if (frameFlags & kFrameSysMenu) wf |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frameFlags & kFrameMinButton) wf |= Qt::WindowMinimizeButtonHint;
  if (frameFlags & kFrameMaxButton) wf |= Qt::WindowMaximizeButtonHint;
  if (!(frameFlags & kFrameSizeBorder)) wf |= Qt::MSWindowsFixedSizeDialogHint;
  fw->setWindowFlags(wf);
  HWIN frame = newWindow(Kind::Frame, fw, top ? nullptr : parent, nullptr, 0);
  frame->className = "#frame";
  if (title) fw->setWindowTitle(fromQueue(title));
  if (frameFlags & kFrameMenu) {
    auto* bar = new QMenuBar(fw);
    for (const ResMenuItem& sub : res->menus.at(resId)) {
      if (sub.type == ResMenuItem::Submenu) {
        QMenu* m = bar->addMenu(mnemonicToQt(QString::fromStdString(sub.text)));
        // Read out with the accelerators as the menu shows them.
        setAccessibleRole(m, QAccessible::PopupMenu);
        fillMenu(m, sub.items, frame);
      } else if (sub.type == ResMenuItem::Item) {
        QMenu tmp;
        fillMenu(&tmp, {sub}, frame);
        for (QAction* a : tmp.actions()) {
          // A top-level item is built in a temporary menu and then handed to the bar. Actions
          // still owned by the temporary menu would be deleted with it at the end of this block.
          a->setParent(bar);
          bar->addAction(a);
        }
      }
    }
    fw->setMenuBar(bar);
  }
  if (frameFlags & kFrameIcon) {
    bool ok = false;
    QPixmap pm = loadPointerPixmap(module, resId, &ok);
    if (ok) fw->setWindowIcon(QIcon(pm));
  }
  if (frameFlags & kFrameShellPosition) {
    WinPos p{};
    hostQueryTaskPosition(&p);
    fw->setGeometry(p.x, p.y, p.cx, p.cy);
  }
  if (clientClass && *clientClass) {
    HWIN c = makeClient(clientClass, fw, frame, frame, 0);
    // Both links are made before kMsgCreate, so the client's procedure can already reach its frame
    // through hostQueryWindow.
    c->frame = frame;
    frame->client = c;
    fw->setCentralWidget(c->widget);
    installHelpKey(fw, c);
    if (clientStyle & kStyleDisabled) c->widget->setEnabled(false);
    // A nonzero result vetoes the creation. The whole frame is destroyed and the caller gets null.
    if (send(c, kMsgCreate, 0, 0) != 0) {
      hostDestroyWindow(frame);
      return nullptr;
    }
    if (client) *client = c;
  } else {
    installHelpKey(fw, frame);
  }
  // The client may also have destroyed the frame itself while it answered 0.
  if (!lookup(frame)) return nullptr;
  if (style & kStyleVisible) fw->show();
  return frame;
}

// Creates a frame, a window of a registered class or a built-in control, tried in that order, so a
// registered class hides a control of the same name. Unknown names, a dead parent and a failed
// create message all give null.
HWIN hostCreateWindow(HWIN parent, const char* className, const char* text, uint32_t style, int x,
                      int y, int cx, int cy, HWIN owner, HWIN behind, uint32_t id,
                      void* createData) {
  if (hostFault(FaultPoint::CreateWindow)) return nullptr;
  if (!className) return nullptr;
  ensureApp();
  if (parent && !lookup(parent)) return nullptr;
  std::string cls(className);
  if (cls == kClassContainer && hostFault(FaultPoint::CreateContainer)) return nullptr;
  bool top = false;
  QWidget* qp = qtParent(parent, owner, &top);
  HWIN hw = nullptr;
  if (cls == kClassFrame) {
    auto* fw = new FrameWidget(qp);
    fw->setWindowFlags(Qt::Window);
    hw = newWindow(Kind::Frame, fw, top ? nullptr : parent, owner, id);
    hw->className = cls;
    if (text) fw->setWindowTitle(fromQueue(text));
  } else if (g_classes.count(cls)) {
    hw = makeClient(cls, qp, top ? nullptr : parent, owner, id);
    if (top) hw->widget->setWindowFlags(Qt::Window);
  } else {
    Ctl kind = Ctl::None;
    if (cls == kClassContainer) kind = Ctl::Container;
    else if (cls == kClassStatic) kind = Ctl::Static;
    else if (cls == kClassEntry) kind = Ctl::Entry;
    else if (cls == kClassButton) kind = Ctl::Button;
    else if (cls == kClassListBox) kind = Ctl::ListBox;
    if (kind == Ctl::None) return nullptr;
    // The record comes before the widget because the functions that build the widget take the
    // handle. Without an explicit owner the parent becomes the owner, and notify sends to it.
    hw = newWindow(Kind::Control, nullptr, top ? nullptr : parent, owner ? owner : parent, id);
    hw->className = cls;
    QWidget* w = kind == Ctl::Container
                     ? makeContainer(hw, qp)
                     : makeControl(hw, kind, qp, text ? fromQueue(text) : QString(), {});
    if (!w) {
      unregister(hw);
      return nullptr;
    }
    attachWidget(hw, w);
    installControlFilter(hw);
    if (kind == Ctl::Container) nameByWindowTitle(w, "Locales");
    // A client area holding a control hands the focus on to it, so that a
    // window starts with the focus where the keys work.
    if (HWIN p = lookup(parent); p && p != desktop() && p->widget &&
                                 (p->kind == Kind::Client || p->kind == Kind::Window) &&
                                 !p->widget->focusProxy() && w->focusPolicy() != Qt::NoFocus) {
      p->widget->setFocusProxy(w);
      p->widget->setFocusPolicy(Qt::NoFocus);
      if (!w->window()->focusWidget()) w->setFocus(Qt::OtherFocusReason);
    }
  }
  hw->widget->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
  if (style & kStyleDisabled) hw->widget->setEnabled(false);
  if (behind == kPlaceBottom) hw->widget->lower();
  else if (behind == kPlaceTop) hw->widget->raise();
  else if (HWIN b = lookup(behind); b && b->widget && b != desktop()) hw->widget->stackUnder(b->widget);
  // Only windows with a registered procedure get a create message. Position, state and stacking
  // are already set, so the procedure sees their final values.
  if (hw->kind == Kind::Window || hw->kind == Kind::Client) {
    if (send(hw, kMsgCreate, reinterpret_cast<MsgParam>(createData), 0) != 0) {
      hostDestroyWindow(hw);
      return nullptr;
    }
    if (!lookup(hw)) return nullptr;
  }
  // The explicit hide matters for children: Qt shows a child together with its parent unless it
  // has been hidden on purpose.
  if (style & kStyleVisible) hw->widget->show();
  else hw->widget->hide();
  return hw;
}

// Destroys a window and all windows below it, in two passes. For a frame F with client C and
// control K, the order is F, C, K for kMsgDestroy and K, C, F for unregistering, so each procedure
// still finds its parents and children registered when it hears of the end, unless a handler has
// destroyed them already.
bool hostDestroyWindow(HWIN window) {
  HWIN hw = lookup(window);
  if (!hw || hw == desktop()) return false;
  // The window hears of it first, then its children.
  std::vector<HWIN> order{hw};
  for (size_t i = 0; i < order.size(); ++i)
    for (HWIN c : order[i]->children) order.push_back(c);
  for (HWIN w : order)
    if (lookup(w)) send(w, kMsgDestroy, 0, 0);
  // Copied first, because unregister gives up the record while the widget still has to be hidden
  // and deleted.
  QPointer<QWidget> widget = hw->widget;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!lookup(*it)) continue;
    if ((*it)->cnr) cnrDestroy(*it);
    if ((*it)->menu) (*it)->menu->deleteLater();
    unregister(*it);
  }
  if (widget) {
    widget->hide();
    // Deferred, since the call may come from an event handler of this very widget. Its child
    // widgets are deleted with it.
    widget->deleteLater();
  }
  return true;
}

bool hostIsWindow(HWIN window) { return lookup(window) != nullptr; }

// Applies the parts chosen by flags in a fixed order: state, position, size, stacking, visibility,
// activation. With both show and hide set, hide comes last and wins.
bool hostSetWindowPos(HWIN window, HWIN behind, int x, int y, int cx, int cy, uint32_t flags) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return false;
  QWidget* w = hw->widget;
  if (flags & kPosRestore) w->showNormal();
  if (flags & kPosMinimize) w->showMinimized();
  if (flags & kPosMaximize) w->showMaximized();
  if (flags & kPosMove) w->move(x, y);
  if (flags & kPosSize) w->resize(std::max(0, cx), std::max(0, cy));
  if (flags & kPosZOrder) {
    if (behind == kPlaceBottom) w->lower();
    else if (behind == kPlaceTop || !lookup(behind)) w->raise();
    else if (lookup(behind)->widget) w->stackUnder(lookup(behind)->widget);
  }
  if (flags & kPosShow) w->show();
  if (flags & kPosHide) w->hide();
  if (flags & kPosActivate) {
    w->window()->raise();
    w->window()->activateWindow();
  }
  return true;
}

bool hostQueryWindowPos(HWIN window, WinPos* pos) {
  HWIN hw = lookup(window);
  if (!pos) return false;
  if (hw == desktop()) {
    ensureApp();
    QRect r = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                               : QRect(0, 0, 1024, 768);
    *pos = {r.x(), r.y(), r.width(), r.height()};
    return true;
  }
  if (!hw || !hw->widget) return false;
  QRect g = hw->widget->geometry();
  *pos = {g.x(), g.y(), g.width(), g.height()};
  return true;
}

bool hostIsMinimized(HWIN window) {
  HWIN hw = lookup(window);
  return hw && hw->widget && hw->widget->isMinimized();
}

// Suggests a place for a new main window, each call one step further down and right. With 1920 by
// 1080 available there are 1080 / 3 / 24 = 15 places, offset by 24 to 360 pixels, and the size is
// 1280 by 720, so even the last place ends at the lower edge: 360 + 720 = 1080.
bool hostQueryTaskPosition(WinPos* pos) {
  if (!pos) return false;
  ensureApp();
  QRect r = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                             : QRect(0, 0, 1024, 768);
  int step = 24;
  // At least one place, as a screen side under 72 pixels would give 0 and the remainder below
  // would divide by it.
  int places = std::max(1, std::min(r.width(), r.height()) / 3 / step);
  int n = g_taskCascade++ % places;
  pos->x = r.x() + step * (n + 1);
  pos->y = r.y() + step * (n + 1);
  pos->cx = r.width() * 2 / 3;
  pos->cy = r.height() * 2 / 3;
  return true;
}

bool hostShowWindow(HWIN window, bool show) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return false;
  hw->widget->setVisible(show);
  return true;
}

bool hostIsWindowVisible(HWIN window) {
  HWIN hw = lookup(window);
  return hw && hw->widget && hw->widget->isVisible();
}

bool hostEnableWindow(HWIN window, bool enable) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return false;
  hw->widget->setEnabled(enable);
  return true;
}

bool hostIsWindowEnabled(HWIN window) {
  HWIN hw = lookup(window);
  return hw && hw->widget && hw->widget->isEnabled();
}

bool hostSetFocus(HWIN window) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return false;
  if (hw->widget->isWindow()) {
    hw->widget->activateWindow();
    // A window gives the focus back to the child that had it last, and takes it itself only when
    // there is none.
    QWidget* f = hw->widget->focusWidget();
    (f ? f : hw->widget.data())->setFocus(Qt::OtherFocusReason);
  } else {
    hw->widget->window()->activateWindow();
    hw->widget->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

// The focus can be in an inner widget of a control, which has no handle. The nearest ancestor with
// one stands for it.
static HWIN registeredAncestor(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (HWIN hw = handleOf(w)) return hw;
  return nullptr;
}

HWIN hostQueryFocus() { return registeredAncestor(QApplication::focusWidget()); }
HWIN hostQueryActiveWindow() { return registeredAncestor(QApplication::activeWindow()); }

bool hostInvalidate(HWIN window) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return false;
  hw->widget->update();
  return true;
}

bool hostSetWindowText(HWIN window, const char* text) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return false;
  QString t = fromQueue(text ? text : "");
  if (hw->kind == Kind::Control) return setControlText(hw, t);
  hw->widget->setWindowTitle(t);
  return true;
}

size_t hostQueryWindowText(HWIN window, char* buffer, size_t size) {
  HWIN hw = lookup(window);
  // Emptied first, so the caller finds a valid string even when the handle is dead.
  if (buffer && size) buffer[0] = '\0';
  if (!hw || !hw->widget) return 0;
  QString t = hw->kind == Kind::Control ? controlText(hw) : hw->widget->windowTitle();
  return toQueueBuffer(t, buffer, size);
}

// Counts bytes in the queue's code page without the terminator. A buffer for hostQueryWindowText
// needs one byte more to hold the whole text.
size_t hostQueryWindowTextLength(HWIN window) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return 0;
  return toQueue(hw->kind == Kind::Control ? controlText(hw) : hw->widget->windowTitle()).size();
}

HWIN hostQueryWindow(HWIN window, uint32_t relation) {
  HWIN hw = lookup(window);
  if (!hw || hw == desktop()) return nullptr;
  switch (relation) {
    // A top-level window is stored without a parent and reports the desktop.
    case kQwParent: return hw->parent ? lookup(hw->parent) : desktop();
    case kQwOwner: return lookup(hw->owner);
    case kQwFrame: return hw->kind == Kind::Frame ? hw : lookup(hw->frame);
    case kQwClient: return lookup(hw->client);
    case kQwFirstChild: return hw->children.empty() ? nullptr : hw->children.front();
    // Siblings come in the order they were created; changes of the stacking order do not show
    // here.
    case kQwNext: {
      HWIN p = lookup(hw->parent);
      if (!p) return nullptr;
      auto it = std::find(p->children.begin(), p->children.end(), hw);
      return it == p->children.end() || ++it == p->children.end() ? nullptr : *it;
    }
    default: return nullptr;
  }
}

HWIN hostWindowFromId(HWIN parent, uint32_t id) {
  HWIN hw = lookup(parent);
  if (!hw) return nullptr;
  for (HWIN c : hw->children)
    if (c->id == id) return c;
  return nullptr;
}

uint32_t hostQueryWindowId(HWIN window) {
  HWIN hw = lookup(window);
  return hw ? hw->id : 0;
}

// The block was zeroed at creation and is never resized, so the address stays the same until the
// record is freed. A class registered with 0 bytes gives null.
void* hostWindowData(HWIN window) {
  HWIN hw = lookup(window);
  return hw && !hw->data.empty() ? hw->data.data() : nullptr;
}

void hostSetWindowPtr(HWIN window, void* ptr) {
  if (HWIN hw = lookup(window)) hw->userPtr = ptr;
}

void* hostQueryWindowPtr(HWIN window) {
  HWIN hw = lookup(window);
  return hw ? hw->userPtr : nullptr;
}

MsgResult hostDefWindowProc(HWIN window, uint32_t msg, MsgParam p1, MsgParam p2) {
  (void)p1;
  (void)p2;
  HWIN hw = lookup(window);
  if (!hw) return 0;
  switch (msg) {
    case kMsgClose:
      // Closing a main window ends the loop; a control has nothing to close.
      if (hw->kind != Kind::Control && hw->kind != Kind::Menu) hostPostQuit(&g_conn);
      return 0;
    default:
      return 0;
  }
}

// Default handling for dialogs: any command ends the dialog with the command's id as result, and
// closing it counts as Cancel. A dialog that should stay open has to keep the message from getting
// here.
MsgResult hostDefDialogProc(HWIN dialog, uint32_t msg, MsgParam p1, MsgParam p2) {
  HWIN hw = lookup(dialog);
  if (!hw) return 0;
  switch (msg) {
    case kMsgCommand:
      hostDismissDialog(hw, p1);
      return 0;
    case kMsgClose:
      hostDismissDialog(hw, kDidCancel);
      return 0;
    case kMsgInitDialog:
      return 0;
    case kMsgHelp:
      // F1 does what the dialog's Help button does.
      pressHelpButton(hw);
      return 0;
    default:
      (void)p2;
      return 0;
  }
}

// Puts proc in front and returns the procedure it replaced, which proc must call for messages it
// does not handle. Passing the returned value back in later removes the subclass; for a control
// that restores controlProc, and ControlFilter then leaves the mouse to Qt again.
WindowProc hostSubclassWindow(HWIN window, WindowProc proc) {
  HWIN hw = lookup(window);
  if (!hw || hw == desktop() || !proc) return nullptr;
  WindowProc prev = hw->proc;
  // A window without its own procedure yields the default that send would have used, so the caller
  // always has something to chain to.
  if (!prev) prev = hw->kind == Kind::Dialog ? hostDefDialogProc : hostDefWindowProc;
  hw->proc = proc;
  return prev;
}

int hostSystemMetric(uint32_t which) {
  ensureApp();
  QStyle* st = QApplication::style();
  QScreen* scr = QGuiApplication::primaryScreen();
  switch (which) {
    case kMetricScreenWidth: return scr ? scr->geometry().width() : 0;
    case kMetricScreenHeight: return scr ? scr->geometry().height() : 0;
    case kMetricVScrollWidth:
    case kMetricHScrollHeight: return st ? st->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case kMetricTitleBarHeight: return st ? st->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    case kMetricMenuHeight: {
      // Measured on a throwaway menu bar, so the height follows the current style and font.
      QMenuBar bar;
      return bar.sizeHint().height();
    }
    default: return 0;
  }
}

bool hostQueryPointerPos(int* x, int* y) {
  if (!x || !y) return false;
  ensureApp();
  QPoint p = QCursor::pos();
  *x = p.x();
  *y = p.y();
  return true;
}

// Maps through screen coordinates, which are also the desktop's own. A point (5, 5) in a window at
// (100, 50) is (105, 55) on the screen and (65, 15) in a window at (40, 40).
bool hostMapPoint(HWIN from, HWIN to, int* x, int* y) {
  if (!x || !y) return false;
  HWIN f = lookup(from), t = lookup(to);
  if (!f || !t) return false;
  QPoint p(*x, *y);
  if (f != desktop()) {
    if (!f->widget) return false;
    p = f->widget->mapToGlobal(p);
  }
  if (t != desktop()) {
    if (!t->widget) return false;
    p = t->widget->mapFromGlobal(p);
  }
  *x = p.x();
  *y = p.y();
  return true;
}

// ---- Painting and fonts ----------------------------------------------------------
HPS hostBeginPaint(HWIN window, WinRect* area) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return nullptr;
  auto* ps = new HostPresentation;
  ps->window = hw;
  if (g_paintWidget == hw->widget.data()) {
    ps->painter = new QPainter(hw->widget);
    ps->area = g_paintRect;
  } else {
    // Outside painting: ask for a repaint, nothing to draw on now.
    hw->widget->update();
    ps->area = hw->widget->rect();
  }
  if (area) *area = {ps->area.x(), ps->area.y(), ps->area.width(), ps->area.height()};
  return ps;
}

bool hostFillRect(HPS ps, const WinRect* rect, uint32_t color) {
  // There is no painter when the presentation was opened outside a paint pass or by hostGetPS; the
  // fill then reports false and draws nothing.
  if (!ps || !ps->painter || !rect) return false;
  ps->painter->fillRect(QRect(rect->x, rect->y, rect->cx, rect->cy), QColor::fromRgb(color));
  return true;
}

void hostEndPaint(HPS ps) {
  if (!ps) return;
  delete ps->painter;
  delete ps;
}

// A presentation for queries such as font metrics. It gets no painter and, unlike hostBeginPaint,
// asks for no repaint.
HPS hostGetPS(HWIN window) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget) return nullptr;
  auto* ps = new HostPresentation;
  ps->window = hw;
  ps->area = hw->widget->rect();
  return ps;
}

void hostReleasePS(HPS ps) { hostEndPaint(ps); }

HWIN hostPSWindow(HPS ps) { return ps ? lookup(ps->window) : nullptr; }

bool hostQueryFontMetrics(HPS ps, FontMetrics* metrics) {
  if (!ps || !metrics) return false;
  HWIN hw = lookup(ps->window);
  if (!hw || !hw->widget) return false;
  const QFont& font = hw->widget->font();
  QFontInfo fi(font);
  // Nominal: the size asked for, not the size the matched face rounds to.
  qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : fi.pointSizeF();
  // In tenths of a point, rounded: 10.5 points gives 105, and 9.75 gives 98.
  metrics->nominalPointSize = static_cast<int>(points * 10 + 0.5);
  toQueueBuffer(fi.family(), metrics->faceName, sizeof metrics->faceName);
  uint32_t s = 0;
  // The scripts are those of the face Qt matched, which may differ from the face that was asked
  // for.
  for (QFontDatabase::WritingSystem ws : QFontDatabase::writingSystems(fi.family())) {
    switch (ws) {
      case QFontDatabase::Latin: s |= kFontLatin; break;
      case QFontDatabase::Greek: s |= kFontGreek; break;
      case QFontDatabase::Cyrillic: s |= kFontCyrillic; break;
      case QFontDatabase::Hebrew: s |= kFontHebrew; break;
      case QFontDatabase::Arabic: s |= kFontArabic; break;
      case QFontDatabase::Thai: s |= kFontThai; break;
      case QFontDatabase::Japanese: s |= kFontJapanese; break;
      case QFontDatabase::Korean: s |= kFontKorean; break;
      case QFontDatabase::SimplifiedChinese: s |= kFontSimplifiedChinese; break;
      case QFontDatabase::TraditionalChinese: s |= kFontTraditionalChinese; break;
      default: break;
    }
  }
  metrics->scripts = s;
  return true;
}

bool hostSetFont(HWIN window, const char* font) {
  HWIN hw = lookup(window);
  if (!hw || !hw->widget || !font) return false;
  bool ok = false;
  // Parsed once just for the verdict, because applyFont returns nothing and ignores a bad string.
  parseFont(font, hw->widget->font(), &ok);
  if (!ok) return false;
  applyFont(hw, font);
  return true;
}

size_t hostQueryFont(HWIN window, char* buffer, size_t size) {
  HWIN hw = lookup(window);
  if (buffer && size) buffer[0] = '\0';
  if (!hw || hw->font.empty() || !buffer || !size) return 0;
  size_t n = std::min(size - 1, hw->font.size());
  memcpy(buffer, hw->font.data(), n);
  buffer[n] = '\0';
  return n;
}

// ---- Timers -------------------------------------------------------------------------
bool hostStartTimer(HCONN conn, HWIN window, uint32_t id, uint32_t periodMs) {
  (void)conn;
  HWIN hw = lookup(window);
  if (!hw || hw == desktop() || !hw->widget) return false;
  // Creates an empty entry for a new id and finds the existing one otherwise. Starting an id again
  // restarts its timer with the new period instead of adding a second one.
  QPointer<QTimer>& t = hw->timers[id];
  if (!t) {
    t = new QTimer(hw->widget);
    QObject::connect(t, &QTimer::timeout, [hw, id] {
      if (lookup(hw)) send(hw, kMsgTimer, static_cast<MsgParam>(id), 0);
    });
  }
  // The timer takes an int, so longer periods are cut to the largest one. It repeats until
  // hostStopTimer or the end of the window.
  t->start(static_cast<int>(std::min<uint32_t>(periodMs, 0x7FFFFFFF)));
  return true;
}

bool hostStopTimer(HCONN conn, HWIN window, uint32_t id) {
  (void)conn;
  HWIN hw = lookup(window);
  if (!hw) return false;
  auto it = hw->timers.find(id);
  if (it == hw->timers.end() || !it->second) return false;
  // The timer object is kept in the map for the next start, so stopping one that is already
  // stopped also returns true.
  it->second->stop();
  return true;
}

// ---- Help hook -------------------------------------------------------------------------
bool hostSetHelpHook(HQUEUE queue, HelpHook hook) {
  if ((queue && queue != &g_queue) || !hook) return false;
  // A hook installed twice is listed and called twice, and each release removes one entry.
  g_helpHooks.push_back(hook);
  return true;
}

bool hostReleaseHelpHook(HQUEUE queue, HelpHook hook) {
  if (queue && queue != &g_queue) return false;
  auto it = std::find(g_helpHooks.begin(), g_helpHooks.end(), hook);
  if (it == g_helpHooks.end()) return false;
  g_helpHooks.erase(it);
  return true;
}

int hostCallHelpHook(int32_t mode, int32_t topic, int32_t subtopic, const WinRect* position) {
  // The newest hook is asked first, and the first one to return nonzero ends the search. The copy
  // lets a hook install or release hooks while it runs; such changes take effect from the next
  // call.
  std::vector<HelpHook> hooks(g_helpHooks.rbegin(), g_helpHooks.rend());
  for (HelpHook h : hooks)
    if (h(&g_conn, mode, topic, subtopic, position)) return 1;
  return 0;
}
