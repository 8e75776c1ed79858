#include "ddl/virtual_tables.h"

#include "ddl/parse_support.h"
#include "ddl/type_classifier.h"

#include <array>
#include <span>

namespace tablewright::ddl {
namespace {

constexpr std::array<std::string_view, 5> fts3_shadows{"content", "segments", "segdir",
                                                       "docsize", "stat"};
constexpr std::array<std::string_view, 5> fts5_shadows{"data", "idx", "content", "docsize",
                                                       "config"};
constexpr std::array<std::string_view, 3> rtree_shadows{"rowid", "node", "parent"};

// The suffixes of the bookkeeping tables of `module`; none for a module the reader does not
// know, whose suffixes are then any.
std::span<const std::string_view> shadow_suffixes(std::string_view module) {
  if (module == "fts3" || module == "fts4") return fts3_shadows;
  if (module == "fts5") return fts5_shadows;
  if (module == "rtree" || module == "rtree_i32") return rtree_shadows;
  return {};
}

// A column of any value, as the module stores what it is given: no declared type.
Column untyped_column(std::string name, const DialectRules& rules) {
  Column column;
  column.name = std::move(name);
  classify_type(TypeSpelling{}, rules, column);
  return column;
}

// Whether the argument at the lexer is an option of a full-text module rather than a column:
// "name = value", and in fts3 and fts4 also "tokenize name ...".
bool at_text_option(StatementLexer& in, std::string_view module) {
  if (in.peek(1).is('=')) return true;
  return module != "fts5" && in.peek().is("tokenize");
}

void read_text_argument(StatementLexer& in, std::string_view module, Table& table) {
  if (!at_text_option(in, module)) {
    table.columns.push_back(untyped_column(read_name(in, "a column name"), in.rules()));
  }
  skip_to_element_end(in);  // a type (fts3, fts4), UNINDEXED (fts5), an option's value
}

// Types an rtree column: the first is the key, the others coordinates.
void type_rtree_column(Column& column, std::string_view module, bool key) {
  column.declared_type = key || module == "rtree_i32" ? "INT" : "REAL";
  if (key) {
    make_serial(column, 64, false);
    return;
  }
  if (module == "rtree_i32") {
    set_integer(column, 32, false);
  } else {
    set_approximate(column, true, false);
    column.rounded_outward = true;
  }
  column.nullable = false;
}

void read_rtree_argument(StatementLexer& in, std::string_view module, Table& table) {
  const bool auxiliary = in.peek().is('+');
  if (auxiliary) in.advance();
  Column column = untyped_column(read_name(in, "a column name"), in.rules());
  if (!auxiliary) type_rtree_column(column, module, table.columns.empty());
  table.columns.push_back(std::move(column));
  skip_to_element_end(in);
}

}  // namespace

bool known_module(std::string_view module) {
  return !shadow_suffixes(module).empty();
}

void read_virtual_columns(StatementLexer& in, std::string_view module, Table& table) {
  in.advance();  // USING
  in.advance();  // the module
  if (!in.peek().is('(')) return;
  in.advance();
  const bool rtree = module == "rtree" || module == "rtree_i32";
  while (!in.peek().is(')')) {
    if (in.peek().at_end()) in.fail(in.peek(), ") to end the module's arguments");
    if (rtree) {
      read_rtree_argument(in, module, table);
    } else {
      read_text_argument(in, module, table);
    }
    if (in.peek().is(',')) in.advance();
  }
  in.advance();
}

void ShadowTables::note(std::string_view name, std::string_view module) {
  modules_[ascii_lower(name)].emplace_back(module);
}

bool ShadowTables::has(std::string_view name) const {
  if (modules_.empty()) return false;
  // The virtual table's name is what stands before one of the underscores, and a suffix
  // follows it.
  const std::string lower = ascii_lower(name);
  for (std::size_t cut = lower.find('_', 1); cut != std::string::npos && cut + 1 < lower.size();
       cut = lower.find('_', cut + 1)) {
    const auto found = modules_.find(std::string_view(lower).substr(0, cut));
    if (found == modules_.end()) continue;
    const std::string_view suffix = std::string_view(lower).substr(cut + 1);
    for (const std::string& module : found->second) {
      const std::span<const std::string_view> suffixes = shadow_suffixes(module);
      if (suffixes.empty()) return true;
      for (const std::string_view known : suffixes) {
        if (equals_ignoring_case(suffix, known)) return true;
      }
    }
  }
  return false;
}

}  // namespace tablewright::ddl
