#pragma once

#include "ddl/create_table_parser.h"
#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"
#include "platform/text_file.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright::ddl {

/// Reads a schema dump of one dialect, streamed from the CREATE TABLE file: what the servers'
/// dump tools write and hand-written DDL. Only CREATE TABLE and ALTER TABLE statements are
/// read; every other statement is passed over whole. CREATE TABLE ... AS SELECT, LIKE, OF and
/// PARTITION OF have no column list of their own and are not listed; neither are SQLite's
/// internal tables (names that begin with "sqlite_"). Memory stays the same however long the
/// file is: one table is kept, the one searched for. A statement it cannot read ends the run
/// with "FILE:LINE:COLUMN: expected ..." (columns count characters of UTF-8), status 1.
class DumpReader {
 public:
  /// Reads `file` as a dump of `dialect`; `path` names it in messages.
  DumpReader(TextReader& file, Dialect dialect, std::string path);

  /// Rewinds, then calls visit(listed_name) for each table in file order. Each CREATE TABLE is
  /// read up to its name and the "(" of its column list; the list itself is read, and a fault
  /// in it found, only when `find_table` reads that table.
  void list_tables(const std::function<void(const std::string&)>& visit);

  /// Rewinds and reads the whole file: the first table whose listed_name is `listed`, with every
  /// later ALTER TABLE applied to it (up to a second CREATE TABLE of the same name); nullopt when
  /// there is none. In PostgreSQL a column of a type made by CREATE TYPE ... AS ENUM gets its
  /// members, which takes one more pass.
  std::optional<Table> find_table(std::string_view listed);

 private:
  [[nodiscard]] bool is_internal(const std::vector<std::string>& name) const;
  /// `find_table` from where the lexer stands: the reading of a table can start at its CREATE
  /// TABLE once the place of that statement is known.
  std::optional<Table> find_from_here(std::string_view listed);
  void resolve_enum_types(Table& table);

  Dialect dialect_;
  StatementLexer lexer_;
  // Room used again for every statement, so that passing over a table allocates nothing.
  CreateTableHeader header_;
  std::vector<std::string> target_;
  std::string listed_;
};

}  // namespace tablewright::ddl
