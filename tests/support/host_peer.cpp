// A second process on a host root (TAVERIN_HOST): prints what another
// process of the user sees of the user locales and the profile, or changes
// the user locales. What a test says was stored, it reads back through here.
//   list                          the user locale names, one a line
//   item NAME N                   item N of NAME, or "error RC"
//   value NAME N                  the number of item N of NAME, or "error RC"
//   profile APP KEY               the profile's value, or nothing and status 1
//   make-die NAME SOURCE N VALUE  makes NAME, sets item N, and is killed
//                                 before any commit
//   make-commit NAME SOURCE       makes NAME and commits
//   make NAME SOURCE N VALUE      makes NAME with item N set to VALUE ("\n"
//                                 and "\r" as such) and commits
//   root                          the host root the environment names, not
//                                 made and not started on
//   set NAME N VALUE [N VALUE]... sets items of the user locale NAME and
//                                 commits
//   edit NAME POLICY SHOW N VALUE [N VALUE]...
//                                 sets the items, prints "ready", and commits
//                                 when a line comes on its input; each item
//                                 another process committed meanwhile is
//                                 printed "conflict N MINE THEIRS" and kept
//                                 (POLICY keep) or taken from the other
//                                 (take); then "committed RC" and the items
//                                 of SHOW (numbers joined by ",") as this
//                                 process now sees them, "N=VALUE"
//   items NAME...                 every item and alternate of each locale, a
//                                 line each: NAME N VALUE, with line feed,
//                                 carriage return and backslash as \n, \r,
//                                 \\; "NAME error RC" for one that fails
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "host/locale/locale_internal.h"
#include "host/profile/profile.h"

namespace {

int Item(const char* locale, int n, bool number, const char* label = "") {
  LocaleObject lo;
  std::u16string name = toU16(locale);
  int rc = openLocale(name.c_str(), &lo);
  if (rc != 0) {
    printf("error %d\n", rc);
    return 0;
  }
  if (number) {
    int32_t value = 0;
    rc = queryLocaleValue(lo, n, &value);
    if (rc != 0)
      printf("error %d\n", rc);
    else
      printf("%d\n", value);
  } else {
    UniChar* v;
    rc = queryLocaleItem(lo, n, &v);
    if (rc != 0) {
      printf("error %d\n", rc);
    } else {
      printf("%s%s\n", label, toUtf8(v).c_str());
      freeHostMemory(v);
    }
  }
  closeLocale(lo);
  return 0;
}

// "\n" and "\r" of a command-line argument as the characters they name.
std::string Unescaped(const std::string& raw) {
  std::string value;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == 'r')) {
      value += raw[i + 1] == 'n' ? '\n' : '\r';
      ++i;
    } else {
      value += raw[i];
    }
  }
  return value;
}

// Sets the N VALUE pairs from argv[from] on; false when one is refused.
bool SetPairs(const std::u16string& name, int argc, char** argv, int from) {
  for (int i = from; i + 1 < argc; i += 2) {
    std::u16string value = toU16(Unescaped(argv[i + 1]));
    if (setUserLocaleItem(name.c_str(), atoi(argv[i]), kItemUcs, value.c_str()) != 0) return false;
  }
  return true;
}

int Edit(int argc, char** argv) {
  std::u16string name = toU16(argv[2]);
  bool keep = std::string(argv[3]) == "keep";
  if (!SetPairs(name, argc, argv, 5)) return 1;
  printf("ready\n");
  fflush(stdout);
  char line[64];
  if (!fgets(line, sizeof line, stdin)) return 1;
  int rc = commitUserLocales();
  if (rc == kLocaleConflict) {
    UniChar who[kMaxLocaleName + 1];
    int item = 0;
    UniChar* mine = nullptr;
    UniChar* theirs = nullptr;
    while (queryLocaleConflict(who, &item, &mine, &theirs) == 0) {
      printf("conflict %d %s %s\n", item, toUtf8(mine).c_str(), toUtf8(theirs).c_str());
      freeHostMemory(mine);
      freeHostMemory(theirs);
      resolveLocaleConflict(who, item, keep ? 1 : 0);
    }
    rc = commitUserLocales();
  }
  printf("committed %d\n", rc);
  for (const char* p = argv[4]; *p;) {
    int n = atoi(p);
    Item(argv[2], n, false, (std::to_string(n) + "=").c_str());
    p = strchr(p, ',');
    if (!p) break;
    ++p;
  }
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string cmd = argv[1];
  if (cmd == "list") {
    UniChar buf[2048];
    if (listLocales(kUserLocales, buf, 2048) != 0) return 1;
    for (const UniChar* p = buf; *p; p += std::char_traits<char16_t>::length(p) + 1)
      printf("%s\n", toUtf8(p).c_str());
    return 0;
  }
  if ((cmd == "item" || cmd == "value") && argc == 4)
    return Item(argv[2], atoi(argv[3]), cmd == "value");
  if (cmd == "items") {
    for (int a = 2; a < argc; ++a) {
      LocaleObject lo;
      std::u16string name = toU16(argv[a]);
      if (int rc = openLocale(name.c_str(), &lo); rc != 0) {
        printf("%s error %d\n", argv[a], rc);
        continue;
      }
      std::vector<int> items;
      for (int n = 1; n <= localeItemTable.itemCount; ++n) items.push_back(n);
      for (int n : {kItemAlternate + 51, kItemAlternate + 101, kItemAlternate + 102}) items.push_back(n);
      for (int n : items) {
        UniChar* v = nullptr;
        if (queryLocaleItem(lo, n, &v) != 0) {
          printf("%s %d error\n", argv[a], n);
          continue;
        }
        std::string text;
        for (char c : toUtf8(v)) {
          if (c == '\n') text += "\\n";
          else if (c == '\r') text += "\\r";
          else if (c == '\\') text += "\\\\";
          else text += c;
        }
        freeHostMemory(v);
        printf("%s %d %s\n", argv[a], n, text.c_str());
      }
      closeLocale(lo);
    }
    return 0;
  }
  if (cmd == "profile" && argc == 4) {
    char buffer[300];
    if (queryProfileString(kUserProfile, argv[2], argv[3], nullptr, buffer, sizeof buffer) == 0)
      return 1;
    fputs(buffer, stdout);
    return 0;
  }
  if (cmd == "make" && argc == 6) {
    std::u16string name = toU16(argv[2]), source = toU16(argv[3]);
    std::u16string value = toU16(Unescaped(argv[5]));
    if (makeUserLocale(name.c_str(), source.c_str()) != 0) return 1;
    if (setUserLocaleItem(name.c_str(), atoi(argv[4]), kItemUcs, value.c_str()) != 0) return 1;
    return commitUserLocales() == 0 ? 0 : 1;
  }
  if (cmd == "set" && argc >= 5 && argc % 2 == 1) {
    std::u16string name = toU16(argv[2]);
    if (!SetPairs(name, argc, argv, 3)) return 1;
    return commitUserLocales() == 0 ? 0 : 1;
  }
  if (cmd == "edit" && argc >= 7 && argc % 2 == 1) return Edit(argc, argv);
  if ((cmd == "make-die" && argc == 6) || (cmd == "make-commit" && argc == 4)) {
    std::u16string name = toU16(argv[2]), source = toU16(argv[3]);
    if (makeUserLocale(name.c_str(), source.c_str()) != 0) return 1;
    if (cmd == "make-commit") return commitUserLocales() == 0 ? 0 : 1;
    std::u16string value = toU16(argv[5]);
    if (setUserLocaleItem(name.c_str(), atoi(argv[4]), kItemUcs, value.c_str()) != 0) return 1;
    fflush(stdout);
    raise(SIGKILL);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "root") == 0) return puts(hostEnvironmentRoot().c_str()) < 0;
  hostStart();
  int status = Run(argc, argv);
  hostEnd();
  return status;
}
