#pragma once

#include "platform/text_file.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// The output file of a run together with its path, for the message when a write fails; or no
/// file, when the run writes none.
class OutputFile {
 public:
  OutputFile(std::unique_ptr<TextWriter> file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  /// Whether there is a file to write to.
  [[nodiscard]] bool is_open() const { return file_ != nullptr; }
  /// The path of the file, for messages.
  [[nodiscard]] const std::string& path() const { return path_; }

  /// Writes `text` whole, and hands it to the system at once, so that nothing finished is lost
  /// and nothing unfinished is left. A failed write is fatal (status 2).
  void write(std::string_view text);

  /// Writes a statement of the run as `write` does, and keeps where it stands in the file, so
  /// that `take_back` can cut it off again.
  void write_statement(std::string_view text);

  /// What `take_back` did.
  enum class TakeBack {
    done,         ///< the file ends where the statement began
    not_regular,  ///< the file is no regular file: what is written to it stays
    changed,      ///< the file no longer ends where the statement ended: it stays
    refused,      ///< the system refused the cut: the file is as it was
  };
  /// Takes back the last statement that `write_statement` wrote and that is not taken back yet:
  /// the file is cut back to its length before it, by the same cut that takes back a failed
  /// write, while the signals that end the program wait. Only when it is done does the
  /// statement before it become the last one. There must be one (see `statements`).
  TakeBack take_back();
  /// How many statements `write_statement` wrote that are not taken back.
  [[nodiscard]] std::size_t statements() const { return spans_.size(); }

  /// Closes the file; a failed close is fatal (status 2).
  void close();

 private:
  [[noreturn]] void fail(std::string_view what_is_left) const;

  std::unique_ptr<TextWriter> file_;
  std::string path_;
  // Where each statement of the run stands, the last one last; nullopt where it cannot be cut.
  std::vector<std::optional<TextWriter::Span>> spans_;
};

}  // namespace tablewright
