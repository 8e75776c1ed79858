/*
 * Fills the type details of a column from a spelled type. classify_type first clears what an
 * earlier type left, then lets the dialect's rules choose the class, and last copies the array
 * mark. The other functions are building blocks for such rules: name tests, a reader for numeric
 * arguments, and setters that write only the fields of their own class and so count on that
 * clearing. Type names are compared exactly, so `base` must already be in lower case.
 */
#include "ddl/type_classifier.h"

#include "platform/ascii_text.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace tablewright::ddl {

bool one_of(std::string_view base, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (base == name) return true;
  }
  return false;
}

// The whole text must be a number that fits: "40" gives 40, while "", "-1", "40x" and a value too
// large for size_t all give `fallback`. An ENUM member that is not a number therefore does no harm
// here.
std::size_t argument(const TypeSpelling& type, std::size_t index, std::size_t fallback) {
  if (index >= type.arguments.size()) return fallback;
  const std::string& text = type.arguments[index];
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

void set_integer(Column& column, int bits, bool is_unsigned) {
  column.type_class = TypeClass::integer;
  column.integer_bits = static_cast<std::uint8_t>(bits);
  column.is_unsigned = is_unsigned;
}

void set_string(Column& column, std::size_t limit, bool fixed, bool in_bytes) {
  column.type_class = TypeClass::string;
  column.length_limit = limit;
  column.fixed_length = fixed;
  column.limit_in_bytes = in_bytes;
}

void set_binary(Column& column, std::size_t limit, bool fixed) {
  column.type_class = TypeClass::binary;
  column.length_limit = limit;
  column.fixed_length = fixed;
}

void set_approximate(Column& column, bool single, bool is_unsigned) {
  column.type_class = TypeClass::approximate;
  column.single_precision = single;
  column.is_unsigned = is_unsigned;
}

// Unlike the type details, server_filled and nullable are not cleared by classify_type, so they
// outlast a later change of the column's type.
void make_serial(Column& column, int bits, bool is_unsigned) {
  set_integer(column, bits, is_unsigned);
  column.server_filled = true;
  column.nullable = false;
}

// The digit in int1 to int8 counts bytes, not bits: int2 is 16 bits and int8 is 64. The result 0
// doubles as the answer that the name is no integer.
int integer_bits(std::string_view base) {
  if (one_of(base, {"tinyint", "int1"})) return 8;
  if (one_of(base, {"smallint", "int2"})) return 16;
  if (one_of(base, {"mediumint", "int3", "middleint"})) return 24;
  if (one_of(base, {"int", "integer", "int4"})) return 32;
  if (one_of(base, {"bigint", "int8"})) return 64;
  return 0;
}

bool is_char(std::string_view base) {
  return one_of(base, {"char", "character", "nchar", "national char", "national character"});
}

bool is_varchar(std::string_view base) {
  return one_of(base, {"varchar", "character varying", "char varying", "nvarchar",
                       "national varchar", "national character varying",
                       "national char varying", "nchar varying", "varchar2", "nvarchar2",
                       "varcharacter"});
}

bool is_other(std::string_view base) {
  return one_of(base, {"json", "jsonb", "uuid", "xml", "inet", "cidr", "macaddr", "macaddr8",
                       "interval", "money", "point", "line", "lseg", "box", "path", "polygon",
                       "circle", "tsvector", "tsquery", "int4range", "int8range", "numrange",
                       "tsrange", "tstzrange", "daterange", "int4multirange", "int8multirange",
                       "nummultirange", "tsmultirange", "tstzmultirange", "datemultirange",
                       "pg_lsn", "pg_snapshot", "txid_snapshot", "oid", "regclass", "regtype",
                       "geometry", "geography", "inet4", "inet6", "year"});
}

bool is_utf8_charset(std::string_view name) {
  for (const std::string_view utf8 : {"utf8mb4", "utf8mb3", "utf8", "binary"}) {
    if (equals_ignoring_case(name, utf8)) return true;
  }
  return false;
}

// On false the column is left as it was, so a caller can go on to try other classes. A time zone
// comes from the modifier or from the name itself: both "timestamp" WITH TIME ZONE and
// "timestamptz" set the flag.
bool classify_temporal(const TypeSpelling& type, Column& column) {
  const std::string& base = type.base;
  if (base == "date") {
    column.type_class = TypeClass::date;
  } else if (one_of(base, {"time", "timetz"})) {
    column.type_class = TypeClass::time;
    column.with_time_zone = type.with_time_zone || base == "timetz";
  } else if (one_of(base, {"timestamp", "datetime", "timestamptz", "smalldatetime"})) {
    column.type_class = TypeClass::timestamp;
    column.with_time_zone = type.with_time_zone || base == "timestamptz";
  } else {
    return false;
  }
  return true;
}

// The column may already have a type, so each detail cleared here must be cleared before the rules
// run: after a change from decimal to text, an old precision or scale would otherwise remain.
void classify_type(const TypeSpelling& type, const DialectRules& rules, Column& column) {
  column.type_class = TypeClass::string;
  column.integer_bits = 0;
  column.is_unsigned = false;
  column.precision = column.scale = 0;
  column.single_precision = false;
  column.rounded_outward = false;
  column.length_limit = 0;
  column.limit_in_bytes = false;
  column.fixed_length = false;
  column.with_time_zone = false;
  // a new type keeps the column's CHECKs, which the server keeps too
  if (column.checks().empty() && column.notes.get().wider_checks.empty()) {
    column.notes.reset();
  } else {
    // Only what describes the old type is emptied here, because resetting the whole box would lose
    // the CHECKs.
    column.notes.change().members.clear();
    column.notes.change().user_type.clear();
  }
  column.member_set = false;
  rules.classify_type(type, column);
  // Set after the rules have run, so the spelling alone decides whether the column is an array.
  column.array = type.array;
}

}  // namespace tablewright::ddl
