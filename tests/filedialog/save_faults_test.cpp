// A save with each system call of the file system failed in turn: whatever
// fails, the save either goes through whole or fails cleanly - the file error
// message, the old file whole, no temporary file left, the month in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "filedialog/month_dialog.h"
#include "harness.h"
#include "state/palette.h"
#include "support/host_call_faults.h"

namespace tb::test {
namespace {

const std::string kOld = "alt\r\n";
const std::string kSaved =
    "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n"
    " 250 \r\n 0 \r\n 750 \r\n 2 \r\nEinlage\r\n";
constexpr std::string_view kFileError = "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";

// One save of a month of one booking over an older JAN91.TRM, the proposed
// name confirmed and the question to overwrite answered yes.
struct SaveRun {
  Session s;
  Program& p = s.prog;
  bool finished = false;  // save_month came back before the keys ran out
  bool saved = false;

  SaveRun() {
    p.colour_mode = 1;
    p.pal = make_palette(1);
    p.data_dir = "C:\\KASSE\\";
    p.month_file_name = "JAN91.TRM";
    clear_month(p.month);
    p.month.firm = "Muster GmbH";
    p.month.start_page = 1;
    p.month.month_name = "Januar";
    p.month.year = "1991";
    p.month.opening_balance = 500;
    append_booking(p.month, 2, 250, 0, "Einlage");
    write_file(s.cwd + "/JAN91.TRM", kOld);
  }
  void save() {
    s.plat.type("{Enter}j");
    try {
      saved = save_month(p);
      finished = true;
    } catch (const ScriptEnd&) {
    }
  }
  std::set<std::string> temp_files() const {
    std::set<std::string> temps;
    for (const std::string& name : names_in(s.cwd))
      if (name.rfind(".~", 0) == 0) temps.insert(name);
    return temps;
  }
};

TEST(SaveFaults, EachSystemCallOfASaveFailedInTurnSavesWholeOrFailsCleanly) {
  std::vector<std::string> calls;
  size_t month_in_place = 0;  // the rename that puts the month file in place
  {
    SaveRun plain;
    HostCallFaults faults;
    plain.save();
    ASSERT_TRUE(plain.finished && plain.saved);
    calls = faults.calls();
    const std::vector<std::string>& with_paths = faults.calls_with_paths();
    while (month_in_place < with_paths.size() &&
           !(with_paths[month_in_place].starts_with("rename ") &&
             with_paths[month_in_place].ends_with("/JAN91.TRM")))
      ++month_in_place;
  }
  ASSERT_LT(month_in_place, calls.size());
  std::set<std::string> failing_ones;
  for (int err : {EIO, ENOSPC, EACCES}) {
    for (size_t k = 0; k < calls.size(); ++k) {
      SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k] + ") failing with errno " +
                   std::to_string(err));
      SaveRun run;
      {
        HostCallFaults faults;
        faults.fail_at(k, err);
        run.save();
      }
      EXPECT_TRUE(run.temp_files().empty());
      EXPECT_EQ(run.p.month.firm, "Muster GmbH");
      ASSERT_EQ(booking_count(run.p.month), 1);
      EXPECT_EQ(run.p.month.bookings[0].text, "Einlage");
      if (run.finished) {
        // Saved where the dialog stood (a folder it could not read is
        // passed over for the nearest one it can, as a missing one is), or
        // given up by a dialog that could read no folder: the old file stays.
        if (run.saved) {
          EXPECT_EQ(read_file(run.s.plat.fs.host_path(run.p.month_file_path)), kSaved);
        } else {
          EXPECT_LT(k, month_in_place);
        }
        EXPECT_THAT(read_file(run.s.cwd + "/JAN91.TRM"), testing::AnyOf(kOld, kSaved));
        continue;
      }
      // Failed: the message waits for Enter, and the file is the old one;
      // once the month is in place, only the settings file after it can fail.
      failing_ones.insert(calls[k]);
      EXPECT_EQ(run.s.text(23, 12, 56), kFileError);
      EXPECT_EQ(read_file(run.s.cwd + "/JAN91.TRM"), k <= month_in_place ? kOld : kSaved);
    }
  }
  // Those the save cannot do without make it fail.
  for (const char* needed : {"open", "write", "fsync", "rename", "opendir", "readdir"})
    EXPECT_EQ(failing_ones.count(needed), 1u) << needed;
}

}  // namespace
}  // namespace tb::test
