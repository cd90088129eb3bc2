// What the change log and the commands without the screen need of the DOS
// drives: appending a synced record, a write held back until it is on
// record or given up, and the DOS path of a host file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "harness.h"
#include "platform/dos_tree.h"
#include "platform/dosfs/dosfs.h"
#include "platform/error.h"

namespace tb {
namespace {

using test::read_file;
using test::write_file;

class DosFsRecord : public ::testing::Test, protected test::DosTree {
 protected:
  void SetUp() override {
    test::make_dirs(kasse + "/Mein Archiv");
    test::make_dirs(kasse + "/.versteckt");
    write_file(kasse + "/Jan91.trm", "JAN");
    write_file(kasse + "/Mein Archiv/Kassenbuch 2026.trm", "LONG");
    write_file(kasse + "/.versteckt/MAI.TRM", "HIDDEN");
    fs.mount('C', root);
    fs.start_in(kasse);
  }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(kasse))
      out.insert(e.path().filename().string());
    return out;
  }
};

TEST_F(DosFsRecord, AppendAddsToTheEndOrCreatesTheFile) {
  EXPECT_EQ(fs.append_synced("KASSE.LOG", "eins\n"), 0);
  EXPECT_EQ(fs.append_synced("C:\\KASSE\\kasse.log", "zwei\n"), 0);
  EXPECT_EQ(read_file(kasse + "/KASSE.LOG"), "eins\nzwei\n");
  EXPECT_EQ(fs.append_synced("C:\\KASSE\\MEINAR~1", "x"), kPathFileAccessError);  // a directory
  EXPECT_EQ(fs.append_synced("C:\\FEHLT\\KASSE.LOG", "x"), kPathNotFound);
  write_fault = ENOSPC;
  EXPECT_EQ(fs.append_synced("KASSE.LOG", "drei\n"), kDiskFull);
  EXPECT_EQ(read_file(kasse + "/KASSE.LOG"), "eins\nzwei\n");
}

TEST_F(DosFsRecord, AWriteOnTheDiskWaitsForCloseOrIsGivenUp) {
  int h = -1;
  ASSERT_EQ(fs.open_write("JAN91.TRM", h), 0);
  ASSERT_EQ(fs.write_bytes(h, "NEU"), 0);
  EXPECT_EQ(fs.flush_all(), 0);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");  // not in place yet
  fs.discard_all();
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
  EXPECT_EQ(names(), (std::set<std::string>{".versteckt", "Jan91.trm", "Mein Archiv"}));

  ASSERT_EQ(fs.open_write("JAN91.TRM", h), 0);
  ASSERT_EQ(fs.write_bytes(h, "NEU"), 0);
  EXPECT_EQ(fs.flush_all(), 0);
  ASSERT_EQ(fs.write_bytes(h, "ER"), 0);  // written after the flush: not lost
  EXPECT_EQ(fs.close_all(), 0);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "NEUER");
}

TEST_F(DosFsRecord, AFailedFlushIsReported) {
  int h = -1;
  ASSERT_EQ(fs.open_write("JAN91.TRM", h), 0);
  write_fault = ENOSPC;
  ASSERT_EQ(fs.write_bytes(h, "NEU"), 0);
  EXPECT_EQ(fs.flush_all(), kDiskFull);
  EXPECT_EQ(fs.close_all(), kDiskFull);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
}

TEST_F(DosFsRecord, TheDosPathOfAHostFile) {
  struct Case {
    std::string host;
    const char* dos;
  };
  const Case cases[] = {
      {kasse + "/Jan91.trm", "C:\\KASSE\\JAN91.TRM"},
      {kasse + "/Mein Archiv/Kassenbuch 2026.trm", "C:\\KASSE\\MEINAR~1\\KASSEN~1.TRM"},
      {kasse + "/Mein Archiv/../Jan91.trm", "C:\\KASSE\\JAN91.TRM"},
      {kasse + "/./Jan91.trm", "C:\\KASSE\\JAN91.TRM"},
      {kasse + "/.versteckt/MAI.TRM", ""},  // DOS does not see dot names
      {kasse + "/FEHLT.TRM", ""},
      {kasse + "/Mein Archiv", ""},      // a directory, no file
      {tmp.path + "/anderswo.trm", ""},  // outside the drive
  };
  for (const auto& c : cases) EXPECT_EQ(fs.dos_path_of(c.host), c.dos) << c.host;
  const Case dirs[] = {
      {kasse, "C:\\KASSE\\"},
      {kasse + "/./Mein Archiv/", "C:\\KASSE\\MEINAR~1\\"},
      {kasse + "/Mein Archiv/..", "C:\\KASSE\\"},
      {root, "C:\\"},
      {kasse + "/.versteckt", ""},
      {kasse + "/Jan91.trm", ""},  // a file, no directory
      {kasse + "/FEHLT", ""},
      {tmp.path, ""},
  };
  for (const auto& c : dirs) EXPECT_EQ(fs.dos_path_of_dir(c.host), c.dos) << c.host;
  // The path leads back to the same file.
  int h = -1;
  ASSERT_EQ(fs.open_read(fs.dos_path_of(kasse + "/Mein Archiv/Kassenbuch 2026.trm"), h), 0);
  uint8_t b = 0;
  EXPECT_EQ(fs.read_byte(h, b), 0);
  EXPECT_EQ(b, 'L');
  fs.close_all();
}

}  // namespace
}  // namespace tb
