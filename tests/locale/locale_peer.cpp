// A second process on the same host root (TAVERIN_HOST): prints what it
// sees of the user locales, or changes them.
//   list                          the user locale names, one a line
//   item NAME N                   item N of NAME, or "error RC"
//   make-die NAME SOURCE N VALUE  makes NAME, sets item N, and is killed
//                                 before any commit
//   make-commit NAME SOURCE       makes NAME and commits
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "host/locale/locale_internal.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string cmd = argv[1];
  if (cmd == "list") {
    UniChar buf[2048];
    if (listLocales(kUserLocales, buf, 2048) != 0) return 1;
    for (const UniChar* p = buf; *p; p += std::char_traits<char16_t>::length(p) + 1)
      printf("%s\n", toUtf8(p).c_str());
    return 0;
  }
  if (cmd == "item" && argc == 4) {
    LocaleObject lo;
    std::u16string name = toU16(argv[2]);
    int rc = openLocale(name.c_str(), &lo);
    if (rc != 0) {
      printf("error %d\n", rc);
      return 0;
    }
    UniChar* v;
    rc = queryLocaleItem(lo, atoi(argv[3]), &v);
    if (rc != 0) {
      printf("error %d\n", rc);
    } else {
      printf("%s\n", toUtf8(v).c_str());
      freeHostMemory(v);
    }
    closeLocale(lo);
    return 0;
  }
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
