// --check proves each month's history from the change log beside it: the
// chain over the log's lines, the file as the last save left it, the saves
// replayed back to the month's first record; and it names the cash short by
// the bookings' dates and bookings recorded long after their day. --log
// marks the entries of a save that never reached its file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_check.h"
#include "files/change_log.h"
#include "files/log_chain.h"
#include "files/monthfile.h"
#include "harness.h"
#include "platform/dosfs/dosfs.h"
#include "platform/sha256.h"
#include "process.h"

namespace tb::test {
namespace {

struct Entry {
  int16_t day;
  int32_t amount;
  const char* text;
};

MonthRecord month(int32_t opening, const std::vector<Entry>& entries, const char* firm = "Verein") {
  MonthRecord m;
  m.firm = cp(firm);
  m.start_page = 1;
  m.month_name = "Mai";
  m.year = "2026";
  m.opening_balance = opening;
  for (const Entry& e : entries) m.bookings.push_back({e.day, e.amount, 0, 0, cp(e.text)});
  update_running_balances(m, 0);
  return m;
}

Moment at(int day, int hour = 9, int minute = 0) { return {{day, 5, 2026}, {hour, minute, 0}}; }

bool has_line(const std::string& out, const std::string& line) {
  for (const std::string& l : lines_of(out))
    if (l == line) return true;
  return false;
}

bool has_text(const std::string& out, const std::string& part) {
  return out.find(part) != std::string::npos;
}

class History : public ::testing::Test {
 protected:
  TempDir tmp;
  std::string here(const std::string& name) const { return tmp.path + "/" + name; }

  // The DOS path of a host file the drives reach, or of a new DOS name.
  static Bytes path_of(DosFs& fs, const std::string& host, const std::string& name) {
    const Bytes found = fs.dos_path_of(host);
    return found.empty() ? cp(name) : found;
  }

  // A save as the program makes one: the changes on record, then the file
  // in place. landed false: killed after the log's append, before the
  // replace.
  void save(const std::string& name, const MonthRecord& m, const Moment& t, bool landed = true) {
    DosFs fs;
    fs.mount('C', "/");
    fs.start_in(tmp.path);
    FileAccess f{fs};
    f.keep_change_log = true;
    const Bytes path = path_of(fs, here(name), name);
    const NotedChanges changes = note_changes(f, path, m, t);
    if (!landed) {
      ASSERT_EQ(append_to_change_log(f, changes.log_path, changes.lines), 0);
      return;
    }
    int handle = -1;
    ASSERT_TRUE(open_for_writing(f, path, handle));
    write_month_file(f, handle, m);
    ASSERT_TRUE(close_all_files_on_record(f, changes));
  }

  CommandResult check(const std::vector<std::string>& files) const {
    std::vector<std::string> args = {"--check"};
    args.insert(args.end(), files.begin(), files.end());
    return run_tarumbello(args, tmp.path);
  }

  // Three saves of May: made, a booking added, one changed.
  void three_saves() {
    save("MAI26.TRM", month(10000, {{2, 500, "Spende"}}), at(2));
    save("MAI26.TRM", month(10000, {{2, 500, "Spende"}, {3, -250, "Porto"}}), at(3));
    save("MAI26.TRM", month(10000, {{2, 700, "Spende"}, {3, -250, "Porto"}}), at(4));
  }
};

TEST_F(History, InsertsDeletesChangesAndAChangedHeaderReplayToTheFile) {
  save("MAI26.TRM", month(10000, {{1, 1000, "Kasse"}}), at(1));
  save("MAI26.TRM", month(10000, {{1, 500, "Vorne"}, {1, 1000, "Kasse"}, {2, -300, "Porto"}}),
       at(2));
  save("MAI26.TRM", month(10000, {{1, 1200, "Kasse"}, {2, -300, "Porto"}}, "Verein e.V."), at(3));
  save("MAI26.TRM",
       month(10000, {{1, 1200, "Kasse"}, {2, 100, "Mitte"}, {2, -300, "Porto"}}, "Verein e.V."),
       at(4));
  const CommandResult r = check({"MAI26.TRM"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_TRUE(lines[0].starts_with("Mai 2026       MAI26.TRM      3 Buchungen")) << r.out;
  EXPECT_TRUE(lines[0].ends_with(" ok")) << r.out;
  EXPECT_EQ(lines[1], "               Protokoll KASSEBUC.LOG: Kette unversehrt (12 Zeilen)");
  EXPECT_EQ(lines[2], "               Datei: Stand vom 2026-05-04 09:00:00");
  EXPECT_EQ(
      lines[3],
      "               Verlauf: vollständig seit angelegt am 2026-05-01 09:00:00 (4 Speicherungen)");
}

TEST_F(History, ALogEditedInAnyWayIsFoundAtTheLineItBreaks) {
  three_saves();
  const std::string log = read_file(here("KASSEBUC.LOG"));
  const std::vector<std::string> lines = lines_of(log);
  ASSERT_EQ(lines.size(), 7u) << log;  // 2 + 1, 1 + 1, 1 + 1
  auto joined = [](const std::vector<std::string>& ls) {
    std::string out;
    for (const std::string& l : ls) out += l + "\n";
    return out;
  };
  std::vector<std::string> changed = lines;
  const size_t amount = changed[3].find("-2,50");
  ASSERT_NE(amount, std::string::npos) << changed[3];
  changed[3].replace(amount, 5, "-2,00");
  std::vector<std::string> removed = lines;
  removed.erase(removed.begin() + 3);
  std::vector<std::string> swapped = lines;
  std::swap(swapped[3], swapped[4]);
  std::vector<std::string> added = lines;
  added.insert(added.begin() + 3,
               "2026-05-02 10:00:00 MAI26.TRM Buchung 2 hinzugefügt; neu: Tag 2, "
               "Betrag -1,00, Konto 0, Text \"Kaffee\"");
  const std::string cut = log.substr(0, log.size() - 11);
  const struct {
    const char* what;
    std::string log;
    int line;
  } cases[] = {
      {"a changed amount", joined(changed), 4},
      {"a removed line", joined(removed), 4},
      {"two lines swapped", joined(swapped), 4},
      {"a line added", joined(added), 4},
      {"the last line cut", cut, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(here("KASSEBUC.LOG"), c.log);
    const CommandResult r = check({"MAI26.TRM"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has_line(r.out, "               Protokoll KASSEBUC.LOG: Kette bricht in Zeile " +
                                    std::to_string(c.line)))
        << r.out;
  }
  write_file(here("KASSEBUC.LOG"), log);
  EXPECT_EQ(check({"MAI26.TRM"}).status, 0);
}

TEST_F(History, AFileChangedOutsideTheProgramIsNamedATouchedOneIsNot) {
  three_saves();
  const std::string saved = read_file(here("MAI26.TRM"));
  const struct {
    const char* what;
    std::string bytes;  // "" : only the time is changed
    bool finding;
  } cases[] = {
      {"by hand",
       [&] {
         std::string s = saved;
         s.replace(s.find(" 700 "), 5, " 900 ");
         return s;
       }(),
       true},
      {"by another program", month_file_bytes(month(10000, {{2, 700, "Spende"}})), true},
      {"touched only", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bytes.empty()) write_file(here("MAI26.TRM"), c.bytes);
    timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, here("MAI26.TRM").c_str(), times, 0), 0);
    const CommandResult r = check({"MAI26.TRM"});
    EXPECT_EQ(r.status, c.finding ? 1 : 0) << r.out;
    EXPECT_EQ(has_line(r.out,
                       "               Datei: außerhalb des Programms verändert, letzter Stand vom "
                       "2026-05-04 09:00:00"),
              c.finding)
        << r.out;
    write_file(here("MAI26.TRM"), saved);
  }
}

TEST_F(History, ASaveThatNeverReachedItsFileIsNotSavedAndNoOutsideChange) {
  save("MAI26.TRM", month(10000, {{2, 500, "Spende"}}), at(2));
  save("MAI26.TRM", month(10000, {{2, 500, "Spende"}, {3, -250, "Porto"}}), at(3), false);
  CommandResult r = check({"MAI26.TRM"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(has_text(r.out, "außerhalb")) << r.out;
  EXPECT_TRUE(has_line(r.out, "               Datei: Stand vom 2026-05-02 09:00:00")) << r.out;
  EXPECT_TRUE(has_line(r.out,
                       "               Verlauf: vollständig seit angelegt am 2026-05-02 09:00:00 "
                       "(1 Speicherung, 1 nicht gespeichert)"))
      << r.out;
  // The next save starts from the file as it is, and the one lost stays lost.
  save("MAI26.TRM", month(10000, {{2, 500, "Spende"}, {4, -100, "Papier"}}), at(4));
  r = check({"MAI26.TRM"});
  EXPECT_EQ(r.status, 0) << r.out;
  const CommandResult log = run_tarumbello({"--log", "MAI26.TRM"}, tmp.path);
  EXPECT_EQ(log.status, 0) << log.err;
  const std::vector<std::string> lines = lines_of(log.out);
  ASSERT_EQ(lines.size(), 7u) << log.out;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].ends_with(" (nicht gespeichert)"), i == 3 || i == 4) << lines[i];
  EXPECT_EQ(lines[3],
            "2026-05-03 09:00:00 MAI26.TRM \"MAI26.TRM\" Buchung 2 hinzugefügt; neu: Tag 3, Betrag "
            "-2,50, Konto 0, Text \"Porto\" (nicht gespeichert)");
}

// A save killed at any moment: the file is the old one or the new one, and
// the log tells which; --check never reports an outside change.
TEST_F(History, KillsAtAnyMomentOfASaveAreNeverAnOutsideChange) {
  save("MAI26.TRM", month(10000, {{1, 100, "Anfang"}}), at(1));
  int unsaved = 0;  // rounds that ended between a save's record and its replace
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<Entry> entries = {{1, 100, "Anfang"}};
      for (int n = 0; n < 200; ++n) {
        entries.push_back({static_cast<int16_t>(1 + n % 28), 100, "Einlage"});
        save("MAI26.TRM", month(10000, entries), at(2, round % 24, n % 60));
      }
      _exit(0);
    }
    // Varied moments: from at once to well into the saves.
    usleep(static_cast<useconds_t>((round * 997) % 20000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const CommandResult r = check({"MAI26.TRM"});
    EXPECT_FALSE(has_text(r.out, "außerhalb")) << r.out;
    EXPECT_FALSE(has_text(r.out, "unvollständig")) << r.out;
    const CommandResult log = run_tarumbello({"--log", "MAI26.TRM"}, tmp.path);
    EXPECT_TRUE(log.err.empty() || has_text(log.err, "kein Eintrag")) << log.err;
    unsaved += has_text(log.out, "(nicht gespeichert)");
  }
  std::cerr << "kills: the log held a save that never landed after " << unsaved
            << " of 40 rounds\n";
}

// The same killed between each two steps of a save, the steps as the save
// makes them: the changes noted, the new file written and synced, the
// record appended, the file put in place.
TEST_F(History, AKillBetweenAnyTwoStepsOfASaveIsNeverAnOutsideChange) {
  save("MAI26.TRM", month(10000, {{1, 100, "Anfang"}}), at(1));
  std::vector<Entry> entries = {{1, 100, "Anfang"}};
  for (int stop = 0; stop <= 5; ++stop) {
    SCOPED_TRACE(stop);
    entries.push_back({2, 100, "Einlage"});
    const MonthRecord m = month(10000, entries);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto step = [&](int k) {
        if (k == stop) raise(SIGKILL);
      };
      DosFs fs;
      fs.mount('C', "/");
      fs.start_in(tmp.path);
      FileAccess f{fs};
      f.keep_change_log = true;
      step(0);
      const NotedChanges changes = note_changes(f, "MAI26.TRM", m, at(2, 10, stop));
      step(1);
      int handle = -1;
      open_for_writing(f, "MAI26.TRM", handle);
      write_month_file(f, handle, m);
      step(2);
      fs.flush_all();
      step(3);
      append_to_change_log(f, changes.log_path, changes.lines);
      step(4);
      fs.close_all();
      step(5);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const CommandResult r = check({"MAI26.TRM"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has_text(r.out, "außerhalb")) << r.out;
    const CommandResult log = run_tarumbello({"--log", "MAI26.TRM"}, tmp.path);
    EXPECT_EQ(log.status, 0) << log.err;
    // Killed after the record, before the replace: on record as not saved.
    const std::string stand = "Stand " + std::to_string(entries.size()) + " Buchungen";
    EXPECT_EQ(has_text(log.out, stand + ", Endbestand"), stop >= 4) << log.out;
    EXPECT_EQ(has_text(log.out, "(nicht gespeichert)"), stop >= 4) << log.out;
    if (stop == 4) entries.pop_back();  // the file holds the month before
  }
}

TEST_F(History, AMonthOlderThanTheLogIsCheckedFromItsFirstState) {
  // An older version's entries, without chain values, then the first save of
  // this one.
  const std::string older =
      "2026-04-30 18:00:00 MAI26.TRM Kopf angelegt; neu: Firma \"Verein\", Seite 1, Monat "
      "\"Mai\", Jahr \"2026\", Anfangsbestand 100,00\n";
  write_file(here("KASSEBUC.LOG"), older);
  write_file(here("MAI26.TRM"), month_file_bytes(month(10000, {})));
  save("MAI26.TRM", month(10000, {{2, 500, "Spende"}}), at(2));
  const CommandResult r = check({"MAI26.TRM"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has_line(r.out, "               Protokoll KASSEBUC.LOG: Kette unversehrt (3 Zeilen)"))
      << r.out;
  EXPECT_TRUE(has_line(r.out,
                       "               Verlauf: älter als das Protokoll, geprüft ab dem Stand vom "
                       "2026-05-02 09:00:00 (1 Speicherung)"))
      << r.out;
  EXPECT_TRUE(read_file(here("KASSEBUC.LOG")).starts_with(older));
  const CommandResult log = run_tarumbello({"--log", "MAI26.TRM"}, tmp.path);
  EXPECT_EQ(log.status, 0) << log.err;
  EXPECT_TRUE(log.out.starts_with(older)) << log.out;
  // Only an older log, no state: nothing to prove it by, and nothing against it.
  write_file(here("KASSEBUC.LOG"), older);
  const CommandResult bare = check({"MAI26.TRM"});
  EXPECT_EQ(bare.status, 0) << bare.out;
  EXPECT_TRUE(has_line(
      bare.out, std::string(15, ' ') + "Protokoll KASSEBUC.LOG: ohne Kettenwerte (ältere Version)"))
      << bare.out;
  EXPECT_TRUE(has_line(bare.out, std::string(15, ' ') + "Verlauf: kein Stand im Protokoll"))
      << bare.out;
}

// "Kassenbuch Mai.trm" and, after it is gone, "Kassenbuch Juni.trm" have the
// same short name: each has its own history.
TEST_F(History, AMonthsHistoryIsNeverThatOfAnotherFileOfTheSameShortName) {
  write_file(here("Kassenbuch Mai.trm"), month_file_bytes(month(10000, {})));
  save("Kassenbuch Mai.trm", month(10000, {{2, 500, "Mai-Spende"}}), at(2));
  EXPECT_TRUE(has_text(read_file(here("KASSEBUC.LOG")), "KASSEN~1.TRM \"Kassenbuch Mai.trm\""));
  std::filesystem::remove(here("Kassenbuch Mai.trm"));
  MonthRecord june = month(10500, {});
  june.month_name = "Juni";
  write_file(here("Kassenbuch Juni.trm"), month_file_bytes(june));
  june.bookings.push_back({5, 300, 0, 0, "Juni-Spende"});
  update_running_balances(june, 0);
  save("Kassenbuch Juni.trm", june, {{5, 6, 2026}, {9, 0, 0}});
  const CommandResult log = run_tarumbello({"--log", "Kassenbuch Juni.trm"}, tmp.path);
  EXPECT_EQ(log.status, 0) << log.err;
  EXPECT_TRUE(has_text(log.out, "Juni-Spende")) << log.out;
  EXPECT_FALSE(has_text(log.out, "Mai")) << log.out;
  const CommandResult r = check({"Kassenbuch Juni.trm"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has_text(r.out, "(1 Speicherung)")) << r.out;
  // The month gone is still found by its name.
  const CommandResult may = run_tarumbello({"--log", "kassenbuch mai.trm"}, tmp.path);
  EXPECT_TRUE(has_text(may.out, "Mai-Spende")) << may.out;
  EXPECT_FALSE(has_text(may.out, "Juni")) << may.out;
}

// The statement's PDF names the month file, its SHA-256 and the log's chain
// value at printing (pdfinfo reads them); --check tells whether a PDF is
// that of the month file as it is now.
TEST_F(History, AStatementsPdfNamesItsSourceAndIsCheckedAgainstTheMonthFile) {
  three_saves();
  CommandResult r = run_tarumbello({"--print", "-o", "MAI26.PDF", "MAI26.TRM"}, tmp.path);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string log = read_file(here("KASSEBUC.LOG"));
  const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
  const std::string chain(split_chained(last.substr(0, last.size() - 1)).value);
  ASSERT_EQ(chain.size(), 64u) << last;
  const std::string digest = hex(sha256(read_file(here("MAI26.TRM"))));
  EXPECT_EQ(pdf_info(here("MAI26.PDF"), "Subject"),
            "Quelle: MAI26.TRM, SHA-256 " + digest + ", Kette " + chain);
  EXPECT_EQ(pdf_info(here("MAI26.PDF"), "Title"), "Kassenabrechnung Mai 2026, Verein");
  EXPECT_EQ(pdf_info(here("MAI26.PDF"), "Creator"), "tarumbello");

  r = check({"MAI26.TRM", "MAI26.PDF"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has_line(r.out, "MAI26.PDF: Abrechnung von MAI26.TRM im jetzigen Stand")) << r.out;

  // Another file's statement, then one of an older state of the month.
  write_file(here("JUN26.TRM"), month_file_bytes(month(10450, {})));
  r = check({"JUN26.TRM", "MAI26.PDF"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(
      has_line(r.out, "MAI26.PDF: Abrechnung von MAI26.TRM, keiner der geprüften Monatsdateien"))
      << r.out;
  save("MAI26.TRM", month(10000, {{2, 700, "Spende"}, {3, -250, "Porto"}, {4, 100, "Zins"}}),
       at(5));
  r = check({"MAI26.TRM", "MAI26.PDF"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.out, "MAI26.PDF: Abrechnung eines älteren Stands von MAI26.TRM")) << r.out;
  // A PDF that names no source.
  write_file(here("LEER.PDF"), "%PDF-1.5\n%%EOF\n");
  r = check({"MAI26.TRM", "LEER.PDF"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.out, "LEER.PDF: keine Quelle vermerkt")) << r.out;
}

// A PDF named for the check that is no plain file is said so and the year is
// not checked; a FIFO is never waited on, a folder never read.
TEST_F(History, APdfThatIsNoPlainFileIsToldAndNotWaitedOn) {
  three_saves();
  std::filesystem::create_directory(here("ORDNER.PDF"));
  ASSERT_EQ(::mkfifo(here("ROHR.PDF").c_str(), 0600), 0);
  const struct {
    const char* pdf;
    const char* said;
  } cases[] = {
      {"ORDNER.PDF", "tarumbello: ORDNER.PDF: ist ein Ordner"},
      {"ROHR.PDF", "tarumbello: ROHR.PDF: ist keine reguläre Datei"},
      {"FEHLT.PDF", "tarumbello: FEHLT.PDF: nicht gefunden"},
  };
  for (const auto& c : cases) {
    const CommandResult r = check({"MAI26.TRM", c.pdf});
    EXPECT_EQ(r.status, 2) << c.pdf << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.pdf;
    EXPECT_TRUE(has_line(r.err, c.said)) << r.err;
  }
}

TEST(ShortfallByDate, OnlyTheEndOfEachDayCounts) {
  const struct {
    const char* what;
    int32_t opening;
    std::vector<Entry> entries;
    std::string finding;
  } cases[] = {
      {"typed in order fine, short by date",
       0,
       {{10, 10000, "Einnahme"}, {8, -5000, "Ausgabe"}},
       "Kassenfehlbetrag am 08.05.2026: -50,00 nach Buchungsdatum"},
      {"below 0,00 within a day, not at its end",
       0,
       {{8, -5000, "Ausgabe"}, {8, 10000, "Einnahme"}},
       ""},
      {"exactly 0,00", 5000, {{8, -5000, "Ausgabe"}}, ""},
      {"the first day short is named",
       1000,
       {{3, -2000, "a"}, {2, -1500, "b"}, {5, 10000, "c"}},
       "Kassenfehlbetrag am 02.05.2026: -5,00 nach Buchungsdatum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonthRecord m = month(c.opening, c.entries);
    EXPECT_EQ(shortfall_by_date(m), c.finding);
  }
}

TEST_F(History, ShortByDateAndLateEntriesAreNamedUnderTheMonth) {
  // Day 8's expense typed after day 10's income; recorded on the 20th: day 8
  // is twelve days late, day 10 exactly ten (not late).
  save("MAI26.TRM", month(0, {{10, 10000, "Einnahme"}, {8, -5000, "Ausgabe"}}), at(20));
  const CommandResult r = check({"MAI26.TRM"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_TRUE(lines[0].ends_with(" ok")) << r.out;  // by the typed order all is well
  EXPECT_EQ(lines[4], "               Kassenfehlbetrag am 08.05.2026: -50,00 nach Buchungsdatum");
  EXPECT_EQ(lines[5], "               Buchung 2 vom 08.05.2026 nachträglich erfasst am 20.05.2026");
  // Late alone changes no status.
  save("MAI26.TRM", month(10000, {{10, 10000, "Einnahme"}, {8, -5000, "Ausgabe"}}), at(21));
  const CommandResult late = check({"MAI26.TRM"});
  EXPECT_EQ(late.status, 0) << late.out;
  EXPECT_TRUE(has_line(
      late.out, "               Buchung 2 vom 08.05.2026 nachträglich erfasst am 20.05.2026"))
      << late.out;
}

}  // namespace
}  // namespace tb::test
