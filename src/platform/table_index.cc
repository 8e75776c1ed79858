#include "platform/table_index.h"

#include "platform/byte_vectors.h"
#include "platform/record_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace tablewright {
namespace {

constexpr std::size_t piece_size = std::size_t{64} * 1024;

// A table's record: where its reading begins and its marks, at its number times the size.
constexpr std::size_t record_size = 12;

void store(const IndexedTable& table, char* to) {
  const std::uint64_t anchor = table.position.anchor;
  const auto taken = static_cast<std::uint32_t>(table.position.taken);
  const auto marks = static_cast<std::uint16_t>(table.marks);
  if constexpr (std::endian::native == std::endian::little) {
    // Two stores of the whole record, which the copy after it reads back at once: pieces of
    // it stored one by one would keep the processor waiting for them.
    const std::uint64_t head = (anchor & largest_48) | (std::uint64_t{taken} << 48);
    const std::uint32_t tail = (taken >> 16) | (std::uint32_t{marks} << 16);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + 8, &tail, sizeof tail);
  } else {
    put_48(anchor, to);
    std::memcpy(to + 6, &taken, 4);
    std::memcpy(to + 10, &marks, 2);
  }
}

IndexedTable load(const char* from) {
  IndexedTable table;
  table.position.anchor = get_48(from);
  std::uint32_t taken = 0;
  std::memcpy(&taken, from + 6, 4);
  table.position.taken = taken;
  std::uint16_t marks = 0;
  std::memcpy(&marks, from + 10, 2);
  table.marks = marks;
  return table;
}

// The number of line feeds in [data, data + size), sixteen bytes at a time: each byte of a
// vector counts those of its place, up to 255 of them, before they are added up.
std::uint64_t count_line_feeds(const char* data, std::size_t size) {
  constexpr std::size_t most_in_a_byte = 255;
  std::uint64_t count = 0;
  std::size_t at = 0;
  while (at + sizeof(Bytes) <= size) {
    Bytes counts{};
    for (std::size_t step = 0; step < most_in_a_byte && at + sizeof(Bytes) <= size;
         ++step, at += sizeof(Bytes)) {
      Bytes bytes;
      std::memcpy(&bytes, data + at, sizeof bytes);
      counts -= (bytes == '\n');  // -1 where a line feed is
    }
    for (std::size_t lane = 0; lane < sizeof(Bytes); ++lane) {
      count += static_cast<unsigned char>(counts[lane]);
    }
  }
  return count + static_cast<std::uint64_t>(std::count(data + at, data + size, '\n'));
}

}  // namespace

struct TableIndex::Files {
  RecordFile listing;
  RecordFile records;
  std::vector<char> buffer = std::vector<char>(piece_size);
};

TableIndex::TableIndex() = default;
TableIndex::~TableIndex() = default;

void TableIndex::begin(const FileStamp& stamp, Holds holds) {
  drop();
  made_ = false;
  ++generation_;
  // New files each time: emptying a file and writing it again costs more on some file systems,
  // which then make sure at its close that the new content has its place on the disk.
  files_.reset();
  auto files = std::make_unique<Files>();
  if (!files->listing.open()) return;
  if (holds == Holds::listing_and_places && !files->records.open()) return;
  files_ = std::move(files);
  holds_ = holds;
  stamp_ = stamp;
  state_ = State::making;
}

void TableIndex::add(std::string_view name, const TextPosition& position, std::uint32_t marks) {
  if (state_ != State::making) return;
  add_record(position, marks);
  add_name(name);
}

void TableIndex::add_name(std::string_view name) {
  if (state_ != State::making) return;
  // A name that would break the listing into lines leaves no index rather than a wrong one.
  if (name.find('\n') != std::string_view::npos ||
      !files_->listing.append(name.data(), name.size()) || !files_->listing.append("\n", 1)) {
    drop();
  }
}

void TableIndex::add_record(const TextPosition& position, std::uint32_t marks) {
  if (state_ != State::making || holds_ != Holds::listing_and_places) return;
  char record[record_size];
  store(IndexedTable{position, marks}, record);
  // What does not fit a record leaves no index rather than a wrong one.
  const bool fits = position.anchor <= largest_48 && position.taken <= UINT32_MAX &&
                    marks <= UINT16_MAX;
  if (!fits || !files_->records.append(record, record_size)) drop();
}

void TableIndex::add_listing(std::string_view lines) {
  if (state_ == State::making && !files_->listing.append(lines.data(), lines.size())) drop();
}

void TableIndex::finish(const FileStamp& stamp, std::uint32_t file_marks) {
  if (state_ != State::making) return;
  const bool known = stamp.identity.known || stamp.fixed;
  made_ = files_->listing.flush() &&
          (holds_ == Holds::listing || files_->records.flush());
  if (!made_ || !known || stamp != stamp_ || !settled(stamp)) {
    drop();
    return;
  }
  file_marks_ = file_marks;
  state_ = State::ready;
}

void TableIndex::drop() {
  state_ = State::none;
  file_marks_ = 0;
}

bool TableIndex::describes(const FileStamp& stamp) const {
  return state_ == State::ready && stamp == stamp_;
}

std::string_view TableIndex::listing_piece(std::uint64_t offset) {
  return files_->listing.read(offset, files_->buffer);
}

void TableIndex::visit_listing(const std::function<void(std::string_view)>& visit) {
  std::string name;  // the name a piece of the listing began or went on with
  print_listing([&name, &visit](std::string_view piece) {
    while (!piece.empty()) {
      const auto* line_feed =
          static_cast<const char*>(std::memchr(piece.data(), '\n', piece.size()));
      if (line_feed == nullptr) {
        name.append(piece);
        return;
      }
      const auto length = static_cast<std::size_t>(line_feed - piece.data());
      if (name.empty()) {
        visit(piece.substr(0, length));  // the common case: the whole name in this piece
      } else {
        name.append(piece.substr(0, length));
        visit(name);
        name.clear();
      }
      piece.remove_prefix(length + 1);
    }
  });
}

std::optional<IndexedTable> TableIndex::first_named(std::string_view name, std::uint32_t marks) {
  if (state_ != State::ready || holds_ == Holds::listing ||
      name.find('\n') != std::string_view::npos) {
    return std::nullopt;
  }
  // The listing is read as if a line feed came first, so that every line is looked for as the
  // name between two line feeds. `window` holds the part read and not yet passed, and `line`
  // is the number of the line that begins right behind its first character.
  const std::string wanted = "\n" + std::string(name) + "\n";
  std::string window = "\n";
  std::uint64_t line = 0;
  for (std::uint64_t offset = 0;;) {
    const std::string_view piece = files_->listing.read(offset, files_->buffer);
    if (piece.empty()) return std::nullopt;
    offset += piece.size();
    window += piece;
    std::size_t passed = 0;
    for (std::size_t found = find_text(window, wanted, 0); found != std::string_view::npos;
         found = find_text(window, wanted, found + 1)) {
      line += count_line_feeds(window.data() + passed, found - passed);
      passed = found;
      char record[record_size];
      files_->records.read_exactly(record, record_size, line * record_size);
      const IndexedTable table = load(record);
      if ((table.marks & marks) == marks) return table;
    }
    // Keep what may begin a line that ends in the next piece.
    const std::size_t kept = std::min(window.size() - passed, wanted.size() - 1);
    const std::size_t cut = window.size() - kept;
    line += count_line_feeds(window.data() + passed, cut - passed);
    window.erase(0, cut);
  }
}

}  // namespace tablewright
