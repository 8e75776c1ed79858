#pragma once

#include "schema/schema_file.h"

namespace tablewright {

/// Reads the next word of the file into `file.buffer`, skipping white space, `--` line comments
/// and block comments. Returns false when no word is left. After a word the stream stands just
/// behind the white-space character that ended it. An unclosed block comment is fatal.
bool skipcomment(SchemaFile& file);

/// Rewinds the file and reads words up to the first one equal to `tablename`; false when none is.
/// The column reader then goes on right behind that word.
bool find_table(SchemaFile& file, const std::string& tablename);

}  // namespace tablewright
