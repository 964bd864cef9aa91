// Locales as LDML files, as the command line and the window run them: the
// file named after the switch and its locale, or chosen in the window's
// file chooser; the reasons of a failure and the values a file does not
// carry on the standard error stream, or in the window's boxes.
#include <cstdio>
#include <cstring>
#include <string>

#include "taverin/common/errors.h"
#include "taverin/export/exports.h"
#include "taverin/export/ldml.h"

namespace {

// Boxes: saved (all values carried, or some not, "%1" the locale, "%2" the
// file) and made ("%1" the new locale, "%2" the file; the file holding more
// than a locale can, or not).
constexpr uint32_t kStrSaved = 3174;
constexpr uint32_t kStrSavedNotAll = 3175;
constexpr uint32_t kStrMade = 3176;
constexpr uint32_t kStrMadeNotAll = 3177;

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

int Save(const ExportCall& call, bool delta) {
  if (call.window == nullptr) {
    const char* shown = *call.name ? call.name : "(default)";
    if (call.next == nullptr || *call.next == '\0') {
      fprintf(stderr, "taverin: %s: name the LDML file after %s\n", shown,
              delta ? "-ldml-delta" : "-ldml");
      return 1;
    }
    // No window can confirm a replacement: an existing file stays.
    LdmlExport result;
    int rc = SaveLdmlFile(call.name, call.next, delta, false, &result);
    for (const std::string& note : result.notCarried)
      fprintf(stderr, "taverin: %s: not carried: %s\n", call.next, note.c_str());
    if (rc != 0)
      fprintf(stderr, "taverin: %s: %s%s%s\n", call.next, LdmlResultText(result.result),
              result.error.empty() ? "" : ": ", result.error.c_str());
    return rc;
  }

  std::string path;
  bool chosenDelta = delta;
  if (!call.window->ChooseFile(true, std::string(call.name) + ".xml", path, chosenDelta)) return 0;
  call.window->Busy(true);
  LdmlExport result;
  int rc = SaveLdmlFile(call.name, path.c_str(), chosenDelta, false, &result);
  if (result.result == LdmlResult::Exists) {
    call.window->Busy(false);
    if (!call.window->ConfirmReplace(path)) return 0;
    call.window->Busy(true);
    rc = SaveLdmlFile(call.name, path.c_str(), chosenDelta, true, &result);
  }
  call.window->Busy(false);
  if (rc == 0) {
    const std::string values[4] = {result.name, result.path, "", ""};
    call.window->Done(result.notCarried.empty() ? kStrSaved : kStrSavedNotAll, values,
                      Lines(result.notCarried));
    return 0;
  }
  if (result.result == LdmlResult::NoLocale)
    call.window->Failed(ErrorSite::LdmlLocale);
  else
    call.window->Failed(ErrorSite::LdmlWrite, result.error.c_str());
  return 1;
}

}  // namespace

int ExportLdmlFile(const ExportCall& call) { return Save(call, false); }
int ExportLdmlDelta(const ExportCall& call) { return Save(call, true); }

int ImportLdmlFile(const ExportCall& call) {
  if (call.window == nullptr) {
    const char* file = call.arg != nullptr ? strchr(call.arg, '=') : nullptr;
    if (file == nullptr || file[1] == '\0') {
      fprintf(stderr, "taverin: name the LDML file as -ldml-import=<file>\n");
      return 1;
    }
    ++file;
    // The name is the next argument unless that is an action of its own.
    std::string name =
        call.next != nullptr && call.next[0] != '-' ? std::string(call.next) : std::string();
    LdmlImport result;
    int rc = MakeLocaleFromLdml(file, name, &result);
    for (const std::string& kind : result.notHeld)
      fprintf(stderr, "taverin: %s: not held: %s\n", file, kind.c_str());
    if (rc != 0)
      fprintf(stderr, "taverin: %s: %s%s%s\n", file, LdmlResultText(result.result),
              result.error.empty() ? "" : ": ", result.error.c_str());
    else
      fprintf(stderr, "taverin: %s: made the user locale %s\n", file, result.name.c_str());
    return rc;
  }

  std::string path;
  bool delta = false;
  if (!call.window->ChooseFile(false, "", path, delta)) return 0;
  call.window->Busy(true);
  LdmlImport result;
  int rc = MakeLocaleFromLdml(path.c_str(), "", &result);
  call.window->Busy(false);
  if (rc == 0) {
    call.window->Added(result.name);
    const std::string values[4] = {result.name, result.path, "", ""};
    call.window->Done(result.notHeld.empty() ? kStrMade : kStrMadeNotAll, values,
                      Lines(result.notHeld));
    return 0;
  }
  switch (result.result) {
    case LdmlResult::Unreadable:
      call.window->Failed(ErrorSite::LdmlRead, result.error.c_str());
      break;
    case LdmlResult::Refused:
      call.window->Failed(ErrorSite::LdmlRefused, result.error.c_str());
      break;
    case LdmlResult::Malformed:
      call.window->Failed(ErrorSite::LdmlMalformed, result.error.c_str());
      break;
    case LdmlResult::BadName:
      call.window->Failed(ErrorSite::LdmlName, result.name.c_str());
      break;
    default:
      call.window->Failed(ErrorSite::LdmlMake);
      break;
  }
  return 1;
}
