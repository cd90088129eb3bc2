#include "platform/sha256.h"

#include <nettle/sha2.h>

#include <cstring>

namespace tb {
namespace {

static_assert(sizeof(sha256_ctx) <= 128 && alignof(sha256_ctx) <= 8);
static_assert(SHA256_DIGEST_SIZE == std::tuple_size_v<Sha256Digest>);

// The value of each small hexadecimal digit, -1 for every other byte. A log
// holds two of them in most lines: the table and no branch in the loops
// below keep looking at them cheap.
constexpr std::array<int8_t, 256> kSmallHex = [] {
  std::array<int8_t, 256> t{};
  t.fill(-1);
  for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
  return t;
}();

int8_t small_hex_value(char c) { return kSmallHex[static_cast<uint8_t>(c)]; }

}  // namespace

Sha256::Sha256() { sha256_init(reinterpret_cast<sha256_ctx*>(ctx_.data())); }

void Sha256::update(std::string_view bytes) {
  sha256_update(reinterpret_cast<sha256_ctx*>(ctx_.data()), bytes.size(),
                reinterpret_cast<const uint8_t*>(bytes.data()));
  length_ += bytes.size();
}

Sha256Digest Sha256::digest() const {
  // nettle's digest starts the context anew: a copy takes it.
  sha256_ctx copy;
  std::memcpy(&copy, ctx_.data(), sizeof copy);
  Sha256Digest out{};
  sha256_digest(&copy, out.size(), out.data());
  return out;
}

Sha256Digest sha256(std::string_view bytes) {
  Sha256 h;
  h.update(bytes);
  return h.digest();
}

std::string hex(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * digest.size());
  for (uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

bool small_hex(std::string_view text) {
  int8_t all = 0;  // negative once a byte is no digit
  for (char c : text) all = static_cast<int8_t>(all | small_hex_value(c));
  return all >= 0;
}

bool digest_of_hex(std::string_view digits, Sha256Digest& out) {
  if (digits.size() != 2 * out.size()) return false;
  Sha256Digest d{};
  int8_t all = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    const int8_t high = small_hex_value(digits[2 * i]);
    const int8_t low = small_hex_value(digits[2 * i + 1]);
    all = static_cast<int8_t>(all | high | low);
    d[i] = static_cast<uint8_t>(high << 4 | (low & 15));
  }
  if (all < 0) return false;
  out = d;
  return true;
}

}  // namespace tb
