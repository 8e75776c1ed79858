#include "ddl/column_names.h"

#include "ddl/parse_support.h"
#include "ddl/token.h"
#include "platform/ascii_text.h"
#include "platform/text_hash.h"

namespace tablewright::ddl {
namespace {

constexpr std::uint32_t empty = 0;
constexpr std::uint32_t removed = 1;
constexpr std::uint32_t first_slot = 2;  // what an entry adds to the slot it holds

// Eight bits of a hash that the place of an entry does not tell.
std::uint8_t tag_of(std::size_t hashed) {
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(hashed) >> 56);
}

}  // namespace

ColumnNames::ColumnNames(const std::vector<Column>& columns, const DialectRules& rules)
    : columns_(columns), rules_(rules) {}

std::size_t ColumnNames::hash(std::string_view name) const {
  // The key hash of the name as it is matched, mixed again so that the low bits that pick the
  // entry and the top bits of the tag depend on every character.
  const std::uint64_t text = rules_.column_names_ignore_case
                                 ? key_text_hash_of(name, lower_word)
                                 : key_text_hash(name);
  const std::uint64_t hash = text * text_hash_factor;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

void ColumnNames::add(Slot slot, std::size_t hashed) {
  // At most three quarters of the entries are in use, so that every probe meets an empty one.
  if ((used_ + 1) * 4 > entries_.size() * 3) grow();
  const std::size_t mask = entries_.size() - 1;
  std::size_t at = hashed & mask;
  while (entries_[at] != empty && entries_[at] != removed) at = (at + 1) & mask;
  if (entries_[at] == empty) ++used_;
  entries_[at] = slot + first_slot;
  tags_[at] = tag_of(hashed);
  ++live_;
}

bool ColumnNames::add_unless_named(Slot slot, std::string_view name, std::size_t hashed) {
  if ((used_ + 1) * 4 > entries_.size() * 3) grow();
  const std::size_t mask = entries_.size() - 1;
  const std::uint8_t tag = tag_of(hashed);
  // The entry `add` would take: the first removed one on the way, else the empty one at its end.
  std::size_t free_at = entries_.size();
  std::size_t at = hashed & mask;
  for (; entries_[at] != empty; at = (at + 1) & mask) {
    if (entries_[at] == removed) {
      if (free_at == entries_.size()) free_at = at;
    } else if (tags_[at] == tag && same_column(columns_[entries_[at] - first_slot].name, name,
                                               rules_)) {
      return false;
    }
  }
  if (free_at == entries_.size()) {
    free_at = at;
    ++used_;
  }
  entries_[free_at] = slot + first_slot;
  tags_[free_at] = tag;
  ++live_;
  return true;
}

void ColumnNames::remove(Slot slot) {
  const std::size_t mask = entries_.size() - 1;
  std::size_t at = hash(columns_[slot].name) & mask;
  while (entries_[at] != slot + first_slot) at = (at + 1) & mask;
  entries_[at] = removed;
  --live_;
}

ColumnNames::Found ColumnNames::find(std::string_view name, std::size_t hashed) const {
  Found found;
  if (entries_.empty()) return found;
  const std::size_t mask = entries_.size() - 1;
  const std::uint8_t tag = tag_of(hashed);
  for (std::size_t at = hashed & mask; entries_[at] != empty; at = (at + 1) & mask) {
    // The tag spares reading the names of most columns that only share the probe's way.
    if (entries_[at] == removed || tags_[at] != tag) continue;
    const Slot slot = entries_[at] - first_slot;
    if (!same_column(columns_[slot].name, name, rules_)) continue;
    found.slot = slot;
    ++found.count;
  }
  return found;
}

void ColumnNames::prefetch(std::size_t hashed) const {
  if (entries_.empty()) return;
  const std::size_t at = hashed & (entries_.size() - 1);
  __builtin_prefetch(&entries_[at]);
  __builtin_prefetch(&tags_[at]);
}

void ColumnNames::reserve(std::size_t count) {
  std::size_t size = 16;
  while (size * 3 < (count + 1) * 4) size *= 2;
  if (size > entries_.size()) rebuild(size);
}

void ColumnNames::grow() {
  // Twice the live entries at least, so that removed ones are dropped and room is made for as
  // many again: the work of a rebuild is paid for by the additions before it.
  std::size_t size = 16;
  while (size * 3 < (live_ + 1) * 8) size *= 2;
  rebuild(size);
}

void ColumnNames::rebuild(std::size_t size) {
  std::vector<std::uint32_t> old(size, empty);
  old.swap(entries_);
  tags_.assign(size, 0);
  live_ = used_ = 0;
  for (const std::uint32_t entry : old) {
    if (entry != empty && entry != removed) add(entry - first_slot);
  }
}

}  // namespace tablewright::ddl
