#pragma once

#include "ddl/dump_reader.h"
#include "ddl/table_model.h"
#include "dialect_mode/dialect_session.h"

#include <memory>

namespace tablewright {

/// Lists every table of the dump and asks which one to use, as the classic table prompt does,
/// until the answer names a listed table: a wrong name says so, offers the names that come
/// close and asks again. `session.tablename` is the default offered and lasts for the run. The
/// table is shared with the reader's index, which may hand it to a later cycle. From the choice
/// on, Ctrl-C drops the cycle's statement (`drop_on_ctrl_c`).
std::shared_ptr<const ddl::Table> choose_table(DialectSession& session, ddl::DumpReader& reader);

}  // namespace tablewright
