#pragma once

#include "ddl/altered_columns.h"
#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"
#include "ddl/type_classifier.h"

#include <string>
#include <string_view>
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

/// Puts the column of `added` behind the last, as ADD COLUMN does, unless the table has a
/// column of its name.
void add_quick_addition(AlteredColumns& columns, QuickAddition& added);

}  // namespace tablewright::ddl
