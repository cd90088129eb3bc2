// A whole month typed into the headless program, from the main menu to the
// saved month file, as fast as the program takes the keys.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"

namespace tb::bench {
namespace {

void BM_TypeMonth(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string script = typed_month_script(count);
  const auto keys = static_cast<double>(parse_keys(script).size());
  const std::string expected = month_file_bytes(count);
  std::unique_ptr<HeadlessRun> run;
  bool saved = true;
  for (auto _ : state) {
    state.PauseTiming();
    run = std::make_unique<HeadlessRun>();
    write_host_file(run->drives.here("TARUM33.INF"), settings_file_bytes());
    state.ResumeTiming();
    run->run(script);
    state.PauseTiming();
    // The script must have gone all the way to the saved month, back to the
    // menu; a figure for a run that stopped half-way would mean nothing.
    saved = saved && !run->ended && run->plat.keys.empty() &&
            read_host_file(run->drives.here("MONAT.TRM")) == expected;
    state.ResumeTiming();
  }
  run.reset();
  if (!saved) state.SkipWithError("the key script did not end in the saved month");
  state.counters["keys"] = keys;
  state.counters["keys/s"] =
      benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_booking"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeMonth)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb::bench
