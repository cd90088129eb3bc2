/*
 * Asks both questions the same way: a window opens at one shared place, its top border carries the
 * title and its bottom border the keys to press, wait_key blocks until one of them comes, and the
 * window closes before the answer is returned. The answer comes from the key's position in the
 * list given to wait_key, so the order of that list matters. Closing puts back what the window
 * covered, so the colour bars still stand after the adapter test.
 */
#include "shell/questions.h"

#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kBlack = 0, kBlue = 1, kRed = 4, kLightGrey = 7, kWhite = 15;
// Both questions always draw the colour shadow; their window covers the
// middle of the bars.
constexpr Rect kWindow = {6, 13, 13, 52};
constexpr int kFrame = 3, kStyle = 2;

void paint_bars(Console& con) {
  const Bytes row(80, cp("█")[0]);
  // Four rows a bar: bar 1 fills rows 1 to 4 in colour 10, bar 6 rows 21 to 24 in colour 15; row
  // 25 is left alone.
  for (int bar = 1; bar <= 6; ++bar)
    for (int r = 4 * (bar - 1) + 1; r <= 4 * bar; ++r) print_at(con, r, 1, row, 9 + bar, kBlack);
}

}  // namespace

int adapter_test(Console& con) {
  paint_bars(con);
  open_window(con, kWindow, {kWhite, kBlue, kFrame, kStyle});
  border_text(con, 2, cp(" Bildschirmadaptertest "), kBlack, kLightGrey);
  border_text(con, 5, cp(" J / N "), kBlack, kLightGrey);
  print_centred_in_window(con, 2, cp("Sehen Sie im Hintergrund sechs farblich oder"), kWhite,
                          kBlue);
  print_centred_in_window(con, 4, cp("in der Helligkeit abgesetzte Querbalken ?"), kWhite, kBlue);
  print_centred_in_window(con, 6, cp("Dann drücken Sie die J-Taste für ja."), kWhite, kBlue);
  print_centred_in_window(con, 8, cp("Sehen Sie aber nur einen einfarbigen Hintergrund"), kWhite,
                          kBlue);
  print_centred_in_window(con, 10, cp("dann drücken Sie N für nein."), kWhite, kBlue);
  int answer = wait_key(con, cp("JjNn"));
  close_window(con);
  // J and j are positions 1 and 2, N and n are 3 and 4.
  return answer <= 2 ? 1 : 0;
}

PrinterType printer_selection(Console& con) {
  open_window(con, kWindow, {kWhite, kRed, kFrame, kStyle});
  border_text(con, 2, cp(" Druckereinstellung "), kBlack, kLightGrey);
  border_text(con, 5, cp(" drücken Sie 1,2 oder 3 "), kBlack, kLightGrey);
  print_centred_in_window(con, 2, cp("Welchen Druckertyp verwenden Sie ?"), kWhite, kRed);
  print_centred_in_window(con, 5, cp("1 = Epson oder IBM kompatieble Drucker"), kWhite, kRed);
  print_centred_in_window(con, 7, cp("2 = HP-DeskJet und kompatieble Drucker"), kWhite, kRed);
  print_centred_in_window(con, 9, cp("3 = Sonstige Drucker"), kWhite, kRed);
  // The keys are the types' numbers.
  const int type = wait_key(con, cp("123"));
  close_window(con);
  return static_cast<PrinterType>(type);
}

}  // namespace tb
