#include "frame/frame.h"

#include "frame/output_file.h"
#include "platform/fatal_error.h"
#include "platform/screen_text.h"
#include "version.h"

#include <vector>

namespace tablewright {
namespace {

OutputFile open_output(const RunSettings& settings, const FileIdentity& schema,
                       const AppendCheck& before_appending, std::string& lead) {
  if (!settings.useoutputfile) return OutputFile(nullptr, settings.out);
  // Emptying the output file must never destroy the schema it is made from, and the questions
  // must never run into the statements.
  const FileIdentity target = identify(settings.out);
  if (target.same_as(schema)) {
    throw FatalError("\nCouldn't create file " + settings.out + ": it is the CREATE TABLE file\n",
                     exit_output_failure);
  }
  if (target.same_as(identify_standard_output())) {
    throw FatalError("\nCouldn't create file " + settings.out + ": it is standard output\n",
                     exit_output_failure);
  }
  if (settings.appendfile && before_appending) lead = before_appending(settings.out);
  const auto mode = settings.appendfile ? TextWriter::Mode::append : TextWriter::Mode::create;
  std::unique_ptr<TextWriter> fpout = TextWriter::open(settings.out, mode);
  if (!fpout) {
    throw FatalError("\nCouldn't create file " + settings.out + "\n", exit_output_failure);
  }
  return OutputFile(std::move(fpout), settings.out);
}

// The header, after `lead`, which the file needs before anything else is added to it.
void write_header(const RunSettings& settings, const GeneratorTraits& traits,
                  const std::string& lead, OutputFile& fpout) {
  if (!fpout.is_open()) return;
  if (settings.appendfile && !traits.header_when_appending) {
    if (!lead.empty()) fpout.write(lead);
    return;
  }
  fpout.write(lead + std::string(traits.header_start) + "/* This file made by Tablewright " +
              version + "*/\n/* go to " + update_page + " for the latest updates */\n\n\n");
}

// `kept`: the output file keeps where the statement stands, so that it can be taken back.
void route(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
           OutputFile& fpout, const std::string& statement, bool kept) {
  if (settings.printstdout) {
    if (traits.query_heading) console.print("\nHere is your query:\n\n\n");
    console.print(statement);
  }
  const bool to_file =
      traits.statements_always_to_file ? settings.useoutputfile : !settings.printstdout;
  if (!to_file || !fpout.is_open()) return;
  if (kept) {
    fpout.write_statement(statement);
  } else {
    fpout.write(statement);
  }
}

// How much of a statement's first line "Taken back" shows.
constexpr std::size_t shown_characters = 200;

// A `u` at the done question: the last statement of the run that stands is taken back. `made`
// holds the first line of each statement of the run that stands, as "Taken back" shows it, the
// last one last; the run routes all of them into the output file, or none.
void take_back(Console& console, OutputFile& fpout, std::vector<std::string>& made) {
  if (made.empty()) {
    console.print("\nNothing to take back: no statement of this run is left.\n");
    return;
  }
  if (fpout.statements() == made.size()) {
    const char* why = nullptr;
    switch (fpout.take_back()) {
      case OutputFile::TakeBack::done:
        break;
      case OutputFile::TakeBack::not_regular:
        why = " is not a regular file, so it cannot be cut back.\n";
        break;
      case OutputFile::TakeBack::changed:
        why = " has changed since the statement was written.\n";
        break;
      case OutputFile::TakeBack::refused:
        why = " could not be cut back.\n";
        break;
    }
    if (why != nullptr) {
      console.print("\nThe statement stays: " + fpout.path() + why);
      return;
    }
  }
  console.print("\nTaken back: " + made.back() + "\n");
  made.pop_back();
}

}  // namespace

std::unique_ptr<TextReader> open_schema(const RunSettings& settings) {
  std::unique_ptr<TextReader> fpctq = TextReader::open(settings.ctqfile);
  if (!fpctq) throw FatalError("\nCouldn't open file " + settings.ctqfile + "\n", exit_failure);
  return fpctq;
}

int run_frame(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
              const TextReader& schema, const Cycle& cycle, const AppendCheck& before_appending,
              const FrameExtras* extras) {
  std::string lead;
  OutputFile fpout = open_output(settings, schema.identity(), before_appending, lead);
  write_header(settings, traits, lead, fpout);
  if (extras != nullptr && extras->opening && fpout.is_open()) {
    if (const std::string opening = extras->opening(); !opening.empty()) fpout.write(opening);
  }
  const bool undoable = extras != nullptr && extras->take_back;
  std::vector<std::string> made;  // the first lines of the statements that may be taken back
  for (;;) {
    if (const std::optional<std::string> statement = cycle()) {
      route(settings, console, traits, fpout, *statement, undoable);
      if (undoable) {
        // Kept as the screen shows it, which is short however long the statement is.
        const std::string_view first_line = std::string_view(*statement).substr(
            0, statement->find('\n'));
        made.push_back(one_line_cut(first_line, shown_characters));
      }
      if (extras != nullptr && extras->warning) console.print(extras->warning());
    }
    // The end of the input counts as done: every finished statement is already out.
    std::optional<char> user_done = console.ask_letter(traits.done_question);
    while (undoable && user_done == 'U') {
      take_back(console, fpout, made);
      user_done = console.ask_letter(traits.done_question);
    }
    if (!user_done || *user_done == 'Y') break;
  }
  if (extras != nullptr && !extras->closing.empty() && fpout.is_open()) {
    fpout.write(extras->closing);
  }
  console.print(std::string("\nThank you for using Tablewright ") + version + ".\n");
  fpout.close();
  return exit_done;
}

char ask_choice(Console& console, std::string_view prompt) {
  const std::optional<char> answer = console.ask_letter(prompt);
  if (!answer) throw FatalError("\nUnexpected end of input.\n", exit_failure);
  return *answer;
}

}  // namespace tablewright
