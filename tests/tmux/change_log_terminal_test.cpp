// The real program keeps the change log: a month typed and saved in a real
// terminal is on record, and --log shows it.
#include <gtest/gtest.h>

#include <string>

#include "../files/log_text.h"
#include "cli/run_command.h"
#include "harness.h"
#include "tmux.h"

namespace tb::test {
namespace {

// Types a new month into the program running in tmux, saves it as MAI26 and quits through the
// menu. Then a second run with --log prints the record, which is compared with the expected
// entries and with KASSEBUC.LOG in the same folder. Each step waits for its screen text before the
// next keys go out, so no key reaches the wrong screen.
TEST(TerminalChangeLog, AMonthSavedInTheTerminalIsShownByLog) {
  TerminalDirs dirs;
  write_file(dirs.cwd + "/TARUM33.INF", "\r\n 1 \r\n 1 \r\n");
  Tmux term({TARUMBELLO_BINARY}, dirs.cwd, terminal_env(dirs.home));
  auto fields = [&](std::initializer_list<const char*> values) {
    for (const char* v : values) {
      if (*v) term.send_text(v);
      term.send_key("Enter");
    }
  };
  ASSERT_TRUE(term.shows("1 = Neuen Monat anlegen"));
  term.send_text("1");
  ASSERT_TRUE(term.shows("[J/N]"));
  term.send_text("n");
  ASSERT_TRUE(term.shows("Kassenabrechnung für :"));
  fields({"Bäckerei", "1", "5", "2026", "10000"});
  ASSERT_TRUE(term.shows("[+/-]"));
  term.send_text("-");
  fields({"250", "47", "5", "Brötchen"});
  // Amounts are typed in cents: 10000 is the opening 100.00, and the expense of 250 takes off
  // 2.50, which leaves 97.50.
  ASSERT_TRUE(term.shows("97.50"));
  term.send_key("Escape");
  ASSERT_TRUE(term.shows("S = Speichern"));
  term.send_text("S");
  ASSERT_TRUE(term.shows(" Dateiauswahl "));
  fields({"MAI26"});
  ASSERT_TRUE(term.shows("1 = Neuen Monat anlegen"));
  term.send_text("4");
  ASSERT_TRUE(term.wait_until_dead()) << term.capture();

  CommandResult r = run_tarumbello({"--log", "MAI26.TRM"}, dirs.cwd);
  EXPECT_EQ(r.status, 0) << r.err;
  // Each entry after the local time of the save, "2026-05-31 17:42:05".
  const std::string time = r.out.substr(0, 19);
  const std::string pattern = "dddd-dd-dd dd:dd:dd";
  // Output shorter than 19 characters gives a shorter time; stopping here keeps the loop from
  // indexing past its end.
  ASSERT_EQ(time.size(), pattern.size()) << r.out;
  for (size_t i = 0; i < pattern.size(); ++i)
    EXPECT_TRUE(pattern[i] == 'd' ? time[i] >= '0' && time[i] <= '9' : time[i] == pattern[i])
        << r.out;
  // Both entries must carry the same time, because one save records the head and the booking.
  EXPECT_EQ(log_entries(r.out),
            time +
                " MAI26.TRM Kopf angelegt; neu: Firma \"Bäckerei\", Seite 1, Monat "
                "\"Mai\", Jahr \"2026\", Anfangsbestand 100,00\n" +
                time +
                " MAI26.TRM Buchung 1 hinzugefügt; neu: Tag 5, Betrag -2,50, Konto 47, "
                "Text \"Brötchen\"\n");
  EXPECT_EQ(log_entries(read_file(dirs.cwd + "/KASSEBUC.LOG")), log_entries(r.out));
}

}  // namespace
}  // namespace tb::test
