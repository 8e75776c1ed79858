#include "dialect_mode/dialect_session.h"

#include "ddl/file_end.h"
#include "platform/fatal_error.h"

#include <memory>
#include <string>
#include <utility>

namespace tablewright {
namespace {

// An output file that ends inside a statement would take in the header and what follows, and an
// answer's own quote could then close that statement early: nothing is added to it.
std::string before_appending(const std::string& path, const ddl::DialectRules& rules,
                             bool& inside_transaction) {
  if (!names_regular_file(path)) return {};  // a new file, a device or a pipe
  const std::unique_ptr<TextReader> existing = TextReader::open(path);
  if (!existing) return {};  // opening it to append says what is wrong
  const ddl::FileEnd end = ddl::file_end(*existing, rules);
  if (!end.between_statements) {
    throw FatalError("\nCouldn't append to file " + path + ": it ends inside a statement\n",
                     exit_output_failure);
  }
  inside_transaction = end.inside_transaction;
  return end.line_break ? "" : "\n";
}

// What comes after the header: with --transaction, its start, and before it, when the file
// appended to ends inside a transaction that a run left open, a ROLLBACK: each run is its own
// transaction, and one that was never committed changes nothing.
std::string opening(const DialectSession& session) {
  if (!session.settings.transaction) return {};
  std::string text;
  if (session.file_in_transaction) {
    text += std::string(session.dialect.transaction_rollback()) + "\n";
  }
  return text + std::string(session.dialect.transaction_start()) + "\n";
}

// One statement of `cycle`: a cycle that Ctrl-C drops is made again from the table prompt.
std::optional<std::string> statement_of(DialectSession& session, DialectCycle cycle) {
  for (;;) {
    session.warning.clear();
    try {
      std::optional<std::string> statement = cycle(session);
      // A Ctrl-C after the last answer drops the statement too: it is not out yet.
      const bool dropped = session.ctrl_c && session.ctrl_c->release();
      session.ctrl_c.reset();
      if (!dropped) return statement;
    } catch (const Interrupted&) {
      session.ctrl_c.reset();
    }
    session.console.print("\nStatement dropped: nothing of it was written.\n");
  }
}

}  // namespace

int run_dialect(const RunSettings& settings, const dialects::SqlDialect& dialect,
                Console& console, const GeneratorTraits& traits, DialectCycle cycle) {
  DialectSession session{settings, console, dialect, open_schema(settings), {}, {}, {}};
  const ddl::DialectRules& rules = dialect.rules();
  FrameExtras extras;
  extras.opening = [&session] { return opening(session); };
  if (settings.transaction) extras.closing = std::string(dialect.transaction_commit()) + "\n";
  extras.warning = [&session] { return std::exchange(session.warning, {}); };
  return run_frame(
      settings, console, traits, *session.dump,
      [&session, cycle] { return statement_of(session, cycle); },
      [&rules, &session](const std::string& path) {
        return before_appending(path, rules, session.file_in_transaction);
      },
      &extras);
}

void drop_on_ctrl_c(DialectSession& session) {
  if (session.console.reads_terminal() && !session.ctrl_c) session.ctrl_c.emplace();
}

ddl::DumpReader dump_reader(DialectSession& session) {
  const std::string& path = session.settings.ctqfile;
  // An editor that saves by writing a new file and renaming it leaves the old one open here.
  if (replaced(path, session.dump->identity())) {
    if (std::unique_ptr<TextReader> renewed = TextReader::open(path)) {
      session.dump = std::move(renewed);
      session.console.print("\n" + path + " was replaced by another file: reading that one.\n");
    }
  }
  // A dump that one read brings in whole is read again at no cost: it needs no index.
  ddl::DumpIndex* index = session.dump->read_in_one_piece() ? nullptr : &session.index;
  return {*session.dump, session.dialect.rules(), path, index, &session.unlisted};
}

}  // namespace tablewright
