// System locales: known CLDR values, names, identity, listing, bad input.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/kernel/fault.h"
#include "host/locale/locale_internal.h"
#include "tests/locale/locale_env.h"

namespace {

// One expected item value in UTF-8. An empty string is a real expectation too: the query has to
// succeed and give no text, since a failure would read "<error N>".
struct Known {
  const char* locale;
  int item;
  const char* value;
};

// Values as CLDR has them (ICU 72), written out rather than asked of ICU.
const Known kKnown[] = {
    {"de_DE", 44, ","},        {"de_DE", 45, "."},          {"de_DE", 48, "€"},
    {"de_DE", 100, "de_DE"},   {"de_DE", 101, "de"},        {"de_DE", 102, "DE"},
    {"de_DE", 51, "0407"},     {"de_DE", 70, "0"},          {"de_DE", 108, "49"},
    {"de_DE", 2, "%d.%m.%y"},  {"de_DE", 3, "%H:%M:%S"},    {"de_DE", 63, "."},
    {"de_DE", 74, "1"},        {"de_DE", 75, "3"},          {"de_DE", 83, "8"},
    {"de_DE", 78, "1"},        {"de_DE", 81, "0"},          {"de_DE", 82, "2"},
    {"de_DE", 84, "1"},        {"de_DE", 73, "1"},          {"de_DE", 88, "deu"},
    {"de_DE", 126, "DEU"},     {"de_DE", 87, "EUR"},        {"de_DE", 76, "2"},
    {"de_DE", 103, "German"},  {"de_DE", 104, "Deutsch"},   {"de_DE", 105, "Germany"},
    {"de_DE", 106, "Germany"}, {"de_DE", 107, "Deutschland"}, {"de_DE", 89, "de"},
    {"de_DE", 110, "1252"},    {"de_DE", 111, "1208"},      {"de_DE", 72, "2"},
    {"de_DE", 77, "1"},        {"de_DE", 124, "dd.MM.yy"},  {"de_DE", 123, "HH:mm:ss"},
    {"de_DE", 125, "d. MMMM y"}, {"de_DE", 136, "v. Chr.;n. Chr."}, {"de_DE", 6, "So"},
    {"de_DE", 13, "Sonntag"},  {"de_DE", 34, "März"},       {"de_DE", 98, ""},
    {"de_DE", 128, "%"},       {"de_DE", 1, "%x, %X"},       {"de_DE", 129, "E"},         {"de_DE", 65, ";"},
    {"en_US", 70, "1"},        {"en_US", 2, "%1m/%1e/%y"},  {"en_US", 3, "%1I:%M:%S\u202F%p"},
    {"en_US", 4, "AM"},        {"en_US", 5, "PM"},          {"en_US", 73, "0"},
    {"en_US", 74, "0"},        {"en_US", 75, "0"},          {"en_US", 83, "1"},
    {"en_US", 81, "6"},        {"en_US", 82, "0"},          {"en_US", 84, "0"},
    {"en_US", 124, "M/d/yy"},  {"en_US", 123, "h:mm:ss\u202Ftt"}, {"en_US", 51, "0409"},
    {"en_US", 108, "1"},       {"en_US", 48, "$"},          {"en_US", 136, "BC;AD"},
    {"he_IL", 44, "."},        {"he_IL", 48, "₪"},          {"he_IL", 51, "040D"},
    {"he_IL", 101, "he"},      {"he_IL", 108, "972"},       {"he_IL", 4, "לפנה״צ"},
    {"he_IL", 93, "\u200E-"},  {"he_IL", 110, "1255"},      {"he_IL", 104, "עברית"},
    {"ar_EG", 44, "٫"},        {"ar_EG", 45, "٬"},          {"ar_EG", 53, "٠١٢٣٤٥٦٧٨٩"},
    {"ar_EG", 51, "0C01"},     {"ar_EG", 108, "20"},        {"ar_EG", 81, "5"},
    {"ar_EG", 110, "1256"},    {"ar_EG", 2, "%1e\u200F/%1m\u200F/%Y"}, {"ar_EG", 87, "EGP"},
    {"ja_JP", 2, "%Y/%m/%d"},  {"ja_JP", 74, "2"},          {"ja_JP", 76, "0"},
    {"ja_JP", 48, "￥"},       {"ja_JP", 4, "午前"},        {"ja_JP", 51, "0411"},
    {"ja_JP", 108, "81"},      {"ja_JP", 110, "932"},       {"ja_JP", 32, "1月"},
    {"C", 100, "C"},           {"C", 101, "en"},            {"C", 44, "."},
    {"C", 45, ""},             {"C", 2, "%m/%d/%y"},        {"C", 3, "%H:%M:%S"},
    // The time separator stands between hour and minute, also behind a
    // day-half marker.
    {"ko_KR", 3, "%p %1I:%M:%S"}, {"ko_KR", 64, ":"},        {"ko_KP", 64, ":"},
    {"ta_IN", 64, ":"},        {"fi_FI", 3, "%1H.%M.%S"},   {"fi_FI", 64, "."},
};

class SystemLocales : public LocaleTest {};

TEST_F(SystemLocales, KnownValues) {
  for (const Known& k : kKnown)
    EXPECT_EQ(itemOf(k.locale, k.item), k.value) << k.locale << " item " << k.item;
}

// Checks the numeric reading of items against their text. Item 51 is read as hexadecimal, so
// "0407" gives 0x0407 (1031), while item 108 is read as decimal, so "49" gives 49. Item 44 of
// de_DE is a comma: the query still succeeds and the value is -1.
TEST_F(SystemLocales, NumbersAndAlternates) {
  struct Case {
    const char* locale;
    int item;
    int32_t value;
  } cases[] = {{"de_DE", 51, 0x0407}, {"de_DE", 70, 0},   {"de_DE", 108, 49},
               {"en_US", 70, 1},      {"ar_EG", 51, 0x0C01}, {"de_DE", 111, 1208},
               {"de_DE", 32819, 0x0407}, {"en_GB", 70, 0}, {"de_DE", 44, -1}};
  for (const Case& c : cases) {
    LocaleObject lo;
    std::u16string n = u16(c.locale);
    ASSERT_EQ(openLocale(n.c_str(), &lo), 0);
    int32_t v = 0;
    EXPECT_EQ(queryLocaleValue(lo, c.item, &v), 0);
    EXPECT_EQ(v, c.value) << c.locale << " item " << c.item;
    // The peek goes by the data handle instead of the object and has to give the same number, -1
    // for plain text included.
    EXPECT_EQ(localeItemTable.peekLocaleNumber(localeDataHandle(lo), c.item), c.value);
    closeLocale(lo);
  }
  // 0x8000 added to an item number asks for its second query: 32869 is 0x8000 + 101 and 32870 is
  // 0x8000 + 102, here with the same text as items 101 and 102.
  EXPECT_EQ(itemOf("de_DE", 32869), "de");
  EXPECT_EQ(itemOf("de_DE", 32870), "DE");
}

TEST_F(SystemLocales, ListIsSortedAndFitsTheProgramsBuffer) {
  std::vector<std::string> names = listNames(kSystemLocales);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_GT(names.size(), 200u);
  for (const char* n : {"C", "de_DE", "en_US", "he_IL", "ar_EG", "ja_JP", "sr_RS", "zh_TW"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  // Neither language-only nor script-qualified names are system locales.
  for (const char* n : {"de", "sr_Latn_RS", "en_US_POSIX"})
    EXPECT_EQ(std::find(names.begin(), names.end(), n), names.end()) << n;

  size_t needed = 0;
  UniChar small[16];
  // A list that does not fit still reports the size it needs, so a caller can ask once with a
  // small buffer and again with the right one.
  EXPECT_EQ(listLocales(kSystemLocales, small, 16, &needed), kLocaleBufferTooSmall);
  EXPECT_GT(needed, 1000u);
  // 2048 units is the buffer that the callers in these tests use, so a longer list would fail
  // there.
  EXPECT_LT(needed, 2048u);
  std::vector<UniChar> exact(needed);
  EXPECT_EQ(listLocales(kSystemLocales, exact.data(), needed, &needed), 0);
  // The size counts both zeros at the end, the last name's terminator and the empty name that
  // closes the list. A buffer of just that size has to be enough.
  EXPECT_EQ(exact[needed - 1], 0);
  EXPECT_EQ(exact[needed - 2], 0);
}

// The build records the catalogue; on the ICU that recorded it, the record
// is what the library uses and what walking ICU's list gives.
TEST_F(SystemLocales, RecordedCatalogueIsWhatIcuLists) {
  std::vector<::SystemLocale> built = builtSystemCatalogue();
  std::vector<::SystemLocale> computed = computeSystemCatalogue();
  // An empty record means that it was made on another ICU. Stopping here, and at unequal sizes
  // below, keeps the loop from indexing past the end of either list.
  ASSERT_FALSE(built.empty()) << "the catalogue was recorded on another ICU";
  ASSERT_EQ(built.size(), computed.size());
  for (size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(built[i].name, computed[i].name);
    EXPECT_EQ(built[i].icuName, computed[i].icuName) << built[i].name;
    EXPECT_EQ(built[i].lcid, computed[i].lcid) << built[i].name;
    EXPECT_EQ(built[i].regionNumeric, computed[i].regionNumeric) << built[i].name;
  }
  // The loop compares the record with the computed list field by field and names the entry that
  // differs; this line checks the list that the library hands out.
  EXPECT_TRUE(systemLocales() == computed);
}

TEST_F(SystemLocales, NamesResolveWithoutRegardToCase) {
  LocaleObject a, b, c;
  ASSERT_EQ(openLocale(u"de_DE", &a), 0);
  ASSERT_EQ(openLocale(u"DE_de", &b), 0);
  // This is the overload for 8-bit names, which has to fold case like the UCS-2 one.
  ASSERT_EQ(openLocale("De_De", &c), 0);
  // Equal handles show that the spellings lead to one set of data and not to equal copies.
  EXPECT_EQ(localeDataHandle(a), localeDataHandle(b));
  EXPECT_EQ(localeDataHandle(a), localeDataHandle(c));
  UniChar* name;
  // Asked of the object opened as "DE_de": the name that comes back is the catalogue's spelling,
  // not the caller's.
  ASSERT_EQ(queryLocaleName(b, &name), 0);
  EXPECT_EQ(u8(name), "de_DE");
  freeHostMemory(name);
  for (LocaleObject lo : {a, b, c}) closeLocale(lo);

  // Ids ignore case as well, and the 8-bit and UCS-2 look-ups agree on them.
  EXPECT_EQ(localeItemTable.localeIdOfName("de_de"), localeItemTable.localeIdOfUcsName(u"DE_DE"));
  EXPECT_NE(localeItemTable.localeIdOfName("de_DE"), localeItemTable.localeIdOfName("de_AT"));
}

// An empty name is resolved from LC_ALL or LC_MESSAGES before LANG, with the codeset and modifier
// cut off: "fr_FR.ISO-8859-15@euro" gives fr_FR. C, POSIX, an unknown name and no name at all end
// at en_US. An LC_ALL of "C" settles the matter, so the de_DE in LANG is not used.
TEST_F(SystemLocales, EmptyNameIsTheEnvironmentsLocale) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {{nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
               {"fr_FR.ISO-8859-15@euro", nullptr, "de_DE.UTF-8", "fr_FR"},
               {nullptr, "ja_JP", "de_DE", "ja_JP"},
               {nullptr, nullptr, "C.UTF-8", "en_US"},
               {nullptr, nullptr, "C", "en_US"},
               {nullptr, nullptr, "POSIX", "en_US"},
               {"C", nullptr, "de_DE.UTF-8", "en_US"},
               {nullptr, nullptr, nullptr, "en_US"},
               {nullptr, nullptr, "xx_YY", "en_US"}};
  for (const Case& c : cases) {
    // A null entry removes the variable. Each case sets or removes all three, so nothing is left
    // from the case before, and the changes must show in the next open within the same process.
    auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(itemOf("", 100), c.expected) << (c.lang ? c.lang : "(no LANG)");
  }
}

TEST_F(SystemLocales, BadInputIsAnErrorCode) {
  LocaleObject lo = nullptr;
  EXPECT_EQ(openLocale(u"xx_YY", &lo), kLocaleNotFound);
  // A failed open leaves the object null.
  EXPECT_EQ(lo, nullptr);
  EXPECT_EQ(openLocale(u"abcdefghijklmnopqrstuvwxyz01234", &lo), kLocaleBadName);  // 31
  EXPECT_EQ(openLocale(static_cast<const UniChar*>(nullptr), &lo), kLocaleBadArgument);
  EXPECT_EQ(localeItemTable.localeIdOfName("xx_YY"), -1);

  ASSERT_EQ(openLocale(u"de_DE", &lo), 0);
  UniChar* v = nullptr;
  int32_t n = 0;
  // The valid numbers run from 1 to 136, so 0 and 137 lie just outside. With 0x8000 added, a
  // number is good only where the item has a second query: item 52 exists but has none.
  for (int bad : {0, -1, 137, 1000, 0x8000, 0x8000 + 52, 0x8000 + 137}) {
    EXPECT_EQ(queryLocaleItem(lo, bad, &v), kLocaleBadItem) << bad;
    EXPECT_EQ(queryLocaleValue(lo, bad, &n), kLocaleBadItem) << bad;
    EXPECT_STREQ(localeItemTable.itemKeyword(bad), "");
    // The queries report an error code, but the keyword and peek calls have none to give: they
    // return an empty string, so a caller can read the result without a null check.
    EXPECT_EQ(localeItemTable.peekLocaleItem(localeDataHandle(lo), bad)[0], 0);
  }
  EXPECT_EQ(listLocales(3, nullptr, 0), kLocaleBadArgument);
  closeLocale(lo);
}

TEST_F(SystemLocales, KeywordsNameEveryItemOnce) {
  EXPECT_EQ(localeItemTable.itemCount, 136);
  std::vector<std::string> seen;
  for (int i = 1; i <= localeItemTable.itemCount; ++i) {
    std::string k = localeItemTable.itemKeyword(i);
    EXPECT_FALSE(k.empty()) << i;
    // A keyword used twice would make the look-up by keyword stop at the first of the two items,
    // and the second could not be reached.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), k), seen.end()) << k;
    seen.push_back(k);
  }
  EXPECT_STREQ(localeItemTable.itemKeyword(44), "DecimalSeparator");
  EXPECT_STREQ(localeItemTable.itemKeyword(136), "EraNames");
}

// What the program relies on holds for every system locale: the items fit
// its 2048-unit backup, the format indexes are within their tables.
TEST_F(SystemLocales, EveryLocaleFitsTheProgramsTables) {
  for (const ::SystemLocale& s : systemLocales()) {
    LocaleObject lo;
    std::u16string n = u16(s.name);
    ASSERT_EQ(openLocale(n.c_str(), &lo), 0) << s.name;
    LocaleDataHandle h = localeDataHandle(lo);
    size_t units = 0;
    // The + 1 is each item's terminator, so 136 items take at least 136 units even when all are
    // empty.
    for (int i = 1; i <= 136; ++i)
      units += std::char_traits<char16_t>::length(localeItemTable.peekLocaleItem(h, i)) + 1;
    EXPECT_LE(units, 2048u) << s.name;
    // A text that is not a number reads as -1, so the lower bounds of 0 below also catch an item
    // that is empty or malformed.
    auto num = [h](int i) { return localeItemTable.peekLocaleNumber(h, i); };
    EXPECT_GE(num(75), 0) << s.name;
    EXPECT_LE(num(75), 3) << s.name;
    // Item 83 has sixteen formats, 0 to 15, the same ones that ConventionsOfEveryNegativeFormat
    // goes through.
    EXPECT_GE(num(83), 0) << s.name;
    EXPECT_LE(num(83), 15) << s.name;
    EXPECT_GE(num(78), 0) << s.name;
    EXPECT_LE(num(78), 4) << s.name;
    EXPECT_GE(num(74), 0) << s.name;
    EXPECT_LE(num(74), 3) << s.name;
    EXPECT_EQ(num(111), 1208) << s.name;
    // The locale id keeps its leading zeros: four digits, as in "0407".
    EXPECT_EQ(u8(localeItemTable.peekLocaleItem(h, 51)).size(), 4u) << s.name;
    EXPECT_EQ(u8(localeItemTable.peekLocaleItem(h, 100)), s.name);
    EXPECT_FALSE(std::u16string(localeItemTable.peekLocaleItem(h, 2)).empty()) << s.name;
    closeLocale(lo);
  }
}

// The language argument may be a bare language or a whole locale name, such as de_DE. Codes with
// no known name, like "qq", have to fail and not come back as their own name; so do an empty
// country code and a malformed code or language like "d'e".
TEST_F(SystemLocales, DisplayNames) {
  struct Case {
    bool country;
    const char16_t* code;
    const char16_t* language;
    const char* expected;  // nullptr: a failure
  } cases[] = {{false, u"de", u"en", "German"},   {false, u"de", u"de", "Deutsch"},
               {true, u"DE", u"fr", "Allemagne"}, {true, u"JP", u"en", "Japan"},
               {true, u"AT", u"de_DE", "Österreich"}, {false, u"fr", u"d'e", nullptr},
               {false, u"qq", u"en", nullptr},    {true, u"QQ", u"en", nullptr},
               {false, u"d'e", u"en", nullptr},   {true, u"", u"en", nullptr}};
  for (const Case& c : cases) {
    UniChar* name = nullptr;
    int rc = c.country ? queryCountryName(c.code, c.language, &name)
                       : queryLanguageName(c.code, c.language, &name);
    if (c.expected) {
      ASSERT_EQ(rc, 0) << u8(c.code);
      EXPECT_EQ(u8(name), c.expected);
      // The caller owns the name after a success. In the failing cases there is nothing to free.
      freeHostMemory(name);
    } else {
      EXPECT_NE(rc, 0) << u8(c.code);
    }
  }
}

// Checks the record for de_DE and its layout. The program reads fields by byte offset, so
// fracDigits has to lie ten pointers and one int16_t behind decimalPoint, 82 bytes with 8-byte
// pointers; a field added or moved between them breaks those reads.
TEST_F(SystemLocales, ConventionsRecord) {
  LocaleObject lo;
  ASSERT_EQ(openLocale(u"de_DE", &lo), 0);
  LocaleConventions* c = nullptr;
  ASSERT_EQ(queryLocaleConventions(lo, &c), 0);
  EXPECT_EQ(u8(c->decimalPoint), ",");
  EXPECT_EQ(u8(c->thousandsSep), ".");
  // One unit with the value 3, not the digit "3", as in the C library's grouping strings.
  EXPECT_EQ(std::u16string(c->grouping), std::u16string(1, u'\3'));
  EXPECT_EQ(u8(c->currencySymbol), "€");
  EXPECT_EQ(u8(c->intlCurrencySymbol), "EUR");
  EXPECT_EQ(u8(c->monDecimalPoint), ",");
  EXPECT_EQ(u8(c->monThousandsSep), ".");
  EXPECT_EQ(u8(c->negativeSign), "-");
  EXPECT_EQ(c->fracDigits, 2);
  // 0 puts the symbol behind the amount and the 1 below puts a blank between them, as in "1 €".
  EXPECT_EQ(c->pCsPrecedes, 0);
  EXPECT_EQ(c->pSepBySpace, 1);
  // The byte offsets the program reads.
  EXPECT_EQ(offsetof(LocaleConventions, fracDigits) - offsetof(LocaleConventions, decimalPoint),
            10 * sizeof(void*) + sizeof(int16_t));
  freeLocaleConventions(c);
  closeLocale(lo);
}

// Each negative currency format of item 83 in the C library's terms, read
// off its template: symbol first, the blank (1 between symbol and number, 2
// between symbol and sign), and where the sign goes.
TEST_F(SystemLocales, ConventionsOfEveryNegativeFormat) {
  struct Case {
    const char* layout;
    int16_t csPrecedes, sepBySpace, signPosn;
  };
  // The position in the table is the format's number. In the layouts c is the symbol, s the sign
  // and parentheses replace the sign. Format 12, "c s1y000x", has the symbol first (1), the blank
  // between symbol and sign (2) and the sign right after the symbol (4). Format 8, "s1y000x c", is
  // de_DE's own: symbol last (0), blank next to the number (1), sign in front of it all (1).
  const Case cases[] = {
      {"(c1y000x)", 1, 0, 0},  {"sc1y000x", 1, 0, 1},   {"cs1y000x", 1, 0, 4},
      {"c1y000xs", 1, 0, 2},   {"(1y000xc)", 0, 0, 0},  {"s1y000xc", 0, 0, 1},
      {"1y000xsc", 0, 0, 3},   {"1y000xcs", 0, 0, 2},   {"s1y000x c", 0, 1, 1},
      {"sc 1y000x", 1, 1, 1},  {"1y000x cs", 0, 1, 2},  {"c 1y000xs", 1, 1, 2},
      {"c s1y000x", 1, 2, 4},  {"1y000xs c", 0, 2, 3},  {"(c 1y000x)", 1, 1, 0},
      {"(1y000x c)", 0, 1, 0},
  };
  ASSERT_EQ(makeUserLocale(u"negformats", u"de_DE"), 0);
  for (int32_t format = 0; format < 16; ++format) {
    // With kItemNumber the value is passed as a pointer to an int32_t, not as text. The edit needs
    // no commit to be seen by the open below.
    ASSERT_EQ(setUserLocaleItem(u"negformats", 83, kItemNumber, &format), 0);
    LocaleObject lo;
    // Opened anew in each round, after the edit, so that the record is built from the format just
    // set.
    ASSERT_EQ(openLocale(u"negformats", &lo), 0);
    LocaleConventions* c = nullptr;
    ASSERT_EQ(queryLocaleConventions(lo, &c), 0);
    const Case& want = cases[format];
    EXPECT_EQ(c->nCsPrecedes, want.csPrecedes) << want.layout;
    EXPECT_EQ(c->nSepBySpace, want.sepBySpace) << want.layout;
    EXPECT_EQ(c->nSignPosn, want.signPosn) << want.layout;
    freeLocaleConventions(c);
    closeLocale(lo);
  }
}

TEST_F(SystemLocales, FaultsAtTheSeam) {
  LocaleObject lo = nullptr;
  // Armed with 1, a fault strikes the next call of its kind and is then spent: the first open
  // fails and the same open right after it succeeds.
  hostArmFault(FaultPoint::OpenLocale, 1);
  EXPECT_NE(openLocale(u"de_DE", &lo), 0);
  ASSERT_EQ(openLocale(u"de_DE", &lo), 0);
  hostArmFault(FaultPoint::QueryLocaleItem, 1);
  // The failed query comes back from item() as "<error N>", which differs from the comma; the
  // second query shows that the object is still usable.
  EXPECT_NE(item(lo, 44), ",");
  EXPECT_EQ(item(lo, 44), ",");
  closeLocale(lo);
  hostArmFault(FaultPoint::ListLocales, 1);
  UniChar buf[2048];
  EXPECT_NE(listLocales(kSystemLocales, buf, 2048), 0);
}

TEST_F(SystemLocales, SecondOpenUsesTheCache) {
  // Starts from an empty cache, so that the first open has to load the data and the second can
  // find it there.
  localeDropSystemCache();
  LocaleObject a, b;
  ASSERT_EQ(openLocale(u"fr_FR", &a), 0);
  ASSERT_EQ(openLocale(u"fr_FR", &b), 0);
  EXPECT_EQ(localeDataHandle(a), localeDataHandle(b));
  closeLocale(a);
  closeLocale(b);
  // Objects keep their data across a drop of the cache.
  ASSERT_EQ(openLocale(u"fr_FR", &a), 0);
  // The open object must hold on to its data by itself: if the cache were the only owner, the
  // query below would read freed memory.
  localeDropSystemCache();
  EXPECT_EQ(item(a, 101), "fr");
  closeLocale(a);
}

}  // namespace
