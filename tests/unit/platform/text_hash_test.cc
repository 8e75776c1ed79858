#include "platform/text_hash.h"

#include "platform/ascii_text.h"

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

// A key hashed as its small letters give it, without a copy, is the hash of that copy: every
// length up to past two words, capitals, small letters and bytes above ASCII at each place.
TEST(TextHash, AKeyHashedInSmallLettersIsTheHashOfItsCopyInThem) {
  const std::string letters = "AbZz@[`{\x80\xc3\x89_09";
  for (std::size_t size = 0; size <= 19; ++size) {
    for (std::size_t at = 0; at < letters.size(); ++at) {
      std::string key;
      for (std::size_t i = 0; i < size; ++i) key.push_back(letters[(at + i * 7) % letters.size()]);
      SCOPED_TRACE(key);
      EXPECT_EQ(key_text_hash_of(key, lower_word), key_text_hash(ascii_lower(key)));
      EXPECT_EQ(key_text_hash_of(key, [](std::uint64_t word) { return word; }),
                key_text_hash(key));
    }
  }
}

}  // namespace
}  // namespace tablewright
