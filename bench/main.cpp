// Runs the benchmarks, then sums up what they are for: how each figure
// grows from the small month to the full one, how close the terminal
// output comes to the least it needs, how the exports compare with
// hledger, the PDF with the paps pipeline, and the program's peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// The console table without colours, so the figures can be pasted as they are.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter() : ConsoleReporter(OO_Tabular) {}
  std::vector<Run> runs;
  void ReportRuns(const std::vector<Run>& report) override {
    ConsoleReporter::ReportRuns(report);
    for (const Run& r : report)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) runs.push_back(r);
  }
};

// The leading number of the arguments ("999", "bookings:999/printer:1") and
// the rest, which names the variant.
int leading_number(const std::string& args, std::string& rest) {
  size_t slash = args.find('/');
  std::string first = args.substr(0, slash);
  rest = slash == std::string::npos ? "" : args.substr(slash);
  size_t colon = first.find(':');
  return std::stoi(colon == std::string::npos ? first : first.substr(colon + 1));
}

void print_growth(const std::vector<Run>& runs) {
  struct Point {
    int n;
    double per_item;  // seconds, on the time the benchmark is measured by
  };
  std::map<std::string, std::vector<Point>> groups;
  for (const Run& r : runs) {
    for (const char* counter : {"per_booking", "per_entry"}) {
      auto it = r.counters.find(counter);
      if (it == r.counters.end() || r.run_name.args.empty()) continue;
      std::string rest;
      int n = leading_number(r.run_name.args, rest);
      groups[r.run_name.function_name + rest + " (" + counter + ")"].push_back(
          {n, it->second.value});
    }
  }
  if (groups.empty()) return;
  std::printf(
      "\nGrowth with the number of items: time per item at n and at N, their ratio (1.00 or "
      "less: linear), and the extra time per extra item from n to N\n");
  std::printf("%-52s %5s %11s %5s %11s %6s %11s\n", "benchmark", "n", "per item", "N", "per item",
              "ratio", "marginal");
  for (const auto& [name, points] : groups) {
    if (points.size() < 2) continue;
    const Point& a = points.front();
    const Point& b = points.back();
    double marginal = (b.per_item * b.n - a.per_item * a.n) / (b.n - a.n);
    std::printf("%-52s %5d %9.3fus %5d %9.3fus %6.2f %9.3fus\n", name.c_str(), a.n,
                a.per_item * 1e6, b.n, b.per_item * 1e6, b.per_item / a.per_item, marginal * 1e6);
  }
}

void print_terminal(const std::vector<Run>& runs) {
  bool any = false;
  for (const Run& r : runs) {
    auto least = r.counters.find("least");
    if (least == r.counters.end()) continue;
    if (!any) {
      std::printf(
          "\nTerminal output (TERM=xterm-256color, 80 x 25): bytes written against the "
          "least the change needs; goal 1.5\n");
      std::printf("%-50s %7s %7s %7s %6s  %s\n", "change", "cells", "bytes", "least", "ratio",
                  "per key: bytes/least");
      any = true;
    }
    std::printf("%-50s %7.0f %7.0f %7.0f %6.2f  %s\n", r.run_name.function_name.c_str(),
                r.counters.at("cells").value, r.counters.at("bytes").value, least->second.value,
                r.counters.at("ratio").value, r.report_label.c_str());
  }
}

// The exports and the check of the year against hledger reading the
// exported journal, all measured in this run; the goal is a tenth.
void print_against_hledger(const std::vector<Run>& runs) {
  std::map<std::string, double> seconds;  // real time of one iteration
  for (const Run& r : runs) {
    const std::string& args = r.run_name.args;
    seconds[r.run_name.function_name + (args.empty() ? "" : "/" + args)] =
        r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
  }
  auto hledger_check = seconds.find("BM_Hledger/check");
  auto hledger_print = seconds.find("BM_Hledger/print");
  if (hledger_check == seconds.end() || hledger_print == seconds.end()) return;
  std::printf(
      "\nTwelve months of 999 bookings against hledger on their journal (hledger check "
      "%.0f ms, hledger print %.0f ms); goal 0.10\n",
      hledger_check->second * 1e3, hledger_print->second * 1e3);
  std::printf("%-34s %10s %14s %14s\n", "step", "time", "/ hledger check", "/ hledger print");
  for (const auto& [name, s] : seconds) {
    if (!name.starts_with("BM_Export") && !name.starts_with("BM_Check") &&
        !name.starts_with("BM_Command"))
      continue;
    std::printf("%-34s %8.2fms %14.3f %14.3f\n", name.c_str(), s * 1e3, s / hledger_check->second,
                s / hledger_print->second);
  }
}

// The statement as a PDF made by tarumbello-pdf against the paps and
// ghostscript pipeline of the same run; goal: a tenth of its time at most,
// and no larger a file.
void print_pdf(const std::vector<Run>& runs) {
  const Run* ours = nullptr;
  const Run* theirs = nullptr;
  for (const Run& r : runs) {
    if (r.run_name.function_name == "BM_StatementToPdfProgram") ours = &r;
    if (r.run_name.function_name == "BM_PapsAndGhostscript") theirs = &r;
  }
  if (!ours || !theirs) return;
  auto ms = [](const Run& r) {
    return r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
           benchmark::GetTimeUnitMultiplier(r.time_unit);
  };
  auto bytes = [](const Run& r) { return r.counters.at("pdf_bytes").value; };
  std::printf(
      "\nPDF of the statement: tarumbello-pdf against paps | gs (goal: time 0.10, size 1.00)\n");
  std::printf("%-28s %10s %12s\n", "", "time (ms)", "bytes");
  std::printf("%-28s %10.1f %12.0f\n", "tarumbello-pdf", ms(*ours), bytes(*ours));
  std::printf("%-28s %10.1f %12.0f\n", "paps | gs", ms(*theirs), bytes(*theirs));
  std::printf("%-28s %10.3f %12.3f\n", "ratio", ms(*ours) / ms(*theirs),
              bytes(*ours) / bytes(*theirs));
}

// The year report against paps and ps2pdf on the year's statements, both
// measured in this run; the goal is a tenth.
void print_report(const std::vector<Run>& runs) {
  const Run* ours = nullptr;
  const Run* theirs = nullptr;
  for (const Run& r : runs) {
    if (r.run_name.function_name == "BM_Command/report") ours = &r;
    if (r.run_name.function_name == "BM_PapsPs2pdfYear") theirs = &r;
  }
  if (!ours || !theirs) return;
  auto ms = [](const Run& r) {
    return r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
           benchmark::GetTimeUnitMultiplier(r.time_unit);
  };
  std::printf(
      "\nYear report of 12 x 999 bookings against paps | ps2pdf on the statements (goal 0.10)\n");
  std::printf("%-28s %10.1f ms\n", "tarumbello --report", ms(*ours));
  std::printf("%-28s %10.1f ms\n", "paps | ps2pdf", ms(*theirs));
  std::printf("%-28s %10.3f\n", "ratio", ms(*ours) / ms(*theirs));
}

void print_memory(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    auto share = r.counters.find("share");
    if (share == r.counters.end()) continue;
    std::printf(
        "\nPeak memory with a month of 999 bookings open (VmHWM): the installed program against "
        "`ledger register` on the same bookings; goal 0.20\n");
    std::printf("%-28s %14s %10s %6s\n", "", "tarumbello kB", "ledger kB", "share");
    std::printf("%-28s %14.0f %10.0f %6.2f\n", r.run_name.function_name.c_str(),
                r.counters.at("tarumbello_kB").value, r.counters.at("ledger_kB").value,
                share->second.value);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_growth(reporter.runs);
  print_terminal(reporter.runs);
  print_against_hledger(reporter.runs);
  print_pdf(reporter.runs);
  print_report(reporter.runs);
  print_memory(reporter.runs);
  benchmark::Shutdown();
  return 0;
}
