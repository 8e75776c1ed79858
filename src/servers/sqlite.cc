#include "servers/sqlite.h"

#include "ddl/type_classifier.h"
#include "dialects/literal_spelling.h"

#include <string>
#include <string_view>

namespace tablewright::servers {
namespace {

// SQLite knows the common names as the others do, and any other name by its affinity.
void classify_sqlite(const ddl::TypeSpelling& type, ddl::Column& column) {
  const std::string& base = type.base;
  // INT and INTEGER are the 64-bit rowid type; any other name that holds INT is an integer too
  int bits = ddl::one_of(base, {"int", "integer"}) ? 64 : ddl::integer_bits(base);
  if (bits == 0 && base.find("int") != std::string::npos) bits = 64;
  if (bits != 0) {
    ddl::set_integer(column, bits, false);
  } else if (ddl::one_of(base, {"bool", "boolean"})) {
    column.type_class = ddl::TypeClass::boolean;
  } else if (ddl::one_of(base, {"decimal", "numeric"})) {
    column.type_class = ddl::TypeClass::decimal;
    column.precision = static_cast<int>(ddl::argument(type, 0, 0));
    column.scale = static_cast<int>(ddl::argument(type, 1, 0));
  } else if (ddl::is_char(base) || ddl::is_varchar(base)) {
    ddl::set_string(column, ddl::argument(type, 0, 0), false);
  } else if (ddl::classify_temporal(type, column)) {
  } else if (base.find("char") != std::string::npos || base.find("clob") != std::string::npos ||
             base.find("text") != std::string::npos) {
    ddl::set_string(column, 0, false);
  } else if (base.find("blob") != std::string::npos) {
    ddl::set_binary(column, 0, false);
  } else if (base.find("real") != std::string::npos || base.find("floa") != std::string::npos ||
             base.find("doub") != std::string::npos) {
    ddl::set_approximate(column, false, false);
  } else if (base == "json") {
    column.type_class = ddl::TypeClass::other;
  }
}

constexpr ddl::DialectRules rules{
    .bracket_names = true,             // [name], as in SQL Server
    .backtick_names = true,            // `name`, as in MySQL
    .double_quote_names = true,        // "name"
    .string_names = true,              // CREATE TABLE 'x' names a table
    .column_names_ignore_case = true,  // Id and ID are one column
    .table_names_ignore_case = true,   // and T and t one table
    .dot_command_lines = true,         // the shell's .schema, .headers and the like
    .trigger_bodies = true,            // BEGIN ... END; of a trigger holds ";"
    .default_schema = "main",          // main.t is listed as t
    .rowid_keys = true,                // INTEGER PRIMARY KEY is the rowid
    .virtual_tables = true,            // CREATE VIRTUAL TABLE t USING fts5(...)
    .internal_table_prefix = "sqlite_",  // sqlite_sequence, sqlite_stat1 and the like
    .classify_type = classify_sqlite,  // any name by its affinity
};

class SqliteDialect final : public dialects::SqlDialect {
 public:
  [[nodiscard]] const ddl::DialectRules& rules() const override { return sqlite_rules(); }

  [[nodiscard]] std::string quote_identifier(std::string_view name) const override {
    return dialects::quoted_doubling(name, '"');
  }

  // SQLite strings know no escapes at all: only the quote is doubled.
  [[nodiscard]] std::string string_literal(std::string_view text) const override {
    return dialects::quoted_doubling(text, '\'');
  }

  [[nodiscard]] std::string binary_literal(std::string_view bytes) const override {
    return "X'" + dialects::hex_digits(bytes) + "'";
  }

  // SQLite has no DEFAULT keyword among VALUES: the column is left out instead.
  [[nodiscard]] bool writes_default_keyword() const override { return false; }

  [[nodiscard]] std::string boolean_literal(bool value) const override { return value ? "1" : "0"; }

  // SQLite has no bit strings: the digits are kept as text.
  [[nodiscard]] std::string bit_literal(std::string_view digits) const override {
    return string_literal(digits);
  }

  [[nodiscard]] dialects::BitLength bit_length(const ddl::Column& column) const override {
    return dialects::BitLength{column.length_limit, false};
  }

  // Every REAL, FLOAT or DOUBLE column holds 8-byte floats.
  [[nodiscard]] bool keeps_single_precision() const override { return false; }
  // NUMERIC affinity keeps an integer that fits 64 bits and makes any other number a REAL.
  [[nodiscard]] bool keeps_decimals_as_doubles() const override { return true; }
  [[nodiscard]] bool takes_end_of_day() const override { return false; }

  // Text is ordered byte for byte (BINARY); a decimal is kept as a double, not exactly.
  [[nodiscard]] dialects::CheckRules check_rules() const override {
    dialects::CheckRules evaluated;
    evaluated.orders_text_by_bytes = true;
    evaluated.exact_decimals = false;
    return evaluated;
  }

  // Times are kept as the text typed; the digits are held to microseconds like the others.
  [[nodiscard]] int second_digits(const ddl::Column& /*column*/) const override { return 6; }

  // A refused statement ends only itself, not the transaction: the shell must stop at it
  // (sqlite3 -bail), and the transaction is rolled back as the shell closes the database.
  [[nodiscard]] std::string_view transaction_start() const override {
    return "BEGIN TRANSACTION;";
  }
  [[nodiscard]] std::string_view transaction_commit() const override { return "COMMIT;"; }
  [[nodiscard]] std::string_view transaction_rollback() const override { return "ROLLBACK;"; }
};

}  // namespace

const ddl::DialectRules& sqlite_rules() { return rules; }

std::unique_ptr<dialects::SqlDialect> make_sqlite() { return std::make_unique<SqliteDialect>(); }

}  // namespace tablewright::servers
