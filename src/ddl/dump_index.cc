#include "ddl/dump_index.h"

#include "platform/fixed_ring.h"
#include "platform/fresh_memory.h"
#include "platform/record_file.h"
#include "platform/text_hash.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace tablewright::ddl {
namespace {

// The hashes of the keys are spread over this many chains.
constexpr std::size_t chain_count = std::size_t{1} << 17;

// A record: the key's hash (4 bytes), the number (plus one) of the record before it in its
// chain (6 bytes), and 6 bytes of the place's offset with the kind and whether plain above it.
constexpr std::size_t record_size = 16;
constexpr unsigned offset_bits = 45;
constexpr std::uint64_t largest_offset = (std::uint64_t{1} << offset_bits) - 1;
constexpr std::uint64_t plain_bit = std::uint64_t{1} << 47;
static_assert(static_cast<unsigned>(IndexedStatement::create_type) < 4, "a kind takes two bits");

// From this size on, a dump is taken to hold enough tables to write most pages of the tables
// of the pass; a dump of one table and many ALTER TABLEs seldom reaches it.
constexpr std::int64_t dense_dump_bytes = std::int64_t{16} << 20;

// The hash of a record of `kind` under the key whose `key_text_hash` is `text_hash`.
std::uint32_t hash_of(IndexedStatement kind, std::uint64_t text_hash) {
  const std::uint64_t hash =
      (text_hash ^ (static_cast<std::uint64_t>(kind) + 1) * 0xBF58476D1CE4E5B9ULL) *
      text_hash_factor;
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

PageUse pages_for_dump(std::int64_t bytes) {
  return bytes >= dense_dump_bytes ? PageUse::dense : PageUse::sparse;
}

struct DumpIndex::Records {
  explicit Records(PageUse use) : last(chain_count, use) {}

  // A record that waits to be chained and written.
  struct Waiting {
    std::uint32_t hash = 0;
    IndexedStatement kind = IndexedStatement::create_table;
    IndexedPlace place;
  };
  // How many records wait at most: the processor fetches their chains' last numbers meanwhile,
  // from far off in memory, which takes longer than one statement's reading.
  static constexpr std::size_t most_waiting = 8;

  RecordFile file;
  std::uint64_t count = 0;
  FixedRing<Waiting, most_waiting> waiting;
  // By chain: the number (plus one) of its last record; untouched chains cost no memory.
  ZeroedArray<std::uint64_t> last;

  // Records wait here to be appended to the file many at once, each written in place.
  static constexpr std::size_t out_records = 4096;
  std::unique_ptr<char[]> out = std::make_unique_for_overwrite<char[]>(out_records * record_size);
  std::size_t out_count = 0;

  bool flush() {
    while (!waiting.empty()) {
      if (!store()) return false;
    }
    return write_out() && file.flush();
  }

  bool write_out() {
    const std::size_t bytes = out_count * record_size;
    out_count = 0;
    return file.append(out.get(), bytes);
  }

  bool add(IndexedStatement kind, std::uint64_t key_hash, const IndexedPlace& at) {
    if (at.place.offset > largest_offset || count + waiting.size() >= largest_48) return false;
    const bool stored = !waiting.full() || store();
    Waiting& next = waiting.next_room();
    next.hash = hash_of(kind, key_hash);
    next.kind = kind;
    // Field by field: the caller has just made `at` of stores of other sizes, which the
    // processor cannot hand on to loads of 16 bytes that span them.
    next.place.number = at.number;
    next.place.place.offset = at.place.offset;
    next.place.plain = at.plain;
    __builtin_prefetch(&last[next.hash % chain_count]);
    waiting.push();
    return stored;
  }

  // Chains and writes the oldest record that waits.
  bool store() {
    const Waiting& oldest = waiting.oldest();
    waiting.pop();
    std::uint64_t& chain = last[oldest.hash % chain_count];
    // Every byte of the record is written below.
    char* const record = out.get() + out_count * record_size;
    std::memcpy(record, &oldest.hash, 4);
    put_48(chain, record + 4);
    const std::uint64_t kind = static_cast<std::uint64_t>(oldest.kind) << offset_bits;
    put_48(oldest.place.place.offset | kind | (oldest.place.plain ? plain_bit : 0), record + 10);
    chain = ++count;
    return ++out_count < out_records || write_out();
  }

  // The record numbered `number`, from a run of records read at once that ends with it: the
  // records of one key that a search walks, from the newest back, often lie close together,
  // and a walk that goes on into the records before the run reads a run twice as long.
  const char* record(std::uint64_t number) {
    if (number < held_first_ || number - held_first_ >= held_count_) hold(number);
    return held_.get() + (number - held_first_) * record_size;
  }

  void hold(std::uint64_t number) {
    if (!held_) held_ = std::make_unique_for_overwrite<char[]>(longest_run * record_size);
    const bool going_back = held_count_ > 0 && number < held_first_ &&
                            held_first_ - number <= held_count_;
    run_ = going_back ? std::min(run_ * 2, longest_run) : shortest_run;
    held_first_ = number + 1 >= run_ ? number + 1 - run_ : 0;
    held_count_ = static_cast<std::size_t>(number + 1 - held_first_);
    file.read_exactly(held_.get(), held_count_ * record_size, held_first_ * record_size);
  }

  // A run of records is 4 KiB to 64 KiB.
  static constexpr std::size_t shortest_run = 4096 / record_size;
  static constexpr std::size_t longest_run = 16 * shortest_run;
  std::unique_ptr<char[]> held_;
  std::uint64_t held_first_ = 0;
  std::size_t held_count_ = 0;  // 0: no run is held
  std::size_t run_ = shortest_run;
};

// Defined here because the unique_ptr needs the complete Records type to destroy it.
DumpIndex::DumpIndex() = default;
DumpIndex::~DumpIndex() = default;

void DumpIndex::begin(const FileStamp& stamp) {
  drop();
  // Tables are searched through the records here, never by the listing's own places.
  tables_.begin(stamp, TableIndex::Holds::listing);
  // New files each time, as the table index makes them.
  records_.reset();
  auto records = std::make_unique<Records>(pages_for_dump(stamp.size));
  if (!records->file.open()) return;
  records_ = std::move(records);
  making_ = true;
}

void DumpIndex::add_table(std::string_view listed, std::uint64_t key_hash,
                          const IndexedPlace& at) {
  if (!making_) return;
  tables_.add_name(listed);
  if (!records_->add(IndexedStatement::create_table, key_hash, at)) drop();
}

std::uint64_t DumpIndex::next_number() const {
  if (records_ == nullptr) return 0;
  return records_->count + records_->waiting.size();
}

void DumpIndex::add_statement(IndexedStatement kind, std::string_view key, const IndexedPlace& at) {
  add_hashed_statement(kind, key_text_hash(key), at);
}

void DumpIndex::add_hashed_statement(IndexedStatement kind, std::uint64_t key_hash,
                                     const IndexedPlace& at) {
  if (making_ && !records_->add(kind, key_hash, at)) drop();
}

void DumpIndex::finish(const FileStamp& stamp) {
  if (!making_) return;
  making_ = false;
  // The records must be written before the table index is finished, or it could describe a file
  // whose records are incomplete.
  if (!records_->flush()) {
    drop();
    return;
  }
  tables_.finish(stamp, unsure_ ? 0 : sure_mark);
}

void DumpIndex::drop() {
  making_ = false;
  unsure_ = false;
  tables_.drop();
  found_.reset();
}

void DumpIndex::keep_found(std::string_view listed, std::shared_ptr<const Table> table) {
  found_listed_ = listed;
  found_ = std::move(table);
}

bool DumpIndex::describes(const FileStamp& stamp) const {
  return !making_ && records_ != nullptr && tables_.describes(stamp);
}

std::uint64_t DumpIndex::walk(IndexedStatement kind, std::uint32_t hash, std::uint64_t number,
                             std::size_t most, std::vector<IndexedPlace>* found,
                             std::size_t& taken) {
  const char* record = nullptr;
  const std::uint64_t wanted_kind = static_cast<std::uint64_t>(kind) << offset_bits;
  for (taken = 0; number != 0 && taken < most; number = get_48(record + 4)) {
    record = records_->record(number - 1);
    std::uint32_t record_hash = 0;
    std::memcpy(&record_hash, record, 4);
    const std::uint64_t place_bits = get_48(record + 10);
    if (record_hash != hash || (place_bits & ~plain_bit & ~largest_offset) != wanted_kind) {
      continue;
    }
    ++taken;
    if (found == nullptr) continue;
    IndexedPlace place;
    place.number = number - 1;
    place.plain = (place_bits & plain_bit) != 0;
    place.place.offset = place_bits & largest_offset;
    found->push_back(place);
  }
  return number;
}

bool DumpIndex::statements(IndexedStatement kind, std::string_view key, std::size_t most,
                           std::vector<IndexedPlace>& found) {
  found.clear();
  const std::uint32_t hash = hash_of(kind, key_text_hash(key));
  std::size_t taken = 0;
  walk(kind, hash, records_->last[hash % chain_count], most + 1, &found, taken);
  if (found.size() > most) return false;
  std::reverse(found.begin(), found.end());
  return true;
}

bool DumpIndex::each_statement(IndexedStatement kind, std::string_view key, std::size_t batch,
                               std::vector<IndexedPlace>& found, const EachVisit& visit) {
  // The chain runs from the newest record back. A first walk, which only counts, notes where
  // each batch begins, counted from the newest; the batches are then taken oldest first, each
  // walked again.
  const std::uint32_t hash = hash_of(kind, key_text_hash(key));
  std::vector<std::uint64_t> starts;
  std::size_t total = 0;
  for (std::uint64_t number = records_->last[hash % chain_count]; number != 0;) {
    starts.push_back(number);
    std::size_t taken = 0;
    number = walk(kind, hash, number, batch, nullptr, taken);
    total += taken;
  }
  for (std::size_t part = starts.size(); part-- > 0;) {
    found.clear();
    std::size_t taken = 0;
    walk(kind, hash, starts[part], batch, &found, taken);
    std::reverse(found.begin(), found.end());
    if (!visit(found, total)) return false;
  }
  return true;
}

}  // namespace tablewright::ddl
