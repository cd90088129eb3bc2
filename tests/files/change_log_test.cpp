// The change log: which entries a save gets, their line format read back,
// and a save that cannot put its changes on record.
#include "files/change_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../filedialog/dialog_fixture.h"
#include "export/log_listing.h"
#include "filedialog/month_dialog.h"
#include "files/monthfile.h"
#include "log_text.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

// Day, month, year, then hour, minute, second: 31 May 2026, 17:42:05. Tests that call
// month_changes directly pass this time; the LoggedSave tests expect 2026-12-20 09:30:00 instead.
const Moment kSaved{{31, 5, 2026}, {17, 42, 5}};

void fill(MonthRecord& m, const std::vector<Booking>& bookings) {
  clear_month(m);
  m.firm = "Verein";
  m.start_page = 2;
  m.month_name = "Mai";
  m.year = "2026";
  m.opening_balance = 50000;
  for (const Booking& b : bookings) test::append_booking(m, b.day, b.amount, b.account, cp(b.text));
}

// "gelöscht 2; geändert 2<3; hinzugefügt 4; Kopf geändert"
std::string summary(const std::vector<ChangeEntry>& entries) {
  std::string out;
  for (const ChangeEntry& e : entries) {
    if (!out.empty()) out += "; ";
    // Indexed by the value of Change, so the order here must follow the enumerators: added,
    // changed, deleted.
    const char* what[] = {"hinzugefügt", "geändert", "gelöscht"};
    if (e.header) {
      out += e.change == Change::kAdded ? "Kopf angelegt" : "Kopf geändert";
      continue;
    }
    out += std::string(what[static_cast<int>(e.change)]) + " " + std::to_string(e.number);
    // An old number of 0 means the booking kept its place. Otherwise 2<3 reads as number 2 now,
    // number 3 before.
    if (e.old_number != 0) out += "<" + std::to_string(e.old_number);
  }
  return out;
}

// The fields are amount, account, day and text. C alone has account 4711, so a changed copy of it
// still resembles C far more than its neighbours.
const Booking A{10000, 0, 1, "Verkauf"}, B{5000, 0, 2, "Spende"}, C{-12000, 4711, 3, "Miete"},
    D{-500, 0, 4, "Porto"}, X{777, 1, 9, "Neu"};

// Works on a copy, so the shared constants stay as they are.
Booking with_amount(Booking b, int32_t amount) {
  b.amount = amount;
  return b;
}

// Equal bookings are matched first, and what lies between them is then paired. Going from A, B, C,
// D to A, C2, D, the gap holds B and C against C2; C2 shares account, day and text with C, so B is
// deleted and number 3 becomes a changed number 2. A shift in number alone makes no entry, nor
// does a new running balance: putting X first moves the balances of A, B and C by 777 and still
// gives one entry. A booking moved past others counts as deleted and added.
TEST(MonthChanges, OneEntryForEachBookingAddedChangedOrDeleted) {
  const Booking C2 = with_amount(C, -11000);
  const struct {
    std::vector<Booking> before, after;
    const char* expected;
  } cases[] = {
      {{A, B, C}, {A, B, C}, ""},
      {{A, B, C}, {X, A, B, C}, "hinzugefügt 1"},
      {{A, B, C, D}, {A, C, D}, "gelöscht 2"},
      {{A, B, C, D}, {A, B, C2, D}, "geändert 3"},
      // The changed booking is the one that is most like it, not the first
      // one in the gap.
      {{A, B, C, D}, {A, C2, D}, "gelöscht 2; geändert 2<3"},
      {{A, B, C}, {with_amount(C, 1)}, "gelöscht 1; gelöscht 2; geändert 1<3"},
      {{A, B, C, D}, {B, C2, D, X}, "gelöscht 1; geändert 2<3; hinzugefügt 4"},
      {{A, B, C}, {B, C, A}, "gelöscht 1; hinzugefügt 3"},
      {{A, B}, {}, "gelöscht 1; gelöscht 2"},
      {{}, {A, B}, "hinzugefügt 1; hinzugefügt 2"},
  };
  MonthRecord before, after;
  for (const auto& c : cases) {
    fill(before, c.before);
    fill(after, c.after);
    EXPECT_EQ(summary(month_changes(&before, after, kSaved, "MAI.TRM")), c.expected) << c.expected;
  }
}

TEST(MonthChanges, ANewFileHasItsHeaderAndEveryBookingAsNew) {
  MonthRecord after;
  fill(after, {A, B});
  // A null pointer stands for no earlier month, so the header gets an entry as well. With a record
  // to compare, the header appears only if it differs.
  EXPECT_EQ(summary(month_changes(nullptr, after, kSaved, "MAI.TRM")),
            "Kopf angelegt; hinzugefügt 1; hinzugefügt 2");
  // Copied before the page is altered, so that start_page is the sole difference between the two
  // records.
  MonthRecord before = after;
  after.start_page = 3;
  const auto entries = month_changes(&before, after, kSaved, "MAI.TRM");
  ASSERT_EQ(summary(entries), "Kopf geändert");
  EXPECT_EQ(entries[0].old_header.start_page, 2);
  EXPECT_EQ(entries[0].new_header.start_page, 3);
}

// No old booking equals a new one, so the entire month is a single gap of the largest size. The
// bookings must be paired in order as changes, giving one entry each rather than a deletion and an
// addition.
TEST(MonthChanges, AFullMonthReplacedByAnotherIsOneEntryPerBooking) {
  MonthRecord before, after;
  std::vector<Booking> old_bookings, new_bookings;
  for (int i = 0; i < kMaxBookings; ++i) {
    old_bookings.push_back({1, 0, 1, "alt " + std::to_string(i)});
    new_bookings.push_back({2, 0, 1, "neu " + std::to_string(i)});
  }
  fill(before, old_bookings);
  fill(after, new_bookings);
  const auto entries = month_changes(&before, after, kSaved, "MAI.TRM");
  // Stops the test on a wrong size, because the loop below indexes entries up to kMaxBookings - 1.
  ASSERT_EQ(entries.size(), static_cast<size_t>(kMaxBookings));
  for (int i = 0; i < kMaxBookings; ++i) {
    EXPECT_EQ(entries[i].change, Change::kChanged);
    EXPECT_EQ(entries[i].number, i + 1);
  }
}

ChangeEntry booking_entry(Change change, int number, int old_number = 0) {
  ChangeEntry e;
  e.time = kSaved;
  e.file = cp("MÄRZ26.TRM");
  e.change = change;
  e.number = number;
  e.old_number = old_number;
  // The field order is day, amount, account, text, unlike Booking, which starts with the amount.
  // An added entry has no old values and a deleted one no new values. The old text contains
  // quotes, a comma and a semicolon, the characters that also structure a log line.
  if (change != Change::kAdded) e.old_booking = {31, -99999999, 9999999, cp("Sag \"Ja\"; ß, ½")};
  if (change != Change::kDeleted) e.new_booking = {1, 5, 0, ""};
  return e;
}

// A quote inside a text is doubled, so separators within quotes cannot end a field. Amounts are
// written with sign and decimal comma: -99999999 becomes -999999,99 and 5 becomes +0,05. Empty
// texts and zeros are written out too, since each entry must compare equal after being parsed
// back.
TEST(ChangeLogLine, EachKindOfEntryIsOneLineThatReadsBackTheSame) {
  EXPECT_EQ(format_change_entry(booking_entry(Change::kChanged, 2, 3)),
            "2026-05-31 17:42:05 MÄRZ26.TRM Buchung 2 (vorher 3) geändert; alt: Tag 31, Betrag "
            "-999999,99, Konto 9999999, Text \"Sag \"\"Ja\"\"; ß, ½\"; neu: Tag 1, Betrag +0,05, "
            "Konto 0, Text \"\"");
  ChangeEntry header;
  header.time = kSaved;
  header.file = "MAI.TRM";
  header.header = true;
  header.new_header = {cp("Müller, \"Söhne\""), 7, cp("März"), "2026", -5};
  EXPECT_EQ(format_change_entry(header),
            "2026-05-31 17:42:05 MAI.TRM Kopf angelegt; neu: Firma \"Müller, \"\"Söhne\"\"\", "
            "Seite 7, Monat \"März\", Jahr \"2026\", Anfangsbestand -0,05");
  ChangeEntry changed_header = header;
  changed_header.change = Change::kChanged;
  changed_header.old_header = {"", 0, "", "", 0};

  for (const ChangeEntry& e :
       {booking_entry(Change::kAdded, 1), booking_entry(Change::kChanged, 999),
        booking_entry(Change::kChanged, 2, 3), booking_entry(Change::kDeleted, 17), header,
        changed_header}) {
    // Declared inside the loop so that no field parsed from the previous entry can make this one
    // compare equal.
    ChangeEntry back;
    ASSERT_TRUE(parse_change_entry(format_change_entry(e), back)) << format_change_entry(e);
    EXPECT_EQ(back, e) << format_change_entry(e);
  }
}

TEST(ChangeLogLine, LinesThatAreNoEntryAreRefused) {
  const std::string good = format_change_entry(booking_entry(Change::kChanged, 2));
  const std::string header_line =
      "2026-05-31 17:42:05 MAI.TRM Kopf angelegt; neu: Firma \"V\", Seite 1, Monat \"Mai\", "
      "Jahr \"2026\", Anfangsbestand 0,00";
  ChangeEntry e;
  // Both model lines must parse before they are spoiled; otherwise the refusals below would prove
  // nothing about the altered part.
  ASSERT_TRUE(parse_change_entry(good, e));
  ASSERT_TRUE(parse_change_entry(header_line, e));
  const std::string bad[] = {
      "",
      "irgendwas",
      good.substr(0, good.size() - 1),  // the closing quote missing
      good + " ",
      good.substr(0, good.find("; neu:")),  // a change without its new values
      "2026-5-31 17:42:05" + good.substr(19),
      std::string(good).replace(good.find("geändert"), 9, "verschoben"),
      std::string(header_line).replace(header_line.find("angelegt"), 8, "gelöscht"),
      std::string(good).replace(good.find("-999999,99"), 10, "-999999"),
      std::string(good).replace(good.find("ß"), 2, "€"),  // no code page 437 character
      "2026-05-31 17:42:05 MAI.TRM Buchung 4 (vorher 3) gelöscht; alt: Tag 1, Betrag +0,05, "
      "Konto 0, Text \"\"",
  };
  // The replace lengths above count bytes: geändert takes 9 and ß takes 2 in UTF-8. The date and
  // time fill the first 19 bytes, which is why the line with the short month continues from
  // substr(19).
  for (const std::string& line : bad) EXPECT_FALSE(parse_change_entry(line, e)) << line;
}

// The file on disk holds A and the month in memory holds A and B, so a plain save has one change
// to record: booking 2 added. Since MAI.TRM exists and its name is proposed, Enter confirms it and
// j answers the overwrite question.
class LoggedSave : public DialogFixture {
 protected:
  bool result = false;
  // Initialised before the constructor body runs, which writes it to disk. Later it serves as the
  // reference for a month file left untouched.
  const std::string old_file = month_file("Verein", 2, "Mai", "2026", 50000, {A});
  LoggedSave() {
    p.keep_change_log = true;
    p.data_dir = "C:\\KASSE\\";
    p.month_file_name = "MAI.TRM";
    file("kasse/MAI.TRM", old_file);
    fill(p.month, {A, B});
  }
  bool save(std::string_view script) {
    return run(script, [&] { result = save_month(p); });
  }
  bool error_message_shown() const {
    return text(23, 12, 56) == "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";
  }
  std::string expected_log() const {
    return "2026-12-20 09:30:00 MAI.TRM Buchung 2 hinzugefügt; neu: Tag 2, Betrag +50,00, "
           "Konto 0, Text \"Spende\"\n";
  }
};

TEST_F(LoggedSave, TheChangesAreOnRecordBesideTheMonthFile) {
  EXPECT_TRUE(save("{Enter}j"));
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), expected_log());
  EXPECT_EQ(read_file(host("kasse/MAI.TRM")),
            month_file("Verein", 2, "Mai", "2026", 50000, {A, B}));
  // Appended, never replaced: the next save's entries come after these.
  fill(p.month, {A});
  EXPECT_TRUE(save("{Enter}j"));
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))),
            expected_log() +
                "2026-12-20 09:30:00 MAI.TRM Buchung 2 gelöscht; alt: Tag 2, Betrag +50,00, "
                "Konto 0, Text \"Spende\"\n");
}

// A name typed longer than DOS takes ("SEPTEMBER") is saved under the name
// DOS cuts it to (SEPTEMBE.TRM): the entries name that file, new or
// replaced, so that its entries are found under the name it has.
TEST_F(LoggedSave, TheEntriesNameTheFileUnderTheNameItIsSavedAs) {
  const std::string added_spende =
      " Buchung 2 hinzugefügt; neu: Tag 2, Betrag +50,00, Konto 0, Text \"Spende\"\n";
  const struct {
    const char* what;
    const char* typed;
    const char* saved_as;
    bool there;  // a file of that name is there, and is replaced
    std::string log;
  } cases[] = {
      {"a new file", "SEPTEMBER", "SEPTEMBE.TRM", false,
       "2026-12-20 09:30:00 SEPTEMBE.TRM Kopf angelegt; neu: Firma \"Verein\", Seite 2, Monat "
       "\"Mai\", Jahr \"2026\", Anfangsbestand 500,00\n"
       "2026-12-20 09:30:00 SEPTEMBE.TRM Buchung 1 hinzugefügt; neu: Tag 1, Betrag +100,00, "
       "Konto 0, Text \"Verkauf\"\n"
       "2026-12-20 09:30:00 SEPTEMBE.TRM" +
           added_spende},
      {"a file replaced", "DEZEMBER2", "DEZEMBER.TRM", true,
       "2026-12-20 09:30:00 DEZEMBER.TRM" + added_spende},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(host("kasse/KASSEBUC.LOG"));
    if (c.there) file("kasse/" + std::string(c.saved_as), old_file);
    p.month_file_name.clear();  // the name typed into the empty field
    EXPECT_TRUE(save(std::string(c.typed) + "{Enter}" + (c.there ? "j" : "")));
    EXPECT_TRUE(result);
    EXPECT_EQ(read_file(host("kasse/" + std::string(c.saved_as))),
              month_file("Verein", 2, "Mai", "2026", 50000, {A, B}));
    EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), c.log);
  }
}

TEST_F(LoggedSave, ALogThatCannotBeWrittenFailsTheSaveAndLosesNothing) {
  dir("kasse/KASSEBUC.LOG");  // in the way of the log
  // Enter closes the message, and the dialog comes again; by the time the
  // user confirms the name again the way is free.
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 3) std::filesystem::remove(host("kasse/KASSEBUC.LOG"));
  };
  EXPECT_FALSE(save("{Enter}j"));
  EXPECT_TRUE(error_message_shown());
  EXPECT_EQ(read_file(host("kasse/MAI.TRM")), old_file);
  // No temporary file stays beside them.
  const auto entries = std::filesystem::directory_iterator(host("kasse"));
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 2);
  EXPECT_EQ(booking_count(p.month), 2);

  EXPECT_TRUE(save("{Enter}{Enter}j"));
  EXPECT_TRUE(result);
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), expected_log());
}

// Someone plants something in the log's place: a symbolic link to a file of
// the user's (a .bashrc, which the next shell would run), a link to nothing,
// a FIFO. The log is never followed or waited on: the save fails as for any
// log that cannot be written, the file it would have reached stays as it
// was, and the notice for standard error names the log and why.
TEST_F(LoggedSave, SomethingOtherThanAFileInTheLogsPlaceFailsTheSaveAndIsNamed) {
  const std::string log = host("kasse/KASSEBUC.LOG");
  const std::string victim = host("home/.bashrc");
  const struct {
    const char* what;
    std::function<void()> plant;
    const char* why;
  } cases[] = {
      {"a link to a file of the user's",
       [&] { ASSERT_EQ(symlink(victim.c_str(), log.c_str()), 0); },
       "ist eine symbolische Verknüpfung, keine Datei"},
      {"a link to nothing",
       [&] { ASSERT_EQ(symlink((victim + ".fehlt").c_str(), log.c_str()), 0); },
       "ist eine symbolische Verknüpfung, keine Datei"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }, "ist keine reguläre Datei"},
      {"a folder", [&] { dir("kasse/KASSEBUC.LOG"); }, "ist ein Ordner"},
  };
  dir("home");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file("home/.bashrc", "alias ll='ls -l'\n");
    c.plant();
    p.notices.clear();
    bool message = false;
    s.plat.on_poll = [&] { message = message || error_message_shown(); };
    // The message, then the dialog again, which Esc and Esc leave.
    EXPECT_TRUE(save("{Enter}j{Enter}{Esc}{Esc}"));
    EXPECT_FALSE(result);
    EXPECT_TRUE(message);
    EXPECT_EQ(read_file(host("kasse/MAI.TRM")), old_file);
    EXPECT_EQ(read_file(victim), "alias ll='ls -l'\n");
    EXPECT_FALSE(file_exists(victim + ".fehlt"));
    EXPECT_EQ(booking_count(p.month), 2);
    EXPECT_EQ(p.notices, std::vector<std::string>{"tarumbello: Änderungsprotokoll " + log + ": " +
                                                  c.why + " (Monat nicht gespeichert)"});
    std::filesystem::remove(log);
    // Nothing of the failed save is left beside the month.
    EXPECT_EQ(names_in(host("kasse")), std::set<std::string>{"MAI.TRM"});
  }
}

TEST_F(LoggedSave, AnAppendCutOffByTheFileSizeLimitLeavesNoHalfEntry) {
  std::string earlier;
  for (int i = 1; i <= 5; ++i)
    earlier += "2026-12-19 18:00:0" + std::to_string(i) + " JUN.TRM Buchung " + std::to_string(i) +
               " gelöscht; alt: Tag 1, Betrag +1,00, Konto 0, Text \"\"\n";
  file("kasse/KASSEBUC.LOG", earlier);
  // The limit lets the month file through and stops the entry after 60 bytes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // as the program does: the write fails instead
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = earlier.size() + 60;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ended = save("{Enter}j");
    _exit(!ended && !result && error_message_shown() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail";
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), earlier);
  EXPECT_EQ(read_file(host("kasse/MAI.TRM")), old_file);

  // Saved again with room: the entry is whole and listed.
  EXPECT_TRUE(save("{Enter}j"));
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), earlier + expected_log());
  LogListing listing;
  ASSERT_EQ(list_change_log(p, "C:\\KASSE\\KASSEBUC.LOG", "MAI.TRM", listing), 0);
  EXPECT_EQ(log_entries(listing.entries), expected_log());
  EXPECT_TRUE(listing.problems.empty());
}

TEST_F(LoggedSave, AnEntryAfterALastLineWithoutItsEndStartsOnANewLine) {
  const std::string entry =
      "2026-12-19 18:00:00 MAI.TRM Buchung 1 hinzugefügt; neu: Tag 1, Betrag +100,00, Konto 0, "
      "Text \"Verkauf\"";
  const std::string deleted =
      "2026-12-20 09:30:00 MAI.TRM Buchung 2 gelöscht; alt: Tag 2, Betrag +50,00, Konto 0, Text "
      "\"Spende\"\n";
  // Each save changes the month: B added, then deleted again.
  const struct {
    std::vector<Booking> saved;
    std::string last_line;     // the log's last line, its line end cut off
    std::string entries_left;  // what the listing shows of it
    std::string new_entry;
    size_t problems;
  } cases[] = {
      {{A, B}, entry, entry + "\n", expected_log(), 0},
      {{A}, entry.substr(0, 50), "", deleted, 1},
  };
  for (const auto& c : cases) {
    fill(p.month, c.saved);
    file("kasse/KASSEBUC.LOG", c.last_line);
    EXPECT_TRUE(save("{Enter}j"));
    EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), c.last_line + "\n" + c.new_entry);
    LogListing listing;
    ASSERT_EQ(list_change_log(p, "C:\\KASSE\\KASSEBUC.LOG", "", listing), 0);
    EXPECT_EQ(log_entries(listing.entries), c.entries_left + c.new_entry);
    EXPECT_EQ(listing.problems.size(), c.problems);
  }
}

TEST_F(LoggedSave, AFileThatIsNoMonthIsReplacedAsAskedAndTheMonthIsOnRecordAsNew) {
  // More bookings than a month holds: the program never showed it, and
  // saving over it asks as over any file.
  const std::string too_long = month_file("Verein", 2, "Mai", "2026", 0, incomes(kMaxBookings + 1));
  file("kasse/MAI.TRM", too_long);
  EXPECT_FALSE(save("{Enter}"));
  EXPECT_EQ(text(16, 26, 27), "Eine Datei mit diesem Namen");
  EXPECT_EQ(read_file(host("kasse/MAI.TRM")), too_long);
  EXPECT_FALSE(file_exists(host("kasse/KASSEBUC.LOG")));

  EXPECT_TRUE(save("{Enter}j"));
  EXPECT_TRUE(result);
  EXPECT_EQ(read_file(host("kasse/MAI.TRM")),
            month_file("Verein", 2, "Mai", "2026", 50000, {A, B}));
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))),
            "2026-12-20 09:30:00 MAI.TRM Kopf angelegt; neu: Firma \"Verein\", Seite 2, Monat "
            "\"Mai\", Jahr \"2026\", Anfangsbestand 500,00\n"
            "2026-12-20 09:30:00 MAI.TRM Buchung 1 hinzugefügt; neu: Tag 1, Betrag +100,00, "
            "Konto 0, Text \"Verkauf\"\n" +
                expected_log());
}

// The counterpart of a log that cannot be written: here the disk refuses the write, and the log
// must not tell of a save that never took place. Month file and log change together or not at all.
TEST_F(LoggedSave, AFailedWriteLeavesNoEntry) {
  s.plat.disk_write_errno = ENOSPC;
  EXPECT_FALSE(save("{Enter}j"));
  EXPECT_TRUE(error_message_shown());
  EXPECT_EQ(read_file(host("kasse/MAI.TRM")), old_file);
  EXPECT_FALSE(file_exists(host("kasse/KASSEBUC.LOG")));
}

}  // namespace
}  // namespace tb::test
