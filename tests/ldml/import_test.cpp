// Making user locales from LDML files given from outside: what a hostile or
// broken file gets (a clear message naming the line, and no locale), names
// never taken twice, what a file holds beyond the items listed.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ldml/ldml_env.h"
#include "tests/support/peer.h"

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kIdentity[] =
    "<ldml><identity><version number=\"$Revision$\"/><language type=\"de\"/>"
    "<territory type=\"CH\"/></identity>\n";

struct Hostile {
  const char* name;
  std::string content;
  const char* says;  // on the standard error stream
  int line;          // named there; 0 for none
};

std::string Laughs() {
  std::string doc = std::string(kHead) + "<!DOCTYPE ldml [\n <!ENTITY l0 \"ha\">\n";
  for (int i = 1; i < 10; ++i) {
    doc += " <!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) doc += "&l" + std::to_string(i - 1) + ";";
    doc += "\">\n";
  }
  return doc + "]>\n" + kIdentity + "<numbers><symbols><decimal>&l9;</decimal></symbols></numbers></ldml>\n";
}

std::string Deep() {
  std::string doc = std::string(kHead) + kIdentity;
  for (int i = 0; i < 200; ++i) doc += "<special>";
  for (int i = 0; i < 200; ++i) doc += "</special>";
  return doc + "</ldml>\n";
}

std::string Crowded() {
  std::string doc = std::string(kHead) + kIdentity;
  for (int i = 0; i < 260000; ++i) doc += "<special/>";
  return doc + "</ldml>\n";
}

std::string Huge() {
  std::string doc = std::string(kHead) + kIdentity + "<!-- ";
  doc += std::string(9u << 20, 'x');
  return doc + " --></ldml>\n";
}

std::vector<Hostile> HostileFiles() {
  std::string id = std::string(kHead) + kIdentity;
  return {
      {"laughs", Laughs(), "the document type has an internal subset", 2},
      {"external",
       std::string(kHead) + "<!DOCTYPE ldml [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n" +
           kIdentity + "<numbers><symbols><decimal>&secret;</decimal></symbols></numbers></ldml>\n",
       "the document type has an internal subset", 2},
      {"undeclared",
       std::string(kHead) + "<!DOCTYPE ldml SYSTEM \"ldml.dtd\">\n" + kIdentity +
           "<numbers><symbols><decimal>&secret;</decimal></symbols></numbers></ldml>\n",
       "refers to the entity &secret;", 4},
      {"deep", Deep(), "nested more than 64 deep", 3},
      {"huge", Huge(), "more than 8 MiB", 0},
      {"crowded", Crowded(), "more than 250000 elements", 3},
      {"latin1bytes", id + "<numbers><symbols><group>\xA0</group></symbols></numbers></ldml>\n",
       "bytes that are not UTF-8", 3},
      {"latin1declared",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + std::string(kIdentity) + "</ldml>\n",
       "declares the encoding ISO-8859-1", 1},
      {"utf16", std::string("\xFF\xFE<\0l\0", 6), "the file is UTF-16", 1},
      {"malformed", id + "<numbers>\n<symbols>\n</numbers></ldml>\n", "mismatched tag", 5},
      {"notldml", std::string(kHead) + "<html><body/></html>\n", "root element is html, not ldml", 2},
      {"noidentity", std::string(kHead) + "<ldml>\n<numbers/>\n</ldml>\n", "has no identity", 2},
      {"badlanguage",
       std::string(kHead) + "<ldml><identity><version number=\"1\"/>\n<language type=\"../../etc\"/>"
                            "</identity></ldml>\n",
       "the language is not a language code", 3},
      {"baddays",
       id + "<dates><calendars><calendar type=\"gregorian\">\n<week><minDays count=\"9\"/></week>"
            "</calendar></calendars></dates></ldml>\n",
       "minDays count is not 1 to 7", 4},
      {"badsystem",
       id + "<numbers>\n<defaultNumberingSystem>klingon</defaultNumberingSystem></numbers></ldml>\n",
       "the numbering system klingon is unknown", 4},
  };
}

}  // namespace

TEST(LdmlImport, HostileAndBrokenFilesAreRefusedWithTheirLineAndMakeNothing) {
  std::string dir = ldmltest::MakeDir("in");
  for (const Hostile& h : HostileFiles()) {
    SCOPED_TRACE(h.name);
    std::string path = dir + "/" + h.name + ".xml";
    ldmltest::WriteFile(path, h.content);
    ldmltest::Run run = ldmltest::Taverin({"-ldml-import=" + path, h.name});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(h.says), std::string::npos) << run.err;
    if (h.line > 0) {
      EXPECT_NE(run.err.find("line " + std::to_string(h.line) + ": "), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.err.find("/etc/passwd:"), std::string::npos) << run.err;
  }
  EXPECT_EQ(peer::UserLocales(), std::vector<std::string>{});
}

TEST(LdmlImport, WhatCannotBeOpenedIsSaid) {
  std::string dir = ldmltest::MakeDir("in");
  ldmltest::Run run = ldmltest::Taverin({"-ldml-import=" + dir + "/none.xml", "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the file cannot be read"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
  std::string fifo = dir + "/fifo.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  run = ldmltest::Taverin({"-ldml-import=" + fifo, "x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
  run = ldmltest::Taverin({"-ldml-import="});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("name the LDML file"), std::string::npos) << run.err;
  EXPECT_EQ(peer::UserLocales(), std::vector<std::string>{});
}

TEST(LdmlImport, ADeltaGetsTheRestFromTheSystemLocaleAndNamesAreNeverTakenTwice) {
  std::string dir = ldmltest::MakeDir("in");
  std::string path = dir + "/swiss.xml";
  ldmltest::WriteFile(path, std::string(kHead) + kIdentity +
                                "<numbers><symbols numberSystem=\"latn\"><decimal>,</decimal>"
                                "</symbols></numbers><units><unitLength type=\"long\"/></units>"
                                "</ldml>\n");
  ldmltest::Run run = ldmltest::Taverin({"-ldml-import=" + path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("made the user locale swiss"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("not held: units/unitLength: 1 value"), std::string::npos) << run.err;
  EXPECT_EQ(peer::Item("swiss", 44), ",");
  EXPECT_EQ(peer::Item("swiss", 45), peer::Item("de_CH", 45));  // from de_CH
  EXPECT_EQ(peer::Item("swiss", 32), "Januar");                // from de
  EXPECT_EQ(peer::Item("swiss", 100), "de_CH");

  // Again without a name: the file's name with a number; with the same
  // name: refused, and the first is kept.
  run = ldmltest::Taverin({"-ldml-import=" + path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("made the user locale swiss_2"), std::string::npos) << run.err;
  run = ldmltest::Taverin({"-ldml-import=" + path, "swiss"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("a locale has it already"), std::string::npos) << run.err;
  // A system locale's name only for that locale's own file.
  run = ldmltest::Taverin({"-ldml-import=" + path, "fr_FR"});
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> users = peer::UserLocales();
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (std::vector<std::string>{"swiss", "swiss_2"}));
  EXPECT_EQ(peer::Item("swiss", 44), ",");
}
