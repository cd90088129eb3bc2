#pragma once
// The bookings as a plain-text journal that hledger and ledger read without
// options: one transaction per booking, the cash account "Kasse" against
// "Einnahmen:<Konto>" or "Ausgaben:<Konto>" ("... :ohne Konto" without an
// account), EUR with a decimal comma, and the stored running balance as a
// balance assertion on every booking, so the tools check each line. Each
// month opens with a transaction against "Eigenkapital": the whole opening
// balance for the first month, for later ones what it differs from the
// closing balance before (nothing, when the months follow each other).
//
// The months are written in calendar order, whatever order they were given
// in: ledger checks balance assertions in the order of the file.
#include <string>
#include <vector>

#include "export/month_set.h"

namespace tb {

// What keeps months from one journal beyond their dates: a calendar month
// given twice, whose bookings the chain of balances would count twice
// without any assertion failing ("JAN26B.TRM: Januar 2026 steht schon in
// JAN26.TRM").
std::vector<std::string> journal_problems(const std::vector<LoadedMonth>& months);

// The months must have a date for every booking (date_problems empty) and
// no journal_problems.
std::string journal_export(const std::vector<LoadedMonth>& months);

}  // namespace tb
