/*
 * Runs saving and choosing a month file from the first key to the bytes on disk, with the
 * selection dialog, the overwrite question and the error message in between. Both work on the
 * shared program state p: the month record, the file name and path, and the data directory. After
 * a refused overwrite or an error the dialog comes back, so these tests follow the keys through
 * several windows. Others read given bytes straight into the record to fix the rules of the
 * format, and the last ones check the background drawn behind the dialogs.
 */
#include "filedialog/month_dialog.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "dialog_fixture.h"
#include "files/fileops.h"
#include "files/monthfile.h"
#include "process.h"
#include "support/host_call_faults.h"

namespace tb::test {
namespace {

// The worked example: Muster GmbH, January 1991, two bookings.
const std::string kExample =
    "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n"
    " 250 \r\n 0 \r\n 750 \r\n 2 \r\nEinlage\r\n"
    "-199 \r\n 47 \r\n 551 \r\n 5 \r\nPorto, Briefmarken\r\n";

// Holds the same month as kExample, so a change to one needs the same change in the other. The
// balances run on from the opening one: 500 + 250 = 750 and 750 - 199 = 551.
void fill_example(MonthRecord& m) {
  m.firm = "Muster GmbH";
  m.start_page = 1;
  m.month_name = "Januar";
  m.year = "1991";
  m.opening_balance = 500;
  m.bookings.resize(2);
  m.bookings[0].amount = 250;
  m.bookings[0].account = 0;
  m.bookings[0].balance = 750;
  m.bookings[0].day = 2;
  m.bookings[0].text = "Einlage";
  m.bookings[1].amount = -199;
  m.bookings[1].account = 47;
  m.bookings[1].balance = 551;
  m.bookings[1].day = 5;
  m.bookings[1].text = "Porto, Briefmarken";
}

class MonthFile : public DialogFixture {
 protected:
  // Tells whether a month was saved or read. It is set when the call returns, so it says nothing
  // while a window is still open.
  bool result = false;

  MonthFile() {
    p.data_dir = "C:\\KASSE\\";
    clear_month(p.month);
  }
  bool save(std::string_view script) {
    return run(script, [&] { result = save_month(p); });
  }
  bool choose(std::string_view script) {
    return run(script, [&] { result = choose_and_read_month(p); });
  }
  // Reads a file of the given bytes straight into the cleared month record.
  bool read_bytes(const std::string& bytes) {
    file("kasse/R.TRM", bytes);
    // Clearing comes before each read because a test may call this several times, and values of an
    // earlier file would otherwise hide missing fields.
    clear_month(p.month);
    int h = -1;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns bool.
    EXPECT_TRUE(open_for_reading(p, "C:\\KASSE\\R.TRM", h));
    bool fits = read_month_file(p, h, p.month);
    // Closes the file before the next call writes R.TRM anew.
    close_all_files(p);
    return fits;
  }
  // Compares with the colour palette, blinking white on red, so it does not fit a test in
  // monochrome.
  bool error_message_shown() const {
    return text(23, 12, 56) == "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER" &&
           attr(23, 12) == (0x80 | (15 + 16 * 4));
  }
};

// Numbers are written with a blank on each side, where a minus sign takes the place of the first,
// and texts stand as they are. Each field is a line ending in CR LF.
TEST_F(MonthFile, SaveWritesTheWorkedExampleByteForByteAndTheSettings) {
  fill_example(p.month);
  EXPECT_TRUE(save("JAN91{Enter}"));
  EXPECT_TRUE(result);
  EXPECT_EQ(read_file(host("kasse/JAN91.TRM")), kExample);
  EXPECT_EQ(p.month_file_name, "JAN91.TRM");
  EXPECT_EQ(p.month_file_path, "C:\\KASSE\\JAN91.TRM");
  EXPECT_EQ(read_file(host("kasse/TARUM33.INF")), "C:\\KASSE\\\r\n 1 \r\n 2 \r\n");
  // The folder must hold these two files and no leftover of the writing.
  EXPECT_EQ(names_in(host("kasse")), (std::set<std::string>{"JAN91.TRM", "TARUM33.INF"}));
  EXPECT_EQ(p.windows.count, 0);
}

TEST_F(MonthFile, SaveDialogStandsAtRowFourColumnFourAndProposesTheName) {
  p.month_file_name = "JAN91.TRM";
  EXPECT_FALSE(save(""));
  EXPECT_EQ(text(4, 4, 31), "█───────" + std::string(" Dateiauswahl ") + "────────█");
  EXPECT_EQ(text(6, 5, 29), " Name: JAN91.TRM             ");
}

// An extension is replaced by TRM or added, and spaces are removed. The kept name retains the case
// as typed, while the file on disk gets capitals.
TEST_F(MonthFile, SaveNormalisesTheTypedName) {
  const struct {
    const char* typed;
    const char* name;  // the month file name kept for the next save
    const char* host;  // the file on disk; new files get capitals
  } cases[] = {{"JAN91.ABC", "JAN91.TRM", "JAN91.TRM"},
               {"feb91", "feb91.TRM", "FEB91.TRM"},
               {"MRZ 91.TRM", "MRZ91.TRM", "MRZ91.TRM"}};
  for (const auto& c : cases) {
    // An empty name leaves the field of the dialog empty, so the typed text is the whole name.
    p.month_file_name.clear();
    fill_example(p.month);
    EXPECT_TRUE(save(std::string(c.typed) + "{Enter}")) << c.typed;
    EXPECT_EQ(p.month_file_name, c.name) << c.typed;
    EXPECT_EQ(read_file(host("kasse/") + c.host), kExample) << c.typed;
  }
}

// The dot is the tenth character, and here the extension is not replaced as in JAN91.ABC but TRM
// is added behind it. The name with two dots then fails to open, yet it stays as the month file
// name.
TEST_F(MonthFile, NameWithItsDotInPositionTenIsRefusedByTheFileSystem) {
  fill_example(p.month);
  EXPECT_FALSE(save("ABCDEFGHI.XY{Enter}"));
  EXPECT_EQ(p.month_file_name, "ABCDEFGHI.XY.TRM");
  EXPECT_TRUE(error_message_shown());
}

TEST_F(MonthFile, SaveIntoAnotherDirectoryMakesItTheDataDirectory) {
  dir("kasse/ARCHIV");
  fill_example(p.month);
  // Esc leaves the name field, two Downs and Enter open ARCHIV, and the emptied field then takes
  // JAN91.
  EXPECT_TRUE(save("{Esc}{Down}{Down}{Enter}JAN91{Enter}"));
  EXPECT_EQ(read_file(host("kasse/ARCHIV/JAN91.TRM")), kExample);
  EXPECT_EQ(p.data_dir, "C:\\KASSE\\ARCHIV\\");
  // The settings file stays in C:\KASSE although the data directory it records has moved.
  EXPECT_EQ(read_file(host("kasse/TARUM33.INF")), "C:\\KASSE\\ARCHIV\\\r\n 1 \r\n 2 \r\n");
}

// A refusal is not a cancel: the dialog opens again and proposes the name with its extension,
// although JAN91 was typed without one.
TEST_F(MonthFile, OverwriteAnsweredNoLeavesTheFileAndShowsTheDialogAgain) {
  file("kasse/JAN91.TRM", "old\r\n");
  fill_example(p.month);
  EXPECT_FALSE(save("JAN91{Enter}n"));
  EXPECT_EQ(text(6, 5, 29), " Name: JAN91.TRM             ");
  EXPECT_EQ(read_file(host("kasse/JAN91.TRM")), "old\r\n");
  EXPECT_EQ(s.plat.beeps, 1);
}

TEST_F(MonthFile, ExistingFileBringsTheConfirmation) {
  file("kasse/JAN91.TRM", "old\r\n");
  fill_example(p.month);
  EXPECT_FALSE(save("JAN91{Enter}"));
  EXPECT_EQ(text(16, 26, 27), "Eine Datei mit diesem Namen");
  EXPECT_EQ(p.windows.count, 1);  // the dialog has closed before
}

TEST_F(MonthFile, OverwriteNoThenEscCancelsWithoutWriting) {
  file("kasse/JAN91.TRM", "old\r\n");
  fill_example(p.month);
  // The n refuses, the first Esc leaves the name field and the second closes the dialog.
  EXPECT_TRUE(save("JAN91{Enter}n{Esc}{Esc}"));
  EXPECT_FALSE(result);
  EXPECT_EQ(read_file(host("kasse/JAN91.TRM")), "old\r\n");
  EXPECT_FALSE(file_exists(host("kasse/TARUM33.INF")));
  EXPECT_EQ(p.month.firm, "Muster GmbH");
  // The name survives the cancel, since it was stored before the question was asked.
  EXPECT_EQ(p.month_file_name, "JAN91.TRM");
}

TEST_F(MonthFile, OverwriteAnsweredYesReplacesTheFile) {
  file("kasse/JAN91.TRM", "old\r\n");
  p.month_file_name = "JAN91.TRM";
  fill_example(p.month);
  EXPECT_TRUE(save("{Enter}j"));
  EXPECT_TRUE(result);
  EXPECT_EQ(read_file(host("kasse/JAN91.TRM")), kExample);
}

// The dialog empties its own name on a cancel, so save_month must not take that over into the
// program state.
TEST_F(MonthFile, EscInTheSaveDialogKeepsTheNameAndWritesNothing) {
  p.month_file_name = "JAN91.TRM";
  fill_example(p.month);
  EXPECT_TRUE(save("{Esc}{Esc}"));
  EXPECT_FALSE(result);
  EXPECT_EQ(p.month_file_name, "JAN91.TRM");
  // The settings file is not written either when nothing was saved.
  EXPECT_EQ(names_in(host("kasse")), std::set<std::string>{});
}

TEST_F(MonthFile, SaveIntoAMissingDirectoryShowsTheBlinkingMessage) {
  fill_example(p.month);
  EXPECT_FALSE(save("NOPE\\JAN91{Enter}"));
  EXPECT_TRUE(error_message_shown());
  // One beep is that of the error message; no overwrite question came before it, as there is no
  // file to replace.
  EXPECT_EQ(s.plat.beeps, 1);
}

TEST_F(MonthFile, AfterTheMessageTheDialogComesBackWithTheNormalisedName) {
  fill_example(p.month);
  // The first Enter confirms the name and the second closes the message.
  EXPECT_FALSE(save("NOPE\\JAN91{Enter}{Enter}"));
  EXPECT_EQ(text(6, 5, 21), " Name: NOPE\\JAN91.TRM");
  // The message window is gone and the dialog is the one window left open.
  EXPECT_EQ(p.windows.count, 1);
}

TEST_F(MonthFile, SaveIntoAMissingDirectoryWritesNothing) {
  fill_example(p.month);
  EXPECT_TRUE(save("NOPE\\JAN91{Enter}{Enter}{Esc}{Esc}"));
  EXPECT_FALSE(result);
  EXPECT_EQ(names_in(host("kasse")), std::set<std::string>{});
  // A save that fails and is then given up must leave the bookings in memory, as they exist
  // nowhere else.
  EXPECT_EQ(booking_count(p.month), 2);
}

// The old file must stay whole until the new contents are completely written, so it cannot be
// emptied first. The folder must not keep a partly written file either.
TEST_F(MonthFile, FailingWriteKeepsTheOldFileAndTheMonth) {
  file("kasse/JAN91.TRM", "old\r\n");
  p.month_file_name = "JAN91.TRM";
  fill_example(p.month);
  s.plat.disk_write_errno = ENOSPC;
  EXPECT_FALSE(save("{Enter}j"));
  EXPECT_TRUE(error_message_shown());
  EXPECT_EQ(read_file(host("kasse/JAN91.TRM")), "old\r\n");
  EXPECT_EQ(names_in(host("kasse")), std::set<std::string>{"JAN91.TRM"});
  EXPECT_EQ(p.month.firm, "Muster GmbH");
}

TEST_F(MonthFile, AfterAFailingWriteTheSaveCanBeRepeated) {
  file("kasse/JAN91.TRM", "old\r\n");
  p.month_file_name = "JAN91.TRM";
  fill_example(p.month);
  s.plat.disk_write_errno = ENOSPC;
  // Enter closes the message, the dialog proposes the name again; the disk is
  // free again by the time the user confirms it.
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 3) s.plat.disk_write_errno = 0;
  };
  // Enter and j start the failing save, the third key closes the message, and the last Enter and j
  // repeat the save with its question, as JAN91.TRM still exists.
  EXPECT_TRUE(save("{Enter}j{Enter}{Enter}j"));
  EXPECT_TRUE(result);
  EXPECT_EQ(read_file(host("kasse/JAN91.TRM")), kExample);
}

TEST_F(MonthFile, ReadOnlyDirectoryGivesTheMessageAndLosesNothing) {
  if (ran_again_as_nobody()) return;
  file("kasse/RO/JAN91.TRM", "old\r\n");
  // With read and execute rights the folder can be listed and its file opened, but no file can be
  // made in it.
  std::filesystem::permissions(
      host("kasse/RO"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Permission bits do not bind root. If this file can be made, the save would succeed as well and
  // the test could show nothing, so it is skipped.
  write_file(host("kasse/RO/PROBE"), "x");
  if (file_exists(host("kasse/RO/PROBE"))) {
    std::filesystem::permissions(host("kasse/RO"), std::filesystem::perms::owner_all);
    GTEST_SKIP() << "this user writes into read-only directories (root)";
  }
  p.data_dir = "C:\\KASSE\\RO\\";
  p.month_file_name = "JAN91.TRM";
  fill_example(p.month);
  EXPECT_FALSE(save("{Enter}j"));
  EXPECT_TRUE(error_message_shown());
  // The rights come back before the remaining checks, because the files in the folder cannot be
  // removed without them.
  std::filesystem::permissions(host("kasse/RO"), std::filesystem::perms::owner_all);
  EXPECT_EQ(read_file(host("kasse/RO/JAN91.TRM")), "old\r\n");
}

// The same for any user: the system refuses to make a file in the folder.
TEST_F(MonthFile, AFolderTheSystemRefusesToWriteGivesTheMessageAndLosesNothing) {
  file("kasse/RO/JAN91.TRM", "old\r\n");
  p.data_dir = "C:\\KASSE\\RO\\";
  p.month_file_name = "JAN91.TRM";
  fill_example(p.month);
  HostCallFaults faults;
  // The save makes a file whose name begins with .~ in the target folder. Refusing that one stops
  // the save before JAN91.TRM is touched.
  faults.fail("open", EACCES, host("kasse/RO/.~"));
  EXPECT_FALSE(save("{Enter}j"));
  EXPECT_TRUE(error_message_shown());
  EXPECT_EQ(read_file(host("kasse/RO/JAN91.TRM")), "old\r\n");
  EXPECT_EQ(names_in(host("kasse/RO")), std::set<std::string>{"JAN91.TRM"});
  EXPECT_EQ(p.month.firm, "Muster GmbH");
}

TEST_F(MonthFile, ChooseReadsTheWorkedExample) {
  file("kasse/JAN91.TRM", kExample);
  // The list holds the drive entry, the parent entry and JAN91.TRM, so two Downs reach the file.
  EXPECT_TRUE(choose("{Down}{Down}{Enter}"));
  EXPECT_TRUE(result);
  const MonthRecord& m = p.month;
  EXPECT_EQ(m.firm, "Muster GmbH");
  EXPECT_EQ(m.start_page, 1);
  EXPECT_EQ(m.month_name, "Januar");
  EXPECT_EQ(m.year, "1991");
  EXPECT_EQ(m.opening_balance, 500);
  ASSERT_EQ(booking_count(m), 2);
  EXPECT_EQ(m.bookings[0].amount, 250);
  EXPECT_EQ(m.bookings[0].account, 0);
  EXPECT_EQ(m.bookings[0].balance, 750);
  EXPECT_EQ(m.bookings[0].day, 2);
  EXPECT_EQ(m.bookings[0].text, "Einlage");
  EXPECT_EQ(m.bookings[1].amount, -199);
  EXPECT_EQ(m.bookings[1].account, 47);
  EXPECT_EQ(m.bookings[1].balance, 551);
  EXPECT_EQ(m.bookings[1].day, 5);
  EXPECT_EQ(m.bookings[1].text, "Porto, Briefmarken");
  EXPECT_EQ(p.month_file_name, "JAN91.TRM");
  EXPECT_EQ(p.month_file_path, "C:\\KASSE\\JAN91.TRM");
  EXPECT_EQ(p.windows.count, 0);
}

// Choosing starts in the list at once, as the bottom border shows, whereas saving starts in the
// name field.
TEST_F(MonthFile, ChooseDialogStandsAtRowFiveColumnFourteen) {
  EXPECT_FALSE(choose(""));
  EXPECT_EQ(text(5, 14, 31), "█───────" + std::string(" Dateiauswahl ") + "────────█");
  EXPECT_EQ(text(20, 14, 31), "█─ wählen mit ↑ ↓  und Enter ─█");
}

TEST_F(MonthFile, ChooseDialogInMonochromeTakesTheMonochromeColoursAndShadow) {
  use_monochrome();
  EXPECT_FALSE(choose(""));
  // Brown, green, white, white, black, light grey are 7, 0, 15, 15, 0, 7 here.
  EXPECT_EQ(attr(6, 14), 7);                      // frame: light grey on black
  EXPECT_TRUE(all_attr(5, 15, 29, 15 + 16 * 7));  // border text on the frame colour
  EXPECT_TRUE(all_attr(6, 25, 9, 15));            // heading: white on black
  EXPECT_TRUE(all_attr(7, 15, 29, 0 + 16 * 7));   // "Abbruch mit Esc" row
  EXPECT_TRUE(all_attr(9, 21, 15, 0 + 16 * 7));   // the bar
  EXPECT_TRUE(all_attr(10, 22, 13, 15));          // the entries
  EXPECT_EQ(attr(12, 45), 7);                     // dialog style -1: the grey shadow
}

// A cancel leaves the record and the earlier file name as they were.
TEST_F(MonthFile, ChooseCancelledReadsNothing) {
  file("kasse/JAN91.TRM", kExample);
  p.month_file_name = "ALT.TRM";
  EXPECT_TRUE(choose("{Esc}"));
  EXPECT_FALSE(result);
  EXPECT_EQ(p.month.firm, "");
  EXPECT_EQ(p.month_file_name, "ALT.TRM");
}

// The data directory follows the folder of the chosen file, and the full path is that directory
// with the name added.
TEST_F(MonthFile, ChooseInASubDirectoryChangesTheDataDirectory) {
  file("kasse/ARCHIV/DEZ90.TRM", kExample);
  EXPECT_TRUE(choose("{Down}{Down}{Enter}{Down}{Down}{Enter}"));
  EXPECT_TRUE(result);
  EXPECT_EQ(p.data_dir, "C:\\KASSE\\ARCHIV\\");
  EXPECT_EQ(p.month_file_path, "C:\\KASSE\\ARCHIV\\DEZ90.TRM");
  EXPECT_EQ(booking_count(p.month), 2);
}

TEST_F(MonthFile, FileThatVanishedBeforeOpeningGivesTheMessageThenTheDialog) {
  file("kasse/JAN91.TRM", kExample);
  // The file goes away just before Enter picks it.
  s.plat.on_poll = [&] {
    // Two keys taken means both Downs are done and Enter is still to come. Further polls at this
    // count do no harm, as remove just returns false when the file is already gone.
    if (s.plat.keys_taken == 2) std::filesystem::remove(host("kasse/JAN91.TRM"));
  };
  EXPECT_FALSE(choose("{Down}{Down}{Enter}"));
  EXPECT_TRUE(error_message_shown());
  EXPECT_EQ(p.windows.count, 1);  // the dialog has closed before
}

TEST_F(MonthFile, AfterAVanishedFileTheDialogComesBackWithoutIt) {
  file("kasse/JAN91.TRM", kExample);
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 2) std::filesystem::remove(host("kasse/JAN91.TRM"));
  };
  EXPECT_FALSE(choose("{Down}{Down}{Enter}{Enter}"));
  // The list starts on screen row 9, so its third entry would stand on row 11. The folder was read
  // again for the new dialog.
  EXPECT_EQ(text(11, 22, 13), spaces(13));  // no third entry any more
  EXPECT_EQ(text(10, 22, 3), "..\\");
  EXPECT_EQ(p.month.firm, "");
}

TEST_F(MonthFile, MoreThan999BookingsIsRefusedWithTheMessage) {
  std::string big = "Firma\r\n 1 \r\nJanuar\r\n1991\r\n 0 \r\n";
  // Each booking takes five lines: amount, account, balance, day and text. A thousand of them is
  // one more than a month may hold.
  for (int i = 0; i < 1000; ++i) big += " 1 \r\n 0 \r\n 1 \r\n 1 \r\nX\r\n";
  file("kasse/BIG.TRM", big);
  EXPECT_FALSE(choose("{Down}{Down}{Enter}"));
  EXPECT_TRUE(error_message_shown());
}

TEST_F(MonthFile, MoreThan999BookingsLeavesTheMonthClearedAfterCancel) {
  std::string big = "Firma\r\n 1 \r\nJanuar\r\n1991\r\n 0 \r\n";
  for (int i = 0; i < 1000; ++i) big += " 1 \r\n 0 \r\n 1 \r\n 1 \r\nX\r\n";
  file("kasse/BIG.TRM", big);
  // The first Enter picks the file, the second closes the message, and Esc cancels the dialog that
  // comes back.
  EXPECT_TRUE(choose("{Down}{Down}{Enter}{Enter}{Esc}"));
  EXPECT_FALSE(result);
  // The bookings read before the limit was passed must not stay behind as a month that looks
  // complete.
  EXPECT_EQ(booking_count(p.month), 0);
  EXPECT_EQ(p.month.firm, "");
  EXPECT_TRUE(p.month.bookings.empty());
  EXPECT_EQ(p.month_file_name, "");
}

// The largest month that fits; the last booking has index 998.
TEST_F(MonthFile, ExactlyNineHundredNinetyNineBookingsAreRead) {
  std::string full = "Firma\r\n 1 \r\nJanuar\r\n1991\r\n 0 \r\n";
  for (int i = 0; i < 999; ++i) full += " 1 \r\n 0 \r\n 1 \r\n 1 \r\nX\r\n";
  EXPECT_TRUE(read_bytes(full));
  EXPECT_EQ(booking_count(p.month), 999);
  EXPECT_EQ(p.month.bookings[998].text, "X");
}

// After the five header lines a booking counts as soon as its first line begins, whether or not
// its other fields follow. An empty line therefore counts, while a Ctrl-Z ends the text and starts
// no booking.
TEST_F(MonthFile, ReadingRules) {
  const std::string header = "Firma\r\n 3 \r\nMärz\r\n1991\r\n 1000 \r\n";
  const struct {
    const char* what;
    std::string bytes;
    int count;
  } cases[] = {
      {"header only", header, 0},
      {"trailing empty line is one more booking",
       header + " 5 \r\n 0 \r\n 1005 \r\n 1 \r\nA\r\n\r\n", 2},
      {"Ctrl-Z after the last line is no booking",
       header + " 5 \r\n 0 \r\n 1005 \r\n 1 \r\nA\r\n\x1a", 1},
      {"last line without CR LF", header + " 5 \r\n 0 \r\n 1005 \r\n 1 \r\nA", 1},
      {"a booking begun is counted", header + " 5 \r\n 7 \r\n", 1},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(read_bytes(cp(c.bytes))) << c.what;
    EXPECT_EQ(booking_count(p.month), c.count) << c.what;
    EXPECT_EQ(p.month.month_name, cp("März")) << c.what;
    EXPECT_EQ(p.month.opening_balance, 1000) << c.what;
  }
}

TEST_F(MonthFile, BookingBegunKeepsTheClearedValuesOfItsMissingFields) {
  // The two lines after the header fill the amount and the account, the first two fields of a
  // booking.
  EXPECT_TRUE(read_bytes("Firma\r\n 3 \r\nMai\r\n1991\r\n 1000 \r\n 5 \r\n 7 \r\n"));
  EXPECT_EQ(booking_count(p.month), 1);
  EXPECT_EQ(p.month.bookings[0].amount, 5);
  EXPECT_EQ(p.month.bookings[0].account, 7);
  EXPECT_EQ(p.month.bookings[0].balance, 0);
  EXPECT_EQ(p.month.bookings[0].day, 0);
  EXPECT_EQ(p.month.bookings[0].text, "");
}

TEST_F(MonthFile, TrailingEmptyLineGivesAnEmptyBooking) {
  // The empty line is read as the amount, which gives 0.
  EXPECT_TRUE(read_bytes("Firma\r\n 3 \r\nMai\r\n1991\r\n 1000 \r\n\r\n"));
  EXPECT_EQ(booking_count(p.month), 1);
  EXPECT_EQ(p.month.bookings[0].amount, 0);
  EXPECT_EQ(p.month.bookings[0].text, "");
}

// A short header is accepted without an error; the file ends after the firm, so the start page and
// what follows keep their cleared values.
TEST_F(MonthFile, FileEndingInTheHeaderLeavesTheRestCleared) {
  EXPECT_TRUE(read_bytes("Nur Firma\r\n"));
  EXPECT_EQ(p.month.firm, "Nur Firma");
  EXPECT_EQ(p.month.start_page, 0);
  EXPECT_EQ(p.month.month_name, "");
  EXPECT_EQ(p.month.year, "");
  EXPECT_EQ(p.month.opening_balance, 0);
  EXPECT_EQ(booking_count(p.month), 0);
}

// Texts are stored without quoting and read back as whole lines, so commas, quotes and leading
// blanks must not end or trim a field.
TEST_F(MonthFile, CommasQuotesAndLeadingSpacesSurviveARoundTrip) {
  fill_example(p.month);
  p.month.firm = "  \"Kasse\", Verein e.V.";
  p.month.bookings[0].text = " \"a\",b";
  p.month.bookings[1].text = ",";
  p.month.opening_balance = 0;
  EXPECT_TRUE(save("RT{Enter}"));
  const std::string bytes = read_file(host("kasse/RT.TRM"));
  // The firm has 22 characters, which makes 24 with CR LF.
  EXPECT_EQ(bytes.substr(0, 24), "  \"Kasse\", Verein e.V.\r\n");
  EXPECT_NE(bytes.find("\r\n 0 \r\n"), std::string::npos);  // opening balance 0
  // After this the values compared below can come from the file alone.
  clear_month(p.month);
  EXPECT_TRUE(read_bytes(bytes));
  EXPECT_EQ(p.month.firm, "  \"Kasse\", Verein e.V.");
  EXPECT_EQ(p.month.bookings[0].text, " \"a\",b");
  EXPECT_EQ(p.month.bookings[1].text, ",");
  EXPECT_EQ(p.month.opening_balance, 0);
  EXPECT_EQ(booking_count(p.month), 2);
}

// No empty line may follow the header, as reading would count it as a booking.
TEST_F(MonthFile, MonthWithoutBookingsIsFiveLines) {
  fill_example(p.month);
  p.month.bookings.clear();
  EXPECT_TRUE(save("LEER{Enter}"));
  EXPECT_EQ(read_file(host("kasse/LEER.TRM")), "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n");
}

class SelectionBackground : public DialogFixture {};

// The title colours go to rows 1 and 25, and the rows between carry the pattern in black on cyan,
// which is not among the colours passed. The title has 26 characters, so 54 blanks fill its row.
TEST_F(SelectionBackground, TitleRowsAndCrossPattern) {
  draw_selection_background(p, p.pal, cp("   Vorhandenen Monat laden"), p.pal.white, p.pal.blue);
  EXPECT_EQ(text(1, 1, 80), "   Vorhandenen Monat laden" + spaces(54));
  EXPECT_TRUE(all_attr(1, 1, 80, 15 + 16 * 1));
  EXPECT_EQ(text(25, 1, 80), spaces(80));
  EXPECT_TRUE(all_attr(25, 1, 80, 15 + 16 * 1));
  for (int r = 2; r <= 24; ++r) {
    EXPECT_EQ(text(r, 1, 80), repeated("┼", 80)) << r;
    EXPECT_TRUE(all_attr(r, 1, 80, 0 + 16 * 3)) << r;
  }
}

// The call passes the same palette fields as in colour mode, but blue is 0 here, so the title row
// is 15 + 16 * 0 = 15. The pattern changes to black on light grey.
TEST_F(SelectionBackground, MonochromeColours) {
  use_monochrome();
  draw_selection_background(p, p.pal, cp("   Vormonat auswählen"), p.pal.white, p.pal.blue);
  EXPECT_EQ(text(1, 1, 21), "   Vormonat auswählen");
  EXPECT_TRUE(all_attr(1, 1, 80, 15));
  EXPECT_TRUE(all_attr(12, 1, 80, 0 + 16 * 7));
}

}  // namespace
}  // namespace tb::test
