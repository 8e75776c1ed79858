/*
 * Turns a typed answer into a checked value or a reason for refusing it, and a checked value into
 * a row condition. `check_answer` serves values to be stored: it settles generated, empty,
 * identity and NOT NULL cases first, then lets `check_typed` read the answer and `held_to_checks`
 * try the column's CHECKs. `check_condition` shares `check_typed` alone, since a value to look for
 * is not being stored.
 */
#include "dialects/array_values.h"
#include "dialects/check_constraint.h"
#include "dialects/checked_value.h"
#include "dialects/clock_values.h"
#include "dialects/json_text.h"
#include "dialects/number_values.h"
#include "dialects/sql_dialect.h"
#include "dialects/text_values.h"
#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace tablewright::dialects {
namespace {

constexpr std::string_view null_answer = "\\N";
constexpr std::string_view empty_string_answer = "''";

bool is_string_like(ddl::TypeClass type_class) {
  return type_class == ddl::TypeClass::string || type_class == ddl::TypeClass::enumeration ||
         type_class == ddl::TypeClass::other;
}

Checked given(Value::Kind kind) { return Checked{Value{kind, {}}, {}}; }

// The answer checked by the column's class. Text classes take it as typed; the others set
// aside the blanks at its ends.
Checked check_by_class(const SqlDialect& dialect, const ddl::Column& column,
                       std::string_view answer) {
  // For an integer column " 42 " is checked as "42", while a string column gets the answer with
  // both blanks, as they are part of the text.
  const std::string_view text = without_blanks(answer);
  switch (column.type_class) {
    case ddl::TypeClass::integer: return check_integer(column, text);
    case ddl::TypeClass::decimal: return check_decimal(dialect, column, text);
    case ddl::TypeClass::approximate: return check_approximate(dialect, column, text);
    case ddl::TypeClass::boolean: return check_boolean(dialect, text);
    case ddl::TypeClass::bit: return check_bit(dialect, column, text);
    case ddl::TypeClass::string: return check_string(dialect, column, answer);
    case ddl::TypeClass::enumeration: return check_enumeration(dialect, column, answer);
    case ddl::TypeClass::date: return check_date(dialect, column, text);
    case ddl::TypeClass::time: return check_time(dialect, column, text);
    case ddl::TypeClass::timestamp: return check_timestamp(dialect, column, text);
    case ddl::TypeClass::binary: return check_binary(dialect, column, text);
    case ddl::TypeClass::other: return check_other(dialect, column, answer);
  }
  return check_other(dialect, column, answer);
}

// A typed value, "\N" or "''": what both a value and a condition take.
Checked check_typed(const SqlDialect& dialect, const ddl::Column& column, std::string_view answer) {
  // Tested before the array and class checks, so exactly \N means NULL for whatever type the
  // column has.
  if (answer == null_answer) return given(Value::Kind::null);
  // Arrays come before the '' test: '' on an array column is refused for its missing brace. The
  // elements go to `check_by_class` rather than back here, because array text has its own ways to
  // write NULL and an empty string.
  if (column.array) return check_array(dialect, column, without_blanks(answer), check_by_class);
  if (answer == empty_string_answer) {
    // Whether an empty string fits an enumeration or an unclassified type is left to that type's
    // own check. Of the string-like classes, just plain strings get as far as the literal below.
    if (column.type_class == ddl::TypeClass::enumeration)
      return check_enumeration(dialect, column, "");
    if (column.type_class == ddl::TypeClass::other) return check_other(dialect, column, "");
    if (is_string_like(column.type_class)) return taken(dialect.string_literal(""));
    return refused("'' (the empty string) is not a value for " + type_name(column));
  }
  return check_by_class(dialect, column, answer);
}

// The first of the column's CHECKs that the value of `answer` surely breaks; `checked` itself
// when none does.
Checked held_to_checks(const SqlDialect& dialect, const ddl::Column& column,
                       std::string_view answer, Checked checked) {
  // A refusal passes through with its first reason, and DEFAULT is let by because the answer holds
  // no value to test.
  if (!checked.value || checked.value->kind == Value::Kind::default_value) return checked;
  // Stays empty for NULL, which keeps NULL apart from the empty string, a view of length zero.
  std::optional<std::string_view> value;
  if (checked.value->kind == Value::Kind::literal) {
    value = answer == empty_string_answer ? std::string_view() : answer;
    // The CHECK sees the member as declared, whatever its letter case as typed.
    const bool member = column.type_class == ddl::TypeClass::enumeration && !column.member_set;
    if (const std::string* named = member ? member_named(dialect, column, *value) : nullptr) {
      value = *named;
    }
  }
  const CheckRules rules = dialect.check_rules();
  // Just a verdict of `fails` refuses the answer; a CHECK with another verdict lets the value
  // pass. The first broken CHECK gives the reason.
  for (const std::string& check : column.checks()) {
    if (check_verdict(check, column, value, dialect.rules(), rules) == CheckVerdict::fails) {
      std::string reason = "the value breaks " + shown_check(check);
      // json_valid() says no more than false: the reason says where the JSON goes wrong.
      if (value && rules.json_valid && contains_ignoring_case(check, "json_valid")) {
        if (auto fault = json_fault(*value, *rules.json_valid)) reason += ": not JSON: " + *fault;
      }
      return refused(reason);
    }
  }
  return checked;
}

}  // namespace

Checked check_answer(const SqlDialect& dialect, const ddl::Column& column,
                     std::string_view answer) {
  // Comes first, so that an empty answer to a generated column is refused too instead of becoming
  // DEFAULT or NULL.
  if (column.generated) {
    return refused(one_line(column.name) + " is computed by the server and takes no value");
  }
  if (answer.empty()) {
    // DEFAULT goes before NULL: a nullable column with a default takes its default on an empty
    // answer, and \N is the way to ask for NULL. `empty_answer_gives` tells the user the same
    // order, so the two must change together.
    if (column.has_default || column.server_filled || column.identity_always) {
      return given(Value::Kind::default_value);
    }
    if (column.nullable) return given(Value::Kind::null);
    std::string reason = one_line(column.name) + " is NOT NULL and has no default: type a value";
    if (is_string_like(column.type_class)) reason += ", or '' for an empty string";
    return refused(reason);
  }
  // An empty answer has returned by now, so whatever is typed for such a column is refused, \N
  // included.
  if (column.identity_always) {
    return refused(one_line(column.name) +
                   " is GENERATED ALWAYS AS IDENTITY: leave the answer empty for "
                   "the value the server gives");
  }
  if (answer == null_answer && !column.nullable) {
    return refused(one_line(column.name) + " is NOT NULL: \\N (NULL) cannot be stored; type a value");
  }
  return held_to_checks(dialect, column, answer, check_typed(dialect, column, answer));
}

// Unlike `check_answer`, this takes \N for a NOT NULL column and applies no CHECK. An empty answer
// is refused, as there is no default to compare with.
Checked check_condition(const SqlDialect& dialect, const ddl::Column& column,
                        std::string_view answer) {
  if (answer.empty()) {
    return refused("type the value of " + one_line(column.name) + " to look for, or \\N for NULL");
  }
  return check_typed(dialect, column, answer);
}

std::string condition(const SqlDialect& dialect, const ddl::Column& column, const Value& value) {
  switch (value.kind) {
    // In SQL a comparison with = NULL is not true for any row, hence IS NULL.
    case Value::Kind::null: return dialect.quote_identifier(column.name) + " IS NULL";
    case Value::Kind::literal:
      return dialect.compared_column(column) + " = " + dialect.compared_value(column, value.sql);
    // DEFAULT cannot be compared, so it leaves the switch and ends in the exception.
    case Value::Kind::default_value: break;
  }
  throw std::invalid_argument("a condition compares with a value or NULL, not DEFAULT");
}

std::string empty_answer_gives(const ddl::Column& column) {
  if (column.has_default || column.server_filled || column.identity_always) return "DEFAULT";
  if (column.nullable) return "NULL";
  return "";
}

}  // namespace tablewright::dialects
