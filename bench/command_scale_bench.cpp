// The commands on many month files of one folder, as `tarumbello --check
// *.TRM` names them in a folder of years of months: 1,000 and 10,000 files
// of 28 bookings each. Each file is read once and the folder listed once,
// so the time per file stays the same (the growth table's ratio near 1);
// the goal is 10,000 files in under 5 seconds.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "files/month.h"

namespace tb::bench {
namespace {

// A folder of n month files, M00000.TRM on, and their names: the months one
// after the other from January 2000, so that the journal takes each once.
struct ManyFiles {
  TempDir tmp{kBenchFolder};
  std::vector<std::string> names;
  explicit ManyFiles(int n) {
    const std::string may = month_file_bytes(kBookingsPerPage);
    const std::string header = "Mai\r\n2026\r\n";
    const size_t at = may.find(header);
    for (int i = 0; i < n; ++i) {
      const std::string month = may.substr(0, at) + month_name(i % 12 + 1) + "\r\n" +
                                std::to_string(2000 + i / 12) + "\r\n" +
                                may.substr(at + header.size());
      names.push_back("M" + std::to_string(100'000 + i).substr(1) + ".TRM");
      write_host_file(tmp.path + "/" + names.back(), month);
    }
  }
};

ManyFiles& folder_of(int n) {
  static std::map<int, std::unique_ptr<ManyFiles>> folders;
  auto& f = folders[n];
  if (!f) f = std::make_unique<ManyFiles>(n);
  return *f;
}

void BM_CommandOnManyFiles(benchmark::State& state, std::vector<std::string> args) {
  const int n = static_cast<int>(state.range(0));
  ManyFiles& folder = folder_of(n);
  std::vector<std::string> command = {TARUMBELLO_BINARY};
  command.insert(command.end(), args.begin(), args.end());
  command.insert(command.end(), folder.names.begin(), folder.names.end());
  // Each month opens with the same balance, which the check reports (1).
  const int done = args.front() == "--check" ? 1 : 0;
  for (auto _ : state)
    if (run_quietly(command, folder.tmp.path) != done) {
      state.SkipWithError(("failed: tarumbello " + args.front()).c_str());
      return;
    }
  state.counters["per_entry"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_CommandOnManyFiles, check, {"--check"})
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandOnManyFiles, export_csv, {"--export", "csv"})
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandOnManyFiles, export_journal, {"--export", "journal"})
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandOnManyFiles, print, {"--print", "-o", "/dev/null"})
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb::bench
