// The exports and the year check of a year of twelve full months (999
// bookings each), in the same run as hledger reading the exported journal:
// `hledger check` and `hledger print`. The goal is at most a tenth of
// hledger's time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "export/csv_export.h"
#include "export/journal_export.h"
#include "export/year_check.h"
#include "files/fileops.h"
#include "files/monthfile.h"

namespace tb::bench {
namespace {

const char* const kFiles[12] = {"JAN26.TRM", "FEB26.TRM", "MRZ26.TRM", "APR26.TRM",
                                "MAI26.TRM", "JUN26.TRM", "JUL26.TRM", "AUG26.TRM",
                                "SEP26.TRM", "OKT26.TRM", "NOV26.TRM", "DEZ26.TRM"};

// Twelve months of 999 bookings, each carried over from the one before,
// written by the program's own writer; and the journal exported from them.
struct FullYear {
  Drives drives;
  HeadlessPlatform plat;
  Program p{plat};
  std::vector<MonthSource> sources;
  std::string journal_path;

  FullYear() {
    drives.mount(plat.fs);
    prepare_program(p);
    auto m = std::make_unique<MonthRecord>();
    int32_t opening = kBenchOpening;
    int page = 1;
    for (int k = 0; k < 12; ++k) {
      fill_month(*m, kMaxBookings);
      m->month_name = month_name(k + 1);
      m->start_page = static_cast<int16_t>(page);
      m->opening_balance = opening;
      update_running_balances(*m, 0);
      std::swap(p.month, *m);
      p.io_error = 0;
      int handle = -1;
      open_for_writing(p, kFiles[k], handle);
      write_month_file(p, handle, p.month);
      close_all_files(p);
      std::swap(p.month, *m);
      opening = closing_balance(*m);
      page += (kMaxBookings - 1) / kBookingsPerPage + 1;
      sources.push_back({kFiles[k], Bytes("C:\\KASSE\\") + kFiles[k]});
    }
    journal_path = drives.here("2026.journal");
    write_host_file(journal_path, journal_export(read()));
  }

  std::vector<LoadedMonth> read() {
    std::vector<LoadedMonth> months;
    if (!read_months(p, sources, months).empty()) months.clear();
    return months;
  }
};

FullYear& full_year() {
  static FullYear year;
  return year;
}

void per_booking(benchmark::State& state) {
  state.counters["per_booking"] =
      benchmark::Counter(12 * kMaxBookings, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

// Reading the twelve files is part of every command, so it is measured with it.
template <typename Export>
void run_export(benchmark::State& state, Export export_months) {
  FullYear& year = full_year();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<LoadedMonth> months = year.read();
    if (months.size() != 12) {
      state.SkipWithError("the months were not read");
      return;
    }
    bytes = export_months(months);
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
  per_booking(state);
}

void BM_ExportCsv(benchmark::State& state) {
  run_export(state, [](const auto& months) { return csv_export(months).size(); });
}
BENCHMARK(BM_ExportCsv)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ExportJournal(benchmark::State& state) {
  run_export(state, [](const auto& months) { return journal_export(months).size(); });
}
BENCHMARK(BM_ExportJournal)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CheckYear(benchmark::State& state) {
  run_export(state, [](const auto& months) { return check_year(months).report.size(); });
}
BENCHMARK(BM_CheckYear)->UseRealTime()->Unit(benchmark::kMillisecond);

void run_process(benchmark::State& state, const std::vector<std::string>& command) {
  FullYear& year = full_year();
  for (auto _ : state)
    if (run_quietly(command, year.drives.cwd) != 0) {
      state.SkipWithError(("failed: " + command[0] + " " + command[1]).c_str());
      return;
    }
  per_booking(state);
}

// The commands as a user runs them, process start included, beside hledger.
void BM_Command(benchmark::State& state, std::vector<std::string> args) {
  std::vector<std::string> command = {TARUMBELLO_BINARY};
  command.insert(command.end(), args.begin(), args.end());
  for (const char* f : kFiles) command.push_back(f);
  run_process(state, command);
}
BENCHMARK_CAPTURE(BM_Command, export_csv, {"--export", "csv"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Command, export_journal, {"--export", "journal"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Command, check, {"--check"})->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Hledger(benchmark::State& state, std::string what) {
  run_process(state, {"hledger", "-f", full_year().journal_path, what});
}
BENCHMARK_CAPTURE(BM_Hledger, check, "check")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Hledger, print, "print")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace tb::bench
