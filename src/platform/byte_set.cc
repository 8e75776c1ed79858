/*
 * Scans text for the bytes of a set in blocks of 64 characters. Three scans are written as
 * templates over the character types, functions of the matching target build them for each width,
 * and a `Scans` table holds the three of one width. The public functions take the table for the
 * widest vectors, chosen once, or one for a width asked for. Characters left after the last whole
 * block are copied into a zeroed block and the surplus bits masked off, except in the quoted scan,
 * which leaves them unread.
 */
#include "platform/byte_set.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tablewright {
namespace {

constexpr std::size_t block_size = 64;

// The scans of one width: the members among 64 characters, and the first member of a text.
struct Scans {
  // Takes no size, so 64 characters must be readable at `text`; `members_with` pads shorter texts
  // first.
  std::uint64_t (*members)(const char* text, const NibbleSet& set);
  FirstMember (*first)(const char* text, std::size_t size, const NibbleSet& set);
  // cppcheck-suppress unusedStructMember ; called by pass_quoted_blocks
  QuotedBlocks (*quoted)(const char* text, std::size_t size, const NibbleSet& set, char quote);
};

// The members among the characters that are left, fewer than a block, put behind zero bytes.
template <class Chars>
__attribute__((always_inline)) inline std::uint64_t tail_members(const char* text,
                                                                 std::size_t size,
                                                                 const NibbleSet& set) {
  // Loading straight from `text` would read past its end. The mask drops the padding, which would
  // count as members when the set holds the zero byte; for size 3 it is 0b111. `size` stays below
  // 64, since a shift by 64 is undefined.
  std::array<char, block_size> padded{};
  std::memcpy(padded.data(), text, size);
  return Chars::load(padded.data()).in(set) & ((std::uint64_t{1} << size) - 1);
}

// The first member among the `known` characters of a block at `block`, whose members `bits`
// tells, and the members after it in the block.
inline FirstMember found_in(std::size_t block, std::uint64_t bits, std::size_t known) {
  const auto first = static_cast<std::size_t>(std::countr_zero(bits));
  // With `bits` 0b10100 and 64 known, `first` is 2, `after` is 0b10 and `seen` is 61. The shift is
  // split in two because `first` may be 63, and a single shift by 64 is undefined.
  return {block + first, bits >> first >> 1, known - first - 1};
}

// Names no target of its own: inlined into `first_16`, `first_32` or `first_64`, it is built with
// the instructions of that function.
template <class Chars>
__attribute__((always_inline)) inline FirstMember first_member(const char* text,
                                                               std::size_t size,
                                                               const NibbleSet& set) {
  std::size_t at = 0;
  for (; at + block_size <= size; at += block_size) {
    const std::uint64_t bits = Chars::load(text + at).in(set);
    if (bits != 0) return found_in(at, bits, block_size);
  }
  // An empty text ends here too, with its size 0 as the place.
  if (at == size) return {size, 0, 0};
  const std::uint64_t bits = tail_members<Chars>(text + at, size - at, set);
  return bits != 0 ? found_in(at, bits, size - at) : FirstMember{size, 0, 0};
}

// Bit i set where an odd number of the bits up to i are.
constexpr std::uint64_t prefix_parity(std::uint64_t bits) {
  // Each round doubles the reach of the bits folded in. Quotes at 1 and 4 (0b10010) give 0b01110:
  // the opening quote counts as inside, the closing one does not.
  for (unsigned shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
  return bits;
}

// Carries from block to block whether a name is open, where it began and whether the last
// character closed one. A text shorter than a block gives npos with `passed` 0.
template <class Chars>
__attribute__((always_inline)) inline QuotedBlocks quoted_blocks(const char* text,
                                                                 std::size_t size,
                                                                 const NibbleSet& set,
                                                                 char quote) {
  std::size_t passed = 0;     // the blocks before it hold no member but inside names
  std::size_t name_open = 0;  // where the name that is open at `passed` begins
  bool in_name = false;
  bool closed_last = false;  // the block before ended with a closing quote
  for (; size - passed >= block_size; passed += block_size) {
    const Chars chars = Chars::load(text + passed);
    // Since the set holds the quote, a block without stops has no quote either, and `in_name`
    // stays as it was.
    const std::uint64_t stops = chars.in(set);
    if (stops == 0) {  // plain text, or all inside the name that is open
      closed_last = false;
      continue;
    }
    const std::uint64_t quotes = chars.equal(quote);
    if (quotes == 0 && !in_name) {  // the common block: a stop and no name
      return {passed + static_cast<std::size_t>(std::countr_zero(stops)), passed};
    }
    std::uint64_t inside = prefix_parity(quotes);  // the opening quote and what follows it
    // The parity counts from the start of this block, so a name open from before turns its meaning
    // round.
    if (in_name) inside = ~inside;
    if (const std::uint64_t others = stops & ~quotes & ~inside; others != 0) {
      return {passed + static_cast<std::size_t>(std::countr_zero(others)), passed};
    }
    // A quote right behind a closing one doubles it: the name it seems to open goes on.
    const std::uint64_t closings = quotes & ~inside;
    // In `"a""b"` the quotes stand at 0, 2, 3 and 5. Those at 2 and 5 close; the one at 3 comes
    // right behind 2 and is taken out, so only 0 opens a name. `closed_last` does the same for a
    // quote at bit 0.
    const std::uint64_t openings = quotes & inside & ~(closings << 1 | (closed_last ? 1U : 0U));
    if (openings != 0) {
      // The highest bit is the last opening in the block; names opened before it have ended.
      name_open = passed + static_cast<std::size_t>(63 - std::countl_zero(openings));
    }
    in_name = (inside >> 63) != 0;
    closed_last = (closings >> 63) != 0;
  }
  // Closing a name does not reset `name_open`, so it still holds the start of one that closed on
  // the last character passed.
  return {std::string_view::npos, in_name || closed_last ? name_open : passed};
}

std::uint64_t members_16(const char* text, const NibbleSet& set) {
  return Chars16::load(text).in(set);
}
FirstMember first_16(const char* text, std::size_t size, const NibbleSet& set) {
  return first_member<Chars16>(text, size, set);
}
QuotedBlocks quoted_16(const char* text, std::size_t size, const NibbleSet& set, char quote) {
  return quoted_blocks<Chars16>(text, size, set, quote);
}

#if defined(__x86_64__)
// `flatten` pulls the template and the calls below it into this function, so that they are built
// for its target. It may run only on a machine with AVX2, which `scans_of` sees to.
__attribute__((target("avx2"), flatten)) std::uint64_t members_32(const char* text,
                                                         const NibbleSet& set) {
  return Chars32::load(text).in(set);
}
__attribute__((target("avx2"), flatten)) FirstMember first_32(const char* text, std::size_t size,
                                                     const NibbleSet& set) {
  return first_member<Chars32>(text, size, set);
}
__attribute__((target("avx2"), flatten)) QuotedBlocks quoted_32(const char* text,
                                                       std::size_t size,
                                                       const NibbleSet& set, char quote) {
  return quoted_blocks<Chars32>(text, size, set, quote);
}
__attribute__((target("avx512f,avx512bw"), flatten)) std::uint64_t members_64(const char* text,
                                                                     const NibbleSet& set) {
  return Chars64::load(text).in(set);
}
__attribute__((target("avx512f,avx512bw"), flatten)) FirstMember first_64(const char* text,
                                                                 std::size_t size,
                                                                 const NibbleSet& set) {
  return first_member<Chars64>(text, size, set);
}
__attribute__((target("avx512f,avx512bw"), flatten)) QuotedBlocks quoted_64(
    const char* text, std::size_t size, const NibbleSet& set, char quote) {
  return quoted_blocks<Chars64>(text, size, set, quote);
}
#endif

Scans scans_of(VectorWidth wanted) {
#if defined(__x86_64__)
  // Relies on `VectorWidth` listing the widths from narrow to wide: asking for 64 bytes on a
  // machine with 32 gives the scans of 32.
  const VectorWidth width = std::min(wanted, widest_vectors());
  if (width == VectorWidth::bytes_64) return {members_64, first_64, quoted_64};
  if (width == VectorWidth::bytes_32) return {members_32, first_32, quoted_32};
#else
  static_cast<void>(wanted);
#endif
  return {members_16, first_16, quoted_16};
}

const Scans& widest_scans() {
  // Filled at the first call, so that later scans do not ask for the width again.
  static const Scans scans = scans_of(widest_vectors());
  return scans;
}

FirstMember first_with(std::string_view text, const ByteSet& set, const Scans& scans) {
  // `memchr` tells nothing of the characters after its find, so `seen` is 0 here even when more
  // members follow; an `after` of 0 then does not mean that there are none.
  if (const int only = set.only(); only >= 0) {
    const void* found = std::memchr(text.data(), only, text.size());
    if (found == nullptr) return {text.size(), 0, 0};
    return {static_cast<std::size_t>(static_cast<const char*>(found) - text.data()), 0, 0};
  }
  return scans.first(text.data(), text.size(), set.nibbles());
}

std::uint64_t members_with(std::string_view text, const ByteSet& set, const Scans& scans) {
  if (text.size() >= block_size) return scans.members(text.data(), set.nibbles());
  std::array<char, block_size> padded{};
  std::memcpy(padded.data(), text.data(), text.size());
  // The mask keeps the padding out of the result; an empty text gives 0.
  return scans.members(padded.data(), set.nibbles()) & ((std::uint64_t{1} << text.size()) - 1);
}

}  // namespace

void ByteSet::add(unsigned char c) {
  // A byte added twice must count once, or `only` would answer -1 for a set made from "aa".
  if (member_[c]) return;
  member_[c] = true;
  nibbles_.add(c);
  if (count_++ == 0) first_ = c;
}

ByteSet ByteSet::complement() const {
  ByteSet set;
  // An `int`, because an `unsigned char` would wrap from 255 to 0 and never end the loop.
  for (int c = 0; c < 256; ++c) {
    if (!member_[static_cast<unsigned char>(c)]) set.add(static_cast<unsigned char>(c));
  }
  return set;
}

ByteSet byte_set(std::string_view bytes) {
  ByteSet set;
  for (const char c : bytes) set.add(static_cast<unsigned char>(c));
  return set;
}

FirstMember first_member_in(std::string_view text, const ByteSet& set) {
  return first_with(text, set, widest_scans());
}

std::size_t first_in(std::string_view text, const ByteSet& set) {
  return first_with(text, set, widest_scans()).at;
}

std::uint64_t members(std::string_view text, const ByteSet& set) {
  return members_with(text, set, widest_scans());
}

// Picks the table anew at each call; a set of one byte goes to `memchr` whatever the width.
std::size_t first_in(std::string_view text, const ByteSet& set, VectorWidth width) {
  return first_with(text, set, scans_of(width)).at;
}

FirstMember first_member_in(std::string_view text, const ByteSet& set, VectorWidth width) {
  return first_with(text, set, scans_of(width));
}

std::uint64_t members(std::string_view text, const ByteSet& set, VectorWidth width) {
  return members_with(text, set, scans_of(width));
}

QuotedBlocks pass_quoted_blocks(std::string_view text, const ByteSet& set, char quote) {
  // There is no `memchr` path here: a set of the quote alone goes through the blocks too.
  return widest_scans().quoted(text.data(), text.size(), set.nibbles(), quote);
}

QuotedBlocks pass_quoted_blocks(std::string_view text, const ByteSet& set, char quote,
                                VectorWidth width) {
  return scans_of(width).quoted(text.data(), text.size(), set.nibbles(), quote);
}

}  // namespace tablewright
