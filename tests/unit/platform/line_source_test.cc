#include "platform/console.h"

#include "platform/fatal_error.h"
#include "scripted_console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::ScriptedConsole;

// A line editor stand-in: the typed characters come from a script, and every prompt it is
// handed is noted with the completions offered there.
class ScriptedSource : public LineSource {
 public:
  explicit ScriptedSource(std::string typed) : typed_(std::move(typed)) {}

  std::optional<std::string> read_line(std::string_view prompt, Completions* completions,
                                       bool recall) override {
    shown.emplace_back(prompt);
    offered.push_back(completions);
    recalled.push_back(recall);
    if (at_ == typed_.size()) return std::nullopt;
    const std::size_t end = std::min(typed_.find('\n', at_), typed_.size());
    std::string line = typed_.substr(at_, end - at_);
    at_ = std::min(end + 1, typed_.size());
    return line;
  }

  std::vector<std::string> shown;
  std::vector<Completions*> offered;
  std::vector<bool> recalled;

 private:
  std::string typed_;
  std::size_t at_ = 0;
};

struct SplitPrompt {
  std::string prompt;
  std::string printed;  // by the console itself
  std::string shown;    // by the line editor
};

TEST(ConsoleWithALineSource, PrintsAPromptUpToItsLastLineAndLeavesThatLineToTheEditor) {
  const std::vector<SplitPrompt> cases = {
      {"\nWhat column do you want to update? ", "\n", "What column do you want to update? "},
      {"\n\nTable name\n\nt\n\nType in [] ", "\n\nTable name\n\nt\n\n", "Type in [] "},
      {"no line feed ", "", "no line feed "},
      {"ends with a line feed\n", "ends with a line feed\n", ""},
      {"", "", ""},
  };
  for (const SplitPrompt& row : cases) {
    SCOPED_TRACE(row.prompt);
    for (const bool letter : {false, true}) {
      ScriptedConsole console("");
      ScriptedSource source("x\n");
      console->set_line_source(&source);
      if (letter) {
        EXPECT_EQ(console->ask_letter(row.prompt), 'X');
      } else {
        EXPECT_EQ(console->ask_line(row.prompt), "x");
      }
      EXPECT_EQ(console.printed(), row.printed);
      EXPECT_EQ(source.shown, std::vector<std::string>{row.shown});
    }
  }
}

// Completions from names known in advance.
class NameList : public Completions {
 public:
  const std::vector<std::string>& names() override { return names_; }

 private:
  std::vector<std::string> names_;
};

TEST(ConsoleWithALineSource, HandsTheEditorTheCompletionsOfEachPromptAndWhatToRecall) {
  ScriptedConsole console("");
  ScriptedSource source("a\nb\nc\nn\n");
  console->set_line_source(&source);
  NameList names;
  console->ask_line("\nWhich? ", &names);
  console->ask_line("\nValue? ");
  console->read_line();
  console->ask_letter("\nDone?(N/y)");
  EXPECT_EQ(source.offered, (std::vector<Completions*>{&names, nullptr, nullptr, nullptr}));
  // A letter answer is no answer worth recalling at a later prompt.
  EXPECT_EQ(source.recalled, (std::vector<bool>{true, true, true, false}));
}

TEST(ConsoleWithALineSource, EveryLineComesFromTheEditorAndNoneFromStandardInput) {
  ScriptedConsole console("from standard input\n");
  // N answers and the rest of its line goes with it, so the next prompt takes the next line.
  ScriptedSource source("Nx rest\nnext\n\n");
  console->set_line_source(&source);
  EXPECT_EQ(console->ask_letter("\nDone?(N/y)"), 'N');
  EXPECT_EQ(console->ask_line("\nTable? "), "next");
  EXPECT_EQ(console->ask_letter("\nDone?(N/y)"), '\n');
  console->set_line_source(nullptr);
  EXPECT_EQ(console->ask_line(""), "from standard input");
}

TEST(ConsoleWithALineSource, TypedLinesFollowTheTextModeRulesOfStandardInput) {
  struct Typed {
    std::string lines;
    std::vector<std::string> answers;  // then the end of the input
    std::size_t reads;                 // of the editor, up to the line that holds the Ctrl-Z
  };
  const std::vector<Typed> cases = {
      {"a\rb\r\n\x1a" "after\n", {"ab"}, 2},
      {"last\x1a" "after\nmore\n", {"last"}, 1},
      {"\r\x1a" "after\n", {}, 1},
  };
  for (const Typed& typed : cases) {
    SCOPED_TRACE(::testing::PrintToString(typed.lines));
    ScriptedConsole console("");
    ScriptedSource source(typed.lines);
    console->set_line_source(&source);
    for (const std::string& answer : typed.answers) EXPECT_EQ(console->ask_line("? "), answer);
    EXPECT_EQ(console->ask_letter("\nDone?(N/y)"), std::nullopt);
    // Once a Ctrl-Z has ended the input, the editor is not asked for another line.
    EXPECT_EQ(source.shown.size(), typed.reads);
  }
}

TEST(ConsoleWithALineSource, TheEndOfTheEditorsInputIsTheEndOfTheInput) {
  ScriptedConsole console("y\nanswer\n");
  ScriptedSource source("");
  console->set_line_source(&source);
  EXPECT_EQ(console->ask_letter("\nDone?(N/y)"), std::nullopt);
  try {
    console->ask_line("\nTable? ");
    FAIL() << "no FatalError";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), "\nUnexpected end of input.\n");
    EXPECT_EQ(error.status(), exit_failure);
  }
}

}  // namespace
}  // namespace tablewright
