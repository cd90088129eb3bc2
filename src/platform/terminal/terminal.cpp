#include "platform/terminal/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/error.h"
#include "platform/host.h"
#include "platform/printer/printer.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/end_signals.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_changes.h"
#include "platform/write_all.h"

namespace tb {
namespace {

// How long one poll waits for a key before it reports none.
constexpr int kPollMillis = 50;
constexpr int kEscDelayMillis = 25;

const wchar_t kTooSmallNotice[] = L"Bitte das Terminal auf mindestens 80 x 25 vergrößern";
const wchar_t kTooSmallHint[] = L"Fenster vergrößern oder Schrift verkleinern";
const char kUnusableTerminal[] = "Terminal kann nicht benutzt werden (TERM prüfen)";

// Splits text at blanks into lines of at most width characters; a word longer
// than the width is cut.
std::vector<std::wstring> wrap(const std::wstring& text, int width) {
  std::vector<std::wstring> lines;
  std::wstring line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(L' ', i);
    if (end == std::wstring::npos) end = text.size();
    std::wstring word = text.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += line.empty() ? word : L" " + word;
  }
  if (!line.empty()) lines.push_back(line);
  for (auto& l : lines)
    if (static_cast<int>(l.size()) > width) l.resize(std::max(width, 0));
  return lines;
}

// The size the terminal itself reports, which LINES and COLUMNS do not change.
bool terminal_size(int& rows, int& cols) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  rows = size.ws_row;
  cols = size.ws_col;
  return true;
}

// xterm's window-size request, which many terminal emulators honour and the
// others ignore.
void request_size(int rows, int cols) {
  write_all(STDOUT_FILENO, "\033[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
}

}  // namespace

struct TerminalPlatform::Impl {
  PrinterSettings printer;  // TARUMBELLO_PRINTER, "" for LPT1.PRN in the start folder

  bool curses_on = false;
  // Which signal asked the program to end; the key poll turns it into Terminated.
  std::optional<EndSignals> end_signals;

  ColourDepth depth = ColourDepth::kMonochrome;
  int colour_pairs = 0;
  std::array<bool, 1 + 16 * 8> pair_ready{};

  // What curses was last given, to hand it only the cells that changed.
  ShownScreen shown;
  int shown_row = -1;
  int shown_col = -1;
  int cursor_state = -1;  // last curs_set value
  bool notice_shown = false;
  int notice_rows = 0;
  int notice_cols = 0;

  std::deque<Bytes> pending;  // keys taken by key_waiting, not yet handed out
  KeyInput input;             // a typed character whose bytes have not all come

  // The size asked for at start (0: none asked) and the one to give back.
  int asked_rows = 0;
  int asked_cols = 0;
  int old_rows = 0;
  int old_cols = 0;

  ~Impl() { restore(); }

  void start_curses();
  void ask_for_full_size();
  void give_back_size();
  void restore();

  void check_signal() const;
  bool too_small() const;
  bool read_key(Bytes& out);
  void wait_for_input(int millis);
  void on_resize();

  void present(const Screen& s);
  void show_notice(int rows, int cols);
  void set_cursor_visible(bool visible);
  attr_t style(uint8_t attr, short& pair);
  cchar_t glyph(uint16_t cell);
};

void TerminalPlatform::Impl::start_curses() {
  // Only the character type follows the environment; number formats and the
  // like stay those of the C locale.
  setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    if (!setlocale(LC_CTYPE, "C.UTF-8")) setlocale(LC_CTYPE, "en_US.UTF-8");
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("Ein- und Ausgabe müssen ein Terminal sein");
  SCREEN* term = newterm(nullptr, stdout, stdin);
  if (!term) throw std::runtime_error(kUnusableTerminal);
  set_term(term);
  curses_on = true;
  // A terminal that cannot place the cursor (TERM=dumb) would show nothing
  // usable: it is refused like an unknown one.
  const char* cursor_address = tigetstr("cup");
  // (tigetstr answers (char*)-1 for a name that is no string capability.)
  if (!cursor_address || reinterpret_cast<std::uintptr_t>(cursor_address) == UINTPTR_MAX)
    throw std::runtime_error(kUnusableTerminal);

  cbreak();  // not raw: Ctrl-C and Ctrl-Z keep working as signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // reads never block; the wait is our own poll()
  // Ctrl-S would otherwise freeze the screen (XON/XOFF flow control), which no
  // user of this program expects; the key then reaches the program and is ignored.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();  // kept across Ctrl-Z and fg; endwin restores the user's modes
  }
  if (!std::getenv("ESCDELAY")) set_escdelay(kEscDelayMillis);
  // Sequences the terminal description does not know, or knows only as keys
  // of its own that the program has no use for, get the meaning they have on
  // the common terminals.
  auto extra = extra_key_sequences();
  for (size_t i = 0; i < extra.size(); ++i) {
    int existing = key_defined(extra[i].sequence);
    if (existing == 0 || existing > KEY_MAX)
      define_key(extra[i].sequence, kExtraKeyCodeBase + static_cast<int>(i));
  }
  if (has_colors()) {
    start_color();
    depth = colour_depth(true, COLORS, COLOR_PAIRS);
    colour_pairs = COLOR_PAIRS;
  }
  ask_for_full_size();
}

// A terminal smaller than the screen is asked to grow to it, in the dimension
// it lacks; where it does not, the notice says what to do.
void TerminalPlatform::Impl::ask_for_full_size() {
  int rows, cols;
  if (!terminal_size(rows, cols) || (rows >= kRows && cols >= kCols)) return;
  old_rows = rows;
  old_cols = cols;
  asked_rows = std::max(rows, kRows);
  asked_cols = std::max(cols, kCols);
  request_size(asked_rows, asked_cols);
}

// Only a size this program brought about is given back: one the user has
// chosen since, or a request the terminal ignored, leaves the size alone.
void TerminalPlatform::Impl::give_back_size() {
  if (asked_rows == 0) return;
  int rows, cols;
  if (terminal_size(rows, cols) && rows == asked_rows && cols == asked_cols)
    request_size(old_rows, old_cols);
  asked_rows = 0;
}

void TerminalPlatform::Impl::restore() {
  if (curses_on) {
    curses_on = false;
    set_cursor_visible(true);
    endwin();
    give_back_size();
  }
  end_signals.reset();
}

void TerminalPlatform::Impl::check_signal() const {
  if (int sig = caught_end_signal()) throw Terminated{sig};
}

bool TerminalPlatform::Impl::too_small() const {
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  return rows < kRows || cols < kCols;
}

// Takes the next key that is already there; keys of no use and keys typed
// while the terminal is too small are dropped. Typed characters are read byte
// by byte, so one whose bytes come in separate reads is put together.
bool TerminalPlatform::Impl::read_key(Bytes& out) {
  for (;;) {
    int code = wgetch(stdscr);
    if (code == ERR) return false;
    bool is_code = code > 0xFF;  // key codes lie above the byte values
    if (is_code && code == KEY_RESIZE) {
      on_resize();
      continue;
    }
    Bytes key = decode_input(input, is_code, code);
    if (!key.empty() && !too_small()) {
      out = key;
      return true;
    }
  }
}

void TerminalPlatform::Impl::wait_for_input(int millis) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  int ready = ::poll(&in, 1, millis);
  // The terminal has gone away: end as if it had sent SIGHUP.
  if (ready > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL))) throw Terminated{SIGHUP};
}

void TerminalPlatform::Impl::on_resize() {
  shown.valid = false;
  notice_shown = false;
  clearok(curscr, TRUE);
}

void TerminalPlatform::Impl::set_cursor_visible(bool visible) {
  int want = visible ? 1 : 0;
  if (cursor_state == want) return;
  curs_set(want);
  cursor_state = want;
}

attr_t TerminalPlatform::Impl::style(uint8_t attr, short& pair) {
  const CellStyle st = cell_style(attr, depth, colour_pairs);
  if (st.pair != 0 && !pair_ready[st.pair]) {
    init_pair(static_cast<short>(st.pair), static_cast<short>(st.fg), static_cast<short>(st.bg));
    pair_ready[st.pair] = true;
  }
  pair = static_cast<short>(st.pair);
  attr_t a = A_NORMAL;
  if (st.blink) a |= A_BLINK;
  if (st.bold) a |= A_BOLD;
  if (st.reverse) a |= A_REVERSE;
  return a;
}

cchar_t TerminalPlatform::Impl::glyph(uint16_t cell) {
  wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell_char(cell))), L'\0'};
  short pair = 0;
  attr_t a = style(cell_attr(cell), pair);
  cchar_t out{};
  setcchar(&out, text, a, pair, nullptr);
  return out;
}

void TerminalPlatform::Impl::show_notice(int rows, int cols) {
  if (notice_shown && notice_rows == rows && notice_cols == cols) return;
  werase(stdscr);
  std::vector<std::wstring> lines = wrap(kTooSmallNotice, cols);
  for (auto& l : wrap(kTooSmallHint, cols)) lines.push_back(l);
  for (auto& l :
       wrap(L"(jetzt " + std::to_wstring(cols) + L" x " + std::to_wstring(rows) + L")", cols))
    lines.push_back(l);
  for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r)
    mvwaddnwstr(stdscr, r, 0, lines[r].c_str(), static_cast<int>(lines[r].size()));
  set_cursor_visible(false);
  wnoutrefresh(stdscr);
  doupdate();
  notice_shown = true;
  notice_rows = rows;
  notice_cols = cols;
  shown.valid = false;
}

// Hands curses the cells that changed since the last presentation (per row,
// the span from the first to the last changed cell) and lets it send the
// difference to the terminal in one update.
void TerminalPlatform::Impl::present(const Screen& s) {
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  if (rows < kRows || cols < kCols) {
    show_notice(rows, cols);
    return;
  }
  bool full = !shown.valid;
  if (full) werase(stdscr);  // also blanks what lies beyond 80 x 25
  const std::vector<RowChange> changes = take_changes(shown, s);
  bool drawn = full || !changes.empty();
  std::array<cchar_t, kCols> line;
  for (const RowChange& change : changes) {
    const int first = change.columns.first;
    const int last = change.columns.last;
    const uint16_t* now = &s.cells[static_cast<size_t>(change.row) * kCols];
    for (int c = first; c <= last; ++c) line[c - first] = glyph(now[c]);
    mvwadd_wchnstr(stdscr, change.row, first, line.data(), last - first + 1);
  }
  notice_shown = false;

  int row = std::clamp(s.row, 1, kRows) - 1;
  int col = std::clamp(s.col, 1, kCols) - 1;
  bool moved = row != shown_row || col != shown_col;
  int want = s.cursor_visible ? 1 : 0;
  if (!drawn && !moved && want == cursor_state) return;
  // Hide before and show after the update, so the cursor never flashes at a
  // stale place.
  if (!s.cursor_visible) set_cursor_visible(false);
  wmove(stdscr, row, col);
  wnoutrefresh(stdscr);
  doupdate();
  if (s.cursor_visible) set_cursor_visible(true);
  shown_row = row;
  shown_col = col;
}

TerminalPlatform::TerminalPlatform() : impl_(std::make_unique<Impl>()) {
  PrinterSettings& printer = impl_->printer;
  printer.start_dir = host_cwd();
  if (const char* dest = std::getenv("TARUMBELLO_PRINTER")) printer.destination = dest;
  printer.pdf_renderer = find_pdf_renderer();
  printer.program_dir = program_dir();
  printer.end_signal = caught_end_signal;
  // The walk down to the start folder is the first part of the start's step.
  fs.hold_listings_per_step();
  mount_host_drives(fs, printer.start_dir);
  impl_->end_signals.emplace();
  impl_->start_curses();
}

TerminalPlatform::~TerminalPlatform() = default;  // Impl gives the terminal back

Bytes TerminalPlatform::take_key() {
  impl_->check_signal();
  if (!impl_->pending.empty()) {
    Bytes key = impl_->pending.front();
    impl_->pending.pop_front();
    return key;
  }
  Bytes key;
  if (impl_->read_key(key)) return key;  // typed ahead: no presentation between keys
  impl_->present(screen);
  impl_->wait_for_input(kPollMillis);
  impl_->check_signal();
  if (impl_->read_key(key)) return key;
  return "";
}

bool TerminalPlatform::key_waiting() {
  impl_->check_signal();
  if (!impl_->pending.empty()) return true;
  Bytes key;
  if (!impl_->read_key(key)) return false;
  impl_->pending.push_back(key);
  return true;
}

void TerminalPlatform::beep() { ::beep(); }

PrintResult TerminalPlatform::print_job(const PrintJob& job) {
  // The screen is otherwise presented only while a key is awaited; the wait
  // notice must stand while a slow printer command takes the job.
  impl_->present(screen);
  return deliver_or_end(impl_->printer, job);
}

}  // namespace tb
