// The two file faults whose cost must not grow with what lies around: the
// emergency save beside a folder of many entries, and a month file whose
// first line is hundreds of megabytes long (real bytes, or a hole of 2 GB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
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
    ok = write_rescue_file(d.p).find(written) != std::string::npos && ok;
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
  for (auto _ : state) {
    clear_month(d.p.month);
    d.p.io_error = 0;
    int handle = -1;
    ok = open_for_reading(d.p, "LANG.TRM", handle) && read_month_file(d.p, handle) && ok;
    close_all_files(d.p);
    ok = ok && d.p.month.month_name == "Januar";
  }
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
