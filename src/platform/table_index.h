#pragma once

#include "platform/text_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace tablewright {

/// One table as an index holds it: where reading for it begins, and the marks that the reader
/// who made the index gave it.
struct IndexedTable {
  TextPosition position;
  std::uint32_t marks = 0;
};

/// The tables of a schema file, kept for the run in two unnamed temporary files: the listing as
/// it was printed (each name and a line feed, in file order) and, for each name, where reading
/// for its table begins, with marks of the reader's own. It holds the stamp of the file that it
/// was made from, so that it is used only while the file is unchanged. A reader makes it during
/// a pass over the whole file and uses it in place of later passes. Its memory is the same for
/// any number of tables.
class TableIndex {
 public:
  TableIndex();
  TableIndex(const TableIndex&) = delete;
  TableIndex& operator=(const TableIndex&) = delete;
  ~TableIndex();

  /// What an index holds: the listing and where each table's reading begins, or the listing
  /// alone, for a reader that finds its tables by other means.
  enum class Holds : bool { listing_and_places, listing };

  /// Begins a new index of the file as `stamp` shows it before the pass, holding what `holds`
  /// says; the old one is gone.
  void begin(const FileStamp& stamp, Holds holds = Holds::listing_and_places);
  /// Adds the next table of the listing. A failing write leaves no index, without a message.
  void add(std::string_view name, const TextPosition& position, std::uint32_t marks);
  /// Adds the next table of an index that holds the listing alone, as `add` does.
  void add_name(std::string_view name);
  /// Adds the next table as `add` does, but for its line of the listing, which comes with
  /// others through `add_listing`.
  void add_record(const TextPosition& position, std::uint32_t marks);
  /// Adds the next lines of the listing, each a name and a line feed, one for each table that
  /// `add_record` was given or will be, in the same order.
  void add_listing(std::string_view lines);
  /// Ends the pass, with the file as `stamp` shows it after the pass and marks for the whole
  /// file. The index is kept when the stamp is the one that `begin` was given and the file was
  /// last modified long enough before that a later change cannot leave the same stamp.
  void finish(const FileStamp& stamp, std::uint32_t file_marks);
  /// Forgets the index.
  void drop();

  /// Whether the last pass made the whole listing, kept or not: it can be read until the next
  /// `begin`, even when `finish` did not keep it for the file.
  [[nodiscard]] bool made() const { return made_; }

  /// Whether the index was made from the file as `stamp` shows it now.
  [[nodiscard]] bool describes(const FileStamp& stamp) const;
  /// The marks that `finish` was given.
  [[nodiscard]] std::uint32_t file_marks() const { return file_marks_; }
  /// Changes with every `begin`, so that what a user of the index remembers can be told apart.
  [[nodiscard]] std::uint64_t generation() const { return generation_; }

  /// Hands the listing to `print`, in pieces, exactly as it was added: every name and a line
  /// feed. A failing read is fatal.
  template <class Print>
  void print_listing(const Print& print) {
    for (std::uint64_t offset = 0;;) {
      const std::string_view piece = listing_piece(offset);
      if (piece.empty()) return;
      print(piece);
      offset += piece.size();
    }
  }
  /// Calls visit(name) for every name of the listing, in its order. A failing read is fatal.
  void visit_listing(const std::function<void(std::string_view)>& visit);
  /// The first table of the listing called `name` whose marks hold all of `marks`; nullopt when
  /// there is none, or the index holds the listing alone. A failing read is fatal.
  std::optional<IndexedTable> first_named(std::string_view name, std::uint32_t marks);

 private:
  struct Files;
  enum class State { none, making, ready };

  std::string_view listing_piece(std::uint64_t offset);

  std::unique_ptr<Files> files_;
  State state_ = State::none;
  Holds holds_ = Holds::listing_and_places;
  FileStamp stamp_;
  std::uint32_t file_marks_ = 0;
  std::uint64_t generation_ = 0;
  bool made_ = false;
};

}  // namespace tablewright
