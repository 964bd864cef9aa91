/*
 * Turns a locale into genrb source text and installs the compiled ICU bundles below the host root.
 * CreateIcuBundle resolves the names, finds genrb and has WriteIcuBundleSources build the text:
 * one source for the locale and, where needed, a second for the separate currency tree. The
 * sources are compiled in a temporary directory, and the bundles in place are touched only after
 * that has succeeded. Reason, notes, paths and genrb's messages gather in one IcuExport along the
 * way. IcuDataDirFor later rebuilds the same bundle path to tell whether an export exists, so the
 * two must agree on the layout.
 */
#include "taverin/export/icubundle.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "host/locale/locale.h"
#include "taverin/common/items.h"
#include "taverin/export/outsideformats.h"

namespace {

// ICU's numbering system of the locale ("latn", "arab"): the symbols and
// patterns below it are the ones ICU formats with.
constexpr int kNumberingSystem = 54;
// The currency's name in the locale's language.
constexpr int kCurrencyName = 61;

// Every character outside printable ASCII as \uXXXX, which genrb reads in
// any encoding.
void AppendQuoted(std::string& out, const std::u16string& text) {
  static const char hex[] = "0123456789ABCDEF";
  out += '"';
  for (char16_t c : text) {
    // A bare quote would end the string early and a bare backslash would start an escape, so both
    // get a backslash in front.
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\u";
      // Takes four bits at a time from the top: U+20AC with shifts 12, 8, 4 and 0 gives 2, 0, A,
      // C.
      for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
    }
  }
  out += '"';
}

// Collects the source text in one string and indents it by the current nesting. Calls of Open and
// Close must balance: a surplus Close makes depth_ negative, which Indent would turn into a huge
// count of blanks.
class BundleWriter {
 public:
  void Comment(const std::string& line) { Indent() += "// " + line + "\n"; }
  void Open(const std::string& key) {
    Indent() += key + "{\n";
    ++depth_;
  }
  void Close() {
    // Lowered before the brace is written, so that the brace lines up with the key that Open
    // wrote.
    --depth_;
    Indent() += "}\n";
  }
  void Text(const char* key, const std::u16string& value) {
    Indent() += key;
    out_ += '{';
    AppendQuoted(out_, value);
    out_ += "}\n";
  }
  // Opens and closes its own braces without changing depth_, so no Close belongs to it. The last
  // value gets a comma too.
  void Array(const std::string& key, const std::vector<std::u16string>& values) {
    Indent() += key + "{\n";
    for (const std::u16string& value : values) {
      Indent() += "    ";
      AppendQuoted(out_, value);
      out_ += ",\n";
    }
    Indent() += "}\n";
  }
  // Handed out by reference so that the finished text can be moved into IcuSources.
  std::string& out() { return out_; }

 private:
  std::string& Indent() { return out_.append(static_cast<size_t>(depth_) * 4, ' '); }
  std::string out_;
  int depth_ = 0;
};

// Relies on the items of a list being numbered consecutively, as the twelve from MonthName are.
std::vector<std::u16string> Items(LocaleObject locale, int first, int count) {
  std::vector<std::u16string> values;
  for (int i = 0; i < count; ++i) values.push_back(OutsideItem(locale, first + i));
  return values;
}

// Item 81 counts from Monday, the names of items 13..19 from Sunday.
std::string WeekdayOf(LocaleObject locale, int32_t item81) {
  // A value outside 0..6 is shown as a number instead of picking an item that is no day name.
  // Otherwise 0 (Monday) gives offset 1 and 6 (Sunday) wraps to offset 0.
  if (item81 < 0 || item81 > 6) return std::to_string(item81);
  return OutsideUtf8(OutsideItem(locale, DayName + (item81 + 1) % 7));
}

// Mirrors ICU's own fallback by one step: "de_DE_X" gives "de_DE", and a name without an
// underscore gives the empty string.
std::string Truncated(const std::string& icu) {
  size_t bar = icu.rfind('_');
  return bar == std::string::npos ? std::string() : icu.substr(0, bar);
}

// The code becomes a resource key in the currency source, so "EUR" passes while "eur" or a symbol
// does not.
bool IsCurrencyCode(const std::u16string& code) {
  if (code.size() != 3) return false;
  for (char16_t c : code)
    if (c < u'A' || c > u'Z') return false;
  return true;
}

std::string Header(const OutsideName& name, const char* what) {
  return "The locale " + name.name + " (made from " + name.base + ") of the locale editor: " +
         what + ". Made again by each export.";
}

int Fail(IcuExport* result, IcuResult why) {
  result->result = why;
  return 1;
}

// genrb with source into dir; 0, or the result to fail with.
IcuResult Compile(const std::string& genrb, const std::string& source, const std::string& dir,
                  IcuExport* result) {
  // Both captures lie in dir, which must therefore exist before the call.
  const std::string outPath = dir + "/.genrb-out", errPath = dir + "/.genrb-err";
  int status = -1;
  uint32_t rc =
      hostRunProgram({genrb, "-q", "-e", "UTF-8", "-d", dir, source}, outPath.c_str(),
                     errPath.c_str(), &status);
  // Appended, because a currency source means a second run whose messages follow the first's. This
  // comes before the checks below, so that a failed run's messages reach the user as well.
  result->output += hostReadWholeFile(outPath) + hostReadWholeFile(errPath);
  hostDeleteFile(outPath.c_str());
  hostDeleteFile(errPath.c_str());
  // A program that could not be started counts as a missing genrb; one that ran and returned a
  // status other than 0 counts as a failed compilation.
  if (rc != 0) return IcuResult::NoGenrb;
  result->status = status;
  return status == 0 ? IcuResult::Done : IcuResult::CompileFailed;
}

// Puts the compiled file in its place: written beside it and renamed.
bool Place(const std::string& compiled, const std::string& path) {
  bool ok = false;
  std::string bytes = hostReadWholeFile(compiled, &ok);
  // An unreadable or empty compiled file is refused here, so it does not replace the bundle in
  // place.
  return ok && !bytes.empty() && hostReplaceFile(path.c_str(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

// Builds text only and writes no file. The caller keeps ownership of locale, and notes may be
// null.
IcuSources WriteIcuBundleSources(LocaleObject locale, const OutsideName& name,
                                 std::vector<std::string>* notes) {
  auto note = [notes](const std::string& line) {
    if (notes) notes->push_back(line);
  };
  LocaleObject base = OpenBaseLocale(locale);

  // A bundle in the place of ICU's own keeps that one's parent. Any other
  // inherits from its base, which ICU finds by cutting the name only where
  // the name begins with the base and ICU names the base so itself: the
  // way through ICU's alias of sr_ME to sr_Latn_ME mixes the scripts.
  const bool replacesOwn = name.icu == name.base;
  // Left empty, these mean that no %%Parent is written and ICU's cutting of the name applies. With
  // the base "de_DE", the name "de_DE_X" is cut to exactly that and needs no parent, while "mine"
  // is cut to nothing and names "de_DE" explicitly.
  std::string parent, currencyParent;
  if (name.baseIcu != name.base) {
    parent = currencyParent = name.baseIcu;
  } else if (replacesOwn) {
    parent = icuBundleParent("", name.icu.c_str());
    currencyParent = icuBundleParent("curr", name.icu.c_str());
  } else if (Truncated(name.icu) != name.base) {
    parent = currencyParent = name.base;
  }

  std::u16string system = OutsideItem(locale, kNumberingSystem);
  // The system's name becomes a resource key, so anything but three to eight lower-case ASCII
  // letters falls back to "latn".
  bool plain = system.size() >= 3 && system.size() <= 8;
  for (char16_t c : system) plain = plain && c >= u'a' && c <= u'z';
  if (!plain) system = u"latn";

  BundleWriter w;
  w.Comment(Header(name, "numbers, money, dates and times for programs on ICU"));
  w.Open(name.icu);
  if (!parent.empty()) w.Text("%%Parent", std::u16string(parent.begin(), parent.end()));

  w.Open("NumberElements");
  w.Open(OutsideUtf8(system));
  OutsidePatterns patterns = BuildOutsidePatterns(locale, true, u"-");
  w.Open("patterns");
  w.Text("decimalFormat", patterns.number);
  w.Text("currencyFormat", patterns.currency);
  // Where the symbol ends in a letter next to the number ICU takes this one
  // instead; the layout the items give holds for every symbol.
  w.Text("currencyFormat%alphaNextToNumber", patterns.currency);
  w.Text("percentFormat", OutsideItem(locale, PercentPattern));
  w.Close();
  w.Open("symbols");
  w.Text("decimal", OutsideItem(locale, DecimalSeparator));
  w.Text("group", OutsideItem(locale, NumberThousandsSeparator));
  w.Text("currencyDecimal", OutsideItem(locale, MonetaryDecimalSeparator));
  w.Text("currencyGroup", OutsideItem(locale, MonetaryThousandsSeparator));
  w.Text("minusSign", OutsideItem(locale, NegativeSign));
  w.Text("plusSign", OutsideItem(locale, PositiveSign));
  w.Text("percentSign", OutsideItem(locale, PercentSign));
  w.Text("exponential", OutsideItem(locale, ExponentSymbol));
  // Closes symbols; the next two close the numbering system and NumberElements.
  w.Close();
  w.Close();
  w.Close();

  w.Open("calendar");
  w.Open("gregorian");
  // Names equal to the base's are left out below, and ICU then takes them from the parent bundle.
  const EditedNames edited = EditedNamesOf(locale, base);
  if (edited.months || edited.monthAbbreviations) {
    w.Open("monthNames");
    // ICU looks the two contexts up separately: a pattern with LLLL reads the stand-alone names,
    // which would still be the parent's if only format were written.
    for (const char* context : {"format", "stand-alone"}) {
      w.Open(context);
      if (edited.months) w.Array("wide", Items(locale, MonthName, 12));
      if (edited.monthAbbreviations) w.Array("abbreviated", Items(locale, AbbreviatedMonthName, 12));
      w.Close();
    }
    w.Close();
  }
  if (edited.days || edited.dayAbbreviations) {
    w.Open("dayNames");
    for (const char* context : {"format", "stand-alone"}) {
      w.Open(context);
      // The items start with Sunday, which is also the order ICU expects in dayNames.
      if (edited.days) w.Array("wide", Items(locale, DayName, 7));
      if (edited.dayAbbreviations) w.Array("abbreviated", Items(locale, AbbreviatedDayName, 7));
      w.Close();
    }
    w.Close();
  }
  if (edited.amPm) {
    w.Array("AmPmMarkers", Items(locale, AmMarker, 2));
    w.Array("AmPmMarkersAbbr", Items(locale, AmMarker, 2));
  }
  std::vector<std::u16string> dateTime;
  // ICU reads this array by position, so the order of kDateTimePatternItems decides which pattern
  // serves which style.
  for (int item : kDateTimePatternItems) dateTime.push_back(CldrDatePattern(OutsideItem(locale, item)));
  w.Array("DateTimePatterns", dateTime);
  w.Close();
  w.Close();
  w.Close();

  IcuSources sources;
  sources.locale = std::move(w.out());

  // The currency symbol lives in a tree of its own.
  const std::u16string code = OutsideItem(locale, IntlCurrencySymbol);
  const std::u16string symbol = OutsideItem(locale, CurrencySymbol);
  // A changed symbol or a changed code is enough, but an entry also needs a valid code as its key
  // and a symbol that is not empty.
  const bool newSymbol = (DiffersFromBase(locale, base, CurrencySymbol) ||
                          DiffersFromBase(locale, base, IntlCurrencySymbol)) &&
                         IsCurrencyCode(code) && !symbol.empty();
  // The currency tree resolves its parents by itself, so a bundle with an explicit parent needs a
  // file here even without a new symbol; that file holds just %%Parent. Otherwise sources.currency
  // stays empty, which tells CreateIcuBundle that there is none.
  if (newSymbol || (!replacesOwn && !currencyParent.empty())) {
    BundleWriter c;
    c.Comment(Header(name, "the currency symbol for programs on ICU"));
    c.Open(name.icu);
    if (!currencyParent.empty())
      c.Text("%%Parent", std::u16string(currencyParent.begin(), currencyParent.end()));
    if (newSymbol) {
      std::u16string longName = OutsideItem(locale, kCurrencyName);
      c.Open("Currencies");
      // ICU expects the symbol first and the name second; the code stands in for an empty name.
      c.Array(OutsideUtf8(code), {symbol, longName.empty() ? code : longName});
      c.Close();
    }
    c.Close();
    sources.currency = std::move(c.out());
  }

  // From here on, edits that the bundle cannot express are reported as notes, so that the user
  // learns why a program does not show them.
  if (DiffersFromBase(locale, base, FirstDayOfWeek))
    note("first day of the week (item 81): " + WeekdayOf(locale, OutsideNumber(locale, FirstDayOfWeek)) +
         " is not carried: ICU 72 takes it from the country (" +
         (base ? WeekdayOf(base, OutsideNumber(base, FirstDayOfWeek)) : std::string("?")) + ")");
  if (DiffersFromBase(locale, base, FirstWeekOfYear))
    note("first week of the year (item 82) is not carried: ICU 72 takes it from the country");
  if (DiffersFromBase(locale, base, CurrencyDecimals))
    note("digits of money (item 76): " + std::to_string(OutsideNumber(locale, CurrencyDecimals)) +
         " is not carried: ICU shows as many as the currency has");
  if (DiffersFromBase(locale, base, IntlCurrencySymbol))
    note("currency (item 87): ICU formats amounts in the country's currency; " +
         OutsideUtf8(code) + " and its symbol are used where a program names it (@currency=" +
         OutsideUtf8(code) + ")");
  if (DiffersFromBase(locale, base, LocaleDigits))
    note("digits (item 53) are not carried: ICU takes them from the numbering system " +
         OutsideUtf8(system));
  // Released this late because the comparisons and the weekday note above still read from it.
  if (base) closeLocale(base);
  return sources;
}

int CreateIcuBundle(const char* name, IcuExport* result) {
  IcuExport local;
  if (!result) result = &local;
  *result = IcuExport{};
  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0) return Fail(result, IcuResult::NoLocale);
  if (!OutsideNameOf(locale, &result->name)) {
    // Keeps the name that was asked for, so that the failure message has something to show.
    if (result->name.name.empty()) result->name.name = name ? name : "";
    closeLocale(locale);
    return Fail(result, IcuResult::BadName);
  }
  // Looked up before anything is written, so a missing genrb leaves the files of an earlier export
  // untouched.
  const std::string genrb = hostFindProgram("genrb");
  if (genrb.empty()) {
    closeLocale(locale);
    return Fail(result, IcuResult::NoGenrb);
  }
  IcuSources sources = WriteIcuBundleSources(locale, result->name, &result->notes);
  closeLocale(locale);

  // A reference into *result, so the structure must not be reset from here on.
  const std::string& icu = result->name.icu;
  result->dataDir = hostRoot() + "/icu";
  const std::string data = result->dataDir + "/" + icuDataName();
  const std::string src = result->dataDir + "/src";
  result->sourcePath = src + "/" + icu + ".txt";
  result->bundlePath = data + "/" + icu + ".res";
  const std::string currencySource = src + "/curr/" + icu + ".txt";
  const std::string currencyBundle = data + "/curr/" + icu + ".res";
  const bool currency = !sources.currency.empty();
  if (hostMakeDirs((src + "/curr").c_str()) != 0 || hostMakeDirs((data + "/curr").c_str()) != 0 ||
      hostReplaceFile(result->sourcePath.c_str(), sources.locale.data(), sources.locale.size()) !=
          0 ||
      (currency && hostReplaceFile(currencySource.c_str(), sources.currency.data(),
                                   sources.currency.size()) != 0))
    return Fail(result, IcuResult::WriteFailed);
  // An earlier export may have left a currency source that this one no longer has.
  if (!currency && hostFileExists(currencySource.c_str())) hostDeleteFile(currencySource.c_str());

  // Both compiled beside the bundles in place, which are replaced only
  // when both are made. A run killed meanwhile left its directory.
  hostRemoveLeftovers(result->dataDir.c_str(), ".genrb.");
  std::string building;
  if (hostCreateTempDir(result->dataDir.c_str(), ".genrb.", &building) != 0)
    return Fail(result, IcuResult::WriteFailed);
  // Once the temporary directory exists, failures must go through this lambda rather than plain
  // Fail, or the directory would stay behind.
  auto fail = [&](IcuResult why) {
    hostRemoveTree(building.c_str());
    return Fail(result, why);
  };
  IcuResult compiled = Compile(genrb, result->sourcePath, building, result);
  if (compiled == IcuResult::Done && currency) {
    if (hostMakeDirs((building + "/curr").c_str()) != 0) return fail(IcuResult::WriteFailed);
    compiled = Compile(genrb, currencySource, building + "/curr", result);
  }
  if (compiled != IcuResult::Done) return fail(compiled);
  const std::string made = building + "/" + icu + ".res";
  const std::string madeCurrency = building + "/curr/" + icu + ".res";
  // Checked even though genrb reported success, and for both files before either bundle in place
  // is touched.
  if (!hostFileExists(made.c_str()) || (currency && !hostFileExists(madeCurrency.c_str())))
    return fail(IcuResult::CompileFailed);
  // The currency symbol first: the locale's bundle is what says that the
  // export is there.
  if (currency ? !Place(madeCurrency, currencyBundle)
               : hostFileExists(currencyBundle.c_str()) &&
                     hostDeleteFile(currencyBundle.c_str()) != 0)
    return fail(IcuResult::WriteFailed);
  // The last step that can fail. IcuDataDirFor looks for this file, so a first export does not
  // count as present before it is here.
  if (!Place(made, result->bundlePath)) return fail(IcuResult::WriteFailed);
  hostRemoveTree(building.c_str());
  return 0;
}

const char* IcuResultText(IcuResult result) {
  switch (result) {
    case IcuResult::Done: return "compiled";
    case IcuResult::BadName:
      return "the locale needs a name of ASCII letters and digits, or language_COUNTRY, "
             "and a base with a language and a country";
    case IcuResult::NoLocale: return "the locale cannot be opened";
    case IcuResult::NoGenrb:
      return "genrb was not found on PATH; install the Debian package icu-devtools";
    case IcuResult::WriteFailed: return "the bundle cannot be written below the host root";
    case IcuResult::CompileFailed: return "genrb failed; the bundle made before is unchanged";
  }
  // Reached just for a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new enumerator lacks its text.
  return "";
}

// The empty string stands for a locale that cannot be opened, one without an ICU name, and one
// that has not been exported. A null name means the default locale.
std::string IcuDataDirFor(const char* name) {
  LocaleObject locale = nullptr;
  if (openLocale(name ? name : "", &locale) != 0) return {};
  OutsideName outside;
  const bool named = OutsideNameOf(locale, &outside);
  closeLocale(locale);
  if (!named) return {};
  const std::string dir = hostRoot() + "/icu";
  const std::string bundle = dir + "/" + icuDataName() + "/" + outside.icu + ".res";
  return hostFileExists(bundle.c_str()) ? dir : std::string();
}
