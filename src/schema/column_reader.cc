/*
 * Turns the words of a CREATE TABLE text into column records, one per getcolumn call. Each call
 * reads on from where the file stands and runs its tests on the words until name, type and null
 * are all settled. ColumnWalk places the file behind a table's name and then calls getcolumn for
 * each record; ColumnNames collects the names in a pass of its own. They share the reading
 * position and word texts of one SchemaFile, so two walks over it must not be interleaved.
 */
#include "schema/column_reader.h"

#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "schema/pass_from_start.h"
#include "schema/reserved_words.h"
#include "schema/table_search.h"
#include "schema/word_reader.h"

#include <array>
#include <string_view>
#include <utility>

namespace tablewright {
namespace {

bool holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool holds(std::string_view text, char ch) { return text.find(ch) != std::string_view::npos; }

void upper_case(const std::string& word, std::string& ucase) {
  ucase = word;
  for (char& ch : ucase) ch = ascii_upper(ch);
}

// Each hit replaces the one before, so VARCHAR(20) hits CHAR first and ends as VARCHAR.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> type_tests = {{
    {"CHAR", "CHAR"},
    {"BIT", "BIT"},
    {"DECIMAL", "DECIMAL"},
    {"INT", "INTEGER"},
    {"FLOAT", "FLOAT"},
    {"VARCHAR", "VARCHAR"},
}};

// What is settled of the column under way.
struct Settled {
  bool name = false;
  bool type = false;
  bool null = false;
  [[nodiscard]] bool all() const { return name && type && null; }
};

// A later word can replace the type until the column is complete: in "point CHAR(5)," the name
// sets INTEGER through its INT, then the next word sets CHAR.
void test_type(std::string_view ucase, sqltable& column, Settled& settled) {
  for (const auto& [text, type] : type_tests) {
    if (holds(ucase, text)) {
      column.type = type;
      settled.type = true;
    }
  }
}

// A comma counts only once name and type are known. In "id INT," the second word settles the type
// first and then, in the same round, null as 0.
void test_separator(std::string_view word, sqltable& column, Settled& settled) {
  if (!settled.name || !settled.type) return;
  const bool comma = holds(word, ',');
  const bool semicolon = holds(word, ';');
  if (comma && semicolon) {
    throw FatalError("\nError in your CREATE TABLE query file\n", exit_failure);
  }
  if (comma || semicolon) {
    column.null = 0;
    settled.null = true;
  }
}

void test_name(const std::string& word, sqltable& column, Settled& settled) {
  if (settled.name) return;
  if (chkres(word)) {
    throw FatalError("\nERROR getcolumn: " + word + " is a reserverd word.\n", exit_failure);
  }
  // A word holding "(", such as the one that opens the column list, is passed over.
  if (!holds(word, '(')) {
    column.name = word;
    settled.name = true;
  }
}

// Catches a semicolon that test_separator passed over because name or type was still open, or that
// came in the word after NOT.
void test_semicolon(std::string_view word, sqltable& column, Settled& settled) {
  if (!settled.null && holds(word, ';')) {
    column.null = 0;
    settled.null = true;
  }
}

}  // namespace

bool getcolumn(SchemaFile& file, sqltable& column) {
  column.name.clear();
  column.type.clear();
  column.null = 0;
  Settled settled;
  for (;;) {
    if (!skipcomment(file)) return false;
    upper_case(file.buffer, file.ucase);
    if (holds(file.ucase, "CREATE")) return false;
    test_type(file.ucase, column, settled);
    test_separator(file.buffer, column, settled);
    if (holds(file.ucase, "NOT")) {
      // The word after NOT becomes the current word for the name and semicolon tests.
      if (!skipcomment(file)) return settled.all();
      // Without this the NULL test would still look at the word that held NOT.
      upper_case(file.buffer, file.ucase);
      if (holds(file.ucase, "NULL")) {
        column.null = 1;
        settled.null = true;
      }
    }
    test_name(file.buffer, column, settled);
    test_semicolon(file.buffer, column, settled);
    if (settled.all()) return true;
  }
}

ColumnWalk::ColumnWalk(SchemaFile& file, const std::string& tablename)
    : file_(file), found_(find_table_start(file, tablename)) {}

ColumnNames::ColumnNames(SchemaFile& file, std::string tablename)
    : GatheredNames([&file, tablename = std::move(tablename)](std::vector<std::string>& names) {
        pass_from_start(file, [&file, &tablename, &names] {
          ColumnWalk walk(file, tablename);
          while (const sqltable* column = walk.next()) names.push_back(column->name);
        });
      }) {}

// The record is the walk's own column_, so what the pointer shows lasts only until the next call.
const sqltable* ColumnWalk::next() {
  // Once the list has ended it stays ended, even where a later table's columns follow.
  if (found_ && getcolumn(file_, column_)) return &column_;
  found_ = false;
  return nullptr;
}

}  // namespace tablewright
