#include "schema/table_search.h"

#include "schema/word_reader.h"

#include <optional>

namespace tablewright {
namespace {

// Whether no word of the file is `tablename`, as far as the index and its words can tell, for
// a name that no table so marked has. A name word equal to it would be of a table of that name,
// left unmarked only where the words seen may hold the name or the listing was out of step.
bool surely_absent(const SchemaFile& file, const std::string& tablename) {
  if ((file.index.file_marks() & every_word_seen) == 0) return false;
  if (tablename.empty()) return true;  // no word is empty
  // A word holding "(" may have been seen without the text before it in the file.
  return noted_word(tablename) && tablename.find('(') == std::string::npos &&
         !file.seen.may_hold(tablename);
}

// Where the index puts the walk's start for `tablename`: behind `position`, or nowhere; nullopt
// when it cannot tell.
std::optional<TableStart> indexed_start(SchemaFile& file, const std::string& tablename) {
  if (const std::optional<IndexedTable> table =
          file.index.first_named(tablename, first_word_of_its_name)) {
    return TableStart{file.index.generation(), tablename, true, table->position};
  }
  if (surely_absent(file, tablename)) {
    return TableStart{file.index.generation(), tablename, false, {}};
  }
  return std::nullopt;
}

}  // namespace

bool find_table_start(SchemaFile& file, const std::string& tablename) {
  if (!file.indexing || !file.index.describes(file.fp.stamp())) return find_table(file, tablename);
  TableStart& start = file.start;
  if (start.generation != file.index.generation() || start.tablename != tablename) {
    if (std::optional<TableStart> indexed = indexed_start(file, tablename)) {
      start = std::move(*indexed);
    } else {
      const bool found = find_table(file, tablename);
      start = TableStart{file.index.generation(), tablename, found, file.fp.position()};
      return found;
    }
  }
  file.buffer = start.found ? tablename : std::string();
  if (start.found) file.fp.seek(start.position);
  return start.found;
}

}  // namespace tablewright
