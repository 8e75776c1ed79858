#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tablewright {

/// The multiplier of `text_hash`, for seeds made alike.
inline constexpr std::uint64_t text_hash_factor = 0x9E3779B97F4A7C15ULL;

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
  std::uint64_t word = 0;
  std::memcpy(&word, text.data(), text.size());
  hash = (hash ^ word) * text_hash_factor;
  return hash ^ (hash >> 32);
}

}  // namespace tablewright
