#pragma once
// The names of the accounts, from the optional file KONTEN.TXT beside the
// month files: one account a line, its number, ";", its name. The file may
// be UTF-8 or code page 437, as an editor of today or of DOS wrote it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

inline constexpr char kAccountFile[] = "KONTEN.TXT";

struct AccountNames {
  std::map<int32_t, std::string> names;  // UTF-8, without blanks around it
  std::vector<std::string> problems;     // "KONTEN.TXT: Zeile 3 ist kein Konto (Nummer;Name)"
};

// Reads the file's bytes; file: its name as messages show it. Empty lines
// are skipped; a line without a number from 1 to 9999999, ";" and a name is
// named among the problems and left out; a number given twice keeps its
// first name and names the second line.
AccountNames parse_account_names(std::string_view bytes, const std::string& file);

// The name of an account, "" when it has none.
std::string account_name(const AccountNames& a, int32_t account);

}  // namespace tb
