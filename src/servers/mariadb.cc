#include "servers/mariadb.h"

#include "ddl/type_classifier.h"
#include "dialects/checked_value.h"
#include "dialects/json_text.h"
#include "dialects/literal_spelling.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright::servers {
namespace {

// The bytes of the smallest of TINY, plain, MEDIUM and LONG TEXT or BLOB that holds `bytes`.
std::size_t smallest_holding(std::size_t bytes) {
  for (const std::size_t limit : {std::size_t{255}, std::size_t{65535}, std::size_t{16777215}}) {
    if (bytes <= limit) return limit;
  }
  return 4294967295U;
}

void classify_mariadb(const ddl::TypeSpelling& type, ddl::Column& column) {
  const std::string& base = type.base;
  const bool is_unsigned = type.is_unsigned;
  if (const int bits = ddl::integer_bits(base)) {
    ddl::set_integer(column, bits, is_unsigned);
  } else if (base == "serial") {
    ddl::make_serial(column, 64, true);
  } else if (ddl::one_of(base, {"bool", "boolean"})) {
    column.type_class = ddl::TypeClass::boolean;
  } else if (base == "bit") {
    column.type_class = ddl::TypeClass::bit;
    column.length_limit = ddl::argument(type, 0, 1);
  } else if (ddl::one_of(base, {"decimal", "numeric", "dec", "fixed", "number"})) {
    column.type_class = ddl::TypeClass::decimal;
    column.precision = static_cast<int>(ddl::argument(type, 0, 10));
    column.scale = static_cast<int>(ddl::argument(type, 1, 0));
    column.is_unsigned = is_unsigned;
  } else if (ddl::one_of(base, {"float", "float4"})) {
    // FLOAT(p) above 24 bits of precision is a DOUBLE; FLOAT(M,D) stays single.
    const bool single = type.arguments.size() != 1 || ddl::argument(type, 0, 0) <= 24;
    ddl::set_approximate(column, single, is_unsigned);
  } else if (ddl::one_of(base, {"double", "double precision", "real", "float8"})) {
    ddl::set_approximate(column, false, is_unsigned);
  } else if (ddl::is_char(base)) {
    ddl::set_string(column, ddl::argument(type, 0, 1), true);
  } else if (ddl::is_varchar(base)) {
    ddl::set_string(column, ddl::argument(type, 0, 0), false);
  } else if (base == "tinytext") {
    ddl::set_string(column, 255, false, true);
  } else if (base == "text") {
    // TEXT(M) is the smallest TEXT type that holds M characters of four bytes (utf8mb4).
    const std::size_t wanted = type.arguments.empty() ? 65535 : ddl::argument(type, 0, 0) * 4;
    ddl::set_string(column, smallest_holding(wanted), false, true);
  } else if (ddl::one_of(base, {"mediumtext", "long", "long varchar"})) {
    ddl::set_string(column, 16777215, false, true);
  } else if (base == "longtext") {
    ddl::set_string(column, 4294967295U, false, true);
  } else if (base == "enum" || base == "set") {
    column.type_class = ddl::TypeClass::enumeration;
    column.notes.change().members = type.arguments;
    column.member_set = base == "set";
  } else if (base == "binary") {
    ddl::set_binary(column, ddl::argument(type, 0, 1), true);
  } else if (base == "varbinary") {
    ddl::set_binary(column, ddl::argument(type, 0, 0), false);
  } else if (base == "tinyblob") {
    ddl::set_binary(column, 255, false);
  } else if (base == "blob") {
    // BLOB(M) is the smallest BLOB type that holds M bytes.
    ddl::set_binary(column, smallest_holding(ddl::argument(type, 0, 65535)), false);
  } else if (ddl::one_of(base, {"mediumblob", "long varbinary"})) {
    ddl::set_binary(column, 16777215, false);
  } else if (base == "longblob") {
    ddl::set_binary(column, 4294967295U, false);
  } else if (!ddl::classify_temporal(type, column) && ddl::is_other(base)) {
    column.type_class = ddl::TypeClass::other;
  }
}

constexpr std::array<std::string_view, 4> constraint_words{"KEY", "INDEX", "FULLTEXT", "SPATIAL"};

constexpr ddl::DialectRules rules{
    .backslash_escapes = true,          // 'it\'s', unless sql_mode holds NO_BACKSLASH_ESCAPES
    .hash_comments = true,              // # runs to the end of the line
    .dash_comment_needs_blank = true,   // "--1" is minus minus one
    .backtick_names = true,             // `name`, the only quotes a dump puts around names
    .string_names = true,               // without ANSI_QUOTES "x" is a string, taken as a name too
    .column_names_ignore_case = true,   // `Id` and `ID` are one column
    .delimiter_command = true,          // the client's, around triggers and routines
    .block_statements = true,           // the server runs every statement the block holds
    .primary_key_not_null = true,       // a key column is made NOT NULL
    .use_database = true,               // a dump of --databases says USE `shop`
    .type_attribute_words = true,       // INT UNSIGNED, INT(4) ZEROFILL, CHAR(4) BINARY
    .modify_and_change = true,          // ALTER TABLE t MODIFY c ..., CHANGE c d ...
    .rename_among_actions = true,       // ALTER TABLE t ADD c int, RENAME TO u
    .period_constraints = true,         // PERIOD FOR SYSTEM_TIME (start, end)
    .constraint_words = constraint_words,  // KEY and INDEX name indexes in the column list
    .classify_type = classify_mariadb,  // INT is 32 bits, SERIAL an unsigned BIGINT
};

// json_valid() takes "1." and any escaped character, and refuses a lone surrogate.
dialects::JsonRules json_rules() {
  dialects::JsonRules json;
  json.empty_fraction = true;
  json.any_escape = true;
  json.paired_surrogates = true;
  return json;
}

class MariaDbDialect final : public dialects::SqlDialect {
 public:
  [[nodiscard]] const ddl::DialectRules& rules() const override { return mariadb_rules(); }

  [[nodiscard]] std::string quote_identifier(std::string_view name) const override {
    return dialects::quoted_doubling(name, '`');
  }

  // A backslash escapes unless sql_mode holds NO_BACKSLASH_ESCAPES, so no literal may lean on
  // either reading: the quote is doubled, and a string that holds a backslash, or a byte that
  // needs an escape to stand in a literal or to survive the client (NUL, line ends, Ctrl-Z), is
  // written as its UTF-8 bytes in hex, which both modes read alike and store as text.
  [[nodiscard]] std::string string_literal(std::string_view text) const override {
    if (text.find_first_of(std::string_view("\\\0\r\n\x1a", 5)) != std::string_view::npos) {
      return "_utf8mb4 X'" + dialects::hex_digits(text) + "'";
    }
    return dialects::quoted_doubling(text, '\'');
  }

  [[nodiscard]] std::string binary_literal(std::string_view bytes) const override {
    return "X'" + dialects::hex_digits(bytes) + "'";
  }

  [[nodiscard]] bool writes_default_keyword() const override { return true; }

  [[nodiscard]] std::string boolean_literal(bool value) const override {
    return value ? "TRUE" : "FALSE";
  }

  [[nodiscard]] std::string bit_literal(std::string_view digits) const override {
    return "b'" + std::string(digits) + "'";
  }

  // BIT(n) takes up to n digits, the value zero-extended; BIT is at most 64 bits wide.
  [[nodiscard]] dialects::BitLength bit_length(const ddl::Column& column) const override {
    return dialects::BitLength{column.length_limit > 0 ? column.length_limit : 64, false};
  }

  [[nodiscard]] bool keeps_single_precision() const override { return true; }
  [[nodiscard]] bool keeps_decimals_as_doubles() const override { return false; }
  [[nodiscard]] bool takes_end_of_day() const override { return false; }

  // TIME, DATETIME and TIMESTAMP keep whole seconds unless the type names more digits.
  [[nodiscard]] int second_digits(const ddl::Column& column) const override {
    return std::min(dialects::declared_digits(column.declared_type).value_or(0), 6);
  }

  // FLOAT columns compare as double: the value is made a float first, as the column stores it.
  [[nodiscard]] std::string_view single_precision_type() const override { return "FLOAT"; }

  // Dates of zero parts are taken unless sql_mode holds NO_ZERO_DATE; TIMESTAMP counts seconds
  // from 1970 in 32 bits; TIME is a span.
  [[nodiscard]] dialects::ClockRules clock_rules(const ddl::Column& column) const override {
    dialects::ClockRules clock;
    clock.zero_parts = column.type_class != ddl::TypeClass::time;
    clock.epoch_range = column.type_class == ddl::TypeClass::timestamp &&
                        dialects::contains_ignoring_case(column.declared_type, "timestamp");
    clock.long_hours = column.type_class == ddl::TypeClass::time;
    return clock;
  }

  // The default collations ignore letter case and trailing spaces; LENGTH() counts bytes.
  [[nodiscard]] dialects::CheckRules check_rules() const override {
    dialects::CheckRules evaluated;
    evaluated.text_ignores_case = true;
    evaluated.length_in_bytes = true;
    evaluated.json_valid = json_rules();
    return evaluated;
  }

  // JSON is a LONGTEXT that the server holds to json_valid().
  [[nodiscard]] std::optional<std::string> other_fault(const ddl::Column& column,
                                                       std::string_view text) const override {
    if (!equals_ignoring_case(column.declared_type, "json")) return std::nullopt;
    if (auto fault = dialects::json_fault(text, json_rules())) return "not JSON: " + *fault;
    return std::nullopt;
  }

  // DEFAULT VALUES is not MariaDB's: an empty column list takes every default.
  [[nodiscard]] std::string_view insert_without_columns() const override {
    return " () VALUES ()";
  }

  // BEGIN alone would open a compound statement inside a stored program: START TRANSACTION is
  // the one spelling that means a transaction everywhere. Only transactional tables (InnoDB,
  // the default engine) are rolled back.
  [[nodiscard]] std::string_view transaction_start() const override {
    return "START TRANSACTION;";
  }
  [[nodiscard]] std::string_view transaction_commit() const override { return "COMMIT;"; }
  [[nodiscard]] std::string_view transaction_rollback() const override { return "ROLLBACK;"; }
};

}  // namespace

const ddl::DialectRules& mariadb_rules() { return rules; }

std::unique_ptr<dialects::SqlDialect> make_mariadb() { return std::make_unique<MariaDbDialect>(); }

}  // namespace tablewright::servers
