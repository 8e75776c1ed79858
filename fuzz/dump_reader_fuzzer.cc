// Arbitrary bytes as a schema dump: the first byte picks the dialect, the rest is the file. Lists
// the tables, then reads every listed one as the dialect mode does. A fatal error is a fine
// ending; a crash, a sanitizer report or a listed table that cannot be found again is a
// finding. The same bytes are then read from a real file a few bytes at a time, and again with
// the index that the listing makes, and must read the same. Where the bytes read as a column
// added in the commonest ALTER TABLE shape, the tokens must add the same column; and what comes
// after the first line feed reads the same after the text before it as it does alone.

#include "ddl/alter_table_applier.h"
#include "ddl/altered_columns.h"
#include "ddl/dump_index.h"
#include "ddl/dump_reader.h"
#include "ddl/quick_addition.h"
#include "ddl/statement_lexer.h"
#include "ddl/typed_names.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "servers/server_list.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tablewright::FatalError;
using tablewright::TextReader;
namespace ddl = tablewright::ddl;

void require(bool condition) {
  if (!condition) std::abort();
}

// Every listed table found again by its listed name, as typed at the table prompt too.
void read_table(ddl::DumpReader& reader, const ddl::DialectRules& rules, const std::string& listed,
                std::string& seen) {
  const std::shared_ptr<const ddl::Table> table = reader.find_table(listed);
  require(table != nullptr);
  require(ddl::listed_name(*table, rules) == listed);
  std::string found;
  require(ddl::find_named_table(reader, listed, rules, found) != nullptr && found == listed);
  seen += listed + "(";
  // A quoted name may be empty ("" is a name in SQLite), so any name goes.
  for (const ddl::Column& column : table->columns) {
    seen += column.name + " " + column.declared_type + (column.nullable ? "," : " NOT NULL,");
  }
  for (const ddl::TableKey& key : table->keys) {
    seen += (key.primary ? " PRIMARY " : " UNIQUE ") + key.name + "(";
    for (const std::string& column : key.columns) seen += column + ",";
    seen += ")";
  }
  seen += ")\n";
}

// All that one reading finds, errors included, as text to compare.
std::string readout(TextReader& file, const ddl::DialectRules& rules,
                    ddl::DumpIndex* index = nullptr) {
  ddl::DumpReader reader(file, rules, "s.sql", index);
  std::string seen;
  std::vector<std::string> names;
  try {
    reader.list_tables([&names](const std::string& name) { names.push_back(name); });
  } catch (const FatalError& error) {
    return seen + error.what();
  }
  for (const std::string& name : names) {
    try {
      read_table(reader, rules, name, seen);
    } catch (const FatalError& error) {
      seen += error.what();
    }
  }
  return seen;
}

// The column that the text alone adds is the one the tokens add, to a table of one column.
void check_quick_addition(const std::string& bytes, const ddl::DialectRules& rules) {
  // The read buffer holds the text up to its first NUL, where the text ends.
  const std::string text = bytes.substr(0, bytes.find('\0'));
  ddl::QuickAddition addition;
  if (!ddl::quick_addition(text, rules, addition)) return;
  std::vector<ddl::Column> quick(1);
  quick[0].name = "id";
  const std::vector<std::string> quick_target = addition.target;
  {
    ddl::AlteredColumns altered(quick, rules);
    ddl::add_quick_addition(altered, std::move(addition.column));
    altered.finish();
  }
  std::vector<ddl::Column> tokens(1);
  tokens[0].name = "id";
  std::vector<std::string> tokens_target;
  const auto file = TextReader::from_text(text);
  ddl::StatementLexer lexer(*file, rules, "s.sql");
  try {
    require(lexer.next_statement() && ddl::read_alter_table_target(lexer, tokens_target));
    ddl::AlteredColumns altered(tokens, rules);
    std::vector<ddl::TableKey> keys;
    ddl::apply_alter_table(lexer, altered, keys);
    require(keys.empty());
    altered.finish();
  } catch (const FatalError&) {
    std::abort();
  }
  require(quick_target == tokens_target && quick == tokens);
}

// A reader of added columns that read the text before the first line feed reads the rest as
// `quick_addition` reads it alone, though it may repeat the text before in part.
void check_repeated_addition(const std::string& bytes, const ddl::DialectRules& rules) {
  const std::string text = bytes.substr(0, bytes.find('\0'));
  const std::size_t line_feed = text.find('\n');
  if (line_feed == std::string::npos) return;
  ddl::QuickAdditions additions;
  std::optional<ddl::Column> column;
  additions.read(std::string_view(text).substr(0, line_feed), rules, column);
  const std::string_view rest = std::string_view(text).substr(line_feed + 1);
  ddl::QuickAddition alone;
  const bool read = additions.read(rest, rules, column);
  require(read == ddl::quick_addition(rest, rules, alone));
  require(!read || (additions.target() == alone.target && *column == alone.column));
}

// A file of this process's own for the second reading.
const std::filesystem::path& dump_path() {
  static const std::filesystem::path path = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() /
                                 ("tablewright-fuzz-dump-" + std::to_string(::getpid()));
    std::atexit([] { std::filesystem::remove(dump_path()); });
    return made;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto servers = tablewright::servers::all_servers();
  const std::unique_ptr<tablewright::dialects::SqlDialect> dialect =
      servers[data[0] % servers.size()].make_dialect();
  const ddl::DialectRules& rules = dialect->rules();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  check_quick_addition(text, rules);
  check_repeated_addition(text, rules);
  const std::string in_memory = readout(*TextReader::from_text(text), rules);
  {
    std::ofstream file(dump_path(), std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // Small reads put the ends of the reader's chunks everywhere: inside names, strings, comments.
  const std::unique_ptr<TextReader> reader = TextReader::open(dump_path().string(), 1 + size % 61);
  require(reader != nullptr);
  require(readout(*reader, rules) == in_memory);
  // The listing pass makes an index (kept or not, as the file is fresh) and reads again what
  // it could not tell; a second cycle goes by what was kept.
  ddl::DumpIndex index;
  require(readout(*reader, rules, &index) == in_memory);
  require(readout(*reader, rules, &index) == in_memory);
  return 0;
}
