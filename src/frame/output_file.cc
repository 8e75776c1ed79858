/*
 * Writes a run's output and turns a failed write or close into a FatalError that names the path.
 * Statements leave their spans on a stack as they are written. Taking back works from its top, so
 * they come off in reverse order.
 */
#include "frame/output_file.h"

#include "platform/fatal_error.h"

namespace tablewright {

void OutputFile::write(std::string_view text) {
  switch (file_->write(text)) {
    case TextWriter::Written::whole:
      return;
    case TextWriter::Written::nothing:
      fail("");
    case TextWriter::Written::part:
      fail("; it ends in an unfinished statement");
  }
}

void OutputFile::write_statement(std::string_view text) {
  write(text);
  // A failed write throws before this line, so the stack holds an entry only for a statement that
  // was written whole.
  spans_.push_back(file_->last_written());
}

OutputFile::TakeBack OutputFile::take_back() {
  const std::optional<TextWriter::Span> span = spans_.back();
  if (!span) return TakeBack::not_regular;
  switch (file_->cut_off(*span)) {
    case TextWriter::Cut::done:
      spans_.pop_back();
      return TakeBack::done;
    case TextWriter::Cut::changed:
      return TakeBack::changed;
    case TextWriter::Cut::refused:
      break;
  }
  return TakeBack::refused;
}

void OutputFile::close() {
  if (file_ && !file_->close()) fail("");
}

void OutputFile::fail(std::string_view what_is_left) const {
  throw FatalError("\nCouldn't write file " + path_ + std::string(what_is_left) + "\n",
                   exit_output_failure);
}

}  // namespace tablewright
