#include "filedialog/dir_list.h"

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "filedialog/dialog_texts.h"
#include "filedialog/entry_list.h"

namespace tb::test {
namespace {

using DirList = DialogFixture;

// A folder of more entries than the list holds: the list takes the files only
// as far as it can show them, and shows the very entries that ordering the
// whole folder's list gives, the directories (whose order with "\" differs
// from that of their names) all before them.
TEST_F(DirList, AFolderOfMoreEntriesThanTheListHoldsShowsThoseOrderingAllGives) {
  for (const char* d : {"A", "A-B", "a_b", "Archiv 2025", "Zeta", "M\xC3\xA4rz"})
    dir("viele/" + std::string(d));
  file("viele/A-B.TRM");
  file("viele/Kassenbuch Januar.trm");
  file("viele/notiz.txt");
  for (int i = 1000; i < 1600; ++i)
    file("viele/" + std::string(i % 2 ? "f" : "F") + std::to_string(i) + (i % 3 ? ".trm" : ".TRM"));

  Bytes directory = "C:\\VIELE\\";
  EntryList list = build_entry_list(p, directory, "TRM");
  ASSERT_EQ(order_entry_list(list), kMaxEntries);

  EntryList all = {dialog_text::kDriveEntry, dialog_text::kParentEntry};
  std::vector<DirEntry> found;
  ASSERT_EQ(p.fs.search("C:\\VIELE\\*.*", true, found), 0);
  for (const DirEntry& e : found)
    if (e.attr == kAttrDirectory) all.push_back(e.name + "\\");
  ASSERT_EQ(p.fs.search("C:\\VIELE\\*.TRM", false, found), 0);
  for (const DirEntry& e : found) all.push_back(e.name);
  ASSERT_EQ(all.size(), 2u + 6u + 602u);
  order_entry_list(all);
  EXPECT_EQ(list, all);
  // Drive, parent, six directories, A-B.TRM, then F1000.TRM on.
  EXPECT_EQ(list[8], "A-B.TRM");
  EXPECT_EQ(list.back(), "F1502.TRM");
}

}  // namespace
}  // namespace tb::test
