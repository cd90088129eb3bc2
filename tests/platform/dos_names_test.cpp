/*
 * Checks how host file names become DOS 8.3 names and back, and the rules for valid names,
 * wildcards and capitals. Host names are UTF-8, DOS names code page 437 bytes. assign_dos_names
 * takes a directory's names together, because the number in a short name depends on the
 * neighbours; names given earlier and birth times come in as arguments, so the tests need no disk.
 */
#include "platform/dosfs/dos_names.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// A name that loses or changes a character gets a number even if it would fit. Spaces and dots
// before the last one are dropped, other forbidden characters become "_", and up to six characters
// stay before "~1": "x+y;z=w.txt" turns into X_Y_Z_W, is cut to X_Y_Z_ and ends as X_Y_Z_~1.TXT.
TEST(DosNames, ShortNamesForOneDirectory) {
  struct Case {
    std::vector<std::string> hosts;  // in ascending byte order
    // Matched by position: dos[i] is the name for hosts[i].
    std::vector<Bytes> dos;
  } cases[] = {
      {{"Documents"}, {"DOCUME~1"}},
      {{"Kassenbuch 2026.trm"}, {"KASSEN~1.TRM"}},
      {{"Jan91.trm", "kasse"}, {"JAN91.TRM", "KASSE"}},
      {{"Documentation", "Documents"}, {"DOCUME~1", "DOCUME~2"}},
      // A host name that is itself the short name keeps it; the long name moves on.
      {{"DOCUME~1", "Documents"}, {"DOCUME~1", "DOCUME~2"}},
      // Names differing only in case: the first keeps the plain form.
      {{"KASSE.TRM", "Kasse.trm", "kasse.trm"}, {"KASSE.TRM", "KASSE~1.TRM", "KASSE~2.TRM"}},
      {{"a.b.c"}, {"AB~1.C"}},
      {{"index.html"}, {"INDEX~1.HTM"}},
      {{"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
      {{"abc."}, {"ABC~1"}},
      {{"my file"}, {"MYFILE~1"}},
      {{"x+y;z=w.txt"}, {"X_Y_Z_~1.TXT"}},
      {{"[a],b.t t"}, {"_A__B~1.TT"}},
      // UTF-8 umlauts become their code page 437 capitals.
      {{"M\xC3\xA4rz.trm"}, {"M\x8ERZ.TRM"}},
      {{"\xC3\x9C"
        "bersicht 2026.trm"},
       {"\x9A"
        "BERSI~1.TRM"}},
      // Bytes that are no UTF-8, and characters the code page lacks, are "_".
      {{"M\xE4rz.trm"}, {"M_RZ~1.TRM"}},
      {{"\xE2\x82\xAC"
        "uro.txt"},
       {"_URO~1.TXT"}},
      {{" .txt"}, {"_~1.TXT"}},
  };
  for (const auto& c : cases) EXPECT_EQ(assign_dos_names(c.hosts), c.dos) << c.hosts[0];
}

// What a directory's names were given before, and when its entries were
// born, decide the numbers.
TEST(DosNames, ShortNamesGivenBeforeAndBirthOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> hosts;
    // Host name to the DOS name it had. An entry whose host is no longer in the list still blocks
    // its number for long names.
    std::map<std::string, Bytes> earlier;
    // Runs parallel to hosts, smaller is older; left empty, byte order decides. With {20, 10} the
    // second host is older and takes ~1.
    std::vector<int64_t> born;
    std::vector<Bytes> dos;
  } cases[] = {
      {"a name still present keeps its number",
       {"Documents A", "Documents B"},
       {{"Documents B", "DOCUME~1"}},
       {},
       {"DOCUME~2", "DOCUME~1"}},
      {"the number of a name that has gone is given to no other",
       {"Documents B"},
       {{"Documents A", "DOCUME~1"}},
       {},
       {"DOCUME~2"}},
      {"an 8.3 host name of that form is still its own",
       {"DOCUME~1"},
       {{"Documents", "DOCUME~1"}},
       {},
       {"DOCUME~1"}},
      {"oldest first", {"Documents A", "Documents B"}, {}, {20, 10}, {"DOCUME~2", "DOCUME~1"}},
      {"born at the same time: byte order",
       {"Documents A", "Documents B"},
       {},
       {10, 10},
       {"DOCUME~1", "DOCUME~2"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(assign_dos_names(c.hosts, c.earlier, c.born), c.dos) << c.what;
}

TEST(DosNames, NumbersBeyondNineShortenTheName) {
  std::vector<std::string> hosts;
  // Two digits throughout keep the list in ascending byte order, as the numbering expects. Index 9
  // is Documents19, the tenth name: "~10" takes three of the eight places, so only DOCUM remains.
  for (int k = 10; k <= 21; ++k) hosts.push_back("Documents" + std::to_string(k));
  std::vector<Bytes> dos = assign_dos_names(hosts);
  EXPECT_EQ(dos[0], "DOCUME~1");
  EXPECT_EQ(dos[8], "DOCUME~9");
  EXPECT_EQ(dos[9], "DOCUM~10");
  EXPECT_EQ(dos[11], "DOCUM~12");
}

// At most eight characters, then optionally one dot and one to three more. Lower case and code
// page letters pass; blanks and control codes do not. The literal with \x01 is split because "B"
// is a hex digit and would otherwise join the escape.
TEST(DosNames, ValidNames) {
  struct Case {
    Bytes name;
    bool valid;
  } cases[] = {
      {"A", true},
      {"JAN91.TRM", true},
      {"ABCDEFGH.XYZ", true},
      {"kasse", true},
      {"DOCUME~1", true},
      {"M\x8ERZ", true},
      {"$-!#%&'.(){", true},
      {"", false},
      {".TRM", false},
      {"ABCDEFGHI", false},
      {"A.TRMX", false},
      {"A.B.C", false},
      {"A.", false},
      {"A B", false},
      {"A*", false},
      {"A?", false},
      {"A/B", false},
      {"A\\B", false},
      {"A:B", false},
      {"A+B", false},
      {"A,B", false},
      {"A;B", false},
      {"A=B", false},
      {"A[B", false},
      {"A]B", false},
      {"A|B", false},
      {"A<B", false},
      {"A>B", false},
      {"A\"B", false},
      {"A\x01"
       "B",
       false},
      {"A\x7F", false},
      {"..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_dos_name(c.name), c.valid) << c.name;
}

// nullopt means the host name has no 8.3 form of its own and needs a numbered one: "Documents" has
// nine letters, one too many.
TEST(DosNames, OwnFormOfHostNames) {
  EXPECT_EQ(dos_form_of_host_name("Jan91.trm"), Bytes("JAN91.TRM"));
  EXPECT_EQ(dos_form_of_host_name("m\xC3\xB6\xC3\xBC"), Bytes("M\x99\x9A"));
  EXPECT_EQ(dos_form_of_host_name("Documents"), std::nullopt);
  EXPECT_EQ(dos_form_of_host_name("a b"), std::nullopt);
  EXPECT_EQ(dos_form_of_host_name("caf\xC3\xA9"), Bytes("CAF\x90"));
  // A character that the code page only has among its control symbols.
  EXPECT_EQ(dos_form_of_host_name("\xE2\x98\xBA"), std::nullopt);
}

// Name and extension are matched separately. "?" also matches the missing character at the end of
// a part, so "A?.TRM" finds A.TRM, while "*." takes only names without an extension. Patterns are
// compared in capitals, code page letters included: 0x84 finds 0x8E.
TEST(DosNames, WildcardMatch) {
  struct Case {
    Bytes pattern;
    Bytes name;
    bool match;
  } cases[] = {
      {"*.*", "ABC", true},
      {"*.*", "A.TRM", true},
      {"*.TRM", "A.TRM", true},
      {"*.trm", "A.TRM", true},
      {"*.TRM", "A.FTS", false},
      {"*.TRM", "ATRM", false},
      {"*.TRM", "A.TR", false},
      {"*.", "ABC", true},
      {"*.", "A.TRM", false},
      {"A?.TRM", "A.TRM", true},
      {"A?.TRM", "AB.TRM", true},
      {"A?.TRM", "ABC.TRM", false},
      {"JAN*.TRM", "JAN91.TRM", true},
      {"JAN*.TRM", "FEB91.TRM", false},
      {"*.T*", "X.TXT", true},
      {"*.T*", "X", false},
      {"m\x84rz.*", "M\x8ERZ.TRM", true},
      {"????????.???", "ABCDEFGH.XYZ", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DosNames, ValidPatterns) {
  for (Bytes p : {"*.*", "*.TRM", "*.", "*", "A?.T*", "JAN91.TRM"})
    EXPECT_TRUE(valid_dos_pattern(p)) << p;
  // Refused here are an empty pattern, a path separator, a second dot, a part longer than eight or
  // three, nothing before the dot, and a blank.
  for (Bytes p : {"", "A/B", "*.*.*", "ABCDEFGHI.*", "*.TRMX", ".*", "A B.*"})
    EXPECT_FALSE(valid_dos_pattern(p)) << p;
}

// The directory texts of the file dialog get capitals for a-z alone; file
// names get those of the code page's letters too.
TEST(DosNames, CapitalsOnlyForAsciiLetters) {
  // 0x84 is ä and 0x8E is Ä; only dos_upper turns one into the other.
  EXPECT_EQ(ascii_upper("c:\\daten\\\x84"), "C:\\DATEN\\\x84");
  EXPECT_EQ(dos_upper("c:\\daten\\\x84"), "C:\\DATEN\\\x8e");
}

TEST(DosNames, HostNameOfNewFile) {
  EXPECT_EQ(host_name_of_dos_name("jan91.trm"), "JAN91.TRM");
  // Capitals come first, then UTF-8: 0x84 (ä) becomes 0x8E (Ä), which is written as C3 84.
  EXPECT_EQ(host_name_of_dos_name("m\x84rz.trm"), "M\xC3\x84RZ.TRM");
}

}  // namespace
}  // namespace tb
