#pragma once
// The reason the system gave for a failure (an errno value), in German, for
// the messages of the program (the system's own texts follow the locale,
// which is rarely German on a server).
#include <string>

namespace tb {

// What the reason is said of: anything that failed ("Drucker "/x/y.prn"
// nicht zu öffnen: Datei oder Ordner nicht vorhanden"); a folder a new file
// could not be saved in ("C:\FEHLT\: Ordner nicht vorhanden"); a folder the
// user named, as what it is ("Ordner "x": gibt es nicht"). The two folder
// forms differ only where they say more.
enum class ReasonOf { kFailure, kFolderToSaveIn, kNamedFolder };

std::string system_reason(int err, ReasonOf of = ReasonOf::kFailure);

}  // namespace tb
