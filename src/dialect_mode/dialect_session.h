#pragma once

#include "ddl/dump_index.h"
#include "ddl/dump_reader.h"
#include "ddl/unlisted_tables.h"
#include "dialects/sql_dialect.h"
#include "frame/frame.h"
#include "frame/run_settings.h"
#include "platform/console.h"
#include "platform/text_file.h"

#include <memory>
#include <optional>
#include <string>

namespace tablewright {

/// What a cycle of the dialect mode works with: the run settings, the console, the server whose
/// dump is read and whose statements are written, the open dump with its index, which lasts for
/// the run, and the table named last, which the table prompt offers as its default.
struct DialectSession {
  const RunSettings& settings;
  Console& console;
  const dialects::SqlDialect& dialect;
  std::unique_ptr<TextReader> dump;
  ddl::DumpIndex index;
  std::string tablename;
  ddl::UnlistedTables unlisted;  ///< the tables the listing leaves out, for the run
};

/// One cycle of a dialect generator: the finished statement, or nullopt when it made none.
using DialectCycle = std::optional<std::string> (*)(DialectSession& session);

/// Opens the dump and runs the frame over it for `dialect`, `cycle` making each statement.
int run_dialect(const RunSettings& settings, const dialects::SqlDialect& dialect,
                Console& console, const GeneratorTraits& traits, DialectCycle cycle);

/// The dump reader of a cycle, with the index of the dump that lasts for the run. When another
/// file has been renamed onto the dump's path since it was opened, that file is opened in its
/// place first, and one line on the screen says so.
ddl::DumpReader dump_reader(DialectSession& session);

}  // namespace tablewright
