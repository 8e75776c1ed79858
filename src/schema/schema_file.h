#pragma once

#include "platform/text_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tablewright {

/// What the word reader has found out about the 64 characters that begin at `start`, kept from
/// call to call: bit i of a mask stands for the character at start + i. It holds while the
/// reader's `fill_count()` is still `fill`.
struct CharacterMap {
  const char* start = nullptr;
  std::uint64_t fill = 0;
  std::uint64_t word = 0;  ///< word characters
  std::uint64_t white_space = 0;
  /// Where the first `pair_size` characters of `pair` stand, one after the other; the last
  /// character counts when it is the first of the pair, as the one after it is not mapped.
  std::uint64_t paired = 0;
  std::array<char, 2> pair{};
  std::size_t pair_size = 0;
};

/// The open CREATE TABLE file with the readers' working texts, kept from call to call so that
/// reading a word allocates nothing once the texts have grown to the longest word.
struct SchemaFile {
  explicit SchemaFile(TextReader& file) : fp(file) {}

  TextReader& fp;
  std::string buffer;  ///< the word read last
  std::string ucase;   ///< the current word in upper case, for the column reader
  CharacterMap map;    ///< for the word reader
};

}  // namespace tablewright
