/*
 * Checks the arithmetic of the list bar and the reading of its keys without a screen. A
 * ListPosition holds the first entry shown and the window row of the bar, 4 to 13, so the entry
 * under the bar is first + row - 4. A step moves the bar while it has room and changes the first
 * entry when it stands at the edge.
 */
#include "filedialog/list_selection.h"

#include <gtest/gtest.h>

#include "platform/terminal/keys.h"

namespace tb {
namespace {

// n steps, as a page key makes them.
ListPosition lines_up(ListPosition pos, int n) {
  for (int i = 0; i < n; ++i) pos = line_up(pos);
  return pos;
}

ListPosition lines_down(ListPosition pos, int last, int n) {
  for (int i = 0; i < n; ++i) pos = line_down(pos, last);
  return pos;
}

TEST(ListMovement, PageDownWithTwentyFiveEntries) {
  // A new position is entry 1 on row 4.
  ListPosition pos;
  pos = lines_down(pos, 25, 9);
  // The first PgDn only moves the bar: row 13, entry 10.
  EXPECT_EQ(pos, (ListPosition{1, 13}));
  EXPECT_EQ(entry_under_bar(pos), 10);
  // The second scrolls nine times: entry 19 on row 13.
  pos = lines_down(pos, 25, 9);
  EXPECT_EQ(pos, (ListPosition{10, 13}));
  EXPECT_EQ(entry_under_bar(pos), 19);
  // A third stops with the last entry on the last row.
  pos = lines_down(pos, 25, 9);
  // Entry 16 on row 4 puts entry 16 + 13 - 4 = 25 on the last row, so no further step is possible.
  EXPECT_EQ(pos, (ListPosition{16, 13}));
  EXPECT_EQ(entry_under_bar(pos), 25);
  EXPECT_EQ(line_down(pos, 25), pos);
}

TEST(ListMovement, PageUpMovesTheBarFirstThenScrolls) {
  ListPosition pos{10, 13};
  pos = lines_up(pos, 9);
  EXPECT_EQ(pos, (ListPosition{10, 4}));
  pos = lines_up(pos, 9);
  EXPECT_EQ(pos, (ListPosition{1, 4}));
  EXPECT_EQ(line_up(pos), pos);
}

// Ten entries just fill rows 4 to 13, so 10 is the largest count that needs no scrolling. Twenty
// steps go well past the end of each list.
TEST(ListMovement, ShortListNeverScrolls) {
  for (int last : {1, 3, 10}) {
    ListPosition pos = lines_down(ListPosition{}, last, 20);
    EXPECT_EQ(pos.first, 1) << last;
    EXPECT_EQ(entry_under_bar(pos), last) << last;
    EXPECT_EQ(line_down(pos, last), pos) << "Down on the last entry, last = " << last;
  }
}

TEST(ListMovement, ElevenEntriesScrollByOne) {
  ListPosition pos = lines_down(ListPosition{}, 11, 9);
  EXPECT_EQ(pos, (ListPosition{1, 13}));
  pos = line_down(pos, 11);
  EXPECT_EQ(pos, (ListPosition{2, 13}));
  EXPECT_EQ(entry_under_bar(pos), 11);
  // Going up moves the bar first; the list stays scrolled until the bar is on row 4.
  pos = line_up(pos);
  EXPECT_EQ(pos, (ListPosition{2, 12}));
}

// Extended keys are recognised by their last character, so a typed capital H acts like the Up key
// while a small h does nothing. The empty key has no last character and must give kNone.
TEST(ListKeys, RecognisedByTheWholeKeyOrItsLastCharacter) {
  const struct {
    Bytes key;
    ListKey k;
  } cases[] = {
      {"8", ListKey::kUp},
      {ext_key(scan::kUp), ListKey::kUp},
      {"H", ListKey::kUp},
      {"2", ListKey::kDown},
      {ext_key(scan::kDown), ListKey::kDown},
      {"P", ListKey::kDown},
      {"9", ListKey::kPageUp},
      {ext_key(scan::kPgUp), ListKey::kPageUp},
      {"I", ListKey::kPageUp},
      {"3", ListKey::kPageDown},
      {ext_key(scan::kPgDn), ListKey::kPageDown},
      {"Q", ListKey::kPageDown},
      {key::kEnter, ListKey::kPick},
      {key::kEsc, ListKey::kCancel},
      {"h", ListKey::kNone},
      {"x", ListKey::kNone},
      {ext_key(scan::kLeft), ListKey::kNone},
      {key::F(1), ListKey::kNone},
      {"", ListKey::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(classify_list_key(c.key), c.k) << "key of " << c.key.size() << " chars ending "
                                             << static_cast<int>(c.key.empty() ? 0 : c.key.back());
}

}  // namespace
}  // namespace tb
