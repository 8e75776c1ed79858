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

// The schema that the listed name of a table named `parts` shows, or "" when it shows none:
// the qualifier next to the name, unless it is the dialect's default schema.
std::string_view shown_schema(const std::vector<std::string>& parts, const DialectRules& rules) {
  if (parts.size() < 2) return {};
  const std::string_view schema = parts[parts.size() - 2];
  const bool default_schema = rules.table_names_ignore_case
                                  ? equals_ignoring_case(schema, rules.default_schema)
                                  : schema == rules.default_schema;
  return default_schema ? std::string_view() : schema;
}

// The name a table named `parts` is listed by, into `listed`: listed_name(table_named(parts)),
// without making the table.
void put_listed_name(const std::vector<std::string>& parts, const DialectRules& rules,
                     std::string& listed) {
  const std::string_view schema = shown_schema(parts, rules);
  listed.assign(schema);
  if (!schema.empty()) listed.push_back('.');
  listed.append(parts.back());
}

// Whether a table named `parts` is listed as `listed`.
bool is_listed_as(const std::vector<std::string>& parts, const DialectRules& rules,
                  std::string_view listed) {
  const std::string_view schema = shown_schema(parts, rules);
  const std::string_view name = parts.back();
  if (schema.empty()) return listed == name;
  return listed.size() == schema.size() + 1 + name.size() && listed.starts_with(schema) &&
         listed[schema.size()] == '.' && listed.ends_with(name);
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
    if (!read_create_table_header(lexer_, header_) || !header_.has_columns ||
        is_internal(header_.name)) {
      continue;
    }
    put_listed_name(header_.name, lexer_.rules(), listed_);
    visit(listed_);
  }
}

std::optional<Table> DumpReader::find_table(std::string_view listed) {
  lexer_.rewind();
  return find_from_here(listed);
}

std::optional<Table> DumpReader::find_from_here(std::string_view listed) {
  const DialectRules& rules = lexer_.rules();
  std::optional<Table> found;
  std::vector<std::string> found_name;
  while (lexer_.next_statement()) {
    const Token& first = lexer_.peek();
    if (first.is("CREATE")) {
      // A table of another name is passed over from its name on, its column list unread.
      if (!read_create_table_header(lexer_, header_) || !header_.has_columns ||
          is_internal(header_.name) || !is_listed_as(header_.name, rules, listed)) {
        continue;
      }
      if (found) break;  // a second table of that name: what follows belongs to it
      Table table = table_named(header_.name);
      read_table_body(lexer_, table);
      found = std::move(table);
      found_name = header_.name;
    } else if (found && first.is("ALTER")) {
      if (read_alter_table_target(lexer_, target_) && same_table(target_, found_name, rules)) {
        apply_alter_table(lexer_, *found);
      }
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
