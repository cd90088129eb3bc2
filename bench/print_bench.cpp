// The cash statement of a month as the bytes of one printer job, in memory.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "print/statement.h"

namespace tb::bench {
namespace {

void BM_CashStatement(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto printer_type = static_cast<PrinterType>(state.range(1));
  MonthRecord m;
  fill_month(m, count);
  size_t bytes = 0;
  for (auto _ : state) {
    Bytes job = cash_statement(m, printer_type);
    bytes = job.size();
    benchmark::DoNotOptimize(job.data());
  }
  // The pages are counted on one more job after the loop, which keeps the counting out of the
  // measured time.
  size_t pages = 0;
  for (char c : cash_statement(m, printer_type)) pages += c == '\f';
  state.counters["job_bytes"] = static_cast<double>(bytes);
  state.counters["form_feeds"] = static_cast<double>(pages);
  // Inverted, the rate becomes seconds per booking: 999 bookings in 999 us give 1 us each.
  state.counters["per_booking"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// print_growth takes the number from the first argument and compares the first run with the last,
// so bookings comes first and 100 stands before 999.
BENCHMARK(BM_CashStatement)
    ->ArgNames({"bookings", "printer"})
    ->Args({100, 1})
    ->Args({999, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb::bench
