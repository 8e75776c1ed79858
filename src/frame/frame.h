#pragma once

#include "frame/run_settings.h"
#include "platform/console.h"
#include "platform/text_file.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright {

/// One cycle of a generator: the finished statement, or nullopt when the cycle made none.
using Cycle = std::function<std::optional<std::string>()>;

/// Where the generators differ within the frame.
struct GeneratorTraits {
  std::string_view header_start;      ///< what comes before the header comment's first line
  bool header_when_appending;         ///< the header is written in append mode too
  bool statements_always_to_file;     ///< statements reach the output file even when shown
  bool query_heading;                 ///< "Here is your query:" comes before a shown statement
  std::string_view done_question;
};

/// What a mode says of the output file at `path` before a run appends to it: the text that must
/// come first (a line break where the file does not end in one, else nothing). A file that must
/// not be appended to is fatal.
using AppendCheck = std::function<std::string(const std::string& path)>;

/// What the dialect mode adds to the frame; the classic mode runs without any of it.
struct FrameExtras {
  /// The done question (whose text the traits give) takes `u` too, in any case: it takes back
  /// the last statement of the run that is not taken back yet, says so in one line and is asked
  /// again. The statement is cut off the output file, or, with none, only marked on the screen.
  /// Only the run's own statements are taken back, never the header or what comes before them.
  bool take_back = true;
  /// Written after the header, before the first statement, when the run has an output file (a
  /// transaction's start); called once the file is open, `before_appending` passed. None when
  /// empty, or when it gives "".
  std::function<std::string()> opening;
  /// Written to the output file once the user is done, after the last statement (a COMMIT);
  /// "" for none. A run that ends otherwise does not write it.
  std::string closing;
  /// Called after each cycle that made a statement, once the statement is out: a line to show
  /// right above the done question ("" for none).
  std::function<std::string()> warning;
};

/// Opens the CREATE TABLE file of `settings` for reading; a file that cannot be opened is fatal.
std::unique_ptr<TextReader> open_schema(const RunSettings& settings);

/// Opens the output file (never the open CREATE TABLE file `schema` itself; when appending, once
/// `before_appending` has passed it), writes the header, repeats `cycle` until the user is done
/// and says farewell; with `extras`, as they say. Returns the exit status of a finished run;
/// every failure is thrown as a FatalError.
int run_frame(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
              const TextReader& schema, const Cycle& cycle,
              const AppendCheck& before_appending = {}, const FrameExtras* extras = nullptr);

/// Letter question inside a cycle: the first character of the answer line, upper-cased.
/// The end of the input is fatal.
char ask_choice(Console& console, std::string_view prompt);

}  // namespace tablewright
