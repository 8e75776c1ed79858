#include "schema/word_reader.h"

#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "schema/char_classes.h"
#include "schema/plain_text_pass.h"
#include "schema/word_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tablewright {
namespace {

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

// Whether a word that ends in `final` goes unnoted: the words that end a column definition or
// a list, most of them type words such as INTEGER, or CHAR(10), are many, and a table name that
// ends so is rare enough to be looked for from the start of the file.
constexpr bool unnoted_ending(char final) { return final == ',' || final == ';' || final == ')'; }

// Notes `word` in `seen` when `noted_word` says so.
void note_word(WordFilter& seen, std::string_view word) {
  if (noted_word(word)) seen.add(word);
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
    pass_over_plain_text(file, seen);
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
      if (class_of(*first) == CharClass::white_space) {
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
    if (kind == CharClass::skipped) {
      fp.take(static_cast<std::size_t>(start - first) + 1);
      continue;
    }
    if (kind == CharClass::word_character) {
      const char* const end =
          find<Looking::no_word_character>(file.map, file.masks, fp, start + 1, last);
      if (end != last && class_of(*end) == CharClass::white_space) {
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
    if (kind == CharClass::dash && next == '-') skip_line_comment(fp);
    if (kind == CharClass::slash && next == '*') skip_block_comment(fp);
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
  pass_over_plain_text(file, seen);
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
