#pragma once

#include "platform/table_index.h"
#include "platform/text_file.h"
#include "schema/text_masks.h"
#include "schema/word_filter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tablewright {

/// What the word reader has found out about the 64 characters that begin at `start`, kept from
/// call to call: bit i of a mask stands for the character at start + i. It holds while the
/// reader's `fill_count()` is still `fill`. It also keeps the pair of characters that the reader
/// looks for while it passes over plain text.
struct CharacterMap {
  const char* start = nullptr;
  std::uint64_t fill = 0;
  std::uint64_t word = 0;  ///< word characters
  std::uint64_t white_space = 0;
  /// Up to two characters that stop the passing over of plain text where they stand one after
  /// the other: the first `pair_size` of `pair`.
  std::array<char, 2> pair{};
  std::size_t pair_size = 0;
};

/// Where the column walk of a table began last, as the index of `generation` told or a search
/// found: behind the word at `position`, or nowhere when not `found`.
struct TableStart {
  std::uint64_t generation = 0;
  std::string tablename;
  bool found = false;
  TextPosition position;
};

/// The open CREATE TABLE file with the readers' working texts, kept from call to call so that
/// reading a word allocates nothing once the texts have grown to the longest word, and with what
/// the readers keep of it for the run.
struct SchemaFile {
  explicit SchemaFile(TextReader& file, bool use_index = true) : fp(file), indexing(use_index) {}

  TextReader& fp;
  std::string buffer;  ///< the word read last
  std::string ucase;   ///< the current word in upper case, for the column reader
  CharacterMap map;    ///< for the word reader
  TextMasks masks;     ///< of all the characters that `fp` holds, for the word reader
  /// Whether the listing makes an index and the readers use it; without it every listing and
  /// every search reads the file from its start.
  bool indexing;
  TableIndex index;   ///< the tables as the last listing pass found them
  WordFilter seen;    ///< the words of that pass but the name words, for the search of a table
  TableStart start;   ///< the start of the column walk found last
};

}  // namespace tablewright
