/*
 * Builds the texts for --help and --version as strings, which the caller prints. The option lists
 * are tables of two columns, laid out by append_lines; the usage lines and the rules around them
 * are fixed prose. That prose restates rules which the command line code carries out, such as the
 * argument counts and the last mode winning, so a change there needs one here.
 */
#include "cli/help.h"

#include "version.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace tablewright {
namespace {

/// One line of an option list: the option as typed, and what it does.
struct OptionLine {
  // Empty on a line that continues the meaning of the line above it.
  std::string_view option;
  std::string_view meaning;
};

constexpr std::array<OptionLine, 3> mode_lines = {{
    {"-i, --insert-query", "make INSERT INTO statements"},
    {"-u, --update-query", "make UPDATE statements"},
    {"-d, --delete-query", "make DELETE FROM statements"},
}};

// An option without a short form is indented to line up with the long forms above it.
constexpr std::array<OptionLine, 8> option_lines = {{
    {"-a, --append-file", "append to the output file instead of emptying it"},
    {"-p, --print-stdout", "show the statements on the screen"},
    {"    --dialect=NAME", "read a dump of NAME and write SQL it runs: mariadb"},
    {"", "(or mysql), postgresql (or postgres), sqlite"},
    {"    --transaction", "with --dialect: write a run's statements as one"},
    {"", "transaction, committed once the user is done"},
    {"    --help", "print this help and exit"},
    {"    --version", "print the version and exit"},
}};

// The meanings start in one column, whatever the length of the option before them.
constexpr std::size_t meaning_column = 24;

// An empty option gives a line of blanks up to the meaning column, which is how continued meanings
// line up.
void append_lines(std::string& text, std::span<const OptionLine> lines) {
  for (const OptionLine& option_line : lines) {
    std::string line = "  ";
    line += option_line.option;
    // "  -i, --insert-query" has 20 characters and gets 4 blanks to reach column 24. An option
    // that fills the column or passes it still gets one blank, so it never runs into its meaning;
    // the size can only grow here, so no option is cut.
    line.resize(std::max(meaning_column, line.size() + 1), ' ');
    text += line;
    text += option_line.meaning;
    text += '\n';
  }
}

}  // namespace

// The program's name is shown as it was typed, path included, in each of the three usage lines.
std::string help_text(std::string_view progname) {
  const std::string name(progname);
  std::string text = "Usage: " + name + " {-i|-u|-d} [-a] [-p] CREATE-TABLE-FILE OUTPUT-FILE\n";
  text += "  or:  " + name + " {-i|-u|-d} -p CREATE-TABLE-FILE\n";
  text += "  or:  " + name + " --help | --version\n";
  text +=
      "Writes SQL INSERT, UPDATE and DELETE statements question by question, for the\n"
      "tables of a file of CREATE TABLE statements.\n"
      "\nOperation mode (one is needed; when several are named, the last one wins):\n";
  append_lines(text, mode_lines);
  text += "\nOptions:\n";
  append_lines(text, option_lines);
  // The arguments counted in this text leave out the program's name: "at most three" here is argc
  // <= 4 in take_file_names. The refusal of a misplaced --help comes from scan_long_option, which
  // does not list it.
  text +=
      "\nShort options may be run together (-ip). --help and --version count only as\n"
      "the one argument; anywhere else they are refused as unknown long options.\n"
      "--dialect=NAME (or --dialect NAME) and --transaction may stand anywhere and are\n"
      "not counted among the arguments; --dialect reads the file as a schema dump of\n"
      "that server. In the dialect mode, u at \"Are you done\" takes back the last\n"
      "statement of the run, and Ctrl-C on a terminal drops the statement being made.\n"
      "\nThe file names are taken from the end of the command line: the last argument\n"
      "is the output file and the one before it the CREATE TABLE file. With -p and at\n"
      "most three arguments, the last one is the CREATE TABLE file and no output file\n"
      "is used. Every argument is scanned for options, so name a file that begins\n"
      "with a dash as ./-file.\n"
      "\nExit status:\n"
      "  0  the user was done; every statement is out\n"
      "  1  a bad command line, a CREATE TABLE file that cannot be read or holds an\n"
      "     error, an unusable answer, or the end of the input inside a statement\n"
      "  2  the output file cannot be created or written, or is the CREATE TABLE\n"
      "     file; or standard output cannot be written\n"
      "\nThe manual: man tablewright\n";
  return text;
}

std::string version_text() { return std::string("tablewright ") + version + "\n"; }

}  // namespace tablewright
