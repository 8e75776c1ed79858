#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// A CHECK constraint as the dump writes it.
struct CheckText {
  std::string name;                ///< its constraint name, "" when the dump gives none
  std::string text;                ///< the expression inside its parentheses, as written
  std::vector<std::string> names;  ///< the names in it that may be columns, as stored
};

/// Takes the parenthesised expression of a CHECK, the lexer at its "("; fails at the end of
/// the statement when the ")" is missing.
CheckText read_check(StatementLexer& in);

/// Gives a table's `check` to the columns it names: to the one column's `checks` when it names
/// only one, else to the `wider_checks` of each it names. `named` are the distinct columns of
/// the table that its names find.
void give_check(const CheckText& check, const std::vector<Column*>& named);

/// Gives a CHECK written in the definition of `column` to it: to its `checks` when it names no
/// other column, else to its `wider_checks`.
void give_column_check(const CheckText& check, Column& column, const DialectRules& rules);

/// ALTER TABLE ... DROP CONSTRAINT `name` (or DROP CHECK): the CHECKs of that name leave
/// `columns`; when none has it, the name may be one the server gave, so every unnamed CHECK
/// leaves (a check the dialogue no longer holds to can refuse nothing the server takes).
void drop_check(std::vector<Column>& columns, std::string_view name);

}  // namespace tablewright::ddl
