#include "schema/text_masks.h"

#include "platform/byte_vectors.h"
#include "platform/cpu_features.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// The pair and what it leaves out.
struct PairBytes {
  signed char first;
  signed char second;
  bool any;  // there is a pair
  bool two;  // of two characters
};

// Puts the masks of block `index` in place and finishes those of the block before, which
// needed to know how this one begins: a pair or a "*/" may span the two.
__attribute__((always_inline)) inline void put(TextMasks::Block* blocks, std::size_t index,
                                               const RawBlock& raw, RawBlock& before,
                                               const PairBytes& pair) {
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
             const PairBytes& pair) {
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

__attribute__((always_inline)) inline RawBlock classify_16(const char* characters,
                                                          const PairBytes& pair) {
  RawBlock raw;
  for (std::size_t at = 0; at < block_size; at += sizeof(Bytes)) {
    Bytes bytes;
    std::memcpy(&bytes, characters + at, sizeof bytes);
    // As signed bytes, 0x80 to 0xFF are below zero.
    const Bytes word = (bytes > 0x20) & (bytes < 0x7F) & (bytes != '-') & (bytes != '/');
    const Bytes white_space = (bytes == ' ') | ((bytes >= '\t') & (bytes <= '\r'));
    raw.word |= bits_of(word) << at;
    raw.white_space |= bits_of(white_space) << at;
    raw.unnoted |= bits_of((bytes == ',') | (bytes == ';') | (bytes == ')')) << at;
    raw.first |= bits_of(bytes == pair.first) << at;
    raw.second |= bits_of(bytes == pair.second) << at;
    raw.line_feed |= bits_of(bytes == '\n') << at;
    raw.star |= bits_of(bytes == '*') << at;
    raw.slash |= bits_of(bytes == '/') << at;
    const Bytes folded = bytes | 0x20;
    raw.letter_n |= bits_of(folded == 'n') << at;
    raw.letter_o |= bits_of(folded == 'o') << at;
    raw.letter_t |= bits_of(folded == 't') << at;
  }
  return raw;
}

// The masks of every block of the text, each block's characters classified by `classify`; the
// last characters, fewer than a block, behind zero bytes. It is inlined where it is used, so
// that `classify` is compiled for the vectors of the caller.
template <class Classify>
__attribute__((always_inline)) inline void make_blocks(const char* text, std::size_t size,
                                                       TextMasks::Block* blocks,
                                                       const PairBytes& pair,
                                                       const Classify& classify) {
  RawBlock before;
  std::size_t index = 0;
  for (; (index + 1) * block_size <= size; ++index) {
    put(blocks, index, classify(text + index * block_size, pair), before, pair);
  }
  if (const std::size_t left = size - index * block_size; left > 0) {
    std::array<char, block_size> padded{};
    const std::uint64_t kept = pad(text + index * block_size, left, padded);
    RawBlock raw = classify(padded.data(), pair);
    keep_only(raw, kept);
    put(blocks, index++, raw, before, pair);
  }
  put_end(blocks, index, before, pair);
}

void make_blocks_16(const char* text, std::size_t size, TextMasks::Block* blocks,
                    const PairBytes& pair) {
  make_blocks(text, size, blocks, pair, classify_16);
}

#if defined(__x86_64__)
// The same 32 bytes at a time, on the machines that can.
__attribute__((target("avx2"))) inline std::uint64_t bits(__m256i bytes) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

__attribute__((target("avx2"))) inline __m256i is(__m256i bytes, char value) {
  return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(value));
}

__attribute__((target("avx2"), always_inline)) inline RawBlock classify_32(const char* characters,
                                                     const PairBytes& pair) {
  RawBlock raw;
  for (std::size_t at = 0; at < block_size; at += 32) {
    const __m256i bytes = _mm256_loadu_si256(
        reinterpret_cast<const __m256i*>(characters + at));  // NOLINT(*-reinterpret-cast)
    // As signed bytes, 0x80 to 0xFF are below zero: word characters are above the space and
    // below 0x7F, but for the dash and the slash.
    const __m256i printable =
        _mm256_andnot_si256(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(0x7E)),
                            _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(' ')));
    const __m256i dash = is(bytes, '-');
    const __m256i slash = is(bytes, '/');
    const __m256i word = _mm256_andnot_si256(_mm256_or_si256(dash, slash), printable);
    const __m256i control = _mm256_and_si256(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8('\t' - 1)),
                                             _mm256_cmpgt_epi8(_mm256_set1_epi8('\r' + 1), bytes));
    const __m256i white_space = _mm256_or_si256(is(bytes, ' '), control);
    const __m256i unnoted =
        _mm256_or_si256(_mm256_or_si256(is(bytes, ','), is(bytes, ';')), is(bytes, ')'));
    raw.word |= bits(word) << at;
    raw.white_space |= bits(white_space) << at;
    raw.unnoted |= bits(unnoted) << at;
    raw.first |= bits(is(bytes, static_cast<char>(pair.first))) << at;
    raw.second |= bits(is(bytes, static_cast<char>(pair.second))) << at;
    raw.line_feed |= bits(is(bytes, '\n')) << at;
    raw.star |= bits(is(bytes, '*')) << at;
    raw.slash |= bits(slash) << at;
    const __m256i folded = _mm256_or_si256(bytes, _mm256_set1_epi8(0x20));
    raw.letter_n |= bits(is(folded, 'n')) << at;
    raw.letter_o |= bits(is(folded, 'o')) << at;
    raw.letter_t |= bits(is(folded, 't')) << at;
  }
  return raw;
}

__attribute__((target("avx2"))) void make_blocks_32(const char* text, std::size_t size,
                                                    TextMasks::Block* blocks,
                                                    const PairBytes& pair) {
  make_blocks(text, size, blocks, pair, classify_32);
}

// And a whole block at a time, where the machine compares 64 bytes into a mask at once.
#define TABLEWRIGHT_WIDEST __attribute__((target("avx512f,avx512bw")))

TABLEWRIGHT_WIDEST inline std::uint64_t equal_64(__m512i bytes, char value) {
  return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(value));
}

// As signed bytes, 0x80 to 0xFF are below zero.
TABLEWRIGHT_WIDEST inline std::uint64_t above_64(__m512i bytes, char value) {
  return _mm512_cmpgt_epi8_mask(bytes, _mm512_set1_epi8(value));
}

TABLEWRIGHT_WIDEST __attribute__((always_inline)) inline RawBlock classify_64(
    const char* characters, const PairBytes& pair) {
  const __m512i bytes = _mm512_loadu_si512(characters);
  RawBlock raw;
  raw.slash = equal_64(bytes, '/');
  raw.word = above_64(bytes, ' ') & ~above_64(bytes, 0x7E) & ~equal_64(bytes, '-') & ~raw.slash;
  raw.white_space = equal_64(bytes, ' ') | (above_64(bytes, '\t' - 1) & ~above_64(bytes, '\r'));
  raw.unnoted = equal_64(bytes, ',') | equal_64(bytes, ';') | equal_64(bytes, ')');
  raw.first = equal_64(bytes, static_cast<char>(pair.first));
  raw.second = equal_64(bytes, static_cast<char>(pair.second));
  raw.line_feed = equal_64(bytes, '\n');
  raw.star = equal_64(bytes, '*');
  const __m512i folded = _mm512_or_si512(bytes, _mm512_set1_epi8(0x20));
  raw.letter_n = equal_64(folded, 'n');
  raw.letter_o = equal_64(folded, 'o');
  raw.letter_t = equal_64(folded, 't');
  return raw;
}

TABLEWRIGHT_WIDEST void make_blocks_64(const char* text, std::size_t size,
                                       TextMasks::Block* blocks, const PairBytes& pair) {
  make_blocks(text, size, blocks, pair, classify_64);
}

#undef TABLEWRIGHT_WIDEST

#endif

}  // namespace

TextMasks::Vectors TextMasks::widest_vectors() {
  const CpuFeatures& cpu = cpu_features();
  if (cpu.avx512f && cpu.avx512bw) return Vectors::bytes_64;
  return cpu.avx2 ? Vectors::bytes_32 : Vectors::bytes_16;
}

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
