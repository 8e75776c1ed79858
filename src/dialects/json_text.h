#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tablewright::dialects {

/// How a server reads JSON text where it departs from the strict grammar.
struct JsonRules {
  bool empty_fraction = false;  ///< "1." is a number (MariaDB)
  bool any_escape = false;      ///< a backslash may escape any character, "\x" (MariaDB)
  bool nul_escape = true;       ///< "\u0000" is taken (not by PostgreSQL's jsonb)
  bool paired_surrogates = false;  ///< a \uD800-\uDFFF escape must be half of a valid pair
};

/// Why `text` is not JSON as a server with `rules` reads it, as "a ... at byte N"; nothing when
/// it is one JSON value between optional blanks (space, tab, line feed, carriage return).
std::optional<std::string> json_fault(std::string_view text, const JsonRules& rules);

}  // namespace tablewright::dialects
