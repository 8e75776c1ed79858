#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace tablewright {

/// A record of the words met so far, of fixed size whatever their number: it may say that a word
/// was met when it was not, but never that a word was not met when it was. A word is known by
/// its length and its last eight characters (all of them when it is shorter).
class WordFilter {
 public:
  /// The last `count` (at most 8) of the eight bytes `bytes`, as the key of a word takes them.
  static std::uint64_t last_bytes(std::uint64_t bytes, std::size_t count) {
    return bytes & kept_bytes[count < 8 ? count : 8];
  }

  /// The key of a word of `size` characters whose last characters, read as eight bytes, are
  /// `tail` as `last_bytes` leaves them. Its high bits are the best mixed.
  static std::uint64_t key(std::uint64_t tail, std::size_t size) {
    return (tail ^ static_cast<std::uint64_t>(size)) * 0xD6E8FEB86659FD93;
  }

  /// The key of `word`.
  static std::uint64_t key(std::string_view word) {
    std::uint64_t tail = 0;
    if (word.size() >= 8) {
      std::memcpy(&tail, word.data() + word.size() - 8, sizeof tail);
    } else if (word.size() >= 4 && std::endian::native == std::endian::little) {
      // Two loads of four that overlap put the characters where the eight would.
      std::uint32_t head = 0;
      std::uint32_t end = 0;
      std::memcpy(&head, word.data(), sizeof head);
      std::memcpy(&end, word.data() + word.size() - 4, sizeof end);
      tail = (std::uint64_t{end} << 32) | (std::uint64_t{head} << (8 * (8 - word.size())));
    } else {
      // Byte by byte: a copy of a few bytes would call the library.
      char bytes[8] = {};
      for (std::size_t at = 0; at < word.size(); ++at) bytes[8 - word.size() + at] = word[at];
      std::memcpy(&tail, bytes, sizeof tail);
    }
    return key(tail, word.size());
  }

  /// Forgets every word; the first call makes the room for them.
  void clear();
  /// Notes the word whose key is `key`.
  void add(std::uint64_t key) { slots_[key >> slot_shift] |= bits_of(key); }
  void add(std::string_view word) { add(key(word)); }
  /// Tells the processor that the word of key `key` will be looked at soon.
  void prefetch(std::uint64_t key) const {
    if (slots_) __builtin_prefetch(&slots_[key >> slot_shift], 0);
  }
  /// False only when no word of key `key` was noted since `clear`.
  [[nodiscard]] bool may_hold(std::uint64_t key) const {
    if (!slots_) return true;
    const std::uint64_t bits = bits_of(key);
    return (slots_[key >> slot_shift] & bits) == bits;
  }
  [[nodiscard]] bool may_hold(std::string_view word) const { return may_hold(key(word)); }

 private:
  // The masks that keep the last 0 to 8 bytes of eight read from a text: the last ones are the
  // high ones on a little-endian machine.
  static constexpr std::array<std::uint64_t, 9> kept_bytes = [] {
    std::array<std::uint64_t, 9> masks{};
    for (std::size_t kept = 1; kept <= 8; ++kept) {
      const unsigned dropped = 8 * (8 - static_cast<unsigned>(kept));
      masks[kept] = std::endian::native == std::endian::little ? ~std::uint64_t{0} << dropped
                                                               : ~std::uint64_t{0} >> dropped;
    }
    return masks;
  }();

  // 1 MiB: a few hundred thousand different words leave nearly every name it is asked about
  // recognised as new; three million still leave most of them.
  static constexpr unsigned slot_bits = 17;
  static constexpr unsigned slot_shift = 64 - slot_bits;

  // Two bits of the slot, from the bits of the key below those that chose the slot.
  static std::uint64_t bits_of(std::uint64_t key) {
    return (std::uint64_t{1} << ((key >> (slot_shift - 6)) & 63)) |
           (std::uint64_t{1} << ((key >> (slot_shift - 12)) & 63));
  }

  std::unique_ptr<std::uint64_t[]> slots_;
};

}  // namespace tablewright
