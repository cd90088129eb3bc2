// Every save puts its changes on record in KASSEBUC.LOG beside the month
// file: what was added, changed and deleted since the month was read, with
// the old and the new values; nothing when nothing changed.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "../files/log_text.h"
#include "harness.h"
#include "platform/error.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

constexpr const char* kOpenFirstFile = "2{Down}{Down}{Enter}";
// Enter accepts the proposed name, and j agrees to replace the existing file. A save under a new
// name has no such question, so the tests that type one leave out the j.
constexpr const char* kSaveOverTheOpenedFile = "{Esc}S{Enter}j";
// Logs are compared as whole texts, so each expected entry starts with this exact time and its
// trailing space.
const std::string kTime = "2026-12-20 09:30:00 ";

// Each holds amount in hundredths, account, day and text; 10000 appears in the log as +100,00.
const std::vector<Booking> kFour = {{10000, 0, 1, "Verkauf"},
                                    {5000, 0, 2, "Spende"},
                                    {-12000, 4711, 3, "Miete"},
                                    {-500, 0, 4, "Porto"}};

struct LoggedSession : Session {
  LoggedSession() {
    // Set before run, so that the first save of the session is already on record.
    prog.keep_change_log = true;
    write_file(here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  }
  std::string log() const { return log_entries(read_file(here("KASSEBUC.LOG"))); }
};

TEST(ChangeLogScenario, ChangeDeleteAndAddAreThreeEntriesAndASaveWithoutChangesAddsNone) {
  LoggedSession s;
  // The editor opens on the free fifth position, so two Ups reach booking 3. Entering it moves on
  // to 4, from where three Ups reach 1 for the deletion. Three bookings remain, and three Downs
  // lead to the free fourth position.
  write_file(s.here("MAI.TRM"), month_file("Verein", 2, "Mai", "2026", 50000, kFour));
  // Booking 3 gets 110.00 instead of 120.00 (day and text kept by Enter),
  // booking 1 goes, a booking is added at the end; then the month is opened
  // again and saved without a change.
  s.run(std::string(kOpenFirstFile) + "{Up}{Up}-11000{Enter}4711{Enter}{Enter}{Enter}" +
        "{Up}{Up}{Up}{Del}" + "{Down}{Down}{Down}+2000{Enter}{Enter}28{Enter}Zins{Enter}" +
        kSaveOverTheOpenedFile + kOpenFirstFile + kSaveOverTheOpenedFile);
  EXPECT_EQ(read_file(s.here("MAI.TRM")),
            month_file("Verein", 2, "Mai", "2026", 50000,
                       {kFour[1], {-11000, 4711, 3, "Miete"}, kFour[3], {2000, 0, 28, "Zins"}}));
  // A deleted booking is named by its old number, the others by their new one: with booking 1
  // gone, the old 3 is now 2. The comparison covers both saves, so an entry from the unchanged
  // second one would fail it.
  EXPECT_EQ(s.log(),
            kTime +
                "MAI.TRM Buchung 1 gelöscht; alt: Tag 1, Betrag +100,00, Konto 0, Text "
                "\"Verkauf\"\n" +
                kTime +
                "MAI.TRM Buchung 2 (vorher 3) geändert; alt: Tag 3, Betrag -120,00, Konto 4711, "
                "Text \"Miete\"; neu: Tag 3, Betrag -110,00, Konto 4711, Text \"Miete\"\n" +
                kTime +
                "MAI.TRM Buchung 4 hinzugefügt; neu: Tag 28, Betrag +20,00, Konto 0, Text "
                "\"Zins\"\n");
  // The menu is back on the screen, so the keys ran through both saves without stopping in a
  // dialog.
  EXPECT_EQ(s.text(21, 24, 8), "4 = Ende");
}

// With no earlier file to compare with, the header counts as created and there are no old values.
// The Enter straight after +250 leaves the account at 0.
TEST(ChangeLogScenario, ATypedMonthIsOnRecordWithItsHeaderAndEveryBooking) {
  LoggedSession s;
  s.run(
      "1NMuster GmbH{Enter}1{Enter}1{Enter}1991{Enter}500{Enter}"
      "+250{Enter}{Enter}2{Enter}Sag \"Ja\"{Enter}-199{Enter}47{Enter}5{Enter}Porto; Ä{Enter}"
      "{Esc}SJAN91{Enter}");
  // Quotes inside a text are doubled, so Sag "Ja" is logged with two quotes on each side of Ja,
  // plus the enclosing one. The semicolon in the other text stays as it is.
  EXPECT_EQ(s.log(),
            kTime +
                "JAN91.TRM Kopf angelegt; neu: Firma \"Muster GmbH\", Seite 1, Monat "
                "\"Januar\", Jahr \"1991\", Anfangsbestand 5,00\n" +
                kTime +
                "JAN91.TRM Buchung 1 hinzugefügt; neu: Tag 2, Betrag +2,50, Konto 0, Text "
                "\"Sag \"\"Ja\"\"\"\n" +
                kTime +
                "JAN91.TRM Buchung 2 hinzugefügt; neu: Tag 5, Betrag -1,99, Konto 47, Text "
                "\"Porto; Ä\"\n");
}

TEST(ChangeLogScenario, ACarriedOverMonthSavedOverAnOldFileShowsWhatItReplaced) {
  LoggedSession s;
  write_file(s.here("APR.TRM"), month_file("Verein", 1, "April", "2026", 0, {kFour[0]}));
  // The carried-over May goes over an old MAI.TRM of another firm, page and
  // booking, which the log keeps as the values replaced.
  write_file(s.here("MAI.TRM"), month_file("Alt", 9, "Mai", "2026", 100, {kFour[1]}));
  // The first file is APR.TRM, whose seven characters the backspaces more than clear; MAI gets its
  // ending from the program.
  s.run("1J{Down}{Down}{Enter}{Esc}S{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}MAI{Enter}j");
  // The comparison is with the file being replaced, not with April. Page 2 follows April's single
  // page and 100,00 is its closing balance. The carried month has no bookings yet, so the old one
  // counts as deleted.
  EXPECT_EQ(s.log(), kTime +
                         "MAI.TRM Kopf geändert; alt: Firma \"Alt\", Seite 9, Monat \"Mai\", Jahr "
                         "\"2026\", Anfangsbestand 1,00; neu: Firma \"Verein\", Seite 2, Monat "
                         "\"Mai\", Jahr \"2026\", Anfangsbestand 100,00\n" +
                         kTime +
                         "MAI.TRM Buchung 1 gelöscht; alt: Tag 2, Betrag +50,00, Konto 0, Text "
                         "\"Spende\"\n");
}

TEST(ChangeLogScenario, TheEmergencySaveIsOnRecordUnderItsOwnName) {
  LoggedSession s;
  // Throwing only when the keys have run out lets the whole month be typed first; the hangup then
  // arrives while the program waits with unsaved data.
  s.plat.on_poll = [&s] {
    if (s.plat.keys.empty()) throw Terminated{SIGHUP};
  };
  EXPECT_THROW(s.run("1NVerein{Enter}1{Enter}5{Enter}2026{Enter}0{Enter}"
                     "+1000{Enter}{Enter}3{Enter}Kasse{Enter}"),
               Terminated);
  // The exception has already left run, so the rescue file must have been written on the way out.
  EXPECT_TRUE(file_exists(s.here("RETTUNG.TRM")));
  EXPECT_EQ(s.log(),
            kTime +
                "RETTUNG.TRM Kopf angelegt; neu: Firma \"Verein\", Seite 1, Monat \"Mai\", "
                "Jahr \"2026\", Anfangsbestand 0,00\n" +
                kTime +
                "RETTUNG.TRM Buchung 1 hinzugefügt; neu: Tag 3, Betrag +10,00, Konto 0, Text "
                "\"Kasse\"\n");
}

TEST(ChangeLogScenario, AnEmergencySaveIsKeptWhenTheLogCannotBeWritten) {
  LoggedSession s;
  // A folder under the log's name cannot be opened for writing, not even by root, whom permission
  // bits would not stop.
  make_dirs(s.here("KASSEBUC.LOG"));  // in the way of the log
  s.plat.on_poll = [&s] {
    if (s.plat.keys.empty()) throw Terminated{SIGHUP};
  };
  // The exception must still be Terminated: a failed log may not take the place of the signal.
  EXPECT_THROW(s.run("1NVerein{Enter}1{Enter}5{Enter}2026{Enter}0{Enter}"
                     "+1000{Enter}{Enter}3{Enter}Kasse{Enter}"),
               Terminated);
  // The whole month is compared, so a rescue file cut short by the failing log would not pass.
  EXPECT_EQ(read_file(s.here("RETTUNG.TRM")),
            month_file("Verein", 1, "Mai", "2026", 0, {{1000, 0, 3, "Kasse"}}));
}

}  // namespace
}  // namespace tb::test
