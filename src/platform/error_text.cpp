/*
 * Maps error numbers to German words through one table searched from the top. The lookups build on
 * each other: cause_of falls back to error_text, which falls back to the bare number when
 * error_words finds no row.
 */
#include "platform/error_text.h"

namespace tb {
namespace {

struct Words {
  int number;
  const char* words;
};

const Words kWords[] = {
    {kIllegalFunctionCall,
     "unzulässiger Funktionsaufruf (Bildschirmposition, Farbe oder Laufwerk)"},
    {kSubscriptOutOfRange, "Fenster passen nicht mehr in den Speicher des Bildschirms"},
    {kDeviceTimeout, "der Drucker antwortet nicht"},
    {kOutOfPaper, "der Drucker hat kein Papier"},
    {kInternalError, "interner Fehler"},
    {kFileNotFound, "nicht gefunden"},
    {kPathNotFound, "Ordner nicht gefunden"},
    {kBadFileName, "kein gültiger Dateiname"},
    {kTooManyFiles, "zu viele offene Dateien"},
    {kDeviceUnavailable, "Laufwerk nicht bereit"},
    {kDiskNotReady, "Laufwerk nicht bereit"},
    {kPermissionDenied, "kein Zugriff"},
    {kPathFileAccessError, "kein Zugriff"},
    {kTooManyBookings, "mehr als 999 Buchungen"},
};

}  // namespace

const char* error_words(int number) {
  for (const Words& w : kWords)
    if (w.number == number) return w.words;
  // Callers must expect nullptr: 57 and 61, for example, have no row.
  return nullptr;
}

std::string error_text(int number) {
  const char* words = error_words(number);
  // A number without a row still gives a readable line: 57 becomes "Fehler 57".
  return words ? words : "Fehler " + std::to_string(number);
}

std::string cause_of(const SystemError& e) {
  // An empty cause counts as none given, so the number alone decides the words.
  return e.cause.empty() ? error_text(e.number) : e.cause;
}

}  // namespace tb
