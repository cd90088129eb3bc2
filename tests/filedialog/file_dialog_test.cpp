/*
 * Feeds scripted keys to the file selection dialog and checks the screen it draws, the name it
 * returns and the state it leaves behind. The open and save helpers call select_file inside run,
 * which gives true when the dialog returned and false when it was still waiting at the end of the
 * script, so a false result is what lets a test look at the open dialog. Directory and name belong
 * to the fixture and keep their changes from one call to the next, so a second call in a test
 * continues where the first stopped. The scrolling tests use a derived fixture with a folder
 * longer than the ten list rows.
 */
#include "filedialog/file_dialog.h"

#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace tb::test {
namespace {

// Colours as the program passes them in colour mode.
constexpr uint8_t kTextAttr = 15 + 16 * 2;   // white on green
// An attribute is the foreground plus 16 times the background, here 0 + 16 * 7 = 112.
constexpr uint8_t kBarAttr = 0 + 16 * 7;     // black on light grey
constexpr uint8_t kFrameAttr = 6 + 16 * 2;   // brown on green, also the window's own cells
constexpr uint8_t kTitleAttr = 15 + 16 * 6;  // white on brown

// Row and column arguments are 1-based screen positions, while window rows and columns count from
// 0 at the frame, so window row 4 of a dialog at row 5 is screen row 9.
class FileDialog : public DialogFixture {
 protected:
  // The dialog changes this as the user moves through folders, even if the run ends before
  // select_file returns.
  Bytes directory = "C:\\KASSE\\";
  Bytes name;
  // A cancelled dialog gives an empty result, so this start value tells a cancel from a call that
  // has not returned.
  Bytes result = "unset";

  // Open mode at row 5, column 14 (the month file dialog's place).
  bool open(std::string_view script, const Bytes& filter = "TRM", int style = 1) {
    return run(script, [&] {
      // The colours are brown, green, white, white, black and light grey. Style 1 is open mode,
      // and -1 is open mode with another shadow.
      result = select_file(p, p, {5, 14, {6, 2, 15, 15, 0, 7}, style}, directory, filter, name);
    });
  }
  // Save mode at row 4, column 4.
  bool save(std::string_view script, const Bytes& filter = "TRM") {
    return run(script, [&] {
      // Style 2 puts the name field in front of the list, so scripts for this helper start in the
      // field and need an Esc to reach the entries.
      result = select_file(p, p, {4, 4, {6, 2, 15, 15, 0, 7}, 2}, directory, filter, name);
    });
  }

  // The list rows of a dialog at top, left: entry texts of window rows 4 to 13.
  std::vector<std::string> list_rows(int top = 5, int left = 14) const {
    std::vector<std::string> rows;
    for (int r = 4; r <= 13; ++r) {
      // Thirteen columns take a name of 8 + 1 + 3 characters and the backslash of a directory.
      std::string t = text(top + r, left + 8, 13);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
      // erased and the row becomes an empty string.
      t.erase(t.find_last_not_of(' ') + 1);
      rows.push_back(t);
    }
    return rows;
  }
};

// list_rows gives ten strings however short the list is, so the expected entries are filled up
// with empty ones. Three entries get seven empty strings after them.
std::vector<std::string> padded(std::vector<std::string> v) {
  v.resize(10);
  return v;
}

// The entries are created out of order to show the sorting. ARCHIV.TRM is a directory and stays
// among the directories although it matches the filter, long names appear in their short form, and
// the file with a leading dot is left out.
TEST_F(FileDialog, ListsDriveParentSortedDirectoriesThenMatchingFiles) {
  dir("kasse/ZETA");
  dir("kasse/ALPHA");
  dir("kasse/ARCHIV.TRM");
  dir("kasse/Documents");
  file("kasse/B.TRM");
  file("kasse/A.TRM");
  file("kasse/c.trm");
  file("kasse/.hidden.trm");
  file("kasse/Kassenbuch 2026.trm");
  file("kasse/NOTE.TXT");
  EXPECT_FALSE(open(""));
  EXPECT_EQ(list_rows(), padded({"[ Laufwerk ]", "..\\", "ALPHA\\", "ARCHIV.TRM\\", "DOCUME~1\\",
                                 "ZETA\\", "A.TRM", "B.TRM", "C.TRM", "KASSEN~1.TRM"}));
}

// NOTE.TXT is created first but listed second, so the order comes from the names and not from the
// order of creation.
TEST_F(FileDialog, FilterStarListsEveryFileAndSmallFilterIsCapitalised) {
  file("kasse/NOTE.TXT");
  file("kasse/A.TRM");
  EXPECT_FALSE(open("", ""));
  EXPECT_EQ(list_rows(), padded({"[ Laufwerk ]", "..\\", "A.TRM", "NOTE.TXT"}));
}

// The filter in small letters still finds A.TRM and still keeps NOTE.TXT out.
TEST_F(FileDialog, SmallFilterIsCapitalised) {
  file("kasse/NOTE.TXT");
  file("kasse/A.TRM");
  EXPECT_FALSE(open("", "trm"));
  EXPECT_EQ(list_rows(), padded({"[ Laufwerk ]", "..\\", "A.TRM"}));
}

TEST_F(FileDialog, LayoutOfTheOpenDialog) {
  file("kasse/A.TRM");
  EXPECT_FALSE(open(""));
  // Window rows 5 to 20, columns 14 to 44.
  EXPECT_EQ(text(5, 14, 31), "█───────" + std::string(" Dateiauswahl ") + "────────█");
  EXPECT_TRUE(all_attr(5, 15, 29, kTitleAttr));
  EXPECT_EQ(text(6, 14, 31), "█          C:\\KASSE\\          █");
  // The path is centred in the 29 inner columns: 9 characters leave 10 blanks on each side, so it
  // starts at column 15 + 10 = 25.
  EXPECT_TRUE(all_attr(6, 25, 9, kTextAttr));
  EXPECT_EQ(text(7, 15, 29), "      Abbruch mit Esc        ");
  EXPECT_TRUE(all_attr(7, 15, 29, kBarAttr));
  EXPECT_EQ(text(8, 15, 29), repeated("▀", 29));
  EXPECT_TRUE(all_attr(8, 15, 29, kFrameAttr));
  EXPECT_EQ(text(20, 14, 31), "█─ wählen mit ↑ ↓  und Enter ─█");
  EXPECT_TRUE(all_attr(20, 15, 29, kTitleAttr));
  // The bar: window columns 7 to 21 of window row 4, the entry's own characters.
  EXPECT_EQ(text(9, 21, 15), " [ Laufwerk ]  ");
  EXPECT_TRUE(all_attr(9, 21, 15, kBarAttr));
  // The bar covers columns 21 to 35 exactly, so its neighbours 20 and 36 must keep the window's
  // colour.
  EXPECT_EQ(attr(9, 20), kFrameAttr);
  EXPECT_EQ(attr(9, 36), kFrameAttr);
  EXPECT_TRUE(all_attr(10, 22, 13, kTextAttr));
  // Frame style 4 and the shadow of window style 2 (black on black).
  EXPECT_EQ(text(12, 14, 1), "█");
  // The window ends at column 14 + 30 = 44, so the shadow takes columns 45 and 46.
  EXPECT_EQ(text(12, 45, 2), "▒▒");
  EXPECT_EQ(attr(12, 45), 0);
}

TEST_F(FileDialog, NegativeStyleGivesTheGreyShadow) {
  EXPECT_FALSE(open("", "TRM", -1));
  EXPECT_EQ(text(12, 45, 2), "▒▒");
  EXPECT_EQ(attr(12, 45), 7);
}

// With the drive entry first and the parent entry second, two Downs reach the first directory.
TEST_F(FileDialog, EnterOnASubDirectoryListsItsContent) {
  dir("kasse/ALPHA");
  file("kasse/ALPHA/INNER.TRM");
  file("kasse/A.TRM");
  EXPECT_FALSE(open("{Down}{Down}{Enter}"));
  EXPECT_EQ(text(6, 15, 29), "       C:\\KASSE\\ALPHA\\       ");
  EXPECT_EQ(list_rows(), padded({"[ Laufwerk ]", "..\\", "INNER.TRM"}));
  // A new cycle puts the bar back on the drive entry.
  EXPECT_TRUE(all_attr(9, 21, 15, kBarAttr));
  // Row 11 held the bar when Enter was pressed and must be back in the text colour.
  EXPECT_TRUE(all_attr(11, 22, 13, kTextAttr));
}

// The result is the bare name, and the folder it lies in is handed back through directory. The
// process's own current directory must not follow the dialog into ALPHA.
TEST_F(FileDialog, PickInASubDirectoryReturnsTheNameThereAndRestoresTheCurrentDirectory) {
  dir("kasse/ALPHA");
  file("kasse/ALPHA/INNER.TRM");
  EXPECT_TRUE(open("{Down}{Down}{Enter}{Down}{Down}{Enter}"));
  EXPECT_EQ(result, "INNER.TRM");
  EXPECT_EQ(name, "INNER.TRM");
  EXPECT_EQ(directory, "C:\\KASSE\\ALPHA\\");
  EXPECT_EQ(s.plat.fs.current_drive(), 'C');
  EXPECT_EQ(s.plat.fs.current_dir('C'), "C:\\KASSE");
  EXPECT_EQ(p.windows.count, 0);
}

TEST_F(FileDialog, ParentEntryLeadsBack) {
  dir("kasse/ALPHA");
  file("kasse/A.TRM");
  // Down, Down, Enter opens ALPHA, Down, Enter takes its parent entry, and three Downs in KASSE
  // pass the parent entry and ALPHA to reach A.TRM.
  EXPECT_TRUE(open("{Down}{Down}{Enter}{Down}{Enter}{Down}{Down}{Down}{Enter}"));
  EXPECT_EQ(result, "A.TRM");
  EXPECT_EQ(directory, "C:\\KASSE\\");
}

// A root has no parent entry, so its first directory moves up to the second row.
TEST_F(FileDialog, ParentOfAFirstLevelDirectoryIsTheRootWithoutParentEntry) {
  dir("kasse/ALPHA");
  EXPECT_FALSE(open("{Down}{Enter}"));
  EXPECT_EQ(text(6, 15, 29), "             C:\\             ");
  EXPECT_EQ(list_rows()[0], "[ Laufwerk ]");
  EXPECT_EQ(list_rows()[1], "HOME\\");
  EXPECT_EQ(list_rows()[2], "KASSE\\");
}

TEST_F(FileDialog, EscAtTheStartCancelsAndRestoresEverything) {
  file("kasse/A.TRM");
  make_dirs(s.c_root + "/home/SUB");
  // D: gets a current directory other than its root, so that the last check can see the dialog
  // change it.
  ASSERT_EQ(s.plat.fs.change_dir("D:\\SUB"), 0);
  const auto before = cells();
  // Small letters and a missing final backslash are accepted, and the directory comes back in
  // capitals with the backslash, even after a cancel.
  directory = "c:\\kasse";
  EXPECT_TRUE(open("{Esc}"));
  EXPECT_EQ(result, "");
  EXPECT_EQ(name, "");
  EXPECT_EQ(directory, "C:\\KASSE\\");
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(p.windows.count, 0);
  EXPECT_EQ(s.plat.fs.current_drive(), 'C');
  EXPECT_EQ(s.plat.fs.current_dir('C'), "C:\\KASSE");
  // Finding the drives left the other drives at their roots.
  EXPECT_EQ(s.plat.fs.current_dir('D'), "D:\\");
}

TEST_F(FileDialog, EmptyDirectoryMeansTheCurrentOne) {
  directory = "";
  EXPECT_TRUE(open("{Esc}"));
  EXPECT_EQ(directory, "C:\\KASSE\\");
}

// Two levels are missing here, so the dialog has to climb more than one step to find C:\KASSE\.
TEST_F(FileDialog, MissingDirectoryShowsItsNearestExistingParent) {
  directory = "C:\\KASSE\\GONE\\DEEPER\\";
  EXPECT_FALSE(open(""));
  EXPECT_EQ(text(6, 15, 29), "          C:\\KASSE\\          ");
  EXPECT_TRUE(open("{Esc}"));
  EXPECT_EQ(directory, "C:\\KASSE\\");
}

// With no such drive there is no parent to climb to, so the current directory takes its place.
TEST_F(FileDialog, DirectoryOnADriveTheMachineLacksShowsTheCurrentOne) {
  directory = "Q:\\DATEN\\";
  EXPECT_TRUE(open("{Esc}"));
  EXPECT_EQ(directory, "C:\\KASSE\\");
}

TEST_F(FileDialog, DriveLetterAloneIsThatDrivesRoot) {
  // The host folder home under the root of C: serves as drive D:, so this file appears in D:\.
  write_file(s.c_root + "/home/D1.TRM", "");
  directory = "d:";
  EXPECT_FALSE(open(""));
  EXPECT_EQ(text(6, 15, 29), "             D:\\             ");
  EXPECT_EQ(list_rows(), padded({"[ Laufwerk ]", "D1.TRM"}));
  EXPECT_TRUE(open("{Esc}"));
  EXPECT_EQ(directory, "D:\\");
}

// Enter on the drive entry replaces the list by a prompt for a letter, inside the same window.
TEST_F(FileDialog, DriveChangeScreen) {
  EXPECT_FALSE(open("{Enter}"));
  EXPECT_EQ(text(20, 14, 31), "█────" + std::string(" Zulässig sind A C D ") + "────█");
  EXPECT_TRUE(all_attr(20, 15, 29, kTitleAttr));
  EXPECT_EQ(text(6, 15, 29), std::string(29, ' '));
  EXPECT_TRUE(all_attr(6, 15, 29, kFrameAttr));
  EXPECT_EQ(text(7, 16, 27), " ┌───┐                     ");
  EXPECT_EQ(text(8, 16, 27), " │ O │  Laufwerk wechseln  ");
  EXPECT_EQ(text(9, 16, 27), " └─╨─┘                     ");
  EXPECT_TRUE(all_attr(8, 16, 27, kBarAttr));
  // Row 3 is not blanked: its ends keep the separator.
  EXPECT_EQ(text(8, 15, 1), "▀");
  EXPECT_EQ(text(8, 43, 1), "▀");
  EXPECT_EQ(text(7, 15, 1), " ");
  EXPECT_EQ(text(12, 15, 29), "    Bitte drücken Sie den    ");
  EXPECT_EQ(text(14, 15, 29), "   Buchstaben des Laufwerks  ");
  EXPECT_EQ(text(16, 15, 29), " zu dem Sie wechseln wollen. ");
  // The 21 characters are centred in 29 columns, which leaves 4 blanks, so they start at column 15
  // + 4 = 19.
  EXPECT_TRUE(all_attr(12, 19, 21, kTextAttr));
  EXPECT_EQ(text(18, 15, 29), std::string(29, ' '));
}

TEST_F(FileDialog, TwoDisketteDrivesOfferB) {
  s.plat.equipment = 64;
  EXPECT_FALSE(open("{Enter}"));
  // The text with four letters is 23 characters long, so (29 - 23) / 2 = 3 dashes stand on each
  // side, against 4 with three letters.
  EXPECT_EQ(text(20, 15, 29), "───" + std::string(" Zulässig sind A B C D ") + "───");
}

TEST_F(FileDialog, DriveChangeTakesOnlyOfferedLettersInEitherCase) {
  make_dirs(s.c_root + "/home/SUB");
  write_file(s.c_root + "/home/D1.TRM", "");
  // x, F1 and E (not offered) do nothing; d chooses D:, whose root lists
  // no parent entry.
  EXPECT_TRUE(open("{Enter}x{F1}Ed{Down}{Down}{Enter}"));
  EXPECT_EQ(result, "D1.TRM");
  EXPECT_EQ(directory, "D:\\");
  EXPECT_EQ(s.plat.fs.current_drive(), 'C');
  EXPECT_EQ(s.plat.fs.current_dir('C'), "C:\\KASSE");
}

// A drive that cannot be read gives a list with just the drive entry and no error, so the user can
// still choose another drive or cancel.
TEST_F(FileDialog, DriveWithoutMediumListsOnlyTheDriveEntry) {
  EXPECT_FALSE(open("{Enter}A"));
  EXPECT_EQ(text(6, 15, 29), "             A:\\             ");
  EXPECT_EQ(list_rows(), padded({"[ Laufwerk ]"}));
  EXPECT_TRUE(open("{Esc}"));
  EXPECT_EQ(directory, "A:\\");
}

// Fixture for lists that scroll. File Fnn is entry nn + 2, as the drive and parent entries come
// first, so entry 10 is F08.TRM.
class FileDialogScroll : public FileDialog {
 protected:
  void SetUp() override {
    // Drive entry, parent entry and F01 .. F23: 25 entries.
    for (int i = 1; i <= 23; ++i) {
      // The leading zero makes the order of the names equal that of the numbers; without it F10
      // would come before F2.
      std::string n = (i < 10 ? "F0" : "F") + std::to_string(i) + ".TRM";
      file("kasse/MANY/" + n);
    }
    directory = "C:\\KASSE\\MANY\\";
  }
};

// A page key makes nine steps, which takes the bar from the first to the tenth row without
// scrolling. On the screen that is from row 9 to row 18.
TEST_F(FileDialogScroll, FirstPageDownMovesTheBarToEntryTen) {
  EXPECT_FALSE(open("{PgDn}"));
  EXPECT_EQ(list_rows()[0], "[ Laufwerk ]");
  EXPECT_EQ(list_rows()[9], "F08.TRM");
  EXPECT_TRUE(all_attr(18, 21, 15, kBarAttr));
  EXPECT_TRUE(all_attr(9, 21, 15, kTextAttr));  // the bar was taken away here
}

// The bar already stands on the last row, so the nine steps scroll instead: the first entry shown
// goes from 1 to 10 and the bar is on entry 19, F17.TRM.
TEST_F(FileDialogScroll, SecondPageDownScrollsToEntryNineteen) {
  EXPECT_FALSE(open("{PgDn}{PgDn}"));
  EXPECT_EQ(list_rows(),
            (std::vector<std::string>{"F08.TRM", "F09.TRM", "F10.TRM", "F11.TRM", "F12.TRM",
                                      "F13.TRM", "F14.TRM", "F15.TRM", "F16.TRM", "F17.TRM"}));
  EXPECT_TRUE(all_attr(18, 21, 15, kBarAttr));
  for (int r = 9; r < 18; ++r) EXPECT_TRUE(all_attr(r, 21, 15, kTextAttr)) << r;
}

TEST_F(FileDialogScroll, KeysPickTheExpectedEntry) {
  const struct {
    const char* script;
    const char* picked;
  } cases[] = {
      {"{PgDn}{PgDn}{Enter}", "F17.TRM"},
      {"33{Enter}", "F17.TRM"},
      {"QQ{Enter}", "F17.TRM"},
      {"3x8{Enter}", "F07.TRM"},
      {"{PgDn}{PgDn}{PgUp}{Enter}", "F08.TRM"},
      {"{PgDn}{PgDn}{Up}{Up}{Down}{Enter}", "F16.TRM"},
      {"{PgDn}{PgDn}{PgDn}{PgDn}{Enter}", "F23.TRM"},
      {"3339{PgUp}{Down}{Down}{Enter}", "F07.TRM"},
      {"222{Right}{Left}a{Enter}", "F02.TRM"},
  };
  for (const auto& c : cases) {
    directory = "C:\\KASSE\\MANY\\";
    // Without this a case that fails to return could pass on the pick of the case before it.
    result.clear();
    EXPECT_TRUE(open(c.script)) << c.script;
    EXPECT_EQ(result, c.picked) << c.script;
  }
}

TEST_F(FileDialogScroll, UpAtTheTopDoesNothing) {
  // The second Up stays on the drive entry, so Down lands on the parent entry.
  EXPECT_TRUE(open("{Down}{Up}{Up}{Down}{Enter}{Esc}"));
  EXPECT_EQ(result, "");
  EXPECT_EQ(directory, "C:\\KASSE\\");
}

TEST_F(FileDialog, SaveModeLayoutWithTheProposedName) {
  name = "JAN91.TRM";
  EXPECT_FALSE(save(""));
  // Window rows 4 to 19, columns 4 to 34.
  EXPECT_EQ(text(6, 5, 29), " Name: JAN91.TRM             ");
  // The name starts at column 12, after the seven characters of the label that begins at column 5.
  EXPECT_TRUE(all_attr(6, 12, 12, kTextAttr));
  EXPECT_EQ(text(19, 4, 31), "█────" + std::string(" Mit Esc zur Auswahl ") + "────█");
  EXPECT_EQ(text(4, 4, 31), "█───────" + std::string(" Dateiauswahl ") + "────────█");
}

TEST_F(FileDialog, SaveModeEnterOnTheProposedNameReturnsIt) {
  name = "JAN91.TRM";
  EXPECT_TRUE(save("{Enter}"));
  EXPECT_EQ(result, "JAN91.TRM");
  EXPECT_EQ(name, "JAN91.TRM");
}

// Spaces are taken out, but no extension is added; that is left to the caller.
TEST_F(FileDialog, SaveModeRemovesSpaces) {
  EXPECT_TRUE(save("JAN 91{Enter}"));
  EXPECT_EQ(result, "JAN91");
  EXPECT_EQ(name, "JAN91");
}

TEST_F(FileDialog, SaveModeEnterOnAnEmptyFieldGoesToTheList) {
  EXPECT_FALSE(save("{Enter}"));
  EXPECT_EQ(text(6, 5, 29), "      Abbruch mit Esc        ");
  EXPECT_EQ(text(19, 4, 31), "█─ wählen mit ↑ ↓  und Enter ─█");
  EXPECT_TRUE(all_attr(8, 11, 15, kBarAttr));
}

// The first Esc leaves the field for the list and the second cancels. The cancel also empties
// name, so a caller that needs the old name must keep a copy.
TEST_F(FileDialog, SaveModeEscInTheFieldThenEscInTheListCancels) {
  name = "JAN91.TRM";
  EXPECT_TRUE(save("{Esc}{Esc}"));
  EXPECT_EQ(result, "");
  EXPECT_EQ(name, "");
  EXPECT_EQ(p.windows.count, 0);
}

TEST_F(FileDialog, SaveModePickedFileComesBackIntoTheField) {
  file("kasse/A.TRM");
  EXPECT_FALSE(save("{Esc}{Down}{Down}{Enter}"));
  EXPECT_EQ(text(6, 5, 29), " Name: A.TRM                 ");
  // The pick was stored in name by the run before; with an empty name Enter would go to the list
  // and this call would not return.
  EXPECT_TRUE(save("{Enter}"));
}

TEST_F(FileDialog, SaveModePickedFileConfirmedWithEnter) {
  file("kasse/A.TRM");
  EXPECT_TRUE(save("{Esc}{Down}{Down}{Enter}{Enter}"));
  EXPECT_EQ(result, "A.TRM");
}

// A proposed name does not survive a change of directory, so the X typed afterwards is the whole
// name.
TEST_F(FileDialog, SaveModeDirectoryChangeEmptiesTheField) {
  dir("kasse/ALPHA");
  name = "JAN91.TRM";
  EXPECT_FALSE(save("{Esc}{Down}{Down}{Enter}"));
  EXPECT_EQ(text(6, 5, 29), " Name:                       ");
  EXPECT_EQ(text(5, 5, 29), "       C:\\KASSE\\ALPHA\\       ");
  EXPECT_TRUE(save("X{Enter}"));
  EXPECT_EQ(result, "X");
  EXPECT_EQ(directory, "C:\\KASSE\\ALPHA\\");
}

// The path has four parts of 9 characters, 36 in all. The first 9 are cut off, and the 27 left
// fill columns 16 to 42.
TEST_F(FileDialog, LongDirectoryShowsItsLastTwentySevenCharacters) {
  dir("kasse/ABCDEFGH/IJKLMNOP/QRSTUVWX");
  directory = "C:\\KASSE\\ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\";
  EXPECT_FALSE(open(""));
  EXPECT_EQ(text(6, 16, 27), "ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\");
}

}  // namespace
}  // namespace tb::test
