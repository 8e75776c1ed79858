#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <optional>
#include <string>
#include <vector>

namespace tablewright::ddl {

/// Reads ALTER TABLE [IF EXISTS] [ONLY] name [*] at the start of a statement: the name's parts;
/// nullopt, with ALTER taken, when the statement alters something else.
std::optional<std::vector<std::string>> read_alter_table_target(StatementLexer& in);

/// As above, into `name`, whose room is used again; false for any other statement.
bool read_alter_table_target(StatementLexer& in, std::vector<std::string>& name);

/// What the start of a statement says of an ALTER TABLE target.
enum class AlterTarget {
  none,        ///< the statement alters no table
  named,       ///< the target's name was read
  unreadable,  ///< an ALTER TABLE whose target `read_alter_table_target` would fail on
};

/// As `read_alter_table_target`, into `name`, but without failing.
AlterTarget try_read_alter_table_target(StatementLexer& in, std::vector<std::string>& name);

/// Applies the actions that follow the target, separated by commas, to `table`, up to the end
/// of the statement: ALTER [COLUMN] c SET DEFAULT / DROP DEFAULT / SET NOT NULL / DROP NOT NULL /
/// ADD GENERATED ... AS IDENTITY / SET GENERATED / DROP IDENTITY / DROP EXPRESSION /
/// [SET DATA] TYPE t; ADD [COLUMN] definition (MariaDB: FIRST, AFTER c, a list in parentheses);
/// ADD [CONSTRAINT x] PRIMARY KEY (...); DROP [COLUMN] c; RENAME [COLUMN] a TO b; MariaDB
/// MODIFY [COLUMN] definition and CHANGE [COLUMN] old definition. Any other action is passed
/// over, and so is one that names a column the table does not have.
void apply_alter_table(StatementLexer& in, Table& table);

}  // namespace tablewright::ddl
