#include "ddl/altered_columns.h"

#include "ddl/column_checks.h"
#include "ddl/parse_support.h"
#include "platform/fresh_memory.h"

#include <utility>

namespace tablewright::ddl {
namespace {

// Leaves at position i what was at position order[i], for an `order` that names every
// position once: each cycle of the permutation is followed once, each column moved once.
void permute(std::vector<Column>& columns, const std::vector<AlteredColumns::Slot>& order) {
  std::vector<bool> placed(columns.size());
  for (std::size_t start = 0; start < columns.size(); ++start) {
    if (placed[start]) continue;
    Column held = std::move(columns[start]);
    std::size_t at = start;
    for (;;) {
      placed[at] = true;
      const std::size_t from = order[at];
      if (from == start) break;
      columns[at] = std::move(columns[from]);
      at = from;
    }
    columns[at] = std::move(held);
  }
}

}  // namespace

AlteredColumns::AlteredColumns(std::vector<Column>& columns, const DialectRules& rules)
    : columns_(columns), rules_(rules), names_(columns, rules) {
  const auto count = static_cast<Slot>(columns.size());
  for (Slot slot = 0; slot < count; ++slot) names_.add(slot);
}

void AlteredColumns::make_chain() {
  if (chained_) return;
  const auto count = static_cast<Slot>(columns_.size());
  next_.reserve(columns_.capacity());
  previous_.reserve(columns_.capacity());
  for (Slot slot = 0; slot < count; ++slot) {
    next_.push_back(slot + 1 < count ? slot + 1 : none);
    previous_.push_back(slot > 0 ? slot - 1 : none);
  }
  if (count > 0) {
    first_ = 0;
    last_ = count - 1;
  }
  chained_ = true;
}

AlteredColumns::Slot AlteredColumns::find(std::string_view name, std::size_t hashed) const {
  const ColumnNames::Found found = names_.find(name, hashed);
  if (found.count == 0) return none;
  if (found.count == 1) return found.slot;
  // Only a dump that no server wrote names two columns alike; the first in order is meant.
  Slot slot = chained_ ? first_ : 0;
  while (!same_column(columns_[slot].name, name, rules_)) slot = chained_ ? next_[slot] : slot + 1;
  return slot;
}

void AlteredColumns::make_room() {
  if (expected_ == 0 || columns_.size() < columns_.capacity()) return;
  columns_.reserve(columns_.size() + expected_ + 1);
  // The room behind the columns is written only as columns come: whole huge pages of it
  // fault once each, where a long run of additions would fault every 4 KiB.
  advise_huge_pages(columns_.data() + columns_.size(),
                    (columns_.capacity() - columns_.size()) * sizeof(Column));
  names_.reserve(columns_.size() + expected_ + 1);
  expected_ = 0;
}

void AlteredColumns::link_after(Slot after, Slot slot) {
  const Slot next = after == none ? first_ : next_[after];
  previous_[slot] = after;
  next_[slot] = next;
  (after == none ? first_ : next_[after]) = slot;
  (next == none ? last_ : previous_[next]) = slot;
}

void AlteredColumns::unlink(Slot slot) {
  const Slot previous = previous_[slot];
  const Slot next = next_[slot];
  (previous == none ? first_ : next_[previous]) = next;
  (next == none ? last_ : previous_[next]) = previous;
}

AlteredColumns::Slot AlteredColumns::store(Column&& column, std::size_t hashed) {
  Slot slot = free_;
  if (slot == none) {
    make_room();
    slot = static_cast<Slot>(columns_.size());
    // Moved into the new room at once, not over a column made there first.
    columns_.push_back(std::move(column));
    if (chained_) {
      next_.push_back(none);
      previous_.push_back(none);
    }
  } else {
    free_ = next_[slot];
    columns_[slot] = std::move(column);
  }
  names_.add(slot, hashed);
  return slot;
}

void AlteredColumns::add_first(Column&& column) {
  make_chain();
  const std::size_t hashed = names_.hash(column.name);
  link_after(none, store(std::move(column), hashed));
  in_slot_order_ = false;
}

void AlteredColumns::add_after(Slot after, Column&& column, std::size_t hashed) {
  if (!chained_ && (after == none || after + 1 == columns_.size())) {
    // Behind the last column of a vector still in order, it stays in order without a chain.
    store(std::move(column), hashed);
    return;
  }
  make_chain();
  if (after == none) after = last_;
  // Behind the last column, a new slot keeps the vector in order (a free one is there only
  // after a drop, which ended that order anyway).
  if (after != last_) in_slot_order_ = false;
  link_after(after, store(std::move(column), hashed));
}

bool AlteredColumns::add_last_unless_named(Column&& column, std::size_t hashed) {
  if (chained_ || free_ != none) {
    if (find(column.name, hashed) != none) return false;
    add_after(none, std::move(column), hashed);
    return true;
  }
  // Behind the last column of a vector still in order: its slot is the next one, told to the
  // names before the column is put there, so that one probe both looks and adds.
  make_room();
  if (!names_.add_unless_named(static_cast<Slot>(columns_.size()), column.name, hashed)) {
    return false;
  }
  columns_.push_back(std::move(column));
  return true;
}

void AlteredColumns::replace(Slot slot, Column&& column) {
  names_.remove(slot);
  columns_[slot] = std::move(column);
  names_.add(slot);
}

void AlteredColumns::rename(Slot slot, std::string name) {
  names_.remove(slot);
  columns_[slot].name = std::move(name);
  names_.add(slot);
}

void AlteredColumns::drop(Slot slot) {
  make_chain();
  names_.remove(slot);
  unlink(slot);
  columns_[slot] = Column{};  // its memory is given back now, not when the slot is used again
  next_[slot] = free_;
  free_ = slot;
  in_slot_order_ = false;
}

void AlteredColumns::finish() {
  if (in_slot_order_) return;
  // The order of the columns, then the free slots, which end up behind them and are cut off.
  std::vector<Slot> order;
  order.reserve(columns_.size());
  for (Slot slot = first_; slot != none; slot = next_[slot]) order.push_back(slot);
  const std::size_t kept = order.size();
  for (Slot slot = free_; slot != none; slot = next_[slot]) order.push_back(slot);
  permute(columns_, order);
  columns_.resize(kept);
  in_slot_order_ = true;
}

void AlteredColumns::drop_check(std::string_view name) { ddl::drop_check(columns_, name); }

}  // namespace tablewright::ddl
