#include "frame/frame.h"

#include "frame/output_file.h"
#include "platform/fatal_error.h"
#include "version.h"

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

void route(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
           OutputFile& fpout, const std::string& statement) {
  if (settings.printstdout) {
    if (traits.query_heading) console.print("\nHere is your query:\n\n\n");
    console.print(statement);
  }
  const bool to_file =
      traits.statements_always_to_file ? settings.useoutputfile : !settings.printstdout;
  if (to_file && fpout.is_open()) fpout.write(statement);
}

}  // namespace

std::unique_ptr<TextReader> open_schema(const RunSettings& settings) {
  std::unique_ptr<TextReader> fpctq = TextReader::open(settings.ctqfile);
  if (!fpctq) throw FatalError("\nCouldn't open file " + settings.ctqfile + "\n", exit_failure);
  return fpctq;
}

int run_frame(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
              const TextReader& schema, const Cycle& cycle, const AppendCheck& before_appending) {
  std::string lead;
  OutputFile fpout = open_output(settings, schema.identity(), before_appending, lead);
  write_header(settings, traits, lead, fpout);
  for (;;) {
    if (const std::optional<std::string> statement = cycle()) {
      route(settings, console, traits, fpout, *statement);
    }
    // The end of the input counts as done: every finished statement is already out.
    const std::optional<char> user_done = console.ask_letter(traits.done_question);
    if (!user_done || *user_done == 'Y') break;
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
