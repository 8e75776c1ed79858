#pragma once

#include "platform/gathered_names.h"
#include "schema/schema_file.h"
#include "schema/sqltable.h"

#include <string>
#include <vector>

namespace tablewright {

/// Reads the next column definition, from where the call before stopped, into `column`.
/// Returns false when the list ends: at the end of the file or at a word holding "CREATE".
/// A reserved column name or a word holding both "," and ";" is fatal.
bool getcolumn(SchemaFile& file, sqltable& column);

/// The columns of one table: positions the file behind the table's name, then reads records.
class ColumnWalk {
 public:
  /// Rewinds the file and looks for the first word equal to `tablename`.
  ColumnWalk(SchemaFile& file, const std::string& tablename);
  /// The next column of the table, or nullptr when none is left.
  const sqltable* next();

 private:
  SchemaFile& file_;
  bool found_;
  sqltable column_;
};

/// The column names of one table, for completion at the prompts that ask for a column, read
/// at the first Tab by a walk of their own that leaves the file rewound with its words as they
/// were.
class ColumnNames : public GatheredNames {
 public:
  ColumnNames(SchemaFile& file, std::string tablename);
};

}  // namespace tablewright
