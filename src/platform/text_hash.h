#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tablewright {

/// The multiplier of `text_hash`, for seeds made alike.
inline constexpr std::uint64_t text_hash_factor = 0x9E3779B97F4A7C15ULL;

/// The `count` bytes at `data`, at most eight, as one number, the first byte lowest, as a copy
/// into a number gives them on a little-endian machine. Made from whole loads in registers:
/// bytes copied one by one into a number are stores that the processor cannot hand on to the
/// load of the whole, a wait of many cycles.
inline std::uint64_t tail_word(const char* data, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    // Two loads that may overlap, the second shifted to its place: the bytes they share are
    // the same in both.
    if (count >= 4) {
      std::uint32_t low = 0;
      std::uint32_t high = 0;
      std::memcpy(&low, data, 4);
      std::memcpy(&high, data + count - 4, 4);
      return low | std::uint64_t{high} << (8 * (count - 4));
    }
    if (count >= 2) {
      std::uint16_t low = 0;
      std::uint16_t high = 0;
      std::memcpy(&low, data, 2);
      std::memcpy(&high, data + count - 2, 2);
      return low | std::uint64_t{high} << (8 * (count - 2));
    }
    return count == 1 ? static_cast<unsigned char>(*data) : 0;
  }
  std::uint64_t word = 0;
  std::memcpy(&word, data, count);
  return word;
}

/// `text_hash` of the text that `each_word` makes of `text`, eight bytes at a time, where it
/// maps each byte on its own (and a zero byte to zero): no copy of that text is made.
template <class EachWord>
std::uint64_t text_hash_of(std::string_view text, std::uint64_t seed, const EachWord& each_word) {
  std::uint64_t hash = seed;
  while (text.size() >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data(), 8);
    hash = (hash ^ each_word(word)) * text_hash_factor;
    hash ^= hash >> 29;
    text.remove_prefix(8);
  }
  hash = (hash ^ each_word(tail_word(text.data(), text.size()))) * text_hash_factor;
  return hash ^ (hash >> 32);
}

/// The words of a text as they are, for `text_hash_of`: an object, which the hash inlines.
inline constexpr auto same_word = [](std::uint64_t word) { return word; };

/// A hash of `text` begun from `seed`: eight bytes at a time, each step mixed by a
/// multiplication, the high half folded into the low one at the end.
inline std::uint64_t text_hash(std::string_view text, std::uint64_t seed) {
  return text_hash_of(text, seed, same_word);
}

/// `key_text_hash` of the key that `each_word` makes of `text`, as `text_hash_of` takes it.
template <class EachWord>
std::uint64_t key_text_hash_of(std::string_view text, const EachWord& each_word) {
  return text_hash_of(text, text.size() * text_hash_factor, each_word);
}

/// The hash of a key, begun from its length: the one hash of a key that the filters and indexes
/// of keys each derive their own from, so that a key is hashed once for all of them.
inline std::uint64_t key_text_hash(std::string_view key) {
  return key_text_hash_of(key, same_word);
}

}  // namespace tablewright
