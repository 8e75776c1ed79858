/*
 * Runs Console on scripted input and checks what each call returns, what is printed and what goes
 * to standard error. Input follows text mode: the carriage returns of line ends vanish and a
 * Ctrl-Z ends the input. ask_line, read_line and ask_letter draw on the same input, so the calls
 * of a test must follow the order of its script. At the end of the input ask_line throws
 * FatalError, while ask_letter returns no value.
 */
#include "platform/console.h"

#include "platform/fatal_error.h"
#include "scripted_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using namespace std::string_literals;
using testing::ScriptedConsole;

// The raw input, and the answers that one prompt after another should take from it.
struct TypedLines {
  std::string typed;
  std::vector<std::string> answers;
};

TEST(Console, ALinePromptTakesTheTypedLineWithoutItsLineFeed) {
  const std::string long_line(100000, 'x');
  const std::vector<TypedLines> cases = {
      {"users\n", {"users"}},
      {"\n\nsecond\n", {"", "", "second"}},
      {"last line without line feed", {"last line without line feed"}},
      {"a\nb", {"a", "b"}},
      {"  spaced  out \t\n", {"  spaced  out \t"}},
      {"dos\r\nline ends\r\n", {"dos", "line ends"}},
      {"\xe9t\xe9\n", {"\xe9t\xe9"}},
      {std::string(254, 'a') + "\n" + std::string(255, 'b') + "\nnext\n",
       {std::string(254, 'a'), std::string(255, 'b'), "next"}},
      {long_line + "\nafter\n", {long_line, "after"}},
  };
  for (const TypedLines& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.typed.substr(0, 40)));
    ScriptedConsole console(text.typed);
    // A plain truth check, since EXPECT_EQ would print both strings when the line of 100,000
    // characters differs.
    for (const std::string& answer : text.answers) EXPECT_TRUE(console->ask_line("? ") == answer);
  }
}

TEST(Console, ALinePromptIsPrintedBeforeTheAnswerIsRead) {
  ScriptedConsole console("first\nsecond\n");
  console->print("heading\n");
  EXPECT_EQ(console->ask_line("\nType in the name [] "), "first");
  EXPECT_EQ(console.printed(), "heading\n\nType in the name [] ");
  EXPECT_EQ(console->read_line(), "second");
  // read_line took the second line without a prompt, so the printed text is the same as before.
  EXPECT_EQ(console.printed(), "heading\n\nType in the name [] ");
  EXPECT_EQ(console.reported(), "");
}

TEST(Console, TheEndOfTheInputBeforeAnyCharacterOfALineIsFatal) {
  // A Ctrl-Z ends the input: nothing after it is read.
  const std::vector<TypedLines> cases = {
      {"", {}},
      {"only line\n", {"only line"}},
      {"only line", {"only line"}},
      {"\x1a" "more\n", {}},
      {"only line\r\n\x1a" "more\n", {"only line"}},
      {"only line\x1a" "more\n", {"only line"}},
  };
  for (const TypedLines& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.typed));
    ScriptedConsole console(text.typed);
    // These answers use up the input, so the question after them is the one that meets its end.
    for (const std::string& answer : text.answers) EXPECT_EQ(console->ask_line("? "), answer);
    try {
      console->ask_line("? ");
      // ADD_FAILURE does not return from the test, so the remaining rows still run.
      ADD_FAILURE() << "no error at the end of the input";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), "\nUnexpected end of input.\n");
      EXPECT_EQ(error.status(), 1);
      EXPECT_EQ(error.channel(), Channel::standard_error);
    }
  }
}

TEST(Console, ALetterQuestionTakesAWholeLineAndUpperCasesOnlyAToZ) {
  struct Letter {
    std::string line;
    char answer;
  };
  const std::vector<Letter> cases = {
      {"y\n", 'Y'},    {"Y\n", 'Y'},    {"no\n", 'N'},     {"zebra\n", 'Z'}, {"a\n", 'A'},
      {"\n", '\n'},    {"1\n", '1'},    {"@\n", '@'},      {"[\n", '['},     {"`\n", '`'},
      {"{\n", '{'},    {"\xe9\n", '\xe9'}, {"\xff\n", '\xff'}, {" y\n", ' '},
      {"Column or row\n", 'C'},  // the rest of a typed word never feeds a later question
      {"\0y\n"s, '\n'},          // a line that begins with NUL is an empty answer
  };
  for (const Letter& letter : cases) {
    SCOPED_TRACE(::testing::PrintToString(letter.line));
    // The second line shows that a question uses up its whole line: "no" answers N, and the next
    // read gives "next" and not "o".
    ScriptedConsole console(letter.line + "next\n");
    EXPECT_EQ(console->ask_letter("(N/y)"), std::optional<char>(letter.answer));
    EXPECT_EQ(console.printed(), "(N/y)");
    EXPECT_EQ(console->read_line(), "next");
  }
}

TEST(Console, ALetterQuestionTakesALastLineWithoutItsLineFeed) {
  ScriptedConsole console("n");
  EXPECT_EQ(console->ask_letter("(N/y)"), std::optional<char>('N'));
  // The input is used up by now, and a letter question reports that as an empty optional, which
  // differs from the '\n' of an empty line.
  EXPECT_EQ(console->ask_letter("(N/y)"), std::nullopt);
}

TEST(Console, ALetterQuestionAtTheEndOfTheInputGivesNoAnswer) {
  ScriptedConsole console("");
  EXPECT_EQ(console->ask_letter("(N/y)"), std::nullopt);
  EXPECT_EQ(console.printed(), "(N/y)");
}

TEST(Console, MessagesGoToStandardErrorOnly) {
  ScriptedConsole console("");
  console->print("question ");
  console->message("\nCouldn't open file x.sql\n");
  EXPECT_EQ(console.printed(), "question ");
  EXPECT_EQ(console.reported(), "\nCouldn't open file x.sql\n");
}

TEST(Console, AStandardOutputThatCannotBeWrittenIsFatalAtTheNextQuestion) {
  // On Linux /dev/full can be opened, but what is written to it fails for lack of space. With a
  // buffered stream that shows only when the buffer is flushed.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* in = std::tmpfile();
  std::fputs("answer\n", in);
  // Reading must start at the first byte, and C requires a repositioning between writing to a
  // stream and reading from it.
  std::rewind(in);
  Console console(in, full, stderr);
  try {
    console.ask_line("\nType in the name of the table you want to make a query for [] ");
    ADD_FAILURE() << "no error for a full standard output";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), "\nCouldn't write to standard output\n");
    // Failed output has status 2, where the end of the input has status 1.
    EXPECT_EQ(error.status(), 2);
  }
  std::fclose(in);
  std::fclose(full);
}

}  // namespace
}  // namespace tablewright
