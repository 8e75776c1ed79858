#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// A column type as the dump spells it, taken apart.
struct TypeSpelling {
  std::string base;                    ///< its words in lower case, one space apart, without
                                       ///< schema, arguments, array marks and modifiers
  std::vector<std::string> arguments;  ///< what its parentheses hold: numbers or ENUM members
  bool is_unsigned = false;            ///< UNSIGNED or ZEROFILL
  bool with_time_zone = false;         ///< WITH TIME ZONE
  bool array = false;                  ///< [] or ARRAY
  std::string user_type;               ///< a single name, as stored, "schema." kept (see Column)
};

/// Sets the type class and its details in `column` from `type`, by the server's `rules`:
/// integer widths and signedness, decimal precision and scale, single or double precision,
/// length limits, ENUM members, time zones. A type it does not know is a string. SERIAL types
/// also make the column NOT NULL and filled by the server. `column.declared_type` is untouched.
void classify_type(const TypeSpelling& type, const DialectRules& rules, Column& column);

/// Whether `base` is one of `names`.
bool one_of(std::string_view base, std::initializer_list<std::string_view> names);

/// The argument at `index` as a number, or `fallback` when it is missing or no number.
std::size_t argument(const TypeSpelling& type, std::size_t index, std::size_t fallback);

/// Makes `column` an integer of `bits` bits.
void set_integer(Column& column, int bits, bool is_unsigned);

/// Makes `column` text of at most `limit` characters (bytes of UTF-8 when `in_bytes`).
void set_string(Column& column, std::size_t limit, bool fixed, bool in_bytes = false);

/// Makes `column` bytes, at most `limit` of them.
void set_binary(Column& column, std::size_t limit, bool fixed);

/// Makes `column` a floating-point number of single or double precision.
void set_approximate(Column& column, bool single, bool is_unsigned);

/// Makes `column` an integer the server fills and that never takes NULL.
void make_serial(Column& column, int bits, bool is_unsigned);

/// The bits of the integer names every server knows ("int", "bigint", "int2", ...); 0 for others.
int integer_bits(std::string_view base);

/// Whether `base` names fixed-length text: CHAR and its spellings.
bool is_char(std::string_view base);

/// Whether `base` names text of varying length: VARCHAR and its spellings.
bool is_varchar(std::string_view base);

/// Whether `base` names a type the server casts from a string: json, uuid, inet and the like.
bool is_other(std::string_view base);

/// Whether the character set `name` stores text as UTF-8 (or as the bytes given, binary).
bool is_utf8_charset(std::string_view name);

/// Sets the date, time and timestamp names every server knows; false when `type` is none.
bool classify_temporal(const TypeSpelling& type, Column& column);

}  // namespace tablewright::ddl
