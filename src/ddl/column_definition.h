#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"
#include "ddl/type_classifier.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tablewright::ddl {

/// One column definition as CREATE TABLE and ALTER TABLE ... ADD/MODIFY/CHANGE write it.
struct ColumnDefinition {
  Column column;
  bool descending_key = false;  ///< PRIMARY KEY DESC (SQLite: then no alias of the rowid)
  bool unique_key = false;      ///< UNIQUE [KEY]: the column alone is a key
  bool first = false;           ///< FIRST: put it before every other column
  std::string after;            ///< AFTER name: put it behind that column
};

/// Whether the lexer stands at a table constraint (PRIMARY KEY (...), UNIQUE, KEY, INDEX,
/// FOREIGN KEY, CHECK, CONSTRAINT ..., EXCLUDE, LIKE ...) rather than at a column, in the
/// dialect: only unquoted words count, and only the dialect's reserved ones.
bool at_table_constraint(StatementLexer& in);

/// Reads a column definition: its name, its type (possibly none, in SQLite) and its options,
/// up to the "," or ")" or end that closes it, left untaken. Options it does not know are
/// passed over; a DEFAULT without an expression, a GENERATED without ALWAYS or BY DEFAULT and
/// AS, and a CHECK without "(" fail.
ColumnDefinition read_column_definition(StatementLexer& in);

/// Reads a column type up to the first column option, "," or ")": its spelling for the classifier
/// and, in `declared`, its text as written with one space wherever the dump has white space.
TypeSpelling read_type(StatementLexer& in, std::string& declared);

/// How many bytes of an expression's text `read_expression` keeps at most: more than a prompt
/// shows of it.
constexpr std::size_t kept_expression_bytes = 256;

/// Reads a DEFAULT or ON UPDATE expression up to the next column option, "," or ")"; fails
/// with "expected `what`" when there is none. Returns whether it begins with nextval(. Its
/// text, one blank wherever the dump has white space, goes into `text` when that is not
/// nullptr, cut once it holds `kept_expression_bytes`.
bool read_expression(StatementLexer& in, std::string_view what, std::string* text = nullptr);

/// Reads a DEFAULT expression, as `read_expression`, and gives it to `column` with its text;
/// a sequence's nextval( makes the column one the server fills where the dialect fills
/// through a default.
void read_default(StatementLexer& in, Column& column, std::string_view what);

}  // namespace tablewright::ddl
