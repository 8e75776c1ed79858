#include "dialects/sql_dialect.h"

#include "dialects/checked_value.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace tablewright::dialects {
namespace {

std::string quoted_doubling(std::string_view text, char quote) {
  std::string out(1, quote);
  for (const char ch : text) {
    if (ch == quote) out += quote;
    out += ch;
  }
  out += quote;
  return out;
}

std::string hex_digits(std::string_view bytes) {
  constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    out += digits[byte >> 4U];
    out += digits[byte & 0xFU];
  }
  return out;
}

// The number in the first parentheses of a declared type, as in "timestamp(3) with time zone".
std::optional<int> declared_digits(std::string_view declared_type) {
  const std::size_t open = declared_type.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  int value = 0;
  std::size_t at = open + 1;
  for (; at < declared_type.size() && declared_type[at] >= '0' && declared_type[at] <= '9'; ++at) {
    value = std::min(value * 10 + (declared_type[at] - '0'), 1000);
  }
  if (at == open + 1 || at == declared_type.size() || declared_type[at] != ')') return std::nullopt;
  return value;
}

bool stored_as_single(const SqlDialect& dialect, const ddl::Column& column) {
  return column.type_class == ddl::TypeClass::approximate && column.single_precision &&
         dialect.keeps_single_precision();
}

class MariaDbDialect final : public SqlDialect {
 public:
  [[nodiscard]] ddl::Dialect dialect() const override { return ddl::Dialect::mariadb; }

  [[nodiscard]] std::string quote_identifier(std::string_view name) const override {
    return quoted_doubling(name, '`');
  }

  // Backslash escapes for what cannot stand in a literal as it is, or would not survive the
  // client: NUL, line ends and Ctrl-Z, besides the quote and the backslash itself.
  [[nodiscard]] std::string string_literal(std::string_view text) const override {
    std::string out = "'";
    for (const char ch : text) {
      switch (ch) {
        case '\0': out += "\\0"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\x1a': out += "\\Z"; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        default: out += ch;
      }
    }
    out += '\'';
    return out;
  }

  [[nodiscard]] std::string binary_literal(std::string_view bytes) const override {
    return "X'" + hex_digits(bytes) + "'";
  }

  [[nodiscard]] bool writes_default_keyword() const override { return true; }

  [[nodiscard]] std::string boolean_literal(bool value) const override {
    return value ? "TRUE" : "FALSE";
  }

  [[nodiscard]] std::string bit_literal(std::string_view digits) const override {
    return "b'" + std::string(digits) + "'";
  }

  // BIT(n) takes up to n digits, the value zero-extended; BIT is at most 64 bits wide.
  [[nodiscard]] BitLength bit_length(const ddl::Column& column) const override {
    return BitLength{column.length_limit > 0 ? column.length_limit : 64, false};
  }

  [[nodiscard]] bool keeps_single_precision() const override { return true; }
  [[nodiscard]] bool takes_end_of_day() const override { return false; }

  // TIME, DATETIME and TIMESTAMP keep whole seconds unless the type names more digits.
  [[nodiscard]] int second_digits(const ddl::Column& column) const override {
    return std::min(declared_digits(column.declared_type).value_or(0), 6);
  }

  // FLOAT columns compare as double: the value is made a float first, as the column stores it.
  [[nodiscard]] std::string compared_value(const ddl::Column& column,
                                           const std::string& literal) const override {
    if (stored_as_single(*this, column)) return "CAST(" + literal + " AS FLOAT)";
    return literal;
  }
};

class PostgreSqlDialect final : public SqlDialect {
 public:
  [[nodiscard]] ddl::Dialect dialect() const override { return ddl::Dialect::postgresql; }

  [[nodiscard]] std::string quote_identifier(std::string_view name) const override {
    return quoted_doubling(name, '"');
  }

  // A standard string: backslashes stand for themselves (standard_conforming_strings is on).
  [[nodiscard]] std::string string_literal(std::string_view text) const override {
    return quoted_doubling(text, '\'');
  }

  [[nodiscard]] std::string binary_literal(std::string_view bytes) const override {
    return "'\\x" + hex_digits(bytes) + "'::bytea";
  }

  [[nodiscard]] bool writes_default_keyword() const override { return true; }

  [[nodiscard]] std::string boolean_literal(bool value) const override {
    return value ? "TRUE" : "FALSE";
  }

  [[nodiscard]] std::string bit_literal(std::string_view digits) const override {
    return "B'" + std::string(digits) + "'";
  }

  // bit(n) refuses a string of any other length; bit varying(n) takes up to n.
  [[nodiscard]] BitLength bit_length(const ddl::Column& column) const override {
    const bool varying =
        !column.fixed_length && contains_ignoring_case(column.declared_type, "var");
    return BitLength{column.length_limit, !varying && column.length_limit > 0};
  }

  [[nodiscard]] bool keeps_single_precision() const override { return true; }
  [[nodiscard]] bool takes_end_of_day() const override { return true; }

  // time and timestamp keep microseconds unless the type names fewer digits.
  [[nodiscard]] int second_digits(const ddl::Column& column) const override {
    return std::min(declared_digits(column.declared_type).value_or(6), 6);
  }

  // json and xml have no equality operator: they compare by their text.
  [[nodiscard]] std::string compared_column(const ddl::Column& column) const override {
    std::string quoted = quote_identifier(column.name);
    if (column.type_class != ddl::TypeClass::other) return quoted;
    std::string_view type = column.declared_type;
    if (type.size() > 11 && equals_ignoring_case(type.substr(0, 11), "pg_catalog.")) {
      type.remove_prefix(11);
    }
    if (equals_ignoring_case(type, "json") || equals_ignoring_case(type, "xml")) {
      return quoted + "::text";
    }
    return quoted;
  }

  // A real column would otherwise be compared with the value as a double.
  [[nodiscard]] std::string compared_value(const ddl::Column& column,
                                           const std::string& literal) const override {
    if (stored_as_single(*this, column)) return "CAST(" + literal + " AS real)";
    return literal;
  }
};

class SqliteDialect final : public SqlDialect {
 public:
  [[nodiscard]] ddl::Dialect dialect() const override { return ddl::Dialect::sqlite; }

  [[nodiscard]] std::string quote_identifier(std::string_view name) const override {
    return quoted_doubling(name, '"');
  }

  // SQLite strings know no escapes at all: only the quote is doubled.
  [[nodiscard]] std::string string_literal(std::string_view text) const override {
    return quoted_doubling(text, '\'');
  }

  [[nodiscard]] std::string binary_literal(std::string_view bytes) const override {
    return "X'" + hex_digits(bytes) + "'";
  }

  // SQLite has no DEFAULT keyword among VALUES: the column is left out instead.
  [[nodiscard]] bool writes_default_keyword() const override { return false; }

  [[nodiscard]] std::string boolean_literal(bool value) const override { return value ? "1" : "0"; }

  // SQLite has no bit strings: the digits are kept as text.
  [[nodiscard]] std::string bit_literal(std::string_view digits) const override {
    return string_literal(digits);
  }

  [[nodiscard]] BitLength bit_length(const ddl::Column& column) const override {
    return BitLength{column.length_limit, false};
  }

  // Every REAL, FLOAT or DOUBLE column holds 8-byte floats.
  [[nodiscard]] bool keeps_single_precision() const override { return false; }
  [[nodiscard]] bool takes_end_of_day() const override { return false; }

  // Times are kept as the text typed; the digits are held to microseconds like the others.
  [[nodiscard]] int second_digits(const ddl::Column& /*column*/) const override { return 6; }
};

}  // namespace

std::string SqlDialect::compared_column(const ddl::Column& column) const {
  return quote_identifier(column.name);
}

std::string SqlDialect::compared_value(const ddl::Column& /*column*/,
                                       const std::string& literal) const {
  return literal;
}

std::unique_ptr<SqlDialect> make_dialect(std::string_view name) {
  if (name == "mariadb" || name == "mysql") return std::make_unique<MariaDbDialect>();
  if (name == "postgresql" || name == "postgres") return std::make_unique<PostgreSqlDialect>();
  if (name == "sqlite") return std::make_unique<SqliteDialect>();
  return nullptr;
}

}  // namespace tablewright::dialects
