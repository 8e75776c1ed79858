/*
 * Turns a type spelling that has already been taken apart into the class, widths and limits kept
 * in a column. The entry point resets the fields it owns, settles arrays itself and then hands
 * over to one function per dialect. Those functions test the base name from top to bottom, so the
 * first matching branch decides. The small setters write just the fields of their class and rely
 * on the reset for the rest. A name that no branch takes leaves the column as the string without a
 * limit that the reset made it.
 */
#include "ddl/type_classifier.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace tablewright::ddl {
namespace {

// The comparison is exact, so `base` must arrive in lower case with single spaces between its
// words, and the lists must be written that way too.
bool one_of(std::string_view base, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (base == name) return true;
  }
  return false;
}

// The argument at `index` as a number, or `fallback` when it is missing or no number.
std::size_t argument(const TypeSpelling& type, std::size_t index, std::size_t fallback) {
  if (index >= type.arguments.size()) return fallback;
  const std::string& text = type.arguments[index];
  std::size_t value = 0;
  // The whole argument must be digits: "10" gives 10, while "10 ", "-1" or a number too large for
  // size_t gives the fallback. from_chars stops at the first character it cannot use, hence the
  // check of `end`.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

void set_integer(Column& column, int bits, bool is_unsigned) {
  column.type_class = TypeClass::integer;
  column.integer_bits = bits;
  column.is_unsigned = is_unsigned;
}

// `limit` counts characters unless `in_bytes` is set. Callers pass 0 where the type states no
// length.
void set_string(Column& column, std::size_t limit, bool fixed, bool in_bytes = false) {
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

// Besides the integer fields this overwrites `server_filled` and `nullable`, which classify_type
// does not reset, so a serial type overrules what the column held before.
void make_serial(Column& column, int bits, bool is_unsigned) {
  set_integer(column, bits, is_unsigned);
  column.server_filled = true;
  column.nullable = false;
}

// Integer names shared by the dialects; 0 when `base` is none.
int integer_bits(std::string_view base) {
  if (one_of(base, {"tinyint", "int1"})) return 8;
  if (one_of(base, {"smallint", "int2"})) return 16;
  if (one_of(base, {"mediumint", "int3", "middleint"})) return 24;
  if (one_of(base, {"int", "integer", "int4"})) return 32;
  if (one_of(base, {"bigint", "int8"})) return 64;
  return 0;
}

// Used for PostgreSQL alone; the MariaDB branch handles its one "serial" itself, with another
// width and sign.
int serial_bits(std::string_view base) {
  if (one_of(base, {"smallserial", "serial2"})) return 16;
  if (one_of(base, {"serial", "serial4"})) return 32;
  if (one_of(base, {"bigserial", "serial8"})) return 64;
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

// Date, time and timestamp names shared by the dialects; false when `base` is none.
bool classify_temporal(const TypeSpelling& type, Column& column) {
  // `column` is written only on a match. A false result leaves it untouched, so callers can use
  // the call as a condition and go on to their next branch.
  const std::string& base = type.base;
  if (base == "date") {
    column.type_class = TypeClass::date;
  } else if (one_of(base, {"time", "timetz"})) {
    column.type_class = TypeClass::time;
    // The zone can come from the modifier or from the name: "time" with WITH TIME ZONE and plain
    // "timetz" end up the same.
    column.with_time_zone = type.with_time_zone || base == "timetz";
  } else if (one_of(base, {"timestamp", "datetime", "timestamptz", "smalldatetime"})) {
    column.type_class = TypeClass::timestamp;
    column.with_time_zone = type.with_time_zone || base == "timestamptz";
  } else {
    return false;
  }
  return true;
}

void classify_mariadb(const TypeSpelling& type, Column& column) {
  const std::string& base = type.base;
  const bool is_unsigned = type.is_unsigned;
  // A width of 0 means no integer name and falls through to the next branch.
  if (const int bits = integer_bits(base)) {
    set_integer(column, bits, is_unsigned);
  } else if (base == "serial") {
    // In MariaDB SERIAL is short for an unsigned BIGINT that is NOT NULL and AUTO_INCREMENT, hence
    // 64 bits and no sign.
    make_serial(column, 64, true);
  } else if (one_of(base, {"bool", "boolean"})) {
    column.type_class = TypeClass::boolean;
  } else if (base == "bit") {
    column.type_class = TypeClass::bit;
    column.length_limit = argument(type, 0, 1);
  } else if (one_of(base, {"decimal", "numeric", "dec", "fixed", "number"})) {
    column.type_class = TypeClass::decimal;
    // MariaDB's own defaults fill the gaps: DECIMAL gives 10 and 0, DECIMAL(5) gives 5 and 0,
    // DECIMAL(8,2) gives 8 and 2.
    column.precision = static_cast<int>(argument(type, 0, 10));
    column.scale = static_cast<int>(argument(type, 1, 0));
    column.is_unsigned = is_unsigned;
  } else if (one_of(base, {"float", "float4"})) {
    // FLOAT(p) above 24 bits of precision is a DOUBLE; FLOAT(M,D) stays single.
    const bool single = type.arguments.size() != 1 || argument(type, 0, 0) <= 24;
    // FLOAT and FLOAT(10,2) have no single argument and stay single, FLOAT(24) is single too, and
    // FLOAT(25) becomes double.
    set_approximate(column, single, is_unsigned);
  } else if (one_of(base, {"double", "double precision", "real", "float8"})) {
    set_approximate(column, false, is_unsigned);
  } else if (is_char(base)) {
    set_string(column, argument(type, 0, 1), true);
  } else if (is_varchar(base)) {
    set_string(column, argument(type, 0, 0), false);
  } else if (base == "tinytext") {
    set_string(column, 255, false, true);
  } else if (base == "text") {
    // The built-in limit of 65535 is in bytes, but a length in parentheses counts characters:
    // TEXT(100) gives 100 with `limit_in_bytes` false.
    if (type.arguments.empty()) set_string(column, 65535, false, true);
    else set_string(column, argument(type, 0, 0), false);
  } else if (one_of(base, {"mediumtext", "long", "long varchar"})) {
    set_string(column, 16777215, false, true);
  } else if (base == "longtext") {
    set_string(column, 4294967295U, false, true);
  } else if (base == "enum" || base == "set") {
    column.type_class = TypeClass::enumeration;
    // The arguments are the member names here, not numbers. ENUM and SET share the class, and
    // `member_set` tells them apart.
    column.members = type.arguments;
    column.member_set = base == "set";
  } else if (base == "binary") {
    set_binary(column, argument(type, 0, 1), true);
  } else if (base == "varbinary") {
    set_binary(column, argument(type, 0, 0), false);
  } else if (base == "tinyblob") {
    set_binary(column, 255, false);
  } else if (base == "blob") {
    set_binary(column, argument(type, 0, 65535), false);
  } else if (one_of(base, {"mediumblob", "long varbinary"})) {
    set_binary(column, 16777215, false);
  } else if (base == "longblob") {
    set_binary(column, 4294967295U, false);
  } else if (!classify_temporal(type, column) && is_other(base)) {
    column.type_class = TypeClass::other;
  }
}

void classify_postgresql(const TypeSpelling& type, Column& column) {
  const std::string& base = type.base;
  // Widths 8 and 24 are turned away because PostgreSQL has no such integers. A name like "tinyint"
  // therefore runs on to the last branch and is kept as a user type.
  if (const int bits = integer_bits(base); bits == 16 || bits == 32 || bits == 64) {
    set_integer(column, bits, false);
  } else if (const int serial = serial_bits(base)) {
    make_serial(column, serial, false);
    column.has_default = true;  // nextval() of the sequence made with it
  } else if (one_of(base, {"bool", "boolean"})) {
    column.type_class = TypeClass::boolean;
  } else if (base == "bit") {
    column.type_class = TypeClass::bit;
    column.length_limit = argument(type, 0, 1);
    // PostgreSQL's BIT(n) takes exactly n bits, while the varying form below leaves `fixed_length`
    // false.
    column.fixed_length = true;
  } else if (one_of(base, {"bit varying", "varbit"})) {
    column.type_class = TypeClass::bit;
    column.length_limit = argument(type, 0, 0);
  } else if (one_of(base, {"decimal", "numeric", "dec"})) {
    column.type_class = TypeClass::decimal;
    // NUMERIC without arguments has no set precision in PostgreSQL, and 0 stands for that;
    // NUMERIC(8,2) gives 8 and 2.
    column.precision = static_cast<int>(argument(type, 0, 0));
    column.scale = static_cast<int>(argument(type, 1, 0));
  } else if (one_of(base, {"real", "float4"})) {
    set_approximate(column, true, false);
  } else if (one_of(base, {"double precision", "float8"})) {
    set_approximate(column, false, false);
  } else if (base == "float") {
    // Plain FLOAT is double here, unlike in MariaDB. FLOAT(24) is single and FLOAT(25) double; an
    // argument that is no number counts as 53 and so is double.
    set_approximate(column, !type.arguments.empty() && argument(type, 0, 53) <= 24, false);
  } else if (is_char(base)) {
    set_string(column, argument(type, 0, 1), true);
  } else if (base == "bpchar") {
    // Without a length "bpchar" has no limit, whereas "char" above means one character.
    set_string(column, argument(type, 0, 0), true);
  } else if (is_varchar(base)) {
    set_string(column, argument(type, 0, 0), false);
  } else if (one_of(base, {"text", "citext"})) {
    set_string(column, 0, false);
  } else if (base == "name") {
    set_string(column, 63, false, true);
  } else if (base == "bytea") {
    set_binary(column, 0, false);
  } else if (!classify_temporal(type, column)) {
    // A name unknown here may be an ENUM or domain that the dump defines, so its name is kept for
    // a later lookup while the class stays string.
    if (is_other(base)) column.type_class = TypeClass::other;
    else column.user_type = type.user_type;
  }
}

// SQLite knows the common names as the others do, and any other name by its affinity.
void classify_sqlite(const TypeSpelling& type, Column& column) {
  const std::string& base = type.base;
  // INT and INTEGER are the 64-bit rowid type; any other name that holds INT is an integer too
  int bits = one_of(base, {"int", "integer"}) ? 64 : integer_bits(base);
  // This runs before the other branches, as SQLite's affinity rules put INT first: even "point"
  // holds "int" and becomes a 64-bit integer. Names with a known width, such as "smallint", keep
  // it.
  if (bits == 0 && base.find("int") != std::string::npos) bits = 64;
  if (bits != 0) {
    set_integer(column, bits, false);
  } else if (one_of(base, {"bool", "boolean"})) {
    column.type_class = TypeClass::boolean;
  } else if (one_of(base, {"decimal", "numeric"})) {
    column.type_class = TypeClass::decimal;
    column.precision = static_cast<int>(argument(type, 0, 0));
    column.scale = static_cast<int>(argument(type, 1, 0));
  } else if (is_char(base) || is_varchar(base)) {
    // SQLite neither pads nor cuts text, so CHAR is not fixed here and a missing length means no
    // limit rather than 1.
    set_string(column, argument(type, 0, 0), false);
  } else if (classify_temporal(type, column)) {
  } else if (base.find("char") != std::string::npos || base.find("clob") != std::string::npos ||
             base.find("text") != std::string::npos) {
    // The empty branch before this one is complete, since classify_temporal has already filled the
    // column. From here on parts of names decide: "varying character" with argument 20 matches
    // "char" and gets no limit, as the argument is not read.
    set_string(column, 0, false);
  } else if (base.find("blob") != std::string::npos) {
    set_binary(column, 0, false);
  } else if (base.find("real") != std::string::npos || base.find("floa") != std::string::npos ||
             base.find("doub") != std::string::npos) {
    // SQLite stores each REAL as an 8-byte float, so even a name like "float4" is double.
    set_approximate(column, false, false);
  } else if (base == "json") {
    column.type_class = TypeClass::other;
  }
}

}  // namespace

void classify_type(const TypeSpelling& type, Dialect dialect, Column& column) {
  // The reset lets a column be classified again without traces of its earlier type.
  // `server_filled`, `nullable` and `has_default` are left alone, because they can come from other
  // parts of the column definition.
  column.type_class = TypeClass::string;
  column.integer_bits = 0;
  column.is_unsigned = false;
  column.precision = column.scale = 0;
  column.single_precision = false;
  column.length_limit = 0;
  column.limit_in_bytes = false;
  column.fixed_length = false;
  column.with_time_zone = false;
  column.members.clear();
  column.member_set = false;
  column.user_type.clear();
  // An array is settled before any dialect looks at the base name; otherwise an array of "int"
  // would pass for a plain integer.
  if (type.array) {
    column.type_class = TypeClass::other;
    return;
  }
  switch (dialect) {
    case Dialect::mariadb: classify_mariadb(type, column); break;
    case Dialect::postgresql: classify_postgresql(type, column); break;
    case Dialect::sqlite: classify_sqlite(type, column); break;
  }
}

}  // namespace tablewright::ddl
