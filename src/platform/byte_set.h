#pragma once

#include "platform/char_vectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tablewright {

/// A set of bytes, for scanning up to the first byte that belongs to it, 64 characters at a
/// time with the widest vectors of the machine.
class ByteSet {
 public:
  /// Whether `c` belongs to the set.
  [[nodiscard]] bool operator[](unsigned char c) const { return member_[c]; }
  /// Puts `c` into the set.
  void add(unsigned char c);
  /// The set of every byte that is not in this one.
  [[nodiscard]] ByteSet complement() const;
  /// The only member, when there is exactly one; else -1.
  [[nodiscard]] int only() const { return count_ == 1 ? first_ : -1; }
  /// The set as the vectors look it up.
  [[nodiscard]] const NibbleSet& nibbles() const { return nibbles_; }

 private:
  std::array<bool, 256> member_{};
  NibbleSet nibbles_;
  std::size_t count_ = 0;
  int first_ = -1;
};

/// Makes the set of the bytes in `bytes`.
ByteSet byte_set(std::string_view bytes);

/// Where the first byte of a set stands in a text, and the members that the scan saw after it.
struct FirstMember {
  std::size_t at = 0;       ///< the first member's place; the text's size when there is none
  std::uint64_t after = 0;  ///< bit i: character at + 1 + i is a member, for i below `seen`
  std::size_t seen = 0;     ///< how many characters after the first member `after` tells of
};

/// The first byte of `set` in `text`, with what the scan saw after it.
FirstMember first_member_in(std::string_view text, const ByteSet& set);

/// Where the first byte of `set` stands in `text`; its size when none does.
std::size_t first_in(std::string_view text, const ByteSet& set);

/// The members of `set` among the first 64 characters of `text` (all of them when fewer): bit i
/// stands for character i.
std::uint64_t members(std::string_view text, const ByteSet& set);

/// How far a pass over whole blocks of 64 characters went where every member of a set stands
/// inside a name enclosed by one quote character (a doubled quote reads as a name closed and
/// another opened, so that a character is inside a name when an odd number of quotes stand at or
/// before it).
struct QuotedBlocks {
  /// The first member outside the names; npos when the blocks passed hold none.
  std::size_t stop = std::string_view::npos;
  /// With no stop: where the pass ends, before a name still open or one closed at the end of
  /// the blocks (which a quote after them may double), else behind the last whole block.
  std::size_t passed = 0;
};

/// The blocks of `text` passed from its start, `text` beginning outside any name; `set` holds
/// `quote`.
QuotedBlocks pass_quoted_blocks(std::string_view text, const ByteSet& set, char quote);

/// As `first_in`, `first_member_in` and `members`, with the vectors of `width` where the machine
/// has them.
std::size_t first_in(std::string_view text, const ByteSet& set, VectorWidth width);
FirstMember first_member_in(std::string_view text, const ByteSet& set, VectorWidth width);
std::uint64_t members(std::string_view text, const ByteSet& set, VectorWidth width);
QuotedBlocks pass_quoted_blocks(std::string_view text, const ByteSet& set, char quote,
                                VectorWidth width);

}  // namespace tablewright
