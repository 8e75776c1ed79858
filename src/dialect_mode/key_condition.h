#pragma once

#include "ddl/table_keys.h"
#include "ddl/table_model.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// The columns that the condition question offers for `table`, in the key's order: those of
/// the key that `ddl::offered_key` gives, or none.
std::vector<std::string> offered_columns(const ddl::Table& table);

/// The condition question `question` (ending in "? ") with the offered columns in brackets
/// after it, "...? [order_id, line_no] ", or as it is when none are offered.
std::string offering_prompt(std::string_view question, const std::vector<std::string>& offered);

/// The line told before a statement whose row condition is the conjunction of `condition`,
/// when that may pick more than one row of `table`: that its columns are not a key, or that a
/// key does not keep apart the rows whose column is NULL; empty when it picks one row at most.
std::string several_rows_line(const ddl::Table& table,
                              std::span<const ddl::ConditionColumn> condition);

}  // namespace tablewright
