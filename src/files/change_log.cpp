#include "files/change_log.h"

#include <algorithm>
#include <memory>

#include "files/fileops.h"
#include "files/log_chain.h"
#include "files/monthfile.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_paths.h"
#include "platform/error.h"

namespace tb {
namespace {

HeaderValues header_of(const MonthRecord& m) {
  return {m.firm, m.start_page, m.month_name, m.year, m.opening_balance};
}

std::vector<BookingValues> bookings_of(const MonthRecord* m) {
  std::vector<BookingValues> out;
  if (!m) return out;
  out.reserve(m->bookings.size());
  for (const Booking& b : m->bookings) out.push_back({b.day, b.amount, b.account, b.text});
  return out;
}

int shared_fields(const BookingValues& a, const BookingValues& b) {
  return (a.day == b.day) + (a.amount == b.amount) + (a.account == b.account) + (a.text == b.text);
}

// Which old booking became which new one, between an equal beginning and an
// equal end: the ordered pairing that keeps the most bookings unchanged,
// then pairs as many of the rest as it can, the most alike first. Returns
// pairs (old index, new index) into the two ranges, in order.
std::vector<std::pair<size_t, size_t>> pair_bookings(const BookingValues* old_b, size_t d,
                                                     const BookingValues* new_b, size_t n) {
  // An unchanged booking outweighs any number of changed pairs.
  const int same = 5 * (static_cast<int>(std::min(d, n)) + 1);
  auto score = [&](size_t i, size_t j) {
    return old_b[i] == new_b[j] ? same : 1 + shared_fields(old_b[i], new_b[j]);
  };
  const size_t w = n + 1;
  std::vector<int> best((d + 1) * w, 0);
  for (size_t i = 1; i <= d; ++i)
    for (size_t j = 1; j <= n; ++j)
      best[i * w + j] = std::max({best[(i - 1) * w + j], best[i * w + j - 1],
                                  best[(i - 1) * w + j - 1] + score(i - 1, j - 1)});
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = d, j = n; i > 0 && j > 0;) {
    if (best[i * w + j] == best[(i - 1) * w + j]) {
      --i;
    } else if (best[i * w + j] == best[i * w + j - 1]) {
      --j;
    } else {
      pairs.emplace_back(i - 1, j - 1);
      --i;
      --j;
    }
  }
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace

Bytes change_log_name() { return "KASSEBUC.LOG"; }

std::vector<ChangeEntry> month_changes(const MonthRecord* before, const MonthRecord& after,
                                       const Moment& time, const Bytes& file) {
  std::vector<ChangeEntry> out;
  auto entry = [&](bool header, Change change) -> ChangeEntry& {
    ChangeEntry& e = out.emplace_back();
    e.time = time;
    e.file = file;
    e.header = header;
    e.change = change;
    return e;
  };
  if (!before) {
    entry(true, Change::kAdded).new_header = header_of(after);
  } else if (header_of(*before) != header_of(after)) {
    ChangeEntry& e = entry(true, Change::kChanged);
    e.old_header = header_of(*before);
    e.new_header = header_of(after);
  }

  const std::vector<BookingValues> old_b = bookings_of(before);
  const std::vector<BookingValues> new_b = bookings_of(&after);
  size_t head = 0;
  while (head < std::min(old_b.size(), new_b.size()) && old_b[head] == new_b[head]) ++head;
  size_t old_end = old_b.size();
  size_t new_end = new_b.size();
  while (old_end > head && new_end > head && old_b[old_end - 1] == new_b[new_end - 1]) {
    --old_end;
    --new_end;
  }
  std::vector<std::pair<size_t, size_t>> pairs =
      pair_bookings(old_b.data() + head, old_end - head, new_b.data() + head, new_end - head);
  pairs.emplace_back(old_end - head, new_end - head);  // the equal end closes the last gap

  // The log names bookings by their numbers, as the user knows them.
  size_t i = 0;
  size_t j = 0;
  for (const auto& [pi, pj] : pairs) {
    for (; i < pi; ++i) {
      ChangeEntry& e = entry(false, Change::kDeleted);
      e.number = booking_number(head + i);
      e.old_booking = old_b[head + i];
    }
    for (; j < pj; ++j) {
      ChangeEntry& e = entry(false, Change::kAdded);
      e.number = booking_number(head + j);
      e.new_booking = new_b[head + j];
    }
    if (pi < old_end - head && old_b[head + pi] != new_b[head + pj]) {
      ChangeEntry& e = entry(false, Change::kChanged);
      e.number = booking_number(head + pj);
      if (pi != pj) e.old_number = booking_number(head + pi);
      e.old_booking = old_b[head + pi];
      e.new_booking = new_b[head + pj];
    }
    i = pi + 1;
    j = pj + 1;
  }
  return out;
}

std::string host_name_of(FileAccess& f, const Bytes& path, const Bytes& dos_name) {
  const std::string host = f.fs.host_path(path);
  return host.empty() ? to_utf8(dos_name) : file_name_of(host);
}

namespace {

// What saving `after` to path over `before` puts on record, the state it
// writes last. before_digest: the SHA-256 of the file replaced, "" for none.
NotedChanges changes_at(FileAccess& f, const Bytes& path, const MonthRecord* before,
                        const std::string& before_digest, const MonthRecord& after,
                        const Moment& now) {
  NotedChanges out;
  const size_t cut = dos_name_start(path);
  out.log_path = change_log_beside(path);
  // Under the name the file has: DOS cuts a longer one to 8.3 as it saves.
  const Bytes file = dos_upper(dos_truncated(std::string_view(path).substr(cut)));
  const std::string host = host_name_of(f, path.substr(0, cut) + file, file);
  for (ChangeEntry& e : month_changes(before, after, now, file)) {
    e.host = host;
    out.lines += format_change_entry(e) + "\n";
  }
  SavedState state;
  state.time = now;
  state.file = file;
  state.host = host;
  state.count = booking_count(after);
  state.closing = closing_balance(after);
  state.digest = hex(sha256(month_file_bytes(after)));
  state.before = before_digest;
  out.lines += format_saved_state(state) + "\n";
  return out;
}

}  // namespace

int append_to_change_log(FileAccess& f, const Bytes& log_path, std::string_view lines,
                         std::string* why) {
  return f.fs.append_synced(
      log_path,
      [&](const DosFs::AppendedTo& log) {
        const std::string last = log.last_line();
        const ChainedLine c = split_chained(last);
        return chained_lines(c.value.empty() ? hex(log.digest()) : std::string(c.value), lines);
      },
      why);
}

NotedChanges note_changes(FileAccess& f, const Bytes& path, const MonthRecord& month,
                          const Moment& now) {
  if (!f.keep_change_log) return {};
  auto before = std::make_unique<MonthRecord>();
  const bool readable = read_month_at(f, path, *before) == 0;
  f.io_error = 0;
  Sha256Digest digest{};
  const bool there = readable && file_digest(f, path, digest) == 0;
  return changes_at(f, path, there ? before.get() : nullptr, there ? hex(digest) : "", month, now);
}

void put_new_file_on_record(FileAccess& f, const Bytes& path, const MonthRecord& m,
                            const Moment& now) {
  if (!f.keep_change_log) return;
  const NotedChanges changes = changes_at(f, path, nullptr, "", m, now);  // the header at least
  append_to_change_log(f, changes.log_path, changes.lines);
}

bool close_all_files_on_record(FileAccess& f, const NotedChanges& changes) {
  if (changes.lines.empty()) return close_all_files(f);
  int error = f.fs.flush_all();
  if (error == 0) {
    std::string why;
    error = append_to_change_log(f, changes.log_path, changes.lines, &why);
    if (error != 0)
      add_notice(f, "tarumbello: Änderungsprotokoll " + why + " (Monat nicht gespeichert)");
  }
  if (error != 0) {
    f.fs.discard_all();
    raise_error(f, error);
    return false;
  }
  return close_all_files(f);
}

Bytes change_log_beside(const Bytes& path) {
  return path.substr(0, dos_name_start(path)) + change_log_name();
}

namespace {

// Host names are UTF-8: only the letters a-z have capitals here.
bool same_host_name(std::string_view a, std::string_view b) {
  return ascii_upper(a) == ascii_upper(b);
}

// The first closing for the host name that path has, in the log beside it.
std::optional<MonthClosing> closing_under_name(FileAccess& f, const Bytes& path,
                                               const KnownClosings& known) {
  const std::string host = f.fs.host_path(path);
  if (host.empty()) return std::nullopt;
  const std::string host_name = file_name_of(host);
  if (const std::vector<MonthClosing>* read =
          known ? known(path.substr(0, dos_name_start(path))) : nullptr) {
    for (const MonthClosing& c : *read)
      if (same_host_name(c.host_name, host_name)) return c;
    return std::nullopt;
  }
  std::optional<MonthClosing> found;
  read_log_closings(f, change_log_beside(path), [&](const MonthClosing& c) {
    if (same_host_name(c.host_name, host_name)) found = c;
    return !found;
  });
  return found;
}

// The DOS path of the file that a write to path replaces: the file that a
// symbolic link on the way names (a write goes through the link to it),
// reached through path's own drive or C:; path itself when no link is on
// the way or nothing is there yet; "" when the drives cannot reach it.
Bytes replaced_file(FileAccess& f, const Bytes& path) {
  const std::string host = f.fs.host_path(path);
  const std::string real = host.empty() ? "" : real_path_of(host);
  if (real.empty() || real == host) return path;
  const Bytes in = f.fs.dos_path_of(real, f.fs.full_dir(path.substr(0, dos_name_start(path)))[0]);
  return in.empty() ? f.fs.dos_path_of(real) : in;
}

}  // namespace

std::optional<MonthClosing> month_closing(FileAccess& f, const Bytes& path,
                                          const KnownClosings& known) {
  // Closed when the name it is reached by is, or the file a write to it
  // would replace.
  if (std::optional<MonthClosing> c = closing_under_name(f, path, known)) return c;
  const Bytes file = replaced_file(f, path);
  if (file.empty() || file == path) return std::nullopt;
  return closing_under_name(f, file, known);
}

int take_log_lines(FileAccess& f, int handle, size_t keep, const LogLineTake& take) {
  size_t number = 0;
  int error = 0;
  uint8_t next = 0;
  std::string line;  // one for all lines, so that its room is taken once
  while ((error = f.fs.peek_byte(handle, next)) == 0) {
    line.clear();
    if ((error = f.fs.read_up_to(handle, "\n", "", keep, line)) != 0) break;
    const bool ended = f.fs.peek_byte(handle, next) == 0;
    if (ended) f.fs.read_byte(handle, next);  // its line end
    if (!take(++number, line, ended ? "\n" : "")) break;
  }
  return error == kInputPastEnd ? 0 : error;
}

void read_log_closings(FileAccess& f, const Bytes& log_path, const ClosingSink& take) {
  int handle = -1;
  if (f.fs.open_read(log_path, handle) != 0) {
    f.fs.close_all();
    return;
  }
  take_log_lines(f, handle, kLongestClosing + 1,
                 [&](size_t, std::string_view line, std::string_view) {
                   MonthClosing c;
                   return line.size() > kLongestClosing ||
                          !parse_closing_entry(split_chained(line).text, c) || take(c);
                 });
  f.fs.close_all();
}

const std::vector<MonthClosing>* folder_closings(FileAccess& f, const Bytes& dir,
                                                 FolderClosings& read) {
  const std::string host = f.fs.host_path(dir);
  if (host.empty()) return nullptr;
  const auto [at, fresh] = read.try_emplace(host);
  std::vector<MonthClosing>& closings = at->second;
  if (fresh)
    read_log_closings(f, dir + change_log_name(), [&](const MonthClosing& c) {
      closings.push_back(c);
      return true;
    });
  return &closings;
}

int put_closing_on_record(FileAccess& f, const Bytes& named, const Moment& now, MonthClosing& out,
                          std::string* why) {
  // Closed under its own name, beside itself, when named through a link.
  const Bytes replaced = replaced_file(f, named);
  const Bytes& path = replaced.empty() ? named : replaced;
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  const std::string host = f.fs.host_path(path);
  MonthClosing c;
  c.time = now;
  c.file = dos_upper(dos_truncated(std::string_view(path).substr(dos_name_start(path))));
  c.host_name = file_name_of(host);
  if (int error = file_digest(f, path, c.sha256); error != 0) {
    reason = "nicht lesbar";
    return error;
  }
  if (!recordable_host_name(c.host_name)) {
    reason = "Dateiname mit Steuerzeichen oder nicht in UTF-8";
    return kPathFileAccessError;
  }
  if (int error =
          append_to_change_log(f, change_log_beside(path), format_closing_entry(c) + "\n", why))
    return error;
  out = c;
  return 0;
}

}  // namespace tb
