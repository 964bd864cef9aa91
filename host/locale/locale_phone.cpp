// Telephone country codes by region. Generated from the int_prefix entries
// of glibc's locale sources (/usr/share/i18n/locales, following "copy");
// the regions marked ITU are not covered there and come from the ITU-T E.164
// assignments.
#include "host/locale/locale_internal.h"

#include <algorithm>
#include <cstring>

namespace {
// Maps a two-letter region to its telephone country code through a table held in memory. The table
// is sorted by region, and localePhoneCode halves its way through it by strcmp order, then
// confirms the match and returns the number, or 0 when the region has no row. Nothing is changed
// at run time, so no call order or locking is needed.
struct Phone {
  // Two letters and their terminating NUL fit in the array, so strcmp can read it directly.
  char region[4];
  int code;
};
// Rows must stay in ascending strcmp order of region, with each region once: the binary search can
// miss rows if one is put out of place. Codes do repeat, for example 7 for KZ and RU, so a code
// does not lead back to a single region.
const Phone kPhones[] = {
    {"AD", 376},
    {"AE", 971},
    {"AF", 93},
    {"AG", 1},
    {"AL", 355},
    {"AM", 374},
    {"AR", 54},
    {"AS", 1},  // ITU
    {"AT", 43},
    {"AU", 61},
    {"AW", 297},
    {"AZ", 994},
    {"BA", 387},
    {"BD", 880},
    {"BE", 32},
    {"BF", 226},  // ITU
    {"BG", 359},
    {"BH", 973},
    {"BN", 673},  // ITU
    {"BO", 591},
    {"BR", 55},
    {"BT", 975},
    {"BW", 267},
    {"BY", 375},
    {"BZ", 501},  // ITU
    {"CA", 1},
    {"CD", 243},
    {"CG", 242},  // ITU
    {"CH", 41},
    {"CI", 225},  // ITU
    {"CL", 56},
    {"CM", 237},  // ITU
    {"CN", 86},
    {"CO", 57},
    {"CR", 506},
    {"CU", 53},
    {"CW", 599},
    {"CY", 357},
    {"CZ", 420},
    {"DE", 49},
    {"DJ", 253},
    {"DK", 45},
    {"DO", 1},
    {"DZ", 213},
    {"EC", 593},
    {"EE", 372},
    {"EG", 20},
    {"ER", 291},
    {"ES", 34},
    {"ET", 251},
    {"FI", 358},
    {"FJ", 679},
    {"FO", 298},
    {"FR", 33},
    {"GB", 44},
    {"GE", 995},
    {"GH", 233},
    {"GL", 299},
    {"GM", 220},  // ITU
    {"GN", 224},  // ITU
    {"GR", 30},
    {"GT", 502},
    {"GU", 1},  // ITU
    {"GW", 245},  // ITU
    {"HK", 852},
    {"HN", 504},
    {"HR", 385},
    {"HT", 509},
    {"HU", 36},
    {"ID", 62},
    {"IE", 353},
    {"IL", 972},
    {"IN", 91},
    {"IQ", 964},
    {"IR", 98},
    {"IS", 354},
    {"IT", 39},
    {"JM", 1},  // ITU
    {"JO", 962},
    {"JP", 81},
    {"KE", 254},
    {"KG", 996},
    {"KH", 855},
    {"KP", 850},  // ITU
    {"KR", 82},
    {"KW", 965},
    {"KZ", 7},
    {"LA", 856},
    {"LB", 961},
    {"LI", 423},
    {"LK", 94},
    {"LR", 231},  // ITU
    {"LT", 370},
    {"LU", 352},
    {"LV", 371},
    {"LY", 218},
    {"MA", 212},
    {"MC", 377},  // ITU
    {"MD", 373},  // ITU
    {"ME", 382},
    {"MG", 261},
    {"MH", 692},  // ITU
    {"MK", 389},
    {"ML", 223},  // ITU
    {"MM", 95},
    {"MN", 976},
    {"MO", 853},  // ITU
    {"MP", 1},  // ITU
    {"MR", 222},  // ITU
    {"MT", 356},
    {"MU", 230},
    {"MV", 960},
    {"MX", 52},
    {"MY", 60},
    {"NE", 227},  // ITU
    {"NG", 234},
    {"NI", 505},
    {"NL", 31},
    {"NO", 47},
    {"NP", 977},
    {"NU", 683},
    {"NZ", 64},
    {"OM", 968},
    {"PA", 507},
    {"PE", 51},
    {"PG", 675},
    {"PH", 63},
    {"PK", 92},
    {"PL", 48},
    {"PR", 1},
    {"PT", 351},
    {"PY", 595},
    {"QA", 974},
    {"RE", 262},  // ITU
    {"RO", 40},
    {"RS", 381},
    {"RU", 7},
    {"RW", 250},
    {"SA", 966},
    {"SC", 248},
    {"SD", 249},
    {"SE", 46},
    {"SG", 65},
    {"SI", 386},
    {"SJ", 47},  // ITU
    {"SK", 421},
    {"SL", 232},  // ITU
    {"SN", 221},
    {"SO", 252},
    {"SS", 211},
    {"SV", 503},
    {"SY", 963},
    {"TH", 66},
    {"TJ", 992},
    {"TM", 993},
    {"TN", 216},
    {"TO", 676},
    {"TR", 90},
    {"TT", 1},  // ITU
    {"TW", 886},
    {"TZ", 255},
    {"UA", 380},
    {"UG", 256},
    {"UM", 1},  // ITU
    {"US", 1},
    {"UY", 598},
    {"UZ", 998},
    {"VE", 58},
    {"VI", 1},  // ITU
    {"VN", 84},
    {"VU", 678},
    {"WS", 685},
    {"XK", 383},  // ITU
    {"YE", 967},
    {"ZA", 27},
    {"ZM", 260},
    {"ZW", 263},
};
}  // namespace

// The region must be a NUL-terminated string in upper case, since the comparison is by exact
// bytes: "DE" gives 49, "de" gives 0.
int localePhoneCode(const char* region) {
  // Finds the first row not less than region, which is only a candidate: "AB" stops at AD, and
  // "ZZ" runs to the end of the table.
  auto it = std::lower_bound(std::begin(kPhones), std::end(kPhones), region,
                             [](const Phone& p, const char* r) { return strcmp(p.region, r) < 0; });
  // The end test has to come first, because there is no row to compare there. No code in the table
  // is 0, so 0 can only mean an unlisted region.
  if (it == std::end(kPhones) || strcmp(it->region, region) != 0) return 0;
  return it->code;
}
