#pragma once

#include "ddl/dump_reader.h"
#include "ddl/table_model.h"
#include "generators/frame.h"

namespace tablewright {

/// The dump reader of a cycle, with the index of the dump that lasts for the run.
ddl::DumpReader dump_reader(Session& session, const ddl::DialectRules& rules);

/// Lists every table of the dump and asks which one to use, as the classic table prompt does,
/// until the answer names a listed table: a wrong name says so, offers the names that come
/// close and asks again. `session.tablename` is the default offered and lasts for the run.
ddl::Table choose_table(Session& session, ddl::DumpReader& reader);

}  // namespace tablewright
