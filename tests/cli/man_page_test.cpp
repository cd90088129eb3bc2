// The man page as man shows it: no warning from groff or man, every part a
// man page has, and everything the short help names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "harness.h"
#include "process.h"

namespace tb::test {
namespace {

// The man page rendered as man shows it in a terminal of 80 columns.
Finished rendered() {
  return run_process({"man", "--warnings", "-l", TARUMBELLO_MAN_PAGE}, "", "",
                     {"MANWIDTH=80", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "MANPAGER=cat", "PAGER=cat",
                      "MAN_KEEP_FORMATTING="});
}

TEST(ManPage, GroffAndManFindNothingToWarnAbout) {
  Finished groff = run_process({"groff", "-man", "-ww", "-z", TARUMBELLO_MAN_PAGE});
  ASSERT_NE(groff.status, 127) << "groff is missing: make deps installs it";
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.err, "");
  Finished man = rendered();
  ASSERT_NE(man.status, 127) << "man is missing: make deps installs it";
  EXPECT_EQ(man.status, 0);
  EXPECT_EQ(man.err, "");
  // The German letters arrive as themselves.
  EXPECT_NE(man.out.find("Kassenbuch für kleine Betriebe, Läden und Vereine"), std::string::npos)
      << man.out;
}

TEST(ManPage, HasEveryPartOfAManPage) {
  std::string page = rendered().out;
  // The title line names the page in capitals, on both sides, as man pages do.
  EXPECT_EQ(first_line(page).substr(0, 14), "TARUMBELLO(1) ") << first_line(page);
  EXPECT_TRUE(first_line(page).ends_with(" TARUMBELLO(1)")) << first_line(page);
  for (const char* heading : {"NAME", "ÜBERSICHT", "BESCHREIBUNG", "OPTIONEN", "TASTEN",
                              "ERSTE SCHRITTE", "DATEIEN", "UMGEBUNG", "RÜCKGABEWERT", "BEISPIELE"})
    EXPECT_NE(page.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
  EXPECT_NE(page.find("tarumbello - Kassenbuch"), std::string::npos) << page;
  // The three examples a new user looks for.
  for (const char* example : {"tarumbello --print -o MAI26.pdf MAI26.TRM",
                              "TARUMBELLO_PRINTER='|tarumbello --pdf | lp -d WARTESCHLANGE -t "
                              "\"$TARUMBELLO_TITLE\"' tarumbello",
                              "LANG=C.UTF-8 hledger -f 2026.journal balance",
                              "cp /usr/share/doc/tarumbello/examples/* ~/Probe",
                              "for m in *26.TRM; do tarumbello --print"})
    EXPECT_NE(page.find(example), std::string::npos) << example;
}

// The names in a text that a reader looks up: options ("--print", "-o"),
// environment variables ("TARUMBELLO_PRINTER", "ESCDELAY") and file names
// ("TARUM33.INF", "*.TRM").
std::set<std::string> names_in(const std::string& text) {
  std::set<std::string> names;
  auto part_of_word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '*' ||
           c == '-';
  };
  for (size_t i = 0; i < text.size();) {
    if (!part_of_word(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && part_of_word(text[end])) ++end;
    std::string word = text.substr(i, end - i);
    i = end;
    while (!word.empty() && word.back() == '.') word.pop_back();
    bool option = word.starts_with("--") || (word.size() == 2 && word[0] == '-');
    bool capitals = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
      return std::isupper(static_cast<unsigned char>(c)) ||
             std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '*';
    });
    bool named = capitals && (word.find_first_of("_.") != std::string::npos || word == "ESCDELAY");
    if (option || named) names.insert(word);
  }
  return names;
}

// Whatever the short help names the man page explains too.
TEST(ManPage, ExplainsEverythingTheHelpNames) {
  Finished help = run_process({TARUMBELLO_BINARY, "--help"});
  ASSERT_EQ(help.status, 0);
  std::string page = rendered().out;
  std::set<std::string> names = names_in(help.out);
  for (const char* expected : {"--print",
                               "--pdf",
                               "--export",
                               "--check",
                               "--lock",
                               "--report",
                               "--berater",
                               "--mandant",
                               "--skr",
                               "--kasse",
                               "--gegenkonto",
                               "KONTEN.TXT",
                               "DATEV.INF",
                               "--log",
                               "--info",
                               "--output",
                               "-o",
                               "--printer-type",
                               "--title",
                               "--help",
                               "--version",
                               "TARUMBELLO_PRINTER",
                               "TARUMBELLO_TITLE",
                               "ESCDELAY",
                               "TARUM33.INF",
                               "*.TRM",
                               "KASSEBUC.LOG",
                               "RETTUNG.TRM"})
    EXPECT_TRUE(names.count(expected)) << expected << " is missing from --help";
  for (const std::string& n : names) EXPECT_NE(page.find(n), std::string::npos) << n;
}

}  // namespace
}  // namespace tb::test
