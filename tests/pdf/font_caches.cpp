// Fontconfig and cairo keep their caches to the end of a process. Tests that
// draw in this process free them once, after the last test, so that
// LeakSanitizer finds nothing of them left.
#include <gtest/gtest.h>

#include "pdf/font.h"

namespace {

class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override { tb::release_font_caches(); }
};

[[maybe_unused]] ::testing::Environment* const kFontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
