// The README's printing line on a real CUPS server with a PDF printer
// (cups-pdf): `tarumbello --pdf | lp -d QUEUE -t "$TARUMBELLO_TITLE"` as
// the print command of --print. The server is one of the test's own: its
// own folder and socket, started and ended here, so the machine's CUPS, if
// any, is never touched. cups-pdf runs only as root, so the server must run
// as root; CI runs the tests as root.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "process.h"

namespace fs = std::filesystem;

namespace tb::test {
namespace {

const char kQueue[] = "TarumbelloTest";
const char kPdfDriver[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// A CUPS server on a socket in a folder of its own, with one cups-pdf queue.
class CupsServer {
 public:
  CupsServer() {
    ::chmod(dir_.path.c_str(), 0755);  // the filters run as the user lp
    for (const char* sub : {"spool", "cache", "state", "ppd", "log", "tmp"})
      make_dirs(dir_.path + "/" + sub);
    ::chmod((dir_.path + "/tmp").c_str(), 01777);
    write_file(dir_.path + "/cupsd.conf",
               "Listen " + socket() +
                   "\nLogLevel info\nBrowsing No\nWebInterface No\n"
                   "<Location />\n  Order allow,deny\n  Allow localhost\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                   "</Policy>\n");
    const std::string& d = dir_.path;
    write_file(d + "/cups-files.conf",
               "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d +
                   "/cache\nStateDir " + d + "/state\nTempDir " + d + "/tmp\nErrorLog " + d +
                   "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d +
                   "/log/page_log\nPrintcap " + d +
                   "/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                   "SystemGroup root\n");
    cupsd_ = std::make_unique<Running>(
        std::vector<std::string>{"/usr/sbin/cupsd", "-f", "-c", d + "/cupsd.conf", "-s",
                                 d + "/cups-files.conf"},
        d);
  }
  std::string socket() const { return dir_.path + "/cups.sock"; }
  std::string error_log() const { return read_file(dir_.path + "/log/error_log"); }
  // The client tools' environment: this server, no user's own settings.
  std::vector<std::string> env() const {
    return {"CUPS_SERVER=" + socket(), "HOME=" + dir_.path + "/tmp"};
  }
  Finished run(const std::vector<std::string>& command) const {
    return run_process(command, "", dir_.path, env());
  }
  bool ready() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      if (file_exists(socket()) && run({"lpstat", "-r"}).out == "scheduler is running\n")
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  TempDir dir_;
  std::unique_ptr<Running> cupsd_;
};

// Where cups-pdf puts the PDFs of a user's jobs: the "Out" of its settings,
// "${HOME}/PDF" on Debian, for the user's home in the password file.
std::string cups_pdf_folder(const std::string& user) {
  std::ifstream conf("/etc/cups/cups-pdf.conf");
  std::string out = "/var/spool/cups-pdf/${USER}";
  for (std::string line; std::getline(conf, line);)
    if (line.starts_with("Out ")) out = line.substr(4);
  const passwd* pw = ::getpwnam(user.c_str());
  const std::string home = pw && pw->pw_dir ? pw->pw_dir : "";
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"${HOME}", home},
                                    std::pair<std::string, std::string>{"${USER}", user}})
    for (size_t at; (at = out.find(name)) != std::string::npos;)
      out.replace(at, name.size(), value);
  return out;
}

std::set<std::string> pdfs_in(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".pdf") names.insert(e.path().filename().string());
  return names;
}

TEST(CupsPrinting, TheReadmesLinePutsThePdfIntoTheQueuesFolderUnderItsTitle) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "cups-pdf prints only for a CUPS server run as root; CI runs this as root";
  for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lp"})
    ASSERT_TRUE(file_exists(tool)) << tool << " is missing (cups); make test installs it";
  ASSERT_TRUE(file_exists(kPdfDriver))
      << "cups-pdf is missing (printer-driver-cups-pdf); make test installs it";
  CupsServer cups;
  ASSERT_TRUE(cups.ready()) << cups.error_log();
  Finished added =
      cups.run({"/usr/sbin/lpadmin", "-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", kPdfDriver});
  ASSERT_EQ(added.status, 0) << added.err << cups.error_log();

  TempDir kasse;
  write_file(kasse.path + "/MAI26.TRM",
             read_file(std::string(TARUMBELLO_SOURCE_DIR) + "/docs/MAI26.TRM"));
  std::vector<std::string> env = cups.env();
  // No tarumbello on this PATH: the print command finds the program beside itself.
  env.push_back("PATH=/usr/bin:/bin");

  // lp without a queue fails where no default is set, and --print passes on
  // what lp said.
  env.push_back("TARUMBELLO_PRINTER=|tarumbello --pdf | lp");
  Finished failed = run_process({TARUMBELLO_BINARY, "--print", "MAI26.TRM"}, "", kasse.path, env);
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("(Status 1)\nlp: Error - No default destination"), std::string::npos)
      << failed.err;

  // The README's line: the queue named, the title passed.
  const std::string out = cups_pdf_folder("root");
  const std::set<std::string> before = pdfs_in(out);
  env.back() = std::string("TARUMBELLO_PRINTER=|tarumbello --pdf | lp -d ") + kQueue +
               " -t \"$TARUMBELLO_TITLE\"";
  Finished printed = run_process({TARUMBELLO_BINARY, "--print", "MAI26.TRM"}, "", kasse.path, env);
  ASSERT_EQ(printed.status, 0) << printed.err;
  std::string made;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (made.empty() && std::chrono::steady_clock::now() < until) {
    // The job is done when the queue holds none; cups-pdf has written the file by then.
    if (cups.run({"lpstat", "-o", kQueue}).out.empty())
      for (const std::string& name : pdfs_in(out))
        if (!before.count(name)) made = name;
    if (made.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(made.empty()) << "no new PDF in " << out << "\n" << cups.error_log();
  // cups-pdf names the file after the job's title, blanks and other signs as
  // "_", and gives the title to the PDF it makes (through PostScript, so the
  // text is drawn, not searchable): the pages are those of the statement.
  EXPECT_TRUE(made.starts_with("Kassenabrechnung_Mai_2026")) << made;
  const std::string pdf = out + "/" + made;
  EXPECT_NE(pdf_info(pdf, "Title").find("Kassenabrechnung Mai 2026, Caf"), std::string::npos)
      << pdf_info(pdf, "Title");
  EXPECT_EQ(pdf_info(pdf, "Page size"), "595 x 842 pts (A4)");
  ASSERT_EQ(
      run_process({TARUMBELLO_BINARY, "--print", "-o", "own.pdf", "MAI26.TRM"}, "", kasse.path, env)
          .status,
      0);
  EXPECT_EQ(pdf_info(pdf, "Pages"), pdf_info(kasse.path + "/own.pdf", "Pages"));
  fs::remove(pdf);
}

}  // namespace
}  // namespace tb::test
