// The help manager: the help library, help instances and the help window.
#include <QAccessible>
#include <QAction>
#include <QShortcut>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/kernel/fault.h"
#include "host/help/help.h"
#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/window/window_qt.h"

using namespace hostwin;

namespace {

// Title and keywords are plain text that pageHtml escapes. The body is already HTML and goes into
// the page as it stands.
struct Panel {
  QString title;
  QStringList keywords;
  QString body;
};

// The using panel has no number in the library text, so it is held apart from the numbered panels.
// hasUsing is needed because an empty usingPanel looks the same as an absent one.
struct Library {
  QString title;
  std::map<uint32_t, Panel> panels;
  bool hasUsing = false;
  Panel usingPanel;
};

// One quoted text after the keyword, with \" \\ \n \t.
QString quotedText(const std::string& line) {
  size_t q = line.find('"');
  // A line without a quote gives a null string. A missing closing quote is no error: the text then
  // runs to the end of the line.
  if (q == std::string::npos) return {};
  std::string out;
  for (size_t i = q + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') break;
    // A backslash that ends the line has nothing to escape and is kept as a plain character.
    if (c == '\\' && i + 1 < line.size()) {
      char e = line[++i];
      // Characters other than n and t stand for themselves, so an escaped quote is added here and
      // never reaches the test that ends the text.
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    } else {
      out += c;
    }
  }
  return QString::fromStdString(out);
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  // The last search cannot fail, since b has already found a character to keep. For "  ab " b is 2
  // and the last match is 3, so the length is 3 - 2 + 1 = 2.
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Reads line by line, with the latest header deciding where the following lines go. cur points
// into lib; std::map keeps its elements in place on insertion, so the pointer stays valid as
// panels are added. The result tells only that an index or panel header was seen, not that a panel
// was stored.
bool parseLibrary(const std::string& text, Library* lib) {
  std::istringstream in(text);
  std::string raw;
  Panel* cur = nullptr;
  bool inIndex = false, inBody = false, any = false;
  std::string body;
  while (std::getline(in, raw)) {
    // Body lines are taken untrimmed and before the comment and header tests, so lines starting
    // with # or [ belong to the body. Only a line that is just "end" closes it.
    if (inBody) {
      if (trim(raw) == "end") {
        cur->body = QString::fromStdString(body);
        inBody = false;
        body.clear();
      } else {
        body += raw + "\n";
      }
      continue;
    }
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Without this reset, the lines under an unknown header or a refused panel id would
      // overwrite the panel before it.
      cur = nullptr;
      inIndex = false;
      // Takes the text between the brackets: in "[panel 12]" the closing one is at 9, so 8
      // characters from position 1 give "panel 12". Without a closing bracket the rest of the line
      // is used.
      std::string h = trim(line.substr(1, line.find(']') == std::string::npos ? std::string::npos
                                                                               : line.find(']') - 1));
      if (h == "index") {
        inIndex = true;
        any = true;
      } else if (h.rfind("panel", 0) == 0) {
        std::string id = trim(h.substr(5));
        if (id == "using") {
          lib->hasUsing = true;
          cur = &lib->usingPanel;
        } else if (!id.empty() && id.size() < 10 &&
                   std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          // At most nine digits get here, so the largest id is 999999999, which fits 32 bits and
          // cannot make stoul throw. A repeated id continues the same panel: a later title or body
          // replaces the earlier one, while keywords add up.
          cur = &lib->panels[static_cast<uint32_t>(std::stoul(id))];
        }
        any = true;
      }
      continue;
    }
    std::string word = line.substr(0, line.find_first_of(" \t"));
    if (inIndex && word == "title") lib->title = quotedText(line);
    if (!cur) continue;
    if (word == "title") {
      cur->title = quotedText(line);
    } else if (word == "keywords") {
      // "print; ;save" gives two keywords, since blank pieces are dropped.
      for (const QString& k : quotedText(line).split(u';', Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty()) cur->keywords << k.trimmed();
    } else if (word == "body") {
      inBody = true;
      body.clear();
    }
  }
  // A body still open at the end of the text is kept as if "end" had followed.
  if (inBody && cur) cur->body = QString::fromStdString(body);
  return any;
}

// Whether parseLibrary would find an index or a panel: the first such
// header decides, and no panel body can come before it.
bool hasSection(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    std::string line = trim(raw);
    if (line.empty() || line[0] != '[') continue;
    std::string h = trim(line.substr(1, line.find(']') == std::string::npos ? std::string::npos
                                                                            : line.find(']') - 1));
    // These tests must stay in step with parseLibrary: an instance is created on this answer
    // alone, and library() does not look at the parser's result.
    if (h == "index" || h.rfind("panel", 0) == 0) return true;
  }
  return false;
}

std::string findNoCase(const std::string& dir, const std::string& name) {
  QDir d(QString::fromStdString(dir));
  if (!d.exists()) return {};
  QString want = QString::fromStdString(name);
  // An exact match wins over names that differ only in case; among those, the first in the
  // directory listing is taken.
  if (QFile::exists(d.filePath(want))) return d.filePath(want).toStdString();
  for (const QString& e : d.entryList(QDir::Files))
    if (e.compare(want, Qt::CaseInsensitive) == 0) return d.filePath(e).toStdString();
  return {};
}

// The order is the search priority, as locate stops at the first hit. A helppath setting replaces
// the default directories instead of adding to them.
std::vector<std::string> helpDirs() {
  std::vector<std::string> dirs;
  std::string setting = hostSetting("helppath");
  if (!setting.empty()) {
    std::stringstream in(setting);
    std::string d;
    while (std::getline(in, d, ';')) {
      d = trim(d);
      if (!d.empty()) dirs.push_back(hostPath(d.c_str()));
    }
    return dirs;
  }
  dirs.push_back(hostProgramDir());
  QDir lang(QString::fromStdString(hostProgramDir() + "/language"));
  for (const QString& ll : lang.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    dirs.push_back(lang.filePath(ll).toStdString());
  return dirs;
}

std::string locate(const std::string& library) {
  // A name with a separator or colon is a path: it is tried at that one place, and the help
  // directories are not searched.
  if (library.find_first_of("/\\:") != std::string::npos) {
    std::string p = hostPath(library.c_str());
    return QFile::exists(QString::fromStdString(p)) ? p : std::string();
  }
  for (const std::string& d : helpDirs()) {
    std::string p = findNoCase(d, library);
    if (!p.empty()) return p;
  }
  return {};
}

// Builds the widgets and their keys only. The actions and the browser are public so that
// ensureWindow can connect them to the instance.
class HelpWindow : public QWidget {
 public:
  HelpWindow(HostHelp* help, QWidget* parent) : QWidget(parent, Qt::Window), help_(help) {
    setAccessibleRole(this, QAccessible::Window);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setAccessibleName(hostText("Help tools"));
    back = bar->addAction(hostText("Back"));
    forward = bar->addAction(hostText("Forward"));
    index = bar->addAction(hostText("Index"));
    // Browser keys: Alt+Left and Backspace go back, Alt+Right forward.
    back->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    for (QAction* a : {back, forward, index}) {
      a->setShortcutContext(Qt::WindowShortcut);
      // Tool buttons take no focus of their own; these are reached with Tab.
      if (QWidget* b = bar->widgetForAction(a)) b->setFocusPolicy(Qt::TabFocus);
    }
    browser = new QTextBrowser(this);
    // The browser would otherwise try to load "panel:12" as a document itself. With this off it
    // still emits anchorClicked, which ensureWindow handles.
    browser->setOpenLinks(false);
    setAccessibleRole(browser, QAccessible::Document);
    lay->addWidget(bar);
    lay->addWidget(browser, 1);
    setTabOrder(bar->widgetForAction(index), browser);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    // Hiding keeps the page and the history, so the next showPage brings back the same window.
    QObject::connect(close, &QShortcut::activated, this, &QWidget::hide);
    resize(520, 420);
  }
  QAction* back;
  QAction* forward;
  QAction* index;
  QTextBrowser* browser;

 private:
  HostHelp* help_;
};

}  // namespace

struct HostHelp {
  // The library's text until something needs its panels.
  std::string text;
  bool parsed = false;
  Library lib;
  QString title;
  bool showIds = false;
  HWIN frame = nullptr;
  // Becomes null when Qt deletes the widget, for example along with its parent. ensureWindow then
  // builds a new window, while the history here lives on.
  QPointer<HelpWindow> window;
  HWIN windowHandle = nullptr;
  // History of shown pages: panel ids, kIndexPage for the index.
  std::vector<int64_t> history;
  // Index of the shown page in history, -1 while nothing has been shown.
  int pos = -1;
  uint32_t current = kHelpNoPanel;
};

namespace {

// Most runs never show help: the library is read into panels on first use.
const Library& library(HostHelp* h) {
  if (!h->parsed) {
    h->parsed = true;
    parseLibrary(h->text, &h->lib);
    // Swapping with an empty string releases the buffer, which clear() need not do.
    std::string().swap(h->text);
  }
  return h->lib;
}

// Negative, so it cannot clash with a 32-bit panel id; this is why pages are passed as int64_t.
constexpr int64_t kIndexPage = -1;
constexpr int64_t kUsingPage = 0;

QString esc(const QString& s) { return s.toHtmlEscaped(); }

// A numbered page must exist, because at() throws for an unknown id. Callers check the id before
// the first showing, and pages from the history stay valid because the panels do not change after
// parsing.
QString pageHtml(HostHelp* h, int64_t page, QString* caption) {
  if (page == kIndexPage) {
    *caption = hostText("Index");
    // One entry per word and panel; a word that leads to several panels
    // names the panel beside it (unless it is that panel's title), so that
    // the entries can be told apart.
    std::set<std::pair<QString, uint32_t>> entries;
    // Counts the different panels behind each word. The set above lets a word count once per
    // panel, even if it is both keyword and title there.
    std::map<QString, int> panelsOf;
    const Library& lib = library(h);
    for (const auto& [id, p] : lib.panels) {
      QStringList words = p.keywords;
      words << p.title;
      for (const QString& k : words)
        if (!k.isEmpty() && entries.emplace(k, id).second) ++panelsOf[k];
    }
    QString html = "<h2>" + esc(lib.title.isEmpty() ? h->title : lib.title) + "</h2><ul>";
    std::vector<std::pair<QString, uint32_t>> sorted;
    for (const auto& [k, id] : entries)
    {
      const QString& title = lib.panels.at(id).title;
      // If "Print" leads to a panel titled Print and to one titled Setup, the entries read "Print"
      // and "Print (Setup)".
      sorted.emplace_back(panelsOf[k] > 1 && k != title ? k + " (" + title + ")" : k, id);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (const auto& [k, id] : sorted)
      html += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>").arg(id).arg(esc(k));
    return html + "</ul>";
  }
  const Library& lib = library(h);
  const Panel& p = page == kUsingPage ? lib.usingPanel : lib.panels.at(static_cast<uint32_t>(page));
  *caption = p.title;
  if (h->showIds) *caption += QStringLiteral(" (%1)").arg(page);
  return "<h2>" + esc(p.title) + "</h2>" + p.body;
}

void showPage(HostHelp* h, int64_t page, bool remember);

void ensureWindow(HostHelp* h) {
  if (h->window) return;
  HWIN f = lookup(h->frame);
  QWidget* frameWidget = f && f != desktop() ? widgetOf(f) : nullptr;
  // The parent is the frame's top-level window. With no frame, a frame that is gone, or the
  // desktop, the help window stands alone.
  QWidget* parent = frameWidget ? frameWidget->window() : nullptr;
  auto* w = new HelpWindow(h, parent);
  h->window = w;
  h->windowHandle = newWindow(Kind::Window, w, nullptr, f, 0);
  setClassName(h->windowHandle, "#help");
  // The handlers hold the bare instance pointer, so the instance has to outlive these connections.
  QObject::connect(w->back, &QAction::triggered, [h] {
    if (h->pos > 0) {
      --h->pos;
      // Passing false keeps the history as it is; remembering the page here would cut off the
      // pages Forward leads to.
      showPage(h, h->history[h->pos], false);
    }
  });
  QObject::connect(w->forward, &QAction::triggered, [h] {
    if (h->pos + 1 < static_cast<int>(h->history.size())) {
      ++h->pos;
      showPage(h, h->history[h->pos], false);
    }
  });
  QObject::connect(w->index, &QAction::triggered, [h] { showPage(h, kIndexPage, true); });
  QObject::connect(w->browser, &QTextBrowser::anchorClicked, [h](const QUrl& url) {
    QString s = url.toString();
    if (!s.startsWith(QStringLiteral("panel:"))) return;
    QString id = s.mid(6);
    if (id == QStringLiteral("using")) {
      if (library(h).hasUsing) showPage(h, kUsingPage, true);
      return;
    }
    bool ok = false;
    uint32_t n = id.toUInt(&ok);
    // Links to ids the library lacks are ignored here, before pageHtml would throw on them.
    if (ok && library(h).panels.count(n)) showPage(h, n, true);
  });
}

void showPage(HostHelp* h, int64_t page, bool remember) {
  ensureWindow(h);
  QString caption;
  QString html = pageHtml(h, page, &caption);
  if (remember) {
    // A new page drops whatever lay ahead: with history 1, 5, 9 and pos 0, showing 7 leaves 1, 7
    // and pos 1. On the first page pos is -1, so the size starts from 0.
    h->history.resize(static_cast<size_t>(h->pos + 1));
    h->history.push_back(page);
    h->pos = static_cast<int>(h->history.size()) - 1;
  }
  h->current = page == kIndexPage ? kHelpNoPanel : static_cast<uint32_t>(page);
  h->window->browser->setHtml(html);
  h->window->browser->setAccessibleName(caption.isEmpty() ? h->title : caption);
  h->window->back->setEnabled(h->pos > 0);
  h->window->forward->setEnabled(h->pos + 1 < static_cast<int>(h->history.size()));
  h->window->setWindowTitle(caption.isEmpty() ? h->title : h->title + " - " + caption);
  // Read before show(), so that the text gets the focus only when the window appears. While it is
  // open, the focus stays where it is, for instance on the Back button.
  bool shown = h->window->isVisible();
  h->window->show();
  h->window->raise();
  h->window->activateWindow();
  if (!shown) h->window->browser->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Loads the library text and checks its headers, but neither parses panels nor opens a window. The
// caller owns the result and ends it with hostDestroyHelpInstance; rc may be null.
HHELP hostCreateHelpInstance(HCONN conn, const HelpInit* init, uint32_t* rc) {
  uint32_t dummy;
  if (!rc) rc = &dummy;
  *rc = kHelpBadArgument;
  if (hostFault(FaultPoint::CreateHelpInstance)) {
    *rc = kHelpNoLibrary;
    return nullptr;
  }
  if (!conn || !init || !init->library || !*init->library) return nullptr;
  ensureApp();
  std::string path = locate(init->library);
  if (path.empty()) {
    *rc = kHelpNoLibrary;
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *rc = kHelpNoLibrary;
    return nullptr;
  }
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string text = std::move(whole).str();
  if (!hasSection(text)) {
    *rc = kHelpBadLibrary;
    return nullptr;
  }
  auto* h = new HostHelp;
  h->text = std::move(text);
  h->title = fromQueue(init->title ? init->title : "");
  h->showIds = init->showPanelIds;
  *rc = kHelpOk;
  return h;
}

bool hostDestroyHelpInstance(HHELP help) {
  if (!help) return false;
  if (help->window) {
    // A handle that is still known goes through the host's own destruction; otherwise only the Qt
    // widget is left to delete.
    if (lookup(help->windowHandle)) hostDestroyWindow(help->windowHandle);
    else help->window->deleteLater();
  }
  delete help;
  return true;
}

bool hostAssociateHelp(HHELP help, HWIN frame) {
  if (!help || hostFault(FaultPoint::AssociateHelp)) return false;
  if (frame && !lookup(frame)) return false;
  // A null frame stands for the desktop. The frame is read when the help window is built, so a
  // window that already exists keeps its parent.
  help->frame = frame ? frame : desktop();
  return true;
}

bool hostHelpDisplayPanel(HHELP help, uint32_t panelId) {
  if (!help) return false;
  const Library& lib = library(help);
  bool known = panelId == 0 ? lib.hasUsing : lib.panels.count(panelId) != 0;
  // With help_record set, the request is recorded and no window opens, but the result is the same.
  // Lines read "using", "panel 12 Printing" or "missing 99".
  if (!hostSetting("help_record").empty()) {
    std::string line = panelId == 0 ? std::string("using")
                                    : "panel " + std::to_string(panelId);
    if (!known) line = "missing " + std::to_string(panelId);
    else if (panelId) line += " " + lib.panels.at(panelId).title.toStdString();
    appendRecord("help_record", line);
    return known;
  }
  if (!known) return false;
  showPage(help, panelId == 0 ? kUsingPage : panelId, true);
  return true;
}

bool hostHelpShowIndex(HHELP help) {
  if (!help) return false;
  if (!hostSetting("help_record").empty()) {
    appendRecord("help_record", "index");
    return true;
  }
  showPage(help, kIndexPage, true);
  return true;
}

HWIN hostHelpWindow(HHELP help) {
  // A hidden window still counts here, unlike in hostHelpCurrentPanel.
  return help && help->window ? lookup(help->windowHandle) : nullptr;
}

uint32_t hostHelpCurrentPanel(HHELP help) {
  // The index also gives kHelpNoPanel, as showPage stores that for it; the using panel gives 0.
  return help && help->window && help->window->isVisible() ? help->current : kHelpNoPanel;
}
