#pragma once

#include "platform/console.h"
#include "schema/schema_file.h"

#include <string>

namespace tablewright {

/// Rewinds the file, lists the name of every table it creates and asks which one to use.
/// `tablename` is the default offered and lasts for the whole run: a non-empty answer replaces
/// it, an empty one keeps it. A reserved table name or a name without its "(" is fatal.
/// A line editor completes the answer from the names just listed.
const std::string& gettable(SchemaFile& file, Console& console, std::string& tablename);

/// Whether `name` is one of the names that the listing of `gettable` shows, exactly as shown.
/// Rewinds the file first.
bool lists_table(SchemaFile& file, const std::string& name);

}  // namespace tablewright
