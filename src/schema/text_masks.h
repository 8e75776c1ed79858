#pragma once

#include "platform/char_vectors.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tablewright {

/// What the word reader needs to know of each character that the text reader holds, made for
/// all of them at once, 64 characters to a block: bit i of a block's mask stands for character
/// 64 * block + i. Characters past the end of the text are in no mask. Making them for a part of
/// the file takes one tight pass; a reader then looks at any 64 characters from any place by
/// shifting two blocks together.
class TextMasks {
 public:
  /// How many characters the machine compares at once while it makes the masks.
  using Vectors = VectorWidth;

  /// Masks made `vectors` characters at a time, or as many as the machine can when fewer.
  explicit TextMasks(Vectors vectors = widest_vectors());

  /// The masks of one block, a cache line.
  struct alignas(64) Block {
    std::uint64_t word = 0;  ///< word characters
    std::uint64_t white_space = 0;
    /// The last characters of words that go unnoted: "," ";" and ")", which leave any word
    /// ending in them so, and the T of NOT
    std::uint64_t unnoted = 0;
    /// Where the first `pair_size` characters of the pair stand, one after the other; the last
    /// character of the text counts when it is the first of the pair, as what follows is unknown.
    std::uint64_t paired = 0;
    std::uint64_t line_feed = 0;
    std::uint64_t comment_end = 0;  ///< stars with a slash right after them
    /// Where plain text stops: neither word character nor white space, or the pair.
    std::uint64_t stop = 0;
  };

  /// Makes the masks for the `size` characters at `text`, read at `fill`, with the pair given,
  /// unless they are made for those already.
  void cover(const char* text, std::size_t size, std::uint64_t fill,
             const std::array<char, 2>& pair, std::size_t pair_size) {
    const unsigned pair_key = pair_key_of(pair, pair_size);
    if (text == text_ && size == size_ && fill == fill_ && pair_key == pair_key_) return;
    make(text, size, fill, pair, pair_size);
  }

  /// The word characters and the white space of the 64 characters from `offset` on, as one
  /// block (the other masks empty); `offset` is at most the text's size.
  [[nodiscard]] Block words_window(std::size_t offset) const {
    const Block* const at = blocks_.data() + offset / 64;
    const auto shift = static_cast<unsigned>(offset % 64);
    Block block;
    block.word = at[0].word;
    block.white_space = at[0].white_space;
    if (shift != 0) {
      block.word = (block.word >> shift) | (at[1].word << (64 - shift));
      block.white_space = (block.white_space >> shift) | (at[1].white_space << (64 - shift));
    }
    return block;
  }

  /// The first stop at `offset` or after it; the text's size when there is none.
  [[nodiscard]] std::size_t next_stop(std::size_t offset) const {
    return next_of(&Block::stop, offset);
  }
  /// The first line feed at `offset` or after it; the text's size when there is none.
  [[nodiscard]] std::size_t next_line_feed(std::size_t offset) const {
    return next_of(&Block::line_feed, offset);
  }
  /// The first star at `offset` or after it that a slash follows; the text's size when none.
  [[nodiscard]] std::size_t next_comment_end(std::size_t offset) const {
    return next_of(&Block::comment_end, offset);
  }

  /// Where the text that the masks are made for begins.
  [[nodiscard]] const char* text() const { return text_; }

  /// The blocks, one more than the text needs: the last ones are empty.
  [[nodiscard]] const Block* blocks() const { return blocks_.data(); }

 private:
  static unsigned pair_key_of(const std::array<char, 2>& pair, std::size_t pair_size) {
    const auto first = static_cast<unsigned char>(pair[0]);
    const auto second = static_cast<unsigned char>(pair[1]);
    if (pair_size == 0) return 0;
    if (pair_size == 1) return 0x10000U | first;
    return 0x20000U | (static_cast<unsigned>(first) << 8) | second;
  }

  [[nodiscard]] std::size_t next_of(std::uint64_t Block::*mask, std::size_t offset) const {
    std::size_t block = offset / 64;
    std::uint64_t bits = (blocks_[block].*mask) >> (offset % 64) << (offset % 64);
    while (bits == 0) {
      if (++block >= blocks_.size()) return size_;
      bits = blocks_[block].*mask;
    }
    const std::size_t found = block * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return found < size_ ? found : size_;
  }

  void make(const char* text, std::size_t size, std::uint64_t fill,
            const std::array<char, 2>& pair, std::size_t pair_size);

  const char* text_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t fill_ = 0;
  unsigned pair_key_ = ~0U;  // none is made yet
  Vectors vectors_;
  std::vector<Block> blocks_;
};

}  // namespace tablewright
