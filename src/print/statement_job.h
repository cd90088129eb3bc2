#pragma once
// The cash statement of a month as the job the printer destination gets.
#include "files/month.h"
#include "platform/printer.h"

namespace tb {

// The statement's bytes for the printer type, named after its month file
// ("MAI26.TRM" gives "MAI26"), titled with the month, the year and the firm.
PrintJob statement_job(const MonthRecord& m, int printer_type, const Bytes& month_file_name);

}  // namespace tb
