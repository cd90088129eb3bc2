#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

namespace tb {

std::string system_reason(int err) {
  switch (err) {
    case ENOENT:
      return "Datei oder Ordner nicht vorhanden";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Ordner";
    case EISDIR:
      return "ist ein Ordner";
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EROFS:
      return "Dateisystem nur lesbar";
    case ENOSPC:
      return "kein Platz mehr auf dem Datenträger";
    case EDQUOT:
      return "Speicherkontingent erschöpft";
    case EFBIG:
      return "Datei zu groß";
    case EIO:
      return "Ein-/Ausgabefehler";
    case ENXIO:
    case ENODEV:
      return "Gerät nicht bereit";
    case ENAMETOOLONG:
      return "Name zu lang";
    case ELOOP:
      return "zu viele symbolische Verknüpfungen";
    case EMFILE:
    case ENFILE:
      return "zu viele offene Dateien";
    case EPIPE:
      return "der Empfänger hat nicht alles gelesen";
    case ENOMEM:
      return "kein Speicher mehr frei";
    case EBADF:
      return "nicht geöffnet";
    default:
      return "Systemfehler " + std::to_string(err) + " (" + std::strerror(err) + ")";
  }
}

}  // namespace tb
