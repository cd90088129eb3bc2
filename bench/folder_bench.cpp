// A data folder of 100,000 entries (an archive folder, a shared drive): the
// start, the open dialog's list and a save of the program, each one step
// (the work between two keys), against one plain reading and sorting of the
// folder. Each step reads the folder once.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "shell/program.h"

namespace tb::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Drive C: with the month MAI.TRM and the settings in C:\KASSE\, beside
// entries - 2 empty month files after it (N100000.TRM, ...); made once per
// size.
const Drives& folder_of(int entries) {
  static std::map<int, std::unique_ptr<Drives>> made;
  auto& drives = made[entries];
  if (!drives) {
    drives = std::make_unique<Drives>();
    write_host_file(drives->here("TARUM33.INF"), settings_file_bytes());
    write_host_file(drives->here("MAI.TRM"), month_file_bytes(40));
    for (int i = 0; i < entries - 2; ++i)
      write_host_file(drives->here("N" + std::to_string(100000 + i) + ".TRM"), "");
  }
  return *drives;
}

// One plain reading of the folder, its names sorted.
void BM_PlainFolderReading(benchmark::State& state) {
  const std::string dir = folder_of(static_cast<int>(state.range(0))).cwd;
  size_t count = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    count = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  if (static_cast<int64_t>(count) != state.range(0)) state.SkipWithError("wrong number of names");
}
BENCHMARK(BM_PlainFolderReading)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The last step of a key script from the program's start: the time from
// its last key to the program asking for the next one.
void last_step(benchmark::State& state, const std::string& script) {
  const Drives& drives = folder_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HeadlessPlatform plat;
    drives.mount(plat.fs);
    Program prog{plat};
    Clock::time_point step_start = Clock::now();
    Clock::duration last{};
    plat.on_poll = [&] {
      const Clock::time_point now = Clock::now();
      last = now - step_start;
      step_start = now;
    };
    plat.type(script);
    try {
      run_program(prog);
    } catch (const ScriptEnd&) {
    }
    state.SetIterationTime(std::chrono::duration<double>(last).count());
  }
}

void BM_FolderStepStart(benchmark::State& state) { last_step(state, ""); }
void BM_FolderStepOpenDialog(benchmark::State& state) { last_step(state, "2"); }
// MAI.TRM opened, a booking, Esc, "S" for the save dialog, its name
// confirmed, "j" to replace the file: the save itself.
void BM_FolderStepSave(benchmark::State& state) {
  last_step(state, "2{Down}{Down}{Enter}+250{Enter}{Enter}4{Enter}Zins{Enter}{Esc}S{Enter}j");
}
BENCHMARK(BM_FolderStepStart)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderStepOpenDialog)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderStepSave)
    ->Arg(100'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb::bench
