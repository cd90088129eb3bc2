#include "platform/dosfs/dos_names.h"

#include <algorithm>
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

std::vector<Bytes> assign_dos_names(const std::vector<std::string>& sorted_host_names,
                                    const std::map<std::string, Bytes>& earlier,
                                    const std::vector<int64_t>& born) {
  std::vector<Bytes> names(sorted_host_names.size());
  std::set<Bytes> taken;
  for (size_t k = 0; k < sorted_host_names.size(); ++k) {
    auto e = earlier.find(sorted_host_names[k]);
    if (e != earlier.end() && taken.insert(e->second).second) names[k] = e->second;
  }
  // The short names of entries that have gone are handed to no other long
  // name: a path stored with one then finds nothing instead of another entry.
  std::set<Bytes> gone;
  for (const auto& [host, dos] : earlier)
    if (!std::binary_search(sorted_host_names.begin(), sorted_host_names.end(), host))
      gone.insert(dos);
  for (size_t k = 0; k < sorted_host_names.size(); ++k) {
    if (!names[k].empty()) continue;
    std::optional<Bytes> own = dos_form_of_host_name(sorted_host_names[k]);
    if (own && taken.insert(*own).second) names[k] = *own;
  }
  // Where the numbering of a name part and extension goes on, so that a
  // directory with thousands of similar names does not try every number again.
  std::map<Bytes, int> next_number;
  std::vector<size_t> order(sorted_host_names.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  if (born.size() == order.size())
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return born[a] < born[b]; });
  for (size_t k : order) {
    if (!names[k].empty()) continue;
    ShortNameParts parts = short_name_parts(sorted_host_names[k]);
    int& n = next_number[parts.base + "." + parts.ext];
    if (n == 0) n = 1;
    while (gone.count(short_name(parts, n)) || !taken.insert(short_name(parts, n)).second) ++n;
    names[k] = short_name(parts, n++);
  }
  return names;
}

std::string host_name_of_dos_name(std::string_view dos) { return to_utf8(dos_upper(dos)); }

}  // namespace tb
