/*
 * Turns the ending signals into a number that ordinary code polls: the handler only stores it in
 * one process-wide variable, the constructor installs the handler and the destructor puts the old
 * actions back. A later signal overwrites an earlier one.
 */
#include "platform/terminal/end_signals.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <csignal>

namespace tb {
namespace {

// The one thing a signal handler may touch.
volatile std::sig_atomic_t g_caught_signal = 0;

void note_signal(int sig) { g_caught_signal = sig; }

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

struct EndSignals::Saved {
  std::array<struct sigaction, kEndSignals.size()> old{};
  std::array<bool, kEndSignals.size()> set{};
};

EndSignals::EndSignals() : saved_(std::make_unique<Saved>()) {
  // Cleared before the first handler is in place, so a signal arriving during the loop is kept.
  g_caught_signal = 0;
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    if (sigaction(kEndSignals[i], nullptr, &saved_->old[i]) != 0) continue;
    if (saved_->old[i].sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = note_signal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no SA_RESTART: a wait wakes up at once
    // Only a handler that was really installed is marked, so the destructor leaves ignored signals
    // alone.
    saved_->set[i] = sigaction(kEndSignals[i], &act, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  for (size_t i = 0; i < kEndSignals.size(); ++i)
    if (saved_->set[i]) sigaction(kEndSignals[i], &saved_->old[i], nullptr);
}

int caught_end_signal() { return g_caught_signal; }

bool rescues_month(int signal) {
  return std::find(kEndSignals.begin(), kEndSignals.end(), signal) != kEndSignals.end();
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tb
