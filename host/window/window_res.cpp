// The resource module's text (strings, lists, menus, pointers, dialogs),
// and the menus built from it.
#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QTranslator>

#include <cstring>
#include <deque>
#include <sstream>
#include <string_view>
#include <tuple>

#include "host/kernel/fault.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "host/window/window_impl.h"

using namespace hostwin;

namespace {

// quoted keeps apart what the text alone cannot: "[x]" in quotes is a text, without them it opens
// a section.
struct Token {
  bool quoted;
  std::string text;
};

// Words and quoted texts of one line; # outside quotes starts a comment.
bool tokenize(std::string_view line, std::vector<Token>* out) {
  // The line item 12 "Open#1" # note gives three tokens: item, 12 and the quoted Open#1. The
  // result is false for a quote left open; out then holds the tokens before it, and the callers
  // drop the whole line.
  out->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string t;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // The bounds test leaves a backslash at the very end of the line as an ordinary character;
        // the text is then unclosed and the line is refused.
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          switch (e) {
            case 'n': t += '\n'; break;
            case 't': t += '\t'; break;
            case '"': t += '"'; break;
            case '\\': t += '\\'; break;
            // An unknown escape keeps its backslash, so \d stays two characters.
            default: t += '\\'; t += e; break;
          }
        } else {
          t += d;
        }
      }
      if (!closed) return false;
      out->push_back({true, std::move(t)});
    } else {
      // A word also ends at a quote or #, so a"b" is two tokens with no blank needed between them.
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' &&
             line[j] != '"' && line[j] != '#')
        ++j;
      out->push_back({false, std::string(line.substr(i, j - i))});
      i = j;
    }
  }
  return true;
}

// Decimal digits only, with no sign. The limit of nine digits keeps the value at 999999999 or
// below, so the sum cannot overflow 32 bits. *v is written only on success, which lets callers
// keep a default.
bool number(const std::string& s, uint32_t* v) {
  if (s.empty() || s.size() > 9) return false;
  uint32_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  *v = n;
  return true;
}

// A lone "-" fails because number() refuses the empty rest.
bool integer(const std::string& s, int* v) {
  bool neg = !s.empty() && s[0] == '-';
  uint32_t n = 0;
  if (!number(neg ? s.substr(1) : s, &n)) return false;
  *v = neg ? -static_cast<int>(n) : static_cast<int>(n);
  return true;
}

// One line of a dialog section.
void dialogLine(const std::vector<Token>& tk, ResDialog* d) {
  // Needs at least one token; both the word and the count are tested, so a line that is too short
  // or unknown is passed over.
  const std::string& w0 = tk[0].text;
  if (w0 == "title" && tk.size() >= 2) {
    d->title = tk[1].text;
  } else if (w0 == "size" && tk.size() >= 3) {
    // A size that is not a number leaves the value already in the dialog, 200 by 100 at the start.
    integer(tk[1].text, &d->cx);
    integer(tk[2].text, &d->cy);
  } else if (w0 == "font" && tk.size() >= 2) {
    d->font = tk[1].text;
  } else if (w0 == "hidden") {
    d->hidden = true;
  } else if (w0 == "control" && tk.size() >= 7) {
    // Order of the words: control, kind, id, x, y, cx, cy, then text and options in any order. A
    // bad number among the five drops the control, not the dialog.
    ResControl c;
    c.kind = tk[1].text;
    if (!number(tk[2].text, &c.id) || !integer(tk[3].text, &c.x) ||
        !integer(tk[4].text, &c.y) || !integer(tk[5].text, &c.cx) || !integer(tk[6].text, &c.cy))
      return;
    for (size_t i = 7; i < tk.size(); ++i) {
      if (tk[i].quoted) {
        c.text = tk[i].text;
        continue;
      }
      // style=3 is stored as "style" with "3", a bare word with an empty value; only the first =
      // splits. A later option of the same name replaces the earlier.
      size_t eq = tk[i].text.find('=');
      if (eq == std::string::npos)
        c.options[tk[i].text] = "";
      else
        c.options[tk[i].text.substr(0, eq)] = tk[i].text.substr(eq + 1);
    }
    d->controls.push_back(c);
  }
}

// A line whose first word opens a section; anything else can be left to
// later without reading its words.
bool headerLine(std::string_view line) {
  // Looks at one character only, which is enough because a quoted text starts with its quote and
  // not with a bracket.
  size_t i = line.find_first_not_of(" \t\r");
  return i != std::string::npos && line[i] == '[';
}

// The lines of a text, without their line feeds; one after the last line
// feed only when something follows it.
template <typename Each>
void forEachLine(std::string_view text, Each each) {
  // "a\n\nb\n" gives "a", "" and "b". A carriage return stays in the line; tokenize treats it as a
  // blank.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    each(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

// The toolkit's and the window system's texts from the language module.
class ModuleTranslator : public QTranslator {
 public:
  std::shared_ptr<const ResModule> module;

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    (void)disambiguation;
    (void)n;
    // A null QString tells the toolkit that there is no translation here, so it goes on to other
    // translators and at last to the source text.
    if (!module || context == nullptr || source == nullptr) return {};
    auto it = module->translations.find({context, source});
    return it == module->translations.end() ? QString() : QString::fromStdString(it->second);
  }
  // The texts live in the module, not in the base class, whose own answer would be that nothing is
  // loaded.
  bool isEmpty() const override { return !module || module->translations.empty(); }
};

// Made on first use and never deleted, so the function that runs at the end of a life can still
// reach it, whatever order static objects are destroyed in.
ModuleTranslator& translator() {
  static ModuleTranslator* t = new ModuleTranslator;
  return *t;
}

// "a/b/m" gives "a/b", "/m" gives "/" and "m" gives ".", so a file name can be joined to the
// result with a slash.
std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

namespace hostwin {

// Reads line by line with a small state: a header line sets sec and secId, and the lines after it
// are read by that section's rules until the next header. Lines that do not fit are skipped, so
// parsing has no failure result. Dialog lines are only collected, for findDialog to read later.
std::shared_ptr<const ResModule> parseResources(const std::string& text, const std::string& dir) {
  auto mod = std::make_shared<ResModule>();
  mod->dir = dir;
  enum class Sec { None, Strings, List, Menu, Pointer, Dialog, Translations, Unknown } sec =
      Sec::None;
  uint32_t secId = 0;
  std::vector<std::vector<ResMenuItem>*> menuStack;
  std::string* dialogText = nullptr;
  std::vector<Token> tk;
  forEachLine(text, [&](std::string_view line) {
    // Most of a module is dialogs, and start-up needs none of them.
    if (sec == Sec::Dialog && !headerLine(line)) {
      // The line feed goes back in because findDialog splits the text again. The pointer stays
      // good while other dialogs are added, since map entries do not move.
      dialogText->append(line).push_back('\n');
      return;
    }
    if (!tokenize(line, &tk) || tk.empty()) return;
    const std::string& w0 = tk[0].text;
    if (!tk[0].quoted && !w0.empty() && w0[0] == '[') {
      // "[strings]" or "[kind id]"
      std::string header;
      // The tokenizer splits "[menu 12]" into "[menu" and "12]". Joined with a blank, and with the
      // brackets cut off, it reads "menu 12".
      for (const Token& t : tk) header += (header.empty() ? "" : " ") + t.text;
      if (header.back() != ']') {
        sec = Sec::Unknown;
        return;
      }
      header = header.substr(1, header.size() - 2);
      std::istringstream h(header);
      std::string kind, idText;
      h >> kind >> idText;
      menuStack.clear();
      if (kind == "strings") {
        sec = Sec::Strings;
        return;
      }
      if (kind == "translations") {
        sec = Sec::Translations;
        return;
      }
      // Every remaining kind needs an id. Without a valid one the section is unknown and its lines
      // are ignored, rather than being added to the section before it.
      if (!number(idText, &secId)) {
        sec = Sec::Unknown;
        return;
      }
      if (kind == "list") {
        sec = Sec::List;
        // Makes the entry even if no text follows, so hostLoadList can tell an empty list from a
        // missing one.
        mod->lists[secId];
      } else if (kind == "menu") {
        sec = Sec::Menu;
        menuStack.push_back(&mod->menus[secId]);
      } else if (kind == "pointer") {
        sec = Sec::Pointer;
      } else if (kind == "dialog") {
        sec = Sec::Dialog;
        dialogText = &mod->dialogLines[secId];
      } else {
        sec = Sec::Unknown;
      }
      return;
    }
    switch (sec) {
      case Sec::Strings: {
        // The form is an id and a quoted text; a repeated id takes the later text.
        uint32_t id;
        if (tk.size() >= 2 && !tk[0].quoted && number(w0, &id) && tk[1].quoted)
          mod->strings[id] = tk[1].text;
        break;
      }
      // A line may hold several quoted texts, each an entry of its own; unquoted words are
      // skipped. A second section with the same id adds to the list.
      case Sec::List:
        for (const Token& t : tk)
          if (t.quoted) mod->lists[secId].push_back(t.text);
        break;
      case Sec::Menu: {
        if (menuStack.empty()) break;
        auto* items = menuStack.back();
        if (w0 == "submenu" && tk.size() >= 2) {
          ResMenuItem m;
          m.type = ResMenuItem::Submenu;
          m.text = tk[1].text;
          items->push_back(m);
          // Items now go into the submenu until its "end". The pointer holds because only the
          // innermost vector grows while it is open: the outer one, which holds this submenu,
          // cannot move its items before the pop.
          menuStack.push_back(&items->back().items);
        } else if (w0 == "item" && tk.size() >= 3) {
          ResMenuItem m;
          // Leaves the switch, so an item with a bad id is dropped and the menu goes on with the
          // next line.
          if (!number(tk[1].text, &m.id)) break;
          m.text = tk[2].text;
          if (tk.size() >= 4 && tk[3].quoted) m.accel = tk[3].text;
          items->push_back(m);
        } else if (w0 == "separator") {
          ResMenuItem m;
          m.type = ResMenuItem::Separator;
          items->push_back(m);
        } else if (w0 == "end" && menuStack.size() > 1) {
          // The bottom entry is the menu itself and is not popped, so a surplus "end" does not
          // stop later items from being added.
          menuStack.pop_back();
        }
        break;
      }
      case Sec::Pointer:
        if (w0 == "file" && tk.size() >= 2) mod->pointers[secId] = tk[1].text;
        break;
      case Sec::Translations:
        // context, English text, text in this language
        if (tk.size() >= 3 && tk[0].quoted && tk[1].quoted && tk[2].quoted)
          mod->translations[{tk[0].text, tk[1].text}] = tk[2].text;
        break;
      default:
        break;
    }
  });
  return mod;
}

// The first request for a dialog parses its kept lines, later ones find it in module.dialogs,
// which is mutable for this purpose. The result belongs to the module and is valid only as long as
// the module is held.
const ResDialog* findDialog(const ResModule& module, uint32_t id) {
  auto made = module.dialogs.find(id);
  if (made != module.dialogs.end()) return &made->second;
  auto lines = module.dialogLines.find(id);
  if (lines == module.dialogLines.end()) return nullptr;
  // References into a std::map survive later insertions, so loading another dialog does not upset
  // a pointer already returned.
  ResDialog& d = module.dialogs[id];
  std::vector<Token> tk;
  forEachLine(lines->second, [&](std::string_view line) {
    if (tokenize(line, &tk) && !tk.empty()) dialogLine(tk, &d);
  });
  return &d;
}

// data and size identify the text the module was parsed from; data is compared as an address and
// not read.
struct ParsedModule {
  const char* data;
  size_t size;
  std::shared_ptr<const ResModule> res;
};

std::map<HMODULE, ParsedModule>& parsedModules() {
  static std::map<HMODULE, ParsedModule> cache;
  return cache;
}

// A module of an ended life may be freed and another one made at its
// address; what was parsed goes with the life.
[[maybe_unused]] const bool kParsedReleased = hostAtEnd([] { parsedModules().clear(); });

// The way from a module handle to its parsed form, used by all the loaders here. An entry is
// reused while the module's text has the same address and size; otherwise it is parsed again and
// replaced, and holders of the old result keep it through their shared pointer.
std::shared_ptr<const ResModule> resources(HMODULE module) {
  if (!module) return nullptr;
  auto& cache = parsedModules();
  const std::string& data = hostModuleData(module);
  auto it = cache.find(module);
  if (it != cache.end() && it->second.data == data.data() && it->second.size == data.size())
    return it->second.res;
  auto res = parseResources(data, dirOf(hostModulePath(module)));
  cache[module] = {data.data(), data.size(), res};
  // Happens on a fresh parse only: a cache hit does not bring back the translations of an earlier
  // module.
  useTranslations(res);
  return res;
}

// The texts of a language go with the life that loaded its module.
[[maybe_unused]] const bool kTranslationsReleased = hostAtEnd([] {
  if (!translator().module) return;
  translator().module.reset();
  if (auto* app = QCoreApplication::instance()) app->removeTranslator(&translator());
});

void useTranslations(const std::shared_ptr<const ResModule>& module) {
  // A module that has none (a test's, a partial one) leaves the texts as they are.
  if (!module || module->translations.empty() || translator().module == module) return;
  // Set even when there is no application yet; installTranslations then hands the translator over
  // once there is one.
  translator().module = module;
  if (auto* app = QCoreApplication::instance()) {
    // Installing again tells every widget that the language changed.
    app->removeTranslator(&translator());
    app->installTranslator(&translator());
  }
}

// Before the application exists the translator is asked directly, under the same "host" context,
// so both ways find the same entries of the language module.
QString hostText(const char* english) {
  if (QCoreApplication::instance() == nullptr) {
    QString t = translator().translate("host", english, nullptr, -1);
    return t.isEmpty() ? QString::fromUtf8(english) : t;
  }
  return QCoreApplication::translate("host", english);
}

void installTranslations() {
  if (translator().module) QCoreApplication::installTranslator(&translator());
}

// Calls itself for submenus with the same target, so items at any depth send their commands to one
// place.
void fillMenu(QMenu* menu, const std::vector<ResMenuItem>& items, HWIN target) {
  for (const ResMenuItem& it : items) {
    switch (it.type) {
      case ResMenuItem::Separator:
        menu->addSeparator();
        break;
      case ResMenuItem::Submenu: {
        QMenu* sub = menu->addMenu(mnemonicToQt(QString::fromStdString(it.text)));
        setAccessibleRole(sub, QAccessible::PopupMenu);
        fillMenu(sub, it.items, target);
        break;
      }
      case ResMenuItem::Item: {
        QAction* a = menu->addAction(mnemonicToQt(QString::fromStdString(it.text)));
        // enableIn finds the item again by this id.
        a->setData(static_cast<uint>(it.id));
        if (!it.accel.empty()) {
          a->setShortcut(
              QKeySequence::fromString(QString::fromStdString(it.accel), QKeySequence::PortableText));
          // The frame keeps the accelerator alive while its menus are closed.
          if (HWIN t = lookup(target); t && t->kind == Kind::Frame && t->widget)
            t->widget->addAction(a);
        }
        // The action outlives this loop, so its handler takes copies of the id and handle. The
        // handle is looked up at each click, and a window gone by then gets nothing.
        uint32_t id = it.id;
        QObject::connect(a, &QAction::triggered, [target, id] {
          HWIN t = lookup(target);
          if (!t) return;
          // A loaded menu passes the command to its owner as it is at that moment, which
          // hostPopupMenu may have changed since the menu was filled.
          HWIN to = t->kind == Kind::Menu ? lookup(t->owner) : t;
          if (to) postCommand(to, id, kCmdSrcMenu);
        });
        break;
      }
    }
  }
}

// *ok becomes true only at the end, once a pixmap has been made; every earlier return leaves it
// false with an empty pixmap.
QPixmap loadPointerPixmap(HMODULE module, uint32_t id, bool* ok) {
  *ok = false;
  auto res = resources(module);
  if (!res) return {};
  auto it = res->pointers.find(id);
  if (it == res->pointers.end()) return {};
  QString file = QString::fromStdString(it->second);
  // A relative name is taken from the module's directory, not from the current one.
  if (QFileInfo(file).isRelative()) file = QString::fromStdString(res->dir) + "/" + file;
  // The format the name gives first, with the toolkit's own decoders: asking
  // every image plugin whether it knows the file loads them all.
  QImageReader reader(file, QFileInfo(file).suffix().toLower().toLatin1());
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  // Second try with the format detected, for a file whose suffix does not match its content.
  if (image.isNull()) image = QImageReader(file).read();
  QPixmap pm = QPixmap::fromImage(image);
  if (pm.isNull()) return {};
  *ok = true;
  return pm;
}

}  // namespace hostwin

// The buffer is emptied before anything can fail, so a caller that ignores the result reads an
// empty string. Zero means a missing module, string or buffer as well as an empty text.
size_t hostLoadString(HMODULE module, uint32_t id, char* buffer, size_t size) {
  if (buffer && size) buffer[0] = '\0';
  if (hostFault(FaultPoint::LoadString)) return 0;
  auto res = resources(module);
  if (!res || !buffer || !size) return 0;
  auto it = res->strings.find(id);
  if (it == res->strings.end()) return 0;
  return toQueueBuffer(QString::fromStdString(it->second), buffer, size);
}

const char* hostLoadList(HMODULE module, uint32_t id) {
  if (hostFault(FaultPoint::LoadList)) return nullptr;
  auto res = resources(module);
  if (!res) return nullptr;
  auto it = res->lists.find(id);
  if (it == res->lists.end()) return nullptr;
  // One copy per module, list and code page, alive until the process ends.
  static std::map<std::tuple<const ResModule*, uint32_t, uint32_t>, const char*> made;
  // A deque does not move its strings when it grows. In a vector, the short ones that keep their
  // characters inside the object would move and break the pointers handed out.
  static std::deque<std::string> store;
  static std::vector<std::shared_ptr<const ResModule>> keep;
  // The code page is part of the key because the bytes depend on it: after a change the same list
  // is converted anew, and the earlier block stays valid.
  auto key = std::make_tuple(res.get(), id, queueCodepage());
  auto m = made.find(key);
  if (m != made.end()) return m->second;
  // Each text ends with a NUL and one more closes the list: "a" and "bc" become a, NUL, b, c, NUL,
  // NUL.
  std::string block;
  for (const std::string& s : it->second) {
    std::string t = toQueue(QString::fromStdString(s));
    // An embedded NUL would end the list early; the text stops there.
    block += t.substr(0, strlen(t.c_str()));
    block += '\0';
  }
  block += '\0';
  store.push_back(block);
  // The key holds the module's address. Keeping the module alive stops a later one from getting
  // that address and being answered with this list.
  keep.push_back(res);
  made[key] = store.back().data();
  return store.back().data();
}

// The caller owns the result and gives it back through hostDestroyPointer.
HPOINTER hostLoadPointer(HWIN desktop, HMODULE module, uint32_t id) {
  (void)desktop;
  if (hostFault(FaultPoint::LoadPointer)) return nullptr;
  ensureApp();
  bool ok = false;
  QPixmap pm = loadPointerPixmap(module, id, &ok);
  if (!ok) return nullptr;
  auto* p = new HostPointer;
  p->pixmap = pm;
  p->icon = QIcon(pm);
  return p;
}

bool hostDestroyPointer(HPOINTER pointer) {
  if (!pointer) return false;
  delete pointer;
  return true;
}

HWIN hostLoadMenu(HWIN owner, HMODULE module, uint32_t id) {
  if (hostFault(FaultPoint::LoadMenu)) return nullptr;
  ensureApp();
  auto res = resources(module);
  if (!res) return nullptr;
  auto it = res->menus.find(id);
  if (it == res->menus.end()) return nullptr;
  // Inside its owner's window, so that a screen reader finds it there.
  HWIN o = lookup(owner);
  auto* menu = new QMenu(o && o != desktop() && o->widget ? o->widget.data() : nullptr);
  setAccessibleRole(menu, QAccessible::PopupMenu);
  if (o && o != desktop() && o->widget) nameByWindowTitle(menu, "Menu");
  // The record is made without a widget and holds the QMenu in menu instead. hostPopupMenu
  // requires that field, and hostMenuEnableItem looks there first.
  HWIN hw = newWindow(Kind::Menu, nullptr, nullptr, o, id);
  hw->className = "#menu";
  hw->menu = menu;
  fillMenu(menu, it->second, hw);
  return hw;
}

// Gives the frame's menu bar a handle: a child of kind Menu is returned if there is one, otherwise
// a record is made around the bar's widget. Null for anything but a frame with a menu bar.
HWIN hostFrameMenu(HWIN frame) {
  HWIN hw = lookup(frame);
  if (!hw || hw->kind != Kind::Frame || !hw->widget) return nullptr;
  auto* mw = qobject_cast<QMainWindow*>(hw->widget);
  if (!mw || !mw->menuWidget()) return nullptr;
  for (HWIN c : hw->children)
    if (c->kind == Kind::Menu) return c;
  HWIN m = newWindow(Kind::Menu, mw->menuWidget(), hw, hw, 0);
  m->className = "#menubar";
  return m;
}

static bool enableIn(const QList<QAction*>& actions, uint32_t id, bool enable) {
  bool found = false;
  for (QAction* a : actions) {
    // The recursive call stands first so that || cannot skip it once something is found: every
    // item with the id is switched, in all submenus. The entry that opens a submenu is not itself
    // compared.
    if (a->menu()) found = enableIn(a->menu()->actions(), id, enable) || found;
    else if (!a->isSeparator() && a->data().toUInt() == id) {
      a->setEnabled(enable);
      found = true;
    }
  }
  return found;
}

// Serves both kinds of menu record: a loaded menu through its QMenu, a menu bar through its
// widget. False also when no item has the id.
bool hostMenuEnableItem(HWIN menu, uint32_t id, bool enable) {
  HWIN hw = lookup(menu);
  if (!hw || hw->kind != Kind::Menu) return false;
  if (hw->menu) return enableIn(hw->menu->actions(), id, enable);
  if (hw->widget) return enableIn(hw->widget->actions(), id, enable);
  return false;
}

bool hostPopupMenu(HWIN parent, HWIN owner, HWIN menu, int x, int y, uint32_t flags) {
  (void)flags;  // the toolkit keeps menus on screen and takes keys and button 1 anyway
  HWIN hw = lookup(menu);
  if (!hw || hw->kind != Kind::Menu || !hw->menu) return false;
  // A live owner replaces the menu's present one and will receive its commands; otherwise the
  // earlier owner stays.
  if (HWIN o = lookup(owner)) hw->owner = o;
  int gx = x, gy = y;
  HWIN p = lookup(parent);
  // x and y are relative to parent. With no live parent, or the desktop, they are taken as screen
  // positions already.
  if (p && p != desktop()) hostMapPoint(p, desktop(), &gx, &gy);
  std::string record = hostSetting("popup_record");
  // With popup_record set nothing is shown: the call is recorded, and a numeric popup_choose posts
  // that command to the owner as if the item had been picked.
  if (!record.empty()) {
    appendRecord("popup_record", "popup " + std::to_string(hw->id) + " owner=" +
                                     describeWindow(hw->owner) + " x=" + std::to_string(gx) +
                                     " y=" + std::to_string(gy));
    uint32_t choose = 0;
    std::string c = hostSetting("popup_choose");
    if (!c.empty() && number(c, &choose) && lookup(hw->owner))
      postCommand(hw->owner, choose, kCmdSrcMenu);
    return true;
  }
  // popup() returns at once; the choice arrives later through the handlers fillMenu connected.
  hw->menu->popup(QPoint(gx, gy));
  // The first item is where the keys start, and what a reader announces.
  for (QAction* a : hw->menu->actions()) {
    if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
    hw->menu->setActiveAction(a);
    break;
  }
  return true;
}
