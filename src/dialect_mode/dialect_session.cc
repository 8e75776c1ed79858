#include "dialect_mode/dialect_session.h"

#include <memory>

namespace tablewright {

int run_dialect(const RunSettings& settings, const dialects::SqlDialect& dialect,
                Console& console, const GeneratorTraits& traits, DialectCycle cycle) {
  const std::unique_ptr<TextReader> dump = open_schema(settings);
  DialectSession session{settings, console, dialect, *dump, {}, {}};
  return run_frame(settings, console, traits, *dump, [&session, cycle] { return cycle(session); });
}

ddl::DumpReader dump_reader(DialectSession& session) {
  return {session.dump, session.dialect.rules(), session.settings.ctqfile, &session.index};
}

}  // namespace tablewright
