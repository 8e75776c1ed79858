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
std::string before_appending(const std::string& path, const ddl::DialectRules& rules) {
  if (!names_regular_file(path)) return {};  // a new file, a device or a pipe
  const std::unique_ptr<TextReader> existing = TextReader::open(path);
  if (!existing) return {};  // opening it to append says what is wrong
  const ddl::FileEnd end = ddl::file_end(*existing, rules);
  if (!end.between_statements) {
    throw FatalError("\nCouldn't append to file " + path + ": it ends inside a statement\n",
                     exit_output_failure);
  }
  return end.line_break ? "" : "\n";
}

}  // namespace

int run_dialect(const RunSettings& settings, const dialects::SqlDialect& dialect,
                Console& console, const GeneratorTraits& traits, DialectCycle cycle) {
  DialectSession session{settings, console, dialect, open_schema(settings), {}, {}, {}};
  const ddl::DialectRules& rules = dialect.rules();
  return run_frame(
      settings, console, traits, *session.dump, [&session, cycle] { return cycle(session); },
      [&rules](const std::string& path) { return before_appending(path, rules); });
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
