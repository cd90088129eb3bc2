/*
 * Builds one line of text that ties a month file to its digest and to the end of its change log,
 * and takes such a line apart again. statement_source collects the three parts and has them
 * formatted; parse_statement_source accepts the same layout. Both directions share the constants
 * below, so changing one makes lines printed earlier unreadable to the parser.
 */
#include "files/statement_source.h"

#include "files/change_log.h"
#include "files/log_chain.h"
#include "platform/dosfs/dos_names.h"
#include "platform/error.h"

namespace tb {
namespace {

constexpr std::string_view kBegin = "Quelle: ";
constexpr std::string_view kDigest = ", SHA-256 ";
constexpr std::string_view kChain = ", Kette ";
constexpr size_t kDigits = 64;

bool hex_digest(std::string_view s) { return s.size() == kDigits && small_hex(s); }

// The chain value of the log's last line, "" when it has none.
std::string last_chain_value(FileAccess& f, const Bytes& log_path) {
  int handle = -1;
  if (f.fs.open_read(log_path, handle) != 0) return "";
  std::string value;
  // Each line overwrites the value of the one before, so the last line handed over decides.
  take_log_lines(f, handle, size_t{128} * 1024,
                 [&](size_t, std::string_view line, std::string_view) {
                   value = std::string(split_chained(line).value);
                   return true;
                 });
  close_all_files(f);
  return value;
}

}  // namespace

std::string format_statement_source(const StatementSource& s) {
  std::string out = std::string(kBegin) + s.file + std::string(kDigest) + s.digest;
  if (!s.chain.empty()) out += std::string(kChain) + s.chain;
  return out;
}

bool parse_statement_source(std::string_view text, StatementSource& out) {
  if (!text.starts_with(kBegin)) return false;
  text.remove_prefix(kBegin.size());
  StatementSource s;
  // Parsed from the end, since the tails have fixed lengths while a file name may itself hold
  // commas or these words. The optional chain tail takes 8 + 64 = 72 bytes; once it is off, the
  // digest tail of 10 + 64 = 74 bytes must end the text.
  if (text.size() >= kChain.size() + kDigits &&
      text.substr(text.size() - kDigits - kChain.size(), kChain.size()) == kChain) {
    s.chain = std::string(text.substr(text.size() - kDigits));
    if (!hex_digest(s.chain)) return false;
    text.remove_suffix(kDigits + kChain.size());
  }
  if (text.size() < kDigest.size() + kDigits ||
      text.substr(text.size() - kDigits - kDigest.size(), kDigest.size()) != kDigest)
    return false;
  s.digest = std::string(text.substr(text.size() - kDigits));
  if (!hex_digest(s.digest)) return false;
  text.remove_suffix(kDigits + kDigest.size());
  if (text.empty()) return false;
  s.file = std::string(text);
  // Assigned only after every check, so a refused text leaves out unchanged.
  out = s;
  return true;
}

std::string statement_source(FileAccess& f, const Bytes& path) {
  Sha256Digest digest{};
  if (file_digest(f, path, digest) != 0) return "";
  StatementSource s;
  s.file = host_name_of(f, path, path.substr(dos_name_start(path)));
  s.digest = hex(digest);
  s.chain = last_chain_value(f, change_log_beside(path));
  return format_statement_source(s);
}

}  // namespace tb
