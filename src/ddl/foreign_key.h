#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <string>
#include <vector>

namespace tablewright::ddl {

/// A foreign key: the columns of its table, and the table and columns they refer to.
struct ForeignKey {
  std::vector<std::string> columns;  ///< empty for a column's own REFERENCES
  std::string table;                 ///< as the listing names it
  std::vector<std::string> referred;  ///< empty when the key names none: the primary key
};

/// Reads REFERENCES table [(columns)] with the actions after it (ON DELETE ..., MATCH ...,
/// DEFERRABLE ...), from the word REFERENCES on; the columns of its own table are left empty.
ForeignKey read_references(StatementLexer& in);

/// Reads FOREIGN KEY [name] (columns) REFERENCES ..., from the word FOREIGN on; where the
/// words go otherwise, it stops there with no columns, for the caller to pass over the rest.
ForeignKey read_foreign_key(StatementLexer& in);

/// What `key` has the column at `place` among its columns refer to.
ColumnReference reference_of(const ForeignKey& key, std::size_t place);

/// Gives `column` the reference, unless a foreign key came before for it.
void note_reference(Column& column, ColumnReference reference);

}  // namespace tablewright::ddl
