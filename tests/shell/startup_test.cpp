// The program from its start to the main menu and its end, driven through the
// headless platform.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "files/fileops.h"
#include "files/lineformat.h"
#include "harness.h"
#include "platform/error.h"
#include "shell/start_screen.h"

namespace tb {
namespace {

// Repeats a whole string, because a block character takes several bytes in UTF-8 and the fill
// constructor of std::string repeats a single char only.
std::string rep(const std::string& utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += utf8;
  return s;
}

// A row as the test writes it, padded with blanks to 80 columns.
std::string row80(const std::string& utf8) {
  // The width is counted after cp(), where a character is one byte; the UTF-8 length would count a
  // block as three. The text must not be wider than 80 columns, or the negative difference becomes
  // a huge size_t.
  int len = static_cast<int>(cp(utf8).size());
  return utf8 + std::string(static_cast<size_t>(80 - len), ' ');
}

// Every file below the temporary drive C:, relative to its root.
std::vector<std::string> files_on_c(const test::Session& s) {
  // Directories are left out. The root is cut off by its length, so an entry keeps its leading
  // separator.
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(s.c_root))
    if (!e.is_directory()) out.push_back(e.path().string().substr(s.c_root.size()));
  return out;
}

// Character codes as the screen cells hold them, for comparison with ch(); the expected rows are
// written in UTF-8 instead.
const uint8_t kShade = 177, kBlock = 219, kSquare = 254;

// The window of both questions over the bars, rows 6 to 19.
const std::string kBars12 = rep("█", 12), kBars14 = rep("█", 14), kBars16 = rep("█", 16);
// The inside must be 50 columns wide: 12 bar, 1 frame, 50 inside, 1 frame, 2 shadow and 14 bar
// columns make 80. The frame thus stands in columns 13 and 64, the shadow in 65 and 66.
std::string question_row(const std::string& inside) {
  return kBars12 + "█" + inside + "█▒▒" + kBars14;
}

// The shadow lies one row lower and two columns further right than the window. The title row
// therefore ends in 16 bar columns without shadow, and the last row is shadow alone, from column
// 15 to 66.
const std::vector<std::string> kAdapterWindow = {
    kBars12 + "█" + rep("▀", 14) + " Bildschirmadaptertest " + rep("▀", 13) + "█" + kBars16,
    question_row(std::string(50, ' ')),
    question_row("   Sehen Sie im Hintergrund sechs farblich oder   "),
    question_row(std::string(50, ' ')),
    question_row("    in der Helligkeit abgesetzte Querbalken ?     "),
    question_row(std::string(50, ' ')),
    question_row("       Dann drücken Sie die J-Taste für ja.       "),
    question_row(std::string(50, ' ')),
    question_row(" Sehen Sie aber nur einen einfarbigen Hintergrund "),
    question_row(std::string(50, ' ')),
    question_row("           dann drücken Sie N für nein.           "),
    question_row(std::string(50, ' ')),
    kBars12 + "█" + rep("▄", 22) + " J / N " + rep("▄", 21) + "█▒▒" + kBars14,
    kBars14 + rep("▒", 52) + kBars14,
};

// Same rows and columns as the adapter window, so nothing of the first question may show through
// beside it.
const std::vector<std::string> kPrinterWindow = {
    kBars12 + "█" + rep("▀", 15) + " Druckereinstellung " + rep("▀", 15) + "█" + kBars16,
    question_row(std::string(50, ' ')),
    question_row("        Welchen Druckertyp verwenden Sie ?        "),
    question_row(std::string(50, ' ')),
    question_row(std::string(50, ' ')),
    question_row("      1 = Epson oder IBM kompatieble Drucker      "),
    question_row(std::string(50, ' ')),
    question_row("      2 = HP-DeskJet und kompatieble Drucker      "),
    question_row(std::string(50, ' ')),
    question_row("               3 = Sonstige Drucker               "),
    question_row(std::string(50, ' ')),
    question_row(std::string(50, ' ')),
    kBars12 + "█" + rep("▄", 13) + " drücken Sie 1,2 oder 3 " + rep("▄", 13) + "█▒▒" + kBars14,
    kBars14 + rep("▒", 52) + kBars14,
};

// Rows 11 to 23 of the start screen: version window and menu.
std::string menu_row(const std::string& inside) {
  // 19 blanks, the frame, 38 columns inside, the frame and 2 shadow columns end at column 61;
  // row80 fills the rest.
  return row80(std::string(19, ' ') + "█" + inside + "█▒▒");
}
// The version window takes rows 11 to 13, the menu rows 14 to 22. Row 14 is a top frame row and
// still has shadow at its right: it is the shadow row of the version window, of which the menu
// leaves columns 60 and 61 uncovered.
const std::vector<std::string> kMenuRows = {
    row80(std::string(19, ' ') + "█" + rep("▀", 38) + "█"),
    menu_row("             Version 3.3              "),
    menu_row(rep("▄", 38)),
    menu_row(rep("▀", 38)),
    menu_row("   1 = Neuen Monat anlegen            "),
    menu_row(std::string(38, ' ')),
    menu_row("   2 = Vorhandenen Monat bearbeiten   "),
    menu_row(std::string(38, ' ')),
    menu_row("   3 = Tarumbello ausdrucken          "),
    menu_row(std::string(38, ' ')),
    menu_row("   4 = Ende                           "),
    menu_row(rep("▄", 38)),
    row80(std::string(21, ' ') + rep("▒", 40)),
};

// Screen rows count from 1, the vector from 0: rows[0] belongs to screen row first.
void expect_rows(const test::Session& s, int first, const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(s.row(first + static_cast<int>(i)), rows[i]) << "row " << first + i;
}

// Compares characters only, so it holds for both palettes; tests that care about colours check
// attr() themselves. The blank added to a banner line stands for column 80.
void expect_start_screen(const test::Session& s) {
  EXPECT_EQ(s.row(1), rep("■", 80));
  EXPECT_EQ(s.row(2), row80(""));
  for (int i = 0; i < kBannerLines; ++i)
    EXPECT_EQ(s.row(3 + i), to_utf8(banner_lines()[static_cast<size_t>(i)]) + " ") << 3 + i;
  EXPECT_EQ(s.row(10), row80(""));
  expect_rows(s, 11, kMenuRows);
  EXPECT_EQ(s.row(24), row80(""));
  EXPECT_EQ(s.row(25), rep("■", 80));
}

// Has to be called before run(), as the program reads the settings when it starts.
void write_settings_file(test::Session& s, std::string_view bytes) {
  test::write_file(s.here("TARUM33.INF"), bytes);
}

TEST(FirstStart, ShowsTheColourBarsAndTheAdapterQuestion) {
  test::Session s;
  // With no keys to type, the run stops where the program first waits for one, and the screen can
  // be examined as it stands then.
  s.run("");
  ASSERT_FALSE(s.ended);
  for (int r = 1; r <= 24; ++r) {
    // Six bars of four rows each: rows 1 to 4 give 9 + 0 + 1 = 10, rows 5 to 8 give 11, and rows
    // 21 to 24 give 9 + 5 + 1 = 15.
    int colour = 9 + (r - 1) / 4 + 1;
    // Columns 1 to 12 and 67 to 80 stay free of the window and its shadow in every row, so these
    // four, at the edges of both strips, show the bars.
    for (int c : {1, 12, 67, 80}) {
      EXPECT_EQ(s.ch(r, c), kBlock) << r << "," << c;
      EXPECT_EQ(s.attr(r, c), colour) << r << "," << c;
    }
  }
  EXPECT_EQ(s.row(25), row80(""));
  EXPECT_EQ(s.attr(25, 1), 0x07);
  expect_rows(s, 6, kAdapterWindow);
  EXPECT_EQ(s.attr(6, 28), 0x70);  // title black on light grey
  EXPECT_EQ(s.attr(18, 42), 0x70);
  EXPECT_EQ(s.attr(6, 20), 0x1F);  // frame and text white on blue
  EXPECT_EQ(s.attr(8, 17), 0x1F);
  EXPECT_EQ(s.attr(7, 65), 0x00);  // colour shadow: black on black
  EXPECT_EQ(s.attr(19, 15), 0x00);
}

TEST(FirstStart, ThePrinterQuestionFollowsAndTheBarsStay) {
  test::Session s;
  s.run("j");
  ASSERT_FALSE(s.ended);
  expect_rows(s, 6, kPrinterWindow);
  EXPECT_EQ(s.attr(6, 29), 0x70);
  EXPECT_EQ(s.attr(18, 27), 0x70);
  EXPECT_EQ(s.attr(8, 22), 0x4F);  // white on red
  EXPECT_EQ(s.attr(12, 13), 0x4F);
  // These rows lie just outside the window and at the ends of the bars.
  for (int r : {1, 5, 20, 24}) EXPECT_EQ(s.row(r), rep("█", 80)) << r;
}

TEST(FirstStart, TheAnswersGiveColourModeAndPrinterType) {
  struct Case {
    const char* keys;
    int colour_mode, printer_type;
  } cases[] = {{"j1", 1, 1}, {"J2", 1, 2}, {"n3", 0, 3}, {"N1", 0, 1}};
  // The letter counts in either case and gives the colour mode, j 1 and n 0; the digit becomes the
  // printer type as it is.
  for (const auto& c : cases) {
    test::Session s;
    s.run(c.keys);
    EXPECT_FALSE(s.ended);
    EXPECT_EQ(s.prog.colour_mode, c.colour_mode) << c.keys;
    EXPECT_EQ(static_cast<int>(s.prog.printer_type), c.printer_type) << c.keys;
    EXPECT_EQ(s.prog.data_dir, "");
    expect_start_screen(s);
  }
}

// The answer alone sets the palette: "n" turns the banner black on light grey
// between bright white rows, the menus bright white on black.
TEST(FirstStart, TheAdapterAnswerChoosesThePaletteOfTheStartScreen) {
  // An attribute holds the background in the high and the text colour in the low hex digit: 0x74
  // is red (4) on light grey (7). The shadow 0x00 swallows its shade characters, while 0x07 lets
  // them be seen.
  struct Case {
    const char* keys;
    uint8_t edge, banner, version, menu_text, shadow;
  } cases[] = {{"j3", 0x2F, 0x74, 0x5E, 0x1F, 0x00}, {"n3", 0x0F, 0x70, 0x0F, 0x0F, 0x07}};
  for (const auto& c : cases) {
    test::Session s;
    s.run(c.keys);
    SCOPED_TRACE(c.keys);
    expect_start_screen(s);
    EXPECT_EQ(s.attr(1, 1), c.edge);
    EXPECT_EQ(s.attr(25, 80), c.edge);
    EXPECT_EQ(s.attr(5, 20), c.banner);
    EXPECT_EQ(s.attr(12, 34), c.version);
    EXPECT_EQ(s.attr(17, 24), c.menu_text);
    EXPECT_EQ(s.attr(23, 60), c.shadow);
  }
}

// The questions come before the palette is known and draw in their own
// numbered colours, so a monochrome answer does not reach them at the next
// pass: the bars keep their colours and the shadow stays black.
TEST(FirstStart, TheQuestionsComeAgainInTheirOwnColoursAfterAMonochromeAnswer) {
  // The first session supplies the expected screen: the adapter question of a fresh start.
  test::Session first, again;
  first.run("");
  again.run(
      "n1"
      "1J{Esc}");  // no month saved: the next restart asks again
  ASSERT_FALSE(again.ended);
  // The monochrome palette of the first pass is still set while the question is shown, so equal
  // cells prove that the question does not use it.
  EXPECT_EQ(again.prog.pal.window_style, -2);
  // Cells hold character and attribute together, so one comparison covers text and colours of the
  // whole screen.
  EXPECT_EQ(again.plat.screen.cells, first.plat.screen.cells);
}

TEST(FirstStart, TitleScreenAndMenuInColourThenFourEndsWithoutWritingAFile) {
  test::Session s;
  s.run("j2");
  ASSERT_FALSE(s.ended);
  expect_start_screen(s);
  EXPECT_EQ(s.attr(1, 1), 0x2F);   // white on green
  EXPECT_EQ(s.attr(3, 4), 0x74);   // red on light grey
  EXPECT_EQ(s.attr(9, 80), 0x74);  // column 80 left light grey
  EXPECT_EQ(s.ch(9, 80), ' ');
  EXPECT_EQ(s.attr(12, 34), 0x5E);  // version yellow on magenta
  EXPECT_EQ(s.attr(14, 20), 0x1E);  // menu frame yellow on blue
  EXPECT_EQ(s.attr(15, 24), 0x1F);  // menu text white on blue
  EXPECT_EQ(s.attr(12, 60), 0x00);
  EXPECT_EQ(s.ch(12, 60), kShade);

  test::Session end;
  end.run("j24");
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.status, 0);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // ASSERT leaves the test at the first wrong cell; EXPECT could report up to 2000 of them.
      ASSERT_EQ(end.ch(r, c), ' ') << r << "," << c;
      ASSERT_EQ(end.attr(r, c), 0x07) << r << "," << c;
    }
  // The answers to the questions are not saved by themselves: no settings file has appeared.
  EXPECT_EQ(files_on_c(end), std::vector<std::string>{});
}

TEST(FirstStart, KeysTheQuestionsDoNotListChangeNothing) {
  test::Session adapter, adapter_keys;
  adapter.run("");
  adapter_keys.run("x1{Esc}{Enter}{F1}{Up} y");
  // The count shows that the program really took all eight keys. Without it, an unchanged screen
  // could also mean that they were still waiting.
  EXPECT_EQ(adapter_keys.plat.keys_taken, 8);
  EXPECT_EQ(adapter_keys.plat.screen.cells, adapter.plat.screen.cells);

  test::Session printer, printer_keys;
  printer.run("n");
  printer_keys.run("nJjNn04{Esc}{F2}{Enter}");
  EXPECT_EQ(printer_keys.plat.keys_taken, 10);
  EXPECT_EQ(printer_keys.plat.screen.cells, printer.plat.screen.cells);
  // 0 is the value before an answer, so none of the keys, 0 and 4 included, was accepted as a
  // printer type.
  EXPECT_EQ(static_cast<int>(printer_keys.prog.printer_type), 0);
}

TEST(MainMenu, KeysTheMenuDoesNotListChangeNothing) {
  std::string ignored = "0589aqQ {Esc}{Enter}{F1}{F10}{Down}{PgDn}{Del}{BS}";
  // Of the digits 1 to 3, those missing from kMenuKeys join the ignored keys, so the test follows
  // that list. 4 is left out because it ends the program.
  for (char digit : std::string("123"))
    if (kMenuKeys.find(digit) == std::string_view::npos) ignored += digit;
  test::Session menu, menu_keys;
  menu.run("j1");
  menu_keys.run("j1" + ignored);
  EXPECT_FALSE(menu_keys.ended);
  // parse_keys counts keys, not characters: "{Esc}" is five characters but one key.
  EXPECT_EQ(menu_keys.plat.keys_taken, static_cast<int>(parse_keys("j1" + ignored).size()));
  EXPECT_EQ(menu_keys.plat.screen.cells, menu.plat.screen.cells);
  // The version window and the menu.
  EXPECT_EQ(menu_keys.prog.windows.count, 2);
}

TEST(Settings, AStartWithASettingsFileAsksNothing) {
  test::Session s;
  // The lines are data directory, colour mode and printer type, in this order.
  write_settings_file(s, "C:\\DATEN\\\r\n 1 \r\n 2 \r\n");
  s.run("");
  EXPECT_FALSE(s.ended);
  EXPECT_EQ(s.prog.data_dir, "C:\\DATEN\\");
  EXPECT_EQ(s.prog.colour_mode, 1);
  EXPECT_EQ(s.prog.printer_type, PrinterType::kDeskJet);
  expect_start_screen(s);
}

// Colour mode 1 gives the colours; every other value the monochrome palette,
// where the banner turns black on light grey and the menus bright white on
// black with light grey shadows.
TEST(Settings, TheColourModeChoosesThePalette) {
  struct Case {
    const char* mode;
    uint8_t edge, banner, version, menu_frame, menu_text, shadow;
  } cases[] = {
      {" 1 ", 0x2F, 0x74, 0x5E, 0x1E, 0x1F, 0x00},
      {" 2 ", 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x07},
      {" 0 ", 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x07},
      {"-1 ", 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x07},
  };
  for (const auto& c : cases) {
    test::Session s;
    write_settings_file(s, std::string("C:\\KASSE\\\r\n") + c.mode + "\r\n 3 \r\n");
    s.run("");
    SCOPED_TRACE(c.mode);
    expect_start_screen(s);
    EXPECT_EQ(s.attr(1, 40), c.edge);
    EXPECT_EQ(s.attr(25, 1), c.edge);
    EXPECT_EQ(s.attr(4, 10), c.banner);
    EXPECT_EQ(s.attr(9, 80), c.banner);
    EXPECT_EQ(s.attr(12, 21), c.version);
    EXPECT_EQ(s.attr(12, 34), c.version);
    EXPECT_EQ(s.attr(14, 20), c.menu_frame);
    // Row 18 is a blank row between two menu entries: it keeps the colour of the frame, while the
    // entry in row 21 has the text colour.
    EXPECT_EQ(s.attr(18, 30), c.menu_frame);
    EXPECT_EQ(s.attr(21, 24), c.menu_text);
    EXPECT_EQ(s.attr(23, 60), c.shadow);
    EXPECT_EQ(s.ch(23, 60), kShade);
  }
}

TEST(Settings, FourClearsTheScreenLightGreyOnBlackInBothModes) {
  // The two modes start from different palettes but must end in the same cells.
  for (const char* mode : {" 1 ", " 0 "}) {
    test::Session s;
    write_settings_file(s, std::string("\r\n") + mode + "\r\n 1 \r\n");
    s.run("4");
    EXPECT_TRUE(s.ended) << mode;
    EXPECT_EQ(s.status, 0);
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(get_cell(s.plat.screen, r, c), make_cell(' ', 7));
  }
}

TEST(Settings, AFileThatEndsEarlyLeavesTheRestAtItsClearedValue) {
  // A last line without a line end still counts, as " 1" shows. The byte 0x1A ends the text: at
  // the front it hides all three lines, after the third it changes nothing. The blank behind
  // "\x1a" is needed, since a C directly after it would be read as another hex digit.
  struct Case {
    const char* bytes;
    const char* data_dir;
    int colour_mode, printer_type;
  } cases[] = {
      {"C:\\DATEN\\\r\n 1 \r\n", "C:\\DATEN\\", 1, 0},
      {"C:\\DATEN\\\r\n 1", "C:\\DATEN\\", 1, 0},
      {"C:\\DATEN\\", "C:\\DATEN\\", 0, 0},
      {"", "", 0, 0},
      {"\x1a C:\\DATEN\\\r\n 1 \r\n 2 \r\n", "", 0, 0},
      {"  C:\\DATEN\\\r\n 1 \r\n 3 \r\n\x1a", "C:\\DATEN\\", 1, 3},  // leading blanks dropped
  };
  for (const auto& c : cases) {
    test::Session s;
    write_settings_file(s, c.bytes);
    s.run("");
    SCOPED_TRACE(c.bytes);
    // The file only has to exist: even an empty one keeps both questions from being asked.
    EXPECT_EQ(s.plat.keys_taken, 0);
    EXPECT_EQ(s.prog.data_dir, c.data_dir);
    EXPECT_EQ(s.prog.colour_mode, c.colour_mode);
    EXPECT_EQ(static_cast<int>(s.prog.printer_type), c.printer_type);
    expect_start_screen(s);
  }
}

TEST(Settings, GarbageNeverEndsInASystemError) {
  const char* files[] = {
      "\"C:\\X\r\nzwei\r\n99999999999999999999\r\n",
      "Q:\\\r\n 1 \r\n 1 \r\n",
      "C:\\NICHT\\DA\\\r\n 1 \r\n 1 \r\n",
      "*?<>|\\\r\n-\r\n+\r\n",
      "A:\\\r\n 1 \r\n 1 \r\n",
      "\r\n\r\n\r\n\r\n\r\n",
      "\x01\x02\xff\xfe,,,,\"\"\"\t\t\n\n\r\r",
  };
  for (const char* bytes : files) {
    test::Session s;
    write_settings_file(s, bytes);
    s.run("");
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(s.ended);
    EXPECT_EQ(s.plat.keys_taken, 0);
    // Reaching the menu is the proof that the start got through; the other settings may take
    // whatever value the bytes give.
    EXPECT_EQ(s.row(15), menu_row("   1 = Neuen Monat anlegen            "));
    for (const Bytes& t : s.prog.fkey_text) EXPECT_EQ(t, "");
  }
  test::Session big;
  write_settings_file(big, "C:\\\r\n 1 \r\n 99999999999 \r\n");
  big.run("");
  // A number too large for 16 bits is held at 32767 and does not wrap around.
  EXPECT_EQ(static_cast<int>(big.prog.printer_type), INT16_MAX);
}

TEST(StandardKeyFile, ThreeLinesSetTextsOneToThreeAndLeaveTheRestEmpty) {
  test::Session s;
  write_settings_file(s, " C:\\DATEN\\\r\n 1 \r\n 1 \r\n");
  // The directory is made in small letters while the settings name DATEN: the lookup must not
  // depend on case.
  test::make_dirs(s.c_root + "/daten");
  test::write_file(s.c_root + "/daten/STANDARD.FTS", "Porto\r\n Miete, \"Juni\"\r\nKasse*\r\n");
  test::write_file(s.here("STANDARD.FTS"), "falsch\r\n");  // not the data directory
  s.run("");
  EXPECT_EQ(s.prog.fkey_text[0], "Porto");
  // Key lines are taken whole, with leading blank, comma and quotes, whereas the data directory
  // above loses its leading blank.
  EXPECT_EQ(s.prog.fkey_text[1], " Miete, \"Juni\"");
  EXPECT_EQ(s.prog.fkey_text[2], "Kasse*");
  for (int i = 3; i < 9; ++i) EXPECT_EQ(s.prog.fkey_text[static_cast<size_t>(i)], "") << i;
  expect_start_screen(s);
}

TEST(StandardKeyFile, AnEmptyDataDirectoryMeansTheStartDirectory) {
  test::Session s;
  std::string bytes;
  // Ten lines for nine texts: the tenth must be passed over without harm.
  for (int i = 1; i <= 10; ++i) bytes += "Text " + std::to_string(i) + "\r\n";
  test::write_file(s.here("STANDARD.FTS"), bytes);
  s.run("j1");
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(s.prog.fkey_text[static_cast<size_t>(i)], "Text " + std::to_string(i + 1));
}

// Fatal errors close all files and leave the screen as it was, with the
// message at row 24, column 4 in the colours current at that moment.
TEST(FatalError, ShowsSystemFehlerWithTheNumberAndEnds) {
  struct Case {
    int number;
    const char* message;
    // The script is "j1x", so key 1 falls in the adapter question, key 2 in the printer question
    // and key 3 in the main menu.
    int at_key;  // the fatal error comes before this key is handed out
  } cases[] = {
      {51, "System Fehler  51 ", 1}, {77, "System Fehler  77 ", 3}, {5, "System Fehler  5 ", 2}};
  for (const auto& c : cases) {
    test::Session s;
    std::array<uint16_t, kRows * kCols> before{};
    int fg = -1, bg = -1, polls = 0;
    s.plat.on_poll = [&] {
      if (++polls != c.at_key) return;
      int h;
      // The file is left open on purpose, for the fatal error to close. A failing ASSERT leaves
      // only this lambda, not the test.
      ASSERT_TRUE(open_for_writing(s.prog, "OFFEN.TXT", h));
      write_text_line(s.prog, h, "offen");
      // Screen and colours must be noted before raise_error, which draws the message over them.
      before = s.plat.screen.cells;
      fg = s.plat.screen.fg;
      bg = s.plat.screen.bg;
      raise_error(s.prog, c.number);
    };
    s.run("j1x");
    SCOPED_TRACE(c.number);
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.status, 1);
    int len = static_cast<int>(std::string(c.message).size());
    EXPECT_EQ(s.text(24, 4, len), c.message);
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) {
        uint16_t cell = get_cell(s.plat.screen, r, col);
        // The text of the message is checked above, so here only its colours count. Every other
        // cell must equal the one noted before: row 24, column 3 is index 23 * 80 + 2 = 1842.
        if (r == 24 && col >= 4 && col < 4 + len)
          EXPECT_EQ(cell_attr(cell), text_attr(fg, bg)) << col;
        else
          ASSERT_EQ(cell, before[static_cast<size_t>((r - 1) * 80 + col - 1)]) << r << "," << col;
      }
    EXPECT_EQ(test::read_file(s.here("OFFEN.TXT")), "offen\r\n");  // closed and written out
  }
}

TEST(FatalError, FileAndDeviceErrorsOnlyRaiseTheFlag) {
  for (int number : {kBadFileNumber, kInputPastEnd, kPathNotFound}) {
    test::Session s;
    bool raised = false;
    s.plat.on_poll = [&] {
      // Raises the error at the first poll only, so that both answers are then handled with the
      // flag already set.
      if (raised) return;
      raised = true;
      raise_error(s.prog, number);
    };
    s.run("n3");
    EXPECT_FALSE(s.ended) << number;
    EXPECT_EQ(s.prog.io_error, 1) << number;
    expect_start_screen(s);
  }
}

TEST(Preparation, VersionAndEditorExitKeys) {
  test::Session s;
  s.run("j1");
  // The version text must fit into 26 characters.
  EXPECT_LE(s.prog.version.size(), 26u);
  EXPECT_EQ(s.prog.version, "Version 3.3");
  Bytes keys = "\r";
  // A function key is two bytes, a zero and its scan code, 59 to 68 for F1 to F10. The braces
  // build a string of exactly these two chars; a literal would stop at the zero. With Enter in
  // front and Esc behind, the list has 22 bytes.
  for (int scan = 59; scan <= 68; ++scan) keys += Bytes{'\0', static_cast<char>(scan)};
  keys += "\x1b";
  EXPECT_EQ(s.prog.editor_exit_keys, keys);
}

}  // namespace
}  // namespace tb
