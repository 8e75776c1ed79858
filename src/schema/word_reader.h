#pragma once

#include "schema/schema_file.h"
#include "schema/word_filter.h"

#include <string>
#include <string_view>

namespace tablewright {

/// Reads the next word of the file into `file.buffer`, skipping white space, `--` line comments
/// and block comments. Returns false when no word is left. After a word the stream stands just
/// behind the white-space character that ended it. An unclosed block comment is fatal.
bool skipcomment(SchemaFile& file);

/// Reads the next word as `skipcomment` does, but copies it into `file.buffer` only where it
/// has to be put together; otherwise the view shows it where it was read and `file.buffer` is
/// left empty. The view lasts until the stream is read again; it is empty when no word is left.
std::string_view next_word(SchemaFile& file);

/// Reads words as `next_word` does up to the next one that holds `part`, and returns it the
/// same way; empty when no such word is left.
std::string_view next_word_holding(SchemaFile& file, std::string_view part);

/// As `next_word_holding`, noting in `seen` every word read, the one returned too, as far as
/// `noted_word` says.
std::string_view next_word_holding(SchemaFile& file, std::string_view part, WordFilter& seen);

/// As `skipcomment`, noting the word read in `seen` as far as `noted_word` says.
bool skipcomment(SchemaFile& file, WordFilter& seen);

/// Reads the two words after CREATE at once where they stand the common way in what the file
/// holds at hand: white space, TABLE, white space, a word, white space; returns that last word
/// and leaves the stream behind the white space that ends it, as two calls of `skipcomment`
/// would. Empty, with nothing read, for anything else.
std::string_view plain_table_name_word(SchemaFile& file);

/// Passes over plain text as `next_word_holding(file, "CREATE")` does, noting its words in `seen`
/// unless it is null, then reads CREATE, TABLE and the name word at once where they stand the
/// common way, as `plain_table_name_word` reads TABLE and the name; returns that name word.
/// Empty where they do not stand so: the reading then stands where that search reads on.
std::string_view next_plain_create_table(SchemaFile& file, WordFilter* seen);

/// Whether the readers that note words note `word`: any word but one that ends in "," ";" or ")",
/// and NOT, TABLE and CREATE in any case, which no listed table can be called.
bool noted_word(std::string_view word);

/// Rewinds the file and reads words up to the first one equal to `tablename`; false when none is.
/// The column reader then goes on right behind that word.
bool find_table(SchemaFile& file, const std::string& tablename);

}  // namespace tablewright
