#include "platform/console.h"

#include "platform/ascii_text.h"
#include "platform/ending_signals.h"
#include "platform/fatal_error.h"
#include "platform/screen_text.h"

#include <unistd.h>

namespace tablewright {
namespace {

const char* const unexpected_end = "\nUnexpected end of input.\n";
constexpr char ctrl_z_byte = 0x1A;

}  // namespace

Console::Console(std::FILE* in, std::FILE* out, std::FILE* err)
    : in_(in), out_(out), err_(err), reads_terminal_(isatty(fileno(in)) != 0) {}

void Console::print(std::string_view text) {
  if (text.empty()) return;
  std::string shown;
  if (escaping_ && !shows_as_it_is(text)) {
    shown = screen_form(text);
    text = shown;
  }
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
    throw FatalError("\nCouldn't write to standard output\n", exit_output_failure);
  }
}

void Console::message(std::string_view text) {
  // A failed standard output must not keep the message from being shown.
  std::fflush(out_);
  std::string shown;
  if (escaping_ && !shows_as_it_is(text)) {
    shown = screen_form(text);
    text = shown;
  }
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

void Console::flush() {
  if (std::fflush(out_) != 0 || std::ferror(out_) != 0) {
    throw FatalError("\nCouldn't write to standard output\n", exit_output_failure);
  }
}

std::string_view Console::print_head(std::string_view prompt) {
  const std::size_t last_line = prompt.rfind('\n') + 1;  // 0 when there is no line feed
  print(prompt.substr(0, last_line));
  flush();
  return prompt.substr(last_line);
}

std::optional<std::string> Console::edited_line(std::string_view prompt, Completions* completions,
                                                bool recall) {
  const std::string_view last_line = print_head(prompt);
  if (edited_input_ended_) return std::nullopt;
  const std::string shown = escaping_ ? screen_form(last_line) : std::string(last_line);
  std::optional<std::string> line = line_source_->read_line(shown, completions, recall);
  if (!line) return line;
  // Typed lines follow the text-mode rules of standard input, as far as a terminal lets such
  // bytes through: a carriage return is dropped, and a Ctrl-Z ends the input after what came
  // before it.
  std::erase(*line, '\r');
  const std::size_t ctrl_z = line->find(ctrl_z_byte);
  if (ctrl_z == std::string::npos) return line;
  edited_input_ended_ = true;
  if (ctrl_z == 0) return std::nullopt;
  line->resize(ctrl_z);
  return line;
}

std::optional<std::string> Console::next_line(std::string_view prompt, Completions* completions,
                                              bool recall) {
  // A Ctrl-C noted since the last answer, while no read waited, counts before this question.
  throw_if_interrupted();
  if (line_source_ != nullptr) {
    std::optional<std::string> line = edited_line(prompt, completions, recall);
    // One noted while the editor went on reading (it came between two of its reads) drops
    // the answer that it let through.
    throw_if_interrupted();
    return line;
  }
  print(prompt);
  flush();
  // One that came while the prompt went out counts too.
  throw_if_interrupted();
  std::string line;
  bool read_any = false;
  // A NUL byte ends the answer, as it would end a C string; the rest of its line is dropped.
  bool cut = false;
  int ch = 0;
  while ((ch = in_.get()) != EOF) {
    read_any = true;
    if (ch == '\n') {
      throw_if_interrupted();
      return line;
    }
    if (ch == '\0') cut = true;
    if (!cut) line.push_back(static_cast<char>(ch));
  }
  // A last line without its line feed is still an answer.
  if (!read_any) return std::nullopt;
  throw_if_interrupted();
  return line;
}

std::string Console::ask_line(std::string_view prompt, Completions* completions) {
  std::optional<std::string> line = next_line(prompt, completions, true);
  if (!line) throw FatalError(unexpected_end, exit_failure);
  return std::move(*line);
}

std::string Console::read_line() { return ask_line({}); }

std::optional<char> Console::ask_letter(std::string_view prompt) {
  const std::optional<std::string> line = next_line(prompt, nullptr, false);
  if (!line) return std::nullopt;
  // The rest of the line goes with it, so that a word typed as the answer feeds no later
  // question; an empty line answers with its line feed, which is no letter.
  return line->empty() ? '\n' : ascii_upper((*line)[0]);
}

}  // namespace tablewright
