// The word reader takes most of a file many characters at a time. These tests hold it against
// a plain model that takes one character after the other, over generated texts that meet what
// the quick paths have to treat apart: words longer than 64 characters, words and pairs of
// characters cut by a 64-character step or by the end of a part of the file, comments between
// words and glued to them, lone dashes and slashes, skipped bytes, carriage returns, a Ctrl-Z
// and a block comment left open. Every text is read from memory and from files read in parts
// of several sizes.

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "schema/schema_file.h"
#include "schema/word_reader.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

using testing::ScratchDirectory;

// What one reading gives: each word, or a raw character, or the error that ended it.
using Log = std::vector<std::string>;

// The text as the model reads it: carriage returns dropped, cut before the first Ctrl-Z.
class ModelStream {
 public:
  explicit ModelStream(std::string_view bytes) {
    for (const char ch : bytes) {
      if (ch == '\x1A') break;
      if (ch != '\r') text_.push_back(ch);
    }
  }
  int get() { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : -1; }
  void rewind() { at_ = 0; }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

struct Unclosed {};

bool is_word_character(int ch) { return ch >= 0x21 && ch <= 0x7E && ch != '-' && ch != '/'; }
bool is_white_space(int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// One character after the other: the rules of the word reader and nothing more.
std::optional<std::string> model_word(ModelStream& stream) {
  std::string word;
  int ch = stream.get();
  for (;;) {
    if (ch == -1) return word.empty() ? std::nullopt : std::optional(word);
    if (ch == '-') {
      if (stream.get() == '-') {
        do {
          ch = stream.get();
        } while (ch != '\n' && ch != -1);
      }
    } else if (ch == '/') {
      if (stream.get() == '*') {
        bool after_star = false;
        for (;;) {
          const int inside = stream.get();
          if (inside == -1) throw Unclosed();
          if (inside == '/' && after_star) break;
          after_star = inside == '*';
        }
      }
    } else if (is_word_character(ch)) {
      word.push_back(static_cast<char>(ch));
      ch = stream.get();
      if (is_white_space(ch)) return word;
      continue;  // read again as it is
    }
    ch = stream.get();
  }
}

// The steps of a reading, the same for the reader and for the model.
enum class Step { word, raw_character, find, holding };

struct Plan {
  std::vector<Step> steps;
  std::vector<std::string> texts;  // the name to find, or the text a word must hold
};

Log read_with_model(std::string_view bytes, const Plan& plan) {
  ModelStream stream(bytes);
  Log log;
  try {
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
      switch (plan.steps[i]) {
        case Step::word: {
          const auto word = model_word(stream);
          log.push_back(word ? "word " + *word : "none");
          break;
        }
        case Step::raw_character:
          log.push_back("raw " + std::to_string(stream.get()));
          break;
        case Step::find: {
          stream.rewind();
          std::optional<std::string> word;
          while ((word = model_word(stream)) && *word != plan.texts[i]) {
          }
          log.push_back(word ? "found" : "not found");
          break;
        }
        case Step::holding: {
          std::optional<std::string> word;
          while ((word = model_word(stream)) && word->find(plan.texts[i]) == std::string::npos) {
          }
          log.push_back(word ? "holding " + *word : "none holding");
          break;
        }
      }
    }
  } catch (const Unclosed&) {
    log.push_back("unclosed comment");
  }
  return log;
}

Log read_with(TextReader& reader, const Plan& plan) {
  SchemaFile file(reader);
  Log log;
  try {
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
      switch (plan.steps[i]) {
        case Step::word:
          log.push_back(skipcomment(file) ? "word " + file.buffer : "none");
          break;
        case Step::raw_character:
          log.push_back("raw " + std::to_string(reader.get()));
          break;
        case Step::find:
          log.push_back(find_table(file, plan.texts[i]) ? "found" : "not found");
          break;
        case Step::holding: {
          const std::string_view word = next_word_holding(file, plan.texts[i]);
          log.push_back(word.empty() ? "none holding" : "holding " + std::string(word));
          break;
        }
      }
    }
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), "Comment doesn't have an end.\n");
    log.push_back("unclosed comment");
  }
  return log;
}

// A text of words and white space, with now and then a piece that is neither.
std::string make_text(std::mt19937& random) {
  static const std::vector<std::string> words = {
      "CREATE", "TABLE", "t_1", "customer_12", "cu", "c", "id", "INTEGER", "NOT", "NULL,",
      "CHAR(20),", "DECIMAL(10,2),", ");", "(", "xCREATEy", "CREAT", "CR", "TABLE(", "ab",
      "not", "Not", "knot", "NOTE", "ot"};
  static const std::vector<std::string> white_space = {" ", "\n", "\t", "  ", "\n    ",
                                                       "\r\n", "\v", "\f", " \n\t"};
  static const std::vector<std::string> odd = {
      "-- a note\n", "--", "/* a note */", "/**/", "/*/ x */", "/** x **/", "-", "/", "-x",
      "/y", "\x01", "\xe9", "\x7f", "\r", "*/", "\x1A"};
  std::string text;
  const std::size_t length = 500 + random() % 4000;
  while (text.size() < length) {
    const unsigned pick = random() % 100;
    if (pick < 4) {
      // longer than one 64-character step, sometimes holding a pair near its end
      text += std::string(60 + random() % 80, 'w');
      if (random() % 2 == 0) text += "CR";
    } else {
      text += words[random() % words.size()];
    }
    if (random() % 12 == 0) {
      const std::string& piece = odd[random() % odd.size()];
      if (piece == "\x1A" && random() % 8 != 0) continue;
      text += piece;  // glued to the word before
    }
    text += white_space[random() % white_space.size()];
    if (random() % 15 == 0) text += odd[random() % (odd.size() - 1)];  // between words
  }
  if (random() % 10 == 0) text += "/* left open";
  if (random() % 3 == 0) text.pop_back();  // the end of the file may end the last word
  return text;
}

Plan make_plan(std::mt19937& random) {
  static const std::vector<std::string> names = {"CREATE", "customer_12", "t_1", "c", "cu",
                                                 "TABLE(", "ab", "absent", "", "NULL,"};
  static const std::vector<std::string> parts = {"CREATE", "CR", "C", "TA", "ab", "w"};
  Plan plan;
  for (int i = 0; i < 400; ++i) {
    const unsigned pick = random() % 100;
    if (pick < 70) {
      plan.steps.push_back(Step::word);
      plan.texts.emplace_back();
    } else if (pick < 80) {
      plan.steps.push_back(Step::raw_character);
      plan.texts.emplace_back();
    } else if (pick < 88) {
      plan.steps.push_back(Step::find);
      plan.texts.push_back(names[random() % names.size()]);
    } else {
      plan.steps.push_back(Step::holding);
      plan.texts.push_back(parts[random() % parts.size()]);
    }
  }
  return plan;
}

TEST(WordReaderModel, ReadsEveryTextAsTheCharacterByCharacterModel) {
  ScratchDirectory dir;
  std::mt19937 random(20240611);
  for (int round = 0; round < 40; ++round) {
    const std::string text = make_text(random);
    const Plan plan = make_plan(random);
    const Log expected = read_with_model(text, plan);
    SCOPED_TRACE("text " + std::to_string(round) + ": " + ::testing::PrintToString(text));
    {
      SCOPED_TRACE("in memory");
      EXPECT_EQ(read_with(*TextReader::from_text(text), plan), expected);
    }
    const std::string path = dir.write("model.sql", text);
    for (const std::size_t part : {1, 2, 7, 63, 64, 65, 1000}) {
      if (part == 1 && round % 4 != 0) continue;  // a read for every byte: slow, so now and then
      SCOPED_TRACE("in a file read " + std::to_string(part) + " bytes at a time");
      const auto reader = TextReader::open(path, part);
      ASSERT_NE(reader, nullptr);
      EXPECT_EQ(read_with(*reader, plan), expected);
    }
  }
}

// Where a table's name is sought, as a cycle seeks it: from the start, for the first word that
// equals it, with the words before it read by the listing just before.
TEST(WordReaderModel, FindsTheFirstWordEqualToANameAfterAListingOfTheFile) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const std::string text = make_text(random);
    SCOPED_TRACE("text " + std::to_string(round) + ": " + ::testing::PrintToString(text));
    Plan plan;
    for (int i = 0; i < 30; ++i) {
      plan.steps.push_back(Step::holding);
      plan.texts.emplace_back("CREATE");
      plan.steps.push_back(Step::word);
      plan.texts.emplace_back();
    }
    for (const std::string name : {"customer_12", "t_1", "CREATE", "cu", "absent"}) {
      plan.steps.push_back(Step::find);
      plan.texts.push_back(name);
      plan.steps.push_back(Step::word);
      plan.texts.emplace_back();
      plan.steps.push_back(Step::raw_character);
      plan.texts.emplace_back();
    }
    EXPECT_EQ(read_with(*TextReader::from_text(text), plan), read_with_model(text, plan));
  }
}

// What the listing notes of the words it passes over while it looks for CREATE: every word
// that a search from the start reads, wherever the reads of the file and its 64-character
// steps divide it, save those that end in "," ";" or ")".
TEST(WordReaderModel, NotesEveryWordItReadsWhileLookingForAPart) {
  ScratchDirectory dir;
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    const std::string text = make_text(random);
    SCOPED_TRACE("text " + std::to_string(round) + ": " + ::testing::PrintToString(text));
    const std::string path = dir.write("model.sql", text);
    for (const std::size_t part : {0, 1, 7, 64, 1000}) {
      SCOPED_TRACE(part);
      const auto reader = part == 0 ? TextReader::from_text(text) : TextReader::open(path, part);
      ASSERT_NE(reader, nullptr);
      SchemaFile file(*reader);
      WordFilter seen;
      seen.clear();
      try {
        while (!next_word_holding(file, "CREATE", seen).empty()) {
        }
      } catch (const FatalError&) {
        // an unclosed comment: the words before it are noted all the same
      }
      reader->rewind();
      try {
        while (skipcomment(file)) {
          if (noted_word(file.buffer)) {
            ASSERT_TRUE(seen.may_hold(file.buffer)) << file.buffer;
          }
        }
      } catch (const FatalError&) {
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
