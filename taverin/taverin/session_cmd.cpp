// The main window's "Use in my desktop session" and "Stop using in my
// session": the glibc export made the formats of the user's session, and
// taken back.
#include <string>
#include <vector>

#include "host/window/window.h"
#include "taverin/common/globals.h"
#include "taverin/export/session.h"
#include "taverin/taverin/mainwin.h"

namespace {

// The separator goes in only once out holds text, so {"a", "b"} with ", " gives "a, b" and an
// empty list gives "". An empty first item therefore gets no separator after it.
std::string Joined(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : between) + item;
  return out;
}

void ShowBox(HWIN window, uint32_t id, const std::string& text, const std::string& details) {
  hostMessageBoxDetails(hostDesktop(), window, text.c_str(), "", details.c_str(), id,
                        kMbOk | kMbHelp | kMbInformation | kMbMoveable);
}

}  // namespace

// A name must pass two gates, a selected record and IsGlibcLocaleName, before UseInSession runs.
// The outcome is then either one error report, which ends the method, or one box assembled from
// the parts that apply.
void UseInDesktopSession(HWIN window) {
  hostCnrInvalidate(hwndCnr, nullptr);
  ContainerRecord* record = TheRecord();
  if (record == nullptr) {
    ReportError(ErrorSite::SessionNoSelection, window);
    return;
  }
  const char* name = record->iconText != nullptr ? record->iconText : "";
  SessionUse result;
  // Starts as a failure: a refused name skips UseInSession, keeps rc at 1 and so reaches the
  // ExportFailed branch below with BadName already filled in.
  int rc = 1;
  if (*name == '\0' || !IsGlibcLocaleName(name)) {
    result.result = SessionResult::ExportFailed;
    result.exported.result = GlibcResult::BadName;
  } else {
    hostShowWaitPointer(true);
    hostProcessPending();
    rc = UseInSession(name, &result);
    hostShowWaitPointer(false);
  }
  hostCnrInvalidate(hwndCnr, nullptr);

  // Notes come first, one per line, then the export's output, then the session step's. The text
  // serves both the NotLoadable report and the final box, so it is built before the switch.
  std::string details;
  for (const std::string& note : result.exported.notes) details += note + "\n";
  details += result.exported.output + result.output;
  // An rc of 0 counts as Done whatever result.result holds; only a nonzero rc lets that field
  // choose the report.
  switch (rc == 0 ? SessionResult::Done : result.result) {
    case SessionResult::Done: break;
    case SessionResult::ExportFailed: return ReportGlibcFailure(window, name, result.exported);
    case SessionResult::AllCategories:
      return ReportError(ErrorSite::SessionAllCategories, window, result.path.c_str());
    case SessionResult::NotLoadable:
      return ReportError(ErrorSite::SessionNotLoadable, window,
                         (result.failed + "\n\n" + details).c_str());
    case SessionResult::NotOurs:
      return ReportError(ErrorSite::SessionNotOurs, window, result.path.c_str());
    case SessionResult::BadPath:
      return ReportError(ErrorSite::SessionPath, window, result.path.c_str());
    case SessionResult::SettingFailed:
      return ReportError(ErrorSite::SessionSetting, window,
                         (result.path + "\n" + result.output).c_str());
    // The results not named above are reported as a failed write, with the path concerned.
    default:
      return ReportError(ErrorSite::SessionWrite, window, result.path.c_str());
  }

  std::vector<std::string> categories(std::begin(kSessionCategories), std::end(kSessionCategories));
  std::string text = Filled(LoadText(kStrSessionDone).c_str(),
                            {result.exported.name, result.exported.names.variable,
                             Joined(categories, ", "), result.environmentFile,
                             result.profileLine});
  // Each optional line ends in "\n", so lines can be added in any combination without knowing
  // which is last.
  std::string more;
  if (result.gnome) more += LoadText(kStrSessionGnome) + "\n";
  if (result.plasma) more += LoadText(kStrSessionPlasma) + "\n";
  if (!result.icuData.empty())
    more += Filled(LoadText(kStrSessionIcu).c_str(), {result.icuData}) + "\n";
  std::vector<std::string> compiled;
  for (const SessionLocale& named : result.named)
    if (named.compiled) compiled.push_back(named.name);
  if (!compiled.empty())
    more += Filled(LoadText(kStrSessionCompiled).c_str(), {Joined(compiled, ", ")}) + "\n";
  // Drops the last newline. The empty test must come first: with nothing in more, size() - 1 would
  // wrap round.
  if (!more.empty()) text += "\n\n" + more.substr(0, more.size() - 1);
  text += "\n\n" + LoadText(kStrSessionFollow);
  ShowBox(window, kStrSessionDone, text, details);
}

void StopUsingDesktopSession(HWIN window) {
  hostShowWaitPointer(true);
  hostProcessPending();
  SessionStop result;
  int rc = StopUsingInSession(&result);
  hostShowWaitPointer(false);
  // A failure is reported before result.result is looked at. NotInUse comes with rc 0: nothing was
  // there to take back, which is information and not an error.
  if (rc != 0) return ReportError(ErrorSite::SessionStop, window, result.output.c_str());
  if (result.result == SessionResult::NotInUse)
    return ShowBox(window, kStrSessionNothing, LoadText(kStrSessionNothing), "");
  std::string text = Filled(LoadText(kStrSessionStopped).c_str(),
                            {result.locale, Joined(result.removed, "\n")});
  std::string more;
  if (result.gnome) more += LoadText(kStrSessionGnomeBack) + "\n";
  if (result.plasma) more += LoadText(kStrSessionPlasmaBack) + "\n";
  // One line for each path in kept, so the user sees them apart from the removed ones listed in
  // the main text.
  for (const std::string& path : result.kept)
    more += Filled(LoadText(kStrSessionKept).c_str(), {path}) + "\n";
  if (!more.empty()) text += "\n\n" + more.substr(0, more.size() - 1);
  ShowBox(window, kStrSessionStopped, text, result.output);
}
