// The cash statement of a month as a PDF: drawn by the program's renderer in
// memory, and by the tarumbello-pdf program as a PDF destination runs it,
// against the pipeline a user builds without it: the control codes stripped
// with tr and sed, paps to PostScript, ghostscript to PDF. All three in one
// run, each with the size of the PDF it made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "pdf/pdf_document.h"
#include "pdf/printer_model.h"
#include "print/statement.h"

extern char** environ;

namespace tb::bench {
namespace {

// What a user types today to make a PDF of a printer job.
const char kPapsPipeline[] =
    "tr -d '\\r\\016' < \"$1\" | sed -e 's/\\x1b@//g' -e 's/\\x1b(s[0-9]*[QH]//g' |"
    " paps --encoding=CP437 --font='DejaVu Sans Mono 9' 2>/dev/null |"
    " gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -sOutputFile=\"$2\" -";

Bytes statement(int count) {
  MonthRecord m;
  fill_month(m, count);
  return cash_statement(m, PrinterType::kEpsonIbm);
}

// Runs argv with standard input from in and standard output to out; true
// when it ended with status 0.
bool run(const std::vector<std::string>& argv, const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = argv;
  std::vector<char*> c_args;
  for (auto& a : args) c_args.push_back(a.data());
  c_args.push_back(nullptr);
  pid_t pid = -1;
  const int e = posix_spawnp(&pid, c_args[0], &actions, nullptr, c_args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return e == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool installed(const char* tool) {
  return run({"sh", "-c", std::string("command -v ") + tool}, "/dev/null", "/dev/null");
}

void report(benchmark::State& state, size_t pdf_bytes) {
  state.counters["pdf_bytes"] = static_cast<double>(pdf_bytes);
}

void BM_StatementToPdf(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Bytes job = statement(count);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string pdf;
    const std::string error =
        write_pdf(printed_pages(job).pages, {"Kasse", "tarumbello"}, [&](std::string_view b) {
          pdf += b;
          return true;
        });
    if (!error.empty()) state.SkipWithError(error.c_str());
    bytes = pdf.size();
  }
  report(state, bytes);
}
BENCHMARK(BM_StatementToPdf)->Arg(999)->Unit(benchmark::kMillisecond);

// The program as a PDF destination starts it: its own process, fontconfig
// and cairo loaded each time.
void BM_StatementToPdfProgram(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TempDir dir{kBenchFolder};
  const std::string job = dir.path + "/job", pdf = dir.path + "/out.pdf";
  write_host_file(job, statement(count));
  for (auto _ : state)
    if (!run({TARUMBELLO_PDF_BINARY}, job, pdf)) state.SkipWithError("tarumbello-pdf failed");
  report(state, read_host_file(pdf).size());
}
BENCHMARK(BM_StatementToPdfProgram)->Arg(999)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PapsAndGhostscript(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!installed("paps") || !installed("gs")) {
    state.SkipWithError("skipped: paps or ghostscript (gs) is not installed");
    return;
  }
  TempDir dir{kBenchFolder};
  const std::string job = dir.path + "/job", pdf = dir.path + "/out.pdf";
  write_host_file(job, statement(count));
  for (auto _ : state)
    if (!run({"sh", "-c", kPapsPipeline, "sh", job, pdf}, "/dev/null", "/dev/null"))
      state.SkipWithError("the paps and ghostscript pipeline failed");
  report(state, read_host_file(pdf).size());
}
BENCHMARK(BM_PapsAndGhostscript)->Arg(999)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tb::bench
