// The README's pictures: the tool runs the program over the sample files and
// writes one PNG per screen, each a whole screen showing its own colours.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "pdf/png_pixels.h"
#include "process.h"

namespace tb {
namespace {

const std::string kDocs = std::string(TARUMBELLO_SOURCE_DIR) + "/docs/";

test::Finished make_pictures(const std::string& out_dir, const std::vector<std::string>& files) {
  std::vector<std::string> argv = {TARUMBELLO_SCREEN_PICTURES, out_dir};
  argv.insert(argv.end(), files.begin(), files.end());
  return test::run_process(argv);
}

TEST(ScreenPictures, EachScreenOfTheReadmeIsDrawnFromTheProgram) {
  test::TempDir out;
  test::Finished f = make_pictures(out.path, {kDocs + "MAI26.TRM", kDocs + "STANDARD.FTS"});
  ASSERT_EQ(f.status, 0) << f.err;
  const CellSize cell = screen_cell_size();
  ASSERT_GT(cell.width, 0);
  // A cell each picture must show in its colour: the background of a place
  // without text in the window of that screen.
  struct Case {
    const char* file;
    int row, col;
    Rgb background;
  };
  const Case cases[] = {
      {"screen-menu.png", 16, 30, {0, 0, 170}},             // menu window, blue
      {"screen-file-dialog.png", 11, 33, {170, 170, 170}},  // selection bar, light grey
      {"screen-booking.png", 24, 5, {0, 170, 0}},           // status line, green
      {"screen-help.png", 18, 30, {0, 170, 170}},           // help window, cyan
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_NE(f.out.find(out.path + "/" + c.file + "\n"), std::string::npos) << f.out;
    test::PngPixels p = test::read_png(out.path + "/" + c.file);
    ASSERT_EQ(p.width, kCols * cell.width);
    ASSERT_EQ(p.height, kRows * cell.height);
    EXPECT_EQ(p.at((c.col - 1) * cell.width + cell.width / 2,
                   (c.row - 1) * cell.height + cell.height / 2),
              c.background);
  }
}

// Without the sample month the month dialog has no month to open: the tool
// says which screen it did not reach and writes no picture at all, so that
// the pictures there stay as they were.
TEST(ScreenPictures, AScreenNotReachedStopsTheToolBeforeItWritesAPicture) {
  test::TempDir out;
  test::Finished f = make_pictures(out.path, {kDocs + "STANDARD.FTS"});
  EXPECT_EQ(f.status, 1);
  EXPECT_NE(f.err.find("screen-file-dialog.png: der Schirm zeigt \"MAI26.TRM\" nicht"),
            std::string::npos)
      << f.err;
  EXPECT_EQ(f.out, "");
  EXPECT_FALSE(test::file_exists(out.path + "/screen-menu.png"));
}

}  // namespace
}  // namespace tb
