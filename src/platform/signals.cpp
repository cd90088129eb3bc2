/*
 * Gives the system's signal numbers through plain functions, so callers can compare them without
 * including the signal header themselves.
 */
#include "platform/signals.h"

#include <csignal>

namespace tb {

int hangup_signal() { return SIGHUP; }
int terminate_signal() { return SIGTERM; }
int interrupt_signal() { return SIGINT; }
int quit_signal() { return SIGQUIT; }

bool rescues_month(int signal) {
  return signal == SIGHUP || signal == SIGTERM || signal == SIGINT || signal == SIGQUIT;
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tb
