#pragma once

#include "schema/gathered_names.h"
#include "schema/schema_file.h"
#include "schema/sqltable.h"

#include <string>
#include <utility>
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

/// The column names of one table, for completion at the prompts that ask for a column.
class ColumnNames : public GatheredNames {
 public:
  ColumnNames(SchemaFile& file, std::string tablename)
      : GatheredNames(file), tablename_(std::move(tablename)) {}

 protected:
  void gather(SchemaFile& file, std::vector<std::string>& names) override;

 private:
  std::string tablename_;
};

}  // namespace tablewright
