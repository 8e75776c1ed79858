#pragma once

#include "ddl/dump_index.h"
#include "ddl/dump_reader.h"
#include "ddl/unlisted_tables.h"
#include "dialects/sql_dialect.h"
#include "frame/frame.h"
#include "frame/run_settings.h"
#include "platform/console.h"
#include "platform/ending_signals.h"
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
  /// The line shown above the done question for the statement of this cycle, "" for none: see
  /// `rows_warning`.
  std::string warning{};
  /// Ctrl-C on a terminal while this cycle's statement is being made: see `drop_on_ctrl_c`.
  std::optional<InterruptCaught> ctrl_c{};
  /// The output file, appended to, ends inside a transaction that it never closed.
  bool file_in_transaction = false;
};

/// One cycle of a dialect generator: the finished statement, or nullopt when it made none.
using DialectCycle = std::optional<std::string> (*)(DialectSession& session);

/// Opens the dump and runs the frame over it for `dialect`, `cycle` making each statement. The
/// done question takes `u`, which takes back the last statement of the run. With
/// `settings.transaction` the statements stand between the server's start of a transaction and
/// its COMMIT, written once the user is done.
int run_dialect(const RunSettings& settings, const dialects::SqlDialect& dialect,
                Console& console, const GeneratorTraits& traits, DialectCycle cycle);

/// From now on until the cycle ends, Ctrl-C on a terminal drops the statement of the cycle
/// instead of ending the run: nothing of it is written, one line says so, and the table prompt
/// comes again. Called once the table is chosen. Off a terminal SIGINT ends the run as before.
void drop_on_ctrl_c(DialectSession& session);

/// The dump reader of a cycle, with the index of the dump that lasts for the run. When another
/// file has been renamed onto the dump's path since it was opened, that file is opened in its
/// place first, and one line on the screen says so.
ddl::DumpReader dump_reader(DialectSession& session);

}  // namespace tablewright
