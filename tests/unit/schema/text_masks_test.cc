// The masks are made 16, 32 or 64 characters at a time, as the machine can. Every way must give
// what a look at one character after the other gives, for texts of any byte and any length, so
// that a machine without the widest vectors reads a schema exactly as one with them.

#include "schema/text_masks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tablewright {
namespace {

bool word_character(unsigned char ch) { return ch > 0x20 && ch < 0x7F && ch != '-' && ch != '/'; }
bool white_space(unsigned char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
bool letter(const std::string& text, std::size_t at, char lower) {
  return (static_cast<unsigned char>(text[at]) | 0x20) == static_cast<unsigned char>(lower);
}

// Bit `at` of each mask, one character after the other.
TextMasks::Block expected_at(const std::string& text, std::size_t at,
                             const std::array<char, 2>& pair, std::size_t pair_size) {
  TextMasks::Block bits;
  if (at >= text.size()) {
    bits.stop = 1;
    return bits;
  }
  const auto ch = static_cast<unsigned char>(text[at]);
  bits.word = word_character(ch) ? 1 : 0;
  bits.white_space = white_space(ch) ? 1 : 0;
  const bool ends_not = at >= 3 && letter(text, at, 't') && letter(text, at - 1, 'o') &&
                        letter(text, at - 2, 'n') &&
                        white_space(static_cast<unsigned char>(text[at - 3]));
  bits.unnoted = (ch == ',' || ch == ';' || ch == ')' || ends_not) ? 1 : 0;
  const bool second = pair_size < 2 || at + 1 == text.size() || text[at + 1] == pair[1];
  bits.paired = pair_size > 0 && text[at] == pair[0] && second ? 1 : 0;
  bits.line_feed = ch == '\n' ? 1 : 0;
  bits.comment_end = ch == '*' && at + 1 < text.size() && text[at + 1] == '/' ? 1 : 0;
  bits.stop = (bits.word | bits.white_space) == 0 || bits.paired != 0 ? 1 : 0;
  return bits;
}

std::string random_text(std::mt19937& random) {
  // Mostly the characters a schema has, now and then any byte at all.
  static const std::string common = "CREATE TABLE not NOT knot (a,b);--/**/\n\t x_1";
  std::string text(random() % 300, ' ');
  for (char& ch : text) {
    ch = random() % 8 == 0 ? static_cast<char>(random() % 256) : common[random() % common.size()];
  }
  return text;
}

TEST(TextMasks, EveryWidthGivesWhatEachCharacterSays) {
  std::mt19937 random(5);
  const std::vector<TextMasks::Vectors> widths = {
      TextMasks::Vectors::bytes_16, TextMasks::Vectors::bytes_32, TextMasks::Vectors::bytes_64};
  const std::vector<std::pair<std::array<char, 2>, std::size_t>> pairs = {
      {{'C', 'R'}, 2}, {{'n', 'o'}, 2}, {{'x', 0}, 1}, {{0, 0}, 0}};
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_text(random);
    const auto& [pair, pair_size] = pairs[static_cast<std::size_t>(round) % pairs.size()];
    SCOPED_TRACE(::testing::PrintToString(text) + " pair size " + std::to_string(pair_size));
    for (const TextMasks::Vectors width : widths) {
      SCOPED_TRACE(static_cast<int>(width));
      TextMasks masks(width);
      masks.cover(text.data(), text.size(), 1, pair, pair_size);
      // Every character of every block, up to the empty ones past the end.
      const std::size_t blocks = text.size() / 64 + 2;
      for (std::size_t at = 0; at < 64 * blocks; ++at) {
        const TextMasks::Block want = expected_at(text, at, pair, pair_size);
        const TextMasks::Block& block = masks.blocks()[at / 64];
        const auto got = [&block, at](std::uint64_t TextMasks::Block::*mask) {
          return (block.*mask >> (at % 64)) & 1;
        };
        ASSERT_EQ(got(&TextMasks::Block::word), want.word) << at;
        ASSERT_EQ(got(&TextMasks::Block::white_space), want.white_space) << at;
        ASSERT_EQ(got(&TextMasks::Block::unnoted), want.unnoted) << at;
        ASSERT_EQ(got(&TextMasks::Block::paired), want.paired) << at;
        ASSERT_EQ(got(&TextMasks::Block::line_feed), want.line_feed) << at;
        ASSERT_EQ(got(&TextMasks::Block::comment_end), want.comment_end) << at;
        ASSERT_EQ(got(&TextMasks::Block::stop), want.stop) << at;
      }
      // The 64 characters from every place, to the end and past it.
      for (std::size_t from = 0; from <= text.size(); ++from) {
        const TextMasks::Block window = masks.words_window(from);
        for (std::size_t bit = 0; bit < 64; ++bit) {
          const TextMasks::Block want = expected_at(text, from + bit, pair, pair_size);
          ASSERT_EQ((window.word >> bit) & 1, want.word) << from + bit;
          ASSERT_EQ((window.white_space >> bit) & 1, want.white_space) << from + bit;
        }
      }
      for (std::size_t at = 0; at <= text.size(); ++at) {
        std::size_t stop = at;
        while (expected_at(text, stop, pair, pair_size).stop == 0) ++stop;
        ASSERT_EQ(masks.next_stop(at), std::min(stop, text.size())) << at;
        std::size_t line_feed = at;
        while (line_feed < text.size() && text[line_feed] != '\n') ++line_feed;
        ASSERT_EQ(masks.next_line_feed(at), line_feed) << at;
        std::size_t comment_end = at;
        while (comment_end < text.size() &&
               expected_at(text, comment_end, pair, pair_size).comment_end == 0) {
          ++comment_end;
        }
        ASSERT_EQ(masks.next_comment_end(at), comment_end) << at;
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
