#include "platform/dosfs/dos_names.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>

#include "platform/cp437/utf8.h"

namespace tb {
namespace {

constexpr char kRefused[] = "\"*+,./:;<=>?[\\]|";

// One character of a host name: its code page 437 byte, or -1 when the host
// name holds a byte sequence that is no UTF-8 or a character the code page
// does not have. Advances i.
int next_host_char(std::string_view s, size_t& i) {
  char32_t u = next_utf8(s, i);
  if (u < 0x80) return static_cast<int>(u);
  int c = unicode_to_cp437(u);
  return c < 0x80 ? -1 : c;  // a symbol that is a control code in the code page is no character
}

// Splits a pattern or name part into its 8 + 3 positions as DOS compares them:
// blanks where the name is shorter, "?" from a "*" on.
std::string fcb_form(std::string_view s) {
  std::string out(11, ' ');
  size_t dot = s.find('.');
  std::string_view base = s.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
  auto fill = [&out](std::string_view part, size_t at, size_t len) {
    for (size_t k = 0; k < len && k < part.size(); ++k) {
      if (part[k] == '*') {
        for (; k < len; ++k) out[at + k] = '?';
        return;
      }
      out[at + k] = static_cast<char>(dos_upper(static_cast<uint8_t>(part[k])));
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

bool valid_83(std::string_view name, bool wildcards) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  // In a pattern, "NAME." asks for names without extension.
  if (dot != std::string_view::npos && ((ext.empty() && !wildcards) || ext.size() > 3))
    return false;
  for (std::string_view part : {base, ext})
    for (char ch : part) {
      auto c = static_cast<uint8_t>(ch);
      if (!dos_name_char(c) && !(wildcards && (c == '?' || c == '*'))) return false;
    }
  return true;
}

}  // namespace

uint8_t ascii_upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

Bytes ascii_upper(std::string_view text) {
  Bytes out(text);
  for (char& ch : out) ch = static_cast<char>(ascii_upper(static_cast<uint8_t>(ch)));
  return out;
}

size_t dos_name_start(std::string_view path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

uint8_t dos_upper(uint8_t c) {
  if (c < 0x80) return ascii_upper(c);
  switch (c) {
    case 0x87:
      return 0x80;  // c cedilla
    case 0x81:
      return 0x9A;  // u umlaut
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a umlaut
    case 0x86:
      return 0x8F;  // a ring
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o umlaut
    case 0xA4:
      return 0xA5;  // n tilde
    default:
      return c;
  }
}

Bytes dos_upper(std::string_view name) {
  Bytes out(name);
  for (char& ch : out) ch = static_cast<char>(dos_upper(static_cast<uint8_t>(ch)));
  return out;
}

bool dos_name_char(uint8_t c) {
  if (c <= 32 || c == 127) return false;
  for (const char* r = kRefused; *r; ++r)
    if (c == static_cast<uint8_t>(*r)) return false;
  return true;
}

bool valid_dos_name(std::string_view name) { return valid_83(name, false); }

Bytes dos_truncated(std::string_view name) {
  for (char ch : name)
    if (ch != '.' && !dos_name_char(static_cast<uint8_t>(ch))) return Bytes(name);
  size_t dot = name.find('.');
  if (name == "." || name == ".." ||
      (dot != std::string_view::npos && name.find('.', dot + 1) != std::string_view::npos))
    return Bytes(name);
  Bytes out(name.substr(0, std::min<size_t>(dot, 8)));
  if (dot != std::string_view::npos) out += Bytes(".") + Bytes(name.substr(dot + 1, 3));
  return out;
}

bool valid_dos_pattern(std::string_view pattern) { return valid_83(pattern, true); }

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
  std::string p = fcb_form(pattern);
  std::string n = fcb_form(name);
  for (size_t k = 0; k < 11; ++k)
    if (p[k] != '?' && p[k] != n[k]) return false;
  return true;
}

std::optional<Bytes> dos_form_of_host_name(std::string_view host) {
  Bytes out;
  for (size_t i = 0; i < host.size();) {
    int c = next_host_char(host, i);
    if (c < 0) return std::nullopt;
    out += static_cast<char>(dos_upper(static_cast<uint8_t>(c)));
  }
  if (!valid_dos_name(out)) return std::nullopt;
  return out;
}

ShortNameParts short_name_parts(std::string_view host) {
  size_t dot = host.rfind('.');
  if (dot == 0) dot = std::string_view::npos;  // a leading dot starts no extension
  auto convert = [](std::string_view part, size_t max) {
    Bytes out;
    for (size_t i = 0; i < part.size() && out.size() < max;) {
      int c = next_host_char(part, i);
      if (c == ' ' || c == '.') continue;
      out += c >= 0 && dos_name_char(static_cast<uint8_t>(c))
                 ? static_cast<char>(dos_upper(static_cast<uint8_t>(c)))
                 : '_';
    }
    return out;
  };
  ShortNameParts parts;
  parts.base = convert(host.substr(0, dot), 8);
  if (dot != std::string_view::npos) parts.ext = convert(host.substr(dot + 1), 3);
  if (parts.base.empty()) parts.base = "_";
  return parts;
}

Bytes short_name(const ShortNameParts& parts, int n) {
  Bytes tail = "~" + std::to_string(n);
  Bytes name = parts.base.substr(0, 8 - std::min<size_t>(tail.size(), 7)) + tail;
  if (!parts.ext.empty()) name += "." + parts.ext;
  return name;
}

bool NameTable::add_host(std::string_view host) {
  // Room for two DOS names of the entry behind it.
  constexpr size_t kLimit = UINT32_MAX - 2 * 12;
  if (host.size() > UINT16_MAX || text.size() + host.size() > kLimit) return false;
  Entry e;
  e.host_at = static_cast<uint32_t>(text.size());
  e.host_len = static_cast<uint16_t>(host.size());
  text += host;
  entries.push_back(e);
  return true;
}

void NameTable::set_dos(size_t k, std::string_view dos) {
  Entry& e = entries[k];
  e.dos_len = static_cast<uint8_t>(dos.size());
  if (dos == host(k)) {
    e.dos_at = e.host_at;
    return;
  }
  e.dos_at = static_cast<uint32_t>(text.size());
  text += dos;
}

size_t NameTable::find_host(std::string_view name, size_t sorted) const {
  size_t lo = 0;
  size_t hi = sorted;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (host(mid) < name)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < sorted && host(lo) == name ? lo : entries.size();
}

namespace {

// Generated short names all hold a "~": only names with one can stand in
// their way.
bool has_tilde(std::string_view name) { return name.find('~') != std::string_view::npos; }

struct Claim {
  size_t entry;
  Bytes dos;
};

}  // namespace

std::vector<size_t> give_dos_names(NameTable& table, const std::map<std::string, Bytes>& earlier,
                                   const std::function<int64_t(size_t)>& born) {
  const size_t count = table.entries.size();
  // The names taken that a short name could meet, and those that stay
  // reserved for entries that have gone: a path stored with one then finds
  // nothing instead of another entry.
  std::set<Bytes> taken;
  std::set<Bytes> gone;
  // Names still present keep what they were given, in the table's order
  // (that of the map as well).
  std::map<size_t, Bytes> kept;
  for (const auto& [host, dos] : earlier) {
    const size_t k = table.find_host(host, count);
    if (k == count)
      gone.insert(dos);
    else if (taken.insert(dos).second)
      kept.emplace(k, dos);
  }
  // Every other 8.3 host name keeps its own form, the first of those sharing
  // one (case duplicates), unless a name kept took it.
  std::vector<uint32_t> by_own;
  by_own.reserve(count);
  for (size_t k = 0; k < count; ++k)
    if (table.entries[k].dos_len > 0) by_own.push_back(static_cast<uint32_t>(k));
  auto own_before = [&](uint32_t a, uint32_t b) {
    const int c = table.dos(a).compare(table.dos(b));
    return c < 0 || (c == 0 && a < b);
  };
  if (!std::is_sorted(by_own.begin(), by_own.end(), own_before))
    std::sort(by_own.begin(), by_own.end(), own_before);
  std::vector<std::pair<int64_t, size_t>> needing;  // (born, entry)
  for (size_t i = 0; i < by_own.size();) {
    const std::string_view own = table.dos(by_own[i]);
    size_t j = i + 1;
    while (j < by_own.size() && table.dos(by_own[j]) == own) ++j;
    bool given = taken.count(Bytes(own)) > 0;
    for (size_t m = i; m < j; ++m) {
      const size_t k = by_own[m];
      if (kept.count(k)) continue;
      if (!given) {
        given = true;
        if (has_tilde(own)) taken.emplace(own);
        continue;
      }
      needing.emplace_back(j - i == 1 ? 0 : born(k), k);
    }
    i = j;
  }
  by_own = {};
  for (size_t k = 0; k < count; ++k)
    if (table.entries[k].dos_len == 0 && !kept.count(k)) needing.emplace_back(born(k), k);
  // Oldest first; born at the same time, in the table's order.
  std::sort(needing.begin(), needing.end());
  // Where the numbering of a name part and extension goes on, so that a
  // directory with thousands of similar names does not try every number again.
  std::map<Bytes, int> next_number;
  std::vector<Claim> claims;
  claims.reserve(kept.size() + needing.size());
  for (auto& [k, dos] : kept)
    if (table.entries[k].dos_len == 0 || table.dos(k) != dos) claims.push_back({k, dos});
  for (const auto& [when, k] : needing) {
    ShortNameParts parts = short_name_parts(table.host(k));
    int& n = next_number[parts.base + "." + parts.ext];
    if (n == 0) n = 1;
    while (gone.count(short_name(parts, n)) || !taken.insert(short_name(parts, n)).second) ++n;
    claims.push_back({k, short_name(parts, n++)});
  }
  std::sort(claims.begin(), claims.end(),
            [](const Claim& a, const Claim& b) { return a.entry < b.entry; });
  std::vector<size_t> changed;
  changed.reserve(claims.size());
  for (const Claim& c : claims) {
    table.set_dos(c.entry, c.dos);
    changed.push_back(c.entry);
  }
  return changed;
}

std::vector<Bytes> assign_dos_names(const std::vector<std::string>& sorted_host_names,
                                    const std::map<std::string, Bytes>& earlier,
                                    const std::vector<int64_t>& born) {
  NameTable table;
  for (const std::string& host : sorted_host_names) {
    table.add_host(host);
    if (std::optional<Bytes> own = dos_form_of_host_name(host))
      table.set_dos(table.entries.size() - 1, *own);
  }
  give_dos_names(table, earlier,
                 [&](size_t k) { return born.size() == sorted_host_names.size() ? born[k] : 0; });
  std::vector<Bytes> names;
  names.reserve(table.entries.size());
  for (size_t k = 0; k < table.entries.size(); ++k) names.emplace_back(table.dos(k));
  return names;
}

std::string host_name_of_dos_name(std::string_view dos) { return to_utf8(dos_upper(dos)); }

}  // namespace tb
