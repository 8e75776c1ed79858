#pragma once

#include "platform/text_file.h"

#include <memory>
#include <string>
#include <string_view>

namespace tablewright {

/// The output file of a run together with its path, for the message when a write fails; or no
/// file, when the run writes none.
class OutputFile {
 public:
  OutputFile(std::unique_ptr<TextWriter> file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  /// Whether there is a file to write to.
  [[nodiscard]] bool is_open() const { return file_ != nullptr; }

  /// Writes `text` whole, and hands it to the system at once, so that nothing finished is lost
  /// and nothing unfinished is left. A failed write is fatal (status 2).
  void write(std::string_view text);

  /// Closes the file; a failed close is fatal (status 2).
  void close();

 private:
  [[noreturn]] void fail(std::string_view what_is_left) const;

  std::unique_ptr<TextWriter> file_;
  std::string path_;
};

}  // namespace tablewright
