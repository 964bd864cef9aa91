// A second process on the same host root (TAVERIN_HOST): prints a value of
// the user profile, or "<none>".
//   profile_peer APP KEY
#include <cstdio>

#include "host/profile/profile.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  char value[512] = "";
  if (queryProfileString(kUserProfile, argv[1], argv[2], nullptr, value, sizeof value) == 0)
    printf("<none>\n");
  else
    printf("%s\n", value);
  return 0;
}
