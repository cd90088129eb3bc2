#pragma once
// SHA-256 (nettle's) of bytes: the digest that tells whether two contents
// are the very same bytes, taken at once or piece by piece as a file is read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest of everything given so far; more may follow.
  Sha256Digest digest() const;
  // How many bytes were given.
  uint64_t length() const { return length_; }

 private:
  // nettle's struct sha256_ctx, kept here so that its header stays in the
  // source file.
  alignas(8) std::array<unsigned char, 128> ctx_{};
  uint64_t length_ = 0;
};

Sha256Digest sha256(std::string_view bytes);

// The digest as 64 small hexadecimal digits, as sha256sum writes it.
std::string hex(const Sha256Digest& digest);
// Whether the text holds only the digits hex writes (0 to 9, a to f).
bool small_hex(std::string_view text);
// The digest that hex writes as digits; false for any other text.
bool digest_of_hex(std::string_view digits, Sha256Digest& out);

}  // namespace tb
