/*
 * Checks SHA-256 digests against known values and the sha256sum tool, and that a text fed in
 * pieces gives the digest of the whole.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "process.h"

namespace tb {
namespace {

TEST(Sha256, DigestsOfTheStandardAndAsSha256sumWritesThem) {
  EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(sha256(std::string(1'000'000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // Bytes of every value, as a file holds them, against the tool.
  std::string bytes;
  // 7919 is odd, so the products modulo 256 run through all 256 byte values before they repeat.
  for (int i = 0; i < 100'000; ++i) bytes += static_cast<char>((i * 7919) % 256);
  test::TempDir dir;
  test::write_file(dir.path + "/bytes", bytes);
  const test::Finished tool = test::run_process({"sha256sum", dir.path + "/bytes"});
  ASSERT_EQ(tool.status, 0) << tool.err;
  // The tool prints 64 hexadecimal digits and then the file name, so only the digits are compared.
  EXPECT_EQ(tool.out.substr(0, 64), hex(sha256(bytes)));
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  const std::string text = "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n";
  // The text has 39 bytes, so the cuts fall at 0, 7 and so on to 35; the cut at 0 also covers an
  // empty first piece.
  for (size_t cut = 0; cut <= text.size(); cut += 7) {
    Sha256 h;
    h.update(text.substr(0, cut));
    const Sha256Digest part = h.digest();  // taken between the pieces, it changes nothing
    h.update(text.substr(cut));
    EXPECT_EQ(h.digest(), sha256(text)) << cut;
    EXPECT_EQ(part, sha256(text.substr(0, cut))) << cut;
    EXPECT_EQ(h.length(), text.size());
  }
}

}  // namespace
}  // namespace tb
