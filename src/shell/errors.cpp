/*
 * Sorts numbered errors into those that only set a flag in the program state and those that unwind
 * by exception, and words some of the numbers in German.
 */
#include <string>

#include "platform/error.h"
#include "shell/state.h"

namespace tb {

void raise_error(Program& p, int number, const std::string& cause) {
  // Both ends belong to the range: 52 and 76 return normally, 51 and 77 throw.
  if (number >= 52 && number <= 76) {
    p.io_error = 1;
    return;
  }
  throw SystemError{number, cause};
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
