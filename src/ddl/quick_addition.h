#pragma once

#include "ddl/altered_columns.h"
#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"
#include "ddl/type_classifier.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tablewright::ddl {

/// What an ALTER TABLE statement of the commonest shape adds, read from its text.
struct QuickAddition {
  std::vector<std::string> target;  ///< the table's name, its parts as the server stores them
  Column column;                    ///< the column added
  TypeSpelling type;                ///< the column's type as read, its room used again
};

/// Reads a statement that ends at ";" from its text as the read buffer holds it (perhaps cut
/// short) when it has the shape that dumps of many added columns repeat:
///   ALTER TABLE [ONLY] name ADD COLUMN column type[(n[, m])] [NOT NULL | NULL | DEFAULT x]... ;
/// with a type of one word, x NULL, a number or a string without quotes or backslashes in it,
/// and blanks between the words. True, with `added` set as the tokens would set it, for that
/// shape only; false for anything else, which the tokens read.
bool quick_addition(std::string_view text, const DialectRules& rules, QuickAddition& added);

/// Reads added columns as `quick_addition` does, keeping the last statement read: one that
/// repeats its text but for the column's name, as a dump of many added columns does, costs
/// two comparisons and the name. The rules must be the same at every call.
class QuickAdditions {
 public:
  /// As `quick_addition`, the column made anew in `column` and the target kept for `target`.
  bool read(std::string_view text, const DialectRules& rules, std::optional<Column>& column);
  /// The name of the table that the last statement read targets.
  [[nodiscard]] const std::vector<std::string>& target() const { return read_.target; }
  /// Whether the last statement read began as the one before it, up to the column's name, so
  /// that it targets the same table.
  [[nodiscard]] bool head_repeated() const { return head_repeated_; }
  /// Forgets the last statement read.
  void forget();

 private:
  // With `head_` matched: the name and what follows it; false where the statement is none
  // that the quick reading takes.
  bool read_after_head(std::string_view text, const DialectRules& rules);

  QuickAddition read_;  // what the last statement read made
  std::string head_;    // its text before the column's name; empty when not read plainly
  std::string tail_;    // its text after the column's name, up to and with the ";"
  bool head_repeated_ = false;
};

/// Puts `column` behind the last, as ADD COLUMN does, unless the table has a column of its
/// name; `hashed` is the `name_hash` of its name.
void add_quick_addition(AlteredColumns& columns, Column&& column, std::size_t hashed);

/// The same, the hash made here.
inline void add_quick_addition(AlteredColumns& columns, Column&& column) {
  const std::size_t hashed = columns.name_hash(column.name);
  add_quick_addition(columns, std::move(column), hashed);
}

}  // namespace tablewright::ddl
