/*
 * Reads foreign keys from the lexer's tokens, whether written on a column or as a table's own
 * constraint, and hands their targets to columns. The table form reads its own column list and
 * leaves the rest to the reader of REFERENCES, which both forms share.
 */
#include "ddl/foreign_key.h"

#include "ddl/parse_support.h"

#include <utility>

namespace tablewright::ddl {
namespace {

// Takes "(a, b)": the names in it, the first name of each element.
std::vector<std::string> read_name_list(StatementLexer& in) {
  std::vector<std::string> names;
  in.advance();
  while (!in.peek().is(')')) {
    // An element that does not start with a name adds nothing, so later names move up one place.
    if (is_name(in.peek(), in.rules())) names.push_back(read_name(in, "a column name"));
    skip_to_element_end(in);
    if (in.peek().at_end()) in.fail(in.peek(), ") to end the key's columns");
    if (in.peek().is(',')) in.advance();
  }
  in.advance();
  return names;
}

bool is_action(const Token& token) { return token.is("DELETE") || token.is("UPDATE"); }

}  // namespace

ForeignKey read_references(StatementLexer& in) {
  ForeignKey key;
  in.advance();
  key.table = joined_name(read_qualified_name(in, "the table after REFERENCES"), in.rules());
  if (in.peek().is('(')) key.referred = read_name_list(in);
  for (;;) {
    const Token& token = in.peek();
    if (token.is("ON") && is_action(in.peek(1))) {
      in.advance();
      in.advance();
      // SET NULL, SET DEFAULT and NO ACTION are two words, CASCADE and RESTRICT one; a column list
      // may follow, as in SET NULL (a).
      if (in.peek().is("SET") || in.peek().is("NO")) in.advance();
      in.advance();
      if (in.peek().is('(')) skip_group(in);
    } else if (token.is("MATCH") || token.is("INITIALLY") ||
               (token.is("NOT") && in.peek(1).is("DEFERRABLE"))) {
      in.advance();
      in.advance();
    } else if (token.is("DEFERRABLE")) {
      in.advance();
    } else {
      // Any other word is left unread for the caller, such as the NOT of a NOT NULL after a
      // column's reference.
      return key;
    }
  }
}

ForeignKey read_foreign_key(StatementLexer& in) {
  in.advance();
  if (!in.peek().is("KEY")) return {};
  in.advance();
  // MariaDB lets an index name stand before the columns.
  if (!in.peek().is('(') && is_name(in.peek(), in.rules())) in.advance();
  if (!in.peek().is('(')) return {};
  std::vector<std::string> columns = read_name_list(in);
  if (!in.peek().is("REFERENCES")) return {};
  ForeignKey key = read_references(in);
  // Set last, because read_references returns a new key whose own columns are empty.
  key.columns = std::move(columns);
  return key;
}

ColumnReference reference_of(const ForeignKey& key, std::size_t place) {
  ColumnReference reference{key.table, {}};
  // Columns pair by position: for (a, b) REFERENCES t (x, y), place 1 gives y. Without a referred
  // name at that place, the column stays empty.
  if (place < key.referred.size()) reference.column = key.referred[place];
  return reference;
}

void note_reference(Column& column, ColumnReference reference) {
  // An empty table name marks a column with no reference yet, so the first one noted wins.
  if (!column.references().table.empty()) return;
  column.notes.change().references = std::move(reference);
}

}  // namespace tablewright::ddl
