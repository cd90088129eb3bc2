#include "platform/command_platform.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace tb {
namespace {

// Files that drive C: cannot reach, because a folder on the way has a name
// DOS never sees, are reached through their folder on the spare drive, one
// folder at a time, so that files of any number of such folders are read:
// the path of a file there holds until a file of another folder takes the
// drive.
TEST(CommandPlatformPaths, AFileInADotFolderIsReachedThroughItsFolderOnTheSpareDrive) {
  test::TempDir tmp;
  for (const char* folder : {"/kasse", "/.kasse", "/.kasse/.alt", "/.archiv"})
    test::make_dirs(tmp.path + folder);
  for (const char* file : {"/kasse/MAI26.TRM", "/.kasse/MAI26.TRM", "/.kasse/Juni 2026.trm",
                           "/.kasse/.alt/JAN.TRM", "/.archiv/MAI26.TRM", "/.kasse/.MAERZ.TRM"})
    test::write_file(tmp.path + file, "");
  CommandPlatform plat;
  const Bytes plain = plat.dos_path(tmp.path + "/kasse/MAI26.TRM");
  EXPECT_TRUE(plain.starts_with("C:\\")) << plain;
  EXPECT_TRUE(plain.ends_with("\\KASSE\\MAI26.TRM")) << plain;
  EXPECT_EQ(plat.dos_path(tmp.path + "/.kasse/MAI26.TRM"), "E:\\MAI26.TRM");
  EXPECT_EQ(plat.fs.host_path("E:\\MAI26.TRM"), tmp.path + "/.kasse/MAI26.TRM");
  EXPECT_EQ(plat.dos_path(tmp.path + "/.archiv/MAI26.TRM"), "E:\\MAI26.TRM");
  EXPECT_EQ(plat.fs.host_path("E:\\MAI26.TRM"), tmp.path + "/.archiv/MAI26.TRM");
  // The same folder by another way of writing it, with its short names.
  EXPECT_EQ(plat.dos_path(tmp.path + "/.archiv/../.kasse/Juni 2026.trm"), "E:\\JUNI20~1.TRM");
  EXPECT_EQ(plat.fs.host_path("E:\\JUNI20~1.TRM"), tmp.path + "/.kasse/Juni 2026.trm");
  EXPECT_EQ(plat.dos_path(tmp.path + "/.kasse/.alt/JAN.TRM"), "E:\\JAN.TRM");
  // More folders than there are drive letters.
  for (int i = 0; i < 30; ++i) {
    const std::string folder = tmp.path + "/.ordner" + std::to_string(i);
    test::make_dirs(folder);
    test::write_file(folder + "/M.TRM", std::to_string(i));
    EXPECT_EQ(plat.dos_path(folder + "/M.TRM"), "E:\\M.TRM") << i;
    EXPECT_EQ(plat.fs.host_path("E:\\M.TRM"), folder + "/M.TRM") << i;
  }
  // A dot file itself, and a file that is not there, stay out of reach.
  EXPECT_EQ(plat.dos_path(tmp.path + "/.kasse/.MAERZ.TRM"), "");
  EXPECT_EQ(plat.dos_path(tmp.path + "/.kasse/FEHLT.TRM"), "");
}

}  // namespace
}  // namespace tb
