// A set of bytes is looked up 16, 32 or 64 characters at a time, as the machine can. Every width
// must find what a look at one character after the other finds, for sets of any size (one byte
// goes to memchr, many to the vectors' tables, which split each byte in its two halves) and for
// texts of any byte and any length, so that the ends of the vectors and of the text show.

#include "platform/byte_set.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tablewright {
namespace {

std::size_t first_by_hand(const std::string& text, const ByteSet& set) {
  std::size_t at = 0;
  while (at < text.size() && !set[static_cast<unsigned char>(text[at])]) ++at;
  return at;
}

std::uint64_t members_by_hand(const std::string& text, const ByteSet& set) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < text.size() && i < 64; ++i) {
    if (set[static_cast<unsigned char>(text[i])]) bits |= std::uint64_t{1} << i;
  }
  return bits;
}

ByteSet random_set(std::mt19937& random) {
  ByteSet set;
  // One member, a few, or many: bytes of both halves of the table, 0x80 and over too.
  const std::size_t count = std::vector<std::size_t>{1, 2, 5, 9, 40, 200}[random() % 6];
  for (std::size_t i = 0; i < count; ++i) set.add(static_cast<unsigned char>(random() % 256));
  return random() % 3 == 0 ? set.complement() : set;
}

TEST(ByteSet, EveryWidthFindsWhatEachCharacterSays) {
  std::mt19937 random(11);
  const std::vector<VectorWidth> widths = {VectorWidth::bytes_16, VectorWidth::bytes_32,
                                           VectorWidth::bytes_64};
  for (int round = 0; round < 2000; ++round) {
    const ByteSet set = random_set(random);
    std::string text(random() % 200, ' ');
    // Mostly bytes outside the set, so that the first member often lies far in.
    for (char& c : text) {
      c = static_cast<char>(random() % 256);
      for (int tries = 0; tries < 8 && set[static_cast<unsigned char>(c)]; ++tries) {
        c = static_cast<char>(random() % 256);
      }
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    for (const VectorWidth width : widths) {
      SCOPED_TRACE(static_cast<int>(width));
      const std::size_t first = first_by_hand(text, set);
      ASSERT_EQ(first_in(text, set, width), first);
      ASSERT_EQ(members(text, set, width), members_by_hand(text, set));
      // What the scan tells of the characters after the first member holds for each of them.
      const FirstMember found = first_member_in(text, set, width);
      ASSERT_EQ(found.at, first);
      ASSERT_LE(first + (first < text.size() ? 1 : 0) + found.seen, text.size());
      for (std::size_t i = 0; i < found.seen; ++i) {
        ASSERT_EQ((found.after >> i) & 1, set[static_cast<unsigned char>(text[first + 1 + i])])
            << i;
      }
    }
  }
}

// The pass over names in quotes, one character after the other: a quote opens a name or closes
// it, and one right behind a closing quote goes on with the same name.
QuotedBlocks quoted_by_hand(const std::string& text, const ByteSet& set, char quote) {
  const std::size_t blocks = text.size() / 64 * 64;
  bool in_name = false;
  bool closed_last = false;
  std::size_t name_open = 0;
  for (std::size_t i = 0; i < blocks; ++i) {
    if (text[i] == quote) {
      if (!in_name && !closed_last) name_open = i;
      closed_last = in_name;
      in_name = !in_name;
      continue;
    }
    closed_last = false;
    if (!in_name && set[static_cast<unsigned char>(text[i])]) return {i, 0};
  }
  return {std::string::npos, in_name || closed_last ? name_open : blocks};
}

TEST(ByteSet, NamesInQuotesArePassedAsEachCharacterSays) {
  std::mt19937 random(5);
  const ByteSet set = byte_set("`'\"-/#;");
  for (int round = 0; round < 3000; ++round) {
    // Mostly plain text and quotes, a stop now and then, so that passes go far.
    std::string text(random() % 400, 'a');
    for (char& c : text) {
      const unsigned pick = random() % 64;
      c = pick < 6 ? '`' : pick == 7 ? ";'-#"[random() % 4] : pick < 12 ? ' ' : 'x';
    }
    // Quotes at the ends of blocks: a name closed at one block's end may go on in the next.
    for (std::size_t end = 64; end + 1 < text.size(); end += 64) {
      if (random() % 2 == 0) text[end - 1] = '`';
      if (random() % 2 == 0) text[end] = '`';
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    const QuotedBlocks want = quoted_by_hand(text, set, '`');
    for (const VectorWidth width :
         {VectorWidth::bytes_16, VectorWidth::bytes_32, VectorWidth::bytes_64}) {
      SCOPED_TRACE(static_cast<int>(width));
      const QuotedBlocks got = pass_quoted_blocks(text, set, '`', width);
      ASSERT_EQ(got.stop, want.stop);
      if (want.stop == std::string::npos) {
        ASSERT_EQ(got.passed, want.passed);
      }
    }
  }
}

TEST(ByteSet, FindsBytesOfEveryValue) {
  // Each byte alone and beside its neighbours in the table, at every place of a long text.
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const auto c = static_cast<unsigned char>(value);
    const ByteSet alone = byte_set(std::string(1, static_cast<char>(c)));
    ByteSet with_others = alone;
    with_others.add(static_cast<unsigned char>(c ^ 0x10));
    with_others.add(static_cast<unsigned char>(c ^ 0x80));
    const std::string filler(1, static_cast<char>(c ^ 0x01));
    for (const std::size_t at : {0, 1, 31, 32, 63, 64, 65, 127, 130}) {
      std::string text(140, filler[0]);
      text[at] = static_cast<char>(c);
      for (const VectorWidth width :
           {VectorWidth::bytes_16, VectorWidth::bytes_32, VectorWidth::bytes_64}) {
        EXPECT_EQ(first_in(text, alone, width), at);
        EXPECT_EQ(first_in(text, with_others, width), at);
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
