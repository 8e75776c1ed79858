#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"
#include "platform/console.h"

#include <string>
#include <vector>

namespace tablewright {

/// What a column is named for.
enum class ColumnUse {
  set,        ///< to be given a new value: a generated column does not count
  condition,  ///< to pick rows by: any column counts
};

/// Asks `prompt` until the answer names a column of `table` that fits `use`; a wrong name says
/// so, offers the names that come close and asks again. A name is found as written, or as the
/// server reads it by `rules` (quoted or not, folded, in any letter case where its column names
/// are case-blind). Tab completes the table's column names.
const ddl::Column& ask_column(Console& console, const ddl::Table& table,
                              const ddl::DialectRules& rules, const std::string& prompt,
                              ColumnUse use);

/// Asks `prompt` until the answer names columns of `table` to pick rows by: one column, a list
/// of them parted by commas (blanks around each name are dropped), or, when `offered` holds
/// any, nothing for those; each name is found as `ask_column` finds it. A wrong name, or one
/// named twice, says so and asks again. Tab completes the table's column names.
std::vector<const ddl::Column*> ask_condition_columns(Console& console, const ddl::Table& table,
                                                      const ddl::DialectRules& rules,
                                                      const std::string& prompt,
                                                      const std::vector<std::string>& offered);

/// Asks the letter question `prompt` until the answer is `first` or `second` (upper case) and
/// returns it; any other answer says which letters count and asks again.
char ask_either(Console& console, const std::string& prompt, char first, char second);

}  // namespace tablewright
