#pragma once
// The source a printed statement names (in its PDF's subject): the month
// file by its name on the host, the SHA-256 of its bytes as printed, and the
// chain value of the change log's last line at that moment, where there is
// a log:
//
//   Quelle: MAI26.TRM, SHA-256 <64 digits>, Kette <64 digits>
#include <string>
#include <string_view>

#include "files/fileops.h"

namespace tb {

struct StatementSource {
  std::string file;    // host name, UTF-8
  std::string digest;  // 64 small hexadecimal digits
  std::string chain;   // the same, "" where there is no chained log
};

std::string format_statement_source(const StatementSource& s);
bool parse_statement_source(std::string_view text, StatementSource& s);

// The source of a statement printed from the month file at path as it is
// on the disk now; "" when the file cannot be read.
std::string statement_source(FileAccess& f, const Bytes& path);

}  // namespace tb
