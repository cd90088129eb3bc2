#pragma once
// What the benchmarks share: a temporary drive C:, months of any size as
// records, as month files and as the key script that types them, and a
// program prepared the way the program entry prepares it.
#include <string>
#include <string_view>
#include <vector>

#include "state/program.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace tb::bench {

// Folders of the benchmarks have names DOS can show as they are, so the
// program sees the same directory texts whether drive C: is such a tree or
// the host's root.
using test::TempDir;
inline const std::string kBenchFolder = "TB";

void write_host_file(const std::string& host_path, std::string_view bytes);
std::string read_host_file(const std::string& host_path);
bool host_file_exists(const std::string& host_path);
void make_host_dirs(const std::string& host_path);

// A host directory tree for drives C: and D: with the start directory
// C:\KASSE\ (host: c_root + "/kasse").
struct Drives {
  TempDir tmp{kBenchFolder};
  std::string c_root;
  std::string cwd;
  std::string home;
  Drives();
  void mount(DosFs& fs) const;
  // As the terminal backend mounts them: C: is the host's root "/".
  void mount_as_terminal(DosFs& fs) const;
  // The start directory as the program sees it then: "C:\TMP\TB1A2B3C\C\KASSE\".
  Bytes start_dir_as_terminal() const;
  std::string here(const std::string& name) const { return cwd + "/" + name; }
};

// The whole program on the headless platform over its own drives.
struct HeadlessRun {
  Drives drives;
  HeadlessPlatform plat;
  Program prog{plat};
  bool ended = false;
  explicit HeadlessRun(bool as_terminal = false);
  // Runs the program from its start until the script is used up or it ends.
  void run(std::string_view script);
};

// A command run as its own process in cwd (argv[0] looked up on the PATH),
// its output thrown away: its exit status, -1 when it could not be started
// or a signal ended it.
int run_quietly(const std::vector<std::string>& command, const std::string& cwd);

// The one-time preparation of the program entry, for code that calls a
// subsystem directly: window pool, colour palette, version, editor exit keys.
void prepare_program(Program& p);

// The settings file: the data directory, colour screen, Epson printer.
std::string settings_file_bytes(const Bytes& data_dir = "C:\\KASSE\\");

// Booking i (1-based) of the months used here: incomes and expenses in turn,
// an account on every third booking, the days rising through the month.
struct BenchBooking {
  int32_t amount;
  int32_t account;
  int16_t day;
  std::string text;  // plain ASCII
};
BenchBooking bench_booking(int i, int count);
constexpr int32_t kBenchOpening = 100000;  // 1,000.00

// A month record with count bookings and their running balances.
void fill_month(MonthRecord& m, int count);
// The same month as the bytes of its month file.
std::string month_file_bytes(int count);

// The keys a user types for that month from the main menu on: "1", "N", the
// header, each booking field by field, and the save under MONAT.TRM (after
// booking 999 the leave prompt comes by itself; before, Esc opens it).
std::string typed_month_script(int count);

}  // namespace tb::bench
