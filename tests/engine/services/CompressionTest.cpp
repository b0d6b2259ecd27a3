/*
 * Packs text with Compression and unpacks it twice, once with zlib's own uncompress and once with
 * decompress, so a format that only its own reader understands would fail. The other test feeds in
 * damaged streams and expects an empty result and one log line for each. It ends with the cap on
 * the unpacked size.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/services/Compression.h"

using namespace engine;

TEST(Compression, RoundTripInZlibFormat) {
  const std::string lorem =
      "Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, "
      "totam rem aperiam, eaque ipsa quae ab illo inventore veritatis et quasi architecto beatae vitae.";
  std::string big;
  for (int i = 0; i < 2000; ++i) big += lorem;  // inflates across many chunks
  // The length of 8 keeps the NUL and what follows it; without it the string would end after the
  // first letter.
  const std::string binary("a\0b\xff\x01 \xc3\xa9", 8);
  for (const std::string& text : {lorem, big, binary, std::string()}) {
    const auto packed = Compression::compress(text);
    ASSERT_GE(packed.size(), 2u);
    // A zlib header (deflate, 32 KiB window) that any zlib reader accepts.
    EXPECT_EQ(packed[0], 0x78);
    // The two header bytes, read as one big-endian number, must divide by 31: 0x789C is 30876, or
    // 31 * 996.
    EXPECT_EQ(((packed[0] << 8) | packed[1]) % 31, 0);
    uLongf size = static_cast<uLongf>(text.size());
    std::string viaZlib(text.size(), '\0');
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(viaZlib.data()), &size, packed.data(), packed.size()), Z_OK);
    EXPECT_EQ(viaZlib, text);
    const auto back = Compression::decompress(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
  }
  EXPECT_LT(Compression::compress(big).size(), big.size() / 50);
}

TEST(Compression, CorruptInputIsAnErrorNotACrash) {
  const auto good = Compression::compress("the quick brown fox jumps over the lazy dog, again and again and again");
  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x55;
  std::vector<std::uint8_t> badChecksum = good;
  // A zlib stream ends with its checksum, so here the packed data is intact and only the check can
  // fail.
  badChecksum.back() ^= 1;
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0);
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {0x78},
      {0x00, 0x01, 0x02, 0x03},
      std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),  // cut short
      flipped,
      badChecksum,
      trailing,
      std::vector<std::uint8_t>(5000, 0xff),
  };
  LogCapture log;
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(Compression::decompress(cases[i])) << "case " << i;
  EXPECT_EQ(log.count("Compression:"), static_cast<int>(cases.size()));

  // A small stream that would inflate past the cap is refused.
  const auto bomb = Compression::compress(std::string(1 << 20, 'x'));
  // The text is 1,048,576 bytes long. A cap of 1000 refuses it, while a cap of exactly its size
  // lets it through, so the limit is inclusive.
  EXPECT_FALSE(Compression::decompress(bomb, 1000));
  EXPECT_TRUE(Compression::decompress(bomb, 1 << 20));
}
