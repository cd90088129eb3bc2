// A month closed for good opens and shows as ever, but no save and no
// emergency save ever writes it: its changes go under another name.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "files/change_log_line.h"
#include "harness.h"
#include "platform/error.h"
#include "platform/sha256.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

const std::vector<Booking> kTwo = {{10000, 0, 1, "Verkauf"}, {-500, 0, 4, "Porto"}};

struct ClosedMaySession : Session {
  const std::string may = month_file("Verein", 2, "Mai", "2026", 50000, kTwo);
  std::string closing_line;
  ClosedMaySession() {
    prog.keep_change_log = true;
    write_file(here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(here("MAI.TRM"), may);
    MonthClosing c{{{5, 1, 2027}, {1, 12, 0}}, "MAI.TRM", "MAI.TRM", sha256(may)};
    closing_line = format_closing_entry(c) + "\n";
    write_file(here("KASSEBUC.LOG"), closing_line);
  }
  bool error_message_shown() const {
    return text(23, 12, 56) == "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";
  }
};

TEST(ClosedMonthScenario, ASaveOntoItIsRefusedAndTheEmergencySaveGoesElsewhere) {
  ClosedMaySession s;
  bool message = false;
  bool bookings_shown = false;
  s.plat.on_poll = [&s, &message, &bookings_shown] {
    message = message || s.error_message_shown();
    // Its two bookings read: the new one is the third.
    bookings_shown = bookings_shown || s.text(11, 1, 7) == "║   3 │";
    if (s.plat.keys.empty()) throw Terminated{SIGHUP};
  };
  // Opened with "2" as ever, a booking added at the end, saved over the
  // file after the overwrite question; the message, and the dialog again.
  EXPECT_THROW(s.run("2{Down}{Down}{Enter}+2000{Enter}{Enter}28{Enter}Zins{Enter}"
                     "{Esc}S{Enter}j{Enter}"),
               Terminated);
  EXPECT_TRUE(bookings_shown);
  EXPECT_TRUE(message);
  EXPECT_EQ(read_file(s.here("MAI.TRM")), s.may);
  const std::string with_zins =
      month_file("Verein", 2, "Mai", "2026", 50000, {kTwo[0], kTwo[1], {2000, 0, 28, "Zins"}});
  EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), with_zins);
  const std::string log = read_file(s.here("KASSEBUC.LOG"));
  EXPECT_TRUE(log.starts_with(s.closing_line)) << log;
  EXPECT_EQ(log.find("MAI.TRM Buchung"), std::string::npos) << log;
}

}  // namespace
}  // namespace tb::test
