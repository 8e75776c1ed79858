#pragma once

#include "frame/frame.h"
#include "frame/run_settings.h"
#include "platform/console.h"
#include "schema/schema_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace tablewright {

/// What a cycle of the classic mode works with: the run settings, the console, the open CREATE
/// TABLE file with what its readers keep for the run, and the table named last, which the table
/// prompt offers as its default.
struct ClassicSession {
  const RunSettings& settings;
  Console& console;
  SchemaFile schema;
  std::string tablename;
};

/// One cycle of a classic generator: the finished statement, or nullopt when it made none.
using ClassicCycle = std::optional<std::string> (*)(ClassicSession& session);

/// Opens the CREATE TABLE file and runs the frame over it, `cycle` making each statement.
int run_classic(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
                ClassicCycle cycle);

/// Line prompt for a value: a NOT NULL column (`null` 1) reads lines again, without a new
/// prompt, until one is not empty.
std::string ask_value(Console& console, std::string_view prompt, int null);

}  // namespace tablewright
