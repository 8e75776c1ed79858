#pragma once

#include "ddl/table_model.h"

#include <string>
#include <vector>

namespace tablewright {

/// What a value prompt tells of `column` after its declared type, each a short phrase, in this
/// order: "NOT NULL"; the members an enumeration takes ("one of new, paid, sent"), unless its
/// declared type writes them out; what a foreign key has it refer to ("references customers
/// (id)"); and what an empty answer gives ("empty for DEFAULT now()"), always the last.
std::vector<std::string> column_details(const ddl::Column& column);

/// The members of an enumeration as a prompt lists them: all of them when they are five at
/// most, else the first three and how many more; "any of" for a set, "one of" for the others.
std::string members_detail(const ddl::Column& column);

}  // namespace tablewright
