#include "schema/plain_text_pass.h"

#include "platform/cpu_features.h"
#include "schema/char_classes.h"
#include "schema/text_masks.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tablewright {
namespace {

// The characters of one block of the masks.
constexpr std::size_t block_size = 64;

// Where a comment, a lone dash or slash with the character after it, or a skipped byte that
// begins at `at` ends, when that is within [at, last), the end of the text that `masks` are
// made for; nullptr for anything else, such as a word. Read between words, any of these leaves
// the reading between words.
const char* end_of_gap(const TextMasks& masks, const char* at, const char* last) {
  if (class_of(*at) == CharClass::skipped) return at + 1;
  if (last - at < 2) return nullptr;
  const char* const text = masks.text();
  const auto offset = static_cast<std::size_t>(at - text);
  if (at[0] == '-' && at[1] == '-') {
    const char* const line_feed = text + masks.next_line_feed(offset + 2);
    return line_feed == last ? nullptr : line_feed + 1;
  }
  if (at[0] == '/' && at[1] == '*') {
    // The star of the opening pair cannot begin the closing pair.
    const char* const star = text + masks.next_comment_end(offset + 2);
    return star == last ? nullptr : star + 2;
  }
  if (at[0] == '-' || at[0] == '/') return at + 2;
  return nullptr;
}

// What noting the words of plain text keeps from one block to the next.
struct BlockCarry {
  std::uint64_t word_before = 0;     // whether the character before the block is a word's
  std::uint64_t unnoted_before = 0;  // and one that leaves the word unnoted
  std::size_t run = 0;               // the word characters that end the block before
};

// Notes in `seen` the words of plain text that the white space in `white_space` ends in block
// `block` of `masks`, where `word` holds the word characters that the reading counts. Words
// that end in "," ";" or ")", and NOT, are not noted.
__attribute__((always_inline)) inline void note_block(WordFilter& seen, const TextMasks& masks,
                                                    std::size_t block, std::uint64_t word,
                                                    std::uint64_t white_space, BlockCarry& carry) {
  const std::uint64_t unnoted = masks.blocks()[block].unnoted;
  std::uint64_t ends =
      white_space & ((word << 1) | carry.word_before) & ~((unnoted << 1) | carry.unnoted_before);
  const char* const characters = masks.text() + block * block_size;
  const std::size_t run = carry.run;
  // The slow way only in the first block of the text, where eight bytes before the end of a
  // word may not be there to read.
  if (block == 0) {
    for (; ends != 0; ends &= ends - 1) {
      const auto end = static_cast<unsigned>(std::countr_zero(ends));
      const auto in_block = static_cast<unsigned>(std::countl_one((word << (63 - end)) << 1));
      seen.add(std::string_view(characters + end - in_block, in_block));
    }
  }
  for (; ends != 0; ends &= ends - 1) {
    const auto end = static_cast<unsigned>(std::countr_zero(ends));
    // The word characters right before the end within this block, and the run from before.
    const auto in_block = static_cast<unsigned>(std::countl_one((word << (63 - end)) << 1));
    const std::size_t size = in_block + (in_block == end ? run : 0);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, characters + end - 8, sizeof bytes);
    seen.add(WordFilter::key(WordFilter::last_bytes(bytes, size), size));
  }
  carry.word_before = word >> 63;
  carry.unnoted_before = unnoted >> 63;
  carry.run = word == ~std::uint64_t{0} ? run + block_size
                                        : static_cast<std::size_t>(std::countl_one(word));
}

// Passes over plain text that holds no word beginning with the map's pair or holding it, and
// over comments and the like between its words. Plain text has no comment, dash, slash or
// skipped byte in it, so each of its words ends at white space and the reading stands behind
// white space as it would after any of them. It stops before the first word that may be wanted
// or that something joins to the next, where reading word by word takes over. With `seen`, the
// words passed over are noted there.
template <bool noting>
__attribute__((always_inline)) inline void pass_over_plain_text_body(SchemaFile& file,
                                                                     WordFilter* seen) {
  const std::string_view ahead = file.fp.ahead();
  if (ahead.empty()) return;
  const char* const text = ahead.data() - file.fp.held_behind();
  const char* const last = ahead.data() + ahead.size();
  TextMasks& masks = file.masks;
  masks.cover(text, file.fp.held_behind() + ahead.size(), file.fp.fill_count(), file.map.pair,
              file.map.pair_size);
  const TextMasks::Block* const blocks = masks.blocks();
  const auto size = static_cast<std::size_t>(last - text);
  const std::size_t first = file.fp.held_behind();
  std::size_t at = first;
  while (at < size) {
    // A stretch of plain text begins between words: what comes before it is no part of a word.
    std::size_t block = at / block_size;
    std::uint64_t from_here = ~std::uint64_t{0} << (at % block_size);
    BlockCarry carry;
    // Block by block up to the first stop; past the end of what was read, nothing is word
    // character or white space: a stop.
    for (;; ++block, from_here = ~std::uint64_t{0}) {
      const std::uint64_t stops = blocks[block].stop & from_here;
      // The white space before the first stop, if any.
      const std::uint64_t white_space =
          blocks[block].white_space & from_here & (stops - 1) & ~stops;
      if constexpr (noting) {
        note_block(*seen, masks, block, blocks[block].word & from_here, white_space, carry);
      }
      // The reading stands behind the last white space passed over.
      if (white_space != 0) {
        at = block * block_size + block_size - static_cast<std::size_t>(std::countl_zero(white_space));
      }
      if (stops != 0) break;
    }
    // Between words the stop may be a comment or the like; a word is read word by word.
    if (at == size || ((blocks[at / block_size].word >> (at % block_size)) & 1) != 0) break;
    const char* const end = end_of_gap(masks, text + at, last);
    if (end == nullptr) break;
    at = static_cast<std::size_t>(end - text);
  }
  file.fp.take(at - first);
}

void pass_quietly(SchemaFile& file, WordFilter* seen) {
  pass_over_plain_text_body<false>(file, seen);
}

void pass_noting(SchemaFile& file, WordFilter* seen) {
  pass_over_plain_text_body<true>(file, seen);
}

#if defined(__x86_64__)
// The same for the machines with the newer bit instructions (shifts by a count in any
// register, leading and trailing zeros counted in one step), where noting a word takes fewer
// instructions.
__attribute__((target("bmi,bmi2,lzcnt,popcnt"))) void pass_noting_with_bit_instructions(
    SchemaFile& file, WordFilter* seen) {
  pass_over_plain_text_body<true>(file, seen);
}

// Whether the processor has those instructions.
bool has_bit_instructions() {
  const CpuFeatures& cpu = cpu_features();
  return cpu.bmi1 && cpu.bmi2 && cpu.lzcnt && cpu.popcnt;
}
#endif

using Pass = void (*)(SchemaFile&, WordFilter*);

// The noting pass that this machine runs fastest, chosen once.
Pass noting_pass() {
#if defined(__x86_64__)
  static const Pass chosen = has_bit_instructions() ? pass_noting_with_bit_instructions
                                                    : pass_noting;
  return chosen;
#else
  return pass_noting;
#endif
}

}  // namespace

void pass_over_plain_text(SchemaFile& file, WordFilter* seen) {
  if (seen != nullptr) {
    noting_pass()(file, seen);
  } else {
    pass_quietly(file, nullptr);
  }
}

}  // namespace tablewright
