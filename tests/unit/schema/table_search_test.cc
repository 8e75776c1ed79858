// The index that the table listing makes, held against reading from the start: the same
// listing, the same columns for every table named, the same error at the same point, on
// hand-made and generated schemas, with the file changed between the cycles of a run.

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "schema/column_reader.h"
#include "schema/schema_file.h"
#include "schema/table_reader.h"
#include "schema/table_search.h"
#include "schema/word_reader.h"
#include "scratch_directory.h"
#include "scripted_console.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tablewright {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;

// One cycle as the generators make it: the listing and its answer, then the column walks.
struct Step {
  std::string answer;
  std::optional<std::string> before_listing = std::nullopt;  // the file's content from here on
  std::optional<std::string> before_walk = std::nullopt;
};

struct Column {
  std::string name;
  std::string type;
  int null = 0;
  bool operator==(const Column&) const = default;
};

// Everything a run shows, and what its walks gave.
struct Transcript {
  std::string printed;
  std::string reported;
  std::vector<std::vector<Column>> walks;
  bool operator==(const Transcript&) const = default;
  friend void PrintTo(const Transcript& transcript, std::ostream* out) {
    *out << "printed " << ::testing::PrintToString(transcript.printed) << "\nreported "
         << ::testing::PrintToString(transcript.reported) << "\nwalks:";
    for (const std::vector<Column>& walk : transcript.walks) {
      *out << "\n ";
      for (const Column& column : walk) *out << " " << column.name << "/" << column.type;
    }
  }
};

std::vector<Column> walk_columns(SchemaFile& file, const std::string& tablename) {
  std::vector<Column> columns;
  ColumnWalk walk(file, tablename);
  // A bound, so that a reader that never ends fails the test instead of hanging it.
  while (const sqltable* column = walk.next()) {
    columns.push_back({column->name, column->type, column->null});
    if (columns.size() == 200) break;
  }
  return columns;
}

// A schema file written in place, each version dated back to a time of its own: a file
// changed just before it is read gets no index that lasts.
class SchemaOnDisk {
 public:
  explicit SchemaOnDisk(const ScratchDirectory& dir) : dir_(dir), path_(dir.path("schema.sql")) {}
  void write(const std::string& content) const {
    dir_.write("schema.sql", content);
    const std::time_t then = std::time(nullptr) - 3600 - versions_++;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  const ScratchDirectory& dir_;
  std::string path_;
  mutable std::time_t versions_ = 0;
};

// Runs `steps` on the schema `file` shows, with or without the index; `disk` takes the changes.
Transcript run_steps(SchemaFile& file, const std::vector<Step>& steps, const SchemaOnDisk* disk) {
  std::string typed;
  for (const Step& step : steps) typed += step.answer + "\n";
  ScriptedConsole console(typed);
  Transcript transcript;
  std::string tablename;
  try {
    for (const Step& step : steps) {
      if (step.before_listing && disk) disk->write(*step.before_listing);
      gettable(file, *console, tablename);
      if (step.before_walk && disk) disk->write(*step.before_walk);
      // Two walks, as the update mode makes them.
      transcript.walks.push_back(walk_columns(file, tablename));
      transcript.walks.push_back(walk_columns(file, tablename));
    }
  } catch (const FatalError& error) {
    transcript.reported = error.what();
  }
  transcript.printed = console.printed();
  return transcript;
}

// The run read from the start every time, and the run through the index, on a file that
// reads `chunk` bytes at a time, or in memory when `chunk` is 0.
void expect_same_runs(const std::string& schema, const std::vector<Step>& steps,
                      std::size_t chunk) {
  ScratchDirectory dir;
  SchemaOnDisk disk(dir);
  Transcript runs[2];
  for (const bool indexing : {false, true}) {
    disk.write(schema);
    std::unique_ptr<TextReader> reader =
        chunk == 0 ? TextReader::from_text(schema) : TextReader::open(disk.path(), chunk);
    ASSERT_NE(reader, nullptr);
    SchemaFile file(*reader, indexing);
    runs[indexing ? 1 : 0] = run_steps(file, steps, chunk == 0 ? nullptr : &disk);
  }
  EXPECT_EQ(runs[1], runs[0]);
}

std::vector<Step> answers(const std::vector<std::string>& names) {
  std::vector<Step> steps;
  steps.reserve(names.size());
  for (const std::string& name : names) steps.push_back({name});
  return steps;
}

struct Scenario {
  std::string schema;
  std::vector<Step> steps;
};

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> made = {
      // the name stands earlier as a column, in a comment, glued to "(", at the very start
      {"CREATE TABLE a (\nt INT,\nx CHAR(2));\nCREATE TABLE t (\ny INT,\nz FLOAT);\n",
       answers({"t", "a", "", "t", "x"})},
      {"CREATE TABLE a (x INT, y INT);\n-- t\n/* t */CREATE TABLE t (\nz INT NOT NULL,\n);\n",
       answers({"t", "a", "t"})},
      {"CREATE TABLE t(x INT,\ny INT);\nCREATE TABLE u (\nt CHAR(9),\nv INT);\n",
       answers({"t", "u", "t", "(x", "t(x"})},
      {"t INT,\nCREATE TABLE t (\nx INT,\ny INT);\n", answers({"t", "t"})},
      // twice the same table; a name that is the prefix of another; one that ends in a comma
      {"CREATE TABLE t (x INT,\ny INT);\nCREATE TABLE t (z INT,\nw INT);\n"
       "CREATE TABLE tt (a INT,\nb INT);\nCREATE TABLE q, (c INT,\nd INT);\n",
       answers({"t", "tt", "q,", "q", "t"})},
      // the first of two tables of a name cut at its "(", or listed after the listing left
      // the walk's words; a name of the last eight characters and length of another's
      {"CREATE TABLE t(x INT,\ny INT);\nCREATE TABLE t (z INT,\nw INT);\n",
       answers({"t", "t(x", "t"})},
      {"CREATE TABLE a /* c */ (x INT,\ny INT);\nCREATE TABLE t (z INT,\nw INT);\n"
       "CREATE TABLE t (v INT,\nu INT);\n",
       answers({"t", "a", "t"})},
      {"CREATE TABLE a_12345678 (x INT,\ny INT);\nCREATE TABLE b (b_12345678 INT,\nw INT);\n"
       "CREATE TABLE b_12345678 (v INT,\nu INT);\nCREATE TABLE c_12345678 (s INT,\nr INT);\n",
       answers({"b_12345678", "c_12345678", "a_12345678", "d_12345678"})},
      // the name is the word right after "(" that the listing reads without its "("
      {"CREATE TABLE a (b INT,\nc INT);\nCREATE TABLE b (d INT,\ne INT);\n",
       answers({"b", "(b", "a"})},
      // errors that only a walk meets: a reserved column, a word with "," and ";", and an
      // unclosed comment that the listing read past inside the characters it skips raw
      {"CREATE TABLE a (x INT,\ny INT);\nCREATE TABLE b (order INT);\n",
       answers({"a", "a", "b", "a"})},
      {"CREATE TABLE a (x INT,\ny INT);\nCREATE TABLE b (p BIT,;\n);\n", answers({"a", "b"})},
      {"CREATE TABLE a /*( CREATE TABLE b (x INT,\ny INT);\n", answers({"b", "a"})},
      {"CREATE TABLE a x( CREATE TABLE b (x INT,\ny INT); /* b */ b INT,\n",
       answers({"b", "a", "b"})},
      // carriage returns, a Ctrl-Z, and bytes the word reader drops inside a word
      {"CREATE TABLE t (\r\nx INT,\r\ny INT);\r\nCREATE TABLE u (\r\nz INT,\r\n);\x1A"
       "CREATE TABLE v (w INT,\n);\n",
       answers({"u", "t", "v"})},
      {"CREATE TABLE caf\xe9 (\nx INT,\n);\nCREATE TABLE d (caf INT,\ny INT);\n",
       answers({"caf", "d", "caf"})},
      // the file changes between two cycles, and between a listing and its walks
      {"CREATE TABLE t (x INT,\ny INT);\n",
       {{"t"},
        {"t", "CREATE TABLE t (a INT,\nb INT);\n"},
        {"t", "CREATE TABLE u (c INT,\nd INT);\nCREATE TABLE t (e INT,\nf INT);\n"},
        {"t", std::nullopt, "CREATE TABLE t (g INT,\nh INT);\n"},
        {"u"},
        {"t", "CREATE TABLE t (i INT,\nj INT);\nCREATE TABLE order (\n"},
        {"t"}}},
  };
  return made;
}

TEST(TableSearch, GivesTheListingAndTheWalksOfReadingFromTheStart) {
  for (const Scenario& scenario : scenarios()) {
    SCOPED_TRACE(::testing::PrintToString(scenario.schema));
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{5}, std::size_t{64} * 1024}) {
      SCOPED_TRACE(chunk);
      expect_same_runs(scenario.schema, scenario.steps, chunk);
    }
  }
}

TEST(TableSearch, GivesAListingOfManyPiecesFromTheIndexAsFromTheFile) {
  // Some 300 KB of names: the listing reaches the screen and the index in many pieces.
  std::string schema;
  for (int table = 0; table < 15000; ++table) {
    schema += "CREATE TABLE a_rather_long_name_" + std::to_string(table) + " (x INT,\ny INT);\n";
  }
  expect_same_runs(schema, answers({"a_rather_long_name_14999", "a_rather_long_name_0", ""}),
                   std::size_t{64} * 1024);
}

// Runs a cycle for each of `names` on `schema`, read 64 bytes at a time, each walk giving
// `columns` columns: the first cycle reads the file once, and every later one only its table.
void expect_one_reading(const std::string& schema, const std::vector<std::string>& names,
                        std::size_t columns = 3) {
  ScratchDirectory dir;
  SchemaOnDisk disk(dir);
  disk.write(schema);
  constexpr std::size_t chunk = 64;
  const std::uint64_t chunks = (schema.size() + chunk - 1) / chunk;
  const auto reader = TextReader::open(disk.path(), chunk);
  ASSERT_NE(reader, nullptr);
  SchemaFile file(*reader);
  std::string typed;
  for (const std::string& name : names) typed += name + "\n";
  ScriptedConsole console(typed);
  std::string tablename;
  std::uint64_t reads = reader->fill_count();
  gettable(file, *console, tablename);
  EXPECT_EQ(walk_columns(file, tablename).size(), columns);
  EXPECT_LE(reader->fill_count() - reads, chunks + 8);  // the rewind, the end, the walk
  for (std::size_t cycle = 1; cycle < names.size(); ++cycle) {
    reads = reader->fill_count();
    gettable(file, *console, tablename);
    EXPECT_EQ(walk_columns(file, tablename).size(), columns);
    EXPECT_EQ(walk_columns(file, tablename).size(), columns);
    EXPECT_LE(reader->fill_count() - reads, 8U) << "cycle " << cycle << ", " << tablename;
  }
}

TEST(TableSearch, TheFirstCycleReadsTheFileOnceAndLaterCyclesOnlyTheirTable) {
  std::string schema;
  for (int table = 0; table < 400; ++table) {
    const std::string number = std::to_string(table);
    schema += "-- table " + number;
    schema += "\nCREATE TABLE t" + number;
    schema += " (\n  a" + number;
    schema += " INT,\n  b CHAR(5) NOT NULL,\n  c INT\n);\n";
  }
  expect_one_reading(schema, {"t399", "t0", "t200", "", "t399"});
}

TEST(TableSearch, OtherTablesNamesLeaveATableItsPlace) {
  // The words seen know a word by its length and its last eight characters, which all these
  // names share: were the names among them, each would look met before.
  std::string schema;
  for (int table = 100; table < 500; ++table) {
    schema += "CREATE TABLE t" + std::to_string(table) +
              "_abcdefgh (\n  a INT,\n  b CHAR(5) NOT NULL,\n  c INT\n);\n";
  }
  expect_one_reading(schema, {"t499_abcdefgh", "t100_abcdefgh", "t300_abcdefgh", "t499_abcdefgh"});
}

TEST(TableSearch, ANameGluedToItsParenthesisIsNoWordWithoutAReading) {
  // The word is "t7(a": no word is the name t7 that the listing shows, and no column follows.
  std::string schema;
  for (int table = 0; table < 400; ++table) {
    schema += "CREATE TABLE t" + std::to_string(table) + "(a INT,\n  b INT,\n  c INT\n);\n";
  }
  expect_one_reading(schema, {"t399", "t0", "t200", "t399"}, 0);
}

// Schemas made of the pieces that the readers treat each in their own way, and runs of cycles
// that name tables and other words, with the file changed now and then.
class Generated {
 public:
  /// With `ending`, the names of tables and columns end in it, and so do half the names asked
  /// for: the words seen tell a word by its length and last eight characters only.
  explicit Generated(unsigned seed, std::string ending = "")
      : ending_(std::move(ending)), random_(seed) {}

  std::string schema() {
    std::string text;
    const std::size_t count = pick(12) + 1;
    for (std::size_t part = 0; part < count; ++part) text += pick(4) == 0 ? noise() : table();
    return text;
  }

  std::vector<Step> steps() {
    static const std::vector<std::string> names = {
        "t", "u", "tt", "t_1", "t2", "t3", "t4", "t5", "t6", "t7", "x", "", "(t", "t,", "zz",
        "CREATE", "u(x", "y", "TABLE", "table", "NOT"};
    std::vector<Step> made;
    const std::size_t count = pick(5) + 1;
    for (std::size_t step = 0; step < count; ++step) {
      Step next{names[pick(names.size())]};
      if (!ending_.empty() && pick(2) == 0) next.answer += ending_;
      if (pick(6) == 0) next.before_listing = schema();
      if (pick(12) == 0) next.before_walk = schema();
      made.push_back(next);
    }
    return made;
  }

 private:
  // A table as schemas write them, its name and its columns from the same few words, so that
  // a name often stands earlier as a column.
  std::string table() {
    static const std::vector<std::string> starts = {"CREATE TABLE ", "CREATE TABLE ",
                                                    "CREATE  TABLE\n", "CREATE TABLE\t"};
    static const std::vector<std::string> types = {"INT", "CHAR(10)", "FLOAT", "BIT",
                                                   "INT NOT NULL", "DECIMAL(5,2)"};
    // Mostly "(" after white space; a comment before it takes the listing out of step.
    static const std::vector<std::string> opens = {" (\n", " (\n", " (\n", " (\n", "(\n",
                                                   "\n(\n", " ( ", " /* c */ (\n", " -- c\n(\n"};
    std::string text = starts[pick(starts.size())] + table_name() + opens[pick(opens.size())];
    const std::size_t columns = pick(4) + 1;
    for (std::size_t column = 0; column < columns; ++column) {
      text += "  " + column_name() + " " + types[pick(types.size())];
      text += column + 1 < columns ? (pick(5) == 0 ? ",  -- note\n" : ",\n") : "\n);\n";
    }
    return text;
  }

  std::string table_name() {
    static const std::vector<std::string> names = {"t", "u", "tt", "t_1", "t2", "t3", "t4",
                                                   "t5", "t6", "t7"};
    return names[pick(names.size())] + ending_;
  }

  std::string column_name() {
    static const std::vector<std::string> names = {"x", "y", "z", "t", "t_1", "t3", "order_t",
                                                   "created_x", "notes", "w"};
    return names[pick(names.size())] + ending_;
  }

  std::string noise() {
    static const std::vector<std::string> pieces = {
        "CREATE", "TABLE", "CREATE TABLE", "t", "u", "tt", "t_1", "(", ")", "t(", "(t", "u(x",
        "x", "y", "INT", "INT,", "CHAR(10),", "NOT", "NULL,", ");", ",", ";", "t,", "order",
        "created", "RECREATE", "--c(\n", "/*c*/", "/*(*/", "-", "/", "\x80", "BIT,;", "*/"};
    static const std::vector<std::string> gaps = {" ", " ", "\n", "\t", "", "\r\n"};
    std::string text;
    const std::size_t count = pick(12) + 1;
    for (std::size_t piece = 0; piece < count; ++piece) {
      // Comments left open are rare enough that most schemas get past them.
      text += pick(60) == 0 ? std::string("/*") : pieces[pick(pieces.size())];
      text += gaps[pick(gaps.size())];
    }
    return text;
  }

  std::size_t pick(std::size_t below) {
    return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_);
  }
  std::string ending_;
  std::mt19937 random_;
};

// Holds the runs of 1500 generated schemas with the index to those without it.
void expect_same_runs_on_generated(Generated generated) {
  for (int round = 0; round < 1500; ++round) {
    const std::string schema = generated.schema();
    const std::vector<Step> steps = generated.steps();
    SCOPED_TRACE(::testing::PrintToString(schema));
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{7}}) {
      SCOPED_TRACE(chunk);
      expect_same_runs(schema, steps, chunk);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(TableSearch, GivesWhatReadingFromTheStartGivesOnGeneratedSchemas) {
  // Names of one length and the same last eight characters also stand for each other in the
  // words seen, where a name word before another's is no reason to search from the start.
  for (const char* const ending : {"", "_12345678"}) {
    SCOPED_TRACE(ending);
    expect_same_runs_on_generated(Generated(17, ending));
    if (HasFailure()) return;
  }
}

// Schemas whose listings and columns are written out by hand, read with the index and without
// it: a fault that both share fails here too, where holding one against the other passes it.
struct Known {
  std::string schema;
  std::vector<std::string> listed;
  std::vector<std::pair<std::string, std::vector<Column>>> cycles;  // the answer, its columns
  std::string reported;  // the message of a walk that ends the run; its cycle has no columns
};

std::string listing(const std::vector<std::string>& names, const std::string& default_name) {
  std::string text = "\n\nTable name\n\n";
  for (const std::string& name : names) text += name + "\n";
  return text + "\nType in the name of the table you want to make a query for [" + default_name +
         "] ";
}

TEST(TableSearch, GivesKnownListingsAndColumnsWithTheIndexAndWithout) {
  const std::string t_ab = "CREATE TABLE t (\n  a INTEGER,\n  b INTEGER\n);\n";
  const std::vector<Column> ab = {{"a", "INTEGER"}, {"b", "INTEGER"}};
  const std::vector<Column> items = {{"sku", "CHAR"}, {"qty", "INTEGER"}};
  const std::vector<Known> known = {
      // customer stands first as a column of orders: its walk starts behind that word and
      // reads total only; an empty answer takes the table before
      {"-- the shop\nCREATE TABLE orders (\n  id INTEGER NOT NULL,\n  customer CHAR(20),\n"
       "  total FLOAT\n);\nCREATE TABLE customer (\n  code CHAR(8),\n  points INTEGER\n);\n"
       "CREATE TABLE items (\n  sku CHAR(12),\n  qty INTEGER\n);\n",
       {"orders", "customer", "items"},
       {{"customer", {{"total", "FLOAT"}}},
        {"items", items},
        {"", items},
        {"orders", {{"id", "INTEGER", 1}, {"customer", "CHAR"}, {"total", "FLOAT"}}}},
       ""},
      {t_ab + "CREATE TABLE v (\n  order INTEGER\n);\n", {"t", "v"}, {{"t", ab}, {"v", {}}},
       "\nERROR getcolumn: order is a reserverd word.\n"},
      // the listing reads past the comment up to the "(" after w; a walk cannot get out of it
      {t_ab + "CREATE TABLE w /*( CREATE TABLE z (\n  x INTEGER\n);\n", {"t", "w", "z"},
       {{"t", ab}, {"z", {}}}, "Comment doesn't have an end.\n"},
  };
  for (const Known& test : known) {
    SCOPED_TRACE(::testing::PrintToString(test.schema));
    Transcript expected{"", test.reported, {}};
    std::vector<Step> steps;
    std::string previous;
    for (std::size_t cycle = 0; cycle < test.cycles.size(); ++cycle) {
      const auto& [answer, columns] = test.cycles[cycle];
      steps.push_back({answer});
      expected.printed += listing(test.listed, previous);
      if (!answer.empty()) previous = answer;
      if (cycle + 1 == test.cycles.size() && !test.reported.empty()) break;
      // Two walks, as run_steps makes them.
      expected.walks.push_back(columns);
      expected.walks.push_back(columns);
    }
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{5}}) {
      for (const bool indexing : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "chunk " << chunk << ", index " << indexing);
        ScratchDirectory dir;
        SchemaOnDisk disk(dir);
        disk.write(test.schema);
        const auto reader =
            chunk == 0 ? TextReader::from_text(test.schema) : TextReader::open(disk.path(), chunk);
        ASSERT_NE(reader, nullptr);
        SchemaFile file(*reader, indexing);
        EXPECT_EQ(run_steps(file, steps, nullptr), expected);
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
