// screen_pictures: the main screens of the program as PNG pictures for the
// README. Runs the whole program on the headless platform, in a scratch
// folder holding the sample files, with one key script per screen, and draws
// the cells it shows when the script is used up. A screen that no longer
// shows what its script should reach stops the tool, so that a changed
// program never leaves a picture of the wrong screen.
//
// Aufruf: screen_pictures ORDNER DATEI...   (writes ORDNER/screen-*.png)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "pdf/font.h"
#include "pdf/screen_picture.h"
#include "platform/cp437/cp437.h"
#include "shell/program.h"
#include "state/program.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  const char* file;
  const char* keys;
  const char* shows;  // UTF-8, a text the screen must hold
};

// The sample month MAI26.TRM is the third entry of the month dialog, after
// the drive change and the parent folder. The booking editor opens it on the
// empty line after its last booking; a page and two lines up, the cursor
// stands in the middle of the month, on booking 24.
const Picture kPictures[] = {
    {"screen-menu.png", "", "4 = Ende"},
    {"screen-file-dialog.png", "2{Down}{Down}", "MAI26.TRM"},
    {"screen-booking.png", "2{Down}{Down}{Enter}{PgUp}{Up}{Up}", "Café am Markt"},
    {"screen-help.png", "2{Down}{Down}{Enter}{PgUp}{Up}{Up}{F1}", " Die Tastenbelegung "},
};

// A folder of its own under the system's temporary folder, removed with it.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::string templ = (fs::temp_directory_path() / "screen-pictures-XXXXXX").string();
    if (mkdtemp(templ.data())) path = templ;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

std::string screen_text(const tb::Screen& screen) {
  std::string text;
  for (int row = 1; row <= tb::kRows; ++row) {
    tb::Bytes line;
    for (int col = 1; col <= tb::kCols; ++col)
      line += static_cast<char>(tb::cell_char(tb::get_cell(screen, row, col)));
    text += tb::to_utf8(line) + "\n";
  }
  return text;
}

// Runs the program from its start with the picture's keys in a fresh copy of
// the sample folder and keeps the cells of the screen then shown; "" when done.
std::string take_screen(const Picture& picture, const std::vector<std::string>& samples,
                        tb::ScreenCells& cells) {
  ScratchFolder scratch;
  if (scratch.path.empty()) return "kein temporärer Ordner";
  // C: is the scratch folder, the program starts in C:\KASSE\ with the
  // settings of a colour screen, the data directory being that folder.
  const std::string c_root = scratch.path + "/c";
  const std::string kasse = c_root + "/kasse";
  std::error_code ec;
  fs::create_directories(kasse, ec);
  fs::create_directories(c_root + "/home", ec);
  for (const std::string& sample : samples) {
    fs::copy_file(sample, kasse + "/" + fs::path(sample).filename().string(), ec);
    if (ec) return "\"" + sample + "\" nicht zu kopieren: " + ec.message();
  }
  FILE* settings = std::fopen((kasse + "/TARUM33.INF").c_str(), "wb");
  if (!settings) return "TARUM33.INF nicht zu schreiben";
  std::fputs("\r\n 1 \r\n 1 \r\n", settings);
  std::fclose(settings);

  tb::HeadlessPlatform plat;
  plat.date = {31, 5, 2026};
  plat.fs.mount('A', "");
  plat.fs.mount('C', c_root);
  plat.fs.mount('D', c_root + "/home");
  plat.fs.start_in(kasse);
  plat.type(picture.keys);
  tb::Program program{plat};
  try {
    tb::run_program(program);
    return std::string("das Programm endete vor dem Bild ") + picture.file;
  } catch (const tb::ScriptEnd&) {
  }
  if (screen_text(plat.screen).find(picture.shows) == std::string::npos)
    return std::string(picture.file) + ": der Schirm zeigt \"" + picture.shows + "\" nicht:\n" +
           screen_text(plat.screen);
  cells.cells = plat.screen.cells;
  if (plat.screen.cursor_visible) {
    cells.cursor_row = plat.screen.row;
    cells.cursor_col = plat.screen.col;
  }
  return "";
}

int fail(const std::string& message) {
  std::fprintf(stderr, "screen_pictures: %s\n", message.c_str());
  return 1;
}

// Every screen first, so that a screen not reached leaves the pictures there
// as they were.
int make_pictures(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("Aufruf: screen_pictures ORDNER DATEI...\n", stderr);
    return 2;
  }
  const std::string out_dir = argv[1];
  const std::vector<std::string> samples(argv + 2, argv + argc);
  std::vector<tb::ScreenCells> screens(std::size(kPictures));
  for (size_t i = 0; i < screens.size(); ++i)
    if (std::string error = take_screen(kPictures[i], samples, screens[i]); !error.empty())
      return fail(error);
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string path = out_dir + "/" + kPictures[i].file;
    if (std::string error = tb::write_screen_png(screens[i], path); !error.empty())
      return fail(error);
    std::printf("%s\n", path.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int status = make_pictures(argc, argv);
  tb::release_font_caches();
  return status;
}
