// Arbitrary bytes as a CREATE TABLE file held in memory: lists the tables as the table prompt
// does, then walks the columns of every listed name, and of a few other words, as the
// generators do, twice, as later cycles do. A fatal error is a fine ending; a crash, a sanitizer
// report or a record the generators cannot use is a finding. The walks go through the index
// that the listing makes; they must read what walks from the start of the file read, which the
// same bytes give without the index, and from a real file read a few bytes at a time.

#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "schema/column_reader.h"
#include "schema/schema_file.h"
#include "schema/table_reader.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tablewright::FatalError;

void require(bool condition) {
  if (!condition) std::abort();
}

// The names listed between the heading and the table prompt, one a line.
std::vector<std::string> listed_names(std::string_view screen) {
  constexpr std::string_view heading = "\n\nTable name\n\n";
  constexpr std::string_view prompt = "\nType in the name of the table";
  require(screen.substr(0, heading.size()) == heading);
  const std::size_t end = screen.rfind(prompt);
  require(end != std::string_view::npos && end >= heading.size());
  std::vector<std::string> names;
  std::string_view list = screen.substr(heading.size(), end - heading.size());
  while (!list.empty()) {
    const std::size_t line_end = list.find('\n');
    require(line_end != std::string_view::npos);
    names.emplace_back(list.substr(0, line_end));
    list.remove_prefix(line_end + 1);
  }
  return names;
}

// Appends every column of `name` to `seen`, checking that the generators can use each record.
void walk_columns(tablewright::SchemaFile& file, const std::string& name, std::string& seen) {
  static constexpr std::array<std::string_view, 6> types = {"CHAR", "BIT", "DECIMAL",
                                                            "INTEGER", "FLOAT", "VARCHAR"};
  tablewright::ColumnWalk walk(file, name);
  while (const tablewright::sqltable* column = walk.next()) {
    require(!column->name.empty() && column->name.find('(') == std::string::npos);
    bool known = false;
    for (const std::string_view type : types) known = known || column->type == type;
    require(known);
    require(column->null == 0 || column->null == 1);
    seen += column->name + ' ' + column->type + ' ' + std::to_string(column->null) + '\n';
  }
}

// What the table prompt and the column walks make of a file: the listing, the error that ended
// it if one did, and every column of every listed name or the error that ended its walk.
std::string readout(tablewright::TextReader& reader, bool indexing) {
  tablewright::SchemaFile file(reader, indexing);
  char answer[] = "\n";  // an empty answer keeps the empty default
  std::FILE* in = fmemopen(answer, 1, "r");
  char* screen = nullptr;
  std::size_t screen_size = 0;
  std::FILE* out = open_memstream(&screen, &screen_size);
  std::FILE* err = std::fopen("/dev/null", "w");
  require(in != nullptr && out != nullptr && err != nullptr);

  std::string seen;
  std::vector<std::string> names;
  {
    tablewright::Console console(in, out, err);
    std::string tablename;
    try {
      tablewright::gettable(file, console, tablename);
      require(tablename.empty());
      std::fflush(out);
      names = listed_names(std::string_view(screen, screen_size));
    } catch (const FatalError& error) {
      seen += error.what();
    }
  }
  std::fflush(out);
  seen.append(screen, screen_size);
  // Words that name no table, or that may stand before a table of their name.
  for (const char* other : {"", "t", "id", "x", "(", "CREATE"}) names.emplace_back(other);
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) {
      seen += "walk " + name + '\n';
      try {
        walk_columns(file, name, seen);
      } catch (const FatalError& error) {
        // A faulty column list ends the walk, as it ends the run.
        seen += error.what();
      }
    }
  }
  std::fclose(in);
  std::fclose(out);
  std::free(screen);
  std::fclose(err);
  return seen;
}

// A file of this process's own for the second reading.
const std::filesystem::path& schema_path() {
  static const std::filesystem::path path = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() /
                                 ("tablewright-fuzz-schema-" + std::to_string(::getpid()));
    std::atexit([] { std::filesystem::remove(schema_path()); });
    return made;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string in_memory = readout(*tablewright::TextReader::from_text(text), true);
  require(readout(*tablewright::TextReader::from_text(text), false) == in_memory);

  {
    std::ofstream file(schema_path(), std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // Small reads put the ends of the reader's chunks everywhere: inside words, comments, CR LF.
  const std::unique_ptr<tablewright::TextReader> reader =
      tablewright::TextReader::open(schema_path().string(), 1 + size % 61);
  require(reader != nullptr);
  require(readout(*reader, true) == in_memory);
  return 0;
}
