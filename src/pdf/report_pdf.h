#pragma once
// The year report as a PDF: A4 portrait; firm and year, what the year check
// finds (at the top, where it finds anything), the months with bookings,
// opening balance, income, expense and closing balance, the year's totals,
// a chart of the year (income and expense per month as bars, the closing
// balance as a line, euro axes with a decimal comma), the totals per
// account, and the lines the two auditors sign. All text in DejaVu Sans
// Mono, searchable and copyable.
#include <string>

#include "pdf/pdf_document.h"
#include "pdf/report_data.h"

namespace tb {

// "" when the whole PDF went to sink, otherwise what went wrong, in German.
std::string write_report_pdf(const ReportData& report, const PdfInfo& info, const PdfSink& sink);

}  // namespace tb
