#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"
#include "dialects/json_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tablewright::dialects {

/// How a server evaluates the parts of a CHECK that the dialogue evaluates before it.
struct CheckRules {
  /// text may equal text that differs in ASCII letter case and trailing spaces (MariaDB's
  /// default collations), so only text that differs beyond them is surely unequal
  bool text_ignores_case = false;
  /// text is ordered byte for byte (SQLite's BINARY), not by a locale the file does not name
  bool orders_text_by_bytes = false;
  /// LENGTH() counts bytes, as MariaDB's does; CHAR_LENGTH() counts characters everywhere
  bool length_in_bytes = false;
  /// a decimal column holds the number exactly (not SQLite, which keeps a double)
  bool exact_decimals = true;
  /// the word VALUE stands for the value, as in the CHECK of a PostgreSQL domain
  bool value_word = false;
  /// json_valid(x) as the server reads JSON; nothing where the server has no such function
  std::optional<JsonRules> json_valid;
};

/// What the server makes of a CHECK for one value.
enum class CheckVerdict {
  passes,  ///< true or NULL: the row is taken
  fails,   ///< false: the server refuses the row
  unsure,  ///< a form, function or comparison the dialogue does not evaluate
};

/// The verdict of the CHECK `expression` (as the dump writes it, read by `rules`) for the
/// value `value` of `column` (nothing: NULL), a value its type check has taken. Evaluated are
/// comparisons, BETWEEN, IN lists and = ANY (ARRAY[...]), IS [NOT] NULL, AND, OR, NOT, the
/// length functions and casts, over this column and constants, in three-valued logic.
CheckVerdict check_verdict(std::string_view expression, const ddl::Column& column,
                           std::optional<std::string_view> value, const ddl::DialectRules& rules,
                           const CheckRules& check_rules);

/// A CHECK as prompts and reasons show it: "CHECK (expression)", the expression as written on
/// one line, without the parentheses around the whole that PostgreSQL's dumps add.
std::string shown_check(std::string_view expression);

}  // namespace tablewright::dialects
