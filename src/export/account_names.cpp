/*
 * Turns the bytes of an account list into a map from number to name, with one problem text for
 * each line it rejects. The encoding is decided once for the whole input; then each line is
 * converted, split at its first semicolon and checked. A bad line does not stop the reading, so
 * the caller gets the good names together with the complaints.
 */
#include "export/account_names.h"

#include "platform/cp437/cp437.h"
#include "platform/cp437/utf8.h"

namespace tb {
namespace {

bool all_utf8(std::string_view bytes) {
  // next_utf8 itself moves i on to the next character.
  for (size_t i = 0; i < bytes.size();)
    if (next_utf8(bytes, i) == kNotUtf8) return false;
  return true;
}

std::string trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// 1 to 9999999, the accounts a booking can have; 0 when the text is none.
int32_t account_number(const std::string& text) {
  // Seven digits at most keep n well inside int32_t. "000" also gives 0 and so counts as no
  // account.
  if (text.empty() || text.size() > 7) return 0;
  int32_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

AccountNames parse_account_names(std::string_view bytes, const std::string& file) {
  AccountNames out;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // A file that is not UTF-8 throughout was written in code page 437.
  const bool utf8 = all_utf8(bytes);
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view raw = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string converted = utf8 ? std::string(raw) : to_utf8(raw);
    const std::string_view line = converted;
    // Skipped only after number has been raised, so messages give the line an editor shows.
    if (trimmed(line).empty()) continue;
    const size_t semicolon = line.find(';');
    const int32_t account = semicolon == std::string_view::npos
                                ? 0
                                : account_number(trimmed(line.substr(0, semicolon)));
    // Later semicolons belong to the name: "1000;Kasse;alt" gives "Kasse;alt".
    std::string name =
        semicolon == std::string_view::npos ? "" : trimmed(line.substr(semicolon + 1));
    // A control character would break the line of a journal or a report.
    bool controls = false;
    for (size_t i = 0; i < name.size();) {
      const char32_t c = next_utf8(name, i);
      controls = controls || c < 0x20 || (c >= 0x7f && c < 0xa0);
    }
    const std::string where = file + ": Zeile " + std::to_string(number);
    if (account == 0 || name.empty() || controls) {
      out.problems.push_back(where + " ist kein Konto (Nummer;Name)");
    } else if (!out.names.emplace(account, std::move(name)).second) {
      out.problems.push_back(where + ": Konto " + std::to_string(account) + " steht schon davor");
    }
  }
  return out;
}

std::string account_name(const AccountNames& a, int32_t account) {
  auto it = a.names.find(account);
  return it == a.names.end() ? "" : it->second;
}

}  // namespace tb
