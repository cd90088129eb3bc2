// --help and --version. The help is the short form of the man page: every
// option, the environment and the files, in 80 columns.

#include "build_version.h"
#include "cli/commands.h"

namespace tb::cli {

namespace {

// A raw string: line breaks, quotes and backslashes stand in it as typed, and the first closing
// parenthesis directly followed by a double quote ends it, so the text itself must not contain
// that pair. It begins right after the opening parenthesis, or the output would start with a blank
// line, and its last line break ends the output. Nothing here is derived from the code: an exit
// status, default or variable name changed elsewhere has to be changed here by hand, such as the 3
// of kExportedWithFindings or the 128 + signal of with_command_printer. An umlaut takes two bytes
// in UTF-8, so the width of a line is counted in characters, not bytes.
constexpr char kHelp[] = R"(Aufruf: tarumbello [ORDNER]
        tarumbello --print [-o ZIEL] [--printer-type N] MONATSDATEI...
        tarumbello --pdf [--title TITEL] < DRUCKAUFTRAG > DATEI.pdf
        tarumbello --export csv|journal MONATSDATEI...
        tarumbello --export datev [--berater N --mandant N --skr 03|04]
                   [--kasse N] [--gegenkonto N] MONATSDATEI...
        tarumbello --check MONATSDATEI... [ABRECHNUNG.PDF...]
        tarumbello --lock MONATSDATEI...
        tarumbello --report -o ZIEL MONATSDATEI...
        tarumbello --log [MONATSDATEI]
        tarumbello --info [ORDNER]

Kassenbuch für kleine Betriebe, Läden und Vereine. Ohne Option zeigt es den
Bildschirm mit dem Hauptmenü (mindestens 80 x 25 Zeichen) und arbeitet im
aktuellen Ordner, mit ORDNER in diesem Ordner, als wäre es dort gestartet.

Optionen:
      --print              die Kassenabrechnung der Monatsdateien drucken, ohne
                           Bildschirm, an das Druckerziel (wie Menüpunkt 3)
  -o, --output ZIEL        Druckerziel für --print und --report, statt
                           TARUMBELLO_PRINTER
      --printer-type N     Druckertyp für --print: 1 Epson/IBM, 2 HP DeskJet,
                           3 anderer Drucker (sonst aus TARUM33.INF, ohne sie 1)
      --pdf                einen Druckauftrag (Standardeingabe) als PDF
                           ausgeben (Standardausgabe, kein Terminal)
      --title TITEL        der Titel des PDF für --pdf (sonst aus
                           TARUMBELLO_TITLE, ohne sie "Kassenabrechnung")
      --export csv         die Buchungen als CSV für eine Tabellenkalkulation
      --export journal     die Buchungen als Journal für hledger und ledger
      --export datev       die Buchungen als DATEV-Buchungsstapel (EXTF) für
                           die Steuerberatung
      --berater N          Beraternummer für --export datev (1001-9999999)
      --mandant N          Mandantennummer für --export datev (1-99999)
      --skr 03|04          Kontenrahmen für --export datev (SKR03, SKR04)
      --kasse N            Kassenkonto für --export datev (sonst 1000 im
                           SKR03, 1600 im SKR04)
      --gegenkonto N       Konto für --export datev der Buchungen ohne Konto
      --check              die Monate eines Jahres prüfen: Bestände, Überträge,
                           Seitenzahlen, fehlende oder doppelte Monate,
                           festgeschriebene Monate und ihre Änderungen danach;
                           dazu je Monat den Verlauf im Änderungsprotokoll
                           (Kette, Stand der Datei, Nachspielen), den
                           Kassenfehlbetrag nach Buchungsdatum und nachträglich
                           Erfasstes; und ob eine Abrechnung (PDF) zur
                           Monatsdatei passt
      --lock               die Monate für immer festschreiben, wenn --check an
                           ihnen nichts findet: das Programm schreibt sie nie
                           mehr, Korrekturen sind Buchungen eines offenen Monats
      --report             der Jahresbericht als PDF (-o DATEI.pdf oder -o
                           ORDNER/: JAHR2026.PDF) für die Kassenprüfung
      --log                das Änderungsprotokoll zeigen (alle Einträge oder die
                           der angegebenen Monatsdatei)
      --info               zeigen, womit das Programm hier (oder in ORDNER)
                           arbeitet: Ordner, Einstellungen, Druckerziel
  -h, --help               diese Hilfe zeigen
  -V, --version            die Version zeigen

Umgebung:
  TARUMBELLO_PRINTER  das Druckerziel: eine Datei (Aufträge werden angehängt),
                      |BEFEHL (jeder Auftrag auf seine Standardeingabe), ein
                      Name auf .pdf (jeder Ausdruck als diese PDF-Datei) oder
                      ein Ordner (jeder Ausdruck als neue PDF-Datei darin:
                      MAI26.PDF, MAI26-2.PDF, ...); ohne sie LPT1.PRN im
                      Startordner
  TARUMBELLO_TITLE    der Titel des PDF für --pdf ohne --title; ein Druckbefehl
                      (|BEFEHL) findet darin den Titel des Ausdrucks
  TARUMBELLO_SOURCE   die Quelle des Ausdrucks (Monatsdatei, SHA-256, Kette)
                      für einen Druckbefehl; --pdf schreibt sie ins PDF
  ESCDELAY            Millisekunden, nach denen Esc allein als Esc gilt (25)

Dateien:
  TARUM33.INF         Einstellungen: Datenverzeichnis, Farbe, Druckertyp
  *.TRM               Monatsdateien, je ein Monat des Kassenbuchs
  *.FTS, STANDARD.FTS Texte der Funktionstasten; STANDARD.FTS wird geladen
  LPT1.PRN            Ausdrucke, wenn TARUMBELLO_PRINTER fehlt
  RETTUNG.TRM         Notsicherung eines Monats, wenn das Programm von außen
                      beendet wird, bevor er gespeichert ist
  KASSEBUC.LOG        Änderungsprotokoll aller Speicherungen und
                      Festschreibungen, jede Zeile mit ihrem Kettenwert
  KONTEN.TXT          Namen der Konten (Nummer;Name je Zeile) neben den
                      Monatsdateien, für Exporte und Jahresbericht
  DATEV.INF           Berater=, Mandant=, SKR=, Kasse=, Gegenkonto= für
                      --export datev, neben den Monatsdateien
  .~tarumbello-*      unfertige Dateien eines Speicherns (Reste werden entfernt)
  tarumbello-pdf      macht die PDF-Dateien (neben dem Programm oder in
                      ../libexec/tarumbello/)

Rückgabewert: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf oder (bei
--check, --lock) eine Datei nicht lesbar; --check: 1, wenn ein Monat, sein
Verlauf oder eine Abrechnung nicht stimmt; --lock: 1, wenn --check etwas findet
(nichts wird festgeschrieben); 3: --export journal|datev oder --report
geschrieben, aber ein Monat fehlt oder schließt nicht an (bei datev auch: nach
--lock verändert); 128 + Signal, wenn ein Signal das Programm beendet.
Mehr dazu: man tarumbello
)";

}  // namespace

// Takes no Options, as the text is the same whatever else the command line held. The text goes to
// out because it is the result asked for, so it can be piped into a pager. A wrong call does not
// come here: run_command_line answers it with one line on err that points to --help, and status 2.
int print_help(Io io) {
  io.out << kHelp;
  // Not yet the final status: run_command_line flushes out afterwards and makes 1 of this 0 when
  // the text could not be written, for example to a full disk. That is why no write is checked
  // here.
  return 0;
}

// Like print_help it needs no Options and opens no folder or settings, so it answers the same in
// every folder. print_info shows the same two values on its first line, separated by a comma,
// where this gives each a line of its own.
int print_version(Io io) {
  // The compiler joins neighbouring string literals into one, so both macros must expand to quoted
  // strings; a bare number would not compile. The spaces between quotes and macro names are needed
  // too, since a name directly after a closing quote is read as a literal suffix and not expanded.
  // With "1.2" and "abc" the output is "tarumbello 1.2" and, on the next line, "Build abc". Both
  // values are fixed when this file is compiled, so a new version shows only after it is built
  // again.
  io.out << "tarumbello " TARUMBELLO_VERSION "\nBuild " TARUMBELLO_BUILD "\n";
  return 0;
}

}  // namespace tb::cli
