#pragma once
// A month on the booking screen, driven straight through the booking editor:
// the month is filled in the record, the position set as the month workflow
// sets it, then the key script runs until it is used up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "booking/booking_screen.h"
#include "booking/editor.h"
#include "harness.h"
#include "platform/terminal/keys.h"
#include "state/palette.h"

namespace tb::test {

class BookingTest : public ::testing::Test {
 protected:
  Session s;
  Program& p = s.prog;
  MonthRecord& m = s.prog.month;
  EditorPosition& pos = s.prog.editor;

  BookingTest() {
    init_windows(p.windows);
    p.pal = make_palette(1);
    p.version = cp("Version 3.3");
    p.editor_exit_keys = editor_exit_keys();
    m.firm = cp("Muster GmbH");
    m.start_page = 1;
    m.month_name = cp("Januar");
    m.year = "1991";
  }

  // Appends a booking whose balance follows from the one before.
  void add(int32_t amount, int32_t account = 0, int16_t day = 1, std::string_view text = "") {
    append_booking(m, day, amount, account, cp(text));
  }
  // count incomes of 1.00 each on day 1, texts "B1", "B2", ...
  void add_many(int count) {
    for (int i = 0; i < count; ++i) add(100, 0, 1, "B" + std::to_string(booking_count(m) + 1));
  }

  // The start positions of the month workflow.
  void start_on_empty_line() {
    pos.current = booking_count(m) + 1;
    pos.cursor_row = 11;
  }
  void start_at(int current, int row) {
    pos.current = current;
    pos.cursor_row = row;
  }

  void draw() {
    draw_booking_screen(p, p.pal, p.version);
    draw_booking_rows(p, p.pal, p.month, top_booking(p.editor));
  }

  // Draws the screen and runs the editor until the script is used up.
  void run(std::string_view script) {
    steps({{std::string(script), [] {}}});
  }

  // Runs one script made of steps; each check runs when the editor has taken
  // the keys of its step and waits for the next key.
  struct Step {
    std::string keys;
    std::function<void()> check;
  };
  // Returns true when the editor returned, that is the month was saved.
  bool steps(std::vector<Step> list, bool saves = false) {
    draw();
    std::vector<int> ends;
    int total = 0;
    for (const Step& st : list) {
      for (Bytes& k : parse_keys(st.keys)) {
        s.plat.keys.push_back(k);
        ++total;
      }
      ends.push_back(total);
    }
    size_t next = 0;
    int base = s.plat.keys_taken;
    s.plat.on_poll = [&] {
      while (next < list.size() && s.plat.keys_taken - base == ends[next]) list[next++].check();
    };
    bool returned = false;
    try {
      run_booking_editor(p);
      returned = true;
    } catch (const ScriptEnd&) {
    }
    s.plat.on_poll = nullptr;
    EXPECT_EQ(returned, saves) << (saves ? "the month was not saved" : "the editor returned");
    if (!returned) {
      EXPECT_EQ(next, list.size()) << "not every step was reached";
    }
    return returned;
  }

  std::string row(int r) const { return s.row(r); }
  std::string text(int r, int c, int len) const { return s.text(r, c, len); }
  uint8_t attr(int r, int c) const { return s.attr(r, c); }

  // The seven cells of a table row, each as it stands on the screen.
  std::string number_cell(int r) const { return text(r, 2, 5); }
  std::string income_cell(int r) const { return text(r, 8, 10); }
  std::string expense_cell(int r) const { return text(r, 20, 10); }
  std::string account_cell(int r) const { return text(r, 32, 7); }
  std::string balance_cell(int r) const { return text(r, 41, 10); }
  std::string day_cell(int r) const { return text(r, 54, 2); }
  std::string text_cell(int r) const { return text(r, 59, 20); }
  std::string page_cell() const { return text(6, 10, 4); }
  std::string status() const { return text(24, 2, 78); }
};

// A text padded with blanks to width (UTF-8 texts of single-byte characters).
inline std::string pad(std::string_view t, size_t width) {
  std::string out(t);
  out.resize(width, ' ');
  return out;
}

}  // namespace tb::test
