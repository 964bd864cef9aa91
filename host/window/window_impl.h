// Inside the window system: the handle records behind HWIN and the helpers
// that the window*.cpp files share. Not for the program.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/window/window.h"
#include "host/window/window_qt.h"

class QMenu;
class QMouseEvent;
class QButtonGroup;
class QPainter;

namespace hostwin {

enum : uint32_t { kAnchorRight = 1, kAnchorBottom = 2 };
enum class Ctl {
  None, Static, Entry, Mle, Combo, ListBox, Spin, Check, Radio, Button, Group, Notebook, Icon,
  Container
};

struct NotebookPage {
  PageId id;
  uint32_t style;
  QString tab;
  QString status;
  HWIN window = nullptr;
};

struct CnrState;

}  // namespace hostwin

struct HostWindow {
  uint32_t magic = 0x57494e44;
  hostwin::Kind kind = hostwin::Kind::Window;
  hostwin::Ctl ctl = hostwin::Ctl::None;
  QPointer<QWidget> widget;
  QPointer<QMenu> menu;
  HWIN parent = nullptr;
  HWIN owner = nullptr;
  HWIN frame = nullptr;   // client: its frame
  HWIN client = nullptr;  // frame: its client
  std::vector<HWIN> children;
  uint32_t id = 0;
  std::string className;
  uint32_t classStyle = 0;
  WindowProc proc = nullptr;      // first of the subclass chain
  WindowProc ownProc = nullptr;   // the class's or dialog's procedure
  std::vector<unsigned char> data;
  void* userPtr = nullptr;
  std::string font;
  std::map<uint32_t, QPointer<QTimer>> timers;
  // dialogs
  bool modal = false;
  bool dismissed = false;
  MsgResult result = 0;
  bool hiddenTemplate = false;
  // controls
  bool mnemonic = false;       // texts use ~ for the mnemonic
  QPointer<QWidget> labelled;  // static: the control whose accessible name it gives
  size_t textLimit = 0;        // mle: most characters
  QStringList spinTexts;       // spin over a text array
  // list, combo: the order its entries are known to be in (1 ascending, -1
  // descending, 0 not known), valid for that generation of the settings
  int listOrder = 0;
  unsigned listOrderGeneration = 0;
  bool spinArray = false;
  uint32_t alignment = kAlignLeft;
  uint32_t bidiAttr = kBidiAttrDefault;  // entry fields: kBidiAttr*
  QButtonGroup* radioGroup = nullptr;
  // dialog controls: the edges of the dialog the control keeps its distance
  // from when the dialog is resized (kAnchor*), and where the template put it
  uint32_t anchor = 0;
  QRect templateRect;
  // notebook
  std::vector<hostwin::NotebookPage> pages;
  PageId nextPage = 1;
  bool turningSent = false;
  int tabSize[4][2] = {};
  // container
  hostwin::CnrState* cnr = nullptr;
  // client
  bool painted = false;
};

struct HostPointer {
  QPixmap pixmap;
  QIcon icon;
};

struct HostPresentation {
  HWIN window = nullptr;
  QPainter* painter = nullptr;
  QRect area;
};

namespace hostwin {

// Handles.
HWIN handleOf(const QWidget* widget);
void attachWidget(HWIN hw, QWidget* widget);
// The Qt parent for a new window under parent (nullptr for the desktop).
QWidget* qtParent(HWIN parent, HWIN owner, bool* topLevel);

// Messages to a window through its subclass chain.
MsgResult send(HWIN window, uint32_t msg, MsgParam p1 = 0, MsgParam p2 = 0);
// A control notification to the control's owner.
void notify(HWIN control, uint16_t code, MsgParam p2);
void postCommand(HWIN window, uint32_t id, uint32_t source);
// Dispatches posted messages; false when a quit is waiting.
void dispatchPosted();
// Runs events until *done.
void runUntil(const bool* done, HWIN dialog);
// The application style (window_style.cpp).
void installStyle();

// Toolkit events to window messages (clients and dialogs).
void paintWindow(QWidget* widget, HWIN hw, const QRect& area);
void sendMouse(HWIN hw, QMouseEvent* e, bool press);
void sendResize(HWIN hw, const QSize& oldSize, const QSize& newSize);
void installHelpKey(QWidget* top, HWIN target);

// Accessibility and keyboard (window_a11y.cpp).
// The accessibility factory and the keyboard's context-menu keys (Menu,
// Shift+F10) for every control; once, when the application is made.
void installAccessibility();
// A control without a label is named by its window's title, kept up to date;
// fallback when the window has none.
void nameByWindowTitle(QWidget* control, const char* fallback);
// A control is named by a label's text, mnemonic marker removed.
void setLabelName(QWidget* control, const QString& labelText, bool mnemonic);
// Dialogs: the default processing of a help request presses the dialog's help
// button (window_dialog.cpp); false when it has none.
bool pressHelpButton(HWIN dialog);

// Makes the module's translations the ones in force (window_res.cpp).
struct ResModule;
void useTranslations(const std::shared_ptr<const ResModule>& module);
// Puts them into the application once it is made.
void installTranslations();

// Text between the queue's code page and the widgets.
uint32_t queueCodepage();
QString fromQueue(const char* text, size_t length);
std::string toQueue(const QString& text);
// At most size bytes with the NUL, cut at a character; returns the length.
size_t toQueueBuffer(const QString& text, char* buffer, size_t size);
// The widget form of a program text (bidi marks when the toolkit does not
// lay out bidirectional text) and back.
QString toWidgetText(const QString& text);
QString fromWidgetText(const QString& text);
bool bidiLayout();
// An entry field's text with its bidirectional attributes (window_bidi.cpp):
// stored order when the toolkit lays out nothing or the field asks for it.
bool storedOrder(HWIN entry);
QString toEntryText(HWIN entry, const QString& text);
QString fromEntryText(HWIN entry, const QString& text);
// Adds the attribute entry points to the platform's "VXBIDI" module.
void registerBidiEntries();
// ~ mnemonics to the toolkit's & and back.
QString mnemonicToQt(const QString& text);
QString mnemonicFromQt(const QString& text);

// Controls.
QWidget* makeControl(HWIN hw, Ctl kind, QWidget* parent, const QString& text,
                     const std::map<std::string, std::string>& options);
QString controlText(HWIN control);
bool setControlText(HWIN control, const QString& text);
void installControlFilter(HWIN control);
void applyFont(HWIN hw, const std::string& font);
QFont parseFont(const std::string& font, const QFont& base, bool* ok);

// Containers.
void cnrDestroy(HWIN container);
QWidget* makeContainer(HWIN hw, QWidget* parent);

// Resources.
struct ResControl {
  std::string kind;
  uint32_t id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string text;
  std::map<std::string, std::string> options;
};
struct ResDialog {
  std::string title;
  int cx = 200, cy = 100;
  std::string font;
  bool hidden = false;
  std::vector<ResControl> controls;
};
struct ResMenuItem {
  enum Type { Item, Separator, Submenu } type = Item;
  uint32_t id = 0;
  std::string text;
  std::string accel;
  std::vector<ResMenuItem> items;
};
struct ResModule {
  std::string dir;
  std::map<uint32_t, std::string> strings;
  std::map<uint32_t, std::vector<std::string>> lists;
  std::map<uint32_t, std::vector<ResMenuItem>> menus;
  std::map<uint32_t, std::string> pointers;
  // [translations]: (context, English text) -> text in this language.
  std::map<std::pair<std::string, std::string>, std::string> translations;
  // The lines of each dialog, read into a ResDialog when it is first loaded.
  std::map<uint32_t, std::string> dialogLines;
  mutable std::map<uint32_t, ResDialog> dialogs;
};
std::shared_ptr<const ResModule> parseResources(const std::string& text, const std::string& dir);
std::shared_ptr<const ResModule> resources(HMODULE module);
// The dialog of that id, or nullptr.
const ResDialog* findDialog(const ResModule& module, uint32_t id);
// A menu built from a resource; commands go to target.
void fillMenu(QMenu* menu, const std::vector<ResMenuItem>& items, HWIN target);
QPixmap loadPointerPixmap(HMODULE module, uint32_t id, bool* ok);

// Settings file lines for tests: what a window is.
std::string describeWindow(HWIN window);

}  // namespace hostwin
