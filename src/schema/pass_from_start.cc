/*
 * Runs a pass over the file from its start and, whether it returns or throws a FatalError, rewinds
 * again and puts back both saved word texts.
 */
#include "schema/pass_from_start.h"

#include "platform/fatal_error.h"

#include <string>

namespace tablewright {

void pass_from_start(SchemaFile& file, const std::function<void()>& pass) {
  const std::string buffer = file.buffer;
  const std::string ucase = file.ucase;
  const auto restore = [&file, &buffer, &ucase] {
    file.fp.rewind();
    file.buffer = buffer;
    file.ucase = ucase;
  };
  file.fp.rewind();
  try {
    pass();
  } catch (const FatalError&) {
    restore();
    throw;
  }
  restore();
}

}  // namespace tablewright
