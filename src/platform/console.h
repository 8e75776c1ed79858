#pragma once

#include "platform/completions.h"
#include "platform/standard_input.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright {

/// Where typed lines come from when a line editor takes over from the plain reader: every
/// question, a letter question too, takes one whole typed line. A read error is fatal.
class LineSource {
 public:
  virtual ~LineSource() = default;
  /// Shows `prompt`, the last line of a question whose earlier lines are already out, then
  /// returns the typed line without its line feed; nullopt when the input has ended before
  /// any character. Tab completes from `completions` when it is not nullptr. The line can be
  /// recalled at later prompts when `recall` is true (not for the answer to a letter question).
  virtual std::optional<std::string> read_line(std::string_view prompt, Completions* completions,
                                               bool recall) = 0;
};

/// The console: questions and shown statements on standard output, messages on standard error,
/// answers from standard input, read in text mode. Standard output is flushed before every read
/// and before every message, and every failure to write it is fatal. While an `InterruptCaught`
/// catches Ctrl-C, a question throws `Interrupted` once one is noted: before it is asked, while
/// its answer is awaited, or after the answer came.
class Console {
 public:
  Console(std::FILE* in, std::FILE* out, std::FILE* err);

  /// Prints `text` on standard output.
  void print(std::string_view text);
  /// Prints `text` on standard error, after flushing standard output; never fails.
  void message(std::string_view text);
  /// Flushes standard output; a failure is fatal ("Couldn't write to standard output").
  void flush();

  /// Line prompt: prints `prompt` and returns the typed line without its line feed.
  /// The end of the input before any character is fatal ("Unexpected end of input").
  /// A line editor completes from `completions` at Tab; the plain reader ignores them.
  std::string ask_line(std::string_view prompt, Completions* completions = nullptr);
  /// Reads one more line with no prompt, by the same rules as `ask_line`.
  std::string read_line();

  /// Letter question: prints `prompt`, reads one whole line and returns its first character,
  /// upper-cased, or its line feed when it is empty; nullopt at the end of the input.
  std::optional<char> ask_letter(std::string_view prompt);

  /// From now on, what is printed (prompts and messages too) shows control characters and bytes
  /// that are not UTF-8 as \xNN, line feeds kept, for text that comes from a file.
  void escape_control_characters() { escaping_ = true; }

  /// Lets a line editor take over line prompts; nullptr restores the plain reader.
  void set_line_source(LineSource* source) { line_source_ = source; }

  /// Whether the answers come from a terminal, where a person types them (and Ctrl-C).
  [[nodiscard]] bool reads_terminal() const { return reads_terminal_; }

 private:
  std::optional<std::string> next_line(std::string_view prompt, Completions* completions,
                                       bool recall);
  std::optional<std::string> edited_line(std::string_view prompt, Completions* completions,
                                         bool recall);
  // Prints all of `prompt` up to its last line and returns that last line, for a line editor.
  std::string_view print_head(std::string_view prompt);

  StandardInput in_;
  std::FILE* out_;
  std::FILE* err_;
  LineSource* line_source_ = nullptr;
  bool edited_input_ended_ = false;  // a Ctrl-Z has ended what the line editor reads
  bool escaping_ = false;
  bool reads_terminal_;
};

}  // namespace tablewright
