#include "export/month_set.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace tb {
namespace {

TEST(ReadProblem, NamesWhatWentWrongOrItsNumber) {
  const struct {
    int error;
    const char* problem;
  } cases[] = {
      {kFileNotFound, "nicht gefunden"},
      {kPathNotFound, "Ordner nicht gefunden"},
      {kBadFileName, "kein gültiger Dateiname"},
      {kTooManyFiles, "zu viele offene Dateien"},
      {kDeviceUnavailable, "Laufwerk nicht bereit"},
      {kPathFileAccessError, "kein Zugriff"},
      {kTooManyBookings, "mehr als 999 Buchungen"},
      {kDeviceIoError, "Lesefehler (Fehler 57)"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_problem(c.error), c.problem) << c.error;
}

}  // namespace
}  // namespace tb
