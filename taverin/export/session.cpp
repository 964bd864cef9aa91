/*
 * Points the session's formats at an exported locale and undoes that, keeping the record of both
 * in session.ini under the host root. UseInSession first refuses bad paths and foreign files, then
 * exports, compiles the other locales the session names, and tests the result in a child process;
 * only after that does it write the session files and desktop settings. An Undo collects each
 * change, so a failing step can roll back the earlier ones. StopUsingInSession works from
 * session.ini alone and touches a file or setting only while it still holds what was written.
 */
#include "taverin/export/session.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"

// These seven are written to both session files in this order, and they are also the keys looked
// up in Plasma's [Formats] group.
const char* const kSessionCategories[7] = {"LC_NUMERIC", "LC_TIME",      "LC_MONETARY",
                                           "LC_PAPER",   "LC_ADDRESS",   "LC_TELEPHONE",
                                           "LC_MEASUREMENT"};

namespace {

// Every variable that names a locale for one category, or for all of them.
constexpr const char* kLocaleVariables[] = {
    "LANG",       "LC_CTYPE",   "LC_NUMERIC",   "LC_TIME",      "LC_COLLATE",
    "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",     "LC_NAME",      "LC_ADDRESS",
    "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// systemd reads environment.d files in name order and a later assignment wins, so the leading 90
// lets this file override lower-numbered ones.
constexpr char kEnvironmentFile[] = "90-taverin.conf";
constexpr char kGnomeSchema[] = "org.gnome.system.locale";
// Where the ICU export puts its bundles, for the ICU the program runs on.
constexpr char kIcuBundles[] = "/icu/icudt72l/";

// ---- Files --------------------------------------------------------------------

bool Exists(const std::string& path) { return hostFileExists(path.c_str()); }

// What was written is recognised by its checksum (64-bit FNV-1a).
std::string Sum(const std::string& text) {
  // The multiplication is meant to wrap modulo 2^64. Reading the bytes as unsigned char keeps
  // those above 0x7F from being sign-extended into the hash. Empty text gives the starting value,
  // cbf29ce484222325.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  // Sixteen digits and the terminating NUL; the zero padding keeps each sum the same width, as
  // sums are compared as strings.
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// A new file only: a file of the name that appeared meanwhile is not ours.
bool WriteNew(const std::string& path, const std::string& text) {
  HFILE file = kNoFile;
  if (hostOpenFile(path.c_str(), &file, kFailIfExists | kCreateIfNew,
                   kAccessWrite | kShareDenyReadWrite) != kKernelOk)
    return false;
  // A short write counts as a failure even when the call itself reports success.
  size_t written = 0;
  bool ok = hostWriteFile(file, text.data(), text.size(), &written) == kKernelOk &&
            written == text.size();
  // The close stands on the left of && so that it runs even after a failed write.
  ok = hostCloseFile(file) == kKernelOk && ok;
  // This point is reached only when the open above created the file, so the delete cannot hit one
  // that was there before.
  if (!ok) hostDeleteFile(path.c_str());
  return ok;
}

// The directories of path that do not exist yet, outermost first.
std::vector<std::string> MissingDirs(const std::string& dir) {
  std::vector<std::string> missing;
  // Cuts one component at a time until a directory exists. With only /home/u present,
  // /home/u/.config/environment.d gives /home/u/.config, then /home/u/.config/environment.d. The
  // path must be absolute: the cut at the leading slash leaves an empty string, which ends the
  // loop.
  for (std::string d = dir; d.size() > 1 && !Exists(d); d = d.substr(0, d.rfind('/')))
    missing.insert(missing.begin(), d);
  return missing;
}

// ---- Programs -----------------------------------------------------------------

struct Ran {
  bool started = false;
  // Stays -1 when Run gives up before starting the program, so callers test started as well as
  // status.
  int status = -1;
  std::string out, err;
};

// Runs a program with its standard output and error sent to two temporary files in the host root,
// then reads both back into the result and deletes them. A temporary file that cannot be made is
// reported as started == false, the same as a program that does not start.
Ran Run(const std::vector<std::string>& args, const std::vector<std::string>* env = nullptr) {
  Ran ran;
  const std::string dir = hostRoot();
  for (const char* prefix : {".session-out.", ".session-err."})
    hostRemoveLeftovers(dir.c_str(), prefix);
  std::string out, err;
  if (hostCreateTempFile(dir.c_str(), ".session-out.", &out) != 0) return ran;
  // The first file already exists here, so it has to be deleted before giving up.
  if (hostCreateTempFile(dir.c_str(), ".session-err.", &err) != 0) {
    hostDeleteFile(out.c_str());
    return ran;
  }
  ran.started = hostRunProgram(args, out.c_str(), err.c_str(), &ran.status, env) == kKernelOk;
  ran.out = hostReadWholeFile(out);
  ran.err = hostReadWholeFile(err);
  hostDeleteFile(out.c_str());
  hostDeleteFile(err.c_str());
  return ran;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

// ---- Locale names ---------------------------------------------------------------

// What a locale variable may name here: language[_territory][.codeset][@modifier]
// in ASCII, so that it can be a file name and go into the session files.
bool IsLocaleValue(const std::string& value) {
  // The first character must be a letter, which also keeps out names starting with a dot or a
  // dash; the slash is not in the accepted set below, so a value cannot lead into another
  // directory.
  if (value.empty() || value.size() > 64) return false;
  if (!((value[0] >= 'a' && value[0] <= 'z') || (value[0] >= 'A' && value[0] <= 'Z')))
    return false;
  for (char c : value) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '@' || c == '-' || c == '+';
    if (!ok) return false;
  }
  return value.find("..") == std::string::npos;
}

// glibc's normalised codeset: letters in lower case and digits, "iso" before
// digits alone ("UTF-8" is "utf8", "8859-1" is "iso88591").
std::string NormalCodeset(const std::string& codeset) {
  // Both "ISO-8859-1" and "8859-1" come out as "iso88591", which is what lets differently spelt
  // names match. Punctuation is dropped, and a string without any letter, even an empty one, gets
  // the "iso" prefix.
  std::string out;
  bool letters = false;
  for (char c : codeset) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') letters = true;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return letters ? out : "iso" + out;
}

// Filled by FindSystemSource and handed field by field to CompileGlibcLocale; the contents count
// only when that search returned true.
struct SystemSource {
  std::string source;     // the path of glibc's source
  std::string charmap;    // the name of its character map
  std::string directory;  // the compiled locale's name in LOCPATH
};

// The installed glibc source and character map a locale name stands for.
bool FindSystemSource(const std::string& value, SystemSource* found) {
  // The modifier is cut off first because it follows the codeset: "de_DE.UTF-8@euro" becomes stem
  // "de_DE", codeset "UTF-8" and modifier "@euro". The modifier keeps its "@", so it can be
  // appended again as it is.
  std::string stem = value, codeset, modifier;
  if (size_t at = stem.find('@'); at != std::string::npos) {
    modifier = stem.substr(at);
    stem.resize(at);
  }
  if (size_t dot = stem.find('.'); dot != std::string::npos) {
    codeset = stem.substr(dot + 1);
    stem.resize(dot);
  }
  const std::vector<std::string> dirs = hostI18nDirs();
  found->source.clear();
  // Source files carry no codeset in their names, so only stem and modifier are looked up; the
  // first directory that has the file wins.
  for (const std::string& dir : dirs)
    if (Exists(dir + "/locales/" + stem + modifier)) {
      found->source = dir + "/locales/" + stem + modifier;
      break;
    }
  if (found->source.empty()) return false;
  std::string charmap = codeset;
  if (charmap.empty()) {
    // A name without a codeset stands for the one glibc's list gives it.
    for (const std::string& dir : dirs) {
      std::string list = hostReadWholeFile(dir + "/SUPPORTED");
      // The newline in front and the space behind make the key match a whole name at the start of
      // a line: "de_DE" must not match "de_DE.UTF-8". The list gets a newline in front as well, so
      // that its first line can match.
      std::string key = "\n" + stem + modifier + " ";
      size_t at = ("\n" + list).find(key);
      if (at == std::string::npos) continue;
      // The match was found in the text with one extra newline in front, hence the -1 to get back
      // to an offset in list. For "de_DE ISO-8859-1" begin lands on the "I", just after the space.
      size_t begin = at + key.size() - 1, end = list.find('\n', begin);
      charmap = Trimmed(list.substr(begin, end == std::string::npos ? end : end - begin));
      break;
    }
    if (charmap.empty()) return false;
  }
  found->charmap.clear();
  // Names are compared in normalised form, so "utf8" in a locale name finds the file "UTF-8.gz".
  const std::string wanted = NormalCodeset(charmap);
  for (const std::string& dir : dirs) {
    for (const std::string& file : hostListDir((dir + "/charmaps").c_str())) {
      std::string bare = file.size() > 3 && file.compare(file.size() - 3, 3, ".gz") == 0
                             ? file.substr(0, file.size() - 3)
                             : file;
      if (NormalCodeset(bare) == wanted) {
        // By name: localedef finds it where it is and unpacks it.
        found->charmap = bare;
        break;
      }
    }
    if (!found->charmap.empty()) break;
  }
  if (found->charmap.empty()) return false;
  // A name with a codeset gets the normalised one, "de_DE.utf8@euro" for "de_DE.UTF-8@euro", a
  // form glibc tries when it looks a locale up. A name without one keeps its plain form, since the
  // codeset taken from the list is not part of what the session asks for.
  found->directory = codeset.empty() ? stem + modifier : stem + "." + NormalCodeset(codeset) + modifier;
  return true;
}

// What `locale` says about the environment: empty when every category
// loads.
std::string Complaints(const std::vector<std::string>& env) {
  // Judges by standard error and not by the exit status: locale prints its complaint there when a
  // category cannot be set. A program that does not start also gives text, so it is never mistaken
  // for success.
  Ran ran = Run({"locale"}, &env);
  if (!ran.started) return "locale cannot be started";
  return Trimmed(ran.err);
}

// LC_ALL makes one name stand for all categories, so a single run of locale tests the whole of it.
std::vector<std::string> LoadEnv(const std::string& locpath, const std::string& all) {
  return {"LOCPATH=" + locpath, "LC_ALL=" + all};
}

// ---- Settings files -----------------------------------------------------------

struct State {
  // The content of session.ini. The directories are kept outermost first, so removal has to go
  // through them backwards.
  std::map<std::string, std::string> values;
  std::vector<std::string> dirs;
  std::map<std::string, std::string> plasma;  // key -> the line it had

  // A missing key and an empty value look the same to callers, who take both as "not recorded".
  std::string Get(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
};

std::string StatePath() { return hostRoot() + "/session.ini"; }

bool ReadState(State* state) {
  if (!Exists(StatePath())) return false;
  std::string text = hostReadWholeFile(StatePath());
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Only the first "=" splits, because values may hold more:
    // "plasma.LC_TIME=LC_TIME=de_DE.UTF-8" gives the key "plasma.LC_TIME" and the whole old line
    // as its value. The heading that StateText writes has no "=" and is skipped here.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "dir")
      state->dirs.push_back(value);
    else if (key.rfind("plasma.", 0) == 0)
      state->plasma[key.substr(7)] = value;
    else
      state->values[key] = value;
  }
  return true;
}

// The counterpart of ReadState. Each entry takes one line, so neither keys nor values may contain
// a newline.
std::string StateText(const State& state) {
  std::string text =
      "# What \"Use in my desktop session\" wrote and changed, for \"Stop using in my "
      "session\".\n";
  for (const auto& [key, value] : state.values) text += key + "=" + value + "\n";
  for (const std::string& dir : state.dirs) text += "dir=" + dir + "\n";
  for (const auto& [key, line] : state.plasma) text += "plasma." + key + "=" + line + "\n";
  return text;
}

// The lines of a KConfig file and where its group [Formats] is.
struct Plasma {
  // Every line is kept, also those of other groups, so that Text gives back the exact input when
  // nothing was changed.
  std::vector<std::string> lines;
  bool endsWithNewline = true;

  explicit Plasma(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      // A last line without a newline is remembered as such: "a\nb" and "a\nb\n" both give two
      // lines and differ only in this flag.
      if (end == std::string::npos) {
        lines.push_back(text.substr(at));
        endsWithNewline = false;
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  std::string Text() const {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
      out += lines[i] + (i + 1 < lines.size() || endsWithNewline ? "\n" : "");
    return out;
  }
  // The line of key in [Formats], or -1.
  int Find(const std::string& key) const {
    // Follows the group headings, as the same key may stand in other groups. The heading must be
    // exactly "[Formats]", and the first matching key wins.
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (!line.empty() && line[0] == '[') {
        inside = line == "[Formats]";
        continue;
      }
      if (!inside) continue;
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string k = line.substr(0, eq);
      while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.pop_back();
      if (k == key) return static_cast<int>(i);
    }
    return -1;
  }
  // The line must be an index that Find returned and not its -1. Blanks around the value are
  // dropped, so "LC_TIME = de_DE.UTF-8" gives "de_DE.UTF-8".
  std::string Value(int line) const {
    std::string v = lines[static_cast<size_t>(line)];
    v = v.substr(v.find('=') + 1);
    size_t start = v.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : Trimmed(v.substr(start));
  }
};

// ---- GNOME ----------------------------------------------------------------------

// gsettings and the schema that holds the Formats setting, when both exist.
bool HasGnome() {
  // Looking for the program first saves starting it on desktops without GNOME. The schema may
  // still be absent, which the listing shows by its status.
  if (hostFindProgram("gsettings").empty()) return false;
  Ran ran = Run({"gsettings", "list-keys", kGnomeSchema});
  return ran.started && ran.status == 0 && ran.out.find("region") != std::string::npos;
}

// The region as gsettings prints it: a GVariant string, '' when unset.
bool GnomeRegion(std::string* printed) {
  // Leaves *printed as it was on failure, so callers start with an empty string.
  Ran ran = Run({"gsettings", "get", kGnomeSchema, "region"});
  if (!ran.started || ran.status != 0) return false;
  *printed = Trimmed(ran.out);
  return true;
}

// The value of a printed GVariant string without escapes; empty otherwise.
std::string Unquoted(const std::string& printed) {
  // Turns "'de_DE.UTF-8'" into "de_DE.UTF-8" and "''" into an empty string. Text with a backslash
  // also comes back empty, since escapes are not decoded here.
  if (printed.size() < 2 || printed.front() != printed.back() ||
      (printed.front() != '\'' && printed.front() != '"'))
    return {};
  std::string value = printed.substr(1, printed.size() - 2);
  return value.find('\\') == std::string::npos ? value : std::string();
}

// Sets the region to a printed GVariant value and reads it back.
bool SetGnomeRegion(const std::string& printed, std::string* output) {
  // The value is compared as text with what gsettings prints afterwards, so it must already be in
  // that printed form, quotes included.
  Ran ran = Run({"gsettings", "set", kGnomeSchema, "region", printed});
  *output += ran.err;
  std::string now;
  return ran.started && ran.status == 0 && GnomeRegion(&now) && now == printed;
}

// ---- Paths in the session files ---------------------------------------------------

// Characters the files' quoting cannot carry the same way in environment.d
// and in a shell: quotes, "$", "\", "`", control characters.
bool IsSafePath(const std::string& path) {
  // Spaces pass, because the writers put quotes around a path that has them.
  if (path.empty() || path[0] != '/') return false;
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '$' || c == '\\' || c == '`')
      return false;
  return true;
}

// path with the home directory written as prefix ("${HOME}" or "$HOME").
std::string Homed(const std::string& path, const std::string& home, const char* prefix) {
  // The slash is part of the comparison, so that with the home /home/u the path /home/u2/x is left
  // whole, while /home/u/x becomes $HOME/x. A home of "/" is not replaced.
  if (home.size() > 1 && path.compare(0, home.size() + 1, home + "/") == 0)
    return prefix + path.substr(home.size());
  return path;
}

// Adds no escapes, so the value must have passed IsSafePath, which rules out quotes and
// backslashes.
std::string Quoted(const std::string& value) {
  return value.find(' ') == std::string::npos ? value : "\"" + value + "\"";
}

struct Paths {
  std::string home, config, environmentDir, environment, shell, plasma, locpath;
};

SessionResult FindPaths(Paths* p, std::string* bad) {
  const char* home = hostGetEnv("HOME");
  // A missing HOME becomes an empty string, which the check below rejects, even when
  // XDG_CONFIG_HOME is set. Trailing slashes go so that Homed can compare with exactly one.
  p->home = home ? home : "";
  while (p->home.size() > 1 && p->home.back() == '/') p->home.pop_back();
  const char* config = hostGetEnv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
  p->config = config && config[0] == '/' ? std::string(config) : p->home + "/.config";
  p->environmentDir = p->config + "/environment.d";
  p->environment = p->environmentDir + "/" + kEnvironmentFile;
  p->shell = hostRoot() + "/session.sh";
  p->plasma = p->config + "/plasma-localerc";
  p->locpath = hostRoot() + "/locales";
  for (const std::string* path : {&p->home, &p->environment, &p->shell, &p->locpath})
    if (!IsSafePath(*path)) {
      *bad = path->empty() ? "HOME" : *path;
      return SessionResult::BadPath;
    }
  return SessionResult::Done;
}

// Gives the exit value 1, so that a caller can set the reason and return in one statement.
int Fail(SessionUse* result, SessionResult why) {
  result->result = why;
  return 1;
}

// A file is ours when it holds what the state says was written.
bool IsOurs(const State& state, const char* key, const std::string& path) {
  // Both the path and the checksum must agree, so a file the user has edited since no longer
  // counts as ours and is neither overwritten nor deleted.
  return state.Get(key) == path && state.Get(std::string(key) + "_sum") == Sum(hostReadWholeFile(path));
}

// What one run changed, to be taken back when a later step fails.
struct Undo {
  // An empty "before" means the file did not exist, and Run then deletes it instead of restoring
  // it.
  std::vector<std::pair<std::string, std::string>> files;  // path, content before ("" = none)
  std::vector<std::string> dirs;
  std::string gnomeBefore;
  bool gnome = false;

  void Run() {
    std::string ignored;
    if (gnome) SetGnomeRegion(gnomeBefore, &ignored);
    // Newest change first. The directories come after the files, and innermost first, since only
    // an empty directory is removed.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
      if (it->second.empty())
        hostDeleteFile(it->first.c_str());
      else
        hostReplaceFile(it->first.c_str(), it->second.data(), it->second.size());
    }
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it)
      if (hostListDir(it->c_str()).empty()) hostRemoveTree(it->c_str());
  }
};

// Replaces or makes a file, noting how to take it back.
bool Put(const std::string& path, const std::string& text, bool replace, Undo* undo) {
  // The old content has to be read before the replacement. The undo entry is added only on
  // success, so Run never deletes or rewrites a file this call failed to write.
  std::string before = replace ? hostReadWholeFile(path) : std::string();
  bool ok = replace ? hostReplaceFile(path.c_str(), text.data(), text.size()) == kKernelOk
                    : WriteNew(path, text);
  if (ok) undo->files.emplace_back(path, before);
  return ok;
}

bool MakeDirs(const std::string& dir, Undo* undo, State* state) {
  // The list must be taken before the directories are made, as nothing would be missing
  // afterwards. It goes both to the undo and to the state, for a failure now and for a later stop.
  std::vector<std::string> missing = MissingDirs(dir);
  if (hostMakeDirs(dir.c_str()) != kKernelOk) return false;
  for (const std::string& d : missing) {
    undo->dirs.push_back(d);
    state->dirs.push_back(d);
  }
  return true;
}

}  // namespace

int UseInSession(const char* name, SessionUse* result) {
  SessionUse local;
  // A caller that wants only the return value may pass null.
  if (!result) result = &local;
  *result = SessionUse{};
  Paths paths;
  if (SessionResult bad = FindPaths(&paths, &result->path); bad != SessionResult::Done)
    return Fail(result, bad);
  // An empty LC_ALL counts as unset, as it does for glibc.
  if (const char* all = hostGetEnv("LC_ALL"); all && *all) {
    result->path = std::string("LC_ALL=") + all;
    return Fail(result, SessionResult::AllCategories);
  }
  State previous;
  // When nothing is in use, a file already at either path is foreign. This is checked before the
  // export, so that a refusal costs nothing.
  const bool inUse = ReadState(&previous);
  for (const auto& [key, path] :
       {std::pair<const char*, std::string>{"environment", paths.environment},
        {"shell", paths.shell}})
    if (Exists(path) && !(inUse && IsOurs(previous, key, path))) {
      result->path = path;
      return Fail(result, SessionResult::NotOurs);
    }

  if (CreateGlibcLocale(name, &result->exported) != 0) return Fail(result, SessionResult::ExportFailed);
  const GlibcExport& ours = result->exported;
  const std::string variable = ours.names.variable;

  // 1. What the session names.
  for (const char* key : kLocaleVariables)
    if (const char* value = hostGetEnv(key); value && *value) result->named.push_back({key, value, false});
  const bool gnome = HasGnome();
  std::string regionBefore;
  // A region that Unquoted cannot decode is listed in its printed form; its quotes then make
  // IsLocaleValue reject it, so the run ends instead of passing over it.
  if (gnome && GnomeRegion(&regionBefore) && !Unquoted(regionBefore).empty())
    result->named.push_back({"GNOME region", Unquoted(regionBefore), false});
  else if (gnome && regionBefore != "''" && !regionBefore.empty())
    result->named.push_back({"GNOME region", regionBefore, false});
  std::string plasmaText = Exists(paths.plasma) ? hostReadWholeFile(paths.plasma) : std::string();
  Plasma plasma(plasmaText);
  std::map<std::string, std::string> plasmaValues;
  for (const char* key : kLocaleVariables)
    if (int line = plasma.Find(key); line >= 0 && !plasma.Value(line).empty()) {
      plasmaValues[key] = plasma.Value(line);
      result->named.push_back({std::string("plasma-localerc ") + key, plasma.Value(line), false});
    }

  // 2. Each one compiled beside the edited locale, once.
  std::set<std::string> checked{"C", "POSIX", variable};
  for (SessionLocale& named : result->named) {
    // C and POSIX are built into glibc and the edited locale has just been exported, so none of
    // them needs compiling. A name listed twice is handled at its first entry, and only that entry
    // can be marked compiled.
    if (!checked.insert(named.name).second) continue;
    if (!IsLocaleValue(named.name)) {
      result->failed = named.where + "=" + named.name + ": not a locale name";
      return Fail(result, SessionResult::NotLoadable);
    }
    // Already loads from this directory, for instance because an earlier run compiled it.
    if (Complaints(LoadEnv(paths.locpath, named.name)).empty()) continue;
    SystemSource source;
    if (!FindSystemSource(named.name, &source)) {
      result->failed = named.where + "=" + named.name + ": glibc has no source of this locale";
      return Fail(result, SessionResult::NotLoadable);
    }
    int status = -1;
    std::string output;
    GlibcResult compiled = CompileGlibcLocale(source.source, source.charmap, paths.locpath,
                                              source.directory, &status, &output);
    result->output += output;
    std::string complaints = Complaints(LoadEnv(paths.locpath, named.name));
    // Success takes both: a finished compilation and a locale that loads under the name the
    // session uses.
    if (compiled != GlibcResult::Done || !complaints.empty()) {
      result->failed = named.where + "=" + named.name + ": " +
                       (compiled != GlibcResult::Done ? GlibcResultText(compiled) : complaints);
      return Fail(result, SessionResult::NotLoadable);
    }
    named.compiled = true;
  }

  // 3. The session as it will be, in a child: nothing may fall back to C.
  std::map<std::string, std::string> session;
  // The order of the next three loops sets the precedence: the environment, then Plasma's values
  // over it, then the edited locale for the format categories. With LANG=en_US.UTF-8 and
  // LC_TIME=de_DE.UTF-8, LANG stays and LC_TIME becomes the edited locale.
  for (const char* key : kLocaleVariables)
    if (const char* value = hostGetEnv(key); value && *value) session[key] = value;
  for (const auto& [key, value] : plasmaValues) session[key] = value;
  for (const char* category : kSessionCategories) session[category] = variable;
  std::vector<std::string> env{"LOCPATH=" + paths.locpath};
  for (const auto& [key, value] : session) env.push_back(key + "=" + value);
  if (std::string complaints = Complaints(env); !complaints.empty()) {
    result->failed = complaints;
    return Fail(result, SessionResult::NotLoadable);
  }

  // 4. The files and settings.
  if (Exists(hostRoot() + kIcuBundles + ours.names.icu + ".res")) result->icuData = hostRoot() + "/icu";
  // Checked apart from the other paths because it is set only when a bundle exists, and still
  // before the first write.
  if (!result->icuData.empty() && !IsSafePath(result->icuData)) {
    result->path = result->icuData;
    return Fail(result, SessionResult::BadPath);
  }
  std::string lines =
      "# The formats of the locale " + ours.name + " for the desktop session, written by the\n"
      "# locale editor's \"Use in my desktop session\"; its \"Stop using in my session\"\n"
      "# removes this file.\n";
  // The two files differ in syntax: environment.d gets ${HOME} and quotes only around values with
  // a space, while the shell file has export and quotes throughout.
  std::string environment = lines + "LOCPATH=" + Quoted(Homed(paths.locpath, paths.home, "${HOME}")) + "\n";
  std::string shell = lines + "export LOCPATH=\"" + Homed(paths.locpath, paths.home, "$HOME") + "\"\n";
  if (!result->icuData.empty()) {
    environment += "ICU_DATA=" + Quoted(Homed(result->icuData, paths.home, "${HOME}")) + "\n";
    shell += "export ICU_DATA=\"" + Homed(result->icuData, paths.home, "$HOME") + "\"\n";
  }
  for (const char* category : kSessionCategories) {
    environment += std::string(category) + "=" + variable + "\n";
    shell += "export " + std::string(category) + "=" + variable + "\n";
  }
  const std::string shellHomed = Homed(paths.shell, paths.home, "$HOME");
  // The -r test keeps a login shell quiet after a stop has removed the file, even if the line
  // stays in ~/.profile.
  result->profileLine = "[ -r \"" + shellHomed + "\" ] && . \"" + shellHomed + "\"";

  State state;
  state.values["locale"] = ours.name;
  state.values["variable"] = variable;
  state.values["environment"] = paths.environment;
  // The sums come from the text about to be written, which lets the state be stored before the
  // files themselves.
  state.values["environment_sum"] = Sum(environment);
  state.values["shell"] = paths.shell;
  state.values["shell_sum"] = Sum(shell);
  // Directories made by an earlier run exist now and would not be listed as missing again, so they
  // are carried over for the stop to remove.
  if (inUse) state.dirs = previous.dirs;
  const std::string previousOurs = previous.Get("variable");

  // GNOME's region and Plasma's formats name the locale only where they
  // name one now; what they held is what a stop puts back.
  const std::string regionOurs = "'" + variable + "'";
  std::string regionKept;
  bool pointGnome = gnome && !Unquoted(regionBefore).empty();
  if (pointGnome) {
    // Switching from one edited locale to another must not record the first as the user's own
    // setting. If the region was 'de_DE.UTF-8' before the first run and now names that run's
    // locale, 'de_DE.UTF-8' is kept; a region changed since then is recorded as it stands.
    regionKept = inUse && !previous.Get("gnome").empty() && Unquoted(regionBefore) == previousOurs
                     ? previous.Get("gnome")
                     : regionBefore;
    state.values["gnome"] = regionKept;
  }
  Plasma pointed(plasmaText);
  for (const char* category : kSessionCategories) {
    int line = pointed.Find(category);
    if (line < 0 || pointed.Value(line).empty()) continue;
    auto kept = previous.plasma.find(category);
    // The same rule as for GNOME, but with the whole line, so that a stop gives back its original
    // spacing too.
    state.plasma[category] = inUse && kept != previous.plasma.end() && pointed.Value(line) == previousOurs
                                 ? kept->second
                                 : pointed.lines[static_cast<size_t>(line)];
    pointed.lines[static_cast<size_t>(line)] = std::string(category) + "=" + variable;
  }
  if (!state.plasma.empty()) state.values["plasma_file"] = paths.plasma;

  Undo undo;
  std::string before = inUse ? hostReadWholeFile(StatePath()) : std::string();
  // Rolls back first and then reports; it serves the state and the two session files, while the
  // desktop settings below report SettingFailed.
  auto failWrite = [&](const std::string& path) {
    undo.Run();
    result->path = path;
    return Fail(result, SessionResult::WriteFailed);
  };
  // The state first, so that a stop after a killed run still finds all.
  if (!MakeDirs(paths.environmentDir, &undo, &state)) return failWrite(paths.environmentDir);
  // The text is built only after MakeDirs, which adds the new directories to the state.
  std::string stateText = StateText(state);
  if (hostReplaceFile(StatePath().c_str(), stateText.data(), stateText.size()) != kKernelOk)
    return failWrite(StatePath());
  // With no earlier state, before is empty and the undo deletes session.ini.
  undo.files.emplace_back(StatePath(), before);
  if (!Put(paths.environment, environment, Exists(paths.environment), &undo))
    return failWrite(paths.environment);
  if (!Put(paths.shell, shell, Exists(paths.shell), &undo)) return failWrite(paths.shell);
  result->environmentFile = paths.environment;
  result->shellFile = paths.shell;

  if (pointGnome && regionBefore != regionOurs) {
    // Noted before the attempt, because the setting may have changed even when reading it back
    // fails.
    undo.gnome = true;
    undo.gnomeBefore = regionBefore;
    if (!SetGnomeRegion(regionOurs, &result->output)) {
      undo.Run();
      result->path = "org.gnome.system.locale region";
      return Fail(result, SessionResult::SettingFailed);
    }
  }
  result->gnome = pointGnome;
  if (!state.plasma.empty()) {
    std::string text = pointed.Text();
    // An unchanged text is not written, as when Plasma already names this locale.
    if (text != plasmaText && !Put(paths.plasma, text, true, &undo)) {
      undo.Run();
      result->path = paths.plasma;
      return Fail(result, SessionResult::SettingFailed);
    }
    result->plasma = true;
  }
  // A file an earlier run wrote under another name (another config home).
  for (const char* key : {"environment", "shell"})
    if (inUse && previous.Get(key) != state.Get(key) && Exists(previous.Get(key)) &&
        IsOurs(previous, key, previous.Get(key)))
      hostDeleteFile(previous.Get(key).c_str());
  return 0;
}

int StopUsingInSession(SessionStop* result) {
  SessionStop local;
  if (!result) result = &local;
  *result = SessionStop{};
  State state;
  if (!ReadState(&state)) {
    result->result = SessionResult::NotInUse;
    return 0;
  }
  result->locale = state.Get("locale");
  const std::string ours = state.Get("variable");
  bool failed = false;
  for (const char* key : {"environment", "shell"}) {
    const std::string path = state.Get(key);
    if (path.empty() || !Exists(path)) continue;
    // A changed file is listed in kept and is no failure, so the stop can still complete.
    if (!IsOurs(state, key, path)) {
      result->kept.push_back(path);
    } else if (hostDeleteFile(path.c_str()) == kKernelOk) {
      result->removed.push_back(path);
    } else {
      result->output += path + ": cannot be removed\n";
      failed = true;
    }
  }
  // Innermost first, so that a parent can become empty in its turn; directories that hold anything
  // else stay.
  for (auto it = state.dirs.rbegin(); it != state.dirs.rend(); ++it)
    if (Exists(*it) && hostListDir(it->c_str()).empty()) hostRemoveTree(it->c_str());

  if (std::string before = state.Get("gnome"); !before.empty() && HasGnome()) {
    std::string now;
    // A region chosen since then is the user's own and is left alone.
    if (GnomeRegion(&now) && now == "'" + ours + "'") {
      if (SetGnomeRegion(before, &result->output)) {
        result->gnome = true;
      } else {
        result->output += "org.gnome.system.locale region: cannot be set back to " + before + "\n";
        failed = true;
      }
    }
  }
  if (const std::string path = state.Get("plasma_file"); !path.empty() && Exists(path)) {
    const std::string text = hostReadWholeFile(path);
    Plasma plasma(text);
    for (const auto& [key, line] : state.plasma) {
      int at = plasma.Find(key);
      // Each key is judged by itself: one that still names our locale gets its old line back, and
      // one that was changed or removed stays so.
      if (at >= 0 && plasma.Value(at) == ours) plasma.lines[static_cast<size_t>(at)] = line;
    }
    std::string back = plasma.Text();
    if (back != text) {
      if (hostReplaceFile(path.c_str(), back.data(), back.size()) == kKernelOk) {
        result->plasma = true;
      } else {
        result->output += path + ": cannot be written\n";
        failed = true;
      }
    }
  }
  if (failed) {
    // session.ini is kept so that the stop can be run again. Files already removed and settings
    // already put back are then skipped by the checks above.
    result->result = SessionResult::StopFailed;
    return 1;
  }
  hostDeleteFile(StatePath().c_str());
  return 0;
}

const char* SessionResultText(SessionResult result) {
  switch (result) {
    case SessionResult::Done: return "done";
    case SessionResult::ExportFailed: return "the locale cannot be made available to Linux programs";
    case SessionResult::AllCategories:
      return "LC_ALL is set and would override the formats; remove it from the session";
    case SessionResult::NotLoadable:
      return "a locale the session names cannot be loaded; nothing has been written";
    case SessionResult::NotOurs:
      return "a file of that name exists that the locale editor did not write; it is left as "
             "it is and nothing has been written";
    case SessionResult::BadPath:
      return "the path holds a character the session files cannot carry "
             "(a quote, \"$\", \"\\\", \"`\" or a control character)";
    case SessionResult::WriteFailed:
      return "the session files cannot be written; nothing is left written";
    case SessionResult::SettingFailed:
      return "the desktop's formats setting cannot be changed; everything written is taken back";
    case SessionResult::NotInUse: return "no locale of the locale editor is in use in the session";
    case SessionResult::StopFailed: return "not everything could be put back";
  }
  // Reached only for a value outside the enumeration; without a default label, compilers can warn
  // about a result that has no text.
  return "";
}
