#include "platform/dosfs/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include "harness.h"
#include "platform/dos_tree.h"
#include "platform/dosfs/dos_names.h"
#include "platform/error.h"
#include "process.h"
#include "support/host_call_faults.h"

namespace tb {
namespace {

using test::file_exists;
using test::make_dirs;
using test::ran_again_as_nobody;
using test::read_file;
using test::write_file;

// Gives the birth time in nanoseconds since the epoch, or 0 if the path is missing or the file
// system has no such time. Callers take 0 as the sign to skip.
int64_t birth_ns(const std::string& path) {
  struct statx stx;
  // statx can succeed without filling in the birth time, so the bit in stx_mask has to be checked
  // as well.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) != 0 || !(stx.stx_mask & STATX_BTIME))
    return 0;
  return int64_t{stx.stx_btime.tv_sec} * 1'000'000'000 + stx.stx_btime.tv_nsec;
}

// C: over a small tree with the kinds of host names DOS cannot show as they
// are; the start directory is C:\KASSE.
class DosFsTest : public ::testing::Test, protected test::DosTree {
 protected:
  // The tree stands before the drives are mounted, and start_in comes last because it has to find
  // kasse below a mounted drive.
  void SetUp() override {
    make_dirs(kasse + "/archiv/old");
    make_dirs(kasse + "/Documents");
    make_dirs(kasse + "/Archive.91");
    // Dot names have no DOS form; this directory and .hidden.trm must stay out of listings and be
    // refused in paths.
    make_dirs(kasse + "/.config");
    make_dirs(root + "/home");
    make_dirs(root + "/dup");
    write_file(kasse + "/Jan91.trm", "JAN");
    write_file(kasse + "/B.TRM", "B");
    write_file(kasse + "/Kassenbuch 2026.trm", "LONG");
    write_file(kasse + "/readme.txt", "");
    write_file(kasse + "/notes", "N");
    write_file(kasse + "/M\xC3\xA4rz.trm", "MAERZ");
    write_file(kasse + "/.hidden.trm", "H");
    write_file(kasse + "/Documents/inner.trm", "INNER");
    // The two names in dup differ only in case, so the tree needs a case-sensitive file system;
    // otherwise the second write would overwrite the first.
    write_file(root + "/dup/KASSE.TRM", "UPPER");
    write_file(root + "/dup/kasse.trm", "LOWER");
    ASSERT_EQ(symlink("Jan91.trm", (kasse + "/link.trm").c_str()), 0);
    // A pipe is neither a regular file nor a directory. Listings must leave it out, and an
    // ordinary open for reading would wait for a writer.
    ASSERT_EQ(mkfifo((kasse + "/pipe").c_str(), 0644), 0);
    // An empty host root makes a drive that exists but has no medium, unlike B: or Q:, which are
    // not mounted.
    fs.mount('A', "");
    fs.mount('C', root);
    fs.mount('D', root + "/home");
    fs.start_in(kasse);
  }

  // Temporary files of unfinished writes in a host directory.
  static std::vector<std::string> temp_files(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code, a directory that cannot be opened gives no entries instead of throwing,
    // and so counts as having no temporary files.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      std::string name = e.path().filename().string();
      // Searching backwards from position 0 can only match at the very start, which makes this a
      // prefix test.
      if (name.rfind(".~tarumbello-", 0) == 0) out.push_back(name);
    }
    return out;
  }

  // Directories get a trailing backslash, so one list shows name and kind: "ARCHIV\\" beside
  // "NOTES". The order is that of search, so the comparisons check the sorting too.
  std::vector<Bytes> names(const Bytes& pattern, bool dirs) {
    std::vector<DirEntry> found;
    EXPECT_EQ(fs.search(pattern, dirs, found), 0) << pattern;
    std::vector<Bytes> out;
    for (const auto& e : found) out.push_back(e.name + (e.attr == kAttrDirectory ? "\\" : ""));
    return out;
  }

  // Whole content through the read handle, -1 as content on an open error.
  std::pair<int, std::string> read_all(const Bytes& path) {
    // The handle is not closed here, so a table that calls this row after row holds several files
    // open at once. After a failed open the content is empty, which the tables expect beside the
    // error number.
    int h = -1;
    int err = fs.open_read(path, h);
    if (err) return {err, ""};
    std::string out;
    uint8_t b;
    while (fs.read_byte(h, b) == 0) out += static_cast<char>(b);
    return {0, out};
  }

  int write_file_dos(const Bytes& path, std::string_view bytes) {
    int h = -1;
    if (int err = fs.open_write(path, h)) return err;
    if (int err = fs.write_bytes(h, bytes)) return err;
    // The content takes its place only here, so a disk error may first show as the result of the
    // close. This also closes the other handles open on fs.
    return fs.close_all();
  }
};

TEST_F(DosFsTest, StartsInTheHostDirectoryInDosForm) {
  EXPECT_EQ(fs.current_drive(), 'C');
  EXPECT_EQ(fs.current_dir('C'), "C:\\KASSE");
  EXPECT_EQ(fs.current_dir('D'), "D:\\");
  EXPECT_EQ(fs.current_dir('A'), "A:\\");

  struct Case {
    // A directory DOS cannot reach falls back to the nearest one it can name: /.config to
    // C:\KASSE, and a path outside the drive to C:\.
    std::string host;
    Bytes dos;
  } cases[] = {
      {kasse + "/Documents", "C:\\KASSE\\DOCUME~1"},
      {kasse + "/archiv/old/", "C:\\KASSE\\ARCHIV\\OLD"},
      {root, "C:\\"},
      {tmp.path, "C:\\"},  // not under C:
      {"/", "C:\\"},
      {kasse + "/.config", "C:\\KASSE"},  // DOS cannot name a dot directory
  };
  for (const auto& c : cases) {
    // A new DosFs for each row keeps the start directory of one case out of the next.
    DosFs other;
    other.mount('C', root);
    other.start_in(c.host);
    EXPECT_EQ(other.current_dir('C'), c.dos) << c.host;
  }
}

TEST_F(DosFsTest, HostRootIsDriveC) {
  DosFs host;
  host.mount('C', "/");
  host.start_in(kasse);
  Bytes dir = host.current_dir('C');
  // The temporary directory's name varies, so only both ends of the path can be checked. The
  // length comes first because size() - 8 would wrap around for a shorter string and make substr
  // throw.
  ASSERT_GE(dir.size(), 9u);
  EXPECT_EQ(dir.substr(0, 3), "C:\\");
  EXPECT_EQ(dir.substr(dir.size() - 8), "\\C\\KASSE");
  // The way back from the DOS form, short names included, is the host directory.
  EXPECT_EQ(host.host_path(dir + "\\JAN91.TRM"), kasse + "/Jan91.trm");
}

TEST_F(DosFsTest, DrivesWithoutMediumAndMissingDrives) {
  std::vector<DirEntry> found;
  int h;
  EXPECT_TRUE(fs.has_drive('A'));
  EXPECT_TRUE(fs.has_drive('c'));
  EXPECT_FALSE(fs.has_drive('B'));
  // Switching to an unmounted drive is an illegal call, while a path that names one gives "device
  // unavailable". The failed switch must leave C: current.
  EXPECT_EQ(fs.set_current_drive('Q'), kIllegalFunctionCall);
  EXPECT_EQ(fs.current_drive(), 'C');
  EXPECT_EQ(fs.change_dir("Q:\\"), kDeviceUnavailable);
  EXPECT_EQ(fs.open_read("Q:\\X.TRM", h), kDeviceUnavailable);
  EXPECT_EQ(fs.open_write("Q:X.TRM", h), kDeviceUnavailable);
  EXPECT_EQ(fs.change_dir("A:\\"), kDiskNotReady);
  EXPECT_EQ(fs.open_read("A:\\X.TRM", h), kDiskNotReady);
  EXPECT_EQ(fs.open_write("A:\\X.TRM", h), kDiskNotReady);
  // Switching to a drive without a medium succeeds; the error comes with the first access, here
  // the search relative to A:.
  EXPECT_EQ(fs.set_current_drive('a'), 0);
  EXPECT_EQ(fs.current_drive(), 'A');
  EXPECT_EQ(fs.search("*.*", true, found), kDiskNotReady);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(fs.set_current_drive('D'), 0);
  // D: has a medium and an empty directory, so the search succeeds with no entries, where A:
  // reported an error.
  EXPECT_EQ(fs.search("*.*", true, found), 0);
  EXPECT_TRUE(found.empty());
}

// A short name keeps leading to the entry it was given to while other long
// names come and go beside it: a saved path must never reach another folder.
TEST_F(DosFsTest, ShortNamesStayWithTheirEntriesWhileTheDirectoryChanges) {
  make_dirs(root + "/tmp/tarumbello-test-m");
  // Walking through the short name makes fs hand out TARUMB~1 while the folder is still the only
  // candidate.
  ASSERT_EQ(fs.change_dir("C:\\TMP\\TARUMB~1"), 0);
  make_dirs(root + "/tmp/tarumbello-test-a");  // sorts before the first one
  std::vector<DirEntry> found;
  ASSERT_EQ(fs.change_dir("C:\\TMP"), 0);
  ASSERT_EQ(fs.set_current_drive('C'), 0);
  ASSERT_EQ(fs.search("*.*", true, found), 0);
  ASSERT_EQ(found.size(), 2u);
  // X.TRM need not exist: host_path also answers for a new file in an existing directory, and so
  // shows which folder the short name leads to.
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~1\\X.TRM"), root + "/tmp/tarumbello-test-m/X.TRM");
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~2\\X.TRM"), root + "/tmp/tarumbello-test-a/X.TRM");
}

// The short name of a folder that has gone goes to no other folder during the
// run: a path stored with it finds nothing rather than the wrong folder. An
// 8.3 host name of that very form is still found under its own name.
TEST_F(DosFsTest, TheShortNameOfAVanishedEntryLeadsToNoOtherEntry) {
  make_dirs(root + "/tmp/tarumbello-test-m");
  ASSERT_EQ(fs.change_dir("C:\\TMP\\TARUMB~1"), 0);
  std::filesystem::remove(root + "/tmp/tarumbello-test-m");
  make_dirs(root + "/tmp/tarumbello-test-n");
  // The new folder would shorten to TARUMB as well, but ~1 stays bound to the folder that has
  // gone, so the path is not found and the new one gets ~2.
  EXPECT_EQ(fs.change_dir("C:\\TMP\\TARUMB~1"), kPathNotFound);
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~2\\X.TRM"), root + "/tmp/tarumbello-test-n/X.TRM");
  // Back again under its old host name, the folder has its old short name.
  make_dirs(root + "/tmp/tarumbello-test-m");
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~1\\X.TRM"), root + "/tmp/tarumbello-test-m/X.TRM");
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~2\\X.TRM"), root + "/tmp/tarumbello-test-n/X.TRM");

  std::filesystem::remove(root + "/tmp/tarumbello-test-m");
  // This host name is already in 8.3 form, so it is reached under it, although ~1 was given to
  // another entry before. The folder ending in n keeps ~2.
  make_dirs(root + "/tmp/TARUMB~1");
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~1\\X.TRM"), root + "/tmp/TARUMB~1/X.TRM");
  EXPECT_EQ(fs.host_path("C:\\TMP\\TARUMB~2\\X.TRM"), root + "/tmp/tarumbello-test-n/X.TRM");
}

// The next run numbers long names oldest first, so a folder made later that
// sorts before the data folder does not take over the data folder's name.
TEST_F(DosFsTest, ALaterNameGetsALaterNumberInTheNextRun) {
  const std::string m = root + "/tmp/tarumbello-test-m";
  const std::string a = root + "/tmp/tarumbello-test-a";
  make_dirs(m);
  // Entries made within one tick of the file system clock are born at the
  // same time; make the second one only once the clock has moved on.
  for (int tries = 0; tries < 100000; ++tries) {
    make_dirs(a);
    // On a file system without birth times both sides are 0, so the loop runs to its end.
    if (birth_ns(a) != birth_ns(m)) break;
    std::filesystem::remove(a);
  }
  // If the times never differed, the last round has removed a again; birth_ns then gives 0 for it
  // and the test is skipped.
  if (birth_ns(m) == 0 || birth_ns(a) <= birth_ns(m))
    GTEST_SKIP() << "this file system keeps no birth times";
  // With no memory of earlier names, birth alone decides. By byte order the folder ending in a
  // would come first and get ~1.
  DosFs next_run;
  next_run.mount('C', root);
  next_run.start_in(kasse);
  EXPECT_EQ(next_run.host_path("C:\\TMP\\TARUMB~1\\X.TRM"), root + "/tmp/tarumbello-test-m/X.TRM");
  EXPECT_EQ(next_run.host_path("C:\\TMP\\TARUMB~2\\X.TRM"), root + "/tmp/tarumbello-test-a/X.TRM");
}

// A host name that differs from another only in case needs a short name too,
// and is numbered by its birth like every other one.
TEST_F(DosFsTest, ANameThatDiffersOnlyInCaseIsNumberedByItsBirthToo) {
  const std::string dir = root + "/case";
  make_dirs(dir);
  // Without its blank this name also shortens to KASSE, so it competes with kasse.trm for the same
  // numbers, while KASSE.TRM keeps its plain form.
  write_file(dir + "/ka sse.trm", "OLDER");
  write_file(dir + "/KASSE.TRM", "PLAIN");
  for (int tries = 0; tries < 100000; ++tries) {
    // Only this file is made again on each try, so the older one keeps its birth time and the
    // order between them is fixed.
    write_file(dir + "/kasse.trm", "LATER");
    if (birth_ns(dir + "/kasse.trm") != birth_ns(dir + "/ka sse.trm")) break;
    std::filesystem::remove(dir + "/kasse.trm");
  }
  if (birth_ns(dir + "/ka sse.trm") == 0 ||
      birth_ns(dir + "/kasse.trm") <= birth_ns(dir + "/ka sse.trm"))
    GTEST_SKIP() << "this file system keeps no birth times";
  DosFs next_run;
  next_run.mount('C', root);
  next_run.start_in(kasse);
  EXPECT_EQ(next_run.host_path("C:\\CASE\\KASSE.TRM"), dir + "/KASSE.TRM");
  EXPECT_EQ(next_run.host_path("C:\\CASE\\KASSE~1.TRM"), dir + "/ka sse.trm");
  EXPECT_EQ(next_run.host_path("C:\\CASE\\KASSE~2.TRM"), dir + "/kasse.trm");
}

TEST_F(DosFsTest, ChangeDirectory) {
  struct Case {
    Bytes path;
    // 76 stands for a path that leads to no directory, including a file, an empty path and a step
    // above the root. 64 stands for a path that is malformed, such as one with wildcards, "/" or a
    // doubled backslash.
    int err;
    Bytes dir;  // C:'s current directory afterwards
  } cases[] = {
      {"\\KASSE\\ARCHIV", 0, "C:\\KASSE\\ARCHIV"},
      {"ARCHIV", 0, "C:\\KASSE\\ARCHIV"},
      {"archiv\\", 0, "C:\\KASSE\\ARCHIV"},
      {"ARCHIV\\OLD", 0, "C:\\KASSE\\ARCHIV\\OLD"},
      {"C:ARCHIV", 0, "C:\\KASSE\\ARCHIV"},
      {"c:\\kasse\\archiv\\old\\", 0, "C:\\KASSE\\ARCHIV\\OLD"},
      {"..", 0, "C:\\"},
      {"..\\KASSE\\DOCUME~1", 0, "C:\\KASSE\\DOCUME~1"},
      {"ARCHIVE.91", 0, "C:\\KASSE\\ARCHIVE.91"},
      {".", 0, "C:\\KASSE"},
      {"C:", 0, "C:\\KASSE"},
      {"C:\\", 0, "C:\\"},
      {"\\", 0, "C:\\"},
      {"NOPE", 76, "C:\\KASSE"},
      {"C:\\KASSE\\NOPE\\OLD", 76, "C:\\KASSE"},
      {"JAN91.TRM", 76, "C:\\KASSE"},
      {"PIPE", 76, "C:\\KASSE"},
      {"\\..", 76, "C:\\KASSE"},
      {"", 76, "C:\\KASSE"},
      {"DOCUMENTS", 76, "C:\\KASSE"},  // cut to DOCUMENT, which is not there
      {".CONFIG", 64, "C:\\KASSE"},
      {"ARCH*", 64, "C:\\KASSE"},
      {"ARCHI?", 64, "C:\\KASSE"},
      {"ARCHIV/OLD", 64, "C:\\KASSE"},
      {"ARCHIV\\\\OLD", 64, "C:\\KASSE"},
      {"\\\\KASSE", 64, "C:\\KASSE"},
      {"A.B.C", 64, "C:\\KASSE"},
      {"1:\\", 64, "C:\\KASSE"},
  };
  for (const auto& c : cases) {
    // A successful row moves the current directory, and the relative rows start from C:\KASSE, so
    // it is set back each time.
    ASSERT_EQ(fs.change_dir("C:\\KASSE"), 0);
    EXPECT_EQ(fs.change_dir(c.path), c.err) << c.path;
    // The failing rows expect C:\KASSE here: a refused change must not move the directory even
    // part of the way.
    EXPECT_EQ(fs.current_dir('C'), c.dir) << c.path;
  }
}

TEST_F(DosFsTest, ChangeDirectoryOfAnotherDriveKeepsTheCurrentDrive) {
  make_dirs(root + "/home/Daten");
  // D: is mounted on a directory that also lies inside C:, yet each drive keeps a current
  // directory of its own.
  EXPECT_EQ(fs.change_dir("D:\\DATEN"), 0);
  EXPECT_EQ(fs.current_drive(), 'C');
  EXPECT_EQ(fs.current_dir('C'), "C:\\KASSE");
  EXPECT_EQ(fs.current_dir('D'), "D:\\DATEN");
  // A relative path on D: starts from D:'s own current directory.
  write_file(root + "/home/Daten/x.trm", "X");
  EXPECT_EQ(read_all("D:X.TRM"), std::make_pair(0, std::string("X")));
}

TEST_F(DosFsTest, OpenForReading) {
  struct Case {
    Bytes path;
    // The number tells how far the path got: 64 malformed, 68 no such drive, 71 no medium, 76 a
    // directory on the way missing, 53 only the file missing, 75 something there that is no
    // regular file.
    int err;
    std::string content;
  } cases[] = {
      {"JAN91.TRM", 0, "JAN"},
      {"jan91.trm", 0, "JAN"},
      {"C:\\KASSE\\JAN91.TRM", 0, "JAN"},
      {"\\kasse\\Jan91.Trm", 0, "JAN"},
      {"C:JAN91.TRM", 0, "JAN"},
      {".\\JAN91.TRM", 0, "JAN"},
      {"ARCHIV\\..\\JAN91.TRM", 0, "JAN"},
      {"KASSEN~1.TRM", 0, "LONG"},
      {"kassen~1.trm", 0, "LONG"},
      {"DOCUME~1\\INNER.TRM", 0, "INNER"},
      {"M\x8ERZ.TRM", 0, "MAERZ"},
      {"m\x84rz.trm", 0, "MAERZ"},
      {"LINK.TRM", 0, "JAN"},
      {"README.TXT", 0, ""},
      {"\\DUP\\KASSE.TRM", 0, "UPPER"},
      {"\\DUP\\KASSE~1.TRM", 0, "LOWER"},
      {"NOPE.TRM", 53, ""},
      {"KASSEN~2.TRM", 53, ""},
      {"NOPE\\X.TRM", 76, ""},
      {"JAN91.TRM\\X.TRM", 76, ""},
      {"\\..\\X.TRM", 76, ""},
      {"ARCHIV", 75, ""},
      {"..", 75, ""},
      {"PIPE", 75, ""},
      {".HIDDEN.TRM", 64, ""},
      {"HIDDEN.TRM", 53, ""},
      {"A*.TRM", 64, ""},
      {"JAN91.TR?", 64, ""},
      {"KASSENBUCH 2026.TRM", 64, ""},
      {"DOCUMENTS\\INNER.TRM", 76, ""},  // cut to DOCUMENT, which is not there
      {"ABCDEFGHI.TRM", 53, ""},         // cut to ABCDEFGH.TRM, as DOS does
      {"JAN91.TRMX", 0, "JAN"},          // cut to JAN91.TRM
      {"JAN.91.TRM", 64, ""},
      {"ARCHIV\\\\X.TRM", 64, ""},
      {"ARCHIV/X.TRM", 64, ""},
      {"A+B.TRM", 64, ""},
      {"", 64, ""},
      {"C:\\KASSE\\", 64, ""},
      {"A:X.TRM", 71, ""},
      {"Q:\\X.TRM", 68, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_all(c.path), std::make_pair(c.err, c.content)) << c.path;
}

TEST_F(DosFsTest, ReadsBytesByHandle) {
  write_file(kasse + "/empty.trm", "");
  int a = -1, b = -1, e = -1;
  ASSERT_EQ(fs.open_read("JAN91.TRM", a), 0);
  ASSERT_EQ(fs.open_read("B.TRM", b), 0);
  ASSERT_EQ(fs.open_read("EMPTY.TRM", e), 0);
  // Both files are open at once, and the reads below are interleaved to show that each handle
  // keeps its own position.
  EXPECT_NE(a, b);
  uint8_t x = 0;
  // Peeking must not move on: the read after it gets the same J, and the next read gets A.
  EXPECT_EQ(fs.peek_byte(a, x), 0);
  EXPECT_EQ(x, 'J');
  EXPECT_EQ(fs.read_byte(a, x), 0);
  EXPECT_EQ(x, 'J');
  EXPECT_EQ(fs.read_byte(b, x), 0);
  EXPECT_EQ(x, 'B');
  EXPECT_EQ(fs.read_byte(b, x), kInputPastEnd);
  EXPECT_EQ(fs.peek_byte(b, x), kInputPastEnd);
  EXPECT_EQ(fs.read_byte(a, x), 0);
  EXPECT_EQ(x, 'A');
  EXPECT_EQ(fs.peek_byte(e, x), kInputPastEnd);
  EXPECT_EQ(fs.read_byte(99, x), kBadFileNumber);
  // A handle opened for reading refuses writes, and the last line confirms that the file was not
  // touched.
  EXPECT_EQ(fs.write_bytes(a, "X"), kBadFileMode);
  EXPECT_EQ(fs.close_all(), 0);
  // After close_all the old number is no longer a valid handle, so the error is a bad file number
  // and not the end of the file.
  EXPECT_EQ(fs.read_byte(a, x), kBadFileNumber);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
}

// Reading goes through a buffer of its own size; what the bulk reads take
// and keep must not depend on where its edges fall.
TEST_F(DosFsTest, BulkReadsKeepAPrefixAndStopAtTheirStopsAcrossTheBuffer) {
  std::string big = "Kopf" + std::string(200'000, 'x') + "\t\nEnde\r" + std::string(70'000, ' ');
  big += "Rest";
  write_file(kasse + "/big.trm", big);
  int h = -1;
  ASSERT_EQ(fs.open_read("BIG.TRM", h), 0);
  Bytes kept;
  EXPECT_EQ(fs.read_up_to(h, "\r", "", 10, kept), 0);
  EXPECT_EQ(kept, "Kopfxxxxxx");
  uint8_t b = 0;
  EXPECT_EQ(fs.read_byte(h, b), 0);
  EXPECT_EQ(b, '\r');
  EXPECT_EQ(fs.skip_over(h, " "), 0);
  Bytes rest;
  EXPECT_EQ(fs.read_up_to(h, "\r", "", 100, rest), 0);
  EXPECT_EQ(rest, "Rest");
  EXPECT_EQ(fs.peek_byte(h, b), kInputPastEnd);

  ASSERT_EQ(fs.open_read("BIG.TRM", h), 0);
  Bytes dropped;
  EXPECT_EQ(fs.read_up_to(h, "E", "x", 100, dropped), 0);  // the x are dropped, not counted
  EXPECT_EQ(dropped, "Kopf\t\n");
  EXPECT_EQ(fs.read_up_to(h, "\r", "", 0, dropped), 0);  // keep nothing, skip to the stop
  EXPECT_EQ(fs.peek_byte(h, b), 0);
  EXPECT_EQ(b, '\r');
  EXPECT_EQ(fs.skip_over(h, "x"), 0);  // not in the set: nothing taken
  EXPECT_EQ(fs.peek_byte(h, b), 0);
  EXPECT_EQ(b, '\r');

  // A dropped byte between kept ones, and the keeping ends within a run:
  // the rest up to the stop is passed over.
  ASSERT_EQ(fs.open_read("BIG.TRM", h), 0);
  Bytes between;
  EXPECT_EQ(fs.read_up_to(h, "\r", "o", 4, between), 0);
  EXPECT_EQ(between, "Kpfx");
  EXPECT_EQ(fs.peek_byte(h, b), 0);
  EXPECT_EQ(b, '\r');

  Bytes none;
  EXPECT_EQ(fs.read_up_to(99, "\r", "", 10, none), kBadFileNumber);
  EXPECT_EQ(fs.skip_over(99, " "), kBadFileNumber);
  EXPECT_EQ(fs.close_all(), 0);
}

// What another program may do to a month file between our read and our save,
// and whether the save may then replace it.
TEST_F(DosFsTest, ReplacingOnlyAnUnchangedFile) {
  const std::string jan = kasse + "/MONAT.TRM";
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    int commit;
  } cases[] = {
      {"nothing", [] {}, 0},
      {"wrote more", [&] { write_file(jan, "JAN und mehr"); }, kPathFileAccessError},
      {"wrote as much",
       [&] {
         write_file(jan, "NEU");
         timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         utimensat(AT_FDCWD, jan.c_str(), times, 0);
       },
       kPathFileAccessError},
      {"changed a byte in place and put its times back",
       [&] {
         struct stat before {};
         stat(jan.c_str(), &before);
         const int fd = open(jan.c_str(), O_WRONLY);
         EXPECT_EQ(pwrite(fd, "X", 1, 2), 1);
         close(fd);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         utimensat(AT_FDCWD, jan.c_str(), times, 0);
       },
       kPathFileAccessError},
      {"saved other bytes its own way",
       [&] {
         write_file(kasse + "/new", "JAX");
         std::filesystem::rename(kasse + "/new", jan);
       },
       kPathFileAccessError},
      // The very bytes that were read: nothing that was read is lost.
      {"saved the same bytes its own way",
       [&] {
         write_file(kasse + "/new", "JAN");
         std::filesystem::rename(kasse + "/new", jan);
       },
       0},
      {"wrote the same bytes into it", [&] { write_file(jan, "JAN"); }, 0},
      {"only touched it",
       [&] {
         timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         utimensat(AT_FDCWD, jan.c_str(), times, 0);
       },
       0},
      {"deleted it", [&] { std::filesystem::remove(jan); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(jan, "JAN");
    DosFs own;
    own.mount('C', root);
    own.start_in(kasse);
    int h = -1;
    ASSERT_EQ(own.open_read("MONAT.TRM", h), 0);
    own.note_read(h);
    ASSERT_EQ(own.close_all(), 0);
    c.meanwhile();
    const std::string before = file_exists(jan) ? read_file(jan) : "";
    ASSERT_EQ(own.open_write("MONAT.TRM", h, DosFs::Replace::kIfUnchanged), 0);
    ASSERT_EQ(own.write_bytes(h, "OWN"), 0);
    EXPECT_EQ(own.close_all(), c.commit);
    EXPECT_EQ(read_file(jan), c.commit == 0 ? "OWN" : before);
    EXPECT_TRUE(temp_files(kasse).empty());
    // A file written so counts as noted: saved again, it is replaced.
    if (c.commit == 0) {
      ASSERT_EQ(own.open_write("MONAT.TRM", h, DosFs::Replace::kIfUnchanged), 0);
      ASSERT_EQ(own.write_bytes(h, "OWN2"), 0);
      EXPECT_EQ(own.close_all(), 0);
    }
    // Nor does the guard stop a plain write, or one of a file never read.
    ASSERT_EQ(own.open_write("MONAT.TRM", h), 0);
    EXPECT_EQ(own.close_all(), 0);
    ASSERT_EQ(own.open_write("B.TRM", h, DosFs::Replace::kIfUnchanged), 0);
    EXPECT_EQ(own.close_all(), 0);
  }
  // A new file that someone else makes while ours is written stays theirs.
  int h = -1;
  ASSERT_EQ(fs.open_write("NEU.TRM", h, DosFs::Replace::kIfUnchanged), 0);
  ASSERT_EQ(fs.write_bytes(h, "OWN"), 0);
  write_file(kasse + "/NEU.TRM", "THEIRS");
  EXPECT_EQ(fs.close_all(), kPathFileAccessError);
  EXPECT_EQ(read_file(kasse + "/NEU.TRM"), "THEIRS");
  EXPECT_TRUE(temp_files(kasse).empty());
}

// A new file takes the first name nothing in the directory goes by, in any
// spelling, and never replaces anything.
// A month read through a symbolic link is saved only into the file that link
// led to when it was read: once the link names another file, the save is
// refused and both files stay as they are; pointed back, the save goes
// through the link into the file read.
TEST_F(DosFsTest, ASaveThroughALinkPointedElsewhereIsRefused) {
  const std::string link = kasse + "/link.trm";  // -> Jan91.trm
  int h = -1;
  ASSERT_EQ(fs.open_read("LINK.TRM", h), 0);
  fs.note_read(h);
  ASSERT_EQ(fs.close_all(), 0);
  std::filesystem::remove(link);
  ASSERT_EQ(symlink("B.TRM", link.c_str()), 0);
  ASSERT_EQ(fs.open_write("LINK.TRM", h, DosFs::Replace::kIfUnchanged), 0);
  ASSERT_EQ(fs.write_bytes(h, "OWN"), 0);
  EXPECT_EQ(fs.close_all(), kPathFileAccessError);
  EXPECT_EQ(read_file(kasse + "/B.TRM"), "B");
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
  EXPECT_TRUE(temp_files(kasse).empty());

  std::filesystem::remove(link);
  ASSERT_EQ(symlink("Jan91.trm", link.c_str()), 0);
  ASSERT_EQ(fs.open_write("LINK.TRM", h, DosFs::Replace::kIfUnchanged), 0);
  ASSERT_EQ(fs.write_bytes(h, "OWN"), 0);
  EXPECT_EQ(fs.close_all(), 0);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "OWN");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(kasse + "/B.TRM"), "B");
}

// A new file takes the first name nothing in the directory goes by, in any
// spelling, and never replaces anything.
TEST_F(DosFsTest, ANewFileTakesTheFirstFreeNameAndReplacesNothing) {
  const std::vector<Bytes> names = {"R.TRM", "R1.TRM", "R2.TRM"};
  const struct {
    std::vector<std::string> present;  // files; a final "/" makes a directory
    const char* written;               // host name, "" for none
  } cases[] = {
      {{}, "R.TRM"},          {{"R.TRM"}, "R1.TRM"},
      {{"r.trm"}, "R1.TRM"},  {{"r.Trm", "R1.tRM"}, "R2.TRM"},
      {{"R.TRM/"}, "R1.TRM"}, {{"R.TRM", "R1.TRM", "R2.TRM"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // Each case gets an empty directory, since a file left by an earlier case would take one of
    // the names.
    test::TempDir dir;
    for (const auto& name : c.present) {
      if (name.back() == '/')
        make_dirs(dir.path + "/" + name);
      else
        write_file(dir.path + "/" + name, "ALT");
    }
    DosFs own;
    own.mount('C', dir.path);
    own.start_in(dir.path);
    DosFs::NewFile out;
    const int err = own.write_new_file("C:\\", names, "NEU", out);
    // The directory is reported even when no name is free, as it was found before the names were
    // tried.
    EXPECT_EQ(out.host_dir, dir.path);
    // An empty expected name marks the case in which all three candidates are taken.
    if (*c.written) {
      EXPECT_EQ(err, 0);
      EXPECT_EQ(out.dos_path, "C:\\" + std::string(c.written));
      EXPECT_EQ(out.host_path, dir.path + "/" + c.written);
      EXPECT_EQ(read_file(out.host_path), "NEU");
    } else {
      EXPECT_EQ(err, kFileAlreadyExists);
      EXPECT_EQ(out.sys_errno, EEXIST);
    }
    for (const auto& name : c.present)
      if (name.back() != '/') {
        EXPECT_EQ(read_file(dir.path + "/" + name), "ALT") << name;
      }
    EXPECT_TRUE(temp_files(dir.path).empty());
  }
  // A dangling link is something too; a directory that is not there is kPathNotFound.
  ASSERT_EQ(symlink("nowhere", (kasse + "/R.TRM").c_str()), 0);
  DosFs::NewFile out;
  EXPECT_EQ(fs.write_new_file("C:\\KASSE\\", names, "NEU", out), 0);
  // A check that follows links would find nothing behind R.TRM and take the name for free; R1.TRM
  // shows that the link itself counts.
  EXPECT_EQ(out.host_path, kasse + "/R1.TRM");
  EXPECT_EQ(fs.write_new_file("C:\\FEHLT\\", names, "NEU", out), kPathNotFound);
  EXPECT_EQ(out.sys_errno, ENOENT);
  // out still holds the result of the success before, so the empty string shows that a failing
  // call clears it.
  EXPECT_EQ(out.host_dir, "");
  write_fault = ENOSPC;
  // R.TRM and R1.TRM are taken by now, so the fault strikes while R2.TRM is being written, not for
  // want of a name.
  EXPECT_EQ(fs.write_new_file("C:\\KASSE\\", names, "NEU", out), kDiskFull);
  EXPECT_EQ(out.sys_errno, ENOSPC);
  EXPECT_TRUE(temp_files(kasse).empty());
}

TEST_F(DosFsTest, FullDirectoriesAndTheStartDirectory) {
  EXPECT_EQ(fs.start_dir(), "C:\\KASSE\\");
  // Leaves the start directory, so that the relative rows and start_dir must give different
  // answers.
  ASSERT_EQ(fs.change_dir("ARCHIV"), 0);
  const struct {
    Bytes dir;
    Bytes full;
  } cases[] = {
      {"", "C:\\KASSE\\ARCHIV\\"},
      {"old\\", "C:\\KASSE\\ARCHIV\\OLD\\"},
      {"..\\", "C:\\KASSE\\"},
      {"c:\\daten", "C:\\DATEN\\"},
      {"D:", "D:\\"},
      {"D:X\\.\\Y", "D:\\X\\Y\\"},
      {"C:\\..\\", "C:\\"},
      {"\\FEHLT\\", "C:\\FEHLT\\"},
  };
  // The result is worked out from the text: directories that do not exist are accepted, capitals
  // and a final backslash are added, and ".." at the root stays there, where change_dir reports an
  // error.
  for (const auto& c : cases) EXPECT_EQ(fs.full_dir(c.dir), c.full) << c.dir;
  EXPECT_EQ(fs.start_dir(), "C:\\KASSE\\");  // wherever the current directory went
}

TEST_F(DosFsTest, SearchesTheCurrentDirectory) {
  // The pipe and the dot names are missing from the list, while the link to a file appears as a
  // file.
  EXPECT_EQ(names("*.*", true),
            (std::vector<Bytes>{"ARCHIV\\", "ARCHIVE.91\\", "B.TRM", "DOCUME~1\\", "JAN91.TRM",
                                "KASSEN~1.TRM", "LINK.TRM", "M\x8ERZ.TRM", "NOTES", "README.TXT"}));
  EXPECT_EQ(names("*.TRM", false),
            (std::vector<Bytes>{"B.TRM", "JAN91.TRM", "KASSEN~1.TRM", "LINK.TRM", "M\x8ERZ.TRM"}));
  EXPECT_EQ(names("*.trm", true), names("*.TRM", false));
  EXPECT_EQ(names("*.", true), (std::vector<Bytes>{"ARCHIV\\", "DOCUME~1\\", "NOTES"}));
  EXPECT_EQ(names("*.91", true), (std::vector<Bytes>{"ARCHIVE.91\\"}));
  // The only name with this extension is a directory, so without directories the search succeeds
  // with an empty list.
  EXPECT_EQ(names("*.91", false), (std::vector<Bytes>{}));
  EXPECT_EQ(names("J*.*", false), (std::vector<Bytes>{"JAN91.TRM"}));
  EXPECT_EQ(names("\\DUP\\*.*", false), (std::vector<Bytes>{"KASSE.TRM", "KASSE~1.TRM"}));
  ASSERT_EQ(fs.change_dir("DOCUME~1"), 0);
  EXPECT_EQ(names("*.*", true), (std::vector<Bytes>{"INNER.TRM"}));
  std::vector<DirEntry> found;
  // A malformed pattern is an error, to be told apart from a search that finds nothing.
  EXPECT_EQ(fs.search("A/B", true, found), kBadFileName);
  EXPECT_EQ(fs.search("*.*.*", true, found), kBadFileName);
}

TEST_F(DosFsTest, SearchInAVanishedDirectoryFails) {
  ASSERT_EQ(fs.change_dir("ARCHIV\\OLD"), 0);
  std::filesystem::remove(kasse + "/archiv/old");
  // The list starts with an entry in it, so that finding it empty afterwards proves that a failing
  // search clears it.
  std::vector<DirEntry> found{{"X", 0}};
  EXPECT_EQ(fs.search("*.*", true, found), kPathNotFound);
  EXPECT_TRUE(found.empty());
  int h;
  // It is the directory that is missing, so the answer is "path not found" and not "file not
  // found".
  EXPECT_EQ(fs.open_read("X.TRM", h), kPathNotFound);
  EXPECT_EQ(fs.open_write("X.TRM", h), kPathNotFound);
  // The way out of it still works.
  EXPECT_EQ(fs.change_dir(".."), 0);
  EXPECT_EQ(fs.current_dir('C'), "C:\\KASSE\\ARCHIV");
}

TEST_F(DosFsTest, SearchInAnUnreadableDirectoryIsAccessDenied) {
  if (ran_again_as_nobody()) return;
  ASSERT_EQ(chmod((kasse + "/archiv").c_str(), 0300), 0);
  ASSERT_EQ(fs.change_dir("ARCHIV"), 0);
  std::vector<DirEntry> found;
  EXPECT_EQ(fs.search("*.*", true, found), kPathFileAccessError);
  chmod((kasse + "/archiv").c_str(), 0755);
}

// The same as the system reports it, for any user: the answer of each call
// that refuses is the error number of the refusal.
TEST_F(DosFsTest, AFolderTheSystemRefusesToListIsTheErrorOfItsAnswer) {
  const struct {
    int err;
    int dos_error;
  } cases[] = {{EACCES, kPathFileAccessError}, {EIO, kDeviceIoError}, {ENOENT, kPathNotFound}};
  ASSERT_EQ(fs.change_dir("ARCHIV"), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    test::HostCallFaults faults;
    faults.fail("opendir", c.err, kasse + "/archiv");
    std::vector<DirEntry> found;
    EXPECT_EQ(fs.search("*.*", true, found), c.dos_error);
    EXPECT_TRUE(found.empty());
  }
  std::vector<DirEntry> found;
  EXPECT_EQ(fs.search("*.*", true, found), 0);
}

// Held for a step, a folder's listing is read once, shows the files this
// file system made in it, and is read anew at the next step.
TEST_F(DosFsTest, AListingHeldForAStepIsReadOnceAndAnewAtTheNextStep) {
  fs.hold_listings_per_step();
  test::HostCallFaults calls;
  std::vector<DirEntry> first, again;
  ASSERT_EQ(fs.search("*.TRM", false, first), 0);
  write_file(kasse + "/NEU1.TRM", "1");  // by someone else, within the step
  int h = -1;
  ASSERT_EQ(fs.open_write("NEU2.TRM", h), 0);  // by this file system
  ASSERT_EQ(fs.write_bytes(h, "2"), 0);
  ASSERT_EQ(fs.close_all(), 0);
  ASSERT_EQ(fs.search("*.TRM", false, again), 0);
  EXPECT_EQ(again.size(), first.size() + 1);
  EXPECT_TRUE(std::any_of(again.begin(), again.end(),
                          [](const DirEntry& e) { return e.name == "NEU2.TRM"; }));
  const auto& made = calls.calls_with_paths();
  EXPECT_EQ(std::count(made.begin(), made.end(), "opendir " + kasse), 1);

  fs.end_step();
  ASSERT_EQ(fs.search("*.TRM", false, again), 0);
  EXPECT_EQ(again.size(), first.size() + 2);
  EXPECT_TRUE(std::any_of(again.begin(), again.end(),
                          [](const DirEntry& e) { return e.name == "NEU1.TRM"; }));
  EXPECT_EQ(std::count(made.begin(), made.end(), "opendir " + kasse), 2);
}

// Holding per step asked for again goes on with the step it is in (the
// terminal's start walks down to its folder before the program asks for it);
// once the program's steps are over, every lookup reads anew.
TEST_F(DosFsTest, HoldingPerStepAskedAgainGoesOnAndEndsWithTheProgram) {
  test::HostCallFaults calls;
  auto reads = [&] {
    const auto& made = calls.calls_with_paths();
    return std::count(made.begin(), made.end(), "opendir " + kasse);
  };
  std::vector<DirEntry> found;
  fs.hold_listings_per_step();
  ASSERT_EQ(fs.search("*.TRM", false, found), 0);
  fs.hold_listings_per_step();
  ASSERT_EQ(fs.search("*.TRM", false, found), 0);
  EXPECT_EQ(reads(), 1);
  fs.end_step();
  ASSERT_EQ(fs.search("*.TRM", false, found), 0);
  EXPECT_EQ(reads(), 2);
  fs.read_listings_anew();
  ASSERT_EQ(fs.search("*.TRM", false, found), 0);
  ASSERT_EQ(fs.search("*.TRM", false, found), 0);
  EXPECT_EQ(reads(), 4);
}

// A file made within the step is found in the held listing by its DOS name
// and by its host name, and listed among the others in the order of the
// names; the listing read before it still finds its entries by either name.
TEST_F(DosFsTest, AFileMadeWithinTheStepIsFoundByEitherNameAndListedInOrder) {
  fs.hold_listings_per_step();
  test::HostCallFaults calls;
  std::vector<DirEntry> found;
  ASSERT_EQ(fs.search("*.*", true, found), 0);
  for (const char* name : {"ZZ.TRM", "AA.TRM", "KA.TRM"}) {
    int h = -1;
    ASSERT_EQ(fs.open_write(name, h), 0) << name;
    ASSERT_EQ(fs.write_bytes(h, name), 0);
    ASSERT_EQ(fs.close_all(), 0);
  }
  ASSERT_EQ(fs.search("*.TRM", false, found), 0);
  std::vector<Bytes> names;
  for (const DirEntry& e : found) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<Bytes>{"AA.TRM", "B.TRM", "JAN91.TRM", "KA.TRM", "KASSEN~1.TRM",
                                       "LINK.TRM", "M\x8eRZ.TRM", "ZZ.TRM"}));
  EXPECT_EQ(read_all("KA.TRM"), std::make_pair(0, std::string("KA.TRM")));
  EXPECT_EQ(fs.dos_path_of(kasse + "/AA.TRM", 'C'), "C:\\KASSE\\AA.TRM");
  EXPECT_EQ(fs.dos_path_of(kasse + "/Kassenbuch 2026.trm", 'C'), "C:\\KASSE\\KASSEN~1.TRM");
  EXPECT_EQ(fs.dos_path_of(kasse + "/Jan91.trm", 'C'), "C:\\KASSE\\JAN91.TRM");
  EXPECT_EQ(fs.host_path("C:\\KASSE\\KASSEN~1.TRM"), kasse + "/Kassenbuch 2026.trm");
  EXPECT_EQ(fs.host_path("C:\\KASSE\\M\x8eRZ.TRM"), kasse + "/M\xC3\xA4rz.trm");
  const auto& made = calls.calls_with_paths();
  EXPECT_EQ(std::count(made.begin(), made.end(), "opendir " + kasse), 1);
}

TEST_F(DosFsTest, WritesANewFileUnderItsCapitalName) {
  int h = -1;
  ASSERT_EQ(fs.open_write("neu.trm", h), 0);
  EXPECT_EQ(fs.write_bytes(h, "ab"), 0);
  EXPECT_EQ(fs.write_bytes(h, "c\r\n"), 0);
  // Until the close the content lives in a dot file that no listing shows.
  EXPECT_EQ(temp_files(kasse).size(), 1u);
  EXPECT_FALSE(file_exists(kasse + "/NEU.TRM"));
  // Five is the number of .TRM files from SetUp, so neither the temporary file nor the unfinished
  // target shows up.
  EXPECT_EQ(names("*.TRM", false).size(), 5u);
  EXPECT_EQ(fs.close_all(), 0);
  EXPECT_EQ(read_file(kasse + "/NEU.TRM"), "abc\r\n");
  EXPECT_TRUE(temp_files(kasse).empty());
  EXPECT_EQ(read_all("NEU.TRM"), std::make_pair(0, std::string("abc\r\n")));
}

TEST_F(DosFsTest, ReplacesAnExistingFileUnderItsHostName) {
  // The content arrives in a new file, so the mode has to be carried over from the old one; 0640
  // differs from the usual 0644 and would show a loss.
  ASSERT_EQ(chmod((kasse + "/Jan91.trm").c_str(), 0640), 0);
  EXPECT_EQ(write_file_dos("JAN91.TRM", "NEW"), 0);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "NEW");
  // The existing file keeps its spelling Jan91.trm; a second file under the capital name would
  // leave two that differ only in case.
  EXPECT_FALSE(file_exists(kasse + "/JAN91.TRM"));
  struct stat st;
  ASSERT_EQ(stat((kasse + "/Jan91.trm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  EXPECT_EQ(write_file_dos("KASSEN~1.TRM", "LONG2"), 0);
  EXPECT_EQ(read_file(kasse + "/Kassenbuch 2026.trm"), "LONG2");
  EXPECT_EQ(write_file_dos("\\DUP\\KASSE~1.TRM", "lower2"), 0);
  EXPECT_EQ(read_file(root + "/dup/kasse.trm"), "lower2");
  EXPECT_EQ(read_file(root + "/dup/KASSE.TRM"), "UPPER");

  // Through a symbolic link the file it names is replaced; the link stays.
  EXPECT_EQ(write_file_dos("LINK.TRM", "VIA LINK"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(kasse + "/link.trm"));
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "VIA LINK");
  EXPECT_TRUE(temp_files(kasse).empty());
}

TEST_F(DosFsTest, OpenForWritingRefusals) {
  struct Case {
    Bytes path;
    int err;
  } cases[] = {
      {"ARCHIV", 75},       {"PIPE", 75},        {"..", 75},        {"NOPE\\X.TRM", 76},
      {"JAN91.TRM\\X", 76}, {"A*.TRM", 64},      {"X.T?M", 64},     {"A B.TRM", 64},
      {".X.TRM", 64},       {"C:\\KASSE\\", 64}, {"A:\\X.TRM", 71}, {"Q:\\X.TRM", 68},
  };
  for (const auto& c : cases) {
    // The handle starts as 7, so that -1 afterwards proves a refused open resets it and leaves no
    // number that could belong to another file.
    int h = 7;
    EXPECT_EQ(fs.open_write(c.path, h), c.err) << c.path;
    EXPECT_EQ(h, -1) << c.path;
  }
  EXPECT_EQ(fs.close_all(), 0);
  EXPECT_TRUE(temp_files(kasse).empty());
}

// DOS cuts a name part that is too long, so the file gets the first eight
// characters of the name and three of the extension.
TEST_F(DosFsTest, TooLongNamesAreCutAsDosCutsThem) {
  int h = -1;
  ASSERT_EQ(fs.open_write("LANGERNAME.TRMX", h), 0);
  ASSERT_EQ(fs.write_bytes(h, "L"), 0);
  ASSERT_EQ(fs.close_all(), 0);
  EXPECT_EQ(read_file(kasse + "/LANGERNA.TRM"), "L");
  // Typed names are cut, not numbered, and reading cuts in the same way as writing, so the long
  // spelling finds LANGERNA.TRM.
  EXPECT_EQ(read_all("langername.trm"), std::make_pair(0, std::string("L")));
}

TEST_F(DosFsTest, ReadOnlyFileAndDirectoryAreAccessDenied) {
  if (ran_again_as_nobody()) return;
  ASSERT_EQ(chmod((kasse + "/B.TRM").c_str(), 0444), 0);
  int h;
  EXPECT_EQ(fs.open_write("B.TRM", h), kPathFileAccessError);
  ASSERT_EQ(chmod((kasse + "/archiv").c_str(), 0555), 0);
  EXPECT_EQ(fs.open_write("ARCHIV\\NEU.TRM", h), kPathFileAccessError);
  chmod((kasse + "/archiv").c_str(), 0755);
  EXPECT_EQ(fs.close_all(), 0);
  EXPECT_EQ(read_file(kasse + "/B.TRM"), "B");
  EXPECT_TRUE(temp_files(kasse).empty());
}

// A file and a folder the system refuses to write, for any user: the error
// of the refusal, the old file as it was and no temporary file.
TEST_F(DosFsTest, AFileAndAFolderTheSystemRefusesToWriteAreTheErrorOfItsAnswer) {
  const struct {
    int err;
    int dos_error;
  } cases[] = {{EACCES, kPathFileAccessError}, {EROFS, kPermissionDenied}, {ENOSPC, kDiskFull}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    test::HostCallFaults faults;
    faults.fail("access", c.err, kasse + "/B.TRM");
    faults.fail("open", c.err, kasse + "/archiv/");
    int h;
    EXPECT_EQ(fs.open_write("B.TRM", h), c.dos_error);
    EXPECT_EQ(fs.open_write("ARCHIV\\NEU.TRM", h), c.dos_error);
    EXPECT_EQ(fs.close_all(), 0);
    EXPECT_EQ(read_file(kasse + "/B.TRM"), "B");
    EXPECT_TRUE(temp_files(kasse).empty());
    EXPECT_TRUE(temp_files(kasse + "/archiv").empty());
  }
}

TEST_F(DosFsTest, FailedWriteKeepsTheOldFile) {
  // A real write error: the file size limit makes write() fail with EFBIG.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets write() return EFBIG instead.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  int h = -1;
  ASSERT_EQ(fs.open_write("JAN91.TRM", h), 0);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // without special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string big(100 * 1024, 'x');
  int write_err = fs.write_bytes(h, big);
  int close_err = fs.close_all();
  // The limit and the handler are put back before the results are checked, because the limit would
  // also hit a test log written to a file.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(write_err, kDeviceIoError);
  // The close repeats the error of the failed write, so a caller that looks only at close_all
  // still learns of it.
  EXPECT_EQ(close_err, kDeviceIoError);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
  EXPECT_TRUE(temp_files(kasse).empty());
}

TEST_F(DosFsTest, SimulatedDiskFullKeepsTheOldFile) {
  // fs was built with a pointer to this variable, so setting it takes effect at once.
  write_fault = ENOSPC;
  EXPECT_EQ(write_file_dos("JAN91.TRM", "NEW"), kDiskFull);
  EXPECT_EQ(write_file_dos("NEU.TRM", "NEW"), kDiskFull);
  write_fault = EIO;
  // Even with no bytes to write the fault must be reported and the old file kept, not replaced by
  // an empty one.
  EXPECT_EQ(write_file_dos("JAN91.TRM", ""), kDeviceIoError);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
  EXPECT_FALSE(file_exists(kasse + "/NEU.TRM"));
  EXPECT_TRUE(temp_files(kasse).empty());
  write_fault = 0;
  // The same DosFs saves normally once the fault is gone, so the failed writes have left no state
  // behind that blocks it.
  EXPECT_EQ(write_file_dos("JAN91.TRM", "NEW"), 0);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "NEW");
}

TEST_F(DosFsTest, CloseAllReportsTheFirstErrorAndCommitsTheRest) {
  int gone = -1, ok = -1;
  ASSERT_EQ(fs.open_write("ARCHIV\\OLD\\X.TRM", gone), 0);
  ASSERT_EQ(fs.open_write("B.TRM", ok), 0);
  EXPECT_EQ(fs.write_bytes(gone, "lost"), 0);
  EXPECT_EQ(fs.write_bytes(ok, "B2"), 0);
  // This removes the target directory together with the temporary file in it, so the first of the
  // two commits must fail.
  std::filesystem::remove_all(kasse + "/archiv/old");
  EXPECT_EQ(fs.close_all(), kPathNotFound);
  // B.TRM was opened after the failing file and is still put in place: one error does not end the
  // loop over the open files.
  EXPECT_EQ(read_file(kasse + "/B.TRM"), "B2");
  EXPECT_FALSE(file_exists(kasse + "/archiv/old"));
  EXPECT_TRUE(temp_files(kasse).empty());
  EXPECT_TRUE(temp_files(kasse + "/archiv").empty());
}

TEST_F(DosFsTest, AWriteThatIsNeverClosedLeavesOnlyADotFile) {
  // The child works on its own copy of fs, so the parent has no open write and only looks at what
  // is left on the disk.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int h = -1;
    bool ok = fs.open_write("JAN91.TRM", h) == 0 && fs.write_bytes(h, "HALF") == 0;
    // _exit runs no destructors; the one of DosFs would commit the write and so hide what a sudden
    // end leaves behind.
    _exit(ok ? 0 : 1);  // dies without closing its files
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(kasse + "/Jan91.trm"), "JAN");
  EXPECT_EQ(temp_files(kasse).size(), 1u);
  // Seven is the number of files SetUp makes visible to DOS, so the leftover dot file is not
  // listed.
  EXPECT_EQ(names("*.*", false).size(), 7u);
}

TEST_F(DosFsTest, DestructorCommitsOpenWrites) {
  {
    // The block ends the life of this object without a call of close_all, so only its destructor
    // can have put the file in place.
    DosFs other;
    other.mount('C', root);
    other.start_in(kasse);
    int h = -1;
    ASSERT_EQ(other.open_write("NEU.TRM", h), 0);
    ASSERT_EQ(other.write_bytes(h, "KEPT"), 0);
  }
  EXPECT_EQ(read_file(kasse + "/NEU.TRM"), "KEPT");
}

TEST_F(DosFsTest, HostPaths) {
  struct Case {
    // The last part may be missing and then gives the name a new file would get, as with neu.trm.
    // A missing directory, a wildcard or a drive without a medium gives an empty string.
    Bytes dos;
    std::string host;
  } cases[] = {
      {"JAN91.TRM", kasse + "/Jan91.trm"},
      {"neu.trm", kasse + "/NEU.TRM"},
      {"KASSEN~1.TRM", kasse + "/Kassenbuch 2026.trm"},
      {"DOCUME~1\\", kasse + "/Documents"},
      {"..", root},
      {"\\", root},
      {"D:\\X.TRM", root + "/home/X.TRM"},
      {"NOPE\\X.TRM", ""},
      {"A*.TRM", ""},
      {"A:\\X.TRM", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.host_path(c.dos), c.host) << c.dos;
}

TEST_F(DosFsTest, NearestExistingDirectory) {
  struct Case {
    // Parts are dropped from the end until a directory is left: GONE\DEEPER falls back to ARCHIV,
    // and a file does not count as a directory. An unknown drive leads to C:\KASSE\, and A: to its
    // root even without a medium.
    Bytes dir;
    Bytes nearest;
  } cases[] = {
      {"C:\\KASSE\\ARCHIV\\", "C:\\KASSE\\ARCHIV\\"},
      {"c:\\kasse\\archiv", "C:\\KASSE\\ARCHIV\\"},
      {"C:\\KASSE\\ARCHIV\\GONE\\DEEPER\\", "C:\\KASSE\\ARCHIV\\"},
      {"C:\\KASSE\\DOCUME~1\\", "C:\\KASSE\\DOCUME~1\\"},
      {"C:\\KASSE\\DOCUMENTS\\", "C:\\KASSE\\"},
      {"C:\\KASSE\\JAN91.TRM\\", "C:\\KASSE\\"},
      {"C:\\GONE\\", "C:\\"},
      {"ARCHIV\\GONE\\", "C:\\KASSE\\ARCHIV\\"},
      {"D:\\GONE\\", "D:\\"},
      {"A:\\DATEN\\", "A:\\"},
      {"Q:\\DATEN\\", "C:\\KASSE\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.nearest_existing_dir(c.dir), c.nearest) << c.dir;
}

TEST(DosErrors, FromErrno) {
  struct Case {
    int err;
    // Tells whether the error concerns the last part of the path. It turns ENOENT into "file not
    // found" for the last part and into "path not found" for a directory on the way.
    bool last;
    int number;
  } cases[] = {
      {ENOENT, true, kFileNotFound},
      {ENOENT, false, kPathNotFound},
      {ENOTDIR, true, kPathNotFound},
      {EACCES, true, kPathFileAccessError},
      {EPERM, false, kPathFileAccessError},
      {EROFS, true, kPermissionDenied},
      {ENOSPC, true, kDiskFull},
      {EDQUOT, true, kDiskFull},
      {EMFILE, true, kTooManyFiles},
      {ENFILE, true, kTooManyFiles},
      {EIO, true, kDeviceIoError},
      {ENAMETOOLONG, true, kBadFileName},
      {EINVAL, true, kBadFileName},
      {ENXIO, true, kDeviceUnavailable},
      {ENODEV, true, kDeviceUnavailable},
      {EFBIG, true, kDeviceIoError},
      {EBUSY, false, kDeviceIoError},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos_error_from_errno(c.err, c.last), c.number) << c.err << " " << c.last;
}

}  // namespace
}  // namespace tb
