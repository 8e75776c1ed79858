#pragma once

#include "generators/classic_session.h"
#include "schema/sqltable.h"

#include <string>
#include <string_view>

namespace tablewright {

/// The condition column as typed and the condition value, already escaped.
struct ConditionAnswers {
  std::string unique_column;
  std::string unique_info;
};

/// Asks for the condition column (with the generator's own `first_prompt`, completing from
/// `column_names`) and the value.
ConditionAnswers ask_condition(Console& console, std::string_view first_prompt,
                               Completions& column_names);

/// For a record bearing the condition column's name, builds `unique_query` by its type; a type
/// outside INTEGER, FLOAT and CHAR is reported and leaves `unique_query` as it was.
void condition_step(const sqltable& column, const ConditionAnswers& answers,
                    std::string& unique_query, Console& console);

/// Ends the run when no condition could be built.
void completion_check(const std::string& unique_query);

/// The whole row condition of a DELETE: the questions, one walk over the table's columns and
/// the completion check. Returns the condition, such as "WHERE id = 7".
std::string row_condition(ClassicSession& session, const std::string& tablename,
                          std::string_view first_prompt);

/// "INTEGER" and "FLOAT" values converted as numbers; a number beyond the 32-bit range of its
/// type is fatal.
std::string integer_item(std::string_view value);
std::string float_item(std::string_view value);

}  // namespace tablewright
