#pragma once

#include "ddl/table_model.h"

#include <string>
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

/// Sets the type class and its details in `column` from `type`, by the rules of `dialect`:
/// integer widths and signedness, decimal precision and scale, single or double precision,
/// length limits, ENUM members, time zones. A type it does not know is a string. SERIAL types
/// also make the column NOT NULL and filled by the server. `column.declared_type` is untouched.
void classify_type(const TypeSpelling& type, Dialect dialect, Column& column);

}  // namespace tablewright::ddl
