#pragma once

#include "generators/run_settings.h"
#include "platform/console.h"
#include "schema/schema_file.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright {

namespace ddl {
class DumpIndex;
}

/// What a cycle works with: the run settings, the console, the open CREATE TABLE file, the
/// table named last, which the table prompt offers as its default, and the dialect mode's index
/// of the dump, made at its first listing.
struct Session {
  const RunSettings& settings;
  Console& console;
  SchemaFile schema;
  std::string tablename;
  std::unique_ptr<ddl::DumpIndex> dump_index;
};

/// One cycle of a generator: the finished statement, or nullopt when the cycle made none.
using Cycle = std::optional<std::string> (*)(Session& session);

/// Where the generators differ within the frame.
struct GeneratorTraits {
  std::string_view header_start;      ///< what comes before the header comment's first line
  bool header_when_appending;         ///< the header is written in append mode too
  bool statements_always_to_file;     ///< statements reach the output file even when shown
  bool query_heading;                 ///< "Here is your query:" comes before a shown statement
  std::string_view done_question;
};

/// Opens the files, writes the header, repeats `cycle` until the user is done and says farewell.
/// Returns the exit status of a finished run; every failure is thrown as a FatalError.
int run_frame(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
              Cycle cycle);

/// Line prompt for a value: a NOT NULL column (`null` 1) reads lines again, without a new
/// prompt, until one is not empty.
std::string ask_value(Console& console, std::string_view prompt, int null);

/// Letter question inside a cycle: the first character of the answer line, upper-cased.
/// The end of the input is fatal.
char ask_choice(Console& console, std::string_view prompt);

}  // namespace tablewright
