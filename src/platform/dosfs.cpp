// Placeholder until the DOS drive layer lands.
#include "platform/dosfs.h"

namespace tb {
// files_ holds unique_ptrs to this type, and destroying them needs it complete, so the definition
// stands above the constructor and destructor, which are defined here and not in the header.
struct OpenFile {};
DosFs::DosFs() = default;
DosFs::~DosFs() = default;
// An empty host_root still creates the entry, so has_drive is then true. Mounting a letter again
// replaces its root.
void DosFs::mount(char drive, std::string host_root) { drives_[drive].host_root = host_root; }
// Uses count because operator[] would add the drive being asked about.
bool DosFs::has_drive(char drive) const { return drives_.count(drive) > 0; }
void DosFs::start_in(const std::string&) {}
char DosFs::current_drive() const { return current_; }
int DosFs::set_current_drive(char) { return 5; }
Bytes DosFs::current_dir(char) const { return "C:\\"; }
int DosFs::change_dir(const Bytes&) { return 76; }
int DosFs::search(const Bytes&, bool, std::vector<DirEntry>&) { return 53; }
int DosFs::open_read(const Bytes&, int&) { return 53; }
int DosFs::open_write(const Bytes&, int&) { return 75; }
int DosFs::read_byte(int, uint8_t&) { return 62; }
int DosFs::peek_byte(int, uint8_t&) { return 62; }
int DosFs::write_bytes(int, std::string_view) { return 52; }
int DosFs::close_all() { return 0; }
std::string DosFs::host_path(const Bytes&) { return ""; }
int dos_error_from_errno(int, bool) { return 57; }
}  // namespace tb
