#pragma once

#include "ddl/altered_columns.h"
#include "ddl/statement_lexer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

/// Whether what follows an ALTER TABLE target is only OWNER TO a name, which a table takes
/// nothing from (nor fails on); the tokens looked at stay untaken.
bool only_sets_owner(StatementLexer& in);

/// What a quick look at the text of a statement tells of its ALTER TABLE target.
struct QuickAlterTarget {
  /// What the text shows: `unsure` when it holds more than the common shape, or ends first.
  enum class Kind { unsure, none, named } kind = Kind::unsure;
  std::string_view last_part;  ///< named: the last part of the name, as the text holds it
  bool owner_only = false;     ///< named: all that follows is OWNER TO a name
  bool renames_first = false;  ///< named: the first action is RENAME
  /// owner_only: how many characters the statement takes with its ";", where the text shows
  /// them and the whole of it was read; else 0.
  std::size_t end = 0;
};

/// Reads the start of a statement that ends at ";" from its text as the read buffer holds it
/// (perhaps cut short), for the common shape only: ALTER [ONLINE] [IGNORE] TABLE [IF [NOT]
/// [EXISTS]] [ONLY] and a name of unquoted words and names quoted without escapes, parted by
/// dots, with blanks between the words and no comments. Wherever it tells, it tells what
/// `try_read_alter_table_target` and the tokens after the target would; elsewhere it is unsure.
QuickAlterTarget quick_alter_table_target(std::string_view text, const DialectRules& rules);

/// Applies the actions that follow the target, separated by commas, to `columns` and the
/// table's `keys`, up to the end of the statement: ALTER [COLUMN] c SET DEFAULT / DROP DEFAULT /
/// SET NOT NULL / DROP NOT NULL / ADD GENERATED ... AS IDENTITY / SET GENERATED / DROP IDENTITY
/// / DROP EXPRESSION / [SET DATA] TYPE t; ADD [COLUMN] definition (MariaDB: FIRST, AFTER c, a
/// list in parentheses); ADD [CONSTRAINT x] PRIMARY KEY (...) or UNIQUE [KEY|INDEX] [name]
/// (...); DROP [COLUMN] c, with the keys on it; DROP PRIMARY KEY; DROP CONSTRAINT / INDEX / KEY
/// name; RENAME [COLUMN] a TO b; RENAME INDEX / KEY / CONSTRAINT a TO b; MariaDB MODIFY
/// [COLUMN] definition and CHANGE [COLUMN] old definition. Any other action is passed over,
/// and so is one that names a column the table does not have.
void apply_alter_table(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys);

}  // namespace tablewright::ddl
