#include "platform/printer/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "harness.h"
#include "platform/error.h"
#include "process.h"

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

// The bytes of a job alone to a destination, the other settings at their
// defaults: the error number.
int deliver_bytes(const std::string& destination, const std::string& start_dir,
                  std::string_view job) {
  PrinterSettings s;
  s.destination = destination;
  s.start_dir = start_dir;
  return deliver_print_job(s, PrintJob{Bytes(job), "", "", {}}).error;
}

TEST(PrinterDestination, DefaultDestinationAppendsToLpt1PrnInTheStartDirectory) {
  TempDir dir;
  write_file(dir.path + "/LPT1.PRN", "earlier printout\x0c");
  EXPECT_EQ(deliver_bytes("", dir.path, kJob), 0);
  EXPECT_EQ(deliver_bytes("", dir.path, "second"), 0);
  EXPECT_EQ(read_file(dir.path + "/LPT1.PRN"), "earlier printout\x0c" + kJob + "second");
}

TEST(PrinterDestination, DefaultDestinationIsCreatedWhenMissing) {
  TempDir dir;
  EXPECT_EQ(deliver_bytes("", dir.path, kJob), 0);
  EXPECT_EQ(read_file(dir.path + "/LPT1.PRN"), kJob);
}

TEST(PrinterDestination, FileDestinationIsAppendedToAndRelativeToTheStartDirectory) {
  TempDir dir;
  test::make_dirs(dir.path + "/out");
  EXPECT_EQ(deliver_bytes(dir.path + "/out/abs.prn", "/nonexistent", "A"), 0);
  EXPECT_EQ(deliver_bytes(dir.path + "/out/abs.prn", "/nonexistent", kJob), 0);
  EXPECT_EQ(read_file(dir.path + "/out/abs.prn"), "A" + kJob);
  EXPECT_EQ(deliver_bytes("out/rel.prn", dir.path, kJob), 0);
  EXPECT_EQ(read_file(dir.path + "/out/rel.prn"), kJob);
  EXPECT_FALSE(test::file_exists(dir.path + "/LPT1.PRN"));
}

TEST(PrinterDestination, CommandDestinationGetsEachJobOnItsStandardInput) {
  TempDir dir;
  std::string out = dir.path + "/spooled";
  EXPECT_EQ(deliver_bytes("|cat >> '" + out + "'", dir.path, kJob), 0);
  EXPECT_EQ(deliver_bytes("|cat >> '" + out + "'", dir.path, "next"), 0);
  EXPECT_EQ(read_file(out), kJob + "next");
}

TEST(PrinterDestination, CommandOutputDoesNotReachTheTerminal) {
  // A spooler that reports its job number must not write into the screen.
  TempDir dir;
  testing::internal::CaptureStdout();
  EXPECT_EQ(deliver_bytes("|cat; echo request id is 42", dir.path, kJob), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PrinterDestination, DestinationThatCannotBeOpenedIsError24) {
  TempDir dir;
  test::make_dirs(dir.path + "/adir");
  EXPECT_EQ(deliver_bytes(dir.path + "/missing/dir/out.prn", dir.path, kJob), kDeviceTimeout);
  EXPECT_EQ(deliver_bytes(dir.path + "/adir", dir.path, kJob), kDeviceTimeout);  // a directory
  EXPECT_EQ(deliver_bytes("", dir.path + "/missing", kJob), kDeviceTimeout);
  EXPECT_EQ(deliver_bytes("|", dir.path, kJob), kDeviceTimeout);  // no command at all
  // A spooler that is not installed, or a file that cannot be run.
  EXPECT_EQ(deliver_bytes("|no-such-printer-command-tb", dir.path, kJob), kDeviceTimeout);
  EXPECT_EQ(deliver_bytes("|'" + dir.path + "/adir'", dir.path, kJob), kDeviceTimeout);
}

TEST(PrinterDestination, FailedCommandOrFailedWriteIsError57) {
  TempDir dir;
  EXPECT_EQ(deliver_bytes("|cat > /dev/null; exit 3", dir.path, kJob), 57);
  // A command that reads nothing and exits: the write fails (without killing
  // the program through SIGPIPE) once the pipe buffer is full.
  EXPECT_EQ(deliver_bytes("|exec 0<&-; exit 0", dir.path, std::string(1 << 20, 'x')), 57);
  EXPECT_EQ(deliver_bytes("/dev/full", dir.path, kJob), kDeviceIoError);
}

// What the delivery is given: an answer time that a loaded machine (the PDF
// maker of the sanitizer build starting up, say) never runs out of; the tests
// of a destination that does not answer, or of one that answers late, give
// it a short one, so that they take a moment, not the real 30 seconds.
class Delivery : public ::testing::Test {
 protected:
  test::TempDir dir;
  PrinterSettings settings;
  PrintJob job{kJob, "MAI26", "Kassenabrechnung Mai 2026, Kiosk", {}};

  void SetUp() override {
    settings.start_dir = dir.path;
    settings.pdf_renderer = TARUMBELLO_PDF_BINARY;
    settings.answer_timeout = std::chrono::seconds(20);
  }
  PrintResult deliver(const std::string& destination) {
    settings.destination = destination;
    return deliver_print_job(settings, job);
  }
  std::string here(const std::string& name) const { return dir.path + "/" + name; }
};

TEST_F(Delivery, APrinterAnswersWithinThirtySeconds) {
  EXPECT_EQ(PrinterSettings{}.answer_timeout, std::chrono::seconds(30));
}

TEST_F(Delivery, AFifoThatNobodyReadsIsAPrinterThatDoesNotAnswer) {
  settings.answer_timeout = std::chrono::milliseconds(300);
  const std::string fifo = here("lpt1");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto start = std::chrono::steady_clock::now();
  PrintResult r = deliver(fifo);
  EXPECT_GE(std::chrono::steady_clock::now() - start, settings.answer_timeout);
  EXPECT_EQ(r.error, kDeviceTimeout);
  EXPECT_EQ(r.cause,
            "Drucker \"" + fifo + "\" nimmt den Auftrag nicht an (keine Antwort in 300 ms)");
  // A reader that comes within the time gets the whole job.
  settings.answer_timeout = std::chrono::seconds(20);
  test::Running reader({"sh", "-c", "sleep 0.2; cat lpt1 > got"}, dir.path);
  EXPECT_EQ(deliver(fifo).error, 0);
  EXPECT_EQ(reader.wait().status, 0);
  EXPECT_EQ(read_file(here("got")), kJob);
}

TEST_F(Delivery, ACommandThatDoesNotTakeTheJobIsEndedWithAllItStarted) {
  const struct {
    const char* what;
    const char* command;
  } cases[] = {
      {"reads nothing, never ends", "sleep 100000 & echo $! > started; wait"},
      {"reads a part, then never ends",
       "dd bs=1 count=10 > /dev/null 2>&1; sleep 100000 & echo $! > started; wait"},
  };
  // Long enough for a loaded machine to start the shell and note the pid.
  settings.answer_timeout = std::chrono::seconds(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(here("started"));
    settings.start_dir = dir.path;
    PrintResult r = deliver("|cd '" + dir.path + "'; " + c.command);
    EXPECT_EQ(r.error, kDeviceTimeout);
    EXPECT_NE(r.cause.find("nimmt den Auftrag nicht an (keine Antwort in "), std::string::npos)
        << r.cause;
    ASSERT_TRUE(test::wait_for_file(here("started")));
    const pid_t started = std::stoi(read_file(here("started")));
    EXPECT_TRUE(test::process_gone(started));
  }
}

// A spooler that has the whole job but takes its time to send it on (ssh
// over a slow line) has answered: its end is waited for, however long it
// takes, and only a signal ends the wait.
TEST_F(Delivery, ACommandThatHasTakenTheWholeJobMayTakeLongToEnd) {
  // An answer time a loaded machine's shell reaches its cat within.
  settings.answer_timeout = std::chrono::seconds(1);
  const auto start = std::chrono::steady_clock::now();
  PrintResult r = deliver("|cat > '" + here("got.prn") + "'; sleep 2");
  EXPECT_EQ(r.error, 0) << r.cause;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(read_file(here("got.prn")), kJob);

  // Taken whole, then never ended: the wait goes on past the answer time
  // until a signal comes.
  const auto again = std::chrono::steady_clock::now();
  settings.end_signal = [&] {
    const bool waited = std::chrono::steady_clock::now() - again > 4 * settings.answer_timeout;
    return waited && read_file(here("started")).ends_with("\n") ? SIGTERM : 0;
  };
  r = deliver("|cd '" + dir.path + "'; cat > /dev/null; sleep 100000 & echo $! > started; wait");
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.error, 0) << r.cause;
  EXPECT_TRUE(test::process_gone(std::stoi(read_file(here("started")))));
}

TEST_F(Delivery, ACommandThatKeepsReadingIsGivenTheTimeItNeeds) {
  // Forty lines, one each 50 ms: two seconds in all, longer than the answer
  // time, but it never stops taking the job.
  settings.answer_timeout = std::chrono::seconds(1);
  job.bytes.clear();
  for (int i = 0; i < 40; ++i) job.bytes += "line\r\n";
  EXPECT_EQ(deliver("|while read -r line; do sleep 0.05; done").error, 0);
}

TEST_F(Delivery, AJobNotDeliveredCompletelyIsError57) {
  const struct {
    const char* what;
    std::string destination;
    std::string cause;
  } cases[] = {
      {"disk full", "/dev/full",
       "Drucker \"/dev/full\": Schreibfehler: kein Platz mehr auf dem Datenträger"},
      {"a command that reads nothing", "|exit 0",
       "Druckbefehl \"exit 0\" hat den Auftrag nicht ganz gelesen"},
      {"a command that reads a part", "|head -c 10 > /dev/null",
       "Druckbefehl \"head -c 10 > /dev/null\" hat den Auftrag nicht ganz gelesen"},
      {"a command that fails", "|cat > /dev/null; echo kaputt >&2; exit 3",
       "Druckbefehl \"cat > /dev/null; echo kaputt >&2; exit 3\" (Status 3)\nkaputt"},
      {"a command that is killed", "|cat > /dev/null; kill -9 $$",
       "Druckbefehl \"cat > /dev/null; kill -9 $$\" durch Signal 9 beendet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrintResult r = deliver(c.destination);
    EXPECT_EQ(r.error, kDeviceIoError);
    EXPECT_EQ(r.cause, c.cause);
    EXPECT_EQ(r.signal, 0);
  }
}

TEST_F(Delivery, CausesNameTheDestinationAndTheReason) {
  EXPECT_EQ(deliver(here("no/dir/x.prn")).cause,
            "Drucker \"" + here("no/dir/x.prn") +
                "\" nicht zu öffnen: Datei oder Ordner nicht vorhanden");
  EXPECT_EQ(deliver("|no-such-printer-command-tb").cause,
            "Druckbefehl \"no-such-printer-command-tb\" nicht gefunden oder nicht ausführbar\n"
            "sh: 1: no-such-printer-command-tb: not found");
  EXPECT_EQ(deliver("|  ").cause, "kein Druckbefehl hinter \"|\"");
}

// What a failing command wrote on its standard error follows the reason: its
// last five lines that hold anything, however much it wrote before them, and
// however much it writes before it reads the job. A command that does its
// work says nothing.
TEST_F(Delivery, AFailedCommandsLastLinesOfStandardErrorFollowTheReason) {
  const std::string chatty =
      "|head -c 300000 /dev/zero | tr '\\0' x >&2; echo >&2; "
      "for i in 1 2 3 4 5 6 7; do echo \"lp: Zeile $i\" >&2; echo >&2; done; "
      "printf '  \\r\\nlp: Error - No default destination\\r\\n' >&2; cat > /dev/null; exit 1";
  PrintResult r = deliver(chatty);
  EXPECT_EQ(r.error, kDeviceIoError);
  EXPECT_EQ(r.cause, "Druckbefehl \"" + chatty.substr(1) +
                         "\" (Status 1)\n"
                         "lp: Zeile 4\nlp: Zeile 5\nlp: Zeile 6\nlp: Zeile 7\n"
                         "lp: Error - No default destination");
  // One that does not take the job says its last words too (the wait long
  // enough for a loaded machine to start the shell that says them).
  settings.answer_timeout = std::chrono::seconds(2);
  r = deliver("|echo wartet auf Papier >&2; exec sleep 100000");
  EXPECT_EQ(r.error, kDeviceTimeout);
  EXPECT_TRUE(r.cause.ends_with("(keine Antwort in 2 s)\nwartet auf Papier")) << r.cause;
  settings.answer_timeout = std::chrono::seconds(20);
  r = deliver("|cat > /dev/null; echo alles gut >&2");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.cause, "");
}

// The program's own folder comes first on a command's PATH, so that
// "tarumbello --pdf | lp" finds this program where it is not installed; the
// rest of the PATH stays as it was.
TEST_F(Delivery, ACommandFindsTheProgramInItsOwnFolderFirst) {
  test::make_dirs(here("bin"));
  write_file(here("bin/tarumbello"),
             "#!/bin/sh\ncat > '" + here("got") + "'\necho \"$@\" > '" + here("args") + "'\n");
  ::chmod(here("bin/tarumbello").c_str(), 0755);
  settings.program_dir = here("bin");
  EXPECT_EQ(deliver("|tarumbello --pdf | cat > /dev/null").error, 0);
  EXPECT_EQ(read_file(here("got")), kJob);
  EXPECT_EQ(read_file(here("args")), "--pdf\n");
  EXPECT_EQ(deliver("|cat > /dev/null; printf %s \"$PATH\" > '" + here("path") + "'").error, 0);
  EXPECT_EQ(read_file(here("path")), here("bin") + ":" + std::getenv("PATH"));
}

TEST_F(Delivery, TheCommandFindsTheTitleOfTheJobInItsEnvironment) {
  EXPECT_EQ(
      deliver("|cat > /dev/null; printf %s \"$TARUMBELLO_TITLE\" > '" + here("title") + "'").error,
      0);
  EXPECT_EQ(read_file(here("title")), job.title);
  job.source = "Quelle: MAI26.TRM, SHA-256 " + std::string(64, '0');
  EXPECT_EQ(deliver("|cat > /dev/null; printf %s \"$TARUMBELLO_SOURCE\" > '" + here("source") + "'")
                .error,
            0);
  EXPECT_EQ(read_file(here("source")), job.source);
}

TEST_F(Delivery, ASignalEndsTheDeliveryAndTheCommand) {
  const auto start = std::chrono::steady_clock::now();
  settings.answer_timeout = std::chrono::seconds(30);
  settings.end_signal = [&] {
    return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200) ? SIGTERM : 0;
  };
  PrintResult r = deliver("|echo $$ > '" + here("pid") + "'; exec sleep 100000");
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ASSERT_TRUE(test::file_exists(here("pid")));
  EXPECT_TRUE(test::process_gone(std::stoi(read_file(here("pid")))));
  // Also while a FIFO waits for its reader; a PDF under way leaves nothing.
  ASSERT_EQ(::mkfifo(here("lpt1").c_str(), 0600), 0);
  EXPECT_EQ(deliver(here("lpt1")).signal, SIGTERM);
  PrinterSettings slow = settings;
  slow.destination = here("out.pdf");
  slow.pdf_renderer = here("slow-renderer");
  write_file(slow.pdf_renderer, "#!/bin/sh\nexec sleep 100000\n");
  ::chmod(slow.pdf_renderer.c_str(), 0755);
  EXPECT_EQ(deliver_print_job(slow, job).signal, SIGTERM);
  EXPECT_EQ(test::names_in(dir.path), (std::set<std::string>{"lpt1", "pid", "slow-renderer"}));
}

TEST_F(Delivery, APdfFileIsReplacedOnlyWhenTheNewOneIsComplete) {
  write_file(here("Kasse.PdF"), "old statement");
  ASSERT_EQ(deliver("Kasse.PdF").error, 0);  // relative to the start folder, any case
  EXPECT_EQ(read_file(here("Kasse.PdF")).substr(0, 5), "%PDF-");
  EXPECT_EQ(test::pdf_info(here("Kasse.PdF"), "Title"), job.title);
  EXPECT_EQ(test::pdf_info(here("Kasse.PdF"), "Subject"), "");  // the job names no source
  EXPECT_NE(test::pdf_text(here("Kasse.PdF")).find("äöüß"), std::string::npos);
  // A renderer that fails leaves the old file as it was and nothing beside it.
  settings.pdf_renderer = "/bin/false";
  PrintResult r = deliver(here("Kasse.PdF"));
  EXPECT_EQ(r.error, kDeviceIoError);
  EXPECT_EQ(r.cause, "tarumbello-pdf für \"" + here("Kasse.PdF") + "\" (Status 1)");
  EXPECT_EQ(read_file(here("Kasse.PdF")).substr(0, 5), "%PDF-");
  EXPECT_EQ(test::names_in(dir.path), std::set<std::string>{"Kasse.PdF"});
}

TEST_F(Delivery, EachJobBecomesANewPdfInAFolderAndNoneIsEverReplaced) {
  test::make_dirs(here("archiv"));
  write_file(here("archiv/MAI26-2.PDF"), "mine");
  for (const char* destination : {"archiv", "archiv/", "archiv"})
    ASSERT_EQ(deliver(destination).error, 0) << destination;
  EXPECT_EQ(test::names_in(here("archiv")),
            (std::set<std::string>{"MAI26-2.PDF", "MAI26-3.PDF", "MAI26-4.PDF", "MAI26.PDF"}));
  EXPECT_EQ(read_file(here("archiv/MAI26-2.PDF")), "mine");
  EXPECT_EQ(test::pdf_info(here("archiv/MAI26-4.PDF"), "Pages"), "1");
  // A job without a name; a renderer that fails leaves no name taken.
  job.name.clear();
  ASSERT_EQ(deliver(here("archiv")).error, 0);
  EXPECT_TRUE(test::file_exists(here("archiv/DRUCK.PDF")));
  settings.pdf_renderer = "/bin/false";
  EXPECT_EQ(deliver(here("archiv")).error, kDeviceIoError);
  EXPECT_EQ(test::names_in(here("archiv")).size(), 5u);
}

// A PDF destination that is a symbolic link: the file it names gets the new
// PDF and keeps its permission bits; the link stays. A new PDF gets what the
// umask leaves of 0666.
TEST_F(Delivery, APdfReplacesTheFileALinkNamesAndKeepsItsPermissionBits) {
  test::make_dirs(here("privat"));
  write_file(here("privat/kasse.pdf"), "old statement");
  ASSERT_EQ(::chmod(here("privat/kasse.pdf").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("privat/kasse.pdf", here("link.pdf").c_str()), 0);
  ASSERT_EQ(deliver("link.pdf").error, 0);
  struct stat st {};
  ASSERT_EQ(::lstat(here("link.pdf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(here("privat/kasse.pdf")).substr(0, 5), "%PDF-");
  ASSERT_EQ(::stat(here("privat/kasse.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(test::names_in(here("privat")), std::set<std::string>{"kasse.pdf"});

  const mode_t umask_before = ::umask(027);
  const int error = deliver("new.pdf").error;
  ::umask(umask_before);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(::stat(here("new.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A link to nothing is not turned into a file.
  ASSERT_EQ(::symlink("privat/gone.pdf", here("dangling.pdf").c_str()), 0);
  EXPECT_EQ(deliver("dangling.pdf").error, kDeviceTimeout);
  EXPECT_FALSE(test::file_exists(here("privat/gone.pdf")));
}

TEST_F(Delivery, APdfThatCannotBeCreatedIsError24) {
  EXPECT_EQ(deliver(here("missing/out.pdf")).error, kDeviceTimeout);
  EXPECT_EQ(deliver(here("missing/")).error, kDeviceTimeout);
  settings.pdf_renderer.clear();
  PrintResult r = deliver(here("out.pdf"));
  EXPECT_EQ(r.error, kDeviceTimeout);
  EXPECT_EQ(r.cause,
            "PDF \"" + here("out.pdf") + "\": das Programm tarumbello-pdf ist nicht installiert");
  settings.pdf_renderer = here("no-such-renderer");
  EXPECT_EQ(deliver(here("out.pdf")).error, kDeviceTimeout);
  EXPECT_EQ(test::names_in(dir.path), std::set<std::string>{});
}

}  // namespace
}  // namespace tb
