// Random keys through the whole program. A seeded generator types the keys the
// screens answer to, over a drive with a few month files and a sub-directory;
// after every key the promises of the month record, the window stack and the
// files are checked. A broken promise, a "System Fehler " or any exception
// fails the run with its seed and the shortest key script found that still
// breaks it.
//
// CTest runs a short soak. `make soak` runs a long one through the variables
// TARUMBELLO_SOAK_SEEDS (number of seeds), TARUMBELLO_SOAK_KEYS (keys per seed)
// and TARUMBELLO_SOAK_FIRST_SEED.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "filedialog/dialog_texts.h"
#include "files/fileops.h"
#include "files/monthfile.h"
#include "files/picture.h"
#include "fkeys/key_files.h"
#include "harness.h"
#include "platform/error.h"
#include "scenario/month_files.h"
#include "shell/program.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// ---------------------------------------------------------------------------
// Key scripts

struct Weighted {
  const char* key;  // in key script notation
  int weight;
};

// The menu and question answers come often enough to reach the workflows,
// the dialogs and the saves; digits and Enter fill the fields; c, C and d
// answer the drive change, which waits for one of the letters it offers.
constexpr Weighted kKeys[] = {
    {"1", 14},     {"2", 12},      {"3", 3},      {"4", 1},       {"J", 8},      {"j", 2},
    {"N", 6},      {"n", 1},       {"S", 7},      {"s", 2},       {"+", 10},     {"-", 10},
    {"0", 3},      {"5", 3},       {"7", 2},      {"9", 2},       {"8", 2},      {"{Enter}", 22},
    {"{Esc}", 14}, {"{F1}", 3},    {"{F2}", 2},   {"{F5}", 1},    {"{F9}", 1},   {"{F10}", 3},
    {"{Up}", 7},   {"{Down}", 14}, {"{Left}", 2}, {"{Right}", 2}, {"{PgUp}", 3}, {"{PgDn}", 3},
    {"{Ins}", 3},  {"{Del}", 3},   {"{BS}", 3},   {"{Home}", 1},  {"{End}", 1},  {"a", 1},
    {"x", 1},      {"Q", 1},       {"H", 1},      {"ä", 1},       {"Ü", 1},      {"ß", 1},
    {" ", 1},      {",", 1},       {".", 1},      {"*", 1},       {"{{", 1},     {"{Tab}", 1},
    {"\x01", 1},   {"\x7f", 1},    {"c", 24},     {"C", 6},       {"d", 4},
};

constexpr const char* kLetters[] = {"a", "b", "e", "K", "M", "R", "T", "z", "ä", "ö",
                                    "ü", "Ä", "Ö", "ß", " ", "1", "9", ".", "*", "-"};

// A run of digits or a word, then Enter: a whole field value at once, so that
// the header and the bookings get filled in. Else one key of kKeys.
void add_step(std::mt19937& rng, std::vector<std::string>& out) {
  static const int total = [] {
    int t = 0;
    for (const auto& k : kKeys) t += k.weight;
    return t;
  }();
  int kind = std::uniform_int_distribution<int>(0, 99)(rng);
  if (kind < 14) {
    static constexpr int kLengths[] = {1, 1, 2, 2, 3, 4, 4, 5, 8, 9};
    int n = kLengths[std::uniform_int_distribution<int>(0, 9)(rng)];
    for (int i = 0; i < n; ++i)
      out.push_back(std::string(
          1, static_cast<char>('0' + std::uniform_int_distribution<int>(i == 0 ? 1 : 0, 9)(rng))));
    out.push_back("{Enter}");
    return;
  }
  if (kind < 20) {
    int n = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 0; i < n; ++i)
      out.push_back(
          kLetters[std::uniform_int_distribution<size_t>(0, std::size(kLetters) - 1)(rng)]);
    out.push_back("{Enter}");
    return;
  }
  int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
  for (const auto& k : kKeys) {
    if (pick < k.weight) {
      out.push_back(k.key);
      return;
    }
    pick -= k.weight;
  }
}

std::vector<std::string> random_script(uint32_t seed, int length) {
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  while (static_cast<int>(out.size()) < length) add_step(rng, out);
  out.resize(static_cast<size_t>(length));
  return out;
}

std::string joined(const std::vector<std::string>& keys) {
  std::string s;
  for (const auto& k : keys) s += k;
  return s;
}

// ---------------------------------------------------------------------------
// The drive each run starts on

// Drive layouts by seed: the first start without settings (the two questions
// come first), or settings whose data directory is empty (the start
// directory), the start directory written out, or a sub-directory of it.
void fill_drive(const Session& s, uint32_t seed) {
  const std::string kasse = s.cwd;
  switch (seed % 4) {
    case 0:
      break;
    case 1:
      write_file(kasse + "/TARUM33.INF", settings_file("C:\\KASSE\\"));
      break;
    case 2:
      write_file(kasse + "/TARUM33.INF", settings_file(""));
      break;
    case 3:
      write_file(kasse + "/TARUM33.INF", settings_file("C:\\KASSE\\ARCHIV\\"));
      break;
  }
  write_file(kasse + "/JAN91.TRM",
             month_file("Muster GmbH", 1, "Januar", "1991", 500,
                        {{250, 0, 2, "Einlage"}, {-199, 47, 5, "Porto, Briefmarken"}}));
  write_file(kasse + "/FEB91.TRM",
             month_file("Muster GmbH", 3, "Februar", "1991", 551, incomes(40)));
  // Close to the highest balance, so that incomes get refused.
  write_file(kasse + "/HOCH.TRM",
             month_file("Bank", 1, "März", "1991", 99'990'000, {{9'000, 1, 1, "Zins"}}));
  if (seed % 5 == 0)
    write_file(kasse + "/VOLL.TRM", month_file("Verein", 1, "April", "1991", 0, incomes(999)));
  // A month at the root of C:, where the drive change leads.
  write_file(s.c_root + "/ALT.TRM",
             month_file("Alt", 2, "Mai", "1990", 1'000, {{-1'000, 7, 3, "Bank"}}));
  make_dirs(kasse + "/ARCHIV");
  write_file(kasse + "/ARCHIV/DEZ90.TRM",
             month_file("Muster GmbH", 40, "Dezember", "1990", 0, {{100, 0, 31, "Rest"}}));
  write_file(kasse + "/STANDARD.FTS",
             key_file({"Miete", "Porto*", "Büro", "", "Kasse, Bank", "Einlage*"}));
}

// Every third seed runs with a full disk for a while: from a key between 100
// and 399 on, for 150 keys, every file written fails as on a full disk (the
// drive's simulated write error). Saves then fail with the file error message
// and must leave every old file as it was.
struct DiskFull {
  int from = 0, to = 0;
};

DiskFull disk_full_of(uint32_t seed) {
  if (seed % 3 != 2) return {};
  int from = 100 + static_cast<int>(seed * 37 % 300);
  return {from, from + 150};
}

// ---------------------------------------------------------------------------
// Invariants

struct MonthImage {
  Bytes firm, month_name, year;
  int16_t start_page = 0, count = 0;
  struct Row {
    int32_t amount, account, balance;
    int16_t day;
    Bytes text;
    bool operator==(const Row&) const = default;
  };
  int32_t opening = 0;
  std::vector<Row> rows;
  bool operator==(const MonthImage&) const = default;
};

MonthImage image_of(const MonthRecord& m) {
  MonthImage im{m.firm,
                m.month_name,
                m.year,
                m.start_page,
                static_cast<int16_t>(booking_count(m)),
                m.opening_balance,
                {}};
  for (const tb::Booking& b : m.bookings)
    im.rows.push_back({b.amount, b.account, b.balance, b.day, b.text});
  return im;
}

std::string describe_header(const MonthImage& m) {
  std::ostringstream o;
  o << "firm \"" << to_utf8(m.firm) << "\" page " << m.start_page << " month \""
    << to_utf8(m.month_name) << "\" year \"" << to_utf8(m.year) << "\" opening " << m.opening
    << " count " << m.count;
  return o.str();
}

std::string describe_row(const MonthImage& m, size_t k) {
  if (k >= m.rows.size()) return "(none)";
  const auto& r = m.rows[k];
  std::ostringstream o;
  o << r.amount << " account " << r.account << " balance " << r.balance << " day " << r.day << " \""
    << to_utf8(r.text) << "\"";
  return o.str();
}

// Where a month read back differs from the one in memory.
std::string difference(const MonthImage& back, const MonthImage& memory) {
  std::string out =
      "\n  read back: " + describe_header(back) + "\n  in memory: " + describe_header(memory);
  for (size_t k = 0; k < std::max(back.rows.size(), memory.rows.size()); ++k) {
    bool same = k < back.rows.size() && k < memory.rows.size() && back.rows[k] == memory.rows[k];
    if (same) continue;
    out += "\n  booking " + std::to_string(k + 1) + " read back: " + describe_row(back, k) +
           "\n  booking " + std::to_string(k + 1) + " in memory: " + describe_row(memory, k);
    break;
  }
  return out;
}

const Bytes kFileErrorText = cp("Falscher Dateiname oder Laufwerksfehler weiter mit ENTER");

struct Fault {
  std::string what;
  int key = 0;  // number of keys taken when it was found
};

// Thrown out of the key poll to stop the run at the first broken promise.
struct Broken {
  std::string what;
};

struct Stats {
  long keys = 0, editor_keys = 0, dialog_keys = 0, refused = 0, inserting = 0;
  long months_checked = 0, key_files_checked = 0, restarts = 0, error_messages = 0;
  void add(const Stats& o) {
    keys += o.keys;
    editor_keys += o.editor_keys;
    dialog_keys += o.dialog_keys;
    refused += o.refused;
    inserting += o.inserting;
    months_checked += o.months_checked;
    key_files_checked += o.key_files_checked;
    restarts += o.restarts;
    error_messages += o.error_messages;
  }
};

Bytes screen_row(const Screen& scr, int r) {
  Bytes b;
  for (int c = 1; c <= kCols; ++c) b += static_cast<char>(cell_char(get_cell(scr, r, c)));
  return b;
}

bool screen_shows(const Screen& scr, const Bytes& text) {
  for (int r = 1; r <= kRows; ++r)
    if (screen_row(scr, r).find(text) != Bytes::npos) return true;
  return false;
}

// One run of the program (started again after "4 = Ende") over a fresh drive.
class SoakRun {
 public:
  SoakRun(uint32_t seed, const std::vector<std::string>& keys)
      : seed_(seed), keys_(keys), disk_full_(disk_full_of(seed)) {}

  std::optional<Fault> run() {
    Session s;
    fill_drive(s, seed_);
    session_ = &s;
    reader_.fs.mount('C', reader_dir_.path);
    mirror_.fs.mount('C', s.c_root);
    mirror_.fs.mount('D', s.c_root + "/home");
    remember_files();
    for (const auto& k : keys_) s.plat.type(k);
    s.plat.on_poll = [this] { after_key(); };
    try {
      // The user may end the program with "4" and start it again.
      for (;;) {
        Program prog(s.plat);
        prog_ = &prog;
        int status = run_program(prog);
        prog_ = nullptr;
        if (status != 0)
          return Fault{"the program ended with " + to_utf8(screen_row(s.plat.screen, 24)),
                       s.plat.keys_taken};
        ++stats.restarts;
      }
    } catch (const ScriptEnd&) {
    } catch (const Broken& b) {
      return Fault{b.what, s.plat.keys_taken};
    } catch (const SystemError& e) {
      return Fault{"SystemError " + std::to_string(e.number) + " escaped", s.plat.keys_taken};
    } catch (const std::exception& e) {
      return Fault{std::string("exception: ") + e.what(), s.plat.keys_taken};
    } catch (...) {
      return Fault{"an exception of unknown type", s.plat.keys_taken};
    }
    return std::nullopt;
  }

  Stats stats;

 private:
  [[noreturn]] void broken(const std::string& what) { throw Broken{what}; }

  void after_key() {
    const int k = session_->plat.keys_taken;
    session_->plat.disk_write_errno = k >= disk_full_.from && k < disk_full_.to ? ENOSPC : 0;
    if (!prog_) return;
    const Program& p = *prog_;
    const MonthRecord& m = p.month;
    ++stats.keys;

    if (p.windows.count < 0 || p.windows.count > kMaxWindows)
      broken("window count " + std::to_string(p.windows.count));
    if (booking_count(m) < 0 || booking_count(m) > kMaxBookings)
      broken("booking count " + std::to_string(booking_count(m)));
    if (screen_shows(p.scr, cp("NO WINDOW TO REMOVE"))) broken("a window closed that was not open");

    const Bytes status = screen_row(p.scr, kRows - 1);
    const bool at_command = status.find(booking_text::kStatusCommand) != Bytes::npos;
    const bool inserting = status.find(booking_text::kStatusInsert) != Bytes::npos;
    if (at_command) ++stats.editor_keys;
    if (inserting) ++stats.inserting;
    const EditorPosition& pos = p.editor;
    if (pos.balance_error) ++stats.refused;
    if (screen_shows(p.scr, dialog_text::kTitle)) ++stats.dialog_keys;
    if (screen_shows(p.scr, kFileErrorText)) ++stats.error_messages;

    check_balances(m, pos, at_command);
    if (at_command) check_position(m, pos);
    if (at_command && !pos.balance_error) check_table(p);
    check_written_files(p.scr);

    last_month_ = image_of(m);
    last_keys_ = p.fkey_text;
  }

  // Every running balance lies in 0 .. 999,999.99 and follows from the one
  // before and its amount. Two states are let off the second rule:
  // - a refused booking (balance error set): the recomputation stopped at the
  //   refused balance, so those behind it are not brought up to date until
  //   the user enters "+" or "-" again;
  // - a booking being entered. Its amount is stored when the amount field is
  //   left but the balances are recomputed only after the account field, and
  //   an inserted booking stands empty (balance 0) until its entry is done,
  //   with the booking behind it still following the one before the gap.
  //   The editor keeps no mark of this, so the editor counts as inside an
  //   entry whenever its status row does not show the command keys; then the
  //   current booking may be off, and the one behind it may follow either.
  //   Back at the command keys every balance must follow again.
  // The running balance after booking number i; the opening balance for 0.
  static int64_t balance_at(const MonthRecord& m, int i) {
    return i == 0 ? m.opening_balance : booking_numbered(m, i).balance;
  }
  void check_balances(const MonthRecord& m, const EditorPosition& pos, bool at_command) {
    for (int i = 0; i <= booking_count(m); ++i)
      if (balance_at(m, i) < 0 || balance_at(m, i) > kHighestBalance)
        broken("balance " + std::to_string(i) + " is " + std::to_string(balance_at(m, i)));
    if (pos.balance_error) return;
    for (int i = 1; i <= booking_count(m); ++i) {
      const int32_t amount = booking_numbered(m, i).amount;
      int64_t expected = balance_at(m, i - 1) + amount;
      if (balance_at(m, i) == expected) continue;
      if (!at_command && i == pos.current) continue;
      if (!at_command && i == pos.current + 1 && pos.current >= 1 &&
          balance_at(m, i) == balance_at(m, i - 2) + amount)
        continue;
      broken("balance " + std::to_string(i) + " is " + std::to_string(balance_at(m, i)) +
             ", the one before and the amount give " + std::to_string(expected) +
             " (current booking " + std::to_string(pos.current) + ")");
    }
  }

  // At the command keys the cursor stands on a booking or on the empty line
  // below the last one, inside the five table rows.
  void check_position(const MonthRecord& m, const EditorPosition& pos) {
    int last = std::min(booking_count(m) + 1, kMaxBookings);
    if (pos.current < 1 || pos.current > last)
      broken("current booking " + std::to_string(pos.current) + " of " +
             std::to_string(booking_count(m)));
    if (pos.cursor_row < kFirstTableRow || pos.cursor_row > kLastTableRow ||
        pos.cursor_row - kFirstTableRow >= pos.current)
      broken("cursor row " + std::to_string(pos.cursor_row) + " at booking " +
             std::to_string(pos.current));
  }

  // At the command keys the five table rows show what the month holds: row r
  // the booking top + r - 11 with its number (the command marker in the
  // cursor row), balance and text, or nothing below the last booking.
  void check_table(const Program& p) {
    const MonthRecord& m = p.month;
    const EditorPosition& pos = p.editor;
    const int top = pos.current - (pos.cursor_row - kFirstTableRow);
    for (int r = kFirstTableRow; r <= kLastTableRow; ++r) {
      const int n = top + r - kFirstTableRow;
      const Bytes row = screen_row(p.scr, r);
      const Bytes number = r == pos.cursor_row     ? booking_text::kCommandMarker
                           : n <= booking_count(m) ? picture("#### ", n)
                                                   : Bytes(5, ' ');
      Bytes balance(10, ' '), text(20, ' ');
      if (n <= booking_count(m)) {
        balance = picture("######,.##", booking_numbered(m, n).balance);
        text = booking_numbered(m, n).text.substr(0, 20);
        text.resize(20, ' ');
      }
      if (row.substr(1, 5) != number || row.substr(40, 10) != balance || row.substr(58, 20) != text)
        broken("table row " + std::to_string(r) + " shows \"" + to_utf8(row) + "\" for booking " +
               std::to_string(n) + " of " + std::to_string(booking_count(m)) + " (balance " +
               std::to_string(n <= booking_count(m) ? booking_numbered(m, n).balance : 0) + ")");
    }
  }

  struct FileState {
    fs::file_time_type time;
    uintmax_t size;
    bool operator==(const FileState&) const = default;
  };

  // Month files, key files and the settings file on the drives, by host path;
  // unfinished writes (the file system's dot files) are counted apart.
  std::map<std::string, FileState> scan(int& unfinished) const {
    std::map<std::string, FileState> out;
    unfinished = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(session_->c_root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      if (name.rfind(".~", 0) == 0) ++unfinished;
      std::string ext = it->path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (ext != ".TRM" && ext != ".FTS" && name != "TARUM33.INF") continue;
      out[it->path().string()] = {it->last_write_time(ec), it->file_size(ec)};
    }
    return out;
  }

  void remember_files() {
    int unfinished = 0;
    files_ = scan(unfinished);
  }

  // A month file or key file that changed since the last key was written by
  // the last key: read back with the program's own readers, it must give the
  // month (the nine texts) as they were in memory when that key came. A month
  // is saved together with the settings, whose data directory is then the
  // directory of the month file. No unfinished write is left lying about,
  // except while the file error message waits in the middle of a save.
  void check_written_files(const Screen& scr) {
    int unfinished = 0;
    auto now = scan(unfinished);
    if (unfinished > 0 && !screen_shows(scr, kFileErrorText))
      broken("an unfinished write was left behind");
    const std::string settings = session_->cwd + "/TARUM33.INF";
    auto changed = [&](const std::string& path) {
      auto before = files_.find(path), after = now.find(path);
      return after != now.end() && (before == files_.end() || !(before->second == after->second));
    };
    for (const auto& entry : now) {
      const std::string& path = entry.first;
      if (path == settings || !changed(path)) continue;
      std::string ext = path.substr(path.size() - 4);
      if (ext == ".TRM" || ext == ".trm") {
        check_month_file(path);
        if (!changed(settings)) broken("month file " + path + " saved without the settings");
        check_data_directory(settings, path);
      } else {
        check_key_file(path);
      }
    }
    files_ = std::move(now);
  }

  void check_data_directory(const std::string& settings, const std::string& month_path) {
    Bytes text = read_file(settings);
    Bytes data_dir = text.substr(0, text.find('\r'));
    std::string host = data_dir.empty() ? session_->cwd : mirror_.fs.host_path(data_dir);
    std::error_code ec;
    if (host.empty() || !fs::equivalent(host, fs::path(month_path).parent_path(), ec))
      broken("the settings name the data directory \"" + to_utf8(data_dir) +
             "\", but the month went to " + month_path);
  }

  // The file is read on a drive of its own, so its name does not matter.
  bool open_copy(const std::string& path, Program& r, int& h) {
    write_file(reader_dir_.path + "/F", read_file(path));
    r.io_error = 0;
    return open_for_reading(r, "C:\\F", h);
  }

  void check_month_file(const std::string& path) {
    ++stats.months_checked;
    Program r(reader_);
    clear_month(r.month);
    int h = -1;
    if (!open_copy(path, r, h)) broken("cannot read back " + path);
    bool fits = read_month_file(r, h, r.month);
    close_all_files(r);
    MonthImage back = image_of(r.month);
    if (!fits || !(back == last_month_))
      broken("month file " + path +
             " does not read back as saved:" + difference(back, last_month_));
  }

  void check_key_file(const std::string& path) {
    ++stats.key_files_checked;
    Program r(reader_);
    r.fkey_text.fill("(not read)");
    int h = -1;
    if (!open_copy(path, r, h)) broken("cannot read back " + path);
    read_key_lines(r, h, r.fkey_text);
    close_all_files(r);
    if (r.fkey_text != last_keys_) {
      std::string what = "key file " + path + " reads back different:";
      for (size_t i = 0; i < 9; ++i)
        what += "\n  F" + std::to_string(i + 1) + " \"" + to_utf8(r.fkey_text[i]) + "\" was \"" +
                to_utf8(last_keys_[i]) + "\"";
      broken(what);
    }
  }

  uint32_t seed_;
  const std::vector<std::string>& keys_;
  DiskFull disk_full_;
  Session* session_ = nullptr;
  Program* prog_ = nullptr;
  TempDir reader_dir_;
  HeadlessPlatform reader_;  // reads copies of written files
  HeadlessPlatform mirror_;  // the session's drives, for resolving DOS paths
  std::map<std::string, FileState> files_;
  MonthImage last_month_;
  std::array<Bytes, 9> last_keys_{};
};

std::optional<Fault> run_once(uint32_t seed, const std::vector<std::string>& keys,
                              Stats* stats = nullptr) {
  SoakRun r(seed, keys);
  auto f = r.run();
  if (stats) stats->add(r.stats);
  return f;
}

// The shortest script found that still breaks a promise: cut after the key
// that broke it, then drop ever smaller pieces while the run still fails.
std::vector<std::string> shrink(uint32_t seed, std::vector<std::string> keys, const Fault& f) {
  keys.resize(std::min(keys.size(), static_cast<size_t>(f.key)));
  int budget = 1500;
  for (size_t piece = keys.size() / 2; piece >= 1 && budget > 0; piece /= 2) {
    for (size_t at = 0; at + piece <= keys.size() && budget > 0;) {
      std::vector<std::string> trial(keys.begin(), keys.begin() + static_cast<long>(at));
      trial.insert(trial.end(), keys.begin() + static_cast<long>(at + piece), keys.end());
      --budget;
      if (auto g = run_once(seed, trial)) {
        keys = trial;
        keys.resize(std::min(keys.size(), static_cast<size_t>(g->key)));
      } else {
        at += piece;
      }
    }
  }
  return keys;
}

void soak(int seeds, int length, uint32_t first_seed) {
  Stats total;
  int failures = 0;
  for (int n = 0; n < seeds; ++n) {
    uint32_t seed = first_seed + static_cast<uint32_t>(n);
    auto keys = random_script(seed, length);
    auto fault = run_once(seed, keys, &total);
    if (!fault) continue;
    ++failures;
    auto small = shrink(seed, keys, *fault);
    auto again = run_once(seed, small);
    ADD_FAILURE() << "seed " << seed << ", key " << fault->key << ": " << fault->what
                  << "\nkey script: " << joined(keys)
                  << "\nshortest script found (drive and disk of seed " << seed
                  << "): " << joined(small)
                  << "\n  which gives: " << (again ? again->what : "(no fault)");
    if (failures >= 5) break;
  }
  std::printf(
      "soak: %d seeds x %d keys: %ld keys, %ld at the booking commands, %ld inserting, %ld with a "
      "refused booking, %ld in file dialogs, %ld with the file error message, %ld month files and "
      "%ld key files read back, %ld restarts after Ende\n",
      seeds, length, total.keys, total.editor_keys, total.inserting, total.refused,
      total.dialog_keys, total.error_messages, total.months_checked, total.key_files_checked,
      total.restarts);
  // A soak that no longer reaches the editor or a save proves nothing; this
  // keeps a change of the menu or the generator from emptying it unnoticed.
  if (seeds >= 10 && length >= 200) {
    EXPECT_GT(total.editor_keys, 0) << "the soak never reached the booking editor";
    EXPECT_GT(total.months_checked, 0) << "the soak never saved a month";
    EXPECT_GT(total.dialog_keys, 0) << "the soak never opened a file dialog";
  }
}

TEST(Soak, RandomKeysKeepEveryPromise) {
  soak(env_int("TARUMBELLO_SOAK_SEEDS", 25), env_int("TARUMBELLO_SOAK_KEYS", 500),
       static_cast<uint32_t>(env_int("TARUMBELLO_SOAK_FIRST_SEED", 1)));
}

}  // namespace
}  // namespace tb::test
