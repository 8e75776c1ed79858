/*
 * Small helpers for the value checks: `taken` and `refused` build the two outcomes of a check, and
 * the others read or show a column's declared type.
 */
#include "dialects/checked_value.h"

#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <utility>

namespace tablewright::dialects {
namespace {


const char* class_name(ddl::TypeClass type_class) {
  switch (type_class) {
    case ddl::TypeClass::integer: return "integer";
    case ddl::TypeClass::decimal: return "decimal";
    case ddl::TypeClass::approximate: return "float";
    case ddl::TypeClass::boolean: return "boolean";
    case ddl::TypeClass::bit: return "bit";
    case ddl::TypeClass::string: return "text";
    case ddl::TypeClass::enumeration: return "enum";
    case ddl::TypeClass::date: return "date";
    case ddl::TypeClass::time: return "time";
    case ddl::TypeClass::timestamp: return "timestamp";
    case ddl::TypeClass::binary: return "binary";
    case ddl::TypeClass::other: return "value";
  }
  return "value";
}

}  // namespace

// A `Checked` carries either a value or a reason: here the reason is empty, and in `refused` the
// value is absent.
Checked taken(std::string sql) { return Checked{Value{Value::Kind::literal, std::move(sql)}, {}}; }

Checked refused(std::string reason) { return Checked{std::nullopt, std::move(reason)}; }

std::string type_name(const ddl::Column& column) {
  // The type as declared is preferred; the class name stands in only when nothing was declared.
  if (!column.declared_type.empty()) return one_line(column.declared_type);
  return class_name(column.type_class);
}

bool contains_ignoring_case(std::string_view text, std::string_view word) {
  // Adding to `at` rather than subtracting from `text.size()` avoids wrapping below zero when the
  // word is longer than the text.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (equals_ignoring_case(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

std::optional<int> declared_digits(std::string_view declared_type) {
  const std::size_t open = declared_type.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  int value = 0;
  std::size_t at = open + 1;
  for (; at < declared_type.size() && declared_type[at] >= '0' && declared_type[at] <= '9'; ++at) {
    // Capped at 1000 on every digit, so a long number cannot overflow.
    value = std::min(value * 10 + (declared_type[at] - '0'), 1000);
  }
  // "varchar(255)" gives 255; "decimal(10,2)" stops at the comma and gives nothing, as do "()" and
  // an unclosed parenthesis.
  if (at == open + 1 || at == declared_type.size() || declared_type[at] != ')') return std::nullopt;
  return value;
}

}  // namespace tablewright::dialects
