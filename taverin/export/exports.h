// The exports as the command line and the main window's menu run them: one
// table (exports.cpp), one row per export, from which both dispatch. A new
// export is one row there and its own file with the row's entry function.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ErrorSite : uint8_t;

// Menu commands of the exports (the menu bar and the pop-up menu).
enum : uint32_t {
  kCmdMakeDefault = 505,
  kCmdJava = 516,
  kCmdGlibc = 520,
  kCmdSession = 521,
  kCmdNoSession = 522,
  kCmdIcu = 523,
  kCmdJar = 524,
  kCmdSaveLdml = 525,
  kCmdNewFromLdml = 526,
};

// What the window does for an export while it runs, and around it. The
// window implements it; an export started from the command line has none.
class ExportWindow {
 public:
  // The long part of the export begins (true) or has ended (false): the
  // row's wait indication shows or goes.
  virtual void Busy(bool on) = 0;
  // Shows the box of a site (errors.h); details is text the user can
  // unfold under the message.
  virtual void Failed(ErrorSite site, const char* details = nullptr) = 0;
  // Shows a message of the resource module with "%1".."%4" replaced by
  // values, and details under it.
  virtual void Done(uint32_t message, const std::string (&values)[4],
                    const std::string& details) = 0;
  // A text of the resource module with "%1".."%4" replaced by values.
  virtual std::string Text(uint32_t message, const std::string (&values)[4]) = 0;
  // Asks for a file to save to (save) or to read: its path, in the file
  // system's encoding, and for a save whether only what differs from the
  // base is to be written. false when the user cancels.
  virtual bool ChooseFile(bool save, const std::string& suggested, std::string& path,
                          bool& delta) = 0;
  // Asks whether the existing file at path is to be replaced.
  virtual bool ConfirmReplace(const std::string& path) = 0;
  // A user locale has been made: its icon is shown and selected.
  virtual void Added(const std::string& name) = 0;

 protected:
  ~ExportWindow() = default;
};

// One run of an export.
struct ExportCall {
  // The locale, 8-bit in the process code page; "" is the default locale.
  const char* name;
  // Started from the menu; nullptr from the command line.
  ExportWindow* window;
  // The command line only: the argument after the export's own (nullptr
  // when it is the last), and the Java level in force, which carries over
  // from one action to the next.
  const char* next;
  int* jdkLevel;
  // The command line only: the whole argument of the action.
  const char* arg = nullptr;
};

// How the window shows that an export runs.
enum class ExportWait : uint8_t {
  None,
  Notice,   // the wait notice (dialog 115)
  Pointer,  // the wait pointer
};

struct ExportEntry {
  // The command line's switch, matched as a prefix without regard to case;
  // "=<locale>" right behind it names the locale. nullptr: none.
  const char* flag;
  // The menu command; 0: none.
  uint32_t command;
  // Whether it works on a locale: the command line's locale name in force,
  // the window's selected icon.
  bool takesLocale;
  // The window's box when no icon is selected.
  ErrorSite noSelection;
  // How the window shows it running, and whether it redraws the icons
  // before it takes the selection and again once it has ended.
  ExportWait wait;
  bool redraw;
  // Runs it. 0 when every step succeeded. Reports each failed step to
  // call.window when there is one, else on the standard error stream.
  int (*run)(const ExportCall& call);
  // Whether a "-v..." argument right behind the switch belongs to it.
  bool takesLevel;
  // The command line's usage line(s) of the switch.
  const char* usage;
  // Whether the argument after the switch, unless it begins with "-",
  // belongs to it (a file, a name) rather than being an action of its own.
  bool takesOperand = false;
};

// The row whose switch arg starts with; nullptr for none.
const ExportEntry* ExportOfFlag(const char* arg);
// The row of a menu command; nullptr for none.
const ExportEntry* ExportOfCommand(uint32_t command);
// Every row, in the table's order.
void ForEachExport(const std::function<void(const ExportEntry&)>& visit);

// The entries (each beside what it writes).
// Making a locale the default (Make default; -ini): the national settings,
// default.loc and WIN.INI [intl] (settings.cpp).
int ExportSettings(const ExportCall& call);
// The Java class (Generate Java; -java [-v1.1.4 | -v1.1.6]) (java.cpp).
int ExportJavaClass(const ExportCall& call);
// The glibc locale (Make available to Linux programs; -localedef) (glibc.cpp).
int ExportGlibcLocale(const ExportCall& call);
// The edited formats for the desktop session (Use in my desktop session;
// -session), and back (Stop using in my session; -nosession) (desktop.cpp).
int ExportSession(const ExportCall& call);
int StopSession(const ExportCall& call);
// The ICU resource bundle (Make available to ICU programs; -icu) (icu.cpp).
int ExportIcuBundle(const ExportCall& call);
// The Java locale-provider jar (Make available to Java programs; -jar) (jar.cpp).
int ExportProviderJar(const ExportCall& call);

struct GlibcExport;
// The window's box of a failed glibc export of the locale name (glibc.cpp).
void ShowGlibcFailure(ExportWindow* window, const char* name, const GlibcExport& result);

// Before the command line exports a locale: a locale database that is there
// but cannot be read fails the action with a line naming the file and the
// reason (false); edits that an open window holds unsaved are mentioned,
// since the saved values are what is exported.
bool MayExportLocale(const char* name);
// The LDML file (Save as LDML file; -ldml=<locale> <file>, -ldml-delta=...)
// and a user locale made from one (New from LDML file; -ldml-import=<file>
// [<name>]) (ldmlcmd.cpp).
int ExportLdmlFile(const ExportCall& call);
int ExportLdmlDelta(const ExportCall& call);
int ImportLdmlFile(const ExportCall& call);

// The command line's conversion object, made afresh for an action: the one
// it replaces is released first.
void RenewDisplayConverter();
// The command line's line for a failed step: "taverin: <file>: <reason>" on
// the standard error stream, from the last export report. Returns 1.
int PrintExportFailure();
// What a tool-driven export says beside its result: each note as a line,
// then what the tool printed. The command line writes them on the standard
// error stream, each note behind "taverin: <shown>: "; the window shows
// them in its box's details.
void PrintExportNotes(const std::string& shown, const std::vector<std::string>& notes,
                      const std::string& output);
std::string ExportDetails(const std::vector<std::string>& notes, const std::string& output);
