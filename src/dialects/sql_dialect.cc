/*
 * Gives the answers a dialect falls back on where it overrides nothing, so a server's class states
 * only how it differs. The equality hooks work together: compared_value asks single_precision_type
 * and keeps_single_precision, so a dialect can change the comparison by overriding those two
 * alone.
 */
#include "dialects/sql_dialect.h"

namespace tablewright::dialects {

std::string SqlDialect::compared_column(const ddl::Column& column) const {
  return quote_identifier(column.name);
}

// A single-precision column would otherwise be compared with the value as a double.
std::string SqlDialect::compared_value(const ddl::Column& column,
                                       const std::string& literal) const {
  const std::string_view single = single_precision_type();
  const bool stored_as_single = column.type_class == ddl::TypeClass::approximate &&
                                column.single_precision && keeps_single_precision();
  // An empty type name, the default, leaves the literal untouched. With REAL, 0.1 becomes CAST(0.1
  // AS REAL), because the double nearest 0.1 differs from the stored float.
  if (single.empty() || !stored_as_single) return literal;
  return "CAST(" + literal + " AS " + std::string(single) + ")";
}

std::string_view SqlDialect::single_precision_type() const { return {}; }

std::string SqlDialect::array_literal(const ddl::Column& /*column*/,
                                      std::string_view constructor) const {
  return std::string(constructor);
}

std::string_view SqlDialect::insert_without_columns() const { return " DEFAULT VALUES"; }

bool SqlDialect::members_ignore_case() const { return true; }

ClockRules SqlDialect::clock_rules(const ddl::Column& /*column*/) const { return {}; }

CheckRules SqlDialect::check_rules() const { return {}; }

std::optional<std::string> SqlDialect::other_fault(const ddl::Column& /*column*/,
                                                   std::string_view /*text*/) const {
  // No objection, so check_other then takes the text.
  return std::nullopt;
}

}  // namespace tablewright::dialects
