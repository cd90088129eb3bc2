/*
 * Holds the German texts that the booking screen, its status row and its dialogs print. The
 * constants pass through cp when the program starts, while the help lines stay UTF-8 until their
 * window is drawn. Several texts are laid out to match column constants in booking_screen.h, so
 * the two have to change together.
 */
#pragma once
// The texts of the booking screen and its dialogs, in code page 437.
#include "platform/cp437/cp437.h"

namespace tb::booking_text {

inline const Bytes kTitleStart = cp(" T A R U M B E L L O  ");
inline const Bytes kFirmLabel = cp("Kassenabrechnung für :");
inline const Bytes kDateLabel = cp("Datum: ");
// The gaps hold the values. Printed from column 4, "Seite:" ends at column 9 and the page follows
// at 10; "Anfangsbestand:" ends at 60 and the opening balance follows at 61.
inline const Bytes kHeaderLabels = cp("Seite:      Monat:            Jahr:       Anfangsbestand:");
inline const Bytes kTableTop =
    cp("╔═════╤═══════════╤═══════════╤════════╤═══════════╤════╤═════════════════════╗");
inline const Bytes kTableHeading =
    cp("║  Nr.│ Einnahmen │  Ausgaben │  Konto │  Bestand  │Dat.│    Text             ║");
inline const Bytes kTableRule =
    cp("╟─────┼───────────┼───────────┼────────┼───────────┼────┼─────────────────────╢");
// The bars fall on columns 1, 7, 19, 31, 40, 52, 57 and 79, and the table cells lie between them.
// The other table lines need their joints at the same places.
inline const Bytes kTableRow =
    cp("║     │           │           │        │           │    │                     ║");
inline const Bytes kTableBottom =
    cp("╚═════╧═══════════╧═══════════╧════════╧═══════════╧════╧═════════════════════╝");
// Five characters, so that it fills the number cell exactly.
inline const Bytes kCommandMarker = cp("[+/-]");
inline const Bytes kStatusCommand = cp("Esc = Ende       F1 = Hilfe");
inline const Bytes kStatusText = cp("F10 = Funktionstastenbelegung");
inline const Bytes kStatusInsert = cp("Buchung einfügen");
inline const Bytes kStatusLeave = cp("Esc = Zurück zum buchen            S = Speichern");
inline const Bytes kHelpTitle = cp(" Die Tastenbelegung ");
inline const Bytes kHelpFooter = cp(" Zurück mit Esc ");

struct HelpLine {
  int line;
  const char* utf8;
};
// Row 12 is left out to set the note on F10 apart from the list of keys.
inline constexpr HelpLine kHelpLines[] = {
    {2, "F1..............: Dieses Hilfefenster"},
    {3, "Esc.............: Beendet das Buchen"},
    {4, "+ Taste.........: Einnahmenbuchung"},
    {5, "- Taste.........: Ausgabenbuchung"},
    {6, "Pfeil auf.......: Eine Zeile aufwärts blättern"},
    {7, "Pfeil ab........: Eine Zeile abwärts blättern"},
    {8, "Seite auf [PgUp]: Eine Seite aufwärts blättern"},
    {9, "Seite ab  [PgDn]: Eine Seite abwärts blättern"},
    {10, "Einfg [Ins].....: Eine Buchung einfügen"},
    {11, "Entf [Del]......: Eine Buchung entfernem"},
    {13, "Wenn sich der Cursor in der Textspalte befindet,"},
    {14, "bringt die F10-Taste das Fenster zum bearbeiten"},
    {15, "der Funktionstastenbelegung auf den Schirm."},
};

}  // namespace tb::booking_text
