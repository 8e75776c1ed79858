#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"

#include <vector>

namespace tablewright::ddl {

/// Puts into `table` the columns its sources give it, `found[i]` being the columns of
/// `table.sources[i]` (empty when the file has no such table or type), as the server does:
/// the columns of INHERITS parents, PARTITION OF and OF first, in their order, a name met
/// again merged with the first (NOT NULL if either is), then the table's own columns and
/// those of each LIKE where it stands. An own column of an inherited name is merged into it:
/// it keeps the inherited type and place, takes NOT NULL from either and the own default.
/// INHERITS and PARTITION OF do not pass on identity; LIKE passes on defaults, identity and
/// generation only as the source says. The sources are then gone from `table`.
void merge_sources(Table& table, const std::vector<std::vector<Column>>& found,
                   const DialectRules& rules);

}  // namespace tablewright::ddl
