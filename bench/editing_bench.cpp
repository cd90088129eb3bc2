// The booking editor on a full month, called directly: inserting before
// booking 1 and deleting booking 1 again (each recomputes every balance behind
// it), and paging down from booking 1 to the last one.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "booking/booking_screen.h"
#include "booking/insert_delete.h"
#include "booking/movement.h"

namespace tb::bench {
namespace {

struct EditorOnMonth {
  HeadlessPlatform plat;
  Program p{plat};
  explicit EditorOnMonth(int count) {
    prepare_program(p);
    fill_month(p.month, count);
    draw_booking_screen(p, p.pal, p.version);
    at_first_booking();
  }
  void at_first_booking() {
    p.editor.current = 1;
    p.editor.cursor_row = kFirstTableRow;
  }
};

// One iteration inserts an income of 1.00 before booking 1 and deletes it
// again, so every iteration starts from the same month of count bookings.
void BM_InsertAndDeleteFirst(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EditorOnMonth e(count);
  const std::vector<Bytes> entry = parse_keys("+100{Enter}{Enter}1{Enter}Neu{Enter}");
  const int32_t closing = e.p.month.bookings[count - 1].balance;
  for (auto _ : state) {
    e.plat.keys.assign(entry.begin(), entry.end());
    e.at_first_booking();
    insert_booking(e.p);
    e.at_first_booking();
    delete_booking(e.p, e.p.pal, e.p.month, e.p.editor);
  }
  bool restored =
      booking_count(e.p.month) == count && e.p.month.bookings[count - 1].balance == closing;
  if (!restored) state.SkipWithError("insert and delete did not give the month back");
  state.counters["per_booking"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertAndDeleteFirst)->Arg(100)->Arg(998)->Unit(benchmark::kMicrosecond);

void BM_PageDownToLast(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EditorOnMonth e(count);
  int pages = 0;
  for (auto _ : state) {
    e.at_first_booking();
    pages = 0;
    while (e.p.editor.current < count) {
      page_down(e.p, e.p.pal, e.p.month, e.p.editor);
      ++pages;
    }
  }
  if (e.p.editor.current != count) state.SkipWithError("paging did not reach the last booking");
  state.counters["pages"] = pages;
  state.counters["per_booking"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageDownToLast)->Arg(100)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb::bench
