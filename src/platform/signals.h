#pragma once
// The signals that end the program, by number, for the code outside the
// platform layer that has to tell them apart (Terminated carries the number).
namespace tb {

int hangup_signal();     // SIGHUP: the terminal went away
int terminate_signal();  // SIGTERM: asked to end, e.g. at shutdown
int interrupt_signal();  // SIGINT: Ctrl-C
int quit_signal();       // SIGQUIT: Ctrl-Backslash

// Whether the month in the booking editor is written to a rescue file before
// the program ends on this signal. Every signal that ends the program does:
// whoever pressed Ctrl-C in the editor would otherwise lose the month as well.
bool rescues_month(int signal);

// A write past the file size limit (ulimit -f) fails with an error like a
// full disk, instead of killing the process with SIGXFSZ in the middle of a
// save, a printout or the emergency save. For the whole process, at its start.
void ignore_file_size_signal();

}  // namespace tb
