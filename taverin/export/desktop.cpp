// The desktop session's formats as the command line and the window show
// them: what was written and what the user still does, or why nothing was.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "taverin/common/errors.h"
#include "taverin/export/exports.h"
#include "taverin/export/localedef.h"
#include "taverin/export/report.h"
#include "taverin/export/session.h"

namespace {

// The boxes: "%1".."%4" as their comments say; the lines after them.
constexpr uint32_t kStrUsed = 3130;     // locale (LANG name), categories, file, the rest
constexpr uint32_t kStrStopped = 3131;  // locale, the rest
constexpr uint32_t kStrNothing = 3132;
constexpr uint32_t kStrGnome = 3142;
constexpr uint32_t kStrPlasma = 3143;
constexpr uint32_t kStrIcu = 3144;  // ICU_DATA
constexpr uint32_t kStrFollow = 3145;
constexpr uint32_t kStrGnomeBack = 3146;
constexpr uint32_t kStrPlasmaBack = 3147;
constexpr uint32_t kStrKept = 3148;      // the file
constexpr uint32_t kStrCompiled = 3149;  // the locales

// The separator goes in only once out holds something: "a" and "b" with ", " give "a, b", and
// empty items at the front leave no separator behind.
std::string Joined(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : between) + item;
  return out;
}

std::string Categories() {
  return Joined({std::begin(kSessionCategories), std::end(kSessionCategories)}, ", ");
}

// value fills only "%1". The newline at the end is what callers count on when they string lines
// together and then drop the last one.
std::string Line(ExportWindow* window, uint32_t message, const std::string& value = "") {
  const std::string values[4] = {value, "", "", ""};
  return window->Text(message, values) + "\n";
}

// Reports for the command line: the export's notes first, then either the reason for a failure or
// what was set and written. A failure hands rc back unchanged, so it can serve as the caller's
// result.
int PrintUse(const SessionUse& result, int rc, const char* name) {
  // An export that stopped before it had a locale name is reported under the name that was asked
  // for.
  std::string shown = ShownLocaleName(result.exported.name.empty() ? name : result.exported.name.c_str());
  PrintExportNotes(shown, result.exported.notes, result.exported.output);
  // This value only says that the export failed; the reason is in exported.result, which has texts
  // of its own.
  if (result.result == SessionResult::ExportFailed) {
    fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), GlibcResultText(result.exported.result));
    return rc;
  }
  if (!result.output.empty()) fputs(result.output.c_str(), stderr);
  if (rc != 0) {
    // failed goes before path when both are set; with both empty the message ends without the
    // colon.
    std::string why = result.failed.empty() ? result.path : result.failed;
    fprintf(stderr, "taverin: %s: %s%s%s\n", shown.c_str(), SessionResultText(result.result),
            why.empty() ? "" : ": ", why.c_str());
    return rc;
  }
  const char* at = shown.c_str();
  fprintf(stderr,
          "taverin: %s: from the next login, %s for %s (LC_CTYPE and LC_MESSAGES stay as they "
          "were)\n",
          at, result.exported.names.variable.c_str(), Categories().c_str());
  // named can also hold locales that were not compiled; they get no line here and none in the
  // window's box.
  for (const SessionLocale& named : result.named)
    if (named.compiled)
      fprintf(stderr, "taverin: %s: compiled for the session: %s (%s)\n", at, named.name.c_str(),
              named.where.c_str());
  fprintf(stderr, "taverin: %s: wrote %s\n", at, result.environmentFile.c_str());
  fprintf(stderr, "taverin: %s: wrote %s; for shells, add to ~/.profile: %s\n", at,
          result.shellFile.c_str(), result.profileLine.c_str());
  if (result.gnome) fprintf(stderr, "taverin: %s: GNOME's region setting names it too\n", at);
  if (result.plasma) fprintf(stderr, "taverin: %s: plasma-localerc [Formats] names it too\n", at);
  if (!result.icuData.empty()) fprintf(stderr, "taverin: %s: ICU_DATA=%s\n", at, result.icuData.c_str());
  return 0;
}

// Picks the error box for each result. The export's notes and the commands' output are added only
// for a locale that cannot be loaded; a failed export goes whole to ShowGlibcFailure, and a result
// without a case of its own is shown as a write failure.
void ShowUseFailure(ExportWindow* window, const char* name, const SessionUse& result) {
  std::string details = ExportDetails(result.exported.notes, result.exported.output + result.output);
  switch (result.result) {
    case SessionResult::ExportFailed: return ShowGlibcFailure(window, name, result.exported);
    case SessionResult::AllCategories:
      return window->Failed(ErrorSite::SessionAllCategories, result.path.c_str());
    case SessionResult::NotLoadable:
      return window->Failed(ErrorSite::SessionNotLoadable, (result.failed + "\n\n" + details).c_str());
    case SessionResult::NotOurs: return window->Failed(ErrorSite::SessionNotOurs, result.path.c_str());
    case SessionResult::BadPath: return window->Failed(ErrorSite::SessionPath, result.path.c_str());
    case SessionResult::SettingFailed:
      return window->Failed(ErrorSite::SessionSetting, (result.path + "\n" + result.output).c_str());
    default: return window->Failed(ErrorSite::SessionWrite, result.path.c_str());
  }
}

}  // namespace

// Serves the command line, where window is null, and the window with the same work. Without a
// window the code from UseInSession is returned as it is; with one, a box tells the outcome and
// the result is 1 for failure and 0 for success.
int ExportSession(const ExportCall& call) {
  const char* name = call.name;
  SessionUse result;
  // Stays 1 when the name is refused below, which leads to the failure box without UseInSession
  // being called.
  int rc = 1;
  ExportWindow* window = call.window;
  // An icon's name is the file name; an empty one names none.
  if (window && (*name == '\0' || !IsGlibcLocaleName(name))) {
    // Sets what a failed export would set, so that ShowUseFailure handles a refused name with no
    // case of its own.
    result.result = SessionResult::ExportFailed;
    result.exported.result = GlibcResult::BadName;
  } else {
    // Busy covers just the work and is off again before a box comes up, on success and failure
    // alike.
    if (window) window->Busy(true);
    rc = UseInSession(name, &result);
    if (window) window->Busy(false);
  }
  if (!window) return PrintUse(result, rc, name);
  if (rc != 0) {
    ShowUseFailure(window, name, result);
    return 1;
  }

  // rest becomes the fourth value of the box: the profile line, the lines that apply, and the
  // closing advice. Each group ends in a newline, so one more in front of the next group makes an
  // empty line between them.
  std::string rest = result.profileLine + "\n";
  std::string more;
  if (result.gnome) more += Line(window, kStrGnome);
  if (result.plasma) more += Line(window, kStrPlasma);
  if (!result.icuData.empty()) more += Line(window, kStrIcu, result.icuData);
  std::vector<std::string> compiled;
  for (const SessionLocale& named : result.named)
    if (named.compiled) compiled.push_back(named.name);
  if (!compiled.empty()) more += Line(window, kStrCompiled, Joined(compiled, ", "));
  if (!more.empty()) rest += "\n" + more;
  rest += "\n" + Line(window, kStrFollow);
  // Drops the newline that Line added. rest cannot be empty here, since Line adds at least that
  // newline.
  rest.pop_back();
  const std::string values[4] = {result.exported.name + " (" + result.exported.names.variable + ")",
                                 Categories(), result.environmentFile, rest};
  window->Done(kStrUsed, values,
               ExportDetails(result.exported.notes, result.exported.output + result.output));
  return 0;
}

// Both callers get the code from StopUsingInSession, but a failure is told differently: the window
// shows only the output, while the command line still lists what was removed, kept and set back,
// and gives the reason last.
int StopSession(const ExportCall& call) {
  ExportWindow* window = call.window;
  if (window) window->Busy(true);
  SessionStop result;
  int rc = StopUsingInSession(&result);
  if (window) window->Busy(false);
  if (!window) {
    if (!result.output.empty()) fputs(result.output.c_str(), stderr);
    if (result.result == SessionResult::NotInUse)
      fprintf(stderr, "taverin: %s\n", SessionResultText(result.result));
    for (const std::string& path : result.removed) fprintf(stderr, "taverin: removed %s\n", path.c_str());
    for (const std::string& path : result.kept)
      fprintf(stderr, "taverin: left %s as it is: it was changed since it was written\n",
              path.c_str());
    if (result.gnome) fprintf(stderr, "taverin: GNOME's region setting is as it was\n");
    if (result.plasma) fprintf(stderr, "taverin: plasma-localerc [Formats] is as it was\n");
    if (rc != 0) fprintf(stderr, "taverin: %s\n", SessionResultText(result.result));
    return rc;
  }
  if (rc != 0) {
    window->Failed(ErrorSite::SessionStop, result.output.c_str());
    return rc;
  }
  // Nothing in use is no error when rc is 0: the box says so and the result stays 0.
  if (result.result == SessionResult::NotInUse) {
    const std::string none[4] = {"", "", "", ""};
    window->Done(kStrNothing, none, "");
    return 0;
  }
  std::string rest = Joined(result.removed, "\n");
  std::string more;
  if (result.gnome) more += Line(window, kStrGnomeBack);
  if (result.plasma) more += Line(window, kStrPlasmaBack);
  for (const std::string& path : result.kept) more += Line(window, kStrKept, path);
  // more ends in the newline of its last Line; leaving that out keeps the value from ending in an
  // empty line. The two newlines in front set these lines apart from the removed files.
  if (!more.empty()) rest += "\n\n" + more.substr(0, more.size() - 1);
  const std::string values[4] = {result.locale, rest, "", ""};
  window->Done(kStrStopped, values, result.output);
  return 0;
}
