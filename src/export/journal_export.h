#pragma once
// The bookings as a plain-text journal that hledger and ledger read without
// options, also in their strict modes: EUR and every account declared, the
// accounts with their types (Kasse cash, Einnahmen revenue, Ausgaben
// expense, Eigenkapital equity); one transaction per booking, the cash
// account "Kasse" against "Einnahmen:<Konto>" or "Ausgaben:<Konto>" (the
// number in seven digits, so it sorts as a number, and its name from
// KONTEN.TXT; "... :ohne Konto" without an account), EUR with a decimal
// comma, and the stored running balance as a balance assertion on every
// booking, so the tools check each line. Each month opens with a balance
// assignment of its opening balance to Kasse against "Eigenkapital", so that
// months exported one by one and read through one journal that includes
// them give the right balance.
//
// The months are written in calendar order, whatever order they were given
// in: ledger checks balance assertions in the order of the file.
#include <string>
#include <vector>

#include "export/account_names.h"
#include "export/month_set.h"

namespace tb {

// What keeps months from one journal beyond their dates: a calendar month
// given twice, whose bookings the chain of balances would count twice
// without any assertion failing ("JAN26B.TRM: Januar 2026 steht schon in
// JAN26.TRM").
std::vector<std::string> journal_problems(const std::vector<LoadedMonth>& months);

// The months must have a date for every booking (date_problems empty) and
// no journal_problems.
std::string journal_export(const std::vector<LoadedMonth>& months, const AccountNames& names = {});

}  // namespace tb
