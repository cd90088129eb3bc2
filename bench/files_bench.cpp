// The month file read and written through the DOS drives on a temporary
// directory, and the directory listing of the file selection dialog; and two
// file faults whose cost must not grow with what lies around: the emergency
// save beside a folder of many entries, and a month file whose first line is
// hundreds of megabytes long (real bytes, or a hole of 2 GB); and the look
// into the change log for a closing that every write makes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "bench_support.h"
#include "filedialog/dialog_texts.h"
#include "filedialog/dir_list.h"
#include "filedialog/entry_list.h"
#include "files/change_log.h"
#include "files/fileops.h"
#include "files/monthfile.h"
#include "files/rescue_file.h"

namespace tb::bench {
namespace {

struct ProgramOnDrives {
  Drives drives;
  HeadlessPlatform plat;
  Program p{plat};
  ProgramOnDrives() {
    drives.mount(plat.fs);
    prepare_program(p);
  }
};

void per_booking(benchmark::State& state, int count) {
  state.counters["per_booking"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The month file of that name into the cleared month record, as "2" reads it.
bool read_month(ProgramOnDrives& d, const Bytes& name) {
  clear_month(d.p.month);
  d.p.io_error = 0;
  int handle = -1;
  const bool read = open_for_reading(d.p, name, handle) && read_month_file(d.p, handle, d.p.month);
  close_all_files(d.p);
  return read;
}

void BM_ReadMonthFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ProgramOnDrives d;
  write_host_file(d.drives.here("MONAT.TRM"), month_file_bytes(count));
  bool read = true;
  for (auto _ : state) read = read_month(d, "MONAT.TRM") && read;
  if (!read || booking_count(d.p.month) != count)
    state.SkipWithError("the month file was not read");
  per_booking(state, count);
}
BENCHMARK(BM_ReadMonthFile)->Arg(100)->Arg(999)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Each write replaces the file as the save does: a temporary file beside it,
// flushed to the disk and renamed over the old one when all files are closed.
void BM_WriteMonthFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ProgramOnDrives d;
  fill_month(d.p.month, count);
  bool written = true;
  for (auto _ : state) {
    d.p.io_error = 0;
    int handle = -1;
    written = open_for_writing(d.p, "MONAT.TRM", handle) && written;
    write_month_file(d.p, handle, d.p.month);
    written = d.p.io_error == 0 && close_all_files(d.p) && written;
  }
  if (!written || read_host_file(d.drives.here("MONAT.TRM")) != month_file_bytes(count))
    state.SkipWithError("the month file was not written as expected");
  per_booking(state, count);
}
BENCHMARK(BM_WriteMonthFile)->Arg(100)->Arg(999)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What every write pays before it opens its file: the change log beside it
// read for a closing of the file, here one of n entries of other months
// that has none, so the whole log is read.
void BM_ClosingLookup(benchmark::State& state) {
  const int64_t entries = state.range(0);
  ProgramOnDrives d;
  write_host_file(d.drives.here("MONAT.TRM"), month_file_bytes(10));
  std::string log;
  for (int64_t i = 0; i < entries; ++i)
    log +=
        "2026-05-31 17:42:05 MAI26.TRM Buchung 2 geändert; alt: Tag 5, Betrag -1,99, Konto 47, "
        "Text \"Porto\"; neu: Tag 5, Betrag -2,99, Konto 47, Text \"Porto, Briefmarken\"\n";
  write_host_file(d.drives.here("KASSEBUC.LOG"), log);
  bool open = true;
  for (auto _ : state) open = !month_closing(d.p, "MONAT.TRM") && open;
  if (!open) state.SkipWithError("the month was taken for closed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_ClosingLookup)->Arg(12 * 999)->Arg(350000)->Unit(benchmark::kMillisecond);

// A directory C:\LISTE\ whose list has `entries` entries in all: the drive and
// parent entries, a tenth sub-directories, the rest month files. With long
// names every entry needs a short name of the same stem (KASSEN~1.TRM, ...).
void make_listing_dir(const Drives& drives, int entries, bool long_names) {
  const std::string dir = drives.c_root + "/liste";
  make_host_dirs(dir);
  int dirs = entries / 10;
  for (int i = 0; i < dirs; ++i)
    make_host_dirs(dir + (long_names ? "/Archiv Jahr " : "/ARCH") + std::to_string(1000 + i));
  for (int i = 0; i < entries - 2 - dirs; ++i)
    write_host_file(
        dir + (long_names ? "/Kassenbuch Monat " : "/M") + std::to_string(10000 + i) + ".trm", "");
}

void BM_BuildAndOrderListing(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const bool long_names = state.range(1) != 0;
  ProgramOnDrives d;
  make_listing_dir(d.drives, entries, long_names);
  int last = 0;
  for (auto _ : state) {
    Bytes directory = "C:\\LISTE\\";
    EntryList list = build_entry_list(d.p, directory, "TRM");
    last = order_entry_list(list);
    benchmark::DoNotOptimize(list.data());
  }
  if (last != std::min(entries, kMaxEntries))
    state.SkipWithError("the listing has the wrong number of entries");
  state.counters["per_entry"] = benchmark::Counter(
      entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAndOrderListing)
    ->ArgNames({"entries", "long_names"})
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({100'000, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The ordering alone, on the entries in an arbitrary order.
void BM_OrderListing(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  EntryList shuffled = {dialog_text::kDriveEntry, dialog_text::kParentEntry};
  for (int i = 0; i < entries - 2; ++i) {
    Bytes name(i % 10 == 0 ? "ARCH" : "M");
    name += std::to_string(i % 10 == 0 ? 1000 + i : 10000 + i);
    name += i % 10 == 0 ? "\\" : ".TRM";
    shuffled.push_back(name);
  }
  std::shuffle(shuffled.begin() + 1, shuffled.end(), std::mt19937(7));
  for (auto _ : state) {
    EntryList list = shuffled;
    benchmark::DoNotOptimize(order_entry_list(list));
  }
  state.counters["per_entry"] = benchmark::Counter(
      entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OrderListing)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The start folder holds n entries, among them RETTUNG.TRM to RETTUNG9.TRM;
// the month's folder below it is gone, so the month goes to the start folder
// as RETTUN10.TRM, which is removed again after each run.
void BM_RescueBesideManyEntries(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  ProgramOnDrives d;
  fill_month(d.p.month, 100);
  d.p.month_dir = "C:\\KASSE\\DATEN\\";
  for (int i = 0; i < 10; ++i) write_host_file(d.drives.here(rescue_file_name(i)), "");
  for (int i = 10; i < entries; ++i) write_host_file(d.drives.here(std::to_string(i) + ".TRM"), "");
  const std::string written = d.drives.here("RETTUN10.TRM");
  bool ok = true;
  for (auto _ : state) {
    ok = write_rescue_file(d.p, d.p.month, d.p.month_dir, d.p.plat.now()).find(written) !=
             std::string::npos &&
         ok;
    state.PauseTiming();
    std::filesystem::remove(written);
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("the month did not go where it should");
  state.counters["entries"] = entries;
}
BENCHMARK(BM_RescueBesideManyEntries)
    ->Arg(100)
    ->Arg(10'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A month file whose firm line holds `megabytes` of real bytes after a hole
// of `hole_gb` (the NUL bytes of a hole need no disk), then a header.
void BM_ReadMonthWithLongLine(benchmark::State& state) {
  const int64_t megabytes = state.range(0);
  const int64_t hole = state.range(1) << 30;
  ProgramOnDrives d;
  const std::string path = d.drives.here("LANG.TRM");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string head = "Firma";
  const std::string chunk(1 << 20, 'x');
  bool ok = fd >= 0 && write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
  ok = ok && lseek(fd, hole, SEEK_CUR) >= 0;
  for (int64_t m = 0; ok && m < megabytes; ++m)
    ok = write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
  const std::string tail = "\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n";
  ok = ok && write(fd, tail.data(), tail.size()) == static_cast<ssize_t>(tail.size());
  if (fd >= 0) close(fd);
  for (auto _ : state) ok = read_month(d, "LANG.TRM") && d.p.month.month_name == "Januar" && ok;
  if (!ok) state.SkipWithError("the month file was not read");
  state.SetBytesProcessed(state.iterations() * (megabytes << 20));
}
BENCHMARK(BM_ReadMonthWithLongLine)
    ->ArgNames({"megabytes", "hole_gb"})
    ->Args({512, 0})
    ->Args({0, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb::bench
