#include "export/month_set.h"

#include "files/monthfile.h"

namespace tb {

std::string read_problem(int error) {
  switch (error) {
    case kTooManyBookings:
      return "mehr als 999 Buchungen";
    case 53:
      return "nicht gefunden";
    case 76:
      return "Ordner nicht gefunden";
    case 64:
      return "kein gültiger Dateiname";
    case 67:
      return "zu viele offene Dateien";
    case 68:
    case 71:
      return "Laufwerk nicht bereit";
    case 70:
    case 75:
      return "kein Zugriff";
    default:
      return "Lesefehler (Fehler " + std::to_string(error) + ")";
  }
}

std::vector<std::string> read_months(FileAccess& f, const std::vector<MonthSource>& sources,
                                     std::vector<LoadedMonth>& out) {
  std::vector<std::string> problems;
  out.clear();
  out.reserve(sources.size());
  for (const MonthSource& s : sources) {
    if (s.path.empty()) {
      problems.push_back(s.name + ": für das Programm nicht erreichbar");
      continue;
    }
    LoadedMonth& m = out.emplace_back();
    m.name = s.name;
    m.file = s.path.substr(s.path.find_last_of("\\:") + 1);
    if (int error = read_month_at(f, s.path, m.month); error != 0) {
      problems.push_back(s.name + ": " + read_problem(error));
      out.pop_back();
    }
  }
  return problems;
}

}  // namespace tb
