#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// What the start of a CREATE TABLE statement says.
struct CreateTableHeader {
  std::vector<std::string> name;  ///< the table name's parts, qualifiers first, as stored
  bool has_columns = false;       ///< a column list follows (not AS SELECT, LIKE, OF, PARTITION OF)
  bool if_not_exists = false;     ///< IF NOT EXISTS: a table of the name that exists stays
  bool or_replace = false;        ///< OR REPLACE: a table of the name that exists is dropped first
};

/// Reads CREATE [OR REPLACE] [GLOBAL|LOCAL] [TEMPORARY|TEMP] [UNLOGGED] TABLE [IF NOT EXISTS]
/// name, at the start of a statement; nullopt, with only CREATE and its modifiers taken, when
/// the statement creates something else. The lexer then stands at the "(" of the column list.
/// Anything but "(", AS, LIKE, OF, PARTITION or SELECT after the name fails.
std::optional<CreateTableHeader> read_create_table_header(StatementLexer& in);

/// As above, into `header`, whose room is used again; false when the statement creates
/// something else.
bool read_create_table_header(StatementLexer& in, CreateTableHeader& header);

/// Reads the header of a CREATE TABLE that ends at ";" from its text as the read buffer holds
/// it (perhaps cut short), for the common shape only: CREATE TABLE [IF NOT EXISTS] and a name
/// of unquoted words and names quoted without escapes, parted by dots, then "(". True, with
/// `header` as `read_create_table_header` makes it, when the text shows that shape; else false.
bool quick_create_table_header(std::string_view text, const DialectRules& rules,
                               CreateTableHeader& header);

/// The table the header names: its schema (the qualifier next to the name) and name.
Table table_named(const std::vector<std::string>& name);

/// Reads the column list after the header and the table options up to the end of the statement
/// into `table`: the columns in order, with table-level PRIMARY KEY columns marked, and the
/// server's rules for keys applied (NOT NULL; an INTEGER PRIMARY KEY as the rowid, WITHOUT
/// ROWID).
void read_table_body(StatementLexer& in, Table& table);

}  // namespace tablewright::ddl
