#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tablewright {

/// The multiplier of `text_hash`, for seeds made alike.
inline constexpr std::uint64_t text_hash_factor = 0x9E3779B97F4A7C15ULL;

/// The `size` (below 8) bytes at `data` as one word, as a copy into a word of zeros gives them.
/// On a little-endian machine the word is put together from loads of whole words, which the
/// processor forwards from the stores before them, where a copy of a varying size writes bytes.
inline std::uint64_t text_hash_tail(const char* data, std::size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    if (size >= 4) {
      std::uint32_t low = 0;
      std::uint32_t high = 0;
      std::memcpy(&low, data, 4);
      std::memcpy(&high, data + size - 4, 4);  // overlaps `low` with the same bytes
      return low | std::uint64_t{high} << ((size - 4) * 8);
    }
    if (size == 0) return 0;
    const auto byte = [data](std::size_t at) -> std::uint64_t {
      return static_cast<unsigned char>(data[at]);
    };
    return byte(0) | byte(size / 2) << (size / 2 * 8) | byte(size - 1) << ((size - 1) * 8);
  }
  std::uint64_t word = 0;
  std::memcpy(&word, data, size);
  return word;
}

/// A hash of `text` begun from `seed`: eight bytes at a time, each step mixed by a
/// multiplication, the high half folded into the low one at the end.
inline std::uint64_t text_hash(std::string_view text, std::uint64_t seed) {
  std::uint64_t hash = seed;
  while (text.size() >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data(), 8);
    hash = (hash ^ word) * text_hash_factor;
    hash ^= hash >> 29;
    text.remove_prefix(8);
  }
  hash = (hash ^ text_hash_tail(text.data(), text.size())) * text_hash_factor;
  return hash ^ (hash >> 32);
}

}  // namespace tablewright
