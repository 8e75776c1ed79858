#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// Whether the reader knows which columns a virtual table of `module` (in lower case) has:
/// fts3, fts4, fts5, rtree and rtree_i32.
bool known_module(std::string_view module);

/// Reads the module's arguments after USING module, at the lexer, up to the end of the
/// statement into `table`, as the module makes its columns: fts3 and fts4 take every argument
/// but their options (tokenize=..., prefix=... and the like) as a column of any value; fts5
/// the same, UNINDEXED columns too; rtree makes a 64-bit key the server fills, then 4-byte
/// float coordinates (rtree_i32: 32-bit integers) that never take NULL, then "+" auxiliary
/// columns of any value.
void read_virtual_columns(StatementLexer& in, std::string_view module, Table& table);

/// The virtual tables a pass over the dump has met so far, so that the tables a module makes
/// for its own bookkeeping (fts5's t_data, rtree's t_node...), which the shell's .schema shows
/// as CREATE TABLE statements, are told apart from the dump's own.
class ShadowTables {
 public:
  /// Forgets every virtual table: a pass begins.
  void clear() { tables_.clear(); }
  /// Notes a virtual table named `name` of `module` (in lower case).
  void note(std::string_view name, std::string_view module);
  /// Whether a table named `name` is the bookkeeping of a virtual table met so far: the
  /// virtual table's name, "_" and one of its module's suffixes (any, for a module the reader
  /// does not know), in any letter case.
  [[nodiscard]] bool has(std::string_view name) const;

 private:
  struct Noted {
    std::string name;  // in lower case
    std::string module;
  };
  std::vector<Noted> tables_;
};

}  // namespace tablewright::ddl
