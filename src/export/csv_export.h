#pragma once
// The bookings as CSV for a German spreadsheet: UTF-8 with a byte-order
// mark, CR LF, ";" between fields, quotes as RFC 4180 has them; one line
// per booking under the header line, each month opened by its
// "Anfangsbestand" line, the months in the order given. With the names of
// KONTEN.TXT each line ends in the account's name (column "Kontoname", the
// last, so readers of the columns before keep working).
#include <string>
#include <vector>

#include "export/account_names.h"
#include "export/month_set.h"

namespace tb {

// The months must have a date for every booking (date_problems empty).
std::string csv_export(const std::vector<LoadedMonth>& months, const AccountNames* names = nullptr);

}  // namespace tb
