#include "schema/text_masks.h"


#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tablewright {
namespace {

constexpr std::size_t block_size = 64;
constexpr std::uint64_t all_bits = ~std::uint64_t{0};

// A block's masks as the characters give them, before what spans two blocks is put together.
struct RawBlock {
  std::uint64_t word = 0;
  std::uint64_t white_space = 0;
  std::uint64_t unnoted = 0;
  std::uint64_t first = 0;  // the pair's first character
  std::uint64_t second = 0;
  std::uint64_t line_feed = 0;
  std::uint64_t star = 0;
  std::uint64_t slash = 0;
  // The letters of NOT, in either case.
  std::uint64_t letter_n = 0;
  std::uint64_t letter_o = 0;
  std::uint64_t letter_t = 0;
};

// The pair and what it leaves out. (cppcheck does not follow the classification's template to
// where the two characters are read.) Handed on by value: through a reference, any store of a
// block's masks might change it, and it was read again through the reference for every block.
struct PairBytes {
  // cppcheck-suppress unusedStructMember
  signed char first;
  // cppcheck-suppress unusedStructMember
  signed char second;
  bool any;  // there is a pair
  bool two;  // of two characters
};

// Puts the masks of block `index` in place and finishes those of the block before, which
// needed to know how this one begins: a pair or a "*/" may span the two.
__attribute__((always_inline)) inline void put(TextMasks::Block* blocks, std::size_t index,
                                               const RawBlock& raw, RawBlock& before,
                                               PairBytes pair) {
  TextMasks::Block& block = blocks[index];
  block.word = raw.word;
  block.white_space = raw.white_space;
  block.unnoted = raw.unnoted;
  block.line_feed = raw.line_feed;
  // The T of a NOT that white space comes before: the word NOT, which is reserved, so no table
  // that is listed has its name. Its end is where white space comes after it.
  block.unnoted |= raw.letter_t & ((raw.letter_o << 1) | (before.letter_o >> 63)) &
                   ((raw.letter_n << 2) | (before.letter_n >> 62)) &
                   ((raw.white_space << 3) | (before.white_space >> 61));
  if (index > 0) {
    TextMasks::Block& last = blocks[index - 1];
    const std::uint64_t seconds = pair.two ? (before.second >> 1) | (raw.second << 63) : all_bits;
    last.paired = pair.any ? before.first & seconds : 0;
    last.comment_end = before.star & ((before.slash >> 1) | (raw.slash << 63));
    last.stop = ~(last.word | last.white_space) | last.paired;
  }
  before = raw;
}

// The block past the text: what follows the text is not known, so its last character counts
// as the first of a pair, and a star there closes no comment.
void put_end(TextMasks::Block* blocks, std::size_t index, RawBlock& before,
             PairBytes pair) {
  RawBlock past;
  past.second = all_bits;
  put(blocks, index, past, before, pair);
  blocks[index].paired = 0;
  blocks[index].comment_end = 0;
  blocks[index].stop = ~std::uint64_t{0};
}

// Copies the last characters, fewer than a block, behind zero bytes; returns which are real.
std::uint64_t pad(const char* text, std::size_t left, std::array<char, block_size>& padded) {
  padded.fill(0);
  std::memcpy(padded.data(), text, left);
  return (std::uint64_t{1} << left) - 1;
}

// Leaves only the characters that `kept` marks in the masks of a padded block.
void keep_only(RawBlock& raw, std::uint64_t kept) {
  raw.word &= kept;
  raw.white_space &= kept;
  raw.unnoted &= kept;
  raw.first &= kept;
  raw.second = (raw.second & kept) | ~kept;
  raw.line_feed &= kept;
  raw.star &= kept;
  raw.slash &= kept;
  raw.letter_n &= kept;
  raw.letter_o &= kept;
  raw.letter_t &= kept;
}

// The masks of the 64 characters at `characters`, compared with the vectors of `Chars`.
template <class Chars>
__attribute__((always_inline)) inline RawBlock classify(const char* characters,
                                                        PairBytes pair) {
  const Chars chars = Chars::load(characters);
  RawBlock raw;
  raw.slash = chars.equal('/');
  // Word characters are above the space and below 0x7F, but for the dash and the slash; as
  // signed bytes, 0x80 to 0xFF are below zero.
  raw.word = chars.above(' ') & ~chars.above(0x7E) & ~chars.equal('-') & ~raw.slash;
  raw.white_space = chars.equal(' ') | (chars.above('\t' - 1) & ~chars.above('\r'));
  raw.unnoted = chars.equal(',') | chars.equal(';') | chars.equal(')');
  raw.first = chars.equal(static_cast<char>(pair.first));
  raw.second = chars.equal(static_cast<char>(pair.second));
  raw.line_feed = chars.equal('\n');
  raw.star = chars.equal('*');
  const Chars folded = chars.with_bits(0x20);
  raw.letter_n = folded.equal('n');
  raw.letter_o = folded.equal('o');
  raw.letter_t = folded.equal('t');
  return raw;
}

// The masks of every block of the text, each block's characters classified with the vectors
// of `Chars`; the last characters, fewer than a block, behind zero bytes. It is inlined where
// it is used, and calls `classify` directly, so that both are compiled for the vectors of the
// caller even without optimisation (a call through a pointer would leave `classify` compiled
// for the plainest machine, which cannot pass the wider vectors).
template <class Chars>
__attribute__((always_inline)) inline void make_blocks(const char* text, std::size_t size,
                                                       TextMasks::Block* blocks,
                                                       PairBytes pair) {
  RawBlock before;
  std::size_t index = 0;
  for (; (index + 1) * block_size <= size; ++index) {
    put(blocks, index, classify<Chars>(text + index * block_size, pair), before, pair);
  }
  if (const std::size_t left = size - index * block_size; left > 0) {
    std::array<char, block_size> padded{};
    const std::uint64_t kept = pad(text + index * block_size, left, padded);
    RawBlock raw = classify<Chars>(padded.data(), pair);
    keep_only(raw, kept);
    put(blocks, index++, raw, before, pair);
  }
  put_end(blocks, index, before, pair);
}

void make_blocks_16(const char* text, std::size_t size, TextMasks::Block* blocks,
                    PairBytes pair) {
  make_blocks<Chars16>(text, size, blocks, pair);
}

#if defined(__x86_64__)
// The same with wider vectors, on the machines that can.
__attribute__((target("avx2"), flatten)) void make_blocks_32(const char* text, std::size_t size,
                                                    TextMasks::Block* blocks,
                                                    PairBytes pair) {
  make_blocks<Chars32>(text, size, blocks, pair);
}

__attribute__((target("avx512f,avx512bw"), flatten)) void make_blocks_64(const char* text,
                                                                std::size_t size,
                                                                TextMasks::Block* blocks,
                                                                PairBytes pair) {
  make_blocks<Chars64>(text, size, blocks, pair);
}
#endif

}  // namespace

TextMasks::TextMasks(Vectors vectors) : vectors_(std::min(vectors, widest_vectors())) {}

void TextMasks::make(const char* text, std::size_t size, std::uint64_t fill,
                     const std::array<char, 2>& pair, std::size_t pair_size) {
  text_ = text;
  size_ = size;
  fill_ = fill;
  pair_key_ = pair_key_of(pair, pair_size);
  // The blocks of the text, the one past it, and an empty one for the windows that reach it.
  const std::size_t count = size / block_size + 1;
  blocks_.resize(count + 1);
  blocks_[count] = Block{};
  blocks_[count].stop = ~std::uint64_t{0};
  const PairBytes bytes{static_cast<signed char>(pair[0]), static_cast<signed char>(pair[1]),
                        pair_size > 0, pair_size > 1};
#if defined(__x86_64__)
  if (vectors_ == Vectors::bytes_64) {
    make_blocks_64(text, size, blocks_.data(), bytes);
    return;
  }
  if (vectors_ == Vectors::bytes_32) {
    make_blocks_32(text, size, blocks_.data(), bytes);
    return;
  }
#endif
  make_blocks_16(text, size, blocks_.data(), bytes);
}

}  // namespace tablewright
