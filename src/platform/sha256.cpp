#include "platform/sha256.h"

#include <nettle/sha2.h>

#include <cstring>

namespace tb {
namespace {

static_assert(sizeof(sha256_ctx) <= 128 && alignof(sha256_ctx) <= 8);
static_assert(SHA256_DIGEST_SIZE == std::tuple_size_v<Sha256Digest>);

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

}  // namespace tb
