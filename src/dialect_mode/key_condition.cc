/*
 * Words the row condition question and the caution that goes with its answer. The key that
 * `ddl::offered_key` finds supplies the columns offered in the prompt, and `ddl::picks_one_row`
 * decides whether the chosen condition needs a caution at all.
 */
#include "dialect_mode/key_condition.h"

#include "platform/ascii_text.h"

#include <cstddef>

namespace tablewright {
namespace {

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// "a", "a" and "b", "a", "b" and "c": the names quoted.
std::string named_list(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += quoted(names[i]);
  }
  return text;
}

// Whether the condition would pick one row at most if no column were compared with NULL.
bool key_but_for_nulls(const ddl::Table& table, std::span<const ddl::ConditionColumn> condition) {
  // Works on a copy, so that the caller's condition keeps its NULL marks.
  std::vector<ddl::ConditionColumn> valued(condition.begin(), condition.end());
  for (ddl::ConditionColumn& column : valued) column.is_null = false;
  return ddl::picks_one_row(table, valued);
}

}  // namespace

std::vector<std::string> offered_columns(const ddl::Table& table) {
  // No key gives an empty list, which `offering_prompt` takes as a question without brackets.
  const ddl::TableKey* key = ddl::offered_key(table);
  return key == nullptr ? std::vector<std::string>() : key->columns;
}

std::string offering_prompt(std::string_view question, const std::vector<std::string>& offered) {
  if (offered.empty()) return std::string(question);
  return std::string(question) + "[" + joined(offered, ", ") + "] ";
}

std::string several_rows_line(const ddl::Table& table,
                              std::span<const ddl::ConditionColumn> condition) {
  if (ddl::picks_one_row(table, condition)) return {};
  const std::string ending = ": the statement may change several rows.\n";
  // The NULL comparisons alone spoil the key here, so the line names just those columns: for a key
  // over a and b, asked with a = 1 and b IS NULL where b is nullable, it names "b".
  if (key_but_for_nulls(table, condition)) {
    std::vector<std::string> nulls;
    for (const ddl::ConditionColumn& column : condition) {
      if (column.is_null && column.column->nullable) nulls.push_back(column.column->name);
    }
    return "\n" + named_list(nulls) + " IS NULL in rows that the key does not keep apart" +
           ending;
  }
  // Even with values throughout, the columns are no key, so all of them are named, with the verb
  // in the singular for one.
  std::vector<std::string> names;
  for (const ddl::ConditionColumn& column : condition) names.push_back(column.column->name);
  return "\n" + named_list(names) + (names.size() == 1 ? " is" : " are") + " not a key of " +
         quoted(table.name) + ending;
}

}  // namespace tablewright
