// A second process that formats money the way glibc's programs do: strfmon
// with %n under the locale the environment names, for 1234.25 and -1234.25.
#include <locale.h>
#include <monetary.h>
#include <stdio.h>

#include <initializer_list>

int main() {
  if (!setlocale(LC_ALL, "")) return 2;
  char buffer[256];
  for (double value : {1234.25, -1234.25}) {
    if (strfmon(buffer, sizeof buffer, "%n", value) < 0) return 3;
    puts(buffer);
  }
  return 0;
}
