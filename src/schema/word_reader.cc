#include "schema/word_reader.h"

#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "schema/word_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace tablewright {
namespace {

// How the word reader treats each byte. Carriage returns and Ctrl-Z never reach it: the text
// stream has dropped them.
enum CharClass : unsigned char {
  skipped,         // control bytes and bytes 0x80 to 0xFF: passed over, never end a word
  white_space,     // ends a word when it comes right after a word character, else passed over
  word_character,  // 0x21 to 0x7E except '-' and '/': stored in the word
  dash,            // may open a line comment
  slash,           // may open a block comment
};

constexpr std::array<CharClass, 256> char_classes = [] {
  std::array<CharClass, 256> classes{};
  for (int ch = 0; ch < 256; ++ch) {
    CharClass& kind = classes[static_cast<std::size_t>(ch)];
    if (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
      kind = white_space;
    } else if (ch == '-') {
      kind = dash;
    } else if (ch == '/') {
      kind = slash;
    } else if (ch >= 0x21 && ch <= 0x7E) {
      kind = word_character;
    } else {
      kind = skipped;
    }
  }
  return classes;
}();

CharClass class_of(char ch) { return char_classes[static_cast<unsigned char>(ch)]; }

constexpr std::size_t map_size = 64;

// Maps the 64 characters from `from` on, where `fp` holds them; those past what it holds are
// neither word characters nor white space. The masks of all it holds are made first, unless
// they are at hand.
void make_map(CharacterMap& map, TextMasks& masks, const TextReader& fp, const char* from) {
  const std::string_view ahead = fp.ahead();
  const char* const text = ahead.data() - fp.held_behind();
  masks.cover(text, fp.held_behind() + ahead.size(), fp.fill_count(), map.pair, map.pair_size);
  const TextMasks::Block block = masks.words_window(static_cast<std::size_t>(from - text));
  map.start = from;
  map.fill = fp.fill_count();
  map.word = block.word;
  map.white_space = block.white_space;
}

// The map for `at`, made anew unless the one at hand covers it; false when `at` is `last`.
bool map_for(CharacterMap& map, TextMasks& masks, const TextReader& fp, const char* at,
             const char* last, std::size_t& offset) {
  offset = reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(map.start);
  if (offset < map_size && map.fill == fp.fill_count()) return true;
  if (at == last) return false;
  make_map(map, masks, fp, at);
  offset = 0;
  return true;
}

enum class Looking { no_white_space, no_word_character };

// The first character in [from, last) that is no white space, or no word character; `last`
// when there is none.
template <Looking looking>
const char* find(CharacterMap& map, TextMasks& masks, const TextReader& fp, const char* from,
                 const char* last) {
  std::size_t offset = 0;
  while (map_for(map, masks, fp, from, last, offset)) {
    const std::uint64_t bits =
        ~(looking == Looking::no_white_space ? map.white_space : map.word) >> offset;
    if (bits != 0) return std::min(from + std::countr_zero(bits), last);
    from = map.start + map_size;
  }
  return last;
}

// Everything up to and including the next line feed, or up to the end of the file.
void skip_line_comment(TextReader& fp) {
  for (;;) {
    std::string_view ahead = fp.ahead();
    if (ahead.empty()) {
      if (!fp.fill()) return;
      ahead = fp.ahead();
    }
    if (const void* line_feed = std::memchr(ahead.data(), '\n', ahead.size())) {
      fp.take(static_cast<std::size_t>(static_cast<const char*>(line_feed) - ahead.data()) + 1);
      return;
    }
    fp.take(ahead.size());
  }
}

// Everything up to and including the next "*/" whose star comes after the opening pair.
void skip_block_comment(TextReader& fp) {
  // The star of the opening pair cannot begin the closing pair.
  bool after_star = false;
  for (;;) {
    std::string_view ahead = fp.ahead();
    if (ahead.empty()) {
      if (!fp.fill()) throw FatalError("Comment doesn't have an end.\n", exit_failure);
      ahead = fp.ahead();
    }
    if (after_star && ahead.front() == '/') {
      fp.take(1);
      return;
    }
    const void* star = std::memchr(ahead.data(), '*', ahead.size());
    after_star = star != nullptr;
    fp.take(star == nullptr
                ? ahead.size()
                : static_cast<std::size_t>(static_cast<const char*>(star) - ahead.data()) + 1);
  }
}

// The common word, read from the masks alone and taken: after nothing but white space, a word
// that white space ends, both within 64 characters of where the reading stands (or of where the
// word begins). An empty view, and nothing taken, for anything else.
std::string_view mapped_word(const CharacterMap& map, TextMasks& masks, TextReader& fp) {
  const std::string_view ahead = fp.ahead();
  if (ahead.empty()) return {};
  const char* const text = ahead.data() - fp.held_behind();
  masks.cover(text, fp.held_behind() + ahead.size(), fp.fill_count(), map.pair, map.pair_size);
  std::size_t from = fp.held_behind();
  TextMasks::Block block = masks.words_window(from);
  // 64 characters of white space: the word, if any, is further on.
  if (block.white_space == ~std::uint64_t{0}) return {};
  auto start = static_cast<std::size_t>(std::countr_zero(~block.white_space));
  std::uint64_t rest = ~block.word >> start;
  if ((rest & 1) != 0) return {};  // a dash, a slash, a skipped byte or the end of what was read
  if (rest == 0) {
    // The word runs on past these 64 characters: look from its start, unless it is longer.
    from += start;
    block = masks.words_window(from);
    if (block.word == ~std::uint64_t{0}) return {};
    start = 0;
    rest = ~block.word;
  }
  const auto end = start + static_cast<std::size_t>(std::countr_zero(rest));
  if (((block.white_space >> end) & 1) == 0) return {};
  const char* const word = text + from + start;
  fp.take(static_cast<std::size_t>(word - ahead.data()) + (end - start) + 1);
  return {word, end - start};
}

// Where a comment, a lone dash or slash with the character after it, or a skipped byte that
// begins at `at` ends, when that is within [at, last), the end of the text that `masks` are
// made for; nullptr for anything else, such as a word. Read between words, any of these leaves
// the reading between words.
const char* end_of_gap(const TextMasks& masks, const char* at, const char* last) {
  if (class_of(*at) == skipped) return at + 1;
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

// Whether a word that ends in `final` goes unnoted: the words that end a column definition or
// a list, most of them type words such as INTEGER, or CHAR(10), are many, and a table name that
// ends so is rare enough to be looked for from the start of the file.
constexpr bool unnoted_ending(char final) { return final == ',' || final == ';' || final == ')'; }

// Notes `word` in `seen` when `noted_word` says so.
void note_word(WordFilter& seen, std::string_view word) {
  if (noted_word(word)) seen.add(word);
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
  const char* const characters = masks.text() + block * map_size;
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
  carry.run = word == ~std::uint64_t{0} ? run + map_size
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
    std::size_t block = at / map_size;
    std::uint64_t from_here = ~std::uint64_t{0} << (at % map_size);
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
        at = block * map_size + map_size - static_cast<std::size_t>(std::countl_zero(white_space));
      }
      if (stops != 0) break;
    }
    // Between words the stop may be a comment or the like; a word is read word by word.
    if (at == size || ((blocks[at / map_size].word >> (at % map_size)) & 1) != 0) break;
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

// Whether the processor has those instructions, as it tells itself.
bool has_bit_instructions() {
  constexpr unsigned bmi = 1U << 3;  // leaf 7, EBX
  constexpr unsigned bmi2 = 1U << 8;
  constexpr unsigned lzcnt = 1U << 5;    // leaf 0x80000001, ECX
  constexpr unsigned popcnt = 1U << 23;  // leaf 1, ECX
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  unsigned d = 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0 || (b & (bmi | bmi2)) != (bmi | bmi2)) {
    return false;
  }
  if (__get_cpuid(0x80000001, &a, &b, &c, &d) == 0 || (c & lzcnt) == 0) return false;
  return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & popcnt) != 0;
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

// Passes over plain text as `pass_over_plain_text_body` does, noting in the build that suits
// the machine.
template <bool noting>
void pass_over_plain_text(SchemaFile& file, WordFilter* seen) {
  if constexpr (noting) {
    noting_pass()(file, seen);
  } else {
    pass_quietly(file, seen);
  }
}

// Makes `part`, or its first characters, the pair that stops the passing over of plain text.
void set_pair(CharacterMap& map, std::string_view part) {
  map.pair_size = std::min(part.size(), map.pair.size());
  std::copy_n(part.begin(), map.pair_size, map.pair.begin());
}

// Reads words up to the first one that `wanted` accepts, as `next_word` reads them; an empty
// view when none is left. Every word that `wanted` accepts begins with the first characters of
// `pair` (two at most) or holds them, so the plain text between such words is passed over.
// With `seen`, every word read is noted there, the one returned too, unless it ends in ","
// ";" or ")".
template <bool noting = false, class Wanted>
std::string_view next_word_that(SchemaFile& file, std::string_view pair, const Wanted& wanted,
                                WordFilter* seen = nullptr) {
  set_pair(file.map, pair);
  for (;;) {
    pass_over_plain_text<noting>(file, seen);
    const std::string_view word = next_word(file);
    if constexpr (noting) note_word(*seen, word);
    if (word.empty() || wanted(word)) return word;
  }
}

// Whether some byte of `bytes`, four or eight of them in an unsigned number, is `value`.
template <class Unsigned>
bool has_byte(Unsigned bytes, unsigned char value) {
  constexpr auto ones = static_cast<Unsigned>(0x0101010101010101);
  constexpr auto tops = static_cast<Unsigned>(0x8080808080808080);
  const Unsigned zero_where_equal = bytes ^ static_cast<Unsigned>(ones * value);
  return ((zero_where_equal - ones) & ~zero_where_equal & tops) != 0;
}

// Whether `word` of `size` characters, from 4 to 16, holds the byte `value`: two loads of
// four or eight bytes each, which may overlap, cover it.
bool holds_byte(const char* word, std::size_t size, unsigned char value) {
  if (size >= 8) {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::memcpy(&head, word, sizeof head);
    std::memcpy(&tail, word + size - sizeof tail, sizeof tail);
    return has_byte(head, value) || has_byte(tail, value);
  }
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  std::memcpy(&head, word, sizeof head);
  std::memcpy(&tail, word + size - sizeof tail, sizeof tail);
  return has_byte(head, value) || has_byte(tail, value);
}

// Whether `word` holds `part`, which is not empty. Most words do not even hold the first
// character of `part`, and that is found out without a look at each character.
bool holds(std::string_view word, std::string_view part) {
  if (word.size() < part.size()) return false;
  if (word.size() == part.size()) return word == part;  // the common CREATE itself
  if (word.size() >= 4 && word.size() <= 16 &&
      !holds_byte(word.data(), word.size(), static_cast<unsigned char>(part.front()))) {
    return false;
  }
  return word.find(part) != std::string_view::npos;
}

// Leaves the word in `file.buffer`, where the callers of `skipcomment` look for it.
void keep(SchemaFile& file, std::string_view word) {
  if (word.data() != file.buffer.data()) file.buffer.assign(word);
}

// Reads the words `fixed` and the word after them at once where they stand the common way in
// the 64 characters at hand: each word after white space, if any, and ended by white space.
// Returns that last word and leaves the stream behind the white space that ends it, as as many
// calls of `skipcomment` would. Empty, with nothing read, for anything else.
template <std::size_t... sizes>
std::string_view plain_words_then_name(SchemaFile& file, const char (&... fixed)[sizes]) {
  const std::string_view ahead = file.fp.ahead();
  if (ahead.empty()) return {};
  const char* const text = ahead.data() - file.fp.held_behind();
  TextMasks& masks = file.masks;
  masks.cover(text, file.fp.held_behind() + ahead.size(), file.fp.fill_count(), file.map.pair,
              file.map.pair_size);
  // Past what is held, nothing is word character or white space.
  const TextMasks::Block block = masks.words_window(file.fp.held_behind());
  // Where the first character of a kind other than the one at `at` stands, 64 when none does.
  const auto end_of = [](std::uint64_t kind, unsigned at) {
    return at >= 64 ? 64U : static_cast<unsigned>(std::countr_zero(~kind >> at)) + at;
  };
  const auto is = [](std::uint64_t kind, unsigned at) {
    return at < 64 && ((kind >> at) & 1) != 0;
  };
  unsigned end = 0;
  // Each word must end in white space, or it could go on past what it seems to be.
  const auto next_is = [&](const char* expected, std::size_t size) {
    const unsigned start = end_of(block.white_space, end);
    end = end_of(block.word, start);
    return end - start == size && is(block.white_space, end) &&
           std::memcmp(ahead.data() + start, expected, size) == 0;
  };
  if (!(next_is(fixed, sizes - 1) && ...)) return {};
  const unsigned name = end_of(block.white_space, end);
  const unsigned name_end = end_of(block.word, name);
  if (name_end == name || !is(block.white_space, name_end)) return {};
  file.fp.take(name_end + 1);
  return {ahead.data() + name, name_end - name};
}

}  // namespace

std::string_view next_word(SchemaFile& file) {
  TextReader& fp = file.fp;
  std::string& word = file.buffer;
  word.clear();
  if (const std::string_view mapped = mapped_word(file.map, file.masks, fp); !mapped.empty()) {
    return mapped;
  }
  // Whether the character taken last was a word character, so that white space ends the word.
  bool after_word_character = false;
  for (;;) {
    std::string_view ahead = fp.ahead();
    if (ahead.empty()) {
      if (!fp.fill()) return word;  // the end of the file also ends a word
      ahead = fp.ahead();
    }
    const char* const first = ahead.data();
    const char* const last = first + ahead.size();
    if (after_word_character) {
      after_word_character = false;
      if (class_of(*first) == white_space) {
        fp.take(1);
        return word;
      }
    }
    // White space that does not follow a word character is passed over like a skipped byte.
    const char* const start = find<Looking::no_white_space>(file.map, file.masks, fp, first, last);
    if (start == last) {
      fp.take(ahead.size());
      continue;
    }
    const CharClass kind = class_of(*start);
    if (kind == skipped) {
      fp.take(static_cast<std::size_t>(start - first) + 1);
      continue;
    }
    if (kind == word_character) {
      const char* const end =
          find<Looking::no_word_character>(file.map, file.masks, fp, start + 1, last);
      if (end != last && class_of(*end) == white_space) {
        fp.take(static_cast<std::size_t>(end - first) + 1);
        if (word.empty()) return {start, static_cast<std::size_t>(end - start)};
        word.append(start, end);
        return word;
      }
      // The word goes on in the next part of the file, or after what follows it here: a
      // comment or a skipped byte right after a word character joins the word to the next.
      word.append(start, end);
      fp.take(static_cast<std::size_t>(end - first));
      after_word_character = end == last;
      continue;
    }
    // A lone dash or slash is dropped together with the character after it.
    fp.take(static_cast<std::size_t>(start - first) + 1);
    const int next = fp.get();
    if (kind == dash && next == '-') skip_line_comment(fp);
    if (kind == slash && next == '*') skip_block_comment(fp);
  }
}

bool skipcomment(SchemaFile& file) {
  const std::string_view word = next_word(file);
  keep(file, word);
  return !word.empty();
}

std::string_view next_word_holding(SchemaFile& file, std::string_view part) {
  if (part.empty()) return next_word(file);  // every word holds the empty text
  return next_word_that(file, part, [part](std::string_view word) { return holds(word, part); });
}

std::string_view next_word_holding(SchemaFile& file, std::string_view part, WordFilter& seen) {
  if (part.empty()) {
    const std::string_view word = next_word(file);
    note_word(seen, word);
    return word;
  }
  return next_word_that<true>(
      file, part, [part](std::string_view word) { return holds(word, part); }, &seen);
}

bool skipcomment(SchemaFile& file, WordFilter& seen) {
  const bool read = skipcomment(file);
  if (read) note_word(seen, file.buffer);
  return read;
}

std::string_view plain_table_name_word(SchemaFile& file) {
  return plain_words_then_name(file, "TABLE");
}

std::string_view next_plain_create_table(SchemaFile& file, WordFilter* seen) {
  set_pair(file.map, "CREATE");
  if (seen != nullptr) {
    pass_over_plain_text<true>(file, seen);
  } else {
    pass_over_plain_text<false>(file, nullptr);
  }
  return plain_words_then_name(file, "CREATE", "TABLE");
}

bool noted_word(std::string_view word) {
  if (word.empty() || unnoted_ending(word.back())) return false;
  // Reserved, so that no table that is listed has these names, and met in every table.
  switch (word.size()) {
    case 3:
      return !equals_ignoring_case(word, "not");
    case 5:
      return !equals_ignoring_case(word, "table");
    case 6:
      return !equals_ignoring_case(word, "create");
    default:
      return true;
  }
}

bool find_table(SchemaFile& file, const std::string& tablename) {
  file.fp.rewind();
  // No word is empty: with an empty name no pair is looked for, and every word is read.
  const std::string_view word = next_word_that(
      file, tablename, [&tablename](std::string_view word) { return word == tablename; });
  keep(file, word);
  return !word.empty();
}

}  // namespace tablewright
