/*
 * Turns an errno value into a German phrase by searching a table from the top. An entry may carry
 * other wordings for the two folder cases, and its general words serve wherever such a wording is
 * absent.
 */
#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

namespace tb {
namespace {

struct Reason {
  int err;
  const char* words;
  const char* folder_to_save_in = nullptr;  // where these say more than words
  const char* named_folder = nullptr;
};

// Trailing wordings left out stay null: ENOSPC gives "Datenträger voll" for a folder to save in,
// but its general words for a named folder.
const Reason kReasons[] = {
    {ENOENT, "Datei oder Ordner nicht vorhanden", "Ordner nicht vorhanden", "gibt es nicht"},
    {ENOTDIR, "ein Teil des Pfades ist kein Ordner", "Ordner nicht vorhanden", "ist kein Ordner"},
    {EISDIR, "ist ein Ordner"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "keine Berechtigung"},
    {EROFS, "Dateisystem nur lesbar"},
    {ENOSPC, "kein Platz mehr auf dem Datenträger", "Datenträger voll"},
    {EDQUOT, "Speicherkontingent erschöpft"},
    {EFBIG, "Datei zu groß", "Datei größer als erlaubt (Größenbeschränkung)"},
    {EIO, "Ein-/Ausgabefehler"},
    {ENXIO, "Gerät nicht bereit"},
    {ENODEV, "Gerät nicht bereit"},
    {ENOMEDIUM, "kein Datenträger eingelegt"},
    {ENAMETOOLONG, "Name zu lang"},
    {ELOOP, "zu viele symbolische Verknüpfungen"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien"},
    {EPIPE, "der Empfänger hat nicht alles gelesen"},
    {ENOMEM, "kein Speicher mehr frei"},
    {EBADF, "nicht geöffnet"},
    // A new file finds every name it may have taken.
    {EEXIST, "Name schon vergeben", "alle Namen vergeben"},
};

}  // namespace

std::string system_reason(int err, ReasonOf of) {
  for (const Reason& r : kReasons) {
    if (r.err != err) continue;
    if (of == ReasonOf::kFolderToSaveIn && r.folder_to_save_in) return r.folder_to_save_in;
    if (of == ReasonOf::kNamedFolder && r.named_folder) return r.named_folder;
    return r.words;
  }
  // Codes outside the table still give a text; the number identifies the error even when strerror
  // answers in another language.
  return "Systemfehler " + std::to_string(err) + " (" + std::strerror(err) + ")";
}

}  // namespace tb
