#pragma once
// The texts of the file selection dialog and its drive change screen, in code
// page 437.
#include "platform/cp437/cp437.h"

namespace tb::dialog_text {

inline const Bytes kTitle = cp(" Dateiauswahl ");
inline const Bytes kNameHint = cp(" Mit Esc zur Auswahl ");
inline const Bytes kNameLabel = cp("Name:");
inline const Bytes kCancelRow = cp("      Abbruch mit Esc        ");
// The choose hint is " wählen mit ", up arrow, blank, down arrow, "  und Enter ".
inline const Bytes kChooseHint = cp(" wählen mit ") + '\x18' + ' ' + '\x19' + cp("  und Enter ");
inline const Bytes kDriveEntry = cp("[ Laufwerk ]");
inline const Bytes kParentEntry = cp("..\\");

inline const Bytes kDriveBox1 = cp(" ┌───┐                     ");
inline const Bytes kDriveBox2 = cp(" │ O │  Laufwerk wechseln  ");
inline const Bytes kDriveBox3 = cp(" └─╨─┘                     ");
inline const Bytes kDriveAsk1 = cp("Bitte drücken Sie den");
inline const Bytes kDriveAsk2 = cp("Buchstaben des Laufwerks");
inline const Bytes kDriveAsk3 = cp("zu dem Sie wechseln wollen.");
inline const Bytes kDrivesAllowed = cp(" Zulässig sind");

inline const Bytes kBorderLine = cp("─");
inline const Bytes kSeparator = cp("▀");

}  // namespace tb::dialog_text
