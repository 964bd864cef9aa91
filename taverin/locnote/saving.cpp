// Saving the user locales from the window. Another window or program may
// have saved an item this one changed too: the user sees both values and
// keeps one, instead of the second save silently winning.
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "host/window/window.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"

namespace {

constexpr uint32_t kStrSaveConflict = 3030;
// Another window saving again and again between our rounds is not waited
// for without end; what is left stays unsaved and is reported.
constexpr int kMaxRounds = 8;

std::string Shown(const UniChar* text) {
  char converted[kValueUnits * 2] = "";
  ConvertFromUni(displayConverter, text, converted, sizeof converted,
                 static_cast<int>(uniStrlen(text)), ReorderFlag(), nullptr);
  return converted;
}

bool KeepMine(HWIN owner, const UniChar* name, int item, const UniChar* mine,
              const UniChar* theirs) {
  char text[1024];
  size_t length = hostLoadString(hmodMRI, kStrSaveConflict, text, sizeof text);
  text[length] = '\0';
  const std::string values[4] = {Shown(name), localeItemTable.itemKeyword(item), Shown(mine),
                                 Shown(theirs)};
  std::string shown = FilledMessage(text, values);
  return hostMessageBox(hostDesktop(), owner, shown.c_str(), "", kStrSaveConflict,
                        kMbYesNo | kMbHelp | kMbQuery | kMbMoveable | kMbApplModal) == kMbidYes;
}

}  // namespace

int CommitUserLocalesAsking(HWIN owner) {
  int rc = commitUserLocales();
  for (int round = 0; rc == kLocaleConflict && round < kMaxRounds; ++round) {
    UniChar name[kNameUnits];
    int item = 0;
    UniChar* mine = nullptr;
    UniChar* theirs = nullptr;
    while (queryLocaleConflict(name, &item, &mine, &theirs) == kLocaleOk) {
      bool keep = KeepMine(owner, name, item, mine, theirs);
      freeHostMemory(mine);
      freeHostMemory(theirs);
      resolveLocaleConflict(name, item, keep ? 1 : 0);
    }
    rc = commitUserLocales();
  }
  return rc;
}
