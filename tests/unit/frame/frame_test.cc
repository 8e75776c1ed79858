/*
 * Drives run_frame from start to finish with scripted answers and compares the exit status, the
 * console text and the exact bytes of the output file. Most tests go through `run`, which sets up
 * a scratch directory, hands the frame one prepared statement per cycle and collects the three
 * results. The traits and the optional extras passed in decide where statements go and whether the
 * answer u takes one back. The last three tests call the frame's functions directly, because they
 * expect a FatalError or a single answer.
 */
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
  // Each line feed of `start` becomes CR LF, as in the file: the "\n" that screen_or_file starts
  // with is expected as "\r\n" ahead of the first comment.
  for (const char ch : start) text += ch == '\n' ? "\r\n" : std::string(1, ch);
  return text + "/* This file made by Tablewright " + version + "*/\r\n/* go to " + update_page +
         " for the latest updates */\r\n\r\n\r\n";
}

// `printed` keeps the plain line feeds of the console, while `file` has CR LF, so the same
// statement is spelled differently in the two.
struct FrameRun {
  int status = 0;
  std::string printed;
  std::string file;
};

// Runs the frame with `traits` (and `extras`, where given) over an empty schema, the cycles
// giving `statements` one by one, and the user answering `typed`.
FrameRun run(RunSettings settings, const GeneratorTraits& traits,
        const std::vector<std::string>& statements, const std::string& typed,
        const std::string& existing = "", const FrameExtras* extras = nullptr) {
  const ScratchDirectory scratch;
  settings.ctqfile = scratch.write("schema.sql", "");
  // The result is read back from out.sql below, so a caller that sets `out` to another path would
  // not get that file's content.
  if (settings.out.empty()) settings.out = scratch.path("out.sql");
  // An empty `existing` creates no file at all, so a run cannot start from an output file that is
  // present but empty.
  if (!existing.empty()) scratch.write("out.sql", existing);
  ScriptedConsole console(typed);
  const std::unique_ptr<TextReader> schema = open_schema(settings);
  std::size_t next = 0;
  FrameRun result;
  // Once the statements are used up, a cycle returns nullopt, meaning that it made no statement.
  // The frame still asks the done question after such a cycle, so `typed` needs an answer for it.
  const Cycle cycle = [&statements, &next]() -> std::optional<std::string> {
    if (next == statements.size()) return std::nullopt;
    return statements[next++];
  };
  result.status = run_frame(settings, *console, traits, *schema, cycle, {}, extras);
  result.printed = console.printed();
  result.file = scratch.read("out.sql");
  return result;
}

// The three flags are all true here and all false in the next constant, so these tests show their
// effects together: writing to the file even when shown, the heading above a shown statement, and
// the header when appending.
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
  // Covers both traits with and without printstdout. Only the last row keeps the statement out of
  // the file, which then holds just the header.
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
    // Searches for the statement instead of comparing everything, since the heading, the question
    // and the farewell surround it differently from row to row.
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
  // Both n and N lead to the next cycle; y after the third statement ends the run.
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
  // The old content is followed directly by the statement, without even the line break that these
  // traits put before a header.
  EXPECT_EQ(run(settings, screen_or_file, {"A;\n"}, "y\n", "old\r\n").file, "old\r\nA;\r\n");
}

constexpr GeneratorTraits undoable{"", true, true, true, "\nDone?(N/y/u)"};
const std::string farewell = "\nThank you for using Tablewright " + std::string(version) + ".\n";

TEST(Frame, WithoutTheExtrasUIsNoAnswerOfItsOwn) {
  const RunSettings settings;
  // As any letter but y: the next cycle comes, nothing is taken back.
  const FrameRun result = run(settings, always_to_file, {"A;\n", "B;\n"}, "u\ny\n");
  EXPECT_EQ(result.file, header() + "A;\r\nB;\r\n");
  EXPECT_EQ(result.printed, "\nDone?(N/y)\nDone?(N/y)" + farewell);
}

TEST(Frame, UTakesBackTheLastStatementsOfTheRunOneByOneDownToTheFirst) {
  const RunSettings settings;
  // Extras with nothing set are enough to make u an answer: passing the pointer is what switches
  // it on.
  const FrameExtras extras;
  // The two n answers lead to C; then U, u and u take back C, B and A, and the fourth u finds
  // nothing left. The next n starts a cycle that has no statement, and y ends the run. Of A's two
  // lines only the first is reported.
  const FrameRun result =
      run(settings, undoable, {"A\nrest;\n", "B;\n", "C;\n"}, "n\nn\nU\nu\nu\nu\nn\ny\n", "",
          &extras);
  EXPECT_EQ(result.status, exit_done);
  EXPECT_EQ(result.printed,
            "\nDone?(N/y/u)\nDone?(N/y/u)\nDone?(N/y/u)\nTaken back: C;\n\nDone?(N/y/u)"
            "\nTaken back: B;\n\nDone?(N/y/u)\nTaken back: A\n\nDone?(N/y/u)"
            "\nNothing to take back: no statement of this run is left.\n\nDone?(N/y/u)"
            "\nDone?(N/y/u)" + farewell);
  // The last cycle made none; the header stays.
  EXPECT_EQ(result.file, header());
}

TEST(Frame, TakenBackShowsTheFirstLineOnOneLineCutShort) {
  const RunSettings settings;
  const FrameExtras extras;
  const std::string long_line(300, 'a');
  const FrameRun result =
      run(settings, undoable, {"INSERT \x1b[2J;\n", long_line + "\n;\n"}, "n\nu\nu\ny\n", "",
          &extras);
  // The long statement is the last one and so goes first: its first line of 300 characters is cut
  // to 200, followed by three dots.
  EXPECT_NE(result.printed.find("\nTaken back: " + std::string(200, 'a') + "...\n"),
            std::string::npos);
  // The escape byte is reported as the four visible characters \x1b, so a statement cannot send
  // control sequences to the terminal through this message.
  EXPECT_NE(result.printed.find("\nTaken back: INSERT \\x1b[2J;\n"), std::string::npos);
  EXPECT_EQ(result.file, header());
}

TEST(Frame, UNeverTakesBackWhatTheFileHeldBeforeTheRun) {
  RunSettings settings;
  settings.appendfile = true;
  const FrameExtras extras;
  const FrameRun result = run(settings, undoable, {"A;\n", "B;\n"}, "n\nu\nu\nu\ny\n",
                              "old;\r\n", &extras);
  // The first two u answers remove B and A, and the third finds nothing, so both the old content
  // and the header added by this run stay.
  EXPECT_EQ(result.file, "old;\r\n" + header());
  EXPECT_NE(result.printed.find("\nNothing to take back"), std::string::npos);
}

TEST(Frame, WithoutAnOutputFileUOnlyMarksTheStatementTakenBack) {
  RunSettings settings;
  settings.printstdout = true;
  settings.useoutputfile = false;
  const FrameExtras extras;
  const FrameRun result = run(settings, undoable, {"A;\n"}, "u\ny\n", "", &extras);
  EXPECT_EQ(result.printed, "\nHere is your query:\n\n\nA;\n\nDone?(N/y/u)\nTaken back: A;\n"
                            "\nDone?(N/y/u)" + farewell);
}

TEST(Frame, TheOpeningComesAfterTheHeaderAndTheClosingOnlyWhenTheUserIsDone) {
  const RunSettings settings;
  FrameExtras extras;
  extras.opening = [] { return std::string("BEGIN;\n"); };
  extras.closing = "COMMIT;\n";
  // Taken back down to the first statement, never the opening.
  EXPECT_EQ(run(settings, undoable, {"A;\n", "B;\n"}, "n\nu\nu\nu\ny\n", "", &extras).file,
            header() + "BEGIN;\r\nCOMMIT;\r\n");
  // The end of the input at the done question counts as done.
  EXPECT_EQ(run(settings, undoable, {"A;\n"}, "", "", &extras).file,
            header() + "BEGIN;\r\nA;\r\nCOMMIT;\r\n");
}

TEST(Frame, AWarningComesRightAboveTheDoneQuestion) {
  const RunSettings settings;
  FrameExtras extras;
  int made = 0;
  // Gives text on the first call and an empty string afterwards. The expected output shows that an
  // empty warning adds nothing above the question, not even a blank line.
  extras.warning = [&made] { return ++made == 1 ? std::string("\nEvery row.\n") : std::string(); };
  EXPECT_EQ(run(settings, undoable, {"A;\n", "B;\n"}, "u\nn\ny\n", "", &extras).printed,
            "\nEvery row.\n\nDone?(N/y/u)\nTaken back: A;\n\nDone?(N/y/u)\nDone?(N/y/u)" +
                farewell);
}

TEST(Frame, TheCreateTableFileIsNeverTheOutputFile) {
  const ScratchDirectory scratch;
  RunSettings settings;
  settings.ctqfile = scratch.write("schema.sql", "CREATE TABLE t (a INTEGER);\n");
  // Both settings name the same path, so opening the output for writing would destroy the schema
  // that the run reads.
  settings.out = settings.ctqfile;
  ScriptedConsole console("y\n");
  const std::unique_ptr<TextReader> schema = open_schema(settings);
  try {
    run_frame(settings, *console, always_to_file, *schema, [] { return std::nullopt; });
    // Without this line the test would pass quietly if run_frame returned normally, because the
    // checks on the error sit in the catch block.
    ADD_FAILURE() << "the CREATE TABLE file was taken as the output file";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.status(), exit_output_failure);
    EXPECT_EQ(std::string(error.what()),
              "\nCouldn't create file " + settings.out + ": it is the CREATE TABLE file\n");
  }
  // The refusal has to come before anything is written, so the file must still hold its original
  // text.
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
    // The std::string makes EXPECT_EQ compare the text; two plain character pointers would be
    // compared by address.
    EXPECT_EQ(std::string(error.what()), "\nCouldn't open file no/such/schema.sql\n");
  }
}

TEST(Frame, TheLetterQuestionTakesTheFirstCharacterUpperCasedAndTheEndOfTheInputIsFatal) {
  // A single line of input serves both calls. The first takes r and drops the rest of the line, so
  // the second meets the end of the input instead of reading o.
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
