#include "export/journal_export.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "export/calendar.h"
#include "files/picture.h"

namespace tb {
namespace {

constexpr size_t kAmountColumn = 44;  // where the amounts end, for the eye

std::string date(const MonthKey& key, int day) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", key.year, key.month, day);
  return buf;
}

std::string eur(int64_t cents) { return decimal_comma(cents) + " EUR"; }

// The cash posting with its balance assertion; the other posting takes the
// amount that balances the transaction.
std::string postings(int64_t amount, int64_t balance, const std::string& other) {
  std::string kasse = "    Kasse";
  const std::string value = eur(amount);
  kasse += std::string(std::max<size_t>(2, kAmountColumn - kasse.size() - value.size()), ' ');
  return kasse + value + " = " + eur(balance) + "\n    " + other + "\n\n";
}

// Both tools end a description at ";" (the start of a comment).
std::string description(const Bytes& text) {
  std::string d = to_utf8(text);
  std::replace(d.begin(), d.end(), ';', ',');
  const size_t first = d.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return d.substr(first, d.find_last_not_of(' ') - first + 1);
}

// An account's name as part of an account of the tools: ":" would open a
// subaccount, ";" a comment, and two blanks end the account name.
std::string name_part(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ':' || c == '\t') c = ' ';
    if (c == ';') c = ',';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string counter_account(int32_t amount, int32_t account, const AccountNames& names) {
  // Zero counts as an expense, as in the month's totals.
  std::string side = amount > 0 ? "Einnahmen:" : "Ausgaben:";
  if (account == 0) return side + "ohne Konto";
  // Seven digits, so that the tools sort the accounts as numbers.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07d", static_cast<int>(account));
  const std::string name = name_part(account_name(names, account));
  return side + digits + (name.empty() ? "" : " " + name);
}

// The accounts with their types, each on the indented comment line below
// its declaration, where both tools read it (ledger --strict refuses it on
// the declaration itself); every account a posting uses is declared, so
// that hledger check --strict and ledger --pedantic accept the journal.
// The counter account of each side and account number, made once.
using CounterAccounts = std::map<std::pair<bool, int32_t>, std::string>;

std::string declarations(const std::vector<LoadedMonth>& months, const AccountNames& names,
                         CounterAccounts& counter) {
  std::string out =
      "commodity EUR\n    format 1000,00 EUR\n\n"
      "account Kasse\n    ; type: C\n"
      "account Eigenkapital\n    ; type: E\n"
      "account Einnahmen\n    ; type: R\n"
      "account Ausgaben\n    ; type: X\n";
  // Each side and number once: its name is made once, not for every booking.
  std::set<std::pair<bool, int32_t>> used;
  for (const LoadedMonth& lm : months)
    for (const Booking& b : lm.month.bookings) used.emplace(b.amount > 0, b.account);
  std::set<std::string> accounts;
  for (const auto& [income, account] : used) {
    std::string name = counter_account(income ? 1 : 0, account, names);
    accounts.insert(name);
    counter.emplace(std::pair{income, account}, std::move(name));
  }
  for (const std::string& account : accounts) out += "account " + account + "\n";
  return out + "\n";
}

void write_month(std::string& out, const LoadedMonth& lm, const CounterAccounts& counter) {
  const MonthRecord& m = lm.month;
  MonthKey key;
  month_key(m, key);
  out += "; " + to_utf8(lm.file) + ": " + to_utf8(m.firm) + ", " + month_and_year(m) +
         ", ab Seite " + std::to_string(m.start_page) + "\n";
  // The opening as a balance assignment: Kasse becomes the opening balance,
  // Eigenkapital takes what that needs. Read together with the month
  // before, through one journal that includes both, that is nothing.
  out += date(key, 1) + " Anfangsbestand " + month_and_year(m) + "\n";
  std::string kasse = "    Kasse";
  const std::string assigned = "= " + eur(m.opening_balance);
  kasse +=
      std::string(std::max<size_t>(2, kAmountColumn + 3 - kasse.size() - assigned.size()), ' ');
  out += kasse + assigned + "\n    Eigenkapital\n\n";
  // The tools order transactions by date; a booking on a day before one
  // booked above it stays in its place on that later day, with its own day
  // as the secondary date.
  int latest = 1;
  for (size_t i = 0; i < m.bookings.size(); ++i) {
    const Booking& b = m.bookings[i];
    std::string when = date(key, std::max<int>(latest, b.day));
    if (b.day < latest) when += "=" + date(key, b.day);
    latest = std::max<int>(latest, b.day);
    std::string head = when + " (" + std::to_string(booking_number(i)) + ")";
    const std::string text = description(b.text);
    if (!text.empty()) head += " " + text;
    out += head + "\n" + postings(b.amount, b.balance, counter.at({b.amount > 0, b.account}));
  }
}

}  // namespace

std::vector<std::string> journal_problems(const std::vector<LoadedMonth>& months) {
  std::vector<std::string> problems;
  const LoadedMonth* before = nullptr;
  MonthKey before_key;
  for (size_t i : calendar_order(months)) {
    MonthKey key;
    if (!month_key(months[i].month, key)) continue;
    if (before && key == before_key)
      problems.push_back(months[i].name + ": " + month_and_year(months[i].month) +
                         " steht schon in " + before->name);
    before = &months[i];
    before_key = key;
  }
  return problems;
}

std::string journal_export(const std::vector<LoadedMonth>& months, const AccountNames& names) {
  CounterAccounts counter;
  std::string out =
      "; Kassenbuch, geschrieben von tarumbello\n" + declarations(months, names, counter);
  for (size_t i : calendar_order(months)) write_month(out, months[i], counter);
  return out;
}

}  // namespace tb
