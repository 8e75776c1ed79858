#include "dialect_mode/dialect_session.h"

#include <memory>
#include <string>
#include <utility>

namespace tablewright {

int run_dialect(const RunSettings& settings, const dialects::SqlDialect& dialect,
                Console& console, const GeneratorTraits& traits, DialectCycle cycle) {
  DialectSession session{settings, console, dialect, open_schema(settings), {}, {}};
  return run_frame(settings, console, traits, *session.dump,
                   [&session, cycle] { return cycle(session); });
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
  return {*session.dump, session.dialect.rules(), path, &session.index};
}

}  // namespace tablewright
