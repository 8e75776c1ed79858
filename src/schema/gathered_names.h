#pragma once

#include "platform/completions.h"
#include "schema/schema_file.h"

#include <string>
#include <vector>

namespace tablewright {

/// Names for completion that are read from the CREATE TABLE file at the first call, by a pass
/// of their own that prints nothing: a fatal error met on the way only means no names. The pass
/// leaves the file rewound with its word texts as they were.
class GatheredNames : public Completions {
 public:
  explicit GatheredNames(SchemaFile& file) : file_(file) {}
  const std::vector<std::string>& names() final;

 protected:
  /// Reads the names from `file`, which stands at its start.
  virtual void gather(SchemaFile& file, std::vector<std::string>& names) = 0;

 private:
  SchemaFile& file_;
  bool gathered_ = false;
  std::vector<std::string> names_;
};

}  // namespace tablewright
