#pragma once

#include "schema/schema_file.h"

#include <cstdint>
#include <string>

namespace tablewright {

/// A mark of a table in the index that the listing makes: no word before its name word is its
/// name but the name words of tables listed before it. On the first table of its name so marked,
/// that makes its name word the first word of the file equal to the name, so the column walk of
/// the table starts right behind it.
inline constexpr std::uint32_t first_word_of_its_name = 1;

/// A mark of the whole file in that index: the listing read every word of it as the column walk
/// would, without an error, and `seen` holds all of them that `noted_word` takes but the name
/// words, which the listing holds.
inline constexpr std::uint32_t every_word_seen = 1;

/// Leaves the file right behind the first word equal to `tablename`, as `find_table` does, or
/// returns false when there is none. While the index describes the file it goes there without
/// reading, when the index can tell where that word is or that there is none; otherwise it
/// reads from the start, and remembers what it found until the index is made again.
bool find_table_start(SchemaFile& file, const std::string& tablename);

}  // namespace tablewright
