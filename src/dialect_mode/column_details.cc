#include "dialect_mode/column_details.h"

#include "dialect_mode/check_note.h"
#include "dialects/sql_dialect.h"
#include "platform/screen_text.h"

#include <cstddef>

namespace tablewright {
namespace {

// How many members a prompt lists at most, and how many of them when there are more.
constexpr std::size_t members_listed = 5;
constexpr std::size_t members_before_more = 3;
// How many characters of a default a prompt shows before it cuts the rest to "...".
constexpr std::size_t default_characters = 48;

// An enumeration of a type written as ENUM('a','b') or SET(...) shows its members in the type.
bool type_writes_members(const ddl::Column& column) {
  return column.declared_type.find('(') != std::string::npos;
}

std::string empty_answer_detail(const ddl::Column& column) {
  const std::string gives = dialects::empty_answer_gives(column);
  if (gives.empty()) return {};
  std::string detail = "empty for " + gives;
  if (gives == "DEFAULT" && !column.default_text().empty()) {
    detail += ' ';
    detail += one_line_cut(column.default_text(), default_characters);
  }
  return detail;
}

std::string reference_detail(const ddl::ColumnReference& reference) {
  std::string detail = "references " + one_line_form(reference.table);
  if (!reference.column.empty()) detail += " (" + one_line_form(reference.column) + ")";
  return detail;
}

}  // namespace

std::string members_detail(const ddl::Column& column) {
  const std::vector<std::string>& members = column.members();
  const std::size_t shown = members.size() <= members_listed ? members.size() : members_before_more;
  std::string detail = column.member_set ? "any of " : "one of ";
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) detail += ", ";
    detail += one_line_form(members[i]);
  }
  if (shown < members.size()) detail += " and " + std::to_string(members.size() - shown) + " more";
  return detail;
}

std::vector<std::string> column_details(const ddl::Column& column) {
  std::vector<std::string> details;
  if (!column.nullable) details.emplace_back("NOT NULL");
  if (column.type_class == ddl::TypeClass::enumeration && !column.members().empty() &&
      !type_writes_members(column)) {
    details.push_back(members_detail(column));
  }
  if (!column.references().table.empty()) details.push_back(reference_detail(column.references()));
  // The CHECKs that name the column, as written: ", CHECK (...)" each.
  if (const std::string checks = check_note(column); !checks.empty()) {
    details.push_back(checks.substr(2));
  }
  // What an empty answer gives stays the last, next to where the answer is typed.
  std::string empty = empty_answer_detail(column);
  if (!empty.empty()) details.push_back(std::move(empty));
  return details;
}

}  // namespace tablewright
