/*
 * Runs the line and field readers and writers against real files in a temporary directory mounted
 * as drive C:. A test either writes OUT.TXT through handle h, closes it and looks at the bytes or
 * reads them back, or seeds IN.TXT with open_with and takes values from it one after another. Each
 * read starts where the one before stopped, so a value that consumes too much or too little also
 * spoils the checks after it. Errors show in p.io_error, which the tests set back to 0 by hand.
 */
#include "files/lineformat.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "files/fileops.h"
#include "harness.h"

namespace tb {
namespace {

// A program on drive C: over a temporary directory, for reading and writing
// real files through the drive layer.
class LineFormat : public ::testing::Test {
 protected:
  test::TempDir tmp;
  HeadlessPlatform plat;
  Program p{plat};
  int h = -1;

  LineFormat() {
    // The temporary directory is both the root of C: and the current directory, so the bare name
    // IN.TXT given to the program is the file at host("IN.TXT").
    plat.fs.mount('C', tmp.path);
    plat.fs.start_in(tmp.path);
  }
  std::string host(const std::string& name) const { return tmp.path + "/" + name; }

  // Opens a file holding bytes for reading.
  void open_with(std::string_view bytes) {
    test::write_file(host("IN.TXT"), bytes);
    ASSERT_TRUE(open_for_reading(p, "IN.TXT", h));
    // Starts from a clear flag, so a 1 seen later comes from the reads under test.
    p.io_error = 0;
  }
};

TEST_F(LineFormat, NumberLines) {
  // One blank stands where a minus sign would, and one blank always follows the digits: 25 gives "
  // 25 ", -199 gives "-199 ".
  struct Case {
    int64_t value;
    const char* line;
  } cases[] = {{25, " 25 "},
               {-199, "-199 "},
               {0, " 0 "},
               {99999999, " 99999999 "},
               {INT32_MIN, "-2147483648 "}};
  for (const auto& c : cases) EXPECT_EQ(number_line(c.value), c.line);
}

TEST_F(LineFormat, WritesTextAndNumberLinesWithCrLf) {
  ASSERT_TRUE(open_for_writing(p, "OUT.TXT", h));
  write_text_line(p, h, "Muster GmbH");
  write_number_line(p, h, 1);
  write_text_line(p, h, "");
  write_number_line(p, h, -199);
  write_text_line(p, h, cp(" Porto, \"Briefmarken\" äß"));
  ASSERT_TRUE(close_all_files(p));
  EXPECT_EQ(p.io_error, 0);
  // An empty text is a bare CR LF. The letters ä and ß are one byte each in the DOS code page,
  // \x84 and \xE1, not their two-byte UTF-8 forms.
  EXPECT_EQ(test::read_file(host("OUT.TXT")),
            "Muster GmbH\r\n 1 \r\n\r\n-199 \r\n Porto, \"Briefmarken\" \x84\xE1\r\n");
}

TEST_F(LineFormat, WholeLinesComeBackUnchanged) {
  // Commas, quotes, leading blanks and tabs steer the field readers; a whole-line read must give
  // them back as plain content.
  const Bytes texts[] = {cp(" Porto, \"Briefmarken\" äß"), "", "  ,", "\"", "x\ty"};
  ASSERT_TRUE(open_for_writing(p, "OUT.TXT", h));
  for (const Bytes& t : texts) write_text_line(p, h, t);
  ASSERT_TRUE(close_all_files(p));
  ASSERT_TRUE(open_for_reading(p, "OUT.TXT", h));
  for (const Bytes& t : texts) {
    // A non-empty start value shows that reading the empty line really stores an empty text.
    Bytes got = "old";
    read_whole_line(p, h, got);
    EXPECT_EQ(got, t);
  }
  EXPECT_TRUE(at_end_of_file(p, h));
  EXPECT_EQ(p.io_error, 0);
}

TEST_F(LineFormat, NumberFieldsOfTheWrittenForm) {
  open_with(" 25 \r\n-199 \r\n 0 \r\n 7");
  // Starting at -1 tells a stored 0 from a variable the read never touched.
  int32_t a = -1, b = -1, c = -1, d = -1;
  read_number_field(p, h, a);
  read_number_field(p, h, b);
  read_number_field(p, h, c);
  read_number_field(p, h, d);
  EXPECT_EQ(a, 25);
  EXPECT_EQ(b, -199);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(d, 7);  // a last line without CR LF
  EXPECT_TRUE(at_end_of_file(p, h));
  EXPECT_EQ(p.io_error, 0);
}

TEST_F(LineFormat, NumberFieldsEndAtBlankCommaOrCrAndDropTabsAndLineFeeds) {
  open_with("1,2, 3\r\n4\t5 \t\n,6\n7 8\r\n\r\n");
  int32_t v[6] = {-1, -1, -1, -1, -1, -1};
  for (auto& x : v) read_number_field(p, h, x);
  // "4\t5" is 45; after it blanks, tabs and line feeds are skipped up to the comma.
  // "6\n7" is 67; "8" follows the blank; the empty line is 0.
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], 45);
  EXPECT_EQ(v[4], 67);
  EXPECT_EQ(v[5], 8);
  // Only the final CR LF is left here. An empty line still counts as a value, so 0 is stored and
  // the flag stays down, unlike a read at the end of the file.
  int32_t empty = -1;
  read_number_field(p, h, empty);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(p.io_error, 0);
  EXPECT_TRUE(at_end_of_file(p, h));
}

TEST_F(LineFormat, GarbledNumbersReadAsTheirLeadingNumberHeldInRange) {
  open_with("abc\r\n12x4\r\n+7\r\n99999\r\n-99999\r\n--5\r\n3000000000\r\n-99999999999999\r\n");
  // The type of the target sets the range: 99999 is held at 32767 in an int16_t, while the int32_t
  // reads below hold 3000000000 at 2147483647. In "--5" no digit follows the first sign, so the
  // value is 0.
  int16_t s[6] = {-1, -1, -1, -1, -1, -1};
  for (auto& x : s) read_number_field(p, h, x);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 12);
  EXPECT_EQ(s[2], 7);
  EXPECT_EQ(s[3], INT16_MAX);
  EXPECT_EQ(s[4], INT16_MIN);
  EXPECT_EQ(s[5], 0);
  int32_t big = 0, small = 0;
  read_number_field(p, h, big);
  read_number_field(p, h, small);
  EXPECT_EQ(big, INT32_MAX);
  EXPECT_EQ(small, INT32_MIN);
  EXPECT_EQ(p.io_error, 0);
}

TEST_F(LineFormat, TextFields) {
  // After the closing quote of "a, b" the blank and the comma are taken too, so the next read
  // starts at " next" and skips its blank.
  open_with("  C:\\DATEN\\\r\n\"a, b\" , next\r\na b ,c\r\nx\ty\n z\r\n\"open");
  Bytes t[6];
  for (auto& x : t) read_text_field(p, h, x);
  EXPECT_EQ(t[0], "C:\\DATEN\\");  // leading blanks skipped
  EXPECT_EQ(t[1], "a, b");         // quoted: up to the closing quote
  EXPECT_EQ(t[2], "next");
  EXPECT_EQ(t[3], "a b ");  // inner and trailing blanks kept
  EXPECT_EQ(t[4], "c");
  EXPECT_EQ(t[5], "xy z");  // tab and line feed dropped
  Bytes last;
  read_text_field(p, h, last);
  EXPECT_EQ(last, "open");  // a quote the file never closes ends with the file
  EXPECT_EQ(p.io_error, 0);
}

// Every rule keeps the first 255 bytes of a value and reads past the rest,
// so the next value is where it always is.
TEST_F(LineFormat, OnlyTheFirstBytesOfALongValueAreKept) {
  const std::string long_text(100'000, 'a');
  const std::string kept(kKeptValueBytes, 'a');
  // The first number field is 300 sevens and an x, ended by a blank. The 300 tabs and the CR LF
  // behind it must go with it, or the next read would not start at " 42 ".
  open_with(long_text + "\r\n" + long_text + ",rest\r\n\"" + long_text + "\" ,next\r\n" +
            std::string(300, '7') + "x " + std::string(300, '\t') + "\r\n 42 \r\n" +
            std::string(70'000, ' ') + "7 \r\n");
  Bytes whole, field, rest, quoted, next;
  read_whole_line(p, h, whole);
  read_text_field(p, h, field);
  read_text_field(p, h, rest);
  read_text_field(p, h, quoted);
  read_text_field(p, h, next);
  int32_t big = 0, after = 0, far = 0;
  read_number_field(p, h, big);
  read_number_field(p, h, after);
  read_number_field(p, h, far);
  EXPECT_EQ(whole, kept);
  EXPECT_EQ(field, kept);
  EXPECT_EQ(rest, "rest");
  EXPECT_EQ(quoted, kept);
  EXPECT_EQ(next, "next");
  EXPECT_EQ(big, INT32_MAX);  // 255 sevens are beyond the range all the same
  EXPECT_EQ(after, 42);
  EXPECT_EQ(far, 7);  // after 70,000 leading blanks
  EXPECT_EQ(p.io_error, 0);
  EXPECT_TRUE(at_end_of_file(p, h));
}

TEST_F(LineFormat, CtrlZEndsTheFile) {
  // The literal is split because b is a hex digit: written together, \x1ab would be read as one
  // escape.
  open_with(
      "a\r\n 5 \r\n\x1a"
      "b\r\n");
  Bytes line;
  int32_t n = 0;
  read_whole_line(p, h, line);
  EXPECT_FALSE(at_end_of_file(p, h));
  read_number_field(p, h, n);
  EXPECT_EQ(line, "a");
  EXPECT_EQ(n, 5);
  EXPECT_TRUE(at_end_of_file(p, h));
  EXPECT_EQ(p.io_error, 0);
  // Ctrl-Z counts as the end although bytes follow it: the read leaves "a" in place and raises the
  // flag.
  read_whole_line(p, h, line);
  EXPECT_EQ(line, "a");
  EXPECT_EQ(p.io_error, 1);
}

TEST_F(LineFormat, ReadsAtTheEndTakeNothingAndRaiseTheFlag) {
  // No bytes at all, only the end mark, and only blanks: a field read skips the blanks, finds
  // nothing behind them and fails like the others.
  for (std::string_view bytes :
       {std::string_view(""), std::string_view("\x1a"), std::string_view("   ")}) {
    open_with(bytes);
    Bytes field = "kept", line = "kept";
    int16_t small = 3;
    int32_t big = 4;
    read_text_field(p, h, field);
    EXPECT_EQ(p.io_error, 1);
    // Cleared between reads so that each one has to raise the flag itself.
    p.io_error = 0;
    read_number_field(p, h, small);
    EXPECT_EQ(p.io_error, 1);
    p.io_error = 0;
    read_number_field(p, h, big);
    EXPECT_EQ(p.io_error, 1);
    EXPECT_EQ(field, "kept");
    EXPECT_EQ(small, 3);
    EXPECT_EQ(big, 4);
    if (bytes != "   ") {  // blanks are a whole line's content
      p.io_error = 0;
      read_whole_line(p, h, line);
      EXPECT_EQ(p.io_error, 1);
      EXPECT_EQ(line, "kept");
    }
    // The next round writes IN.TXT anew and opens it again into h.
    close_all_files(p);
  }
}

TEST_F(LineFormat, WholeLineTakesCrWithoutLineFeedAndKeepsLoneLineFeeds) {
  // The lone CR ends "a" without costing the b behind it; the lone line feed stays inside the
  // second line, which ends at CR LF.
  open_with("a\rb\nc\r\n");
  Bytes x, y;
  read_whole_line(p, h, x);
  read_whole_line(p, h, y);
  EXPECT_EQ(x, "a");
  EXPECT_EQ(y, "b\nc");
  EXPECT_TRUE(at_end_of_file(p, h));
}

TEST_F(LineFormat, FileOperationsRaiseTheFlagAndHaveNoEffect) {
  EXPECT_FALSE(open_for_reading(p, "MISSING.TXT", h));
  // A failed open leaves the handle as it was.
  EXPECT_EQ(h, -1);
  EXPECT_EQ(p.io_error, 1);
  p.io_error = 0;
  EXPECT_FALSE(open_for_writing(p, "NODIR\\X.TXT", h));
  EXPECT_EQ(p.io_error, 1);

  test::write_file(host("OLD.TXT"), "old\r\n");
  p.io_error = 0;
  // With the disk refusing writes, opening still succeeds and the failure is reported by the close
  // at the latest. The old content must survive, so opening for writing may not empty the existing
  // file.
  plat.disk_write_errno = ENOSPC;
  ASSERT_TRUE(open_for_writing(p, "OLD.TXT", h));
  write_text_line(p, h, "new");
  EXPECT_FALSE(close_all_files(p));
  EXPECT_EQ(p.io_error, 1);
  EXPECT_EQ(test::read_file(host("OLD.TXT")), "old\r\n");
}

}  // namespace
}  // namespace tb
