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

std::string error_text(int number) {
  switch (number) {
    case 5:
      return "unzulässiger Funktionsaufruf (Bildschirmposition, Farbe oder Laufwerk)";
    case 9:
      return "Fenster passen nicht mehr in den Speicher des Bildschirms";
    case 24:
      return "der Drucker antwortet nicht";
    case 27:
      return "der Drucker hat kein Papier";
    case 51:
      return "interner Fehler";
    default:
      return "Fehler " + std::to_string(number);
  }
}

}  // namespace tb
