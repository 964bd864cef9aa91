// Saving locales as LDML files: every system locale valid against CLDR's
// DTD and read back to the same items; an edited locale, whole and as a
// delta, through the command line; the checks that can fail.
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include "host/locale/locale.h"
#include "taverin/export/ldml.h"
#include "tests/ldml/ldml_env.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"



namespace {

std::vector<std::string> SystemLocaleNames() {
  std::vector<UniChar> buffer(8192);
  EXPECT_EQ(listLocales(kSystemLocales, buffer.data(), buffer.size()), kLocaleOk);
  std::vector<std::string> names;
  for (const UniChar* p = buffer.data(); *p; p += std::char_traits<char16_t>::length(p) + 1)
    names.emplace_back(p, p + std::char_traits<char16_t>::length(p));
  return names;
}

std::u16string Wide(const std::string& s) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

// As the peer prints them: line ends and backslashes escaped.
std::string Shown(const UniChar* value) {
  std::string utf8, out;
  icu::UnicodeString(value).toUTF8String(utf8);
  for (char c : utf8) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// Every item and alternate of a system locale: system locales are derived,
// not stored, so a read in this process hides nothing.
std::map<int, std::string> SystemItems(const std::string& name) {
  std::map<int, std::string> items;
  LocaleObject locale = nullptr;
  EXPECT_EQ(openLocale(name.c_str(), &locale), kLocaleOk) << name;
  if (!locale) return items;
  std::vector<int> numbers;
  for (int n = 1; n <= localeItemTable.itemCount; ++n) numbers.push_back(n);
  for (int n : {kItemAlternate + 51, kItemAlternate + 101, kItemAlternate + 102}) numbers.push_back(n);
  for (int n : numbers) {
    UniChar* v = nullptr;
    if (queryLocaleItem(locale, n, &v) != kLocaleOk) continue;
    items[n] = Shown(v);
    freeHostMemory(v);
  }
  closeLocale(locale);
  return items;
}

std::string Differences(const std::map<int, std::string>& a, const std::map<int, std::string>& b) {
  std::string out;
  for (const auto& [n, v] : a) {
    auto it = b.find(n);
    if (it == b.end() || it->second != v)
      out += "  item " + std::to_string(n) + ": " + v + " | " +
             (it == b.end() ? std::string("<none>") : it->second) + "\n";
  }
  if (a.size() != b.size()) out += "  " + std::to_string(a.size()) + " items against " + std::to_string(b.size()) + "\n";
  return out;
}

void ValidateAll(const std::vector<std::string>& files) {
  for (size_t at = 0; at < files.size(); at += 100) {
    std::vector<std::string> chunk(files.begin() + static_cast<long>(at),
                                   files.begin() + static_cast<long>(std::min(files.size(), at + 100)));
    ldmltest::Run lint = ldmltest::ValidateWithDtd(chunk);
    EXPECT_EQ(lint.status, 0) << lint.err.substr(0, 4000);
  }
}

struct Edit {
  int item;
  std::u16string value;
};

// Edits as the pages make them: a picture with its letter form, order,
// separator and clock.
std::vector<Edit> EditsOf(const std::string& base) {
  std::vector<Edit> edits = {
      {32, u"Primo"},      {4, u"vorm."},        {5, u"nachm."},     {65, u"|"},
      {48, u"CUR"},        {44, u"\u00B7"},      {45, u"'"},         {2, u"%Y-%m-%d"},
      {124, u"yyyy-MM-dd"}, {63, u"-"},           {74, u"2"},         {3, u"%H.%M.%S"},
      {123, u"HH.mm.ss"},  {64, u"."},           {73, u"1"},         {84, u"1"},
      {81, u"3"},          {94, u"\u00AB"},
      {95, u"\u00BB"},     {19, u"Sabato & <Co>"}};
  LocaleObject locale = nullptr;
  int32_t measurement = 0, minimalDays = 1;
  if (openLocale(base.c_str(), &locale) == kLocaleOk) {
    queryLocaleValue(locale, 70, &measurement);
    queryLocaleValue(locale, 80, &minimalDays);
    closeLocale(locale);
  }
  edits.push_back({70, measurement == 1 ? u"0" : u"1"});
  // The other rule of the first week, with the item that names it.
  edits.push_back({80, minimalDays == 4 ? u"1" : u"4"});
  edits.push_back({82, minimalDays == 4 ? u"0" : u"2"});
  return edits;
}

void MakeEdited(const std::string& name, const std::string& base) {
  std::u16string wide = Wide(name), source = Wide(base);
  ASSERT_EQ(makeUserLocale(wide.c_str(), source.c_str()), kLocaleOk);
  for (const Edit& e : EditsOf(base))
    ASSERT_EQ(setUserLocaleItem(wide.c_str(), e.item, kItemUcs, e.value.c_str()), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
}

}  // namespace

TEST(LdmlExport, EverySystemLocaleIsValidAndComesBackWithTheSameItems) {
  std::string dir = ldmltest::MakeDir("out");
  std::vector<std::string> names = SystemLocaleNames();
  ASSERT_GT(names.size(), 100u);
  std::vector<std::string> files, made;
  for (const std::string& name : names) {
    std::string path = dir + "/" + name + ".xml";
    LdmlExport saved;
    ASSERT_EQ(SaveLdmlFile(name.c_str(), path.c_str(), false, false, &saved), 0)
        << name << ": " << saved.error;
    std::string notes;
    for (const std::string& line : saved.notCarried) notes += "  " + line + "\n";
    EXPECT_TRUE(saved.notCarried.empty()) << name << " does not carry:\n" << notes;
    files.push_back(path);
  }
  ValidateAll(files);

  for (size_t i = 0; i < names.size(); ++i) {
    LdmlImport back;
    std::string name = "rt_" + names[i];
    ASSERT_EQ(MakeLocaleFromLdml(files[i].c_str(), name, &back), 0)
        << files[i] << ": " << LdmlResultText(back.result) << " " << back.error;
    made.push_back(name);
  }
  // Read back by another process: every item as the system locale has it.
  auto stored = peer::Items(made);
  ASSERT_EQ(stored.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    std::map<int, std::string> expected = SystemItems(names[i]);
    ASSERT_EQ(expected.size(), 139u);
    std::string diff = Differences(expected, stored[made[i]]);
    EXPECT_TRUE(diff.empty()) << names[i] << ":\n" << diff;
  }
}

TEST(LdmlExport, TheCheckRejectsAFileAgainstTheDtd) {
  std::string dir = ldmltest::MakeDir("out");
  std::string good = dir + "/good.xml", bad = dir + "/bad.xml";
  ASSERT_EQ(SaveLdmlFile("de_DE", good.c_str(), false, false, nullptr), 0);
  std::string text = ldmltest::ReadFile(good);
  // An element the DTD does not have, in the middle of the numbers.
  size_t at = text.find("<defaultNumberingSystem>");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "<decimalSign>,</decimalSign>\n");
  ldmltest::WriteFile(bad, text);
  EXPECT_EQ(ldmltest::ValidateWithDtd({good}).status, 0);
  ldmltest::Run lint = ldmltest::ValidateWithDtd({bad});
  EXPECT_NE(lint.status, 0);
  EXPECT_NE(lint.err.find("decimalSign"), std::string::npos) << lint.err;
}

class EditedLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(EditedLocale, WholeAndDeltaAreValidAndTheDeltaComesBackTheSame) {
  std::string base = GetParam();
  std::string name = "mine_" + base, back = "back_" + base;
  MakeEdited(name, base);
  std::string dir = ldmltest::MakeDir("out");
  std::string whole = dir + "/" + name + ".xml", delta = dir + "/" + name + ".delta.xml";
  ldmltest::Run saved = ldmltest::Taverin({"-ldml=" + name, whole});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.err.find("not carried"), std::string::npos) << saved.err;
  saved = ldmltest::Taverin({"-ldml-delta=" + name, delta});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.err.find("not carried"), std::string::npos) << saved.err;
  ValidateAll({whole, delta});

  // The delta names the base and holds the edits, not what the base gives.
  std::string text = ldmltest::ReadFile(delta);
  size_t bar = base.find('_');
  EXPECT_NE(text.find("<variant type=\"" + name + "\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<territory type=\"" + base.substr(bar + 1) + "\"/>"), std::string::npos);
  EXPECT_NE(text.find("<month type=\"1\">Primo</month>"), std::string::npos) << text;
  EXPECT_NE(text.find("<day type=\"sat\">Sabato &amp; &lt;Co&gt;</day>"), std::string::npos);
  EXPECT_NE(text.find("<pattern>y-MM-dd</pattern>"), std::string::npos) << text;
  EXPECT_NE(text.find("<pattern>HH.mm.ss</pattern>"), std::string::npos) << text;
  EXPECT_NE(text.find("<firstDay day=\"thu\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<minDays count=\"" + peer::Item(name, 80) + "\"/>"), std::string::npos)
      << text;
  EXPECT_NE(text.find("<measurementSystem type="), std::string::npos) << text;
  EXPECT_EQ(text.find("<month type=\"2\">"), std::string::npos) << text;
  EXPECT_LT(text.size(), ldmltest::ReadFile(whole).size() / 2);

  ldmltest::Run made = ldmltest::Taverin({"-ldml-import=" + delta, back});
  ASSERT_EQ(made.status, 0) << made.err;
  auto stored = peer::Items({name, back});
  ASSERT_EQ(stored[name].size(), stored[back].size());
  EXPECT_EQ(Differences(stored[name], stored[back]), "");
  EXPECT_EQ(stored[back][32], "Primo");
  EXPECT_EQ(stored[back][81], "3");
}

INSTANTIATE_TEST_SUITE_P(Bases, EditedLocale,
                         ::testing::Values("de_CH", "hi_IN", "ar_EG", "ja_JP"));

TEST(LdmlExport, ANegativeFormatChosenOnThePageRebuildsThePattern) {
  ASSERT_EQ(makeUserLocale(u"paren", u"de_DE"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"paren", 78, kItemUcs, u"0"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"paren", 83, kItemUcs, u"14"), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  std::string path = ldmltest::MakeDir("out") + "/paren.xml";
  LdmlExport saved;
  ASSERT_EQ(SaveLdmlFile("paren", path.c_str(), true, false, &saved), 0) << saved.error;
  std::string text = ldmltest::ReadFile(path);
  EXPECT_NE(text.find("<pattern>#,##0.###;(#,##0.###)</pattern>"), std::string::npos) << text;
  EXPECT_NE(text.find("<pattern>#,##0.00\u00A0\u00A4;(\u00A4\u00A0#,##0.00)</pattern>"),
            std::string::npos)
      << text;
  // The pattern texts are the file's own now; the page's choices carry.
  ASSERT_EQ(saved.notCarried.size(), 2u);
  EXPECT_EQ(saved.notCarried[0].rfind("item 46 NumberPattern", 0), 0u) << saved.notCarried[0];
  EXPECT_EQ(saved.notCarried[1].rfind("item 47 CurrencyPattern", 0), 0u) << saved.notCarried[1];
  ASSERT_EQ(MakeLocaleFromLdml(path.c_str(), "paren2", nullptr), 0);
  EXPECT_EQ(peer::Item("paren2", 78), "0");
  EXPECT_EQ(peer::Item("paren2", 83), "14");
}

TEST(LdmlExport, TheCommandLineNeverReplacesAFileAndLeavesNothingBehind) {
  std::string dir = ldmltest::MakeDir("out");
  std::string path = dir + "/de_DE.xml";
  ldmltest::WriteFile(path, "mine\n");
  ldmltest::Run run = ldmltest::Taverin({"-ldml=de_DE", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the file exists and is not replaced"), std::string::npos) << run.err;
  EXPECT_EQ(ldmltest::ReadFile(path), "mine\n");

  run = ldmltest::Taverin({"-ldml=de_DE"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("name the LDML file after -ldml"), std::string::npos) << run.err;
  run = ldmltest::Taverin({"-ldml=xx_nope", dir + "/x.xml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the locale cannot be opened"), std::string::npos) << run.err;

  run = ldmltest::Taverin({"-ldml=de_DE", dir + "/missing/de_DE.xml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;

  // A directory that may not be written: by its mode, and for root, whom
  // the mode does not stop, by the immutable flag.
  std::string closed = ldmltest::MakeDir("closed");
  chmod(closed.c_str(), 0555);
  bool immutable = false;
  if (geteuid() == 0)
    immutable = ldmltest::RunProgram({"chattr", "+i", closed}).status == 0;
  run = ldmltest::Taverin({"-ldml=de_DE", closed + "/de_DE.xml"});
  if (immutable) ldmltest::RunProgram({"chattr", "-i", closed});
  chmod(closed.c_str(), 0755);
  ASSERT_TRUE(geteuid() != 0 || immutable) << "chattr +i is needed to close a directory to root";
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the file cannot be written"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Operation not permitted"), std::string::npos) << run.err;

  // Nothing half written beside the files.
  for (const std::string& d : {dir, closed}) {
    ldmltest::Run listing = ldmltest::RunProgram({"ls", "-A", d});
    EXPECT_EQ(listing.out, d == dir ? "de_DE.xml\n" : "") << d;
  }
}

TEST(LdmlExport, AUsersNameIsTheVariantAndNamesTheLocaleMadeFromTheFile) {
  ASSERT_EQ(makeUserLocale(u"Z\u00FCrich", u"de_CH"), kLocaleOk);
  ASSERT_EQ(setUserLocaleItem(u"Z\u00FCrich", 44, kItemUcs, u","), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  std::string path = ldmltest::MakeDir("out") + "/z.xml";
  ldmltest::Run run = ldmltest::Taverin({"-ldml-delta=Z\xC3\xBCrich", path});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string text = ldmltest::ReadFile(path);
  EXPECT_NE(text.find("<variant type=\"Z\xC3\xBCrich\"/>"), std::string::npos) << text;
  EXPECT_EQ(ldmltest::ValidateWithDtd({path}).status, 0);
  ASSERT_EQ(deleteUserLocale(u"Z\u00FCrich"), kLocaleOk);
  ASSERT_EQ(commitUserLocales(), kLocaleOk);
  run = ldmltest::Taverin({"-ldml-import=" + path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(peer::UserLocales(), std::vector<std::string>{"Z\xC3\xBCrich"});
  EXPECT_EQ(peer::Item("Z\xC3\xBCrich", 44), ",");
  EXPECT_EQ(peer::Item("Z\xC3\xBCrich", 100), "de_CH");
}
