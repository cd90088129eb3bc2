// The month files of --check, --export and --print as the shell names them:
// from any number of folders, hidden ones among them, by the thousand from
// one folder; anything that is no regular file refused at once; names that
// hold escape sequences shown, never sent to the terminal; a signal ends a
// command with 128 + the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"
#include "process.h"

namespace tb::test {
namespace {

const std::vector<std::vector<std::string>> kReadingCommands = {
    {"--check"}, {"--export", "csv"}, {"--export", "journal"}, {"--print", "-o", "out.prn"}};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Two years of months (2025 and 2026), each in a folder of its own: 24
// folders, more than the drive letters, hidden (".m01") or not ("m01").
struct TwoYears {
  TempDir tmp;
  std::vector<std::string> files(bool hidden) const {
    std::vector<std::string> out;
    for (int k = 0; k < 24; ++k) {
      const std::string folder =
          (hidden ? "." : "") + std::string("m") + std::to_string(k / 10) + std::to_string(k % 10);
      out.push_back(folder + "/" + year_2026()[k % 12].file);
    }
    return out;
  }
  TwoYears() {
    const std::vector<YearMonth> year = year_2026();
    for (bool hidden : {true, false}) {
      const std::vector<std::string> names = files(hidden);
      for (int k = 0; k < 24; ++k) {
        make_dirs(tmp.path + "/" + names[k].substr(0, names[k].find('/')));
        const std::string bytes = year[k % 12].bytes();
        write_file(tmp.path + "/" + names[k],
                   k < 12 ? replaced_all(bytes, "2026\r\n", "2025\r\n") : bytes);
      }
    }
  }
};

TEST(CommandFiles, MonthsFromTwentyFourHiddenFoldersAreReadAsFromAnyOthers) {
  TwoYears two;
  for (const std::vector<std::string>& command : kReadingCommands) {
    SCOPED_TRACE(command[0] + (command.size() > 1 ? " " + command[1] : ""));
    const CommandResult plain = run_tarumbello(with(command, two.files(false)), two.tmp.path);
    const std::string plain_printed =
        file_exists(two.tmp.path + "/out.prn") ? read_file(two.tmp.path + "/out.prn") : "";
    std::remove((two.tmp.path + "/out.prn").c_str());
    const CommandResult hidden = run_tarumbello(with(command, two.files(true)), two.tmp.path);
    EXPECT_EQ(hidden.err, plain.err);
    EXPECT_EQ(hidden.status, plain.status) << hidden.err;
    // The check names a month given twice by its folder.
    EXPECT_EQ(replaced_all(hidden.out, " .m", " m"), plain.out);
    EXPECT_EQ(hidden.err.find("Laufwerk"), std::string::npos) << hidden.err;
    if (command[0] == "--print") {
      EXPECT_EQ(hidden.status, 0) << hidden.err;
      EXPECT_EQ(read_file(two.tmp.path + "/out.prn"), plain_printed);
      EXPECT_FALSE(plain_printed.empty());
      std::remove((two.tmp.path + "/out.prn").c_str());
    } else {
      EXPECT_FALSE(hidden.out.empty());
    }
  }
}

// A FIFO that nobody writes, a device, standard input from a pipe: no month
// file; each command says so at once, and none of them waits on it.
TEST(CommandFiles, AFifoADeviceOrAPipeIsRefusedAtOnceAsNoRegularFile) {
  TempDir tmp;
  ASSERT_EQ(mkfifo((tmp.path + "/FIFO.TRM").c_str(), 0600), 0);
  write_file(tmp.path + "/MAI26.TRM", year_2026()[4].bytes());
  for (const std::vector<std::string>& command : kReadingCommands) {
    SCOPED_TRACE(command[0] + (command.size() > 1 ? " " + command[1] : ""));
    const bool print = command[0] == "--print";
    const bool check = command[0] == "--check";
    for (const std::string& file : {std::string("FIFO.TRM"), std::string("/dev/zero")}) {
      Running run(with(with({TARUMBELLO_BINARY}, command), {"MAI26.TRM", file}), tmp.path);
      const Finished f = run.wait(20);
      EXPECT_EQ(f.status, check ? 2 : 1);
      EXPECT_EQ(f.err, print ? "tarumbello: \"" + file +
                                   "\" ist keine reguläre Datei\ntarumbello: nichts gedruckt\n"
                             : "tarumbello: " + file + ": ist keine reguläre Datei\n");
      EXPECT_EQ(f.out, "");
    }
    // yes(1) would write into the pipe for ever: a reader that took it for
    // a month file would never end.
    std::string line = "yes | exec \"$0\"";
    for (const std::string& a : command) line += " " + a;
    Running piped({"sh", "-c", line + " /dev/stdin", TARUMBELLO_BINARY}, tmp.path);
    const Finished f = piped.wait(20);
    EXPECT_EQ(f.status, check ? 2 : 1);
    EXPECT_NE(
        f.err.find("/dev/stdin" + std::string(print ? "\" " : ": ") + "ist keine reguläre Datei"),
        std::string::npos)
        << f.err;
    EXPECT_FALSE(file_exists(tmp.path + "/out.prn"));
  }
}

// A command that waits (a printer that does not answer, a printer job that
// has not ended) ends on SIGINT, SIGTERM and SIGHUP with 128 + the signal.
TEST(CommandFiles, ASignalEndsAWaitingCommandWith128PlusTheSignal) {
  TempDir tmp;
  write_file(tmp.path + "/MAI26.TRM", year_2026()[4].bytes());
  ASSERT_EQ(mkfifo((tmp.path + "/drucker").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((tmp.path + "/auftrag").c_str(), 0600), 0);
  // The job's writer: open, and never writing or closing while the test runs.
  const int job_writer = ::open((tmp.path + "/auftrag").c_str(), O_RDWR);
  ASSERT_GE(job_writer, 0);
  // The signal comes once the command waits: --print with its own handler
  // for it in place, --pdf as the PDF maker it hands the job to, reading.
  const struct {
    const char* what;
    std::vector<std::string> argv;
    const char* waiting_as;
    bool handles_signals;
  } commands[] = {
      {"--print to a FIFO that nobody reads",
       {TARUMBELLO_BINARY, "--print", "-o", "drucker", "MAI26.TRM"},
       "tarumbello",
       true},
      {"--pdf of a job that does not end",
       {"sh", "-c", "exec \"$0\" --pdf < auftrag > out.pdf", TARUMBELLO_BINARY},
       "tarumbello-pdf",
       false},
  };
  for (const auto& c : commands) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(sig));
      Running run(c.argv, tmp.path, {"TARUMBELLO_PRINTER="});
      ASSERT_TRUE(runs_as(run.pid(), c.waiting_as, c.handles_signals ? sig : 0));
      ASSERT_EQ(::kill(run.pid(), sig), 0);
      const Finished f = run.wait(20);
      EXPECT_EQ(f.status, 128 + sig) << f.err;
      EXPECT_EQ(f.err.find("Systemfehler"), std::string::npos) << f.err;
    }
  }
  ::close(job_writer);
}

// --pdf with standard input closed, or a folder as its input, is no empty
// printer job: status 1 with the reason, and no PDF.
TEST(CommandFiles, PdfWithStandardInputClosedOrUnreadableFailsWithTheReason) {
  TempDir tmp;
  const struct {
    const char* line;
    const char* said;
  } cases[] = {
      {"exec \"$0\" --pdf <&- > out.pdf",
       "tarumbello: Druckauftrag nicht lesbar: nicht geöffnet\n"},
      {"exec \"$0\" --pdf < / > out.pdf",
       "tarumbello: Druckauftrag nicht lesbar: ist ein Ordner\n"},
      {"exec \"$0\"-pdf <&- > out.pdf",
       "tarumbello-pdf: Druckauftrag nicht lesbar: nicht geöffnet\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Finished f = run_process({"sh", "-c", c.line, TARUMBELLO_BINARY}, "", tmp.path);
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.err, c.said);
    EXPECT_EQ(read_file(tmp.path + "/out.pdf"), "");
  }
}

// Bytes that a terminal would act on: anything below a blank but the line
// end (and the carriage return of CSV's line ends), DEL and C1.
std::string controls_in(const std::string& text, bool crlf) {
  std::string found;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool line_end =
        c == '\n' || (crlf && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    const bool c1 = c == 0xc2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) < 0xa0;
    if ((c < 0x20 && !line_end) || c == 0x7f || c1) found += std::to_string(c) + " ";
  }
  return found;
}

// Names planted in a shared folder that would set the terminal's title and
// clear it: every command shows them with their control characters visible
// (\x1b), on standard error and standard output alike.
TEST(CommandFiles, NamesWithEscapeSequencesNeverReachTheTerminal) {
  TempDir tmp;
  const std::string evil =
      "\x1b]0;PWNED\x07\x1b[2J\x9b"
      "1m\xc2\x9b"
      "2J";
  const std::string evil_month = evil + ".TRM";
  write_file(tmp.path + "/MAI26.TRM", year_2026()[4].bytes());
  make_dirs(tmp.path + "/kopie" + evil);
  write_file(tmp.path + "/kopie" + evil + "/MAI26.TRM", year_2026()[4].bytes());
  const std::vector<std::vector<std::string>> calls = {
      // A month twice, the other one in the planted folder: the report names it.
      {"--check", "kopie" + evil + "/MAI26.TRM", "MAI26.TRM"},
      {"--check", "MAI26.TRM", evil_month},
      {"--export", "csv", "MAI26.TRM", evil_month},
      {"--export", "journal", "MAI26.TRM", "kopie" + evil + "/MAI26.TRM"},
      {"--export", "journal", evil_month},
      {"--print", evil_month},
      {"--print", "-o", "fehlt" + evil + "/x.pdf", "MAI26.TRM"},
      {"--log", "fehlt" + evil + "/" + evil_month},
      {"--" + evil},
      {evil},
      {"--info", "kopie" + evil},
  };
  for (const std::vector<std::string>& call : calls) {
    SCOPED_TRACE(replaced_all(call[0] + " " + call.back(), "\x1b", "ESC"));
    const CommandResult r = run_tarumbello(call, tmp.path, {"TARUMBELLO_PRINTER="});
    EXPECT_EQ(r.status != 0, call[0] != "--info");
    EXPECT_EQ(controls_in(r.err, false), "") << r.err;
    EXPECT_EQ(controls_in(r.out, call.size() > 1 && call[1] == "csv"), "") << r.out;
    EXPECT_NE((r.err + r.out).find("\\x1b]0;PWNED\\x07\\x1b[2J\\x9b1m\\xc2\\x9b2J"),
              std::string::npos)
        << r.err << r.out;
  }
}

// Ten thousand month files of one folder, named one by one: each is read
// once, and the folder is read once, not once for each file (the time of
// such runs is measured in bench/command_scale_bench.cpp).
TEST(CommandFiles, TenThousandFilesOfOneFolderAreAllRead) {
  TempDir tmp;
  const std::string month = year_2026()[4].bytes();
  std::vector<std::string> names;
  for (int i = 0; i < 10'000; ++i) {
    names.push_back("M" + std::to_string(10'000 + i).substr(1) + ".TRM");
    write_file(tmp.path + "/" + names.back(), month);
  }
  const CommandResult csv = run_tarumbello(with({"--export", "csv"}, names), tmp.path);
  EXPECT_EQ(csv.status, 0) << csv.err.substr(0, 500);
  const size_t rows_per_month = 1 + year_2026()[4].bookings.size();
  size_t lines = 0;
  for (char c : csv.out) lines += c == '\n';
  EXPECT_EQ(lines, 1 + 10'000 * rows_per_month);
  const CommandResult check = run_tarumbello(with({"--check"}, names), tmp.path);
  EXPECT_EQ(check.status, 1);  // the same month ten thousand times
  EXPECT_EQ(check.err, "");
  EXPECT_NE(check.out.find("Monat doppelt, auch in M9998.TRM"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
