// The command line as a user meets it: usage and version, and every kind of
// wrong use named in one line with the hint to --help and status 2. Only
// argument lists that end before the screen would start are run here, in
// this process; the screen with a folder is a terminal test.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "harness.h"
#include "process.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run_cli(std::vector<std::string> args) {
  args.insert(args.begin(), "tarumbello");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string out_text, err_text;
  int status = 0;
  {
    cli::Output out(out_text), err(err_text);
    status = cli::run_command_line(static_cast<int>(args.size()), argv.data(), {out, err});
  }
  return {status, out_text, err_text};
}

const std::string kHint = " (Hilfe: tarumbello --help)";

struct Case {
  std::vector<std::string> args;
  int status;
  std::string out;  // first line of standard output
  std::string err;  // first line of standard error
};

TEST(CommandLine, StatusAndFirstLineOfEachArgumentList) {
  TempDir tmp;
  write_file(tmp.path + "/MAI26.TRM", "");
  const std::string file = tmp.path + "/MAI26.TRM";
  const std::string usage = "Aufruf: tarumbello [ORDNER]";
  const std::string version = "tarumbello 3.3";
  const std::vector<Case> cases = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--he"}, 0, usage, ""},  // a unique beginning of a long option is that option
      {{"--version"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      // Unknown, ambiguous or misused options, named as the user wrote them.
      {{"--frobnicate"}, 2, "", "tarumbello: unbekannte Option \"--frobnicate\"" + kHint},
      {{"--frob=1"}, 2, "", "tarumbello: unbekannte Option \"--frob\"" + kHint},
      {{"-x"}, 2, "", "tarumbello: unbekannte Option \"-x\"" + kHint},
      {{"-hx"}, 2, "", "tarumbello: unbekannte Option \"-x\"" + kHint},
      {{"--pdf", "-x"}, 2, "", "tarumbello: unbekannte Option \"-x\"" + kHint},
      {{"--p"}, 2, "", "tarumbello: mehrdeutige Option \"--p\"" + kHint},
      {{"--help=ja"}, 2, "", "tarumbello: Option \"--help\" hat keinen Wert" + kHint},
      {{"--print=x", file}, 2, "", "tarumbello: Option \"--print\" hat keinen Wert" + kHint},
      {{"--print", "-o"}, 2, "", "tarumbello: Option \"-o\" braucht einen Wert" + kHint},
      {{"--print", "--output"},
       2,
       "",
       "tarumbello: Option \"--output\" braucht einen Wert" + kHint},
      {{"--export"}, 2, "", "tarumbello: Option \"--export\" braucht einen Wert" + kHint},
      {{"--export", "pdf", file},
       2,
       "",
       "tarumbello: unbekanntes Exportformat \"pdf\" (csv, journal oder datev)" + kHint},
      {{"--print", "--printer-type", "zwei", file},
       2,
       "",
       "tarumbello: ungültiger Druckertyp \"zwei\"" + kHint},
      // Only the three printer types the printer selection offers.
      {{"--print", "--printer-type", "0", file},
       2,
       "",
       "tarumbello: ungültiger Druckertyp \"0\"" + kHint},
      {{"--print", "--printer-type=4", file},
       2,
       "",
       "tarumbello: ungültiger Druckertyp \"4\"" + kHint},
      {{"--print", "--printer-type", "-1", file},
       2,
       "",
       "tarumbello: ungültiger Druckertyp \"-1\"" + kHint},
      {{"--print", "--printer-type", "32767", file},
       2,
       "",
       "tarumbello: ungültiger Druckertyp \"32767\"" + kHint},
      {{"-o", "x.pdf"}, 2, "", "tarumbello: -o gehört zu --print und --report" + kHint},
      {{"--printer-type", "1"}, 2, "", "tarumbello: --printer-type gehört zu --print" + kHint},
      {{"--help", "--version"},
       2,
       "",
       "tarumbello: Option \"--version\" passt nicht zu den anderen" + kHint},
      {{"--pdf", "--print", file},
       2,
       "",
       "tarumbello: Option \"--print\" passt nicht zu den anderen" + kHint},
      // Stray and missing arguments.
      {{tmp.path, tmp.path + "/b"},
       2,
       "",
       "tarumbello: überzähliges Argument \"" + tmp.path + "/b\"" + kHint},
      {{"--version", "x"}, 2, "", "tarumbello: überzähliges Argument \"x\"" + kHint},
      {{"--pdf", file}, 2, "", "tarumbello: überzähliges Argument \"" + file + "\"" + kHint},
      {{"--log", file, file}, 2, "", "tarumbello: überzähliges Argument \"" + file + "\"" + kHint},
      {{"--print"}, 2, "", "tarumbello: keine Monatsdatei angegeben" + kHint},
      {{"--check"}, 2, "", "tarumbello: keine Monatsdatei angegeben" + kHint},
      // A folder to work in that cannot be one: the screen never starts.
      {{tmp.path + "/fehlt"},
       2,
       "",
       "tarumbello: Ordner \"" + tmp.path + "/fehlt\": gibt es nicht"},
      {{file}, 2, "", "tarumbello: Ordner \"" + file + "\": ist kein Ordner"},
      {{""}, 2, "", "tarumbello: Ordner \"\": gibt es nicht"},
      {{"--", "-x"}, 2, "", "tarumbello: Ordner \"-x\": gibt es nicht"},
      {{"--info", tmp.path + "/fehlt"},
       2,
       "",
       "tarumbello: Ordner \"" + tmp.path + "/fehlt\": gibt es nicht"},
      {{"--info", tmp.path, "x"}, 2, "", "tarumbello: überzähliges Argument \"x\"" + kHint},
      {{"--info", "--log"},
       2,
       "",
       "tarumbello: Option \"--log\" passt nicht zu den anderen" + kHint},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& a : c.args) args += " [" + a + "]";
    Outcome o = run_cli(c.args);
    EXPECT_EQ(o.status, c.status) << args;
    EXPECT_EQ(first_line(o.out), c.out) << args;
    EXPECT_EQ(first_line(o.err), c.err) << args;
    // Every message is one line.
    if (!o.err.empty()) {
      EXPECT_EQ(o.err, c.err + "\n") << args;
    }
  }
}

TEST(CommandLine, VersionNamesTheProgramAndTheBuild) {
  Outcome o = run_cli({"--version"});
  EXPECT_EQ(o.out.substr(0, o.out.find('\n') + 1), "tarumbello 3.3\n");
  std::string build = o.out.substr(o.out.find('\n') + 1);
  EXPECT_TRUE(build.starts_with("Build 3.3.0")) << o.out;
  EXPECT_EQ(build.find('\n'), build.size() - 1) << o.out;
}

// The help fits a terminal of 80 columns.
TEST(CommandLine, HelpFitsEightyColumns) {
  Outcome o = run_cli({"--help"});
  std::istringstream lines(o.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    size_t columns = 0;
    for (unsigned char ch : line) columns += (ch & 0xC0) != 0x80;  // UTF-8 characters
    EXPECT_LE(columns, 80u) << line;
  }
  EXPECT_GT(count, 20);
}

// The real program: main hands argv and the three streams on, and the status
// reaches the shell.
TEST(CommandLine, TheProgramAnswersOnItsOwnStreams) {
  Finished help = run_process({TARUMBELLO_BINARY, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(first_line(help.out), "Aufruf: tarumbello [ORDNER]");
  EXPECT_EQ(help.err, "");
  Finished wrong = run_process({TARUMBELLO_BINARY, "--frobnicate"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "tarumbello: unbekannte Option \"--frobnicate\"" + kHint + "\n");
  Finished full = run_process({"sh", "-c", std::string(TARUMBELLO_BINARY) + " --help >/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "tarumbello: Ausgabe konnte nicht geschrieben werden\n");
}

// A result that cannot be written out (a full disk, standard output closed)
// fails every command that has one, with the same line.
TEST(CommandLine, AResultThatDoesNotGetOutFailsEveryCommand) {
  TempDir tmp;
  write_file(tmp.path + "/MAI26.TRM", month_file("V", 1, "Mai", "2026", 100, {{250, 0, 2, "X"}}));
  write_file(tmp.path + "/KASSEBUC.LOG",
             "2026-05-31 17:42:05 MAI26.TRM Buchung 1 hinzugefügt; neu: Tag 2, Betrag +2,50, "
             "Konto 0, Text \"X\"\n");
  write_file(tmp.path + "/job.prn", "Kasse\r\n\f");
  const std::string lost = "tarumbello: Ausgabe konnte nicht geschrieben werden\n";
  const struct {
    std::string args;
    std::string err;
    std::string err_closed = "";  // where standard output is closed, when it differs
  } cases[] = {
      {"--check MAI26.TRM", lost},
      {"--export csv MAI26.TRM", lost},
      {"--export journal MAI26.TRM", lost},
      {"--log", lost},
      {"--log MAI26.TRM", lost},
      {"--help", lost},
      {"--version", lost},
      {"--pdf <job.prn",
       "tarumbello: PDF konnte nicht geschrieben werden: kein Platz mehr auf dem Datenträger\n",
       "tarumbello: PDF konnte nicht geschrieben werden: nicht geöffnet\n"},
  };
  for (const auto& c : cases)
    for (const char* to : {">/dev/full", ">&-"}) {
      const std::string command = std::string(TARUMBELLO_BINARY) + " " + c.args + " " + to;
      Finished f = run_process({"sh", "-c", command}, "", tmp.path, {"HOME=" + tmp.path});
      EXPECT_EQ(f.status, 1) << command;
      EXPECT_EQ(f.err, to[1] == '&' && !c.err_closed.empty() ? c.err_closed : c.err) << command;
    }
}

}  // namespace
}  // namespace tb::test
