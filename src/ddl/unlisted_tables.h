#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace tablewright::ddl {

/// Whether `text` holds a carriage return or a line feed: a name that does is no answer anyone
/// can type, and a line feed in one would not reach the output file as it is (it is stored there
/// as carriage return and line feed).
bool holds_line_break(std::string_view text);

/// The tables that the listing of a run leaves out, with the messages that say why: each table
/// is told of once in the run, however often the dump is read.
class UnlistedTables {
 public:
  /// Leaves out the table listed as `listed`, whose statement begins at `line` of `path`, for
  /// `reason`: "PATH:LINE: table NAME is not listed: REASON", the name with its control
  /// characters and line breaks as \xNN, the first time only.
  void leave_out(std::string_view path, int line, const std::string& listed,
                 std::string_view reason);
  /// Whether the table listed as `listed` is left out.
  [[nodiscard]] bool has(const std::string& listed) const { return names_.count(listed) != 0; }
  /// Whether no table is left out.
  [[nodiscard]] bool empty() const { return names_.empty(); }
  /// The messages not taken yet, one line each; they are taken.
  std::string take_messages();

 private:
  std::set<std::string> names_;
  std::string messages_;
};

}  // namespace tablewright::ddl
