#pragma once

// Runs of the dump reader over text, and text forms of its table model, so that tests compare
// whole tables at a glance.

#include "ddl/dialect_rules.h"
#include "ddl/dump_reader.h"
#include "ddl/table_model.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tablewright::testing {

/// One column as "name | declared type | class | flags", e.g.
/// "id | int(10) unsigned | uint32 | not-null filled key".
inline std::string describe(const ddl::Column& column) {
  using ddl::TypeClass;
  std::string kind;
  const std::string limit = column.length_limit == 0 ? "" : " " + std::to_string(column.length_limit);
  switch (column.type_class) {
    case TypeClass::integer:
      kind = (column.is_unsigned ? "uint" : "int") + std::to_string(column.integer_bits);
      break;
    case TypeClass::decimal:
      kind = "decimal(" + std::to_string(column.precision) + "," + std::to_string(column.scale) + ")";
      if (column.is_unsigned) kind += " unsigned";
      break;
    case TypeClass::approximate:
      kind = column.single_precision ? "float" : "double";
      if (column.is_unsigned) kind += " unsigned";
      break;
    case TypeClass::boolean: kind = "boolean"; break;
    case TypeClass::bit: kind = "bit" + limit; break;
    case TypeClass::string:
      kind = "string" + limit;
      if (column.limit_in_bytes) kind += " bytes";
      break;
    case TypeClass::enumeration:
      kind = column.member_set ? "set(" : "enum(";
      for (std::size_t i = 0; i < column.members().size(); ++i) {
        kind += (i > 0 ? "," : "") + column.members()[i];
      }
      kind += ")";
      break;
    case TypeClass::date: kind = "date"; break;
    case TypeClass::time: kind = "time"; break;
    case TypeClass::timestamp: kind = "timestamp"; break;
    case TypeClass::binary: kind = "binary" + limit; break;
    case TypeClass::other: kind = "other"; break;
  }
  if (column.fixed_length) kind += " fixed";
  if (column.with_time_zone) kind += " tz";
  if (column.array) kind += "[]";
  std::string flags = column.nullable ? "null" : "not-null";
  if (column.has_default) flags += " default";
  if (column.server_filled) flags += " filled";
  if (column.identity) flags += column.identity_always ? " identity-always" : " identity";
  if (column.generated) flags += " generated";
  if (column.primary_key) flags += " key";
  if (!column.user_type().empty()) flags += " type=" + column.user_type();
  return column.name + " | " + column.declared_type + " | " + kind + " | " + flags;
}

/// Every column of `table`, one description each.
inline std::vector<std::string> describe(const ddl::Table& table) {
  std::vector<std::string> lines;
  for (const ddl::Column& column : table.columns) lines.push_back(describe(column));
  return lines;
}

/// The listing of `text` read as a dump by `rules`.
inline std::vector<std::string> listed(const ddl::DialectRules& rules, const std::string& text) {
  const auto file = TextReader::from_text(text);
  ddl::DumpReader reader(*file, rules, "dump.sql");
  std::vector<std::string> names;
  reader.list_tables([&](const std::string& name) { names.push_back(name); });
  return names;
}

/// The columns of the table listed as `name` in `text`, described; {"none"} when there is none.
inline std::vector<std::string> columns_of(const ddl::DialectRules& rules, const std::string& text,
                                           std::string_view name) {
  const auto file = TextReader::from_text(text);
  ddl::DumpReader reader(*file, rules, "dump.sql");
  const std::shared_ptr<const ddl::Table> table = reader.find_table(name);
  if (!table) return {"none"};
  return describe(*table);
}

/// The table listed as `name` in `text`, read as a dump by `rules`; a table without columns
/// when there is none, which the test then fails on.
inline ddl::Table table_of(const ddl::DialectRules& rules, const std::string& text,
                           std::string_view name) {
  const auto file = TextReader::from_text(text);
  ddl::DumpReader reader(*file, rules, "dump.sql");
  const std::shared_ptr<const ddl::Table> table = reader.find_table(name);
  EXPECT_TRUE(table != nullptr) << name;
  return table ? *table : ddl::Table{};
}

/// Each column of the table `t` in `text` that has a default or a reference, as
/// "name | default as kept | table (column)", or "-" for no reference.
inline std::vector<std::string> defaults_and_references(const ddl::DialectRules& rules,
                                                        const std::string& text) {
  std::vector<std::string> lines;
  for (const ddl::Column& column : table_of(rules, text, "t").columns) {
    const ddl::ColumnReference& reference = column.references();
    if (column.default_text().empty() && reference.table.empty()) continue;
    const std::string referred =
        reference.table.empty() ? "-" : reference.table + " (" + reference.column + ")";
    lines.push_back(column.name + " | " + std::string(column.default_text()) + " | " + referred);
  }
  return lines;
}

/// The message that listing `text` and reading each table it lists end with, or "" when all reads.
inline std::string failure_of(const ddl::DialectRules& rules, const std::string& text) {
  try {
    const auto file = TextReader::from_text(text);
    ddl::DumpReader reader(*file, rules, "dump.sql");
    std::vector<std::string> names;
    reader.list_tables([&](const std::string& name) { names.push_back(name); });
    for (const std::string& name : names) reader.find_table(name);
  } catch (const FatalError& error) {
    return error.status() == exit_failure ? error.what() : "wrong status";
  }
  return "";
}

/// A dump and what reading it gives, written out by hand: the listing, and the columns of each
/// table listed, in listing order.
struct KnownDump {
  const char* what;
  const ddl::DialectRules& dialect;
  std::string text;
  std::vector<std::pair<std::string, std::vector<std::string>>> tables;
};

/// Dumps whose tables are changed by later ALTER TABLE statements, defaults dropped among them:
/// the answers hold every way of reading a dump to what the statements mean, where comparing
/// one way with another would pass a fault that both share.
inline const std::vector<KnownDump>& known_dumps() {
  static const std::vector<KnownDump> dumps = {
      // pg_dump's way: the nextval defaults come after the tables; a dropped one leaves a
      // column that the server no longer fills, and so does a serial's dropped default
      {"postgresql", servers::postgresql_rules(),
       "CREATE TABLE public.t (\n    id integer NOT NULL,\n    n text DEFAULT 'x'::text\n);\n"
       "CREATE TABLE public.u (\n    id integer NOT NULL,\n    s serial\n);\n"
       "ALTER TABLE public.t OWNER TO postgres;\n"
       "ALTER TABLE ONLY public.t ALTER COLUMN id SET DEFAULT nextval('public.t_id_seq'::regclass);\n"
       "ALTER TABLE ONLY public.u ALTER COLUMN id SET DEFAULT nextval('public.u_id_seq'::regclass);\n"
       "ALTER TABLE ONLY public.t ALTER COLUMN id DROP DEFAULT, ALTER COLUMN n DROP DEFAULT;\n"
       "ALTER TABLE public.u ALTER COLUMN s DROP DEFAULT;\n",
       {{"t", {"id | integer | int32 | not-null", "n | text | string | null"}},
        {"u", {"id | integer | int32 | not-null default filled", "s | serial | int32 | not-null"}}}},
      {"mariadb", servers::mariadb_rules(),
       "CREATE TABLE `t` (\n  `a` int(11) DEFAULT 5,\n  `b` varchar(3) NOT NULL DEFAULT 'x',\n"
       "  `c` int(11) DEFAULT NULL\n);\n"
       "CREATE TABLE `u` (\n  `d` date DEFAULT NULL\n);\n"
       "ALTER TABLE `t` ALTER COLUMN `a` DROP DEFAULT, ALTER `b` DROP DEFAULT;\n"
       "ALTER TABLE `u` ADD COLUMN `e` int(11) NOT NULL DEFAULT 0 FIRST;\n",
       {{"t", {"a | int(11) | int32 | null", "b | varchar(3) | string 3 | not-null",
               "c | int(11) | int32 | null default"}},
        {"u", {"e | int(11) | int32 | not-null default", "d | date | date | null default"}}}},
      {"sqlite", servers::sqlite_rules(),
       "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT DEFAULT 'x');\n"
       "CREATE TABLE u (c REAL);\n"
       "ALTER TABLE t ADD COLUMN d REAL;\nALTER TABLE t RENAME COLUMN b TO bb;\n"
       "ALTER TABLE u DROP COLUMN c;\nALTER TABLE u ADD COLUMN e BLOB NOT NULL DEFAULT x'00';\n",
       {{"t", {"a | INTEGER | int64 | not-null filled key", "bb | TEXT | string | null default",
               "d | REAL | double | null"}},
        {"u", {"e | BLOB | binary | not-null default"}}}},
  };
  return dumps;
}

}  // namespace tablewright::testing
