/*
 * Derives one test month from bench_booking in three forms, a filled record, file bytes and typed
 * keys, so that the forms agree booking for booking. Drives creates a temporary directory tree and
 * mounts it on a DosFs; HeadlessRun mounts its own tree on construction, so run only has to queue
 * the keys and start the program. Commands run as real processes go through run_quietly instead,
 * which blocks until the child has ended.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "files/lineformat.h"
#include "platform/terminal/keys.h"
#include "shell/program.h"
#include "state/palette.h"
#include "window/window.h"

extern char** environ;

namespace fs = std::filesystem;

namespace tb::bench {

void write_host_file(const std::string& host_path, std::string_view bytes) {
  // Binary mode keeps the CR LF pairs exactly as passed in, and trunc drops the old content of an
  // existing file.
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_host_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool host_file_exists(const std::string& host_path) { return fs::exists(host_path); }

void make_host_dirs(const std::string& host_path) { fs::create_directories(host_path); }

// The initialisers build on each other, which works because the header declares tmp, c_root, cwd
// and home in this order.
Drives::Drives() : c_root(tmp.path + "/c"), cwd(c_root + "/kasse"), home(c_root + "/home") {
  // Creates c_root as well, being the parent of cwd.
  make_host_dirs(cwd);
  make_host_dirs(home);
}

void Drives::mount(DosFs& dos) const {
  dos.mount('A', "");
  dos.mount('C', c_root);
  dos.mount('D', home);
  dos.start_in(cwd);
}

void Drives::mount_as_terminal(DosFs& dos) const {
  dos.mount('A', "");
  dos.mount('C', "/");
  dos.mount('D', home);
  dos.start_in(cwd);
}

Bytes Drives::start_dir_as_terminal() const {
  DosFs dos;
  mount_as_terminal(dos);
  return dos.current_dir('C') + "\\";
}

HeadlessRun::HeadlessRun(bool as_terminal) {
  if (as_terminal)
    drives.mount_as_terminal(plat.fs);
  else
    drives.mount(plat.fs);
}

void HeadlessRun::run(std::string_view script) {
  plat.type(script);
  try {
    run_program(prog);
    // Reached only when run_program returns by itself; a script that runs out throws ScriptEnd and
    // leaves ended false.
    ended = true;
  } catch (const ScriptEnd&) {
  }
}

int run_quietly(const std::vector<std::string>& command, const std::string& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // File names in the command can be relative, as the child resolves them against cwd.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  // The pointers borrow the strings of command, which outlive the spawn call.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child is reaped or another error
  // occurs.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void prepare_program(Program& p) {
  init_windows(p.windows);
  p.pal = make_palette(1);
  p.colour_mode = 1;
  p.printer_type = PrinterType::kEpsonIbm;
  p.version = cp("Version 3.3");
  p.editor_exit_keys = editor_exit_keys();
}

std::string settings_file_bytes(const Bytes& data_dir) {
  return data_dir + "\r\n" + number_line(1) + "\r\n" + number_line(1) + "\r\n";
}

// Depends on i and count alone, so every caller gets the same booking. Booking 1 is +1235 without
// an account, booking 2 is -569, booking 3 is +1237 on account 4003.
BenchBooking bench_booking(int i, int count) {
  BenchBooking b;
  // Incomes a little larger than the expenses: the balance climbs slowly and
  // stays far inside 0 to 999,999.99 for 999 bookings.
  b.amount = i % 2 == 1 ? 1234 + i % 7 : -(567 + i % 5);
  b.account = i % 3 == 0 ? 4000 + i : 0;
  // Multiplying before the integer division spreads the days over 1 to 28: with count 999, booking
  // 1 gives 1 and booking 999 gives 1 + 27944 / 999 = 28.
  b.day = static_cast<int16_t>(1 + (i - 1) * 28 / count);
  b.text = "Buchung Nr. " + std::to_string(i);
  return b;
}

void fill_month(MonthRecord& m, int count) {
  clear_month(m);
  m.firm = "Muster GmbH";
  m.start_page = 1;
  m.month_name = "Mai";
  m.year = "2026";
  m.opening_balance = kBenchOpening;
  m.bookings.clear();
  for (int i = 1; i <= count; ++i) {
    BenchBooking b = bench_booking(i, count);
    // The balance is computed before the booking is appended, so closing_balance still refers to
    // the bookings before it.
    m.bookings.push_back({.day = b.day,
                          .amount = b.amount,
                          .account = b.account,
                          .balance = closing_balance(m) + b.amount,
                          .text = b.text});
  }
}

std::string month_file_bytes(int count) {
  auto num = [](int64_t v) { return number_line(v) + "\r\n"; };
  std::string out = "Muster GmbH\r\n" + num(1) + "Mai\r\n2026\r\n" + num(kBenchOpening);
  int64_t balance = kBenchOpening;
  for (int i = 1; i <= count; ++i) {
    BenchBooking b = bench_booking(i, count);
    // From 100000 the first two balances are 101235 and 100666.
    balance += b.amount;
    out += num(b.amount) + num(b.account) + num(balance) + num(b.day) + b.text + "\r\n";
  }
  return out;
}

std::string typed_month_script(int count) {
  std::string s = "1N";
  s += "Muster GmbH{Enter}1{Enter}5{Enter}2026{Enter}" + std::to_string(kBenchOpening) + "{Enter}";
  for (int i = 1; i <= count; ++i) {
    BenchBooking b = bench_booking(i, count);
    s += b.amount > 0 ? "+" : "-";
    // The sign key has already been typed, so only the magnitude follows.
    s += std::to_string(b.amount > 0 ? b.amount : -b.amount) + "{Enter}";
    // An account of 0 is typed as an empty field, just Enter.
    if (b.account != 0) s += std::to_string(b.account);
    s += "{Enter}" + std::to_string(b.day) + "{Enter}" + b.text + "{Enter}";
  }
  if (count < kMaxBookings) s += "{Esc}";
  s += "SMONAT{Enter}";
  return s;
}

}  // namespace tb::bench
