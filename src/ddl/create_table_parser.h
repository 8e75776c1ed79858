#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// What the start of a CREATE TABLE statement says.
struct CreateTableHeader {
  /// Where the table's columns come from.
  enum class Source : std::uint8_t {
    column_list,    ///< "(": its own list, perhaps with LIKE and INHERITS
    elsewhere,      ///< LIKE s, OF type, PARTITION OF p: another table or a type
    query,          ///< AS SELECT ...: the columns of a query's result
    virtual_table,  ///< CREATE VIRTUAL TABLE ... USING module: the module's
  };
  std::vector<std::string> name;  ///< the table name's parts, qualifiers first, as stored
  /// the table is listed: its columns are known once its statement is read (not AS SELECT, not
  /// a virtual table of a module the reader does not know)
  bool has_columns = false;
  Source source = Source::column_list;
  std::string module;  ///< virtual_table: the module's name, in lower case
  bool if_not_exists = false;     ///< IF NOT EXISTS: a table of the name that exists stays
  bool or_replace = false;        ///< OR REPLACE: a table of the name that exists is dropped first
};

/// Reads CREATE [OR REPLACE] [GLOBAL|LOCAL] [TEMPORARY|TEMP] [UNLOGGED] TABLE [IF NOT EXISTS]
/// name, at the start of a statement, and where the dialect has them CREATE VIRTUAL TABLE
/// [IF NOT EXISTS] name USING module; nullopt, with only CREATE and its modifiers taken, when
/// the statement creates something else. The lexer then stands at the "(" of the column list,
/// or at LIKE, OF, PARTITION or USING. Anything but "(", AS, LIKE, OF, PARTITION OF, SELECT or
/// table options and then AS or SELECT after the name of a table, or USING and a module after
/// that of a virtual table, fails.
std::optional<CreateTableHeader> read_create_table_header(StatementLexer& in);

/// As above, into `header`, whose room is used again; false when the statement creates
/// something else.
bool read_create_table_header(StatementLexer& in, CreateTableHeader& header);

/// Reads SELECT ... INTO [TEMPORARY|TEMP|UNLOGGED] [TABLE] name (WITH ... first too) at the
/// start of a statement, where the dialect makes a table so, into `name`; false when the
/// statement makes none. The statement is then taken in part.
bool read_select_into(StatementLexer& in, std::vector<std::string>& name);

/// Reads the header of a CREATE TABLE that ends at ";" from its text as the read buffer holds
/// it (perhaps cut short), for the common shape only: CREATE TABLE [IF NOT EXISTS] and a name
/// of unquoted words and names quoted without escapes, parted by dots, then "(". True, with
/// `header` as `read_create_table_header` makes it, when the text shows that shape; else false.
bool quick_create_table_header(std::string_view text, const DialectRules& rules,
                               CreateTableHeader& header);

/// Whether a statement that ends at ";", from its text as the read buffer holds it (perhaps cut
/// short), is a CREATE SEQUENCE or a CREATE INDEX (not UNIQUE), its two words shown as the
/// tokens would read them: such a statement makes no table, key or type, and ends at its first
/// delimiter, so that the listing passes over it. False where it cannot tell.
bool quick_passed_create(std::string_view text, const DialectRules& rules);
/// The same for the plainest forms only, as the dump tools write them: CREATE SEQUENCE and
/// CREATE INDEX in capitals with one blank after each word.
inline bool plain_passed_create(std::string_view text) {
  return text.starts_with("CREATE SEQUENCE ") || text.starts_with("CREATE INDEX ");
}

/// The table the header names: its schema (the qualifier next to the name) and name.
Table table_named(const std::vector<std::string>& name);

/// Reads the column list after the header and the table options up to the end of the statement
/// into `table`: the columns in order, the keys (PRIMARY KEY and UNIQUE, of a column or of the
/// table) with the primary key's columns marked, and the server's rules for keys applied (NOT
/// NULL; an INTEGER PRIMARY KEY as the rowid, WITHOUT ROWID). What gives the table more columns
/// (LIKE s in the list or after the name, OF type, PARTITION OF p, INHERITS (p, ...)) goes into
/// `table.sources`; the columns of a virtual table are the module's.
void read_table_body(StatementLexer& in, Table& table);

}  // namespace tablewright::ddl
