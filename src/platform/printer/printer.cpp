#include "platform/printer/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dosfs/host_paths.h"
#include "platform/dosfs/temp_files.h"
#include "platform/error.h"
#include "platform/system_reason.h"

extern char** environ;

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the destination, the signals and the clock.
constexpr int kSliceMillis = 10;
// How long a command asked to end may take before it is killed.
constexpr std::chrono::milliseconds kEndGrace{1000};
constexpr size_t kChunk = 1 << 16;
// Names tried for a PDF in a folder: MAI26.PDF, MAI26-2.PDF, ... MAI26-9999.PDF.
constexpr int kMaxPdfNumber = 9999;
const char kTitleVariable[] = "TARUMBELLO_TITLE=";
const char kSourceVariable[] = "TARUMBELLO_SOURCE=";

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

PrintResult failed(int error, std::string cause) { return {error, std::move(cause), 0}; }
PrintResult ended_by(int signal) { return {0, "", signal}; }
bool done(const PrintResult& r) { return r.error == 0 && r.signal == 0; }

std::string duration_text(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

// While a job is handed over: a reader that goes away gives a write error
// instead of SIGPIPE, and the command's end can be waited for even where the
// program was started with SIGCHLD ignored.
struct DeliverySignals {
  struct sigaction old_pipe {};
  struct sigaction old_child {};
  DeliverySignals() {
    struct sigaction act {};
    sigemptyset(&act.sa_mask);
    act.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &act, &old_pipe);
    act.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &act, &old_child);
  }
  ~DeliverySignals() {
    sigaction(SIGPIPE, &old_pipe, nullptr);
    sigaction(SIGCHLD, &old_child, nullptr);
  }
};

// The time a destination has to take the next bytes; every byte it takes
// starts the time again.
class Patience {
 public:
  explicit Patience(const PrinterSettings& s) : s_(s) { progress(); }
  void progress() { deadline_ = Clock::now() + s_.answer_timeout; }
  bool exhausted() const { return Clock::now() >= deadline_; }
  int signal() const { return s_.end_signal ? s_.end_signal() : 0; }
  // A short wait, until fd is ready for events when one is given; a signal
  // ends it early.
  void pause(int fd = -1, short events = 0) const {
    pollfd p{fd, events, 0};
    ::poll(&p, fd >= 0 ? 1 : 0, kSliceMillis);
  }
  std::string no_answer(const std::string& what) const {
    return what + " nimmt den Auftrag nicht an (keine Antwort in " +
           duration_text(s_.answer_timeout) + ")";
  }

 private:
  const PrinterSettings& s_;
  Clock::time_point deadline_;
};

enum class Sent { kAll, kFailed, kReaderGone, kTimedOut, kSignalled };

struct SendOutcome {
  Sent how = Sent::kAll;
  int err = 0;
  int signal = 0;
};

// Writes the bytes to a descriptor that does not block, as long as patience
// lasts. reader_gone (for a command) tells that nobody will read any more.
SendOutcome send(int fd, std::string_view bytes, Patience& patience,
                 const std::function<bool()>& reader_gone) {
  while (!bytes.empty()) {
    if (int sig = patience.signal()) return {Sent::kSignalled, 0, sig};
    ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      patience.progress();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (reader_gone && reader_gone()) return {Sent::kReaderGone};
      if (patience.exhausted()) return {Sent::kTimedOut};
      patience.pause(fd, POLLOUT);
      continue;
    }
    return {Sent::kFailed, n < 0 ? errno : EIO};
  }
  return {};
}

PrintResult append_to_file(const std::string& path, const PrinterSettings& s,
                           std::string_view job) {
  DeliverySignals guard;
  Patience patience(s);
  const std::string what = "Drucker " + quoted(path);
  int fd;
  for (;;) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) break;
    const int e = errno;
    if (e == EINTR) continue;
    // A FIFO that nobody reads yet, a device that is not ready: the printer
    // may still come.
    if (e != ENXIO) return failed(kDeviceTimeout, what + " nicht zu öffnen: " + system_reason(e));
    if (int sig = patience.signal()) return ended_by(sig);
    if (patience.exhausted()) return failed(kDeviceTimeout, patience.no_answer(what));
    patience.pause();
  }
  SendOutcome sent = send(fd, job, patience, {});
  const int close_error = ::close(fd) == 0 ? 0 : errno;
  switch (sent.how) {
    case Sent::kSignalled:
      return ended_by(sent.signal);
    case Sent::kTimedOut:
      return failed(kDeviceTimeout, patience.no_answer(what));
    case Sent::kAll:
      if (close_error == 0) return {};
      sent.err = close_error;
      break;
    default:
      break;
  }
  return failed(kDeviceIoError, what + ": Schreibfehler: " + system_reason(sent.err));
}

// The PATH entry of a command's environment with the program's own folder
// first, so that "tarumbello" in the command is this program, also where it
// is not installed; "" where there is no folder to put there, or one that a
// PATH cannot name (it holds a ":").
std::string path_with(const std::string& dir) {
  if (dir.empty() || dir.find(':') != std::string::npos) return "";
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  if (!path) {
    // The shell's own search path where none is set.
    rest.resize(::confstr(_CS_PATH, nullptr, 0));
    if (!rest.empty()) ::confstr(_CS_PATH, rest.data(), rest.size());
    if (!rest.empty()) rest.pop_back();  // its terminating NUL
  }
  return "PATH=" + dir + (rest.empty() ? "" : ":" + rest);
}

// A started command; its process id is also the id of its process group.
struct Child {
  pid_t pid = -1;
  bool reaped = false;
  int status = 0;

  // Whether it has ended (and is reaped), without waiting.
  bool ended() {
    if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
    return reaped;
  }
  // Ends it and everything it started: asked first, killed after the grace.
  void end() {
    if (reaped) return;
    ::kill(-pid, SIGTERM);
    const auto until = Clock::now() + kEndGrace;
    while (!ended() && Clock::now() < until) ::poll(nullptr, 0, kSliceMillis);
    ::kill(-pid, SIGKILL);
    while (!reaped) {
      if (::waitpid(pid, &status, 0) == pid || errno != EINTR) reaped = true;
    }
  }
};

// The environment of the program with the given entries put in or replaced.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry = *e;
    bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
      return entry.substr(0, x.find('=') + 1) == x.substr(0, x.find('=') + 1);
    });
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts program with argv in a process group of its own: in_fd as its
// standard input, out_fd and err_fd (or /dev/null for -1) as its output.
// With dies_with_parent it is killed when this process ends, however that
// happens (kill -9 included). False with errno set when it cannot be started.
bool spawn(const std::string& program, std::vector<std::string> argv, std::vector<std::string> env,
           int in_fd, int out_fd, int err_fd, bool dies_with_parent, Child& child) {
  std::vector<char*> args = c_strings(argv);
  std::vector<char*> envp = c_strings(env);
  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (dies_with_parent) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // A parent gone before that was asked for sends no signal any more.
      if (::getppid() != parent) ::_exit(127);
    }
    ::setpgid(0, 0);
    ::dup2(in_fd, STDIN_FILENO);
    if (out_fd >= 0 || null_fd >= 0) ::dup2(out_fd >= 0 ? out_fd : null_fd, STDOUT_FILENO);
    if (err_fd >= 0 || null_fd >= 0) ::dup2(err_fd >= 0 ? err_fd : null_fd, STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(program.c_str(), args.data(), envp.data());
    ::_exit(127);
  }
  const int fork_error = errno;
  if (null_fd >= 0) ::close(null_fd);
  if (pid < 0) {
    errno = fork_error;
    return false;
  }
  ::setpgid(pid, pid);  // also here, so that the group exists whoever runs first
  child.pid = pid;
  return true;
}

int bytes_waiting(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// What a started program writes on its standard error: its beginning and its
// last lines, taken as it comes, so that a program that says much is never
// held up by a full pipe.
class ErrorOutput {
 public:
  explicit ErrorOutput(int fd) : fd_(fd) {}
  // Takes what is waiting in the pipe, without waiting for more.
  void take() {
    char buffer[kKept];
    for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return;
      const std::string_view more(buffer, static_cast<size_t>(n));
      if (head_.size() < kKept) head_ += more.substr(0, kKept - head_.size());
      tail_ += more;
      if (tail_.size() > 2 * kKept) {
        tail_.erase(0, tail_.size() - kKept);
        cut_ = true;
      }
    }
  }
  std::string first_line() const { return head_.substr(0, head_.find('\n')); }
  // Its last lines that hold anything, on lines of their own ("" when it
  // said nothing); a line cut off at the front is left out.
  std::string last_lines() const {
    std::string_view rest = tail_;
    if (cut_) rest.remove_prefix(std::min(rest.size(), rest.find('\n') + 1));
    std::vector<std::string_view> lines;
    while (!rest.empty()) {
      std::string_view line = rest.substr(0, rest.find('\n'));
      rest.remove_prefix(std::min(rest.size(), line.size() + 1));
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.find_first_not_of(" \t") != std::string_view::npos) lines.push_back(line);
    }
    std::string text;
    for (size_t i = lines.size() > kLines ? lines.size() - kLines : 0; i < lines.size(); ++i)
      text.append(text.empty() ? "" : "\n").append(lines[i]);
    return text;
  }

 private:
  static constexpr size_t kKept = 4096;
  static constexpr size_t kLines = 5;
  int fd_;
  std::string head_;
  std::string tail_;
  bool cut_ = false;
};

struct Receiver {
  std::string path;
  std::vector<std::string> argv;
  std::vector<std::string> env;   // entries put into the environment
  std::string what;               // how messages name it: Druckbefehl "lp"
  bool keeps_errors = false;      // its first line on standard error is the reason of a failure
  bool dies_with_parent = false;  // a helper that must not outlive the program
  // The last lines of its standard error follow the reason of a failure:
  // a command's own words ("lp: Error - No default destination").
  bool quotes_errors = false;
};

// Runs the program with the job on its standard input (and out_fd, or
// /dev/null, as its standard output) and waits until it has read the whole
// job and ended. The program's end of the pipe stays open here too, so what
// it left unread can be counted when it has ended.
PrintResult run_with_job(const Receiver& prog, int out_fd, std::string_view job,
                         const PrinterSettings& s) {
  DeliverySignals guard;
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0)
    return failed(kDeviceTimeout, prog.what + " nicht zu starten: " + system_reason(errno));
  // Only this end does not block: the program's writes wait for room.
  int err[2] = {-1, -1};
  if (::pipe2(err, O_CLOEXEC) != 0) err[0] = err[1] = -1;
  if (err[0] >= 0) ::fcntl(err[0], F_SETFL, O_NONBLOCK);
  Child child;
  const bool started = spawn(prog.path, prog.argv, environment_with(prog.env), in[0], out_fd,
                             err[1], prog.dies_with_parent, child);
  const int spawn_error = errno;
  if (err[1] >= 0) ::close(err[1]);
  auto close_rest = [&] {
    ::close(in[0]);
    if (err[0] >= 0) ::close(err[0]);
  };
  if (!started) {
    ::close(in[1]);
    close_rest();
    return failed(kDeviceTimeout, prog.what + " nicht zu starten: " + system_reason(spawn_error));
  }
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  ErrorOutput errors(err[0]);
  auto told = [&](PrintResult r) {
    const std::string lines = prog.quotes_errors ? errors.last_lines() : "";
    if (!lines.empty()) r.cause += "\n" + lines;
    return r;
  };
  Patience patience(s);
  SendOutcome sent = send(in[1], job, patience, [&] {
    errors.take();
    return child.ended();
  });
  ::close(in[1]);
  // The job is in the pipe (or the command has gone): it reads and ends.
  // While some of it is unread, the command must keep taking it; once it
  // has taken the whole job, it may need as long as it likes to end (a
  // spooler sending over a slow line): only a signal stops the wait then.
  int unread = bytes_waiting(in[0]);
  while (sent.how != Sent::kSignalled && sent.how != Sent::kTimedOut && !child.ended()) {
    if (int sig = patience.signal()) {
      sent = {Sent::kSignalled, 0, sig};
      break;
    }
    const int now_unread = bytes_waiting(in[0]);
    if (now_unread < unread) patience.progress();
    unread = now_unread;
    errors.take();
    const bool taken_whole = sent.how == Sent::kAll && unread == 0;
    if (!taken_whole && patience.exhausted()) {
      sent = {Sent::kTimedOut};
      break;
    }
    patience.pause();
  }
  if (sent.how == Sent::kSignalled || sent.how == Sent::kTimedOut) {
    child.end();
    errors.take();
    close_rest();
    if (sent.how == Sent::kSignalled) return ended_by(sent.signal);
    return told(failed(kDeviceTimeout, patience.no_answer(prog.what)));
  }
  const bool all_read = sent.how == Sent::kAll && bytes_waiting(in[0]) == 0;
  errors.take();
  const std::string complaint = prog.keeps_errors ? errors.first_line() : "";
  close_rest();

  const int st = child.status;
  // The shell's 127 and 126: the command was not found or cannot be run, so
  // the printer never answered, as with a file that cannot be opened.
  if (WIFEXITED(st) && (WEXITSTATUS(st) == 127 || WEXITSTATUS(st) == 126))
    return told(failed(kDeviceTimeout, prog.what + " nicht gefunden oder nicht ausführbar"));
  if (WIFSIGNALED(st))
    return told(failed(kDeviceIoError,
                       prog.what + " durch Signal " + std::to_string(WTERMSIG(st)) + " beendet"));
  if (WEXITSTATUS(st) != 0)
    return told(failed(kDeviceIoError, prog.what + (complaint.empty() ? "" : ": " + complaint) +
                                           " (Status " + std::to_string(WEXITSTATUS(st)) + ")"));
  if (sent.how == Sent::kFailed)
    return told(failed(kDeviceIoError, prog.what + ": Schreibfehler: " + system_reason(sent.err)));
  if (!all_read)
    return told(failed(kDeviceIoError, prog.what + " hat den Auftrag nicht ganz gelesen"));
  return {};
}

PrintResult run_command(const std::string& command, const PrinterSettings& s, const PrintJob& job) {
  const std::string what = "Druckbefehl " + quoted(command);
  if (command.find_first_not_of(" \t") == std::string::npos)
    return failed(kDeviceTimeout, "kein Druckbefehl hinter \"|\"");
  Receiver prog{"/bin/sh", {"sh", "-c", command}, {}, what};
  prog.quotes_errors = true;
  if (!job.title.empty()) prog.env.push_back(kTitleVariable + job.title);
  if (!job.source.empty()) prog.env.push_back(kSourceVariable + job.source);
  if (std::string path = path_with(s.program_dir); !path.empty()) prog.env.push_back(path);
  return run_with_job(prog, -1, job.bytes, s);
}

// The job drawn by the renderer into the open temporary file fd, written
// out. The caller closes fd once the file has its name or is removed, as
// the file's lock lasts until then (fsync has put every byte on the disk, so
// the close loses none).
PrintResult render_into(int fd, const std::string& path, const PrinterSettings& s,
                        const PrintJob& job) {
  const std::string what = "PDF " + quoted(path);
  Receiver prog{
      s.pdf_renderer, {"tarumbello-pdf"}, {}, "tarumbello-pdf für " + quoted(path), true, true};
  if (!job.title.empty()) prog.argv.insert(prog.argv.end(), {"--title", job.title});
  prog.argv.insert(prog.argv.end(), job.renderer_options.begin(), job.renderer_options.end());
  if (!job.source.empty()) prog.argv.insert(prog.argv.end(), {"--subject", job.source});
  PrintResult r = run_with_job(prog, fd, job.bytes, s);
  if (done(r) && ::fsync(fd) != 0)
    r = failed(kDeviceIoError, what + ": Schreibfehler: " + system_reason(errno));
  return r;
}

PrintResult no_renderer(const std::string& what) {
  return failed(kDeviceTimeout, what + ": das Programm tarumbello-pdf ist nicht installiert");
}

// The job drawn by the renderer into a temporary file beside the file path
// names (through a link: the file the link names), which then replaces it
// with the old file's permission bits.
PrintResult write_pdf_file(const std::string& path, const PrinterSettings& s, const PrintJob& job) {
  const std::string what = "PDF " + quoted(path);
  if (s.pdf_renderer.empty()) return no_renderer(what);
  ReplacedFile file;
  if (int err = file_to_replace(path, file))
    return failed(kDeviceTimeout, what + " nicht anzulegen: " + system_reason(err));
  // What killed printouts left beside it goes first.
  remove_dead_temp_files(parent_of(file.path));
  std::string temp;
  const int fd = create_replacement(file, temp);
  if (fd < 0) return failed(kDeviceTimeout, what + " nicht anzulegen: " + system_reason(errno));
  PrintResult r = render_into(fd, path, s, job);
  if (done(r) && ::rename(temp.c_str(), file.path.c_str()) != 0)
    r = failed(kDeviceIoError, what + " nicht zu ersetzen: " + system_reason(errno));
  if (!done(r)) ::unlink(temp.c_str());
  ::close(fd);
  if (done(r)) sync_directory(parent_of(file.path));
  return r;
}

// A new PDF in the folder, named after the job. It takes its name only when
// it is complete, and a name that is taken is never replaced: the next
// number is tried.
PrintResult pdf_in_folder(const std::string& dir, const PrinterSettings& s, const PrintJob& job) {
  const std::string what = "PDF-Ordner " + quoted(dir);
  if (s.pdf_renderer.empty()) return no_renderer(what);
  std::string base = job.name;
  std::replace(base.begin(), base.end(), '/', '_');
  if (base.empty() || base == "." || base == "..") base = "DRUCK";
  // What killed printouts left in this folder goes first.
  remove_dead_temp_files(dir);
  std::string temp;
  const int fd = create_temp_file(dir, 0666, temp);
  if (fd < 0) return failed(kDeviceTimeout, what + ": kein PDF anzulegen: " + system_reason(errno));
  std::vector<std::string> names;
  for (int n = 1; n <= kMaxPdfNumber; ++n)
    names.push_back(base + (n > 1 ? "-" + std::to_string(n) : "") + ".PDF");
  PrintResult r = render_into(fd, join_host(dir, names[0]), s, job);
  if (done(r) && rename_to_first_free_name(temp, dir, names) < 0)
    r = errno == EEXIST
            ? failed(kDeviceTimeout, what + ": alle Namen für " + base + " belegt")
            : failed(kDeviceIoError, what + ": PDF nicht abzulegen: " + system_reason(errno));
  if (!done(r)) ::unlink(temp.c_str());
  ::close(fd);
  return r;
}

bool names_folder(const std::string& path) {
  struct stat st {};
  return path.back() == '/' || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace

bool names_pdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".pdf";
}

Destination destination_of(const PrinterSettings& s) {
  const std::string& d = s.destination;
  if (d.empty()) return {DestinationKind::kAppendFile, join_host(s.start_dir, "LPT1.PRN")};
  if (d[0] == '|') return {DestinationKind::kCommand, d.substr(1)};
  const std::string path = d[0] == '/' ? d : join_host(s.start_dir, d);
  if (names_folder(path)) return {DestinationKind::kPdfFolder, path};
  if (names_pdf(path)) return {DestinationKind::kPdfFile, path};
  return {DestinationKind::kAppendFile, path};
}

PrintResult deliver_print_job(const PrinterSettings& s, const PrintJob& job) {
  const Destination d = destination_of(s);
  switch (d.kind) {
    case DestinationKind::kCommand:
      return run_command(d.path, s, job);
    case DestinationKind::kPdfFolder:
      return pdf_in_folder(d.path, s, job);
    case DestinationKind::kPdfFile:
      return write_pdf_file(d.path, s, job);
    case DestinationKind::kAppendFile:
      break;
  }
  return append_to_file(d.path, s, job.bytes);
}

PrintResult deliver_or_end(const PrinterSettings& settings, const PrintJob& job) {
  PrintResult r = deliver_print_job(settings, job);
  if (r.signal) throw Terminated{r.signal};
  return r;
}

}  // namespace tb
