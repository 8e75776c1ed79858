/*
 * Tests how the command line is parsed and what the usage screen says. Each table row gives the
 * arguments after the program's name; asked_for parses them and folds the resulting settings, or
 * the screen that ended the parse, into one short string to compare. The fatal_failure helper runs
 * a callable and returns "none" if it finished, or else its exit status, stream and text.
 */
#include "cli/command_line.h"

#include "fatal_failure.h"
#include "platform/fatal_error.h"
#include "version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

using Arguments = std::vector<std::string>;

// The usage screen for the program name "tw", with `before` ahead of it.
std::string usage_screen(const std::string& before = {}) {
  return testing::fatal_failure([&] { show_usage("tw", before); });
}

// What `arguments` (after the program's name "tw") ask for, in one line: "i from s.sql into
// o.sql, shown, appended", "help", or the usage screen as it is thrown.
std::string asked_for(const Arguments& arguments) {
  // The parser expects the program's name first. It must be the "tw" that usage_screen uses, or
  // the comparisons of whole screens below would fail.
  Arguments line = {"tw"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::string outcome;
  const std::string failure = testing::fatal_failure([&] {
    const CommandLine parsed = parse_command_line(line);
    if (parsed.request == Request::help) {
      outcome = "help";
      // Leaves only the lambda: `outcome` is set and the failure is "none", so the word is
      // returned below.
      return;
    }
    if (parsed.request == Request::version) {
      outcome = "version";
      return;
    }
    const RunSettings& settings = parsed.settings;
    outcome = std::string(1, parsed.call_function) + " from " + settings.ctqfile;
    // An output name is reported only when the settings say it is used.
    outcome += settings.useoutputfile ? " into " + settings.out : " without output file";
    if (settings.printstdout) outcome += ", shown";
    if (settings.appendfile) outcome += ", appended";
  });
  if (failure == "none") return outcome;
  // The whole text is compared, so a screen that differs anywhere comes back in full and shows up
  // in the failed expectation.
  if (failure == usage_screen()) return "usage";
  if (failure == usage_screen("FLAG 2\n")) return "usage after FLAG 2";
  return failure;
}

TEST(UsageScreen, NamesTheProgramAndItsOptionsAndGoesToStandardOutputWithStatusOne) {
  const std::string screen = usage_screen("FLAG 2\n");
  const std::string start = "status 1 on standard output: FLAG 2\n\n\nTablewright " +
                            std::string(version) +
                            "\t by Brannock\n\nusage: tw {-i -d -u} [OPTIONS] [CREATE TABLE FILE]"
                            " [OUTPUT FILE]\n";
  // Only the beginning is compared exactly, with the version taken from version.h; the options are
  // then looked for anywhere in the rest, whatever their order.
  EXPECT_EQ(screen.substr(0, start.size()), start);
  for (const char* option : {"-i, --insert-query", "-u, --update-query", "-d, --delete-query",
                             "-a, --append-file", "-p, --print-stdout"}) {
    EXPECT_NE(screen.find(option), std::string::npos) << option;
  }
}

// One row of the tables below: a label for failure traces, the arguments without the program's
// name, and the string that asked_for should return.
struct Line {
  const char* what;
  Arguments arguments;
  std::string asked_for;
};

TEST(CommandLine, TakesTheModeAndTheOptionsAndTheFileNamesFromTheEnd) {
  // File names are found by their place at the end, not by their look: in "s.sql o.sql -u" the
  // last argument is both the mode and the output file. Without -p the last two are input and
  // output. With -p and fewer than four arguments, the last one is the input and there is no
  // output file, so "-ip s.sql o.sql" reads o.sql; from four on, the last two count again, as in
  // "-pad s.sql o.sql x.sql", which ignores s.sql.
  const std::vector<Line> cases = {
      {"insert", {"-i", "s.sql", "o.sql"}, "i from s.sql into o.sql"},
      {"update", {"-u", "s.sql", "o.sql"}, "u from s.sql into o.sql"},
      {"delete, appended", {"-d", "-a", "s.sql", "o.sql"}, "d from s.sql into o.sql, appended"},
      {"long options", {"--delete-query", "--append-file", "s.sql", "o.sql"},
       "d from s.sql into o.sql, appended"},
      {"options after the file names", {"s.sql", "o.sql", "-u"}, "u from o.sql into -u"},
      {"shown, two arguments", {"-ip", "s.sql"}, "i from s.sql without output file, shown"},
      {"shown, three arguments", {"-i", "-p", "s.sql"}, "i from s.sql without output file, shown"},
      {"shown, three arguments with a name last", {"-ip", "s.sql", "o.sql"},
       "i from o.sql without output file, shown"},
      {"shown, four arguments", {"-i", "-p", "s.sql", "o.sql"}, "i from s.sql into o.sql, shown"},
      {"long options shown", {"--update-query", "--print-stdout", "s.sql"},
       "u from s.sql without output file, shown"},
      {"five arguments", {"-i", "-a", "-p", "s.sql", "o.sql"},
       "i from s.sql into o.sql, shown, appended"},
      {"run together in any order", {"-pad", "s.sql", "o.sql", "x.sql"},
       "d from o.sql into x.sql, shown, appended"},
      {"the last mode wins", {"-i", "-u", "s.sql", "o.sql"}, "u from s.sql into o.sql"},
      {"the last mode wins run together", {"-udi", "s.sql", "o.sql"}, "i from s.sql into o.sql"},
      {"a lone dash is a file name", {"-i", "-", "o.sql"}, "i from - into o.sql"},
      {"a dash name behind a path", {"-i", "s.sql", "./-o.sql"}, "i from s.sql into ./-o.sql"},
      {"help as the one argument", {"--help"}, "help"},
      {"version as the one argument", {"--version"}, "version"},
  };
  for (const Line& row : cases) {
    // The label tells which row failed; EXPECT_EQ lets the remaining rows run.
    SCOPED_TRACE(row.what);
    EXPECT_EQ(asked_for(row.arguments), row.asked_for);
  }
}

TEST(CommandLine, ALineThatCannotBeUsedThrowsTheUsageScreen) {
  // Two outcomes are kept apart. An unknown long option, or help or version beside other
  // arguments, puts "FLAG 2" ahead of the screen; a wrong count, a missing mode or an unknown
  // letter gives the plain screen. Six arguments are one more than the longest line accepted
  // above. The lone "--HELP" gets the plain screen too, unlike "--bogus" among others.
  const std::vector<Line> cases = {
      {"no arguments", {}, "usage"},
      {"only a mode", {"-i"}, "usage"},
      {"no mode", {"s.sql", "o.sql"}, "usage"},
      {"only options, no mode", {"-a", "-p", "s.sql"}, "usage"},
      {"six arguments", {"-i", "-a", "-p", "-u", "s.sql", "o.sql"}, "usage"},
      {"an unknown letter", {"-x", "s.sql", "o.sql"}, "usage"},
      {"an unknown letter run together", {"-ix", "s.sql", "o.sql"}, "usage"},
      {"letters are told by their case", {"-I", "s.sql", "o.sql"}, "usage"},
      {"a file name that begins with a dash", {"-i", "s.sql", "-o.sql"}, "usage"},
      {"an unknown long option", {"-i", "--bogus", "s.sql", "o.sql"}, "usage after FLAG 2"},
      {"a long option cut short", {"--insert", "s.sql", "o.sql"}, "usage after FLAG 2"},
      {"a long option with one dash", {"-insert-query", "s.sql", "o.sql"}, "usage"},
      {"help among others", {"-i", "--help", "s.sql", "o.sql"}, "usage after FLAG 2"},
      {"help with one more", {"--help", "-i"}, "usage after FLAG 2"},
      {"version among others", {"--version", "-i", "s.sql"}, "usage after FLAG 2"},
      {"help in another case", {"--HELP"}, "usage"},
  };
  for (const Line& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(asked_for(row.arguments), row.asked_for);
  }
}

}  // namespace
}  // namespace tablewright
