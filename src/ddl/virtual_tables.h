#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
/// as CREATE TABLE statements, are told apart from the dump's own. A look-up costs the same
/// however many virtual tables there are.
class ShadowTables {
 public:
  /// Forgets every virtual table: a pass begins.
  void clear() { modules_.clear(); }
  /// Notes a virtual table named `name` of `module` (in lower case).
  void note(std::string_view name, std::string_view module);
  /// Whether a table named `name` is the bookkeeping of a virtual table met so far: the
  /// virtual table's name, "_" and one of its module's suffixes (any, for a module the reader
  /// does not know), in any letter case.
  [[nodiscard]] bool has(std::string_view name) const;

 private:
  // Looks names up by a view of their text.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  // By the virtual table's name in lower case, the modules of the tables of that name.
  std::unordered_map<std::string, std::vector<std::string>, NameHash, std::equal_to<>> modules_;
};

}  // namespace tablewright::ddl
