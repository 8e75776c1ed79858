/*
 * Builds one set of flags for each dialect and hands it out by reference. Each builder starts from
 * the defaults of DialectRules and sets only what its dialect turns on, so a flag it does not
 * mention is off. The sets are made once, on the first request, and the references stay valid
 * until the program ends.
 */
#include "ddl/dialect_rules.h"

namespace tablewright::ddl {
namespace {

DialectRules mariadb_rules() {
  DialectRules rules;
  rules.dialect = Dialect::mariadb;
  rules.backslash_escapes = true;
  rules.hash_comments = true;
  rules.dash_comment_needs_blank = true;
  rules.backtick_names = true;
  // Without ANSI_QUOTES "x" is a string; it is still taken where only a name can stand.
  rules.string_names = true;
  rules.delimiter_command = true;
  rules.column_names_ignore_case = true;
  rules.primary_key_not_null = true;
  return rules;
}

DialectRules postgresql_rules() {
  DialectRules rules;
  rules.dialect = Dialect::postgresql;
  rules.escape_string_prefix = true;
  rules.unicode_escape_names = true;
  rules.dollar_quotes = true;
  rules.nested_comments = true;
  rules.double_quote_names = true;
  rules.folds_to_lower = true;
  rules.meta_command_lines = true;
  rules.atomic_bodies = true;
  rules.copy_data = true;
  rules.primary_key_not_null = true;
  rules.default_schema = "public";
  return rules;
}

// primary_key_not_null stays off, as a SQLite key column may hold NULL; the table parser makes the
// exceptions for the rowid and WITHOUT ROWID.
DialectRules sqlite_rules() {
  DialectRules rules;
  rules.dialect = Dialect::sqlite;
  rules.bracket_names = true;
  rules.backtick_names = true;
  rules.double_quote_names = true;
  rules.string_names = true;
  rules.column_names_ignore_case = true;
  rules.table_names_ignore_case = true;
  rules.dot_command_lines = true;
  rules.trigger_bodies = true;
  rules.default_schema = "main";
  return rules;
}

}  // namespace

const DialectRules& rules_for(Dialect dialect) {
  static const DialectRules mariadb = mariadb_rules();
  static const DialectRules postgresql = postgresql_rules();
  static const DialectRules sqlite = sqlite_rules();
  // Without a default case, a compiler can warn when a new dialect is not handled here.
  switch (dialect) {
    case Dialect::postgresql: return postgresql;
    case Dialect::sqlite: return sqlite;
    case Dialect::mariadb: break;
  }
  return mariadb;
}

}  // namespace tablewright::ddl
