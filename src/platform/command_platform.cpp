/*
 * Turns host paths into DOS paths for commands that run without a screen, and passes their print
 * jobs on with the stored printer settings. The constructor mounts the host's drives and then
 * picks a spare letter. dos_path tries the mounted drives first and mounts the file's folder on
 * the spare letter only when they give no path.
 */
#include "platform/command_platform.h"

#include <cstdlib>

#include "platform/dosfs/host_paths.h"
#include "platform/error.h"
#include "platform/host.h"

namespace tb {

namespace {

std::string absolute(const std::string& host_path) {
  return host_path[0] == '/' ? host_path : host_cwd() + "/" + host_path;
}

}  // namespace

CommandPlatform::CommandPlatform(PrinterSettings printer) : printer_(std::move(printer)) {
  if (printer_.start_dir.empty()) printer_.start_dir = host_cwd();
  fs.hold_listings();
  mount_host_drives(fs, printer_.start_dir);
  // Must follow the mounting above, so that letters already in use are skipped. With E to Z all
  // taken it stays 0, and dos_path then returns "" for a file that needs it.
  for (char drive = 'E'; drive <= 'Z' && !spare_drive_; ++drive)
    if (!fs.has_drive(drive)) spare_drive_ = drive;
}

Bytes CommandPlatform::take_key() {
  throw SystemError{kInternalError, "ohne Bildschirm wartet nichts auf Tasten"};
}

PrintResult CommandPlatform::print_job(const PrintJob& job) {
  return deliver_or_end(printer_, job);
}

Bytes CommandPlatform::dos_path(const std::string& host_path) {
  if (host_path.empty()) return "";
  const std::string path = absolute(host_path);
  if (Bytes dos = fs.dos_path_of(path); !dos.empty()) return dos;
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  if (name.empty() || name[0] == '.') return "";
  // The slash stays in the part passed on: for /x.trm that is "/", not an empty string.
  const std::string folder = real_path_of(path.substr(0, slash + 1));
  if (folder.empty()) return "";
  const char drive = drive_for(folder);
  return drive ? fs.dos_path_of(folder + (folder == "/" ? "" : "/") + name, drive) : "";
}

Bytes CommandPlatform::dos_dir(const std::string& host_dir) {
  return host_dir.empty() ? "" : fs.dos_path_of_dir(absolute(host_dir));
}

char CommandPlatform::drive_for(const std::string& folder) {
  // folder is never empty here, so the first call mounts; files of the same folder then share that
  // mount.
  if (spare_drive_ && spare_folder_ != folder) {
    fs.mount(spare_drive_, folder);
    spare_folder_ = folder;
  }
  return spare_drive_;
}

void CommandPlatform::note_end_signals() {
  if (end_signals_) return;
  end_signals_.emplace();
  printer_.end_signal = caught_end_signal;
}

}  // namespace tb
