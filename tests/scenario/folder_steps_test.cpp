// A folder is read at most once in a step of the program (the work between
// two keys: the start, a dialog's list, an open, a save), and anew at the
// next step, so that a file someone else made meanwhile is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "harness.h"
#include "scenario/month_files.h"
#include "support/host_call_faults.h"

namespace tb::test {
namespace {

const std::string kMay = month_file("Verein", 1, "Mai", "2026", 1000, {{500, 0, 3, "Einlage"}});

// The readings of each folder in the steps of a run: the most in one step.
struct FolderReads {
  HostCallFaults calls;
  std::map<std::string, int> most;
  int steps = 0;

  void end_step() {
    std::map<std::string, int> reads;
    for (const std::string& call : calls.calls_with_paths())
      if (call.starts_with("opendir ")) ++reads[call.substr(8)];
    calls.clear();
    for (const auto& [dir, n] : reads) most[dir] = std::max(most[dir], n);
    ++steps;
  }
};

bool screen_shows(const Session& s, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (s.row(row).find(text) != std::string::npos) return true;
  return false;
}

TEST(FolderSteps, EachFolderIsReadAtMostOnceInAStepOfStartOpenBookAndSave) {
  Session s;
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  write_file(s.here("MAI.TRM"), kMay);
  FolderReads reads;
  s.plat.on_poll = [&] { reads.end_step(); };
  // Opened with "2" from the list, a booking, saved over itself.
  s.run("2{Down}{Down}{Enter}+250{Enter}{Enter}4{Enter}Zins{Enter}{Esc}S{Enter}j");
  reads.end_step();
  EXPECT_EQ(
      read_file(s.here("MAI.TRM")),
      month_file("Verein", 1, "Mai", "2026", 1000, {{500, 0, 3, "Einlage"}, {250, 0, 4, "Zins"}}));
  EXPECT_GT(reads.steps, 20);
  ASSERT_TRUE(reads.most.count(s.cwd));
  for (const auto& [dir, n] : reads.most) EXPECT_EQ(n, 1) << dir;
}

TEST(FolderSteps, AFileMadeBetweenTwoStepsIsSeenAtTheNext) {
  Session s;
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  write_file(s.here("MAI.TRM"), kMay);
  // The open dialog's list, then Esc; meanwhile another program makes
  // JUN.TRM; the open dialog again.
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 1) {
      EXPECT_TRUE(screen_shows(s, "MAI.TRM"));
      EXPECT_FALSE(screen_shows(s, "JUN.TRM"));
      write_file(s.here("JUN.TRM"), kMay);
    }
  };
  s.run("2{Esc}2");
  EXPECT_TRUE(screen_shows(s, "MAI.TRM"));
  EXPECT_TRUE(screen_shows(s, "JUN.TRM"));
}

}  // namespace
}  // namespace tb::test
