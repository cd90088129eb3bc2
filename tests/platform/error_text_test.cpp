#include "platform/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/system_reason.h"

namespace tb {
namespace {

// The program reports the numbers of the DOS program ("System Fehler  24",
// "(Fehler 57)"); everything else names them, so they are held here once.
TEST(ErrorNumbers, AreThoseOfTheDosProgram) {
  const struct {
    int named;
    int number;
  } cases[] = {
      {kIllegalFunctionCall, 5}, {kSubscriptOutOfRange, 9}, {kDeviceTimeout, 24},
      {kOutOfPaper, 27},         {kInternalError, 51},      {kBadFileNumber, 52},
      {kFileNotFound, 53},       {kBadFileMode, 54},        {kDeviceIoError, 57},
      {kFileAlreadyExists, 58},  {kDiskFull, 61},           {kInputPastEnd, 62},
      {kBadFileName, 64},        {kTooManyFiles, 67},       {kDeviceUnavailable, 68},
      {kPermissionDenied, 70},   {kDiskNotReady, 71},       {kPathFileAccessError, 75},
      {kPathNotFound, 76},
  };
  for (const auto& c : cases) EXPECT_EQ(c.named, c.number);
  // The file and device errors, and only they, leave the program running.
  for (int n : {51, 52, 76, 77, 5, 24, kTooManyBookings})
    EXPECT_EQ(is_file_error(n), n >= 52 && n <= 76) << n;
}

// A fatal error's cause, when it carries none, is what its number means.
TEST(ErrorText, NamesTheNumberOrSaysIt) {
  const struct {
    int number;
    const char* text;
  } cases[] = {
      {kDeviceTimeout, "der Drucker antwortet nicht"},
      {kTooManyBookings, "mehr als 999 Buchungen"},
      {kDeviceIoError, "Fehler 57"},  // no words of its own
      {77, "Fehler 77"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(c.number), c.text) << c.number;
  EXPECT_EQ(error_words(kDeviceIoError), nullptr);
  EXPECT_EQ(cause_of(SystemError{kDeviceTimeout}), "der Drucker antwortet nicht");
  EXPECT_EQ(cause_of(SystemError{kDeviceTimeout, "Drucker \"x\" nicht zu öffnen"}),
            "Drucker \"x\" nicht zu öffnen");
}

// One reason per errno; the two folder forms have words of their own for a
// few of them and take the general reason for all others.
TEST(SystemReason, OneReasonPerErrnoWithTheFolderFormsWhereTheySayMore) {
  const std::string busy =
      "Systemfehler " + std::to_string(EBUSY) + " (" + std::strerror(EBUSY) + ")";
  const struct {
    int err;
    ReasonOf of;
    std::string reason;
  } cases[] = {
      {ENOENT, ReasonOf::kFailure, "Datei oder Ordner nicht vorhanden"},
      {ENOENT, ReasonOf::kFolderToSaveIn, "Ordner nicht vorhanden"},
      {ENOENT, ReasonOf::kNamedFolder, "gibt es nicht"},
      {ENOTDIR, ReasonOf::kFailure, "ein Teil des Pfades ist kein Ordner"},
      {ENOTDIR, ReasonOf::kFolderToSaveIn, "Ordner nicht vorhanden"},
      {ENOTDIR, ReasonOf::kNamedFolder, "ist kein Ordner"},
      {ENOSPC, ReasonOf::kFailure, "kein Platz mehr auf dem Datenträger"},
      {ENOSPC, ReasonOf::kFolderToSaveIn, "Datenträger voll"},
      {EFBIG, ReasonOf::kFailure, "Datei zu groß"},
      {EFBIG, ReasonOf::kFolderToSaveIn, "Datei größer als erlaubt (Größenbeschränkung)"},
      {EEXIST, ReasonOf::kFolderToSaveIn, "alle Namen vergeben"},
      {EACCES, ReasonOf::kFolderToSaveIn, "keine Berechtigung"},
      {EACCES, ReasonOf::kNamedFolder, "keine Berechtigung"},
      {EPERM, ReasonOf::kFailure, "keine Berechtigung"},
      {ENOMEDIUM, ReasonOf::kFolderToSaveIn, "kein Datenträger eingelegt"},
      {ELOOP, ReasonOf::kNamedFolder, "zu viele symbolische Verknüpfungen"},
      {EBADF, ReasonOf::kFailure, "nicht geöffnet"},
      {EBUSY, ReasonOf::kFailure, busy},
      {EBUSY, ReasonOf::kNamedFolder, busy},
  };
  for (const auto& c : cases)
    EXPECT_EQ(system_reason(c.err, c.of), c.reason) << c.err << " " << static_cast<int>(c.of);
}

}  // namespace
}  // namespace tb
