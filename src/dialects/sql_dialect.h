#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"
#include "dialects/check_constraint.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright::dialects {

/// A typed answer made ready for a statement.
struct Value {
  enum class Kind {
    literal,        ///< `sql` holds the dialect's literal for the value
    null,           ///< SQL NULL
    default_value,  ///< the column's DEFAULT, or the server fills it
  };
  Kind kind = Kind::literal;
  std::string sql;  ///< the literal, for Kind::literal
};

/// The outcome of checking one answer: the value, or why it cannot be taken.
struct Checked {
  std::optional<Value> value;  ///< empty when the answer is refused
  std::string reason;          ///< one line without a line feed, when refused
};

/// How many binary digits a bit column takes.
struct BitLength {
  std::size_t limit = 0;  ///< the most digits, 0 when there is no limit
  bool exact = false;     ///< the digits must be exactly `limit`, not fewer
};

/// Where a server's dates and times end, beyond the calendar and the clock every server keeps.
struct ClockRules {
  int last_year = 9999;        ///< a date's last year; more than four digits above 9999
  bool zero_parts = false;     ///< a year, month or day of zero is taken, as 0000-00-00
  bool epoch_range = false;    ///< 1970-01-01 00:00:01 to 2038-01-19 03:14:07 (UTC) only
  bool long_hours = false;     ///< a time is -838:59:59 to 838:59:59, a span more than a day
  bool eras = false;  ///< " BC" after a date back to 4714-11-24 BC; infinity and -infinity
};

/// How one server writes names and values: the one place that knows a dialect's literals.
class SqlDialect {
 public:
  virtual ~SqlDialect() = default;

  /// How the server writes its dumps, for reading them.
  [[nodiscard]] virtual const ddl::DialectRules& rules() const = 0;
  /// `name` quoted so that the server reads exactly it, whatever it holds.
  [[nodiscard]] virtual std::string quote_identifier(std::string_view name) const = 0;
  /// A string literal holding exactly the bytes of `text` (valid UTF-8).
  [[nodiscard]] virtual std::string string_literal(std::string_view text) const = 0;
  /// A binary literal holding exactly `bytes`.
  [[nodiscard]] virtual std::string binary_literal(std::string_view bytes) const = 0;
  /// Whether a DEFAULT value is written as the keyword DEFAULT (false: the column is left out).
  [[nodiscard]] virtual bool writes_default_keyword() const = 0;

  /// The literal for a truth value.
  [[nodiscard]] virtual std::string boolean_literal(bool value) const = 0;
  /// The literal for a bit string of the binary digits `digits` (at least one).
  [[nodiscard]] virtual std::string bit_literal(std::string_view digits) const = 0;
  /// How many binary digits `column` (of the bit class) takes.
  [[nodiscard]] virtual BitLength bit_length(const ddl::Column& column) const = 0;
  /// Whether a single-precision column holds 4-byte floats (false: the server keeps doubles).
  [[nodiscard]] virtual bool keeps_single_precision() const = 0;
  /// Whether an exact number other than a 64-bit integer is stored as a double.
  [[nodiscard]] virtual bool keeps_decimals_as_doubles() const = 0;
  /// Whether a time of day may be 24:00:00, the end of the day.
  [[nodiscard]] virtual bool takes_end_of_day() const = 0;
  /// Digits of fractional seconds that a time or timestamp `column` keeps without rounding.
  [[nodiscard]] virtual int second_digits(const ddl::Column& column) const = 0;
  /// The column side of an equality condition on `column`.
  [[nodiscard]] virtual std::string compared_column(const ddl::Column& column) const;
  /// The value side of an equality condition: `literal` made to compare as `column` stores it.
  [[nodiscard]] virtual std::string compared_value(const ddl::Column& column,
                                                   const std::string& literal) const;
  /// The type a single-precision value is cast to for comparing; "" when none is needed.
  [[nodiscard]] virtual std::string_view single_precision_type() const;
  /// The literal of an array of `column`'s type from `constructor`, "ARRAY[...]" of the
  /// elements' literals (nested for more dimensions).
  [[nodiscard]] virtual std::string array_literal(const ddl::Column& column,
                                                  std::string_view constructor) const;
  /// What an INSERT of no columns ends in, after the table: " DEFAULT VALUES" in standard SQL.
  [[nodiscard]] virtual std::string_view insert_without_columns() const;

  /// The statement, with its ";", that opens a transaction in the server's own words.
  [[nodiscard]] virtual std::string_view transaction_start() const = 0;
  /// The statement, with its ";", that commits the transaction.
  [[nodiscard]] virtual std::string_view transaction_commit() const = 0;
  /// The statement, with its ";", that rolls the open transaction back.
  [[nodiscard]] virtual std::string_view transaction_rollback() const = 0;
  /// Whether an enum member may be typed in another letter case (the server stores the member).
  [[nodiscard]] virtual bool members_ignore_case() const;
  /// Where the dates and times of `column` (a date, time or timestamp) end.
  [[nodiscard]] virtual ClockRules clock_rules(const ddl::Column& column) const;
  /// How the server evaluates the CHECKs that the dialogue evaluates too.
  [[nodiscard]] virtual CheckRules check_rules() const;
  /// Why the server refuses `text` for `column`, of a type it casts from a string (json, uuid
  /// and the like); nothing where it takes it or the dialogue does not know.
  [[nodiscard]] virtual std::optional<std::string> other_fault(const ddl::Column& column,
                                                               std::string_view text) const;
};

/// Checks `answer` for `column` by its declared type and makes it the dialect's value; a value
/// that surely breaks one of the column's CHECKs is refused, the CHECK named.
/// Empty: the DEFAULT when the column has one or the server fills it, else NULL when it takes
/// NULL, else refused. "\N": NULL. "''": the empty string. A GENERATED ALWAYS identity column
/// takes only the empty answer.
Checked check_answer(const SqlDialect& dialect, const ddl::Column& column, std::string_view answer);

/// Checks `answer` as the value a condition on `column` compares with. As `check_answer`, but an
/// empty answer is refused (there is nothing to compare with), "\N" is NULL whether or not the
/// column takes it, and generated and identity columns can be compared too.
Checked check_condition(const SqlDialect& dialect, const ddl::Column& column,
                        std::string_view answer);

/// The WHERE comparison of `column` with `value` (a literal or NULL, as `check_condition` gives):
/// `"col" = literal`, or `"col" IS NULL`. Throws std::invalid_argument for a DEFAULT value.
std::string condition(const SqlDialect& dialect, const ddl::Column& column, const Value& value);

/// What an empty answer gives for `column`, for the value prompt: "DEFAULT", "NULL", or empty
/// when an empty answer is refused.
std::string empty_answer_gives(const ddl::Column& column);

}  // namespace tablewright::dialects
