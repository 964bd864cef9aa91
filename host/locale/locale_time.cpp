// formatLocaleTime: strftime over a locale object's own items, so that the
// samples show an edit of the user locale at once.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale_internal.h"

namespace {

// Expands a strftime-style format into UTF-16, taking names and composite pictures from one
// locale's items and numbers from a struct tm. run copies plain characters and hands each %
// sequence to conversion, which appends text or a number or calls run again for a nested picture.
// All levels append to the same out and stop at the same limit. formatLocaleTime sets this up,
// holds the locale lock and copies the result to the caller's buffer.
struct Formatter {
  const LocaleDataRec& data;
  const struct tm& t;
  std::u16string out;
  // Most UTF-16 units out may hold, without the terminator.
  size_t limit;
  // Composite pictures being expanded: one cannot expand inside itself, so
  // a picture that names itself does not recurse.
  bool active[3] = {false, false, false};

  bool full() const { return out.size() >= limit; }

  void text(const std::u16string& s) {
    // The full test also keeps the unsigned subtraction from wrapping; text that is too long is
    // cut at the limit.
    if (!full()) out.append(s, 0, limit - out.size());
  }
  // A pad of 0 (the NUL value, not the digit) means no padding: 5 at width 2 gives "5", with '0'
  // it gives "05", and with a space " 5".
  void number(int v, int width, char pad) {
    char buf[24];
    if (pad == 0 || width <= 1)
      snprintf(buf, sizeof buf, "%d", v);
    else if (pad == '0')
      snprintf(buf, sizeof buf, "%0*d", width, v);
    else
      snprintf(buf, sizeof buf, "%*d", width, v);
    for (const char* p = buf; *p && !full(); ++p) out += static_cast<char16_t>(*p);
  }

  void run(const std::u16string& format, int depth) {
    size_t i = 0;
    const size_t n = format.size();
    while (i < n && !full()) {
      char16_t c = format[i++];
      if (c != u'%') {
        out += c;
        continue;
      }
      // Flags and widths (anything below 'A'); "1" or "-" asks for no padding.
      bool noPad = false;
      // Stops at '%' so that "%%" still reaches its conversion. "%-d" and "%1d" both print day 5
      // as "5".
      while (i < n && format[i] < u'A' && format[i] != u'%') {
        if (format[i] == u'1' || format[i] == u'-') noPad = true;
        ++i;
      }
      // The E and O modifiers are skipped, so "%Ey" gives the same as "%y".
      if (i < n && (format[i] == u'E' || format[i] == u'O')) ++i;
      // A format that ends inside a sequence drops it: "5%" gives "5".
      if (i >= n) break;
      conversion(format[i++], noPad, depth);
    }
  }

  void item(int n) { text(data.value(n)); }

  void composite(int which, int itemNumber, int depth) {
    // The flag blocks indirect loops too: if item 1 holds "%x" and item 2 holds "%c", the inner %c
    // adds nothing. It is cleared afterwards, so "%x %x" expands twice.
    if (active[which] || depth > 4) return;
    active[which] = true;
    run(data.value(itemNumber), depth + 1);
    active[which] = false;
  }

  void conversion(char16_t c, bool noPad, int depth) {
    // Day and month index the item numbers below, so a value out of range prints no name instead
    // of some other item.
    const bool dayOk = t.tm_wday >= 0 && t.tm_wday <= 6;
    const bool monOk = t.tm_mon >= 0 && t.tm_mon <= 11;
    auto two = [&](int v) { number(v, 2, noPad ? 0 : '0'); };
    // Hours 0 and 12 both become 12, and 13 becomes 1.
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    switch (c) {
      // Items count from Sunday: 6 to 12 here, 13 to 19 for %A; the months take 20 to 31 and 32 to
      // 43.
      case u'a': if (dayOk) item(6 + t.tm_wday); break;
      case u'A': if (dayOk) item(13 + t.tm_wday); break;
      case u'b': case u'h': if (monOk) item(20 + t.tm_mon); break;
      case u'B': if (monOk) item(32 + t.tm_mon); break;
      case u'c': composite(0, 1, depth); break;
      case u'x': composite(1, 2, depth); break;
      case u'X': composite(2, 3, depth); break;
      case u'C': number((t.tm_year + 1900) / 100, 2, noPad ? 0 : '0'); break;
      case u'd': two(t.tm_mday); break;
      case u'e': number(t.tm_mday, 2, noPad ? 0 : ' '); break;
      case u'D': run(u"%m/%d/%y", depth + 1); break;
      case u'F': run(u"%Y-%m-%d", depth + 1); break;
      case u'H': two(t.tm_hour); break;
      case u'I': two(hour12); break;
      case u'k': number(t.tm_hour, 2, noPad ? 0 : ' '); break;
      case u'l': number(hour12, 2, noPad ? 0 : ' '); break;
      case u'j': number(t.tm_yday + 1, 3, noPad ? 0 : '0'); break;
      case u'm': two(t.tm_mon + 1); break;
      case u'M': two(t.tm_min); break;
      case u'n': text(u"\n"); break;
      case u't': text(u"\t"); break;
      case u'p': item(t.tm_hour < 12 ? 4 : 5); break;
      case u'r': run(u"%I:%M:%S %p", depth + 1); break;
      case u'R': run(u"%H:%M", depth + 1); break;
      case u'T': run(u"%H:%M:%S", depth + 1); break;
      case u'S': two(t.tm_sec); break;
      case u'u': number(t.tm_wday == 0 ? 7 : t.tm_wday, 1, 0); break;
      case u'w': number(t.tm_wday, 1, 0); break;
      // The second remainder keeps years before 0 in range: -5 gives 95.
      case u'y': two(((t.tm_year + 1900) % 100 + 100) % 100); break;
      case u'Y': number(t.tm_year + 1900, 1, 0); break;
      case u'Z':
        if (t.tm_zone)
          for (const char* p = t.tm_zone; *p && !full(); ++p)
            out += static_cast<char16_t>(static_cast<unsigned char>(*p));
        break;
      case u'%': text(u"%"); break;
      default: break;  // unknown conversions give nothing
    }
  }
};

}  // namespace

size_t formatLocaleTime(LocaleObject locale, UniChar* out, size_t capacity,
                        const UniChar* format, const struct tm* time) {
  // Without room for a terminator nothing is written, and capacity - 1 below cannot wrap.
  if (!out || capacity == 0) return 0;
  // Set before the other checks, so that a missing argument leaves an empty string.
  out[0] = 0;
  if (!locale || !format || !time) return 0;
  LocaleDataHandle handle = localeDataHandle(locale);
  // Held until the copy is done, as the formatter reads the locale's items by reference
  // throughout.
  std::lock_guard<std::recursive_mutex> lock(localeLock());
  Formatter f{*handle, *time, {}, capacity - 1};
  f.run(format, 0);
  std::u16string& s = f.out;
  if (s.size() > capacity - 1) s.resize(capacity - 1);
  // Never end on half a surrogate pair.
  if (!s.empty() && s.back() >= 0xD800 && s.back() <= 0xDBFF) s.pop_back();
  memcpy(out, s.data(), s.size() * sizeof(UniChar));
  out[s.size()] = 0;
  // Counts UTF-16 units without the terminator; 0 can also be a format that produced nothing.
  return s.size();
}
