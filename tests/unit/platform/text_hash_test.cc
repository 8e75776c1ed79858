#include "platform/text_hash.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace tablewright {
namespace {

// The last few bytes of a text, taken by loads that overlap, are the number that a copy of
// them gives: every count, bytes above ASCII included, at every offset of a buffer.
TEST(TextHash, TailWordIsTheBytesCopiedIntoANumber) {
  const std::string bytes = "\x01\x80\xff" "abcdefghij\x7f\xc3\xa9";
  for (std::size_t start = 0; start + 8 <= bytes.size(); ++start) {
    for (std::size_t count = 0; count <= 8; ++count) {
      SCOPED_TRACE(std::to_string(start) + " " + std::to_string(count));
      std::uint64_t expected = 0;
      for (std::size_t at = 0; at < count; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[start + at]);
        if constexpr (std::endian::native == std::endian::little) {
          expected |= std::uint64_t{byte} << (8 * at);
        } else {
          expected |= std::uint64_t{byte} << (8 * (7 - at));
        }
      }
      EXPECT_EQ(tail_word(bytes.data() + start, count), expected);
    }
  }
}

}  // namespace
}  // namespace tablewright
