#pragma once
// The change log's text as a test compares it: the entries as they read
// without what every line of this version adds (the chain value, which must
// hold, and the file's host name) and without the saved states, so that an
// expectation names only the changes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "export/log_history.h"
#include "files/change_log_line.h"
#include "files/log_chain.h"

namespace tb::test {

inline std::string log_entries(std::string_view log) {
  ChainCheck chain;
  std::string out;
  while (!log.empty()) {
    const size_t end = log.find('\n');
    const std::string_view raw = log.substr(0, end);
    const std::string_view line_end = end == std::string_view::npos ? "" : "\n";
    log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
    chain.line(raw, line_end);
    LogLine l = parse_log_line(split_chained(raw).text);
    if (l.kind == LogLine::Kind::kState) continue;
    if (l.kind == LogLine::Kind::kEntry) {
      l.entry.host.clear();
      out += format_change_entry(l.entry);
    } else if (l.kind == LogLine::Kind::kClosing) {
      out += format_closing_entry(l.closing);
    } else {
      out += raw;
    }
    out += line_end;
  }
  EXPECT_EQ(chain.first_break(), 0u) << "the chain breaks";
  return out;
}

}  // namespace tb::test
