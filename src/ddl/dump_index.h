#pragma once

#include "ddl/source_cursor.h"
#include "ddl/table_model.h"
#include "platform/fresh_memory.h"
#include "platform/table_index.h"
#include "platform/text_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// The statements whose beginnings a dump index keeps (create_type: CREATE TYPE and DOMAIN). A
/// CREATE UNIQUE INDEX is kept as an alter_table under its table's key, as it changes the table
/// where it stands among them.
enum class IndexedStatement : std::uint8_t { create_table, alter_table, create_type };

/// How the tables that the listing pass of a dump of `bytes` bytes fills take their pages: a
/// large dump writes most of them.
PageUse pages_for_dump(std::int64_t bytes);

/// One statement as a dump index gives it back.
struct IndexedPlace {
  std::uint64_t number = 0;  ///< its place among the statements kept, in file order
  SourcePlace place;         ///< where it begins
  bool plain = true;         ///< it ends at ";": no DELIMITER line changed that before it
};

/// What the listing pass of a dump finds out for the later steps of the run, kept in unnamed
/// temporary files: the listing as a table index holds it, and where every listed CREATE TABLE,
/// every ALTER TABLE and every CREATE TYPE begins, each under a key (the listed name, the name an
/// ALTER TABLE targets, the type's name, as the reader makes them). It is stamped with the file
/// it was made from, and its memory is the same for any number of tables: a fixed table of the
/// last statement of each hash of the keys, and in each record the one before it. Besides, it
/// keeps the table that a search found last, for the next search of the same name.
class DumpIndex {
 public:
  DumpIndex();
  DumpIndex(const DumpIndex&) = delete;
  DumpIndex& operator=(const DumpIndex&) = delete;
  ~DumpIndex();

  /// Begins a new index of the file as `stamp` shows it before the pass; the old one is gone.
  void begin(const FileStamp& stamp);
  /// Adds the next listed table, with the place of its CREATE TABLE kept under the key whose
  /// `key_text_hash` is `key_hash`.
  void add_table(std::string_view listed, std::uint64_t key_hash, const IndexedPlace& at);
  /// Whether the last pass made the index whole, kept by `finish` or not: its records and
  /// listing can be read until the next `begin`.
  [[nodiscard]] bool made() const { return tables_.made(); }
  /// The number the next statement added gets.
  [[nodiscard]] std::uint64_t next_number() const;
  /// Adds a statement of `kind` under `key`. A failing write leaves no index.
  void add_statement(IndexedStatement kind, std::string_view key, const IndexedPlace& at);
  /// As `add_statement`, under the key whose `key_text_hash` is `key_hash`.
  void add_hashed_statement(IndexedStatement kind, std::uint64_t key_hash, const IndexedPlace& at);
  /// Notes a statement that a search of the whole file may fail on, which the index does not
  /// hold: searches then read the whole file.
  void note_unsure() { unsure_ = true; }
  /// Ends the pass with the file as `stamp` shows it now; the index is kept as a table index
  /// keeps itself.
  void finish(const FileStamp& stamp);
  /// Forgets the index.
  void drop();

  /// Whether the index was made from the file as `stamp` shows it now.
  [[nodiscard]] bool describes(const FileStamp& stamp) const;
  /// Whether searches can go by the index: no statement was noted unsure.
  [[nodiscard]] bool searches_sure() const { return tables_.file_marks() == sure_mark; }

  /// Hands the listing to `print` in pieces: every listed name and a line feed.
  template <class Print>
  void print_listing(const Print& print) {
    tables_.print_listing(print);
  }
  /// Calls visit(name) for every name of the listing the last pass made, whether `finish` kept
  /// it or not; false, with nothing visited, when that pass did not make it whole.
  bool visit_made_listing(const std::function<void(std::string_view)>& visit) {
    if (!made()) return false;
    tables_.visit_listing(visit);
    return true;
  }
  /// As `visit_made_listing`, handing `print` the listing in pieces, as `print_listing` does.
  bool print_made_listing(const std::function<void(std::string_view)>& print) {
    if (!made()) return false;
    tables_.print_listing(print);
    return true;
  }
  /// Calls visit(name) for every listed name, in file order.
  void visit_listing(const std::function<void(std::string_view)>& visit) {
    tables_.visit_listing(visit);
  }
  /// The statements of `kind` kept under `key` (and perhaps some under other keys of the same
  /// hash), in file order, into `found`; false when there are more than `most`. A failing read
  /// is fatal.
  bool statements(IndexedStatement kind, std::string_view key, std::size_t most,
                  std::vector<IndexedPlace>& found);
  /// As `statements`, for any number of them: handed to `visit` in file order, at most
  /// `batch` at a time in `found`, so that the memory stays the same however many there are.
  /// Stops, and returns false, when `visit` returns false. `visit` is told, too, how many
  /// there are in all (an upper bound: keys of the same hash count).
  using EachVisit = std::function<bool(const std::vector<IndexedPlace>&, std::size_t total)>;
  bool each_statement(IndexedStatement kind, std::string_view key, std::size_t batch,
                      std::vector<IndexedPlace>& found, const EachVisit& visit);

  /// Keeps `table`, which the search for `listed` found in the file that the index describes,
  /// in place of the one kept before, until the index is begun anew or dropped.
  void keep_found(std::string_view listed, std::shared_ptr<const Table> table);
  /// The table kept for `listed`, or none.
  [[nodiscard]] std::shared_ptr<const Table> found(std::string_view listed) const {
    return found_ != nullptr && found_listed_ == listed ? found_ : nullptr;
  }

 private:
  struct Records;
  static constexpr std::uint32_t sure_mark = 1;

  /// Takes the statements of `kind` under the hash of `key` in the chain from the record
  /// numbered `number` - 1 back, newest first, up to `most` of them: appends them to `found`
  /// unless it is null, and counts them in `taken`; returns where the chain goes on behind the
  /// last one taken (0 at its start).
  std::uint64_t walk(IndexedStatement kind, std::uint32_t hash, std::uint64_t number,
                     std::size_t most, std::vector<IndexedPlace>* found, std::size_t& taken);

  TableIndex tables_;
  std::unique_ptr<Records> records_;
  bool making_ = false;
  bool unsure_ = false;
  std::string found_listed_;
  std::shared_ptr<const Table> found_;
};

}  // namespace tablewright::ddl
