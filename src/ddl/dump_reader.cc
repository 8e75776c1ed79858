#include "ddl/dump_reader.h"

#include "ddl/alter_table_applier.h"
#include "ddl/create_table_parser.h"
#include "ddl/parse_support.h"

#include <utility>

namespace tablewright::ddl {
namespace {

// Reads CREATE TYPE name AS ENUM ('a', ...) at the start of a statement; true with its name
// and members, false when the statement is something else.
bool read_enum_type(StatementLexer& in, std::string& name, std::vector<std::string>& members) {
  if (!in.peek().is("CREATE") || !in.peek(1).is("TYPE")) return false;
  in.advance();
  in.advance();
  name = joined_name(read_qualified_name(in, "a type name"), in.rules());
  if (!in.peek().is("AS") || !in.peek(1).is("ENUM") || !in.peek(2).is('(')) return false;
  for (int i = 0; i < 3; ++i) in.advance();
  members.clear();
  while (in.peek().kind == Token::Kind::string) {
    members.push_back(in.take().text);
    if (!in.peek().is(',')) break;
    in.advance();
  }
  return true;
}

}  // namespace

DumpReader::DumpReader(TextReader& file, Dialect dialect, std::string path)
    : dialect_(dialect), lexer_(file, rules_for(dialect), std::move(path)) {}

bool DumpReader::is_internal(const std::vector<std::string>& name) const {
  constexpr std::string_view internal = "sqlite_";
  const std::string& table = name.back();
  return dialect_ == Dialect::sqlite && table.size() >= internal.size() &&
         equals_ignoring_case(std::string_view(table).substr(0, internal.size()), internal);
}

void DumpReader::list_tables(const std::function<void(const std::string&)>& visit) {
  lexer_.rewind();
  while (lexer_.next_statement()) {
    const auto header = read_create_table_header(lexer_);
    if (!header || !header->has_columns || is_internal(header->name)) continue;
    Table table = table_named(header->name);
    read_table_body(lexer_, table);
    visit(listed_name(table, dialect_));
  }
}

std::optional<Table> DumpReader::find_table(std::string_view listed) {
  const DialectRules& rules = lexer_.rules();
  lexer_.rewind();
  std::optional<Table> found;
  std::vector<std::string> found_name;
  while (lexer_.next_statement()) {
    if (lexer_.peek().is("CREATE")) {
      const auto header = read_create_table_header(lexer_);
      if (!header || !header->has_columns || is_internal(header->name)) continue;
      Table table = table_named(header->name);
      if (listed_name(table, dialect_) != listed) continue;
      if (found) break;  // a second table of that name: what follows belongs to it
      read_table_body(lexer_, table);
      found = std::move(table);
      found_name = header->name;
    } else if (found && lexer_.peek().is("ALTER")) {
      const auto target = read_alter_table_target(lexer_);
      if (target && same_table(*target, found_name, rules)) apply_alter_table(lexer_, *found);
    }
  }
  if (found) resolve_enum_types(*found);
  return found;
}

void DumpReader::resolve_enum_types(Table& table) {
  std::size_t unresolved = 0;
  for (const Column& column : table.columns) unresolved += column.user_type.empty() ? 0 : 1;
  if (unresolved == 0) return;
  lexer_.rewind();
  std::string name;
  std::vector<std::string> members;
  while (unresolved > 0 && lexer_.next_statement()) {
    if (!read_enum_type(lexer_, name, members)) continue;
    for (Column& column : table.columns) {
      if (column.user_type != name || column.type_class == TypeClass::enumeration) continue;
      column.type_class = TypeClass::enumeration;
      column.members = members;
      --unresolved;
    }
  }
}

}  // namespace tablewright::ddl
