#include "ddl/create_table_parser.h"

#include "ddl/column_checks.h"
#include "ddl/column_names.h"
#include "ddl/column_definition.h"
#include "ddl/foreign_key.h"
#include "ddl/parse_support.h"
#include "ddl/table_keys.h"
#include "ddl/type_classifier.h"
#include "ddl/virtual_tables.h"

#include <algorithm>
#include <utility>

namespace tablewright::ddl {
namespace {

// Takes one table constraint up to the "," or ")" that ends it: the key it makes, if any, its
// foreign key into `foreign` and its CHECK into `checks`.
std::optional<TableKey> read_table_constraint(StatementLexer& in, std::vector<ForeignKey>& foreign,
                                              std::vector<CheckText>& checks) {
  std::string name;
  if (in.peek().is("CONSTRAINT")) {
    in.advance();
    if (!at_table_constraint(in) && is_name(in.peek(), in.rules())) {
      name = read_name(in, "a constraint name");
    }
  }
  std::optional<TableKey> key;
  if (in.peek().is("CHECK") && in.peek(1).is('(')) {
    in.advance();
    checks.push_back(read_check(in));
    checks.back().name = std::move(name);
  } else if (in.peek().is("FOREIGN")) {
    ForeignKey foreign_key = read_foreign_key(in);
    if (!foreign_key.columns.empty()) foreign.push_back(std::move(foreign_key));
  } else {
    key = read_key_constraint(in, std::move(name));
  }
  skip_to_element_end(in);
  return key;
}

// The columns of a table found by name as the server matches names, the first of a name
// where several have it: a look-up each, however many columns the constraints name.
class NamedColumns {
 public:
  NamedColumns(Table& table, const DialectRules& rules)
      : columns_(table.columns), names_(table.columns, rules) {
    names_.reserve(columns_.size());
    for (ColumnNames::Slot slot = 0; slot < columns_.size(); ++slot) {
      const std::string& name = columns_[slot].name;
      names_.add_unless_named(slot, name, names_.hash(name));
    }
  }

  [[nodiscard]] Column* find(std::string_view name) const {
    const ColumnNames::Found found = names_.find(name);
    return found.count == 0 ? nullptr : &columns_[found.slot];
  }

 private:
  std::vector<Column>& columns_;
  ColumnNames names_;
};

// Gives `table` the keys its definition makes, their columns named as the table names them (a
// key on a column the table lacks is left out), and marks the primary key's columns.
void add_table_keys(Table& table, const NamedColumns& columns, std::vector<TableKey> keys,
                    const DialectRules& rules) {
  const auto find = [&columns](std::string_view name) -> const Column* {
    return columns.find(name);
  };
  for (TableKey& key : keys) {
    if (!name_key_columns(key, find)) continue;
    if (key.primary) {
      for (const std::string& name : key.columns) {
        Column* column = columns.find(name);
        column->primary_key = true;
        if (rules.primary_key_not_null) column->nullable = false;
      }
    }
    add_key(table.keys, std::move(key));
  }
}

// Gives each table CHECK to the columns it names.
void give_table_checks(const NamedColumns& columns, const std::vector<CheckText>& checks) {
  for (const CheckText& check : checks) {
    std::vector<Column*> named;
    for (const std::string& name : check.names) {
      Column* column = columns.find(name);
      if (column != nullptr && std::find(named.begin(), named.end(), column) == named.end()) {
        named.push_back(column);
      }
    }
    give_check(check, named);
  }
}

// Reads INHERITS (p, ...) into `table`'s sources, at the "(".
void read_inherits(StatementLexer& in, Table& table) {
  in.advance();
  while (!in.peek().is(')')) {
    ColumnSource source;
    read_qualified_name(in, "a table name after INHERITS", source.name);
    table.sources.push_back(std::move(source));
    if (!in.peek().is(',')) break;
    in.advance();
  }
  if (!in.peek().is(')')) in.fail(in.peek(), ") to end the tables after INHERITS");
  in.advance();
}

// Reads the table options after the column list, INHERITS among them, and the query that may
// follow them; true when they hold WITHOUT ROWID. A character set other than UTF-8 that they
// name is that of the columns read so far that name none of their own.
bool read_table_options(StatementLexer& in, Table& table) {
  bool without_rowid = false;
  std::string charset;
  while (!in.peek().at_end()) {
    if (in.peek().is("WITHOUT") && in.peek(1).is("ROWID")) without_rowid = true;
    if (in.peek().is("AS") || in.peek().is("SELECT")) table.from_query = true;
    if (in.peek().is("INHERITS") && in.peek(1).is('(')) {
      in.advance();
      read_inherits(in, table);
    } else if (in.peek().is("CHARSET") || (in.peek().is("CHARACTER") && in.peek(1).is("SET"))) {
      in.advance();
      if (in.peek().is("SET")) in.advance();
      if (in.peek().is('=')) in.advance();
      if (is_name(in.peek(), in.rules())) charset = read_name(in, "a character set");
    } else if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
  if (!charset.empty() && !is_utf8_charset(charset)) {
    for (Column& column : table.columns) column.not_utf8 = column.not_utf8 || !column.own_charset;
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

// Reads what follows LIKE: the table's name and INCLUDING or EXCLUDING options; without
// them the server copies what its rules say. `position`: how many columns come before it.
ColumnSource read_like_source(StatementLexer& in, std::size_t position) {
  ColumnSource source;
  source.kind = ColumnSource::Kind::like;
  source.position = position;
  read_qualified_name(in, "a table name after LIKE", source.name);
  const bool all = !in.rules().like_including;
  source.defaults = source.identity = source.generated = source.indexes = all;
  while (in.peek().is("INCLUDING") || in.peek().is("EXCLUDING")) {
    const bool including = in.peek().is("INCLUDING");
    in.advance();
    const Token& what = in.peek();
    if (what.is("ALL") || what.is("DEFAULTS")) source.defaults = including;
    if (what.is("ALL") || what.is("IDENTITY")) source.identity = including;
    if (what.is("ALL") || what.is("GENERATED")) source.generated = including;
    if (what.is("ALL") || what.is("INDEXES")) source.indexes = including;
    in.advance();
  }
  return source;
}

// Reads OF type or PARTITION OF table, and the table's name or the type's; the lexer then
// stands at the "(" of the list of column options, or after the name.
ColumnSource read_column_source_head(StatementLexer& in) {
  ColumnSource source;
  source.kind = ColumnSource::Kind::of_type;
  if (in.peek().is("PARTITION")) {
    in.advance();
    if (!in.peek().is("OF")) in.fail(in.peek(), "OF after PARTITION");
    source.kind = ColumnSource::Kind::partition_of;
  }
  in.advance();
  read_qualified_name(in, "a name after OF", source.name);
  return source;
}

// Reads the column list at its "(", and the table options after it.
void read_column_list(StatementLexer& in, Table& table) {
  const DialectRules& rules = in.rules();
  in.advance();  // the "("
  std::vector<TableKey> keys;
  std::vector<ForeignKey> foreign;
  std::vector<CheckText> checks;
  bool descending_column_key = false;
  while (!in.peek().is(')')) {
    if (in.peek().is("LIKE")) {
      in.advance();
      table.sources.push_back(read_like_source(in, table.columns.size()));
    } else if (at_table_constraint(in)) {
      if (std::optional<TableKey> key = read_table_constraint(in, foreign, checks)) {
        keys.push_back(std::move(*key));
      }
    } else {
      ColumnDefinition definition = read_column_definition(in);
      const Column& column = definition.column;
      if (column.primary_key) {
        descending_column_key = definition.descending_key;
        keys.push_back({"", {column.name}, true});
      }
      if (definition.unique_key) keys.push_back({"", {column.name}, false});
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
  const NamedColumns columns(table, rules);
  give_table_checks(columns, checks);
  add_table_keys(table, columns, std::move(keys), rules);
  for (const ForeignKey& key : foreign) {
    for (std::size_t place = 0; place < key.columns.size(); ++place) {
      if (Column* column = columns.find(key.columns[place])) {
        note_reference(*column, reference_of(key, place));
      }
    }
  }
  const bool without_rowid = read_table_options(in, table);
  if (rules.rowid_keys) apply_rowid_keys(table, without_rowid, descending_column_key);
}

// Whether table options (WITH (...), TABLESPACE x, ENGINE=x ...) and then a query follow the
// name of a table, at the lexer: AS or SELECT outside parentheses. Fails where none follows,
// at the word after the name; the statement is taken up to its query or its end.
bool query_after_options(StatementLexer& in) {
  const Token after_name = in.peek();
  while (!in.peek().at_end()) {
    if (in.peek().is("AS") || in.peek().is("SELECT")) return true;
    if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
  in.fail(after_name, "( and the column list after the table name");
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
  const bool virtual_table = in.rules().virtual_tables && in.peek().is("VIRTUAL");
  if (virtual_table) in.advance();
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
  header.module.clear();
  if (virtual_table) {
    if (!next.is("USING")) in.fail(next, "USING and a module after the table name");
    if (in.peek(1).kind != Token::Kind::word) in.fail(in.peek(1), "a module after USING");
    header.source = CreateTableHeader::Source::virtual_table;
    header.module = ascii_lower(in.peek(1).text);
    header.has_columns = known_module(header.module);
    return true;
  }
  if (next.is('(')) {
    header.source = CreateTableHeader::Source::column_list;
  } else if (next.is("LIKE") || next.is("OF") || (next.is("PARTITION") && in.peek(1).is("OF"))) {
    header.source = CreateTableHeader::Source::elsewhere;
  } else if (next.is("AS") || next.is("SELECT") || query_after_options(in)) {
    header.source = CreateTableHeader::Source::query;
  }
  header.has_columns = header.source != CreateTableHeader::Source::query;
  return true;
}

bool read_select_into(StatementLexer& in, std::vector<std::string>& name) {
  if (!in.rules().select_into_tables || (!in.peek().is("SELECT") && !in.peek().is("WITH"))) {
    return false;
  }
  while (!in.peek().at_end() && !in.peek().is("INTO")) {
    if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
  if (in.peek().at_end()) return false;
  in.advance();
  while (in.peek().is("TEMPORARY") || in.peek().is("TEMP") || in.peek().is("UNLOGGED") ||
         in.peek().is("TABLE")) {
    in.advance();
  }
  return try_read_qualified_name(in, name);
}

namespace {

// The plainest start, as dump tools write it: "CREATE TABLE ", a name of plain words or quoted
// names parted by dots, and "(", blanks before it or not; false wherever the start is any
// other, which the tokens then read.
bool plain_create_table_header(std::string_view text, const DialectRules& rules,
                               CreateTableHeader& header) {
  static constexpr std::string_view start = "CREATE TABLE ";
  if (!text.starts_with(start)) return false;
  PlainWords in(text, start.size() - 1);  // at the blank before the first word
  const QuickToken first = in.next_name(rules);
  if (first.is("IF") || !read_plain_name(in, first, rules, header.name)) return false;
  in.skip_blanks();
  if (!in.take('(')) return false;
  header.or_replace = false;
  header.if_not_exists = false;
  header.has_columns = true;
  header.source = CreateTableHeader::Source::column_list;
  return true;
}

}  // namespace

bool quick_create_table_header(std::string_view text, const DialectRules& rules,
                               CreateTableHeader& header) {
  if (plain_create_table_header(text, rules, header)) return true;
  QuickTokens in(text, rules);
  if (!in.next().is("CREATE") || !in.next().is("TABLE")) return false;
  QuickToken token = in.next();
  header.or_replace = false;
  header.if_not_exists = token.is("IF");
  if (header.if_not_exists) {
    if (!in.next().is("NOT") || !in.next().is("EXISTS")) return false;
    token = in.next();
  }
  if (!read_quick_name(in, token, rules, header.name) || token.kind != QuickToken::Kind::open) {
    return false;
  }
  header.has_columns = true;
  header.source = CreateTableHeader::Source::column_list;
  return true;
}

bool quick_passed_create(std::string_view text, const DialectRules& rules) {
  // As the dump tools write them, told at a look.
  if (plain_passed_create(text)) return true;
  QuickTokens in(text, rules);
  if (!in.next().is("CREATE")) return false;
  // The listing reads no more of it through the tokens than these two words.
  const QuickToken kind = in.next();
  return kind.is("SEQUENCE") || kind.is("INDEX");
}

// Needs at least one part. From db.public.t it takes t and public; db is dropped.
Table table_named(const std::vector<std::string>& name) {
  Table table;
  table.name = name.back();
  if (name.size() >= 2) table.schema = name[name.size() - 2];
  return table;
}

void read_table_body(StatementLexer& in, Table& table) {
  if (in.peek().is("USING")) {
    read_virtual_columns(in, ascii_lower(in.peek(1).text), table);
    read_table_options(in, table);
    return;
  }
  if (in.peek().is("LIKE")) {
    in.advance();
    table.sources.push_back(read_like_source(in, table.columns.size()));
    read_table_options(in, table);
    return;
  }
  if (in.peek().is("OF") || in.peek().is("PARTITION")) {
    table.sources.push_back(read_column_source_head(in));
    if (!in.peek().is('(')) {
      read_table_options(in, table);
      return;
    }
  }
  read_column_list(in, table);
}

}  // namespace tablewright::ddl
