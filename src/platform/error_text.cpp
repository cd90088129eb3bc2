#include "platform/error_text.h"

#include <cerrno>
#include <cstring>

namespace tb {

std::string error_in_words(int err) {
  switch (err) {
    case ENOSPC:
      return "Datenträger voll";
    case EDQUOT:
      return "Speicherkontingent erschöpft";
    case EFBIG:
      return "Datei größer als erlaubt (Größenbeschränkung)";
    case EACCES:
    case EPERM:
      return "keine Schreibberechtigung";
    case EROFS:
      return "Datenträger nur lesbar";
    case ENOENT:
    case ENOTDIR:
      return "Ordner nicht vorhanden";
    case ENOMEDIUM:
      return "kein Datenträger eingelegt";
    case EIO:
      return "Ein-/Ausgabefehler";
    case EEXIST:
      return "alle Namen vergeben";
    default:
      return std::strerror(err);
  }
}

}  // namespace tb
