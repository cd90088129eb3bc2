/*
 * Reads the change log of a folder and tests month files against it. read_folder_log sorts the
 * lines into entries, states and closings, with items keeping their order; month_history picks the
 * items of one month, groups them into saves and follows the digests from save to save up to the
 * file on the disk. Only when that chain ends at the present file does it undo the saves, newest
 * first, back to the creation or the oldest state it can reach. unsaved_lines reads the log by
 * itself and shares with month_history the test in reached(). Saves hold pointers into the
 * FolderLog, so it must outlive them unchanged.
 */
#include "export/log_history.h"

#include <algorithm>
#include <optional>

#include "export/calendar.h"
#include "files/change_log.h"
#include "files/log_chain.h"
#include "files/picture.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_paths.h"
#include "platform/error.h"

namespace tb {
namespace {

// Folds only A to Z; bytes of other letters, such as umlauts in UTF-8, must be equal as they
// stand.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return low(x) == low(y);
         });
}

HeaderValues header_of(const MonthRecord& m) {
  return {m.firm, m.start_page, m.month_name, m.year, m.opening_balance};
}

// A month as the replay holds it: header and bookings; ids tell which
// booking of the file each one became (-1: none).
struct Replayed {
  HeaderValues header;
  // bookings and ids run in parallel: undo_save cuts and refills both together.
  std::vector<BookingValues> bookings;
  std::vector<int> ids;
  bool exists = true;
};

// Undoes the entries of one save: the month before it. False when the
// entries do not fit the month they are said to have made.
bool undo_save(Replayed& s, const std::vector<const LoggedChange*>& entries,
               std::vector<std::optional<Moment>>& first_recorded) {
  // The first pass checks that each added or changed booking stands in the month as its entry
  // says, and changes nothing in s. Deleted bookings have no place in this month and are only
  // counted.
  const size_t now = s.bookings.size();
  std::vector<bool> made(now, false);
  // The bookings before the first one a line names stay where they are, so
  // a save that touched the end of a long month costs only that end.
  size_t keep = now;
  size_t added = 0;
  size_t deleted = 0;
  bool created = false;
  for (const LoggedChange* e : entries) {
    if (e->header) {
      if (s.header != e->header->new_values) return false;
      if (e->change == Change::kAdded) created = true;
      continue;
    }
    if (e->change == Change::kDeleted) {
      ++deleted;
      continue;
    }
    const size_t at = static_cast<size_t>(e->number - 1);
    // The range is tested before made and bookings are indexed; a second entry for the same place
    // is refused too.
    if (e->number < 1 || at >= now || made[at] || s.bookings[at] != e->new_booking) return false;
    made[at] = true;
    keep = std::min(keep, at);
    if (e->change == Change::kAdded) {
      ++added;
      // The id leads back to the booking of the present file, however often later saves moved it.
      // An added booking drops out of the replay here, so its time is not overwritten by an older
      // save.
      if (s.ids[at] >= 0) first_recorded[static_cast<size_t>(s.ids[at])] = e->time;
    }
  }
  if (added > now) return false;
  // With 5 bookings now, 2 added and 1 deleted, the month before had 4.
  const size_t before = now - added + deleted;
  for (const LoggedChange* e : entries) {
    if (e->header || e->change == Change::kAdded) continue;
    // The place in the month before: a changed booking that also moved has its earlier number in
    // old_number, where 0 means that it kept its number. A deleted booking's number already counts
    // in the month before.
    const int number =
        e->change == Change::kChanged && e->old_number != 0 ? e->old_number : e->number;
    if (number >= 1) keep = std::min(keep, static_cast<size_t>(number - 1));
  }
  // Keeps the size before - keep from wrapping below zero.
  keep = std::min(keep, before);
  // old[i]: booking keep + i of the month before the save.
  std::vector<std::optional<std::pair<BookingValues, int>>> old(before - keep);
  // The second pass puts the old bookings at their old places. A, C with the entry "2 deleted: B"
  // gives keep 1 and before 3, so B goes to old[0] and old[1] stays open for C.
  for (const LoggedChange* e : entries) {
    if (e->header || e->change == Change::kAdded) continue;
    const int number =
        e->change == Change::kChanged && e->old_number != 0 ? e->old_number : e->number;
    const size_t at = static_cast<size_t>(number - 1);
    // Two entries may not claim one old place. The first loop over the old numbers already lowered
    // keep to the smallest, so at - keep does not wrap here.
    if (number < 1 || at >= before || old[at - keep]) return false;
    // A changed booking stays the same booking and hands its id back; a deleted one has no
    // counterpart in the present file. The index was checked in the first pass.
    const int id = e->change == Change::kChanged ? s.ids[static_cast<size_t>(e->number - 1)] : -1;
    old[at - keep] = std::make_pair(e->old_booking, id);
  }
  // Bookings no entry names fill the open places in their present order. They must come out even:
  // one too few or one left over means that the entries do not fit.
  size_t next = keep;
  for (auto& slot : old) {
    if (slot) continue;
    while (next < now && made[next]) ++next;
    if (next >= now) return false;
    // Moves the booking out of s, so after a later false s is no longer usable; month_history
    // stops at that point.
    slot = std::make_pair(std::move(s.bookings[next]), s.ids[next]);
    ++next;
  }
  while (next < now && made[next]) ++next;
  if (next != now) return false;
  s.bookings.erase(s.bookings.begin() + static_cast<std::ptrdiff_t>(keep), s.bookings.end());
  s.ids.erase(s.ids.begin() + static_cast<std::ptrdiff_t>(keep), s.ids.end());
  for (auto& slot : old) {
    s.bookings.push_back(std::move(slot->first));
    s.ids.push_back(slot->second);
  }
  for (const LoggedChange* e : entries)
    if (e->header && e->change == Change::kChanged) s.header = e->header->old_values;
  // Before its creation the month held nothing, so a booking still left here has no entry that
  // explains it.
  if (created) {
    if (!s.bookings.empty()) return false;
    s.exists = false;
  }
  return true;
}

// The saves of one month file: each state with the entries just before it.
struct Save {
  const LoggedState* state = nullptr;
  std::vector<const LoggedChange*> entries;
  // Set by month_history; the entries of a save that did not land are left out of the replay.
  bool landed = true;
};

std::vector<Save> saves_of(const FolderLog& log, const std::vector<const LogItem*>& items) {
  std::vector<Save> saves;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->kind != LogLine::Kind::kState) continue;
    Save& s = saves.emplace_back();
    s.state = &log.states[items[i]->at];
    // The entries of a save are the lines appended with its state.
    size_t j = i;
    while (j > 0 && items[j - 1]->kind == LogLine::Kind::kEntry &&
           items[j - 1]->line + 1 == items[j]->line &&
           log.changes[items[j - 1]->at].time == s.state->time)
      --j;
    for (size_t k = j; k < i; ++k) s.entries.push_back(&log.changes[items[k]->at]);
  }
  return saves;
}

// What a file holds, by its SHA-256; none where there is no file.
using FileContent = std::optional<Sha256Digest>;

// Whether a save reached its file, by the state the next save replaced (or
// the file holds now): a save that did not left the file as it was before.
bool reached(const LoggedState& s, const FileContent& found_after) {
  // With before A and digest B: finding B means reached and finding A means not reached. Finding
  // some third content C counts as reached, and the change from B to C is then reported as made
  // from outside.
  return found_after == s.digest || found_after != s.before;
}

// An empty before stands for a file that did not exist yet and becomes nullopt, which
// month_history reads as a creation.
LoggedState logged_state(const SavedState& s) {
  LoggedState out{s.time, {}, std::nullopt};
  // A state read from the log holds 64 digits in each.
  digest_of_hex(s.digest, out.digest);
  if (Sha256Digest before{}; !s.before.empty() && digest_of_hex(s.before, before))
    out.before = before;
  return out;
}

// The header values are allocated only for a header entry; undo_save tells header entries from
// booking entries by this pointer being null.
LoggedChange logged_change(ChangeEntry&& e) {
  LoggedChange c{
      e.time, e.change, e.number, e.old_number, std::move(e.old_booking), std::move(e.new_booking),
      nullptr};
  if (e.header)
    c.header = std::make_unique<LoggedChange::Header>(
        LoggedChange::Header{std::move(e.old_header), std::move(e.new_header)});
  return c;
}

}  // namespace

LogLine parse_log_line(std::string_view text) {
  LogLine out;
  // No line reads as two kinds. A line that holds " Stand " is tried as a
  // state first: half the lines of a log are states, and each would be
  // read up to its names as an entry before.
  const bool state_first = text.find(" Stand ") != std::string_view::npos;
  // A line with " Stand " that is no state, for instance because a booking text holds the word,
  // still goes on to the entry parser. Each parser sees a line at most once.
  const bool state = state_first && parse_saved_state(text, out.state);
  if (!state && parse_change_entry(text, out.entry))
    out.kind = LogLine::Kind::kEntry;
  else if (state || (!state_first && parse_saved_state(text, out.state)))
    out.kind = LogLine::Kind::kState;
  else if (parse_closing_entry(text, out.closing))
    out.kind = LogLine::Kind::kClosing;
  return out;
}

// Meaningful only for the three known kinds: kOther falls through to the entry's fields, so
// read_folder_log drops such lines before asking.
const Bytes& LogLine::file() const {
  return kind == Kind::kState ? state.file : kind == Kind::kClosing ? closing.file : entry.file;
}

const std::string& LogLine::host() const {
  return kind == Kind::kState     ? state.host
         : kind == Kind::kClosing ? closing.host_name
                                  : entry.host;
}

std::string format_log_line(const LogLine& l) {
  switch (l.kind) {
    case LogLine::Kind::kEntry:
      return format_change_entry(l.entry);
    case LogLine::Kind::kState:
      return format_saved_state(l.state);
    case LogLine::Kind::kClosing:
      return format_closing_entry(l.closing);
    case LogLine::Kind::kOther:
      break;
  }
  return "";
}

// Returns 0 or the error of opening or reading. After a read error the sink may already have taken
// lines, so what it gathered is incomplete.
int read_log_lines(FileAccess& f, const Bytes& log_path, const LogLineSink& sink) {
  int handle = -1;
  if (int e = f.fs.open_read(log_path, handle); e != 0) return e;
  const int error = take_log_lines(f, handle, kLongestLogLine + 1,
                                   [&](size_t number, std::string_view text, std::string_view end) {
                                     sink(number, text, end);
                                     return true;
                                   });
  close_all_files(f);
  return error;
}

bool MonthIdentity::matches(const Bytes& line_file, const std::string& line_host) const {
  // Where either side lacks a host name, the DOS name alone decides; otherwise the host name does,
  // and the DOS name is not looked at.
  if (host.empty() || line_host.empty()) return line_file == file;
  return host_exact ? line_host == host : same_ignoring_case(line_host, host);
}

Bytes month_path_by_host(FileAccess& f, const Bytes& log_dir, const std::string& host) {
  std::string dir = f.fs.host_path(log_dir);
  // A host name with "/" would lead out of the log's own directory. An empty result means that
  // there is no path, and callers must test for it.
  if (dir.empty() || host.empty() || host.find('/') != std::string::npos) return "";
  if (!dir.ends_with("/")) dir += "/";
  return f.fs.dos_path_of(dir + host, log_dir.empty() ? 'C' : log_dir[0]);
}

bool UnsavedLines::contains(size_t line) const {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(line, size_t(-1)));
  return it != ranges.begin() && std::prev(it)->second >= line;
}

// A state can be judged only by what was found after it, so the newest state of each file waits in
// last until the next state of that file, or at the end the file itself, decides.
int unsaved_lines(FileAccess& f, const Bytes& log_dir, UnsavedLines& out) {
  out = {};
  struct Last {
    LoggedState state;
    std::pair<size_t, size_t> range;
  };
  std::map<std::string, Last> last;  // by host name
  std::string run_host;
  Moment run_time{};
  size_t run_start = 0;
  size_t run_end = 0;
  const int e = read_log_lines(
      f, log_dir + change_log_name(), [&](size_t number, std::string_view raw, std::string_view) {
        const LogLine l = parse_log_line(split_chained(raw).text);
        if (l.kind == LogLine::Kind::kEntry && !l.entry.host.empty()) {
          // A gap in the line numbers, another file or another time starts a new run. Only a state
          // directly after its run takes it over; otherwise the range is the state's line alone.
          if (run_end + 1 != number || run_host != l.entry.host || run_time != l.entry.time) {
            run_start = number;
            run_host = l.entry.host;
            run_time = l.entry.time;
          }
          run_end = number;
        } else if (l.kind == LogLine::Kind::kState) {
          const bool run =
              run_end + 1 == number && run_host == l.state.host && run_time == l.state.time;
          Last now{logged_state(l.state), {run ? run_start : number, number}};
          auto it = last.find(l.state.host);
          if (it != last.end() && !reached(it->second.state, now.state.before))
            out.ranges.push_back(it->second.range);
          last[l.state.host] = std::move(now);
        }
      });
  if (e != 0) return e;
  for (const auto& [host, l] : last) {
    const Bytes path = month_path_by_host(f, log_dir, host);
    Sha256Digest d{};
    if (path.empty() || file_digest(f, path, d) != 0) continue;  // gone: nothing to tell
    if (!reached(l.state, d)) out.ranges.push_back(l.range);
  }
  // Ranges are added when they are decided, not in the order of their lines, and contains()
  // searches by halves.
  std::sort(out.ranges.begin(), out.ranges.end());
  return 0;
}

int read_folder_log(FileAccess& f, const Bytes& log_dir, FolderLog& out) {
  out = {};
  ChainCheck chain;
  // Each month file once in out.files, found by its names.
  std::map<std::string, uint32_t, std::less<>> known;
  std::string key;
  uint32_t last = 0;
  auto file_index = [&](const Bytes& file, const std::string& host) {
    // Neighbouring lines often name the same file, so the last index is tried before a key is
    // built.
    if (last < out.files.size() && out.files[last].file == file && out.files[last].host == host)
      return last;
    // The zero byte keeps the two names apart: "AB" with "C" and "A" with "BC" give different
    // keys.
    key.assign(file).append(1, '\0').append(host);
    auto it = known.find(key);
    if (it == known.end()) {
      it = known.emplace(key, static_cast<uint32_t>(out.files.size())).first;
      out.files.push_back({file, host});
    }
    return last = it->second;
  };
  const int e =
      read_log_lines(f, log_dir + change_log_name(),
                     [&](size_t number, std::string_view raw, std::string_view end) {
                       // Each line goes through the chain before its kind is looked at, so lines
                       // of no known kind count there too.
                       LogLine l = parse_log_line(chain.line(raw, end).text);
                       uint32_t at = 0;
                       switch (l.kind) {
                         case LogLine::Kind::kEntry:
                           at = static_cast<uint32_t>(out.changes.size());
                           out.changes.push_back(logged_change(std::move(l.entry)));
                           break;
                         case LogLine::Kind::kState:
                           at = static_cast<uint32_t>(out.states.size());
                           out.states.push_back(logged_state(l.state));
                           break;
                         case LogLine::Kind::kClosing:
                           // at stays 0 for closings, and an overlong one is not stored though its
                           // item is, so a closing's at is no index into closings.
                           if (raw.size() <= kLongestClosing) out.closings.push_back(l.closing);
                           break;
                         case LogLine::Kind::kOther:
                           return;
                       }
                       out.items.push_back({number, l.kind, file_index(l.file(), l.host()), at});
                     });
  if (e != 0) return e;
  // Set only after the whole log was read; on an error out may hold part of the lines.
  out.found = true;
  out.chain_break = chain.first_break();
  out.chained_lines = chain.chained();
  out.lines = chain.lines();
  return 0;
}

MonthHistory month_history(FileAccess& f, const Bytes& month_path, const MonthRecord& month,
                           const FolderLog* log) {
  MonthHistory h;
  const size_t cut = dos_name_start(month_path);
  // Must live as long as the function, since log may point to it and the saves point into it.
  FolderLog own;
  if (!log) {
    if (read_folder_log(f, month_path.substr(0, cut), own) != 0) return h;
    log = &own;
  }
  if (!log->found) return h;  // no log beside the file: nothing to prove by
  MonthIdentity who{month_path.substr(cut), ""};
  who.host = file_name_of(f.fs.host_path(month_path));
  Sha256Digest digest_now{};
  if (file_digest(f, month_path, digest_now) != 0) return h;
  h.digest = digest_now;
  const FileContent file_now = digest_now;
  std::vector<bool> ours(log->files.size());
  for (size_t i = 0; i < ours.size(); ++i)
    ours[i] = who.matches(log->files[i].file, log->files[i].host);
  std::vector<const LogItem*> items;
  for (const LogItem& item : log->items)
    if (ours[item.file]) items.push_back(&item);
  h.log_found = true;
  // A month the log says nothing of has no history to tell, unless the log
  // itself is broken.
  if (items.empty() && log->chain_break == 0) return h;
  // A finding appears both in the full report and among the faults; plain statements go to lines
  // only.
  auto finding = [&](const std::string& line) {
    h.lines.push_back(line);
    h.faults.push_back(line);
  };
  const std::string log_name = to_utf8(change_log_name());
  if (log->chained_lines == 0)
    h.lines.push_back("Protokoll " + log_name + ": ohne Kettenwerte (ältere Version)");
  else if (log->chain_break != 0)
    finding("Protokoll " + log_name + ": Kette bricht in Zeile " +
            std::to_string(log->chain_break));
  else
    h.lines.push_back("Protokoll " + log_name + ": Kette unversehrt (" +
                      std::to_string(log->lines) + " Zeilen)");

  std::vector<Save> saves = saves_of(*log, items);
  if (saves.empty()) {
    // Never saved by this version: nothing to prove, nothing against it.
    h.lines.push_back("Verlauf: kein Stand im Protokoll");
    return h;
  }
  // The state on the disk as the saves found it, save after save.
  FileContent disk = saves.front().state->before;
  size_t from = 0;  // the first save the replay can reach back to
  const LoggedState* last_reached = nullptr;
  size_t unsaved = 0;
  for (size_t k = 0; k < saves.size(); ++k) {
    const LoggedState& s = *saves[k].state;
    // disk is what the saves so far should have left. If the first save made B and the second
    // found C, the file was changed between them; no entries describe that step, so the replay may
    // go back only to the second.
    if (s.before != disk) {
      finding("Datei: vor dem Speichern am " + time_text(s.time) +
              " außerhalb des Programms verändert");
      from = k;
    }
    // The next save's before, or for the last save the present file, shows what this save left
    // behind.
    const FileContent after = k + 1 < saves.size() ? saves[k + 1].state->before : file_now;
    saves[k].landed = reached(s, after);
    if (saves[k].landed) {
      disk = s.digest;
      last_reached = &s;
    } else {
      disk = s.before;
      ++unsaved;
    }
  }
  // The replay starts from the present month, so it makes sense only when the file is what the
  // last save left.
  if (file_now != disk) {
    finding("Datei: außerhalb des Programms verändert, letzter Stand vom " +
            (last_reached ? time_text(last_reached->time) : "(keiner)"));
    return h;
  }
  h.lines.push_back("Datei: " + (last_reached ? "Stand vom " + time_text(last_reached->time)
                                              : std::string("kein Stand gespeichert")));

  // Back from the file through every save that reached it.
  Replayed r;
  r.header = header_of(month);
  for (size_t i = 0; i < month.bookings.size(); ++i) {
    const Booking& b = month.bookings[i];
    r.bookings.push_back({b.day, b.amount, b.account, b.text});
    // At the start each booking is its own counterpart: id i is index i in month.bookings.
    r.ids.push_back(static_cast<int>(i));
  }
  // One place per booking, empty where the replay meets no entry that added it. On the returns
  // above the list has no places at all.
  h.first_recorded.assign(month.bookings.size(), std::nullopt);
  size_t replayed = 0;
  // Newest first, down to and including from: with 3 saves and from 1 it takes 2, then 1.
  for (size_t k = saves.size(); k-- > from;) {
    if (!saves[k].landed) continue;
    if (!undo_save(r, saves[k].entries, h.first_recorded)) {
      finding("Verlauf unvollständig: die Einträge vom " + time_text(saves[k].state->time) +
              " passen nicht zur Datei");
      return h;
    }
    ++replayed;
  }
  const std::string count = std::to_string(replayed) +
                            (replayed == 1 ? " Speicherung" : " Speicherungen") +
                            (unsaved ? ", " + std::to_string(unsaved) + " nicht gespeichert" : "");
  const LoggedState& start = *saves[from].state;
  // Complete only when both agree: the oldest save found no file, and the replay arrived at none.
  // A start with earlier content is checked from there on and is no fault.
  if (!start.before && !r.exists)
    h.lines.push_back("Verlauf: vollständig seit angelegt am " + time_text(start.time) + " (" +
                      count + ")");
  else if (!start.before)
    finding("Verlauf unvollständig: die erste Speicherung vom " + time_text(start.time) +
            " legt die Datei nicht an");
  else
    h.lines.push_back("Verlauf: älter als das Protokoll, geprüft ab dem Stand vom " +
                      time_text(start.time) + " (" + count + ")");

  // Daily records: a booking first recorded long after its day is named.
  MonthKey key;
  if (month_key(month, key)) {
    for (size_t i = 0; i < month.bookings.size(); ++i) {
      const std::optional<Moment>& when = h.first_recorded[i];
      const Booking& b = month.bookings[i];
      // A booking whose adding was not replayed has no time to compare, and a day outside the
      // month gives no real date to count from.
      if (!when || b.day < 1 || b.day > days_in_month(key)) continue;
      // Ten days are still in time: a booking of the 3rd recorded on the 13th is not named, on the
      // 14th it is. Late ones go to their own list, not to the faults.
      if (days_between({b.day, key.month, key.year}, when->date) > 10)
        h.late.push_back("Buchung " + std::to_string(booking_number(i)) + " vom " +
                         date_text(key.year, key.month, b.day) + " nachträglich erfasst am " +
                         date_text(when->date.year, when->date.month, when->date.day));
    }
  }
  return h;
}

}  // namespace tb
