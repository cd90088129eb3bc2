#pragma once
// DOS file names: what DOS accepts as an 8.3 name, the short names NAME~N.EXT
// that host names without an 8.3 form are shown under, and wildcard matching.
// All DOS names are code page 437 bytes; host names are UTF-8 (or raw bytes).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb {

// Where the name of a DOS path starts: after its last "\" or ":" ("C:\KASSE\"
// and "A:" are the folder parts of "C:\KASSE\MAI.TRM" and "A:MAI.TRM").
size_t dos_name_start(std::string_view path);

// Capitals as DOS makes them in file names: a-z and the code page 437
// letters that have a capital in the code page (a umlaut, o umlaut, u umlaut,
// e acute, ...).
uint8_t dos_upper(uint8_t c);
Bytes dos_upper(std::string_view name);
// Capitals of a-z alone, every other byte as it is (an umlaut stays small):
// the capitals of the directory texts and file types of the file dialog.
uint8_t ascii_upper(uint8_t c);
Bytes ascii_upper(std::string_view text);

// A byte that may stand in a DOS name (before capitals are made): no control
// code, no blank, no DEL, none of " * + , . / : ; < = > ? [ \ ] |.
bool dos_name_char(uint8_t c);

// A valid 8.3 name: 1 to 8 name characters, optionally a dot and 1 to 3 more.
// Small letters count as their capitals.
bool valid_dos_name(std::string_view name);
// A name part as DOS takes it: the name cut to 8 characters and the extension
// to 3 ("SEPTEMBER.TRMX" is "SEPTEMBE.TRM"); a part with more than one dot,
// "." and ".." and a part with a character DOS refuses stay as they are.
Bytes dos_truncated(std::string_view name);

// A search pattern: like an 8.3 name, but "?" stands for one character and
// "*" for the rest of the name part or the extension ("*.*", "*.TRM", "*.").
bool valid_dos_pattern(std::string_view pattern);

// DOS wildcard match of a name against a pattern, without regard to case.
// "*.*" matches every name (also one without extension), "*." only names
// without extension, "?" also matches a missing character at the end.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// The DOS name of a host name that is itself an 8.3 name, in capitals
// ("Jan91.trm" is "JAN91.TRM", "März.trm" is "M\x8eRZ.TRM"); nullopt for a
// name that needs a short name.
std::optional<Bytes> dos_form_of_host_name(std::string_view host);

// Name and extension part from which a short name is built: capitals, blanks
// and the dots of the name part dropped, characters DOS refuses (and those
// code page 437 does not have) as "_", the extension cut to 3 characters.
struct ShortNameParts {
  Bytes base;
  Bytes ext;
};
ShortNameParts short_name_parts(std::string_view host);
// NAME~N.EXT with the name part cut so that the whole stays within 8.
Bytes short_name(const ShortNameParts& parts, int n);

// The names of one directory in one buffer: each entry's host name and its
// DOS name as places in it, the DOS name sharing the host name's bytes where
// it is the same, so that a folder of many thousand entries costs a few bytes
// an entry beyond its names.
struct NameTable {
  struct Entry {
    uint32_t host_at = 0;
    uint32_t dos_at = 0;
    uint16_t host_len = 0;
    uint8_t dos_len = 0;  // 0: no DOS name (yet)
  };
  std::string text;
  std::vector<Entry> entries;

  std::string_view host(size_t k) const {
    return {text.data() + entries[k].host_at, entries[k].host_len};
  }
  std::string_view dos(size_t k) const {
    return {text.data() + entries[k].dos_at, entries[k].dos_len};
  }
  // A new entry without DOS name; false (and nothing added) for a name too
  // long for a host name, or when the buffer would outgrow its places.
  bool add_host(std::string_view host);
  // The DOS name of entry k (at most 12 bytes), at most twice per entry.
  void set_dos(size_t k, std::string_view dos);
  // The entry of a host name, among the first `sorted` entries (those in
  // ascending byte order); size() where there is none.
  size_t find_host(std::string_view host, size_t sorted) const;
};

// DOS names for the entries of a table whose host names stand in ascending
// byte order, each with its own 8.3 form (dos_form_of_host_name) as DOS name
// where it has one. A host name that is an 8.3 name keeps its own form
// unless an earlier one already took it (case duplicates); every other name
// gets the lowest free NAME~N.EXT, handed out in the table's order, so the
// names stay the same while the directory does.
// earlier: the short names this directory's long host names were given
// before; a name still present keeps its short name, so a new long name that
// sorts before it can never make an old short name lead to another entry, and
// the short name of a name that has gone is given to no other long name.
// born(k): when entry k came into being, asked for the entries that need a
// short name and have no 8.3 form of their own or share it (0 for the
// others): numbers go out oldest first, so a name made later never takes
// the number of an older entry in the next run either.
// Returns the entries whose DOS name is not their own form, in order.
std::vector<size_t> give_dos_names(NameTable& table, const std::map<std::string, Bytes>& earlier,
                                   const std::function<int64_t(size_t)>& born);

// The same for a list of host names in ascending byte order (the result is
// parallel to the input); born parallel to the names, or empty when not known.
std::vector<Bytes> assign_dos_names(const std::vector<std::string>& sorted_host_names,
                                    const std::map<std::string, Bytes>& earlier = {},
                                    const std::vector<int64_t>& born = {});

// The host name a new file with this DOS name gets: the capitals as UTF-8.
std::string host_name_of_dos_name(std::string_view dos);

}  // namespace tb
