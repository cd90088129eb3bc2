// tarumbello --print and --pdf, the real program without a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "harness.h"
#include "process.h"
#include "pty.h"
#include "scenario/month_files.h"

namespace tb {
namespace {

using test::Finished;

// Settings with the given printer type.
std::string settings_of_type(int type) {
  return "\r\n" + test::number_line(1) + test::number_line(type);
}

std::string may_file() {
  return test::month_file(
      "Café am Markt", 7, "Mai", "2026", 12345,
      {{1500, 0, 2, "Kuchen"}, {-890, 4711, 2, "Milch"}, {2000, 0, 5, "Torte"}});
}

class PrintCommand : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string cwd = dir.path + "/kasse";

  void SetUp() override {
    test::make_dirs(cwd);
    test::write_file(here("MAI26.TRM"), may_file());
  }
  std::string here(const std::string& name) const { return cwd + "/" + name; }
  // The program under a shell line that sets limits first ("$0" is the program).
  Finished limited(const std::string& line) {
    return test::run_process({"sh", "-c", line, TARUMBELLO_BINARY}, "", cwd,
                             {"TARUMBELLO_PRINTER=", "TERM="});
  }

  // A copy of the program beside a PDF maker that makes the whole PDF, notes
  // its process id in the file "renderer" and then waits: the PDF's
  // temporary file stays, held by it, until the print is ended.
  std::string program_whose_pdf_waits() {
    const std::string bin = dir.path + "/bin";
    test::make_dirs(bin);
    std::filesystem::copy_file(TARUMBELLO_BINARY, bin + "/tarumbello",
                               std::filesystem::copy_options::overwrite_existing);
    test::write_file(bin + "/tarumbello-pdf", "#!/bin/sh\n'" + std::string(TARUMBELLO_PDF_BINARY) +
                                                  "' \"$@\" || exit 1\necho $$ > '" +
                                                  here("renderer") + "'\nexec sleep 100000\n");
    for (const char* program : {"/tarumbello", "/tarumbello-pdf"})
      EXPECT_EQ(::chmod((bin + program).c_str(), 0755), 0);
    return bin + "/tarumbello";
  }
  // The process id the waiting PDF maker noted, once it has made its PDF.
  std::string renderer_pid() {
    EXPECT_TRUE(test::wait_for_file(here("renderer")));
    std::string pid = test::read_file(here("renderer"));
    while (pid.find('\n') == std::string::npos) pid = test::read_file(here("renderer"));
    return pid;
  }
  // As a temporary file looks that nobody has written to for minutes.
  static void set_mtime_back(const std::string& path) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 10 * 60, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }

  Finished tarumbello(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), TARUMBELLO_BINARY);
    std::vector<std::string> all_env = {"TARUMBELLO_PRINTER=", "TERM="};
    all_env.insert(all_env.end(), env.begin(), env.end());
    return test::run_process(args, "", cwd, all_env);
  }

  // The job menu "3" sends for MAI26.TRM with these settings, from the
  // program on the headless platform.
  std::string job_of_menu_3(const std::string& settings) {
    test::Session s;
    if (!settings.empty()) test::write_file(s.here("TARUM33.INF"), settings);
    test::write_file(s.here("MAI26.TRM"), may_file());
    // Without settings the two start questions come first: colour, Epson.
    s.run(std::string(settings.empty() ? "j1" : "") + "3{Down}{Down}{Enter}");
    EXPECT_EQ(s.plat.jobs.size(), 1u);
    return s.plat.jobs.empty() ? "" : s.plat.jobs[0];
  }
};

TEST_F(PrintCommand, SendsExactlyTheJobOfMenu3ToLpt1) {
  const struct {
    const char* what;
    std::string settings;
    std::vector<std::string> args;
    std::string menu_settings;
  } cases[] = {
      {"no settings: type 1", "", {}, ""},
      {"type of the settings", settings_of_type(2), {}, settings_of_type(2)},
      {"--printer-type overrides",
       settings_of_type(2),
       {"--printer-type", "3"},
       settings_of_type(3)},
      // A settings file may hold any number; the screen prints with it as it is.
      {"a type outside 1 to 3 in the settings", settings_of_type(0), {}, settings_of_type(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(here("LPT1.PRN"));
    std::filesystem::remove(here("TARUM33.INF"));
    if (!c.settings.empty()) test::write_file(here("TARUM33.INF"), c.settings);
    std::vector<std::string> args = {"--print", "MAI26.TRM"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Finished f = tarumbello(args);
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out + f.err, "");
    EXPECT_EQ(test::read_file(here("LPT1.PRN")), job_of_menu_3(c.menu_settings));
  }
}

TEST_F(PrintCommand, FollowsTheDestinationRules) {
  // TARUMBELLO_PRINTER, appended to; -o for this call; a folder from any place.
  ASSERT_EQ(tarumbello({"--print", "MAI26.TRM"}, {"TARUMBELLO_PRINTER=out.prn"}).status, 0);
  ASSERT_EQ(tarumbello({"--print", here("MAI26.TRM")}, {"TARUMBELLO_PRINTER=out.prn"}).status, 0);
  const std::string job = job_of_menu_3("");
  EXPECT_EQ(test::read_file(here("out.prn")), job + job);
  ASSERT_EQ(
      tarumbello({"--print", "-o", "|cat > piped", "MAI26.TRM"}, {"TARUMBELLO_PRINTER=out.prn"})
          .status,
      0);
  EXPECT_EQ(test::read_file(here("piped")), job);
  Finished f = tarumbello({"--print", "MAI26.TRM", "--output", "Mai 2026.pdf"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(test::pdf_info(here("Mai 2026.pdf"), "Title"),
            "Kassenabrechnung Mai 2026, Café am Markt");
  EXPECT_NE(test::pdf_text(here("Mai 2026.pdf")).find("Seite: 7"), std::string::npos);
  EXPECT_FALSE(test::file_exists(here("LPT1.PRN")));
}

// A year archived in one line: each file its own job, a PDF each, named
// after the month file.
TEST_F(PrintCommand, SeveralFilesAreOneJobEach) {
  test::write_file(here("juni 26.trm"),
                   test::month_file("Café am Markt", 8, "Juni", "2026", 0, {}));
  Finished f = tarumbello({"--print", "MAI26.TRM", "juni 26.trm", "-o", "archiv/"});
  EXPECT_NE(f.status, 0);  // the folder does not exist yet: error 24
  EXPECT_NE(f.err.find("\"MAI26.TRM\" nicht gedruckt (Fehler 24): PDF-Ordner"), std::string::npos)
      << f.err;
  EXPECT_NE(f.err.find("die Monatsdateien danach auch nicht"), std::string::npos) << f.err;
  test::make_dirs(here("archiv"));
  f = tarumbello({"--print", "MAI26.TRM", "juni 26.trm", "-o", "archiv/"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(test::pdf_info(here("archiv/MAI26.PDF"), "Title"),
            "Kassenabrechnung Mai 2026, Café am Markt");
  EXPECT_EQ(test::pdf_info(here("archiv/juni 26.PDF"), "Title"),
            "Kassenabrechnung Juni 2026, Café am Markt");
  // Into one PDF file each job would replace the one before.
  f = tarumbello({"--print", "MAI26.TRM", "juni 26.trm", "-o", "jahr.pdf"});
  EXPECT_EQ(f.status, 2);
  EXPECT_NE(f.err.find("-o ORDNER/"), std::string::npos) << f.err;
  EXPECT_FALSE(test::file_exists(here("jahr.pdf")));
  // Appended one after the other, in the order given.
  ASSERT_EQ(tarumbello({"--print", "juni 26.trm", "-o", "juni.prn"}).status, 0);
  ASSERT_EQ(tarumbello({"--print", "MAI26.TRM", "juni 26.trm", "MAI26.TRM"}).status, 0);
  const std::string may = job_of_menu_3("");
  EXPECT_EQ(test::read_file(here("LPT1.PRN")), may + test::read_file(here("juni.prn")) + may);
}

// The README's printing line, with an lp that refuses the job as lp does
// where no queue is set: the print command finds this program in its own
// folder (on no PATH here), lp gets the PDF with its title, and lp's own
// words follow the message.
TEST_F(PrintCommand, TheReadmesPrintLineFindsTheProgramAndKeepsWhatLpSays) {
  test::make_dirs(here("bin"));
  test::write_file(here("bin/lp"),
                   "#!/bin/sh\ncat > lp.pdf\nprintf '%s\\n' \"$@\" > lp.args\n"
                   "echo 'lp: Error - No default destination' >&2\nexit 1\n");
  ASSERT_EQ(::chmod(here("bin/lp").c_str(), 0755), 0);
  const std::string line = "tarumbello --pdf | lp -t \"$TARUMBELLO_TITLE\"";
  Finished f = tarumbello({"--print", "MAI26.TRM"}, {"PATH=" + here("bin") + ":/usr/bin:/bin",
                                                     "TARUMBELLO_PRINTER=|" + line});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, "tarumbello: \"MAI26.TRM\" nicht gedruckt (Fehler 57): Druckbefehl \"" + line +
                       "\" (Status 1)\nlp: Error - No default destination\n");
  EXPECT_EQ(test::pdf_info(here("lp.pdf"), "Title"), "Kassenabrechnung Mai 2026, Café am Markt");
  EXPECT_EQ(test::read_file(here("lp.args")), "-t\nKassenabrechnung Mai 2026, Café am Markt\n");
}

TEST_F(PrintCommand, AFileThatCannotBePrintedStopsAllAndNamesTheReason) {
  std::vector<test::Booking> many(1000, {100, 0, 1, "Einlage"});
  test::write_file(here("VOLL.TRM"), test::month_file("Verein", 1, "Mai", "2026", 0, many));
  test::make_dirs(here("ORDNER.TRM"));
  const struct {
    const char* what;
    std::string file;
    std::string message;
  } cases[] = {
      {"missing", "FEHLT.TRM", "\"FEHLT.TRM\" nicht lesbar: Datei oder Ordner nicht vorhanden"},
      {"more than 999 bookings", "VOLL.TRM", "\"VOLL.TRM\" mehr als 999 Buchungen"},
      {"a folder", "ORDNER.TRM", "\"ORDNER.TRM\" ist ein Ordner, keine Monatsdatei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Finished f = tarumbello({"--print", "MAI26.TRM", c.file, "-o", "out.prn"});
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.err, "tarumbello: " + c.message + "\ntarumbello: nichts gedruckt\n");
    EXPECT_FALSE(test::file_exists(here("out.prn")));
  }
}

// A month file in a hidden folder prints as any other; only a file that is
// itself hidden is refused.
TEST_F(PrintCommand, AMonthInADotFolderIsPrinted) {
  test::make_dirs(here(".archiv/.2026"));
  test::write_file(here(".archiv/.2026/MAI26.TRM"), may_file());
  test::write_file(here(".archiv/.MAI26.TRM"), may_file());
  Finished f = tarumbello({"--print", ".archiv/.2026/MAI26.TRM", here(".archiv/.2026/MAI26.TRM")});
  ASSERT_EQ(f.status, 0) << f.err;
  const std::string job = job_of_menu_3("");
  EXPECT_EQ(test::read_file(here("LPT1.PRN")), job + job);
  test::make_dirs(here("pdf"));
  f = tarumbello({"--print", "-o", "pdf/", ".archiv/.2026/MAI26.TRM"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(test::pdf_info(here("pdf/MAI26.PDF"), "Title"),
            "Kassenabrechnung Mai 2026, Café am Markt");
  f = tarumbello({"--print", ".archiv/.MAI26.TRM"});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err,
            "tarumbello: \".archiv/.MAI26.TRM\" ist eine versteckte Datei (Name mit Punkt am "
            "Anfang), die das Programm nicht sieht\ntarumbello: nichts gedruckt\n");
}

TEST_F(PrintCommand, WrongUse) {
  EXPECT_EQ(tarumbello({"--print"}).status, 2);
  EXPECT_EQ(tarumbello({"--print", "MAI26.TRM", "--printer-type", "x"}).status, 2);
  EXPECT_EQ(tarumbello({"--pdf", "MAI26.TRM"}).status, 2);
  EXPECT_EQ(tarumbello({"--print", "MAI26.TRM", "--title", "T"}).status, 2);
  EXPECT_FALSE(test::file_exists(here("LPT1.PRN")));
}

// The print command never ends by itself; a signal ends both, and the
// program's status tells which signal it was.
TEST_F(PrintCommand, ASignalEndsThePrintoutAndTheCommand) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    std::filesystem::remove(here("pid"));
    test::Running run({TARUMBELLO_BINARY, "--print", "MAI26.TRM", "-o",
                       "|echo $$ > '" + here("pid") + "'; exec sleep 100000"},
                      cwd, {"TERM="});
    ASSERT_TRUE(test::wait_for_file(here("pid")));
    std::string pid = test::read_file(here("pid"));
    while (pid.find('\n') == std::string::npos) pid = test::read_file(here("pid"));
    ASSERT_EQ(::kill(run.pid(), sig), 0);
    Finished f = run.wait();
    EXPECT_EQ(f.status, 128 + sig) << f.err;
    EXPECT_TRUE(test::process_gone(std::stoi(pid)));
  }
}

TEST_F(PrintCommand, PdfFilterTurnsAJobIntoAPdf) {
  ASSERT_EQ(tarumbello({"--print", "MAI26.TRM", "-o", "mai.prn"}).status, 0);
  const std::string job = test::read_file(here("mai.prn"));
  for (const auto& [args, env, title] :
       std::vector<std::tuple<std::vector<std::string>, std::vector<std::string>, std::string>>{
           {{TARUMBELLO_BINARY, "--pdf"}, {}, "Kassenabrechnung"},
           {{TARUMBELLO_BINARY, "--pdf"}, {"TARUMBELLO_TITLE=Mai"}, "Mai"},
           {{TARUMBELLO_BINARY, "--pdf", "--title", "Kasse Mai"},
            {"TARUMBELLO_TITLE=x"},
            "Kasse Mai"}}) {
    Finished f = test::run_process(args, job, cwd, env);
    ASSERT_EQ(f.status, 0) << f.err;
    test::write_file(here("mai.pdf"), f.out);
    EXPECT_EQ(test::pdf_info(here("mai.pdf"), "Title"), title);
    EXPECT_EQ(test::pdf_info(here("mai.pdf"), "Creator"), "tarumbello");
    EXPECT_NE(test::pdf_text(here("mai.pdf")).find("Name: Café am Markt"), std::string::npos);
  }
}

// A PDF that cannot be written whole is a failure with the reason, never
// status 0 with a broken file; the filter speaks as the program.
TEST_F(PrintCommand, APdfThatCannotBeWrittenWholeFailsAndKeepsTheOldOne) {
  ASSERT_EQ(tarumbello({"--print", "MAI26.TRM", "-o", "mai.prn"}).status, 0);
  Finished f = limited("exec \"$0\" --pdf < mai.prn > /dev/full");
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(
      f.err,
      "tarumbello: PDF konnte nicht geschrieben werden: kein Platz mehr auf dem Datenträger\n");
  // A file size limit, with SIGXFSZ ignored as the program ignores it.
  f = limited("trap '' XFSZ; ulimit -f 4; exec \"$0\" --pdf < mai.prn > small.pdf");
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, "tarumbello: PDF konnte nicht geschrieben werden: Datei zu groß\n");

  ASSERT_EQ(tarumbello({"--print", "MAI26.TRM", "-o", "keep.pdf"}).status, 0);
  const std::string good = test::read_file(here("keep.pdf"));
  ASSERT_GT(good.size(), 8192u);  // larger than the limit below
  std::filesystem::remove(here("small.pdf"));
  f = limited("ulimit -f 4; exec \"$0\" --print -o keep.pdf MAI26.TRM");
  EXPECT_EQ(f.status, 1);
  EXPECT_NE(f.err.find("\"MAI26.TRM\" nicht gedruckt (Fehler 57)"), std::string::npos) << f.err;
  EXPECT_NE(f.err.find("PDF konnte nicht geschrieben werden: Datei zu groß"), std::string::npos)
      << f.err;
  EXPECT_TRUE(test::read_file(here("keep.pdf")) == good) << "the old PDF was replaced";
  EXPECT_EQ(test::names_in(cwd), (std::set<std::string>{"MAI26.TRM", "keep.pdf", "mai.prn"}));
}

// kill -9 while a PDF is made: the renderer ends with the program; the PDF
// takes its name only when it is complete, so all that is left is a
// temporary file of a writer that no longer runs, which the next printout
// into the folder removes, and that printout gets the first name.
TEST_F(PrintCommand, KilledWhileAPdfIsMadeItLeavesNoRendererAndTakesNoName) {
  const std::string program = program_whose_pdf_waits();
  test::make_dirs(here("archiv"));
  test::Running run({program, "--print", "-o", "archiv/", "MAI26.TRM"}, cwd,
                    {"TARUMBELLO_PRINTER=", "TERM="});
  const std::string renderer = renderer_pid();
  const std::set<std::string> meanwhile = test::names_in(here("archiv"));
  ASSERT_EQ(meanwhile.size(), 1u);
  EXPECT_TRUE(meanwhile.begin()->starts_with(".~tarumbello-")) << *meanwhile.begin();

  ASSERT_EQ(::kill(run.pid(), SIGKILL), 0);
  EXPECT_EQ(run.wait().status, 128 + SIGKILL);
  EXPECT_TRUE(test::process_gone(std::stoi(renderer)));
  EXPECT_EQ(test::names_in(here("archiv")), meanwhile);

  // Nobody has written to it for minutes: the next PDF into the folder
  // removes it, and takes the first name.
  set_mtime_back(here("archiv/" + *meanwhile.begin()));
  Finished f = tarumbello({"--print", "-o", "archiv/", "MAI26.TRM"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(test::names_in(here("archiv")), std::set<std::string>{"MAI26.PDF"});
  EXPECT_EQ(test::pdf_info(here("archiv/MAI26.PDF"), "Pages"), "1");
}

// An instance in another pid namespace (unshare -p, as a container runs it)
// prints into a folder while one outside sweeps it, and the other way round:
// the process ids mean nothing across the namespaces, so neither takes the
// other's temporary file while its writer lives; once it has ended, the file
// goes.
TEST_F(PrintCommand, APdfMadeInAnotherPidNamespaceIsNotSweptWhileItIsMade) {
  std::vector<std::string> unshare = {"unshare", "--pid", "--fork", "--kill-child", "--mount-proc"};
  if (::geteuid() != 0) unshare.insert(unshare.begin() + 1, "--map-root-user");
  const Finished can = test::run_process([&] {
    std::vector<std::string> argv = unshare;
    argv.push_back("true");
    return argv;
  }());
  ASSERT_EQ(can.status, 0) << "no pid namespace to be had here: " << can.err;
  const std::string program = program_whose_pdf_waits();
  test::make_dirs(here("archiv"));
  const std::vector<std::string> print = {"--print", "-o", "archiv/", "MAI26.TRM"};
  auto command = [&](bool in_namespace, const std::string& binary) {
    std::vector<std::string> argv = in_namespace ? unshare : std::vector<std::string>{};
    argv.push_back(binary);
    argv.insert(argv.end(), print.begin(), print.end());
    return argv;
  };
  for (bool writer_inside : {true, false}) {
    SCOPED_TRACE(writer_inside ? "writer in the namespace" : "sweeper in the namespace");
    std::filesystem::remove(here("renderer"));
    const std::set<std::string> before = test::names_in(here("archiv"));
    test::Running writer(command(writer_inside, program), cwd, {"TARUMBELLO_PRINTER=", "TERM="});
    renderer_pid();
    std::string temp;
    for (const std::string& name : test::names_in(here("archiv")))
      if (!before.count(name)) temp = name;
    ASSERT_TRUE(temp.starts_with(".~tarumbello-")) << temp;
    set_mtime_back(here("archiv/" + temp));

    Finished swept = test::run_process(command(!writer_inside, TARUMBELLO_BINARY), "", cwd,
                                       {"TARUMBELLO_PRINTER=", "TERM="});
    ASSERT_EQ(swept.status, 0) << swept.err;
    EXPECT_TRUE(test::file_exists(here("archiv/" + temp)));

    ASSERT_EQ(::kill(writer.pid(), SIGKILL), 0);
    writer.wait();
    // Its PDF maker ends with it (killed with the namespace, or by the
    // parent-death signal); then the next sweep takes the file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (test::file_exists(here("archiv/" + temp)) && std::chrono::steady_clock::now() < until) {
      swept = test::run_process(command(!writer_inside, TARUMBELLO_BINARY), "", cwd,
                                {"TARUMBELLO_PRINTER=", "TERM="});
      ASSERT_EQ(swept.status, 0) << swept.err;
    }
    EXPECT_FALSE(test::file_exists(here("archiv/" + temp)));
  }
}

TEST_F(PrintCommand, PdfFilterWritesNoPdfOntoATerminal) {
  test::Pty term({TARUMBELLO_BINARY, "--pdf"}, cwd, {"TERM=xterm", "LANG=C.UTF-8"}, 80, 25);
  EXPECT_EQ(term.wait_for_exit(), 2);
  EXPECT_EQ(term.output(),
            "tarumbello: --pdf schreibt ein PDF, die Standardausgabe ist aber ein Terminal "
            "(umleiten: > DATEI.pdf)\r\n");
}

}  // namespace
}  // namespace tb
