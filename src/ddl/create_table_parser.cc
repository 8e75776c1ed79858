#include "ddl/create_table_parser.h"

#include "ddl/column_definition.h"
#include "ddl/parse_support.h"

namespace tablewright::ddl {
namespace {

// Takes a key's column list "(a, b(10) DESC, ...)": the first name of each element.
std::vector<std::string> read_key_columns(StatementLexer& in) {
  std::vector<std::string> names;
  in.advance();
  while (!in.peek().is(')')) {
    if (is_name(in.peek(), in.rules())) names.push_back(read_name(in, "a column name"));
    skip_to_element_end(in);
    if (in.peek().at_end()) in.fail(in.peek(), ") to end the key's columns");
    if (in.peek().is(',')) in.advance();
  }
  in.advance();
  return names;
}

// Takes one table constraint up to the "," or ")" that ends it; the names of its primary key.
std::vector<std::string> read_table_constraint(StatementLexer& in) {
  if (in.peek().is("CONSTRAINT")) {
    in.advance();
    if (!at_table_constraint(in) && is_name(in.peek(), in.rules())) in.advance();
  }
  std::vector<std::string> primary;
  if (in.peek().is("PRIMARY")) {
    while (!at_element_end(in) && !in.peek().is('(')) in.advance();  // KEY, index name, USING x
    if (in.peek().is('(')) primary = read_key_columns(in);
  }
  skip_to_element_end(in);
  return primary;
}

Column* find_column(Table& table, std::string_view name, const DialectRules& rules) {
  for (Column& column : table.columns) {
    if (same_column(column.name, name, rules)) return &column;
  }
  return nullptr;
}

// Reads the table options after the column list; true when they hold WITHOUT ROWID.
bool read_table_options(StatementLexer& in) {
  bool without_rowid = false;
  while (!in.peek().at_end()) {
    if (in.peek().is("WITHOUT") && in.peek(1).is("ROWID")) without_rowid = true;
    if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
  return without_rowid;
}

// A single-column primary key of the type INTEGER is the rowid, filled when no value is given,
// unless the table has no rowid or the column's own key is DESC.
void apply_rowid_keys(Table& table, bool without_rowid, bool descending_column_key) {
  Column* key = nullptr;
  int keys = 0;
  for (Column& column : table.columns) {
    if (!column.primary_key) continue;
    ++keys;
    key = &column;
    if (without_rowid) column.nullable = false;
  }
  if (keys == 1 && !without_rowid && !descending_column_key &&
      equals_ignoring_case(key->declared_type, "INTEGER")) {
    key->server_filled = true;
    key->nullable = false;
  }
}

}  // namespace

std::optional<CreateTableHeader> read_create_table_header(StatementLexer& in) {
  CreateTableHeader header;
  if (!read_create_table_header(in, header)) return std::nullopt;
  return header;
}

bool read_create_table_header(StatementLexer& in, CreateTableHeader& header) {
  if (!in.peek().is("CREATE")) return false;
  in.advance();
  header.or_replace = in.peek().is("OR") && in.peek(1).is("REPLACE");
  header.if_not_exists = false;
  if (header.or_replace) {
    in.advance();
    in.advance();
  }
  while (in.peek().is("GLOBAL") || in.peek().is("LOCAL") || in.peek().is("TEMPORARY") ||
         in.peek().is("TEMP") || in.peek().is("UNLOGGED")) {
    in.advance();
  }
  if (!in.peek().is("TABLE")) return false;
  in.advance();
  if (in.peek().is("IF")) {
    header.if_not_exists = true;
    in.advance();
    if (!in.peek().is("NOT")) in.fail(in.peek(), "NOT EXISTS after IF");
    in.advance();
    if (!in.peek().is("EXISTS")) in.fail(in.peek(), "EXISTS after IF NOT");
    in.advance();
  }
  read_qualified_name(in, "a table name", header.name);
  const Token& next = in.peek();
  header.has_columns = next.is('(');
  if (!header.has_columns && !next.is("AS") && !next.is("LIKE") && !next.is("OF") &&
      !next.is("PARTITION") && !next.is("SELECT")) {
    in.fail(next, "( and the column list after the table name");
  }
  return true;
}

bool quick_create_table_header(std::string_view text, const DialectRules& rules,
                               CreateTableHeader& header) {
  QuickTokens in(text, rules);
  if (!in.next().is("CREATE") || !in.next().is("TABLE")) return false;
  QuickToken token = in.next();
  header.or_replace = false;
  header.if_not_exists = token.is("IF");
  if (header.if_not_exists) {
    if (!in.next().is("NOT") || !in.next().is("EXISTS")) return false;
    token = in.next();
  }
  std::size_t count = 0;
  for (;;) {
    if (!token.names()) return false;
    if (header.name.size() <= count) header.name.resize(count + 1);
    std::string& part = header.name[count++];
    part.assign(token.text);
    if (token.kind == QuickToken::Kind::word && rules.folds_to_lower) {
      for (char& c : part) c = ascii_lower(c);
    }
    token = in.next();
    if (token.kind != QuickToken::Kind::dot) break;
    token = in.next();
  }
  if (token.kind != QuickToken::Kind::open) return false;
  header.name.resize(count);
  header.has_columns = true;
  return true;
}

Table table_named(const std::vector<std::string>& name) {
  Table table;
  table.name = name.back();
  if (name.size() >= 2) table.schema = name[name.size() - 2];
  return table;
}

void read_table_body(StatementLexer& in, Table& table) {
  const DialectRules& rules = in.rules();
  in.advance();  // the "("
  std::vector<std::string> primary;
  bool descending_column_key = false;
  while (!in.peek().is(')')) {
    if (at_table_constraint(in)) {
      for (std::string& name : read_table_constraint(in)) primary.push_back(std::move(name));
    } else {
      ColumnDefinition definition = read_column_definition(in);
      if (definition.column.primary_key) descending_column_key = definition.descending_key;
      table.columns.push_back(std::move(definition.column));
    }
    if (in.peek().is(',')) {
      in.advance();
      if (in.peek().is(')')) in.fail(in.peek(), "a column name or a table constraint");
    } else if (!in.peek().is(')')) {
      in.fail(in.peek(), ") to end the column list");
    }
  }
  in.advance();
  for (const std::string& name : primary) {
    if (Column* column = find_column(table, name, rules)) {
      column->primary_key = true;
      if (rules.primary_key_not_null) column->nullable = false;
    }
  }
  const bool without_rowid = read_table_options(in);
  if (rules.rowid_keys) apply_rowid_keys(table, without_rowid, descending_column_key);
}

}  // namespace tablewright::ddl
