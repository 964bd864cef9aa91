// A second process on the host root that TAVERIN_HOST names:
//   list                      the user locale names, one a line
//   item NAME N               item N of NAME (UTF-8), or "error RC"
//   make NAME SOURCE N VALUE  makes NAME from SOURCE with item N set to
//                             VALUE (UTF-8, "\n" and "\r" as such), commits
#include <cstdio>
#include <cstdlib>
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
    LocaleObject lo = nullptr;
    std::u16string name = toU16(argv[2]);
    int rc = openLocale(name.c_str(), &lo);
    UniChar* v = nullptr;
    if (rc == 0) rc = queryLocaleItem(lo, atoi(argv[3]), &v);
    if (rc != 0)
      printf("error %d\n", rc);
    else
      printf("%s\n", toUtf8(v).c_str());
    if (v) freeHostMemory(v);
    if (lo) closeLocale(lo);
    return 0;
  }
  if (cmd == "make" && argc == 6) {
    std::u16string name = toU16(argv[2]), source = toU16(argv[3]);
    std::string raw = argv[5];
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == 'r')) {
        value += raw[i + 1] == 'n' ? '\n' : '\r';
        ++i;
      } else {
        value += raw[i];
      }
    }
    std::u16string v = toU16(value);
    if (makeUserLocale(name.c_str(), source.c_str()) != 0) return 1;
    if (setUserLocaleItem(name.c_str(), atoi(argv[4]), kItemUcs, v.c_str()) != 0) return 1;
    return commitUserLocales() == 0 ? 0 : 1;
  }
  return 2;
}
