#include "platform/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace tb {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

template <size_t N>
std::string bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

// Bytes a printout really holds: code page 437, control codes, escape
// sequences, a NUL, CR LF and a form feed.
const std::string kJob =
    bytes("\x1b@\x0e Kassenabrechnung \x84\x94\x81\xe1\r\n\0\xff\x1b(s10H\x0c");

TEST(PrinterDestination, DefaultDestinationAppendsToLpt1PrnInTheStartDirectory) {
  TempDir dir;
  write_file(dir.path + "/LPT1.PRN", "earlier printout\x0c");
  EXPECT_EQ(deliver_print_job("", dir.path, kJob), 0);
  EXPECT_EQ(deliver_print_job("", dir.path, "second"), 0);
  EXPECT_EQ(read_file(dir.path + "/LPT1.PRN"), "earlier printout\x0c" + kJob + "second");
}

TEST(PrinterDestination, DefaultDestinationIsCreatedWhenMissing) {
  TempDir dir;
  EXPECT_EQ(deliver_print_job("", dir.path, kJob), 0);
  EXPECT_EQ(read_file(dir.path + "/LPT1.PRN"), kJob);
}

TEST(PrinterDestination, FileDestinationIsAppendedToAndRelativeToTheStartDirectory) {
  TempDir dir;
  test::make_dirs(dir.path + "/out");
  EXPECT_EQ(deliver_print_job(dir.path + "/out/abs.prn", "/nonexistent", "A"), 0);
  EXPECT_EQ(deliver_print_job(dir.path + "/out/abs.prn", "/nonexistent", kJob), 0);
  EXPECT_EQ(read_file(dir.path + "/out/abs.prn"), "A" + kJob);
  EXPECT_EQ(deliver_print_job("out/rel.prn", dir.path, kJob), 0);
  EXPECT_EQ(read_file(dir.path + "/out/rel.prn"), kJob);
  EXPECT_FALSE(test::file_exists(dir.path + "/LPT1.PRN"));
}

TEST(PrinterDestination, CommandDestinationGetsEachJobOnItsStandardInput) {
  TempDir dir;
  std::string out = dir.path + "/spooled";
  EXPECT_EQ(deliver_print_job("|cat >> '" + out + "'", dir.path, kJob), 0);
  EXPECT_EQ(deliver_print_job("|cat >> '" + out + "'", dir.path, "next"), 0);
  EXPECT_EQ(read_file(out), kJob + "next");
}

TEST(PrinterDestination, CommandOutputDoesNotReachTheTerminal) {
  // A spooler that reports its job number must not write into the screen.
  TempDir dir;
  testing::internal::CaptureStdout();
  EXPECT_EQ(deliver_print_job("|cat; echo request id is 42", dir.path, kJob), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PrinterDestination, DestinationThatCannotBeOpenedIsError24) {
  TempDir dir;
  test::make_dirs(dir.path + "/adir");
  EXPECT_EQ(deliver_print_job(dir.path + "/missing/dir/out.prn", dir.path, kJob), 24);
  EXPECT_EQ(deliver_print_job(dir.path + "/adir", dir.path, kJob), 24);  // a directory
  EXPECT_EQ(deliver_print_job("", dir.path + "/missing", kJob), 24);
  EXPECT_EQ(deliver_print_job("|", dir.path, kJob), 24);  // no command at all
  // A spooler that is not installed, or a file that cannot be run.
  EXPECT_EQ(deliver_print_job("|no-such-printer-command-tb", dir.path, kJob), 24);
  EXPECT_EQ(deliver_print_job("|'" + dir.path + "/adir'", dir.path, kJob), 24);
}

TEST(PrinterDestination, FailedCommandOrFailedWriteIsError57) {
  TempDir dir;
  EXPECT_EQ(deliver_print_job("|cat > /dev/null; exit 3", dir.path, kJob), 57);
  // A command that reads nothing and exits: the write fails (without killing
  // the program through SIGPIPE) once the pipe buffer is full.
  EXPECT_EQ(deliver_print_job("|exec 0<&-; exit 0", dir.path, std::string(1 << 20, 'x')), 57);
  EXPECT_EQ(deliver_print_job("/dev/full", dir.path, kJob), 57);
}

}  // namespace
}  // namespace tb
