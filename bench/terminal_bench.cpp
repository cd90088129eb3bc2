// Bytes the terminal backend writes to a pseudo-terminal for a few everyday
// screen changes, against the least those changes need (least_output.h).
// The least is counted on the headless program given the same keys: its
// screen before and after the measured keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "least_output.h"
#include "pty_program.h"

namespace tb::bench {
namespace {

constexpr int kQuietMillis = 200;

struct Step {
  std::string keys;   // "" for the first screen, shown without a key
  std::string shows;  // text the output must contain ("" for none)
};

struct TerminalCase {
  bool settings;  // TARUM33.INF in the start directory: the menu comes first
  int bookings;   // VOLL.TRM with this many bookings (0: none)
  std::string prefix;
  std::string reached;  // text the output up to the measured keys contains
  std::vector<Step> steps;
  std::string name{};  // for the dumps
};

void put_files(const Drives& d, const TerminalCase& c) {
  if (c.settings)
    write_host_file(d.here("TARUM33.INF"), settings_file_bytes(d.start_dir_as_terminal()));
  if (c.bookings > 0) write_host_file(d.here("VOLL.TRM"), month_file_bytes(c.bookings));
}

// With TARUMBELLO_BENCH_DUMP set to a directory, the raw terminal output of
// each case is kept there, to see what curses sent.
void dump(const std::string& bench, const std::string& part, const std::string& bytes) {
  const char* dir = std::getenv("TARUMBELLO_BENCH_DUMP");
  if (!dir || !*dir) return;
  std::string name = bench;
  for (char& ch : name)
    if (ch == '/') ch = '_';
  write_host_file(std::string(dir) + "/" + name + "." + part, bytes);
}

// The headless screens after the prefix and after each step.
std::vector<ScreenState> headless_states(const TerminalCase& c) {
  HeadlessRun run(true);
  put_files(run.drives, c);
  std::vector<int> ends{static_cast<int>(parse_keys(c.prefix).size())};
  std::string script = c.prefix;
  for (const Step& s : c.steps) {
    script += s.keys;
    ends.push_back(ends.back() + static_cast<int>(parse_keys(s.keys).size()));
  }
  std::vector<ScreenState> states;
  run.plat.on_poll = [&] {
    while (states.size() < ends.size() && run.plat.keys_taken == ends[states.size()])
      states.push_back(state_of(run.plat.screen));
  };
  run.run(script);
  return states;
}

struct StepFigure {
  long bytes = 0;
  LeastOutput least;
  bool shown = true;
};

void BM_TerminalOutput(benchmark::State& state, const TerminalCase& c) {
  std::vector<ScreenState> states = headless_states(c);
  if (states.size() != c.steps.size() + 1) {
    state.SkipWithError("the headless program did not take every key");
    for (auto _ : state) {
    }
    return;
  }
  std::vector<StepFigure> figures(c.steps.size());
  bool reached = true;
  for (auto _ : state) {
    Drives drives;
    put_files(drives, c);
    PtyProgram prog({drives.cwd, drives.home});
    std::string before = prog.settle(kQuietMillis);
    for (const std::string& k : terminal_key_bytes(c.prefix)) {
      prog.send(k);
      before += prog.settle(kQuietMillis);
    }
    reached = c.reached.empty() || before.find(c.reached) != std::string::npos;
    dump(c.name, "before", before);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      std::string out = c.steps[i].keys.empty() ? before : "";
      for (const std::string& k : terminal_key_bytes(c.steps[i].keys)) {
        prog.send(k);
        out += prog.settle(kQuietMillis);
      }
      figures[i].bytes = static_cast<long>(out.size());
      dump(c.name, "step" + std::to_string(i + 1), out);
      figures[i].shown =
          c.steps[i].shows.empty() || out.find(c.steps[i].shows) != std::string::npos;
      figures[i].least = c.steps[i].keys.empty() ? least_first_screen(states[i + 1])
                                                 : least_output(states[i], states[i + 1]);
    }
  }
  long bytes = 0, least = 0, cells = 0;
  std::string label;
  bool shown = true;
  for (size_t i = 0; i < figures.size(); ++i) {
    bytes += figures[i].bytes;
    least += figures[i].least.bytes;
    cells += figures[i].least.changed_cells;
    shown = shown && figures[i].shown;
    if (figures.size() > 1)
      label += (i ? ", " : "") + c.steps[i].keys + " " + std::to_string(figures[i].bytes) + "/" +
               std::to_string(figures[i].least.bytes);
  }
  if (!reached || !shown) state.SkipWithError("the terminal did not show what the keys lead to");
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["least"] = static_cast<double>(least);
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["ratio"] = least > 0 ? static_cast<double>(bytes) / static_cast<double>(least) : 0;
  state.SetLabel(label);
}

const std::string kOpenMonth = "2{Down}{Down}{Enter}";

// Registered at start-up like the BENCHMARK macros, with the cases as data.
const int kRegistered = [] {
  const std::vector<std::pair<const char*, TerminalCase>> cases = {
      {"a_first_screen/adapter_test", {false, 0, "", "Bildschirmadaptertest", {{"", ""}}}},
      {"a_first_screen/menu", {true, 0, "", "", {{"", "Neuen Monat anlegen"}}}},
      {"b_digit_in_amount_field", {true, 10, kOpenMonth + "+", "Kassenabrechnung", {{"5", "5"}}}},
      {"c_line_down",
       {true, 10, kOpenMonth + "{Up}{Up}{Up}", "Kassenabrechnung", {{"{Down}", ""}}}},
      {"c_line_down_scrolling",
       {true,
        10,
        kOpenMonth + "{Up}{Up}{Up}{Up}{Up}{Up}{Down}{Down}{Down}{Down}",
        "Kassenabrechnung",
        {{"{Down}", ""}}}},
      {"d_help_open_close",
       {true, 10, kOpenMonth, "Kassenabrechnung", {{"{F1}", "Tastenbelegung"}, {"{Esc}", ""}}}},
  };
  for (auto [name, c] : cases) {
    c.name = name;
    benchmark::RegisterBenchmark((std::string("BM_TerminalOutput/") + name).c_str(),
                                 BM_TerminalOutput, c)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
}  // namespace tb::bench
