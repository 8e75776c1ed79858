/*
 * Calls the program's run function in-process with a made-up argument vector and scripted input,
 * then checks the exit status and what went to each output stream. Every test passes its command
 * lines through run_with and compares the Ran it returns. Tests that touch files work in a scratch
 * directory of their own, which supplies the CREATE TABLE file and the path of the output file.
 * Most tests loop over a table of command lines, and SCOPED_TRACE names the failing row.
 */
#include "cli/dispatch.h"

#include "cli/help.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::ScriptedConsole;
using Arguments = std::vector<std::string>;

// What one run left behind. The two streams are kept apart so that a test can require one of them
// to stay empty.
struct Ran {
  int status;
  std::string printed;
  std::string reported;
};

// Runs the program on `arguments` (the program's name first) with `typed` as its input.
Ran run_with(const Arguments& arguments, const std::string& typed = {}) {
  // These pointers borrow the text of `arguments`, which the caller keeps alive and unchanged
  // until run returns.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  // Ends the vector with a null pointer as main's argv ends, but does not count it: for {"tw",
  // "-i"} the vector holds three pointers and run is told 2.
  argv.push_back(nullptr);
  ScriptedConsole console(typed);
  const int status = run(int(arguments.size()), argv.data(), *console);
  return {status, console.printed(), console.reported()};
}

// The complete message, line feeds included. Tests compare it whole, so a change to the accepted
// names or the wording has to be made here too.
std::string unknown_dialect(const std::string& name) {
  return "\nUnknown dialect \"" + name +
         "\": use mariadb (or mysql), postgresql (or postgres) or sqlite.\n";
}

TEST(Run, VersionPrintsTheProgramAndItsVersionWithStatusZero) {
  for (const Arguments& arguments : std::vector<Arguments>{
           {"tw", "--version"}, {"tw", "--version", "--dialect=sqlite"}}) {
    SCOPED_TRACE(arguments.back());
    const Ran ran = run_with(arguments);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.printed, "tablewright " + std::string(version) + "\n");
    EXPECT_EQ(ran.reported, "");
  }
}

TEST(Run, HelpPrintsTheHelpForTheProgramsNameInLinesOfAtMost79ColumnsWithStatusZero) {
  for (const Arguments& arguments : std::vector<Arguments>{
           {"tablewright", "--help"}, {"tablewright", "--dialect=postgres", "--help"}}) {
    SCOPED_TRACE(arguments.back());
    const Ran ran = run_with(arguments);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.reported, "");
    // Ties the output to help_text, so the checks below examine the content of the help itself.
    EXPECT_EQ(ran.printed, help_text("tablewright"));
    // With 0 as the last position to try, rfind looks at the start of the text alone, so this
    // tests a prefix.
    EXPECT_EQ(ran.printed.rfind("Usage: tablewright {-i|-u|-d} ", 0), 0U);
    for (const char* option : {"--insert-query", "--update-query", "--delete-query",
                               "--append-file", "--print-stdout", "--dialect=NAME",
                               "--transaction", "--version"}) {
      EXPECT_NE(ran.printed.find(option), std::string::npos) << option;
    }
    std::istringstream lines(ran.printed);
    // getline drops the line feed, so it is not counted in the 79. The size is in bytes, which
    // equals columns only while the help stays in ASCII.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
  }
}

TEST(Run, ABadLinePrintsTheUsageScreenOnStandardOutputWithStatusOne) {
  // Without --dialect, --help is no way out of a bad line: the second row gets the usage screen
  // like the others.
  for (const Arguments& arguments : std::vector<Arguments>{
           {"tw", "-i"}, {"tw", "--help", "-i"}, {"tw", "-q", "s", "o"}}) {
    SCOPED_TRACE(arguments[1]);
    const Ran ran = run_with(arguments);
    EXPECT_EQ(ran.status, 1);
    // Searched for rather than compared whole, since other text may stand before the usage line.
    EXPECT_NE(ran.printed.find("\nusage: tw {-i -d -u} [OPTIONS]"), std::string::npos);
    EXPECT_EQ(ran.reported, "");
  }
}

TEST(Run, AnUnknownDialectIsReportedOnStandardErrorWithStatusOneBeforeAnythingElse) {
  // A line that is otherwise good, a request for help and an incomplete line all give the same
  // message, which shows that the name is checked before any of them is acted on.
  for (const Arguments& arguments : std::vector<Arguments>{
           {"tw", "--dialect=oracle", "-i", "s.sql", "o.sql"},
           {"tw", "--dialect=oracle", "--help"},
           {"tw", "--dialect=oracle", "-i"}}) {
    SCOPED_TRACE(arguments.back());
    const Ran ran = run_with(arguments);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.printed, "");
    EXPECT_EQ(ran.reported, unknown_dialect("oracle"));
  }
}

TEST(Run, ACreateTableFileThatCannotBeOpenedIsReportedWithStatusOneAndNoOutputFileIsMade) {
  testing::ScratchDirectory scratch;
  const std::string missing = scratch.path("missing.sql");
  const std::string folder = scratch.path("folder");
  // A directory is a case apart from a missing path: it exists, and POSIX systems even let it be
  // opened for reading, yet it must be refused with the same message.
  std::filesystem::create_directory(folder);
  const std::string out = scratch.path("out.sql");
  struct Unopened {
    Arguments arguments;
    std::string schema;
  };
  // Each row pairs a command line with the path its message must name, with and without --dialect,
  // and with an output file or -p.
  const std::vector<Unopened> cases = {
      {{"tw", "-i", missing, out}, missing},
      {{"tw", "-u", "-p", missing}, missing},
      {{"tw", "--dialect=mariadb", "-d", missing, out}, missing},
      {{"tw", "-ip", missing, "--dialect=sqlite"}, missing},
      {{"tw", "-d", folder, out}, folder},
      {{"tw", "--dialect=postgresql", "-u", folder, out}, folder},
  };
  for (const auto& [arguments, schema] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    // A table name is ready to be read, yet nothing may be printed: the file has to be refused
    // before the first question is shown.
    const Ran ran = run_with(arguments, "people\n");
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.printed, "");
    EXPECT_EQ(ran.reported, "\nCouldn't open file " + schema + "\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(Run, TheDialectOptionAnywhereRunsTheDialectModeOfEachStatementKind) {
  testing::ScratchDirectory scratch;
  const std::string schema =
      scratch.write("s.sql", "CREATE TABLE people (id INTEGER, name TEXT);\n");
  struct Kind {
    Arguments arguments;
    std::string typed;
    std::string statement;
  };
  // The option stands last, in the middle and first, once for each statement kind. The typed lines
  // answer the questions in order: in the first row the table, 7 for id, O'Brien for name, then y.
  // The integer comes out bare and the text quoted with its apostrophe doubled, 'O''Brien'.
  const std::vector<Kind> cases = {
      {{"tw", "-i", "-p", schema, "--dialect=sqlite"}, "people\n7\nO'Brien\ny\n",
       "INSERT INTO \"people\" (\"id\", \"name\")\nVALUES (7, 'O''Brien');\n"},
      {{"tw", "-u", "--dialect=mysql", "-p", schema}, "people\nname\nC\nO'Brien\ny\n",
       "UPDATE `people`\nSET `name` = 'O''Brien';\n"},
      {{"tw", "--dialect=postgres", "-dp", schema}, "people\nR\nid\n7\ny\n",
       "DELETE FROM \"people\"\nWHERE \"id\" = 7;\n"},
  };
  for (const Kind& kind : cases) {
    SCOPED_TRACE(kind.statement);
    const Ran ran = run_with(kind.arguments, kind.typed);
    EXPECT_EQ(ran.status, 0);
    // The questions are printed to the same stream, so the statement is looked for within it.
    EXPECT_NE(ran.printed.find(kind.statement), std::string::npos) << ran.printed;
    EXPECT_EQ(ran.reported, "");
  }
}

TEST(Run, TransactionAnywhereWritesTheStatementsBetweenTheServersOwnWords) {
  testing::ScratchDirectory scratch;
  const std::string schema = scratch.write("s.sql", "CREATE TABLE people (id INTEGER);\n");
  const std::string out = scratch.path("out.sql");
  const Ran ran = run_with({"tw", "-i", "--transaction", schema, out, "--dialect=sqlite"},
                           "people\n7\ny\n");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.reported, "");
  const std::string written = scratch.read("out.sql");
  // One unbroken piece of text from the end of a comment to COMMIT fixes the order, the two empty
  // lines before BEGIN and the CRLF line ends, although the schema file has line feeds alone.
  EXPECT_NE(written.find("*/\r\n\r\n\r\nBEGIN TRANSACTION;\r\nINSERT INTO \"people\" (\"id\")\r\n"
                         "VALUES (7);\r\nCOMMIT;\r\n"),
            std::string::npos)
      << written;
}

TEST(Run, TransactionNeedsAnOutputFile) {
  testing::ScratchDirectory scratch;
  const std::string schema = scratch.write("s.sql", "CREATE TABLE people (id INTEGER);\n");
  const std::string out = scratch.path("out.sql");
  struct Refused {
    Arguments arguments;
    std::string message;
  };
  const std::vector<Refused> cases = {
      {{"tw", "--dialect=mariadb", "-p", "-i", schema, "--transaction"},
       "\n--transaction needs an output file: with -p alone the statements are only shown.\n"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.message);
    const Ran ran = run_with(refused.arguments, "people\n");
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.printed, "");
    EXPECT_EQ(ran.reported, refused.message);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // --help with it is still the help; without --dialect, the command line is a classic one.
  EXPECT_EQ(run_with({"tw", "--dialect=sqlite", "--transaction", "--help"}).printed,
            help_text("tw"));
  // "FLAG 2" and its line feed are seven characters, so just the start of the output is compared.
  EXPECT_EQ(run_with({"tw", "--transaction", "--help"}).printed.substr(0, 7), "FLAG 2\n");
}

}  // namespace
}  // namespace tablewright
