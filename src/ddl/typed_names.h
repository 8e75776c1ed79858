#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/dump_reader.h"
#include "ddl/table_model.h"

#include <memory>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// The parts of a name typed as an answer, as the server reads the same text where a statement
/// names a table or a column: each part quoted as the server quotes names or not, an unquoted
/// one folded where the server folds it, qualifiers first, parted by dots; a ";" may end it.
/// None when the answer is not one name alone, or not one the server could read, or when
/// blanks stand around it.
std::optional<std::vector<std::string>> typed_name(std::string_view answer,
                                                   const DialectRules& rules);

/// The table that `answer` names, by `reader`: the one listed as the answer reads, else the one
/// the server would take the answer for (quoted or not, with the default schema or without it,
/// with the database that the file uses or without it, in any letter case where the server's
/// table names are case-blind); none when there is none.
/// `listed` is then the table's listed name.
std::shared_ptr<const Table> find_named_table(DumpReader& reader, const std::string& answer,
                                              const DialectRules& rules, std::string& listed);

/// The column of `table` that `answer` names: the one named as the answer reads, else the one
/// the server would take it for; null when there is none.
const Column* find_named_column(const Table& table, const std::string& answer,
                                const DialectRules& rules);

}  // namespace tablewright::ddl
