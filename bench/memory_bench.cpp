// Peak memory of the real executable with a month of 999 bookings open in
// the booking editor, against `ledger register` on the same bookings
// written as a ledger journal. The figure is the kernel's high-water mark of
// resident memory (VmHWM; for ledger the same, from wait4), in kB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "pty_program.h"

namespace tb::bench {
namespace {

constexpr int kBookings = 999;

std::string euros(int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>((cents < 0 ? -cents : cents) / 100),
                static_cast<long long>((cents < 0 ? -cents : cents) % 100));
  return text;
}

// The bookings of month_file_bytes(count) as a ledger journal (May 2026).
std::string ledger_journal(int count) {
  std::string j = "2026/05/01 Anfangsbestand\n    Kasse  " + euros(kBenchOpening) +
                  " EUR\n    Eigenkapital\n\n";
  for (int i = 1; i <= count; ++i) {
    BenchBooking b = bench_booking(i, count);
    char date[16];
    std::snprintf(date, sizeof date, "2026/05/%02d", b.day);
    std::string other = b.amount > 0 ? "Einnahmen" : "Ausgaben";
    if (b.account != 0) other += ":" + std::to_string(b.account);
    j += std::string(date) + " " + b.text + "\n    Kasse  " + euros(b.amount) + " EUR\n    " +
         other + "\n\n";
  }
  return j;
}

// VmHWM of a running process, in kB (0 when it cannot be read).
long peak_kb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

// Runs ledger -f journal register with its output thrown away; its peak in
// kB, or 0 when it did not run.
long ledger_peak_kb(const std::string& journal) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execlp("ledger", "ledger", "-f", journal.c_str(), "register", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return 0;
  return usage.ru_maxrss;
}

void BM_PeakMemory(benchmark::State& state) {
  long program = 0, ledger = 0;
  bool opened = false;
  for (auto _ : state) {
    Drives drives;
    write_host_file(drives.here("TARUM33.INF"),
                    settings_file_bytes(drives.start_dir_as_terminal()));
    write_host_file(drives.here("VOLL.TRM"), month_file_bytes(kBookings));
    write_host_file(drives.here("voll.journal"), ledger_journal(kBookings));
    {
      PtyProgram prog({drives.cwd, drives.home, "xterm-256color", TARUMBELLO_BINARY});
      std::string screen = prog.settle(200);
      for (const std::string& k : terminal_key_bytes("2{Down}{Down}{Enter}")) {
        prog.send(k);
        screen += prog.settle(200);
      }
      opened = screen.find("Buchung Nr. 999") != std::string::npos;
      program = peak_kb(prog.pid());
    }
    ledger = ledger_peak_kb(drives.here("voll.journal"));
  }
  if (!opened) state.SkipWithError("the month did not open");
  if (ledger == 0) state.SkipWithError("ledger did not run: make deps installs it");
  state.counters["tarumbello_kB"] = static_cast<double>(program);
  state.counters["ledger_kB"] = static_cast<double>(ledger);
  state.counters["share"] = ledger > 0 ? static_cast<double>(program) / ledger : 0;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb::bench
