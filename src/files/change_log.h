#pragma once
// The change log KASSEBUC.LOG beside the month files: a save appends one
// line for each booking it adds, changes or deletes and for a new or changed
// header, against the month file it replaces as that stands on the disk
// (so a month saved under a new name has all of it on record as new), and
// then the state it writes ("Stand": bookings, closing balance, SHA-256 of
// the bytes, and the SHA-256 of the file replaced), so that the file tells
// afterwards whether the save reached it. Lines are only ever appended, and
// they are on the disk before the month file replaces the old one.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/change_log_line.h"
#include "files/fileops.h"
#include "files/month.h"

namespace tb {

// "KASSEBUC.LOG": a DOS name that the month dialog's filter never lists.
Bytes change_log_name();

// The entries for saving `after` over `before` (nullptr: no file there yet).
// Bookings are matched by their values, so one inserted or deleted booking
// is one entry, whatever moved up or down behind it.
std::vector<ChangeEntry> month_changes(const MonthRecord* before, const MonthRecord& after,
                                       const Moment& time, const Bytes& file);

struct NotedChanges {
  Bytes log_path;     // the change log beside the month file
  std::string lines;  // "" when there is nothing to put on record
};

// Appends lines ("\n" after each) to the change log at log_path, each with
// its chain value (files/log_chain.h), in one synced append: 0, or the
// error number with why as DosFs::append_synced gives it. Every line the
// program puts in the log goes through here.
int append_to_change_log(FileAccess& f, const Bytes& log_path, std::string_view lines,
                         std::string* why = nullptr);

// Notes what saving month to path at the time now would change. A file there
// that cannot be read as a month (more bookings than a month holds, say) is
// no month on record: the saved month goes on record as new, as over no
// file. With the change log off nothing is noted.
NotedChanges note_changes(FileAccess& f, const Bytes& path, const MonthRecord& month,
                          const Moment& now);

// Puts a month just written to a new file (the emergency save, which replaces
// no month) on record as all new. A log that cannot be written costs nothing
// of the file: its bookings reach the log when a month is saved from it.
void put_new_file_on_record(FileAccess& f, const Bytes& path, const MonthRecord& m,
                            const Moment& now);

// Closes all files as close_all_files does, putting the noted changes on
// record first: the written files are synced, then the lines are appended
// to the log and synced, and only then do the files take their names. When
// the log cannot be written, nothing is put in place (no temporary file
// stays: nothing is replaced without its record), the I/O error flag is
// raised and a notice names the log and why.
bool close_all_files_on_record(FileAccess& f, const NotedChanges& changes);

// The log beside the file at path (a DOS path).
Bytes change_log_beside(const Bytes& path);

// The name a month file has on the host: that of the file at path, or the
// one a new file there gets (dos_name, in UTF-8).
std::string host_name_of(FileAccess& f, const Bytes& path, const Bytes& dos_name);

// Whether the month file at path is closed for good, and when, with which
// bytes: the first closing that the log beside it records for the file's
// host name (a to z the same as A to Z, so a file of the same name put
// there anew, in capitals or not, is closed too). A name that is a symbolic
// link is closed also when the file it names is (a write would replace
// that one). A closing is never undone; nothing in the file itself can open
// it again. nullopt for an open month, and when there is no log or the
// path leads nowhere. Reads the log through the
// drives and closes all files, as file_exists does; the I/O error flag
// stays as it was.
// known: where given, the closings of a log already read, by the folder
// (DOS path) it lies in; nullptr where that log was not read, so it is read
// here.
using KnownClosings = std::function<const std::vector<MonthClosing>*(const Bytes& dir)>;
std::optional<MonthClosing> month_closing(FileAccess& f, const Bytes& path,
                                          const KnownClosings& known = {});

// Reads the lines of the log open at handle, of each at most keep bytes (the
// rest of a longer line is passed over): each line's number (from 1), its
// text and its line end ("" for a last line cut off), until take returns
// false. 0 at the log's end, or the error number of a read.
using LogLineTake =
    std::function<bool(size_t number, std::string_view text, std::string_view line_end)>;
int take_log_lines(FileAccess& f, int handle, size_t keep, const LogLineTake& take);

// Hands the closings that the log at log_path records to take, in the order
// of their lines, until take returns false: the closings month_closing looks
// through. A log that cannot be opened has none; one that cannot be read
// further none after that. Closes all files; the I/O error flag stays as it
// was.
using ClosingSink = std::function<bool(const MonthClosing& closing)>;
void read_log_closings(FileAccess& f, const Bytes& log_path, const ClosingSink& take);

// The closings of each folder's log, each log read once however many of its
// months month_closing is asked about (by the folder's host path).
using FolderClosings = std::map<std::string, std::vector<MonthClosing>>;
// The closings of the log in the folder at dir (a DOS path), read the first
// time asked: what KnownClosings gives for it. nullptr where the drives do
// not reach the folder.
const std::vector<MonthClosing>* folder_closings(FileAccess& f, const Bytes& dir,
                                                 FolderClosings& read);

// Longer than any closing entry (a host name of 255 bytes, every one a
// doubled quote); longer lines are other entries or none.
constexpr size_t kLongestClosing = 1024;

// Closes the month file at path for good at the time now: its closing, with
// the SHA-256 of its bytes as they are, appended to the log beside it and
// synced; out is what went on record. A symbolic link closes the file it
// names, under that file's name and in the log beside it. 0, or the error number (nothing on
// record), with why (where given) saying what failed in words: the file's
// read, a name no log line can hold, the log's append.
int put_closing_on_record(FileAccess& f, const Bytes& path, const Moment& now, MonthClosing& out,
                          std::string* why = nullptr);

}  // namespace tb
