#include "frame/frame.h"

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "version.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;

// The header of the output file, with its CR LF line ends, as the frame writes it after `start`.
std::string header(std::string_view start = "") {
  std::string text;
  for (const char ch : start) text += ch == '\n' ? "\r\n" : std::string(1, ch);
  return text + "/* This file made by Tablewright " + version + "*/\r\n/* go to " + update_page +
         " for the latest updates */\r\n\r\n\r\n";
}

struct FrameRun {
  int status = 0;
  std::string printed;
  std::string file;
};

// Runs the frame with `traits` over an empty schema, the cycles giving `statements` one by one,
// and the user answering `typed`.
FrameRun run(RunSettings settings, const GeneratorTraits& traits,
        const std::vector<std::string>& statements, const std::string& typed,
        const std::string& existing = "") {
  const ScratchDirectory scratch;
  settings.ctqfile = scratch.write("schema.sql", "");
  if (settings.out.empty()) settings.out = scratch.path("out.sql");
  if (!existing.empty()) scratch.write("out.sql", existing);
  ScriptedConsole console(typed);
  const std::unique_ptr<TextReader> schema = open_schema(settings);
  std::size_t next = 0;
  FrameRun result;
  const Cycle cycle = [&statements, &next]() -> std::optional<std::string> {
    if (next == statements.size()) return std::nullopt;
    return statements[next++];
  };
  result.status = run_frame(settings, *console, traits, *schema, cycle);
  result.printed = console.printed();
  result.file = scratch.read("out.sql");
  return result;
}

constexpr GeneratorTraits always_to_file{"", true, true, true, "\nDone?(N/y)"};
constexpr GeneratorTraits screen_or_file{"\n", false, false, false, "\nDone?(N/y)"};

TEST(Frame, StatementsGoWhereTheTraitsAndTheSettingsSay) {
  struct Row {
    const char* name;
    GeneratorTraits traits;
    bool printstdout;
    bool to_screen;
    bool to_file;
  };
  const Row rows[] = {
      {"always to the file, not shown", always_to_file, false, false, true},
      {"always to the file, shown", always_to_file, true, true, true},
      {"screen or file, not shown", screen_or_file, false, false, true},
      {"screen or file, shown", screen_or_file, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunSettings settings;
    settings.printstdout = row.printstdout;
    const FrameRun result = run(settings, row.traits, {"SELECT 1;\n"}, "y\n");
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.printed.find("SELECT 1;\n") != std::string::npos, row.to_screen);
    EXPECT_EQ(result.file,
              header(row.traits.header_start) + (row.to_file ? "SELECT 1;\r\n" : ""));
  }
}

TEST(Frame, TheHeadingComesBeforeAShownStatementOnlyWhenTheTraitsAskForIt) {
  RunSettings settings;
  settings.printstdout = true;
  EXPECT_EQ(run(settings, always_to_file, {"A;\n"}, "y\n").printed,
            "\nHere is your query:\n\n\nA;\n\nDone?(N/y)\nThank you for using Tablewright " +
                std::string(version) + ".\n");
  EXPECT_EQ(run(settings, screen_or_file, {"A;\n"}, "y\n").printed,
            "A;\n\nDone?(N/y)\nThank you for using Tablewright " + std::string(version) + ".\n");
}

TEST(Frame, CyclesGoOnUntilTheUserIsDoneOrTheInputEnds) {
  const RunSettings settings;
  EXPECT_EQ(run(settings, always_to_file, {"A;\n", "B;\n", "C;\n"}, "n\nN\ny\n").file,
            header() + "A;\r\nB;\r\nC;\r\n");
  // The end of the input at the done question counts as done.
  EXPECT_EQ(run(settings, always_to_file, {"A;\n", "B;\n"}, "n\n").file,
            header() + "A;\r\nB;\r\n");
}

TEST(Frame, AppendingWritesTheHeaderOnlyWhenTheTraitsAskForIt) {
  RunSettings settings;
  settings.appendfile = true;
  EXPECT_EQ(run(settings, always_to_file, {"A;\n"}, "y\n", "old\r\n").file,
            "old\r\n" + header() + "A;\r\n");
  EXPECT_EQ(run(settings, screen_or_file, {"A;\n"}, "y\n", "old\r\n").file, "old\r\nA;\r\n");
}

TEST(Frame, TheCreateTableFileIsNeverTheOutputFile) {
  const ScratchDirectory scratch;
  RunSettings settings;
  settings.ctqfile = scratch.write("schema.sql", "CREATE TABLE t (a INTEGER);\n");
  settings.out = settings.ctqfile;
  ScriptedConsole console("y\n");
  const std::unique_ptr<TextReader> schema = open_schema(settings);
  try {
    run_frame(settings, *console, always_to_file, *schema, [] { return std::nullopt; });
    ADD_FAILURE() << "the CREATE TABLE file was taken as the output file";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.status(), exit_output_failure);
    EXPECT_EQ(std::string(error.what()),
              "\nCouldn't create file " + settings.out + ": it is the CREATE TABLE file\n");
  }
  EXPECT_EQ(scratch.read("schema.sql"), "CREATE TABLE t (a INTEGER);\n");
}

TEST(Frame, AMissingCreateTableFileIsFatal) {
  RunSettings settings;
  settings.ctqfile = "no/such/schema.sql";
  try {
    open_schema(settings);
    ADD_FAILURE() << "a missing file was opened";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.status(), exit_failure);
    EXPECT_EQ(std::string(error.what()), "\nCouldn't open file no/such/schema.sql\n");
  }
}

TEST(Frame, TheLetterQuestionTakesTheFirstCharacterUpperCasedAndTheEndOfTheInputIsFatal) {
  ScriptedConsole console("rows\n");
  EXPECT_EQ(ask_choice(*console, "?"), 'R');
  try {
    ask_choice(*console, "?");
    ADD_FAILURE() << "the end of the input gave a letter";
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), "\nUnexpected end of input.\n");
    EXPECT_EQ(error.status(), exit_failure);
  }
}

}  // namespace
}  // namespace tablewright
