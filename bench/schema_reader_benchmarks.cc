// How fast the schema readers go over a large CREATE TABLE file (about 10 MB): the word reader
// in memory and from a file, the column walk that first looks for the last table, `getcolumn`,
// `chkres` on a few kinds of words, the table listing with its output, as it was and as it
// makes the index, and a later cycle through the index. Throughput is shown as bytes_per_second
// (the schema's size over the time of one pass).

#include "large_schema.h"
#include "platform/console.h"
#include "platform/text_file.h"
#include "schema/column_reader.h"
#include "schema/reserved_words.h"
#include "schema/schema_file.h"
#include "schema/table_reader.h"
#include "schema/word_reader.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tablewright::bench {
namespace {

constexpr std::size_t tables = 40000;  // about 10 MB

const std::string& schema_text() {
  static const std::string text = large_schema(tables);
  return text;
}

// The schema written once into a temporary file, removed when the run ends.
class SchemaOnDisk {
 public:
  SchemaOnDisk() : path_(std::filesystem::temp_directory_path() / "tablewright-bench-XXXXXX") {
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("cannot create " + path_);
    const std::string& text = schema_text();
    const bool written = ::write(fd, text.data(), text.size()) ==
                         static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + path_);
  }
  SchemaOnDisk(const SchemaOnDisk&) = delete;
  SchemaOnDisk& operator=(const SchemaOnDisk&) = delete;
  ~SchemaOnDisk() { ::unlink(path_.c_str()); }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every word through `skipcomment`, which leaves each one in the file's buffer.
std::size_t read_all_words(SchemaFile& file) {
  file.fp.rewind();
  std::size_t words = 0;
  while (skipcomment(file)) ++words;
  return words;
}

// The schema's size for every iteration: the readers' throughput in bytes per second.
void report_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(schema_text().size()));
}

void report_words(benchmark::State& state, std::size_t words) {
  report_bytes(state);
  state.counters["words"] = static_cast<double>(words);
}

void BM_WordReaderInMemory(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  SchemaFile file(*reader);
  std::size_t words = 0;
  for (auto _ : state) benchmark::DoNotOptimize(words = read_all_words(file));
  report_words(state, words);
}
BENCHMARK(BM_WordReaderInMemory)->Unit(benchmark::kMillisecond);

// Every word as a view of the text where it stands, without the copy into the buffer.
void BM_NextWordInMemory(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  SchemaFile file(*reader);
  std::size_t words = 0;
  for (auto _ : state) {
    reader->rewind();
    words = 0;
    while (!next_word(file).empty()) ++words;
    benchmark::DoNotOptimize(words);
  }
  report_words(state, words);
}
BENCHMARK(BM_NextWordInMemory)->Unit(benchmark::kMillisecond);

void BM_WordReaderFromFile(benchmark::State& state) {
  const SchemaOnDisk disk;
  const auto reader = TextReader::open(disk.path());
  if (!reader) {
    state.SkipWithError("cannot open the schema file");
    return;
  }
  SchemaFile file(*reader);
  std::size_t words = 0;
  for (auto _ : state) benchmark::DoNotOptimize(words = read_all_words(file));
  report_words(state, words);
}
BENCHMARK(BM_WordReaderFromFile)->Unit(benchmark::kMillisecond);

// What a cycle does for the last table: rewind, look for its name, read its columns.
void BM_ColumnWalkOfTheLastTable(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  SchemaFile file(*reader);
  const std::string name = table_name(tables);
  std::size_t columns = 0;
  for (auto _ : state) {
    columns = 0;
    ColumnWalk walk(file, name);
    while (walk.next() != nullptr) ++columns;
    benchmark::DoNotOptimize(columns);
  }
  if (columns == 0) state.SkipWithError("the last table has no columns");
  report_bytes(state);
  state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_ColumnWalkOfTheLastTable)->Unit(benchmark::kMillisecond);

// `getcolumn` alone, over every column of a smaller schema: the list of each table ends at the
// next CREATE, and the walk goes on behind that table's TABLE and name.
void BM_GetColumn(benchmark::State& state) {
  const auto reader = TextReader::from_text(large_schema(2000));
  SchemaFile file(*reader);
  sqltable column;
  std::int64_t records = 0;
  for (auto _ : state) {
    bool more = find_table(file, table_name(1));
    while (more) {
      while (getcolumn(file, column)) ++records;
      more = skipcomment(file) && skipcomment(file);
    }
  }
  if (records == 0) state.SkipWithError("no columns read");
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_GetColumn)->Unit(benchmark::kMillisecond);

constexpr std::array<std::string_view, 6> checked_words = {
    "absolute",        // the first row
    "zone",            // the last row that holds a word
    "WriteText",       // folded before the scan
    "carrier_id",      // not reserved: the whole table is scanned
    "ledger_299999",   // a table name of the large schema
    "a_very_long_column_name",  // 15 characters or more: never scanned
};

void BM_Chkres(benchmark::State& state) {
  const std::string_view word = checked_words[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(chkres(word));
  state.SetLabel(std::string(word));
}
BENCHMARK(BM_Chkres)->DenseRange(0, checked_words.size() - 1);

// A console whose answers are empty lines and whose output goes nowhere.
class QuietConsole {
 public:
  QuietConsole() : in_(std::tmpfile()), out_(std::fopen("/dev/null", "w")) {
    if (in_ != nullptr) {
      for (int line = 0; line < 1000; ++line) std::fputs("\n", in_);
    }
  }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;
  ~QuietConsole() {
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
  }
  [[nodiscard]] bool ready() const { return in_ != nullptr && out_ != nullptr; }
  /// The console, its answers from the start again.
  Console& console() {
    std::rewind(in_);
    return console_;
  }

 private:
  std::FILE* in_;
  std::FILE* out_;
  Console console_{in_, out_, stderr};
};

// Whether `quiet` can be used; a benchmark that cannot use it is skipped with the reason.
bool usable(const QuietConsole& quiet, benchmark::State& state) {
  if (quiet.ready()) return true;
  state.SkipWithError("cannot open the console streams");
  return false;
}

// The listing of every table name, its output going nowhere, and an empty answer: as every
// cycle made it before the index, by reading the whole file.
void BM_TableListing(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  SchemaFile file(*reader, false);
  QuietConsole quiet;
  if (!usable(quiet, state)) return;
  std::string tablename;
  for (auto _ : state) benchmark::DoNotOptimize(gettable(file, quiet.console(), tablename));
  report_bytes(state);
}
BENCHMARK(BM_TableListing)->Unit(benchmark::kMillisecond);

// The listing as the first cycle makes it: the whole file read once, every word noted, and
// the index of the tables written.
void BM_TableListingThatMakesTheIndex(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  QuietConsole quiet;
  if (!usable(quiet, state)) return;
  std::string tablename;
  for (auto _ : state) {
    SchemaFile file(*reader);
    benchmark::DoNotOptimize(gettable(file, quiet.console(), tablename));
  }
  report_bytes(state);
}
BENCHMARK(BM_TableListingThatMakesTheIndex)->Unit(benchmark::kMillisecond);

// A later cycle: the listing printed from the index, and the walk of the last table from the
// place that the index holds for it.
void BM_LaterCycleOfTheLastTable(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  SchemaFile file(*reader);
  QuietConsole quiet;
  if (!usable(quiet, state)) return;
  std::string tablename = table_name(tables);
  gettable(file, quiet.console(), tablename);
  std::size_t columns = 0;
  for (auto _ : state) {
    gettable(file, quiet.console(), tablename);
    columns = 0;
    ColumnWalk walk(file, tablename);
    while (walk.next() != nullptr) ++columns;
    benchmark::DoNotOptimize(columns);
  }
  if (columns == 0) state.SkipWithError("the last table has no columns");
  report_bytes(state);
}
BENCHMARK(BM_LaterCycleOfTheLastTable)->Unit(benchmark::kMillisecond);

// A line editor stand-in for the table prompt that takes the names Tab would offer, as a first
// Tab of a cycle does, and answers with the last table.
class TabAtTheTablePrompt : public LineSource {
 public:
  std::optional<std::string> read_line(std::string_view /*prompt*/, Completions* completions,
                                       bool /*recall*/) override {
    offered = completions == nullptr ? 0 : completions->names().size();
    return table_name(tables);
  }
  std::size_t offered = 0;
};

// A later cycle's table prompt with one Tab: the listing and the names offered, both from the
// index (divide by the names for the time of one).
void BM_TabInALaterCycle(benchmark::State& state) {
  const auto reader = TextReader::from_text(schema_text());
  SchemaFile file(*reader);
  QuietConsole quiet;
  if (!usable(quiet, state)) return;
  TabAtTheTablePrompt editor;
  std::string tablename;
  gettable(file, quiet.console(), tablename);
  for (auto _ : state) {
    Console& console = quiet.console();
    console.set_line_source(&editor);
    gettable(file, console, tablename);
    console.set_line_source(nullptr);
  }
  if (editor.offered != tables) state.SkipWithError("Tab did not offer every table");
}
BENCHMARK(BM_TabInALaterCycle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tablewright::bench
