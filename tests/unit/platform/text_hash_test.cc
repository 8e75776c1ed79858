// The hash of a text reads its last bytes as one word put together from whole loads; the word
// must be the one that a copy of those bytes into a word of zeros gives, for every length, so
// that a text hashes alike however it is read.

#include "platform/text_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace tablewright {
namespace {

TEST(TextHash, TheLastBytesMakeTheWordACopyMakes) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(8, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    for (std::size_t size = 0; size < 8; ++size) {
      std::uint64_t copied = 0;
      std::memcpy(&copied, bytes.data(), size);
      ASSERT_EQ(text_hash_tail(bytes.data(), size), copied) << size;
    }
  }
}

}  // namespace
}  // namespace tablewright
