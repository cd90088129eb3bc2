// The exports and the year check of a year of twelve full months (999
// bookings each, with a change log of a save after every booking), in the
// same run as hledger reading the exported journal: `hledger check` and
// `hledger print`. The goal is at most a tenth of hledger's time. The year
// report beside the PDF a user makes of the year's statements without the
// program, paps and ps2pdf; the goal is a tenth of that pipeline's time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "export/csv_export.h"
#include "export/datev_export.h"
#include "export/journal_export.h"
#include "export/log_history.h"
#include "export/year_check.h"
#include "files/change_log.h"
#include "files/change_log_line.h"
#include "files/fileops.h"
#include "files/log_chain.h"
#include "files/monthfile.h"
#include "print/statement.h"

namespace tb::bench {
namespace {

const char* const kFiles[12] = {"JAN26.TRM", "FEB26.TRM", "MRZ26.TRM", "APR26.TRM",
                                "MAI26.TRM", "JUN26.TRM", "JUL26.TRM", "AUG26.TRM",
                                "SEP26.TRM", "OKT26.TRM", "NOV26.TRM", "DEZ26.TRM"};

// The change log of a month typed booking by booking and saved after each
// one: its header made with the first, then one booking added and the state
// written per save, as the program's saves put them on record.
std::string log_of_saves(const MonthRecord& full, const Bytes& file, int month) {
  std::string lines;
  MonthRecord m = full;
  m.bookings.clear();
  std::string before;
  for (size_t i = 0; i < full.bookings.size(); ++i) {
    const Booking& b = full.bookings[i];
    const Moment t{{b.day, month, 2026}, {18, 0, 0}};
    ChangeEntry e;
    e.time = t;
    e.file = file;
    e.host = to_utf8(file);
    if (i == 0) {
      e.header = true;
      e.new_header = {m.firm, m.start_page, m.month_name, m.year, m.opening_balance};
      lines += format_change_entry(e) + "\n";
      e.header = false;
    }
    m.bookings.push_back(b);
    e.number = booking_number(i);
    e.new_booking = {b.day, b.amount, b.account, b.text};
    lines += format_change_entry(e) + "\n";
    SavedState state{t,
                     file,
                     to_utf8(file),
                     booking_count(m),
                     closing_balance(m),
                     hex(sha256(month_file_bytes(m))),
                     before};
    lines += format_saved_state(state) + "\n";
    before = state.digest;
  }
  return lines;
}

// Twelve months of 999 bookings, each carried over from the one before,
// written by the program's own writer, with the change log of all their
// saves; and the journal exported from them.
struct FullYear {
  Drives drives;
  HeadlessPlatform plat;
  Program p{plat};
  std::vector<MonthSource> sources;
  std::string journal_path;
  std::string statements_path;  // the twelve printouts, one after the other

  FullYear() {
    drives.mount(plat.fs);
    prepare_program(p);
    auto m = std::make_unique<MonthRecord>();
    std::string log;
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
      log += log_of_saves(*m, kFiles[k], k + 1);
      opening = closing_balance(*m);
      page += (kMaxBookings - 1) / kBookingsPerPage + 1;
      sources.push_back({kFiles[k], Bytes("C:\\KASSE\\") + kFiles[k]});
    }
    write_host_file(drives.here("KASSEBUC.LOG"), chained_lines(hex(sha256("")), log));
    journal_path = drives.here("2026.journal");
    write_host_file(journal_path, journal_export(read()));
    statements_path = drives.here("2026.prn");
    std::string statements;
    for (const LoadedMonth& lm : read())
      statements += cash_statement(lm.month, PrinterType::kEpsonIbm);
    write_host_file(statements_path, statements);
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

DatevOptions datev_numbers() {
  DatevOptions o;
  o.berater = 29098;
  o.mandant = 55003;
  o.skr = 3;
  o.gegenkonto = 8200;
  return o;
}

void BM_ExportDatev(benchmark::State& state) {
  run_export(state, [](const auto& months) {
    return datev_export(months, datev_numbers(), "20270105000000000", false).bytes.size();
  });
}
BENCHMARK(BM_ExportDatev)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CheckYear(benchmark::State& state) {
  run_export(state, [](const auto& months) { return check_year(months).report.size(); });
}
BENCHMARK(BM_CheckYear)->UseRealTime()->Unit(benchmark::kMillisecond);

// The year check with the history of each month in the log of all saves:
// the log read once, each month replayed back to its header.
void BM_CheckHistory(benchmark::State& state) {
  FullYear& year = full_year();
  run_export(state, [&](const std::vector<LoadedMonth>& months) {
    FolderLog log;
    read_folder_log(year.p, "C:\\KASSE\\", log);
    std::vector<MonthFindings> findings;
    for (size_t i = 0; i < months.size(); ++i) {
      MonthHistory h = month_history(year.p, year.sources[i].path, months[i].month, &log);
      findings.push_back({std::move(h.lines), std::move(h.late), std::move(h.faults)});
    }
    const YearCheck check = check_year(months, findings);
    if (!check.all_hold) std::fprintf(stderr, "%s", check.report.c_str());
    return check.report.size();
  });
}
BENCHMARK(BM_CheckHistory)->UseRealTime()->Unit(benchmark::kMillisecond);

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
BENCHMARK_CAPTURE(BM_Command, export_datev,
                  {"--export", "datev", "--berater", "29098", "--mandant", "55003", "--skr", "03",
                   "--gegenkonto", "8200"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Command, check, {"--check"})->UseRealTime()->Unit(benchmark::kMillisecond);
// The year report: the twelve files read and checked, the PDF drawn by
// tarumbello-pdf and written.
BENCHMARK_CAPTURE(BM_Command, report, {"--report", "-o", "JAHR.pdf"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The PDF of the year's statements a user makes without the program: the
// control codes stripped, paps to PostScript, ps2pdf to PDF (3 runs).
void BM_PapsPs2pdfYear(benchmark::State& state) {
  FullYear& year = full_year();
  if (run_quietly({"sh", "-c", "command -v paps && command -v ps2pdf"}, year.drives.cwd) != 0) {
    state.SkipWithError("skipped: paps or ps2pdf (ghostscript) is not installed");
    return;
  }
  const std::string pipeline =
      "tr -d '\\r\\016' < \"$1\" | sed -e 's/\\x1b@//g' |"
      " paps --encoding=CP437 --font='DejaVu Sans Mono 9' 2>/dev/null | ps2pdf - 2026.pdf";
  for (auto _ : state)
    if (run_quietly({"sh", "-c", pipeline, "sh", year.statements_path}, year.drives.cwd) != 0) {
      state.SkipWithError("the paps and ps2pdf pipeline failed");
      return;
    }
  per_booking(state);
}
BENCHMARK(BM_PapsPs2pdfYear)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
