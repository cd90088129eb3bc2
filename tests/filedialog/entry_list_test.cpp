/*
 * Checks the ordering of directory listings and the rewriting of directory texts and file names,
 * calling the functions directly on byte strings, with no screen or disk. A table of unsorted and
 * expected lists drives one parameterised test, and a generated long list tests the size limit. In
 * these lists the text alone tells the kinds apart: a directory ends in a backslash, a file does
 * not, and the drive entry stands first.
 */
#include "filedialog/entry_list.h"

#include <gtest/gtest.h>

#include <string>

namespace tb {
namespace {

const Bytes kDrive = "[ Laufwerk ]";
const Bytes kParent = "..\\";

struct OrderCase {
  const char* what;
  EntryList in;
  EntryList out;
};

class OrderEntryList : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderEntryList, PutsDirectoriesThenFilesEachSorted) {
  EntryList list = GetParam().in;
  int last = order_entry_list(list);
  EXPECT_EQ(list, GetParam().out);
  EXPECT_EQ(last, static_cast<int>(GetParam().out.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderEntryList,
    ::testing::Values(
        OrderCase{"directories ZETA ALPHA, files B A",
                  {kDrive, kParent, "ZETA\\", "B.TRM", "ALPHA\\", "A.TRM"},
                  {kDrive, kParent, "ALPHA\\", "ZETA\\", "A.TRM", "B.TRM"}},
        OrderCase{"files found before directories",
                  {kDrive, "B.TRM", "A.TRM", "Y\\", kParent, "X\\"},
                  {kDrive, kParent, "X\\", "Y\\", "A.TRM", "B.TRM"}},
        // The final "\" sorts above the capitals.
        OrderCase{"ABCD before ABC", {kDrive, "ABC\\", "ABCD\\"}, {kDrive, "ABCD\\", "ABC\\"}},
        // "-" (45) and "$" (36) stand below "." (46).
        OrderCase{"parent entry after names below the dot",
                  {kDrive, kParent, "B\\", "-A\\", "$X\\"},
                  {kDrive, "$X\\", "-A\\", kParent, "B\\"}},
        OrderCase{"shorter file name first, dot below letters",
                  {kDrive, "ABC", "AB.TRM", "AB", "A.TRM"},
                  {kDrive, "A.TRM", "AB", "AB.TRM", "ABC"}},
        // Code page 437 umlauts are above 127 and come after the ASCII letters.
        OrderCase{"umlaut after Z",
                  {kDrive, "\x8EPFEL.TRM", "ZZ.TRM"},
                  {kDrive, "ZZ.TRM", "\x8EPFEL.TRM"}},
        OrderCase{"root: no parent entry", {kDrive, "X.TRM", "SUB\\"}, {kDrive, "SUB\\", "X.TRM"}},
        OrderCase{
            "list ends at the first empty entry", {kDrive, "B\\", "", "A\\"}, {kDrive, "B\\"}},
        OrderCase{"drive entry alone", {kDrive}, {kDrive}}),
    [](const auto& info) {
      std::string n = info.param.what;
      // googletest takes only letters, digits and underscores in a case name; the cast keeps
      // isalnum from getting a negative char.
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(OrderEntryListLimit, KeepsTheFirst512InOrder) {
  EntryList list{kDrive, kParent};
  for (int i = 599; i >= 0; --i) list.push_back("F" + std::to_string(1000 + i) + ".TRM");
  list.push_back("SUB\\");
  int last = order_entry_list(list);
  ASSERT_EQ(last, kMaxEntries);
  ASSERT_EQ(list.size(), static_cast<size_t>(kMaxEntries));
  EXPECT_EQ(list[0], kDrive);
  EXPECT_EQ(list[1], kParent);
  EXPECT_EQ(list[2], "SUB\\");
  EXPECT_EQ(list[3], "F1000.TRM");
  EXPECT_EQ(list[511], "F1508.TRM");
}

TEST(DirectoryTexts, ParentCutsTheLastPart) {
  const struct {
    Bytes in, out;
  } cases[] = {{"C:\\DATEN\\ARCHIV\\", "C:\\DATEN\\"}, {"C:\\DATEN\\", "C:\\"}, {"C:\\", "C:\\"}};
  for (const auto& c : cases) {
    Bytes d = c.in;
    // A root has no part left to cut and stays as it is, so repeated calls cannot eat into the
    // drive letter.
    go_to_parent(d);
    EXPECT_EQ(d, c.out) << c.in;
  }
}

TEST(DirectoryTexts, SubDirectoryAppendsTheEntryAndRootIsThreeCharacters) {
  Bytes d = "C:\\";
  EXPECT_TRUE(is_root(d));
  go_to_sub_directory(d, "DATEN\\");
  EXPECT_EQ(d, "C:\\DATEN\\");
  EXPECT_FALSE(is_root(d));
  go_to_parent(d);
  EXPECT_EQ(d, "C:\\");
}

TEST(NormalisedFileName, CutsAtADotInTheFirstNineCharacters) {
  const struct {
    Bytes in, ext, out;
  } cases[] = {
      {"JAN91", ".TRM", "JAN91.TRM"},
      {"JAN91.TRM", ".TRM", "JAN91.TRM"},
      {"JAN91.ABC", ".TRM", "JAN91.TRM"},
      {"A.B.C", ".TRM", "A.TRM"},
      {"ABCDEFGH.XY", ".TRM", "ABCDEFGH.TRM"},       // dot in position 9
      {"ABCDEFGHI.XY", ".TRM", "ABCDEFGHI.XY.TRM"},  // dot in position 10 stays
      {"BUERO", ".FTS", "BUERO.FTS"},
      {"BUERO.TXT", ".FTS", "BUERO.FTS"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalised_file_name(c.in, c.ext), c.out) << c.in;
}

}  // namespace
}  // namespace tb
