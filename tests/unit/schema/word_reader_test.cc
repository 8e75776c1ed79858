/*
 * Holds the word reader to short texts whose words are written out by hand, first from memory and
 * then from scratch files in which the text is shifted, byte by byte, across a boundary between
 * two reads. The words come from file.buffer after each skipcomment that returns true. A
 * SchemaFile and the TextReader it was made on share one position, so the tests can mix words with
 * raw characters and rewinds. The last test does the same for find_table, which reads up to the
 * word it seeks.
 */
#include "schema/word_reader.h"

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "schema/schema_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using namespace std::string_literals;
using testing::ScratchDirectory;
using Words = std::vector<std::string>;

// Every word up to the end of the file.
Words words_of(SchemaFile& file) {
  // push_back keeps a copy, because the next skipcomment puts its word into the same buffer.
  Words words;
  while (skipcomment(file)) words.push_back(file.buffer);
  return words;
}

Words words_of(const std::string& text) {
  // The reader is a local declared before the SchemaFile, which reads through it until the last
  // word is taken.
  const auto reader = TextReader::from_text(text);
  SchemaFile file(*reader);
  return words_of(file);
}

// A file is read in large parts. Placing `text` so that its byte `split` is the first byte of a
// new 64 KiB or 128 KiB part shows whether anything depends on where one part ends: the bytes
// before the text are NUL bytes, which the word reader passes over without effect.
std::unique_ptr<TextReader> split_at(const ScratchDirectory& dir, const std::string& text,
                                     std::size_t split) {
  // 128 KiB is a multiple of 64 KiB too, so this one offset begins a new part for either size.
  constexpr off_t mark = 128 * 1024;
  const std::string path = dir.path("split.sql");
  // O_TRUNC empties what the split before left under the same name, so the bytes up to the new
  // start are all NUL.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // EXPECT and not ASSERT, since the fatal checks of GoogleTest work only in functions that return
  // void.
  EXPECT_GE(fd, 0);
  // With a split of 3 the text starts at 131069: its bytes 0 to 2 end one part and byte 3, at
  // 131072, begins the next.
  const off_t start = mark - static_cast<off_t>(split);
  EXPECT_EQ(::ftruncate(fd, start), 0);
  EXPECT_EQ(::pwrite(fd, text.data(), text.size(), start), static_cast<ssize_t>(text.size()));
  ::close(fd);
  return TextReader::open(path);
}

// Runs `check` on `text` held in memory, then once for every place of a part boundary in it.
void for_every_split(const std::string& text,
                     const std::function<void(TextReader&)>& check) {
  {
    SCOPED_TRACE("in memory");
    // The temporary reader lives only to the end of this statement, so `check` must not keep a
    // reference to it.
    check(*TextReader::from_text(text));
  }
  ScratchDirectory dir;
  // Both ends count: split 0 puts the whole text into a new part, and a split of text.size() makes
  // the file end exactly on the boundary. A text of 5 bytes is thus checked 6 times from files.
  for (std::size_t split = 0; split <= text.size(); ++split) {
    SCOPED_TRACE("in a file, a new part at byte " + std::to_string(split));
    const auto reader = split_at(dir, text, split);
    ASSERT_NE(reader, nullptr);
    check(*reader);
  }
}

struct WordCase {
  std::string text;
  Words words;
};

const std::vector<WordCase> word_cases = {
    {"CREATE TABLE t (\n", {"CREATE", "TABLE", "t", "("}},
    {"name CHAR(10),\n", {"name", "CHAR(10),"}},
    {"(id INT,", {"(id", "INT,"}},
    {"'it''s' \"q\" *;, ", {"'it''s'", "\"q\"", "*;,"}},
    {"a\tb\vc\fd\n\n\ne f", {"a", "b", "c", "d", "e", "f"}},
    // line comments
    {"id -- the key\nname ", {"id", "name"}},
    {"id-- the key\nname ", {"idname"}},
    {"a --x", {"a"}},
    {"--\nx ", {"x"}},
    {"-- only a comment", {}},
    {"-- /* not a block\nx ", {"x"}},
    {"a -- c\r\nb ", {"a", "b"}},
    // a lone dash or slash goes together with the character after it
    {"a-b c ", {"ac"}},
    {"-5 ", {}},
    {"a- b ", {"ab"}},
    {"a-\nb ", {"ab"}},
    {"-\x01x y", {"x", "y"}},
    {"/x y ", {"y"}},
    {"a/b c ", {"ac"}},
    {"a/ b ", {"ab"}},
    {"a*/ b ", {"a*b"}},
    {"-", {}},
    {"/", {}},
    {"a -", {"a"}},
    {"a/", {"a"}},
    {"a--", {"a"}},
    // block comments
    {"x/*c*/y z\n", {"xy", "z"}},
    {"x/*c*/ y z\n", {"xy", "z"}},
    {"x /*c*/ y\n", {"x", "y"}},
    {"/*****/ x ", {"x"}},
    {"/* c **/ x ", {"x"}},
    {"/* c ***/ x ", {"x"}},
    {"/**/ x ", {"x"}},
    {"/*/ x */ y ", {"y"}},
    {"/* a * / b */ x ", {"x"}},
    {"/* -- */ x ", {"x"}},
    {"/* c *\r/ x ", {"x"}},
    {"/* a */ -- b\n\n", {}},
    {"a/*c*/", {"a"}},
    // bytes that are neither word characters nor white space
    {"a\x01 b ", {"ab"}},
    {"a\x01" "b c\x80" "d\xff" "e ", {"ab", "cde"}},
    {"a\x7f\x1f\x0e\x08" "b ", {"ab"}},
    {"a"s + '\0' + "b ", {"ab"}},
    {"\xc3\xa9t\xc3\xa9 ", {"t"}},
    // what the text-mode stream does first
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\rb ", {"ab"}},
    {"word\x1A" "more ", {"word"}},
    {"a b\x1A c\n", {"a", "b"}},
    // the end of the file ends a word too
    {"last", {"last"}},
    {"a b", {"a", "b"}},
    // nothing to read
    {"", {}},
    {" \t\n\v\f ", {}},
};

TEST(WordReader, CutsTheTextIntoWords) {
  for (const WordCase& text : word_cases) {
    SCOPED_TRACE(::testing::PrintToString(text.text));
    EXPECT_EQ(words_of(text.text), text.words);
  }
}

TEST(WordReader, GivesTheSameWordsWhereverAReadOfTheFileEnds) {
  for (const WordCase& text : word_cases) {
    SCOPED_TRACE(::testing::PrintToString(text.text));
    for_every_split(text.text, [&](TextReader& reader) {
      SchemaFile file(reader);
      EXPECT_EQ(words_of(file), text.words);
    });
  }
}

// The line feed that ends a line comment is taken as part of the comment, so it does not end "id".
// In the third text the space has ended "id" before the comment starts.
TEST(WordReader, ACommentGluedToAWordJoinsItWithTheNext) {
  EXPECT_EQ(words_of("id--comment\nINT,\n"), Words({"idINT,"}));
  EXPECT_EQ(words_of("id/* comment */INT,\n"), Words({"idINT,"}));
  EXPECT_EQ(words_of("id /* comment */INT,\n"), Words({"id", "INT,"}));
}

TEST(WordReader, ReturnsWordsOfAnyLengthWhole) {
  ScratchDirectory dir;
  // The two longest words cannot fit into one read: 100000 characters exceed a 64 KiB part, and
  // 300000 exceed two parts of 128 KiB.
  for (const std::size_t length : {254, 255, 256, 100000, 300000}) {
    const std::string word(length, 'w');
    for (const std::string& after : {" next\n"s, ""s}) {
      SCOPED_TRACE(std::to_string(length) + " characters, then " +
                   ::testing::PrintToString(after));
      const std::string text = "before " + word + after;
      Words expected = {"before", word};
      if (!after.empty()) expected.push_back("next");
      // On failure EXPECT_TRUE prints only the expression and its value, where EXPECT_EQ would
      // print both lists with their very long words.
      EXPECT_TRUE(words_of(text) == expected);
      const auto reader = TextReader::open(dir.write("long.sql", text));
      ASSERT_NE(reader, nullptr);
      SchemaFile file(*reader);
      EXPECT_TRUE(words_of(file) == expected);
    }
  }
}

TEST(WordReader, ABlockCommentWithoutItsEndIsFatal) {
  struct Unclosed {
    std::string text;
    Words before;  // the words returned before the error
  };
  const std::vector<Unclosed> cases = {
      {"/* never closed", {}},
      {"/*", {}},
      {"/*/", {}},
      {"/** ", {}},
      {"a b /* x *", {"a", "b"}},
      {"x /* a */ y /* b\n*", {"x", "y"}},
      {"/* closed only after the end \x1A*/", {}},
  };
  for (const Unclosed& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.text));
    for_every_split(text.text, [&](TextReader& reader) {
      SchemaFile file(reader);
      // Declared outside the try block, so that the words taken before the error can still be
      // compared after it.
      Words words;
      try {
        while (skipcomment(file)) words.push_back(file.buffer);
        ADD_FAILURE() << "the unclosed comment was not reported";
      } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "Comment doesn't have an end.\n");
        EXPECT_EQ(error.status(), 1);
        EXPECT_EQ(error.channel(), Channel::standard_error);
      }
      EXPECT_EQ(words, text.before);
    });
  }
}

TEST(WordReader, LeavesTheStreamJustBehindTheWhiteSpaceThatEndedTheWord) {
  struct After {
    std::string text;
    std::string word;
    int next;  // the next raw character
  };
  // Exactly one white space character is taken with the word: "w  x" leaves the second space. In
  // "w\r\nz" the carriage return is dropped beforehand, so the line feed is that one character and
  // 'z' comes next.
  const std::vector<After> cases = {
      {"word\nX", "word", 'X'},
      {"w  x", "w", ' '},
      {"w\t\tx", "w", '\t'},
      {"ab(cd ef", "ab(cd", 'e'},
      {"a-b\nc d", "ac", 'd'},
      {"x/*c*/y\n(", "xy", '('},
      {"w\r\nz", "w", 'z'},
      {"  lead\n/*", "lead", '/'},
      {"w\n", "w", TextReader::end_of_file},
      {"w", "w", TextReader::end_of_file},
  };
  for (const After& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.text));
    for_every_split(text.text, [&](TextReader& reader) {
      SchemaFile file(reader);
      // A failed ASSERT leaves only this lambda; the remaining splits still run.
      ASSERT_TRUE(skipcomment(file));
      EXPECT_EQ(file.buffer, text.word);
      EXPECT_EQ(reader.get(), text.next);
    });
  }
}

TEST(WordReader, GoesOnFromWhereverTheStreamStands) {
  const auto reader = TextReader::from_text("one two three\n");
  SchemaFile file(*reader);
  ASSERT_TRUE(skipcomment(file));
  // Taking the 't' here moves the reader's position for the SchemaFile as well, so its next word
  // is "wo".
  EXPECT_EQ(reader->get(), 't');
  EXPECT_EQ(words_of(file), Words({"wo", "three"}));
  EXPECT_FALSE(skipcomment(file));
  reader->rewind();
  EXPECT_EQ(words_of(file), Words({"one", "two", "three"}));
}

const std::string two_tables =
    "-- t is only named in this comment\n"
    "CREATE TABLE a (\nx INT,\nt CHAR(2)\n);\n"
    "CREATE TABLE b (\ny FLOAT\n);\n"
    "CREATE TABLE glued(\nz INT\n);\n";

TEST(FindTable, StopsRightBehindTheFirstWordEqualToTheName) {
  struct Found {
    std::string name;
    std::optional<std::string> next;  // the word after it; nullopt when the name is not found
  };
  // The order matters, as all searches share one file. "INT," stands only before the column t, so
  // finding it right after "t" shows that a search starts from the beginning. "t" must be followed
  // by "CHAR(2)", not by the "is" of the comment. "glued" is not found because the word is
  // "glued(", and "x INT," because no word holds a space.
  const std::vector<Found> cases = {
      {"a", "("},       {"b", "("},    {"t", "CHAR(2)"}, {"INT,", "t"},
      {"(", "x"},       {"B", {}},     {"glued", {}},    {"glued(", "z"},
      {"", {}},         {"x INT,", {}},
  };
  const auto reader = TextReader::from_text(two_tables);
  SchemaFile file(*reader);
  for (const Found& name : cases) {
    SCOPED_TRACE(name.name);
    ASSERT_EQ(find_table(file, name.name), name.next.has_value());
    if (name.next) {
      ASSERT_TRUE(skipcomment(file));
      EXPECT_EQ(file.buffer, *name.next);
    } else {
      // A search that fails has read the file to its end, so no word is left.
      EXPECT_FALSE(skipcomment(file));
    }
  }
}

}  // namespace
}  // namespace tablewright
