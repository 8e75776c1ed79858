#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// The places of a table's columns in a vector of them, found by name as the server matches
/// column names (in any letter case where it ignores case), in constant time. It keeps only
/// the places, four bytes each in a table of open addressing (and one byte of each name's
/// hash), and reads every name from its column, so that it must be told of a column before its
/// name changes and after.
class ColumnNames {
 public:
  /// The place of a column in the vector.
  using Slot = std::uint32_t;

  /// What a look-up found.
  struct Found {
    Slot slot = 0;          ///< one of the columns of that name, when `count` > 0
    std::size_t count = 0;  ///< how many columns have that name
  };

  /// Knows no column yet; reads the names from `columns`, which outlives it.
  ColumnNames(const std::vector<Column>& columns, const DialectRules& rules);

  /// Makes room for `count` columns in all, so that adding that many does not grow the table.
  void reserve(std::size_t count);
  /// The hash of `name` that the table goes by, the same for names that match.
  [[nodiscard]] std::size_t hash(std::string_view name) const;
  /// Adds the column at `slot`, under the name it has now.
  void add(Slot slot) { add(slot, hash(columns_[slot].name)); }
  /// The same, `hashed` the hash of that name.
  void add(Slot slot, std::size_t hashed);
  /// Adds the column to be put at `slot`, named `name` of hash `hashed`, unless a column of
  /// that name is there: one probe for both. False, adding nothing, when one is.
  bool add_unless_named(Slot slot, std::string_view name, std::size_t hashed);
  /// Removes the column at `slot`, which was added under the name it has now.
  void remove(Slot slot);
  /// The columns named `name`.
  [[nodiscard]] Found find(std::string_view name) const { return find(name, hash(name)); }
  /// The same, `hashed` the hash of `name`.
  [[nodiscard]] Found find(std::string_view name, std::size_t hashed) const;
  /// Has the processor fetch what a `find` of the name of hash `hashed` looks at first, so
  /// that a find some work later need not wait for memory.
  void prefetch(std::size_t hashed) const;

 private:
  void grow();
  void rebuild(std::size_t size);

  const std::vector<Column>& columns_;
  const DialectRules& rules_;
  std::vector<std::uint32_t> entries_;  // empty, removed, or a slot plus `first_slot`
  std::vector<std::uint8_t> tags_;      // by entry: the top bits of the hash of its name
  std::size_t live_ = 0;
  std::size_t used_ = 0;  // live entries and removed ones, which a probe passes over
};

}  // namespace tablewright::ddl
