#pragma once
// The cash statement of the Kiosk am Markt for März 1991 on printer type 1, as
// it reads on paper, and the month it comes from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"
#include "scenario/month_files.h"

namespace tb::test {

// Line 1 is empty. Paper shows neither character 14 before the title, nor the
// blank that ends the page number, nor the form feed and reset at the end.
constexpr const char* kKioskPaper = R"EX(
      Kassenabrechnung  März 1991
      ═════════════════════════════════════════════════════════════════════════
      Name: Kiosk am Markt                                           Seite: 1
      Anfangsbestand: 1234.56
      ─────────────────────────────────────────────────────────────────────────
       Nr.│Dat.│ Einnahmen│ Ausgaben │ Bestand  │ Konto  │ Text
      ─────────────────────────────────────────────────────────────────────────
        1 │  1 │    50.00 │          │          │        │ Verkauf

        2 │  1 │          │    20.00 │  1264.56 │   4711 │ Porto

        3 │  2 │   100.00 │          │  1364.56 │        │ Verkauf

        4 │  3 │          │    15.50 │          │   8000 │ Büromaterial
      ─────────────────────────────────────────────────────────────────────────
      │ Einnahmen: 150.00      │ Ausgaben: 35.50       │ Endbestand: 1349.06
      ═════════════════════════════════════════════════════════════════════════)EX";

struct KioskBooking {
  int16_t day;
  int32_t amount;
  int32_t account;
  const char* text;  // UTF-8
};

inline const char* const kKioskFirm = "Kiosk am Markt";
inline const char* const kKioskMonth = "März";
inline const char* const kKioskYear = "1991";
constexpr int16_t kKioskStartPage = 1;
constexpr int32_t kKioskOpening = 123456;
inline const std::vector<KioskBooking> kKioskBookings = {{1, 5000, 0, "Verkauf"},
                                                         {1, -2000, 4711, "Porto"},
                                                         {2, 10000, 0, "Verkauf"},
                                                         {3, -1550, 8000, "Büromaterial"}};

// The Kiosk month as its month file holds it.
inline std::string kiosk_file() {
  std::vector<Booking> bookings;
  for (const auto& b : kKioskBookings) bookings.push_back({b.amount, b.account, b.day, b.text});
  return month_file(kKioskFirm, kKioskStartPage, kKioskMonth, kKioskYear, kKioskOpening, bookings);
}

// The exact bytes of the job: paper lines joined by CR LF, character 14 after
// the title's indent, the page number's trailing blank, form feed and reset.
inline Bytes kiosk_job() {
  Bytes job;
  std::string_view paper = kKioskPaper;
  for (int line = 1;; ++line) {
    size_t end = paper.find('\n');
    Bytes text = cp(paper.substr(0, end));
    if (line == 2) text.insert(6, "\x0e");
    if (line == 4) text += ' ';
    job += text;
    if (end == std::string_view::npos) break;
    job += "\r\n";
    paper.remove_prefix(end + 1);
  }
  return job + "\x0c\x1b@";
}

}  // namespace tb::test
