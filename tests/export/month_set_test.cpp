#include "export/month_set.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace tb {
namespace {

// A file that could not be read: what went wrong, or the number where the
// program has no words for it.
TEST(ReadProblem, NamesWhatWentWrongOrItsNumber) {
  const struct {
    int error;
    const char* problem;
  } cases[] = {
      {kPathNotFound, "Ordner nicht gefunden"},
      {kDiskNotReady, "Laufwerk nicht bereit"},
      {kPermissionDenied, "kein Zugriff"},
      {kDeviceIoError, "Lesefehler (Fehler 57)"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_problem(c.error), c.problem) << c.error;
}

}  // namespace
}  // namespace tb
