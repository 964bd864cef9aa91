// Reading an LDML file into the CLDR record: the paths of locale_items.h
// read over what the file inherits from ICU, each value where the file has
// one, and what the file holds besides counted by kind. Alternatives
// (alt="...") and unconfirmed or provisional values are not taken, as
// ICU's data leaves them out.
#include "host/locale/locale_ldml.h"

#include <unicode/numsys.h>
#include <unicode/uloc.h>
#include <unicode/uregion.h>

#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

#include "host/kernel/lifecycle.h"
#include "host/locale/locale_internal.h"
#include "host/locale/locale_xml.h"

namespace {

// The tests compare plain ASCII ranges, so the C locale of the process has no say and bytes from
// 0x80 up match none of the three.
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Codes that go into an ICU locale name: nothing else can reach ICU.
bool languageCode(const std::string& s) {
  if (s == "root") return true;
  if (s.size() < 2 || s.size() > 8) return false;
  for (char c : s)
    if (!isLower(c)) return false;
  return true;
}
bool scriptCode(const std::string& s) {
  return s.size() == 4 && isUpper(s[0]) && isLower(s[1]) && isLower(s[2]) && isLower(s[3]);
}
bool territoryCode(const std::string& s) {
  // Either two capitals, such as "US", or three digits, such as "419"; any other length fails at
  // the size test before a character beyond the end is read.
  if (s.size() == 2) return isUpper(s[0]) && isUpper(s[1]);
  return s.size() == 3 && isDigit(s[0]) && isDigit(s[1]) && isDigit(s[2]);
}
// A variant never reaches ICU (but POSIX): it may be a user's name, in any
// letters.
bool variantCode(const std::string& s) {
  // The length counts bytes, and bytes from 0x80 up are let through below, so the limit allows
  // four bytes, the longest UTF-8 sequence, for each unit of kMaxLocaleName.
  if (s.empty() || s.size() > 4u * kMaxLocaleName) return false;
  for (char c : s)
    if (!(isLower(c) || isUpper(c) || isDigit(c) || c == '_' || c == '-' || c == '.' ||
          static_cast<unsigned char>(c) >= 0x80))
      return false;
  return true;
}

// The one identity whose variant icuNameOf passes on; the language, the territory and an empty
// script must fit too.
bool isPosix(const LdmlIdentity& id) {
  return id.language == "en" && id.territory == "US" && id.script.empty() && id.variant == "POSIX";
}

// The ICU locale an identity inherits from.
std::string icuNameOf(const LdmlIdentity& id) {
  // Language "zh", script "Hant" and territory "TW" give "zh_Hant_TW". A variant other than the
  // POSIX one is dropped, so a file with a user's variant inherits from the same locale as one
  // without it.
  std::string name = id.language;
  if (!id.script.empty()) name += "_" + id.script;
  if (!id.territory.empty()) name += "_" + id.territory;
  if (isPosix(id)) name += "_POSIX";
  return name;
}

// The result is 0 both for an identity without a territory and for a code ICU has no region for.
int32_t regionNumericOf(const std::string& territory) {
  if (territory.empty()) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const URegion* region = uregion_getRegionFromCode(territory.c_str(), &status);
  return U_SUCCESS(status) && region ? uregion_getNumericCode(region) : 0;
}

// The system locale made from the ICU locale, or -1.
int systemOfIcuName(const std::string& icuName) {
  const auto& list = systemLocales();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].icuName == icuName) return static_cast<int>(i);
  return -1;
}

// Filled records by ICU name. The function takes no lock itself; its callers here,
// localeLdmlParent and dropParentCache, hold localeLock while they use the map.
std::map<std::string, std::unique_ptr<LocaleCldrRecord>>& parentCache() {
  static std::map<std::string, std::unique_ptr<LocaleCldrRecord>> cache;
  return cache;
}

// Only the entries go; the map stays usable, and a later localeLdmlParent fills it again.
void dropParentCache() {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  parentCache().clear();
}
// The initializer does the work: it registers dropParentCache while statics are set up, and the
// constant itself is never read.
[[maybe_unused]] const bool kParentCacheReleased = hostAtEnd(dropParentCache);

// The result has exactly count parts, so callers may index it without a check: "a;b" with count 3
// gives "a", "b" and an empty part, and parts beyond count are dropped.
std::vector<std::u16string> splitJoined(const std::u16string& s, size_t count) {
  std::vector<std::u16string> parts(count);
  size_t k = 0, start = 0;
  // The index runs one past the last unit, because the end of the string closes the last part just
  // as a semicolon does.
  for (size_t i = 0; i <= s.size() && k < count; ++i)
    if (i == s.size() || s[i] == u';') {
      parts[k++] = s.substr(start, i - start);
      start = i + 1;
    }
  return parts;
}

// The inverse of splitJoined. Empty parts keep their semicolons, so each value stays at its
// position: "a", "" and "c" become "a;;c".
std::u16string joinParts(const std::vector<std::u16string>& parts) {
  std::u16string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += u';';
    out += parts[i];
  }
  return out;
}

// The order fixes the day numbers used below: Sunday is 0 and Saturday 6, both for the day name
// slots and for the weekend flags.
const char* const kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

int dayIndex(const std::string& day) {
  for (int i = 0; i < 7; ++i)
    if (day == kDays[i]) return i;
  return -1;
}

// Lays the file's values over r, which must already hold the inherited ones: whatever the file
// lacks is simply left as it stands. The reading methods return false only for a refused value,
// with the reason in report. Elements that were used go into consumed by address, so the tree must
// neither change nor go away while the reader works, and countLeftOver must run after the others.
struct Reader {
  const XmlElement& ldml;
  LocaleCldrRecord& r;
  LdmlReport& report;
  std::unordered_set<const XmlElement*> consumed;

  bool fail(LdmlProblem problem, const XmlElement& at, const std::string& message) {
    // The first problem is the one reported; a later one leaves it alone. The false result lets a
    // caller refuse and return in one statement.
    if (report.problem == LdmlProblem::None) {
      report.problem = problem;
      report.line = at.line;
      report.message = message;
    }
    return false;
  }

  // Values an ICU build would take: no alternatives, nothing unconfirmed.
  static bool usable(const XmlElement& e) {
    // An alt attribute of any value rules the element out, while a draft such as "contributed"
    // does not. As child skips an unusable element, everything below it is passed over too and
    // ends up among the values not held.
    if (e.attribute("alt")) return false;
    const std::string* draft = e.attribute("draft");
    return !draft || (*draft != "unconfirmed" && *draft != "provisional");
  }

  // The first usable child of that name whose attribute key is value (key
  // nullptr: any; value nullptr: the child has no such attribute).
  static const XmlElement* child(const XmlElement* parent, const char* name,
                                 const char* key = nullptr, const char* value = nullptr) {
    // A missing parent gives a missing child, so calls can be nested along a whole path and only
    // the end result needs a test.
    if (!parent) return nullptr;
    for (const XmlElement& c : parent->children) {
      if (c.name != name || !usable(c)) continue;
      if (key) {
        const std::string* a = c.attribute(key);
        // With a value, the attribute must be there and equal. With a key but no value, any
        // element that carries the attribute is skipped: this is how the plain form is told from
        // its typed variants.
        if (value ? (!a || *a != value) : a != nullptr) continue;
      }
      return &c;
    }
    return nullptr;
  }

  // A leaf's text, taken: true when the file has the value.
  bool take(const XmlElement* leaf, std::u16string& out) {
    // Without a leaf, or with an element that has children, out keeps its inherited value. An
    // empty leaf does count as a value and makes out empty.
    if (!leaf || !leaf->children.empty()) return false;
    consumed.insert(leaf);
    out = toU16(leaf->text);
    return true;
  }

  // Reads one width of month or day names from the stand-alone context; names given only under
  // "format" are not looked at and are counted as left over. The target is either an array of
  // slots or a single string joined by semicolons, and the other pointer is null.
  void names(const XmlElement* calendar, const char* group, const char* context, const char* unit,
             const char* width, std::u16string* slots, size_t count, std::u16string* joined,
             bool days) {
    const XmlElement* list =
        child(child(child(calendar, group), context, "type", "stand-alone"), unit, "type", width);
    if (!list) return;
    std::vector<std::u16string> parts;
    // The inherited list is taken apart first, so a file that names only some of the items
    // replaces just those: with "J;F;M" inherited and only month 2 given as "X", the result is
    // "J;X;M".
    if (joined) parts = splitJoined(*joined, count);
    const char* item = days ? "day" : "month";
    for (size_t i = 0; i < count; ++i) {
      // Days are keyed "sun" to "sat" and months "1" to "12", so slot 0 is Sunday or month 1.
      std::string type = days ? kDays[i] : std::to_string(i + 1);
      std::u16string v;
      if (!take(child(list, item, "type", type.c_str()), v)) continue;
      if (slots) slots[i] = v;
      if (joined) parts[i] = v;
    }
    if (joined) *joined = joinParts(parts);
  }

  // The two items are typed "0" and "1". If "BC;AD" is inherited and the file gives only type "1"
  // as "CE", the result is "BC;CE"; without the list element, joined is untouched.
  void pair(const XmlElement* list, const char* item, std::u16string& joined) {
    if (!list) return;
    std::vector<std::u16string> parts = splitJoined(joined, 2);
    for (int i = 0; i < 2; ++i) {
      std::u16string v;
      std::string type = std::to_string(i);
      if (take(child(list, item, "type", type.c_str()), v)) parts[i] = v;
    }
    joined = joinParts(parts);
  }

  bool calendar() {
    const XmlElement* cal =
        child(child(child(&ldml, "dates"), "calendars"), "calendar", "type", "gregorian");
    // A file without Gregorian data is no error: the inherited calendar values stand. Other
    // calendars are not read and show up in the left-over count.
    if (!cal) return true;
    names(cal, "months", "monthContext", "monthWidth", "wide", r.months.data(), 12, nullptr, false);
    names(cal, "months", "monthContext", "monthWidth", "abbreviated", r.monthAbbr.data(), 12,
          nullptr, false);
    names(cal, "months", "monthContext", "monthWidth", "narrow", nullptr, 12, &r.narrowMonths,
          false);
    names(cal, "days", "dayContext", "dayWidth", "wide", r.days.data(), 7, nullptr, true);
    names(cal, "days", "dayContext", "dayWidth", "abbreviated", r.dayAbbr.data(), 7, nullptr, true);
    names(cal, "days", "dayContext", "dayWidth", "narrow", nullptr, 7, &r.narrowDays, true);

    // The day periods come from the "format" context, unlike the month and day names above, which
    // come from "stand-alone".
    const XmlElement* periods = child(child(child(cal, "dayPeriods"), "dayPeriodContext", "type",
                                            "format"),
                                      "dayPeriodWidth", "type", "wide");
    take(child(periods, "dayPeriod", "type", "am"), r.am);
    take(child(periods, "dayPeriod", "type", "pm"), r.pm);

    const XmlElement* eras = child(cal, "eras");
    pair(child(eras, "eraAbbr"), "era", r.eras);
    pair(child(eras, "eraNames"), "era", r.eraNames);

    static const char* const kLengths[] = {"full", "long", "medium", "short"};
    // The slots of r.dateTime are 0 to 3 for the time patterns and 4 to 7 for the date patterns,
    // each from full to short; slot 8 takes the pattern that joins date and time. A short date is
    // thus slot 4 + 3 = 7.
    for (int k = 0; k < 4; ++k) {
      take(child(child(child(child(cal, "timeFormats"), "timeFormatLength", "type", kLengths[k]),
                       "timeFormat"),
                 "pattern"),
           r.dateTime[k]);
      take(child(child(child(child(cal, "dateFormats"), "dateFormatLength", "type", kLengths[k]),
                       "dateFormat"),
                 "pattern"),
           r.dateTime[4 + k]);
    }
    const XmlElement* glue = child(child(child(cal, "dateTimeFormats"), "dateTimeFormatLength",
                                         "type", "medium"),
                                   "dateTimeFormat");
    // CLDR's later "atTime" combinations are not the medium one.
    if (glue && (!glue->attribute("type") || *glue->attribute("type") == "standard"))
      take(child(glue, "pattern"), r.dateTime[8]);

    if (const XmlElement* week = child(cal, "week")) {
      if (const XmlElement* first = child(week, "firstDay")) {
        const std::string* day = first->attribute("day");
        int index = day ? dayIndex(*day) : -1;
        if (index < 0) return fail(LdmlProblem::BadValue, *first, "firstDay names no day");
        // The record counts days from 1, so "sun" is stored as 1, "mon" as 2 and "sat" as 7.
        r.firstDay = index + 1;
        consumed.insert(first);
      }
      if (const XmlElement* min = child(week, "minDays")) {
        const std::string* count = min->attribute("count");
        // A single character from '1' to '7' is demanded before the subtraction below, so "07" or
        // "10" is refused.
        if (!count || count->size() != 1 || (*count)[0] < '1' || (*count)[0] > '7')
          return fail(LdmlProblem::BadValue, *min, "minDays count is not 1 to 7");
        r.minimalDays = (*count)[0] - '0';
        consumed.insert(min);
      }
      const XmlElement* start = child(week, "weekendStart");
      const XmlElement* end = child(week, "weekendEnd");
      if (start || end) {
        // The days between the two ends are filled in below, so one end alone would leave the
        // range open; it is refused rather than paired with an inherited day.
        if (!start || !end)
          return fail(LdmlProblem::BadValue, start ? *start : *end,
                      "a weekend needs both weekendStart and weekendEnd");
        int a = start->attribute("day") ? dayIndex(*start->attribute("day")) : -1;
        int b = end->attribute("day") ? dayIndex(*end->attribute("day")) : -1;
        if (a < 0 || b < 0)
          return fail(LdmlProblem::BadValue, a < 0 ? *start : *end, "the weekend names no day");
        r.weekend.fill(false);
        // The walk goes past the end of the week: from "sat" (6) the next day is (6 + 1) % 7 = 0,
        // "sun", where it stops. Equal ends mark one day. It always ends, because both indexes lie
        // in 0 to 6. The flags were cleared first, so no inherited weekend day remains.
        for (int d = a;; d = (d + 1) % 7) {
          r.weekend[d] = true;
          if (d == b) break;
        }
        consumed.insert(start);
        consumed.insert(end);
      }
    }
    return true;
  }

  // Does the element belong to the numbering system in force?
  static bool ofSystem(const XmlElement& e, const std::string& system) {
    const std::string* ns = e.attribute("numberSystem");
    return !ns || *ns == system;
  }

  // The first match in file order is used. An element without a numberSystem attribute fits any
  // system, so it is chosen if it stands before one that names the system.
  const XmlElement* ofSystemChild(const XmlElement* numbers, const char* name,
                                  const std::string& system) {
    if (!numbers) return nullptr;
    for (const XmlElement& c : numbers->children)
      if (c.name == name && usable(c) && ofSystem(c, system)) return &c;
    return nullptr;
  }

  // The element names are built from kind: "decimal" leads through decimalFormats and
  // decimalFormatLength to decimalFormat. If a step is missing, child passes null along and out
  // keeps the inherited pattern.
  void numberPattern(const XmlElement* numbers, const std::string& system, const char* kind,
                     const char* type, std::u16string& out) {
    std::string group = std::string(kind) + "Formats";
    std::string length = std::string(kind) + "FormatLength";
    std::string format = std::string(kind) + "Format";
    const XmlElement* formats = ofSystemChild(numbers, group.c_str(), system);
    // The length without a type; "short" and "long" are compact forms.
    const XmlElement* len = child(formats, length.c_str(), "type", nullptr);
    // The standard pattern stands without a type in most files.
    const XmlElement* f = type ? child(len, format.c_str(), "type", type) : nullptr;
    // For currency the format typed "standard" is tried first and the untyped one second. Calls
    // without a type come straight here and accept only an untyped format.
    if (!f) f = child(len, format.c_str(), "type", nullptr);
    take(child(f, "pattern"), out);
  }

  bool numbers() {
    const XmlElement* numbers = child(&ldml, "numbers");
    if (!numbers) return true;
    // The numbering system must be settled before anything else in this method, because the
    // symbols and patterns below are selected by it.
    if (const XmlElement* ns = child(numbers, "defaultNumberingSystem")) {
      std::string system = ns->text;
      consumed.insert(ns);
      // The inherited system is known; another is asked of ICU, which is
      // slow enough to be asked only then.
      if (system != r.numberingSystem) {
        // Only one to eight lower-case letters or digits get as far as ICU. For other text no
        // lookup is made: known stays null while status still reports success, so the test below
        // needs both conditions.
        bool ok = !system.empty() && system.size() <= 8;
        for (char c : system) ok = ok && (isLower(c) || isDigit(c));
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberingSystem> known(
            ok ? icu::NumberingSystem::createInstanceByName(system.c_str(), status) : nullptr);
        if (!known || U_FAILURE(status))
          return fail(LdmlProblem::BadValue, *ns, "the numbering system " + system + " is unknown");
        r.numberingSystem = system;
        // An algorithmic system describes itself by rules instead of digits, so r.digits is
        // replaced only for the other kind, and only when the description is ten UTF-16 units
        // long, one for each digit from 0 to 9.
        if (!known->isAlgorithmic()) {
          icu::UnicodeString digits = known->getDescription();
          if (digits.length() == 10) r.digits.assign(digits.getBuffer(), digits.getBuffer() + 10);
        }
      }
    }
    const std::string& system = r.numberingSystem;
    if (const XmlElement* symbols = ofSystemChild(numbers, "symbols", system)) {
      take(child(symbols, "decimal"), r.decimal);
      take(child(symbols, "group"), r.group);
      take(child(symbols, "percentSign"), r.percent);
      take(child(symbols, "plusSign"), r.plus);
      take(child(symbols, "minusSign"), r.minus);
      take(child(symbols, "exponential"), r.exponent);
      take(child(symbols, "perMille"), r.perMille);
      take(child(symbols, "infinity"), r.infinity);
      take(child(symbols, "nan"), r.nan);
      take(child(symbols, "currencyDecimal"), r.monDecimal);
      take(child(symbols, "currencyGroup"), r.monGroup);
    }
    numberPattern(numbers, system, "decimal", nullptr, r.decimalPattern);
    numberPattern(numbers, system, "scientific", nullptr, r.scientificPattern);
    numberPattern(numbers, system, "percent", nullptr, r.percentPattern);
    numberPattern(numbers, system, "currency", "standard", r.currencyPattern);
    {
      const XmlElement* formats = ofSystemChild(numbers, "currencyFormats", system);
      const XmlElement* len = child(formats, "currencyFormatLength", "type", nullptr);
      // Accounting has no fallback to an untyped format: if the file lacks it, the inherited
      // accounting pattern stays, even when the file changes the standard currency pattern.
      take(child(child(len, "currencyFormat", "type", "accounting"), "pattern"),
           r.accountingPattern);
    }
    // The currency is the one the record inherited; no currency code is read from the file.
    // Entries for other currencies therefore count as not held.
    if (!r.currencyCode.empty()) {
      std::string code = toUtf8(r.currencyCode);
      const XmlElement* currency =
          child(child(numbers, "currencies"), "currency", "type", code.c_str());
      take(child(currency, "symbol"), r.currencySymbol);
      // Plural forms of the name carry a count attribute, so asking for an element without one
      // picks the general name.
      take(child(currency, "displayName", "count", nullptr), r.currencyName);
    }
    return true;
  }

  bool rest() {
    // The untyped list pattern is the plain one; typed ones are skipped, and of its parts only
    // "middle" is taken.
    if (const XmlElement* list = child(child(&ldml, "listPatterns"), "listPattern", "type", nullptr))
      take(child(list, "listPatternPart", "type", "middle"), r.listMiddle);
    if (const XmlElement* d = child(&ldml, "delimiters")) {
      take(child(d, "quotationStart"), r.quotes[0]);
      take(child(d, "quotationEnd"), r.quotes[1]);
      take(child(d, "alternateQuotationStart"), r.quotes[2]);
      take(child(d, "alternateQuotationEnd"), r.quotes[3]);
    }
    if (const XmlElement* m = child(&ldml, "measurement")) {
      if (const XmlElement* system = child(m, "measurementSystem")) {
        const std::string* type = system->attribute("type");
        if (!type || (*type != "metric" && *type != "US" && *type != "UK"))
          return fail(LdmlProblem::BadValue, *system, "measurementSystem is not metric, US or UK");
        // The stored numbers are 0 for metric, 1 for US and 2 for UK; the test above has ruled out
        // other types.
        r.measurement = *type == "metric" ? 0 : *type == "US" ? 1 : 2;
        consumed.insert(system);
      }
      if (const XmlElement* paper = child(m, "paperSize")) {
        for (const char* side : {"height", "width"}) {
          const XmlElement* e = child(paper, side);
          if (!e) continue;
          int32_t mm = 0;
          // At most five digits, so the value cannot exceed 99999 and std::stoi neither overflows
          // nor throws. Zero passes the digit test and is refused by the check on mm.
          bool ok = !e->text.empty() && e->text.size() <= 5;
          for (char c : e->text) ok = ok && isDigit(c);
          if (ok) mm = std::stoi(e->text);
          if (!ok || mm <= 0)
            return fail(LdmlProblem::BadValue, *e, std::string("the paper ") + side +
                                                       " is not a number of millimetres");
          (side[0] == 'h' ? r.paperHeight : r.paperWidth) = mm;
          consumed.insert(e);
        }
      }
    }
    if (const XmlElement* order =
            child(child(child(&ldml, "layout"), "orientation"), "characterOrder")) {
      if (order->text != "right-to-left" && order->text != "left-to-right")
        return fail(LdmlProblem::BadValue, *order,
                    "characterOrder is not right-to-left or left-to-right");
      r.rightToLeft = order->text == "right-to-left";
      consumed.insert(order);
    }
    // A locale's own names are found under its own codes: a file for language "de" and territory
    // "AT" takes the language entry typed "de" and the territory entry typed "AT". Without a
    // territory there is no code to look for, and the inherited country name stays.
    const XmlElement* names = child(&ldml, "localeDisplayNames");
    take(child(child(names, "languages"), "language", "type", report.identity.language.c_str()),
         r.languageOwn);
    if (!report.identity.territory.empty())
      take(child(child(names, "territories"), "territory", "type",
                 report.identity.territory.c_str()),
           r.countryOwn);
    return true;
  }

  // Counts every value not taken, by the part of the file it stands in:
  // the first four steps of its path, a calendar with its type.
  void countLeftOver() {
    // The map sums the values by path and keeps the paths sorted, so the lines in the report come
    // in a fixed order.
    std::map<std::string, int> kinds;
    // A lambda cannot call itself by name here, so it is handed to itself as self. The depth is
    // the number of steps already in key.
    auto walk = [&](auto& self, const XmlElement& e, const std::string& key, int depth) -> void {
      if (e.children.empty()) {
        // Only elements without children count as values; containers add nothing by themselves.
        if (!consumed.count(&e)) ++kinds[key];
        return;
      }
      for (const XmlElement& c : e.children) {
        // From the fourth step on the key no longer grows. A month name deep inside the Gregorian
        // calendar counts under "dates/calendars/calendar[gregorian]/months", together with the
        // others of that group.
        if (depth >= 4) {
          self(self, c, key, depth);
          continue;
        }
        std::string step = key;
        step += '/';
        step += c.name;
        if (c.name == "calendar" && c.attribute("type")) step += "[" + *c.attribute("type") + "]";
        self(self, c, step, depth + 1);
      }
    };
    for (const XmlElement& c : ldml.children) {
      // The identity was read by readIdentity, which does not enter its elements in consumed, so
      // it has to be left out here by name.
      if (c.name == "identity") continue;
      if (c.children.empty()) {
        if (!consumed.count(&c)) ++kinds[c.name];
      } else {
        walk(walk, c, c.name, 1);
      }
    }
    for (const auto& [kind, n] : kinds)
      report.notHeld.push_back(kind + ": " + std::to_string(n) + (n == 1 ? " value" : " values"));
  }
};

// Checks each code before storing it, so an identity that passes can be turned into an ICU name as
// it is. Other children, such as version, are ignored. If there are several identity elements the
// last one counts, and after a refusal the codes stored so far remain in the report.
bool readIdentity(const XmlElement& ldml, LdmlReport& report) {
  const XmlElement* identity = nullptr;
  for (const XmlElement& c : ldml.children)
    if (c.name == "identity") identity = &c;
  auto bad = [&](const XmlElement& at, const std::string& message) {
    report.problem = LdmlProblem::NotLdml;
    report.line = at.line;
    report.message = message;
    return false;
  };
  if (!identity) return bad(ldml, "the file has no identity");
  LdmlIdentity& id = report.identity;
  bool haveLanguage = false;
  for (const XmlElement& c : identity->children) {
    const std::string* type = c.attribute("type");
    if (c.name == "language") {
      if (!type || !languageCode(*type)) return bad(c, "the language is not a language code");
      id.language = *type;
      haveLanguage = true;
    } else if (c.name == "script") {
      if (!type || !scriptCode(*type)) return bad(c, "the script is not a script code");
      id.script = *type;
    } else if (c.name == "territory") {
      if (!type || !territoryCode(*type)) return bad(c, "the territory is not a territory code");
      id.territory = *type;
    } else if (c.name == "variant") {
      if (!type || !variantCode(*type)) return bad(c, "the variant is not a variant code");
      id.variant = *type;
    }
  }
  if (!haveLanguage) return bad(*identity, "the identity names no language");
  return true;
}

// The order matters: the identity decides which parent fills the record, and the reader then
// overwrites parts of it. On a result of 1 the record may be untouched, hold only inherited values
// or be partly overwritten, so it should be used only when the result is 0.
int readDocument(const XmlElement& root, LocaleCldrRecord& record, LdmlReport& report) {
  if (root.name != "ldml") {
    report.problem = LdmlProblem::NotLdml;
    report.line = root.line;
    report.message = "the file's root element is " + root.name + ", not ldml";
    return 1;
  }
  if (!readIdentity(root, report)) return 1;
  localeLdmlParent(report.identity, record);
  Reader reader{root, record, report, {}};
  // The parts run in turn and the first refusal ends the reading, in which case nothing is counted
  // and report.notHeld stays empty.
  if (!reader.calendar() || !reader.numbers() || !reader.rest()) return 1;
  reader.countLeftOver();
  return 0;
}

// Carries the outcome of the XML step into the report: 0 lets the caller go on, 1 means the report
// holds the problem, line and message. Any refusal without a case of its own is reported as
// Refused.
int fromXml(const XmlResult& xml, LdmlReport& report) {
  switch (xml.refusal) {
    case XmlRefusal::None:
      return 0;
    case XmlRefusal::Unreadable:
      report.problem = LdmlProblem::Unreadable;
      break;
    case XmlRefusal::Malformed:
      report.problem = LdmlProblem::Malformed;
      break;
    default:
      report.problem = LdmlProblem::Refused;
      break;
  }
  report.line = xml.line;
  report.message = xml.message;
  return 1;
}

}  // namespace

// Gathering from ICU happens once for each ICU name; later calls copy the cached record. The lock
// is held throughout, so two threads cannot fill the same entry.
void localeLdmlParent(const LdmlIdentity& identity, LocaleCldrRecord& record) {
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  std::string icuName = icuNameOf(identity);
  auto& cache = parentCache();
  auto it = cache.find(icuName);
  if (it == cache.end()) {
    auto parent = std::make_unique<LocaleCldrRecord>();
    int system = systemOfIcuName(icuName);
    // A system locale supplies its own name and region number. For any other identity the ICU name
    // serves as the name, and the number is looked up from the territory.
    if (system >= 0) {
      parent->name = systemLocales()[system].name;
      parent->regionNumeric = systemLocales()[system].regionNumeric;
    } else {
      parent->name = icuName;
      parent->regionNumeric = regionNumericOf(identity.territory);
    }
    localeGatherIcu(icuName.c_str(), *parent);
    // The record enters the cache only after it has been filled, so an exception on the way leaves
    // no half-filled entry behind.
    it = cache.emplace(icuName, std::move(parent)).first;
  }
  // The caller gets a copy, so what a file then writes over it does not reach the cached parent.
  record = *it->second;
}

// The way back from a locale name to its codes. A system locale is split by its ICU name, any
// other name as it stands.
LdmlIdentity localeLdmlIdentity(const std::u16string& name) {
  LdmlIdentity id;
  std::string icuName = toUtf8(name);
  int system = findSystemLocale(name);
  if (system >= 0) icuName = systemLocales()[system].icuName;
  char buf[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(icuName.c_str(), buf, sizeof buf, &status);
  id.language = U_SUCCESS(status) ? buf : "";
  // ICU functions do nothing when status already holds an error, so it is reset before each call;
  // otherwise one failure would empty the parts that follow too.
  status = U_ZERO_ERROR;
  uloc_getScript(icuName.c_str(), buf, sizeof buf, &status);
  id.script = U_SUCCESS(status) ? buf : "";
  status = U_ZERO_ERROR;
  uloc_getCountry(icuName.c_str(), buf, sizeof buf, &status);
  id.territory = U_SUCCESS(status) ? buf : "";
  status = U_ZERO_ERROR;
  uloc_getVariant(icuName.c_str(), buf, sizeof buf, &status);
  id.variant = U_SUCCESS(status) ? buf : "";
  // An empty or unusual language becomes "und", which passes languageCode, so the identity always
  // carries a language that readIdentity would accept.
  if (!languageCode(id.language)) id.language = "und";
  return id;
}

int localeReadLdmlText(std::string_view text, LocaleCldrRecord& record, LdmlReport& report) {
  // The report must start out empty, because Reader::fail keeps a problem it already finds there.
  report = LdmlReport{};
  XmlElement root;
  if (fromXml(xmlReadText(text, root), report) != 0) return 1;
  return readDocument(root, record, report);
}

int localeReadLdmlFile(const char* path, LocaleCldrRecord& record, LdmlReport& report) {
  report = LdmlReport{};
  // The tree lives here until the return, which covers the whole life of the reader that points
  // into it.
  XmlElement root;
  if (fromXml(xmlReadFile(path, root), report) != 0) return 1;
  return readDocument(root, record, report);
}
