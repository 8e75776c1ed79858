#pragma once

#include "ddl/column_names.h"
#include "ddl/dialect_rules.h"
#include "ddl/table_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tablewright::ddl {

/// The columns of a table while ALTER TABLE statements change them. A column keeps its place
/// in the table's vector (its slot) from the time it is added until it is dropped; its order
/// among the others is a chain of slots, and its name is found through `ColumnNames`. So each
/// change costs the same however many columns the table has, and the vector is put in order
/// once, by `finish`, instead of being searched and shifted for every change. While columns
/// are only added behind the last, the vector is their order and no chain is kept.
class AlteredColumns {
 public:
  using Slot = ColumnNames::Slot;
  /// No column: what `find` gives when there is none, and what `add_after` takes for "last".
  static constexpr Slot none = UINT32_MAX;

  /// Changes `columns`, in their order, by the name rules of `rules`; both outlive it.
  AlteredColumns(std::vector<Column>& columns, const DialectRules& rules);

  /// The first column in order named `name`, or `none`.
  [[nodiscard]] Slot find(std::string_view name) const { return find(name, names_.hash(name)); }
  /// The same, `hashed` the `name_hash` of `name`.
  [[nodiscard]] Slot find(std::string_view name, std::size_t hashed) const;
  /// The hash that the columns are found by, of a column named `name`.
  [[nodiscard]] std::size_t name_hash(std::string_view name) const { return names_.hash(name); }
  /// As `ColumnNames::prefetch`, for a `find` some work later of the name of hash `hashed`.
  void prefetch(std::size_t hashed) const { names_.prefetch(hashed); }
  /// The column at `slot`, to be changed in anything but its name.
  Column& operator[](Slot slot) { return columns_[slot]; }

  /// Puts `column` before all the others.
  void add_first(Column&& column);
  /// Puts `column` right behind the column at `after`, or behind all when that is `none`.
  void add_after(Slot after, Column&& column) {
    const std::size_t hashed = names_.hash(column.name);
    add_after(after, std::move(column), hashed);
  }
  /// The same, `hashed` the `name_hash` of the column's name.
  void add_after(Slot after, Column&& column, std::size_t hashed);
  /// Puts `column`, whose name has the `name_hash` `hashed`, behind the last unless a column
  /// of its name is there, as ADD COLUMN does; whether it did.
  bool add_last_unless_named(Column&& column, std::size_t hashed);
  /// Puts `column` in place of the column at `slot`.
  void replace(Slot slot, Column&& column);
  /// Gives the column at `slot` the name `name`.
  void rename(Slot slot, std::string name);
  /// Takes the column at `slot` out of the table; its slot may be used again.
  void drop(Slot slot);
  /// Takes the CHECKs of the constraint `name` out of the columns, as `ddl::drop_check` does.
  void drop_check(std::string_view name);

  /// Tells that at most `count` more statements come, each adding a column or a few: the
  /// first column added makes room for that many at once, so that a long run of additions
  /// does not hold the columns twice while the vector grows.
  void expect_statements(std::size_t count) { expected_ = count; }

  /// Leaves the vector holding the columns in their order, and nothing else; the changes end.
  void finish();

 private:
  /// Makes room for the statements to come when the vector is full.
  void make_room();
  /// Puts `column`, whose name has the hash `hashed`, into a slot of its own, found by its
  /// name, not yet in the order.
  Slot store(Column&& column, std::size_t hashed);
  void make_chain();
  void link_after(Slot after, Slot slot);
  void unlink(Slot slot);

  std::vector<Column>& columns_;
  const DialectRules& rules_;
  ColumnNames names_;
  // The chain, made at the first change that is not an addition behind the last column.
  bool chained_ = false;
  std::vector<Slot> next_;      // by slot: the next column in order, or the next free slot
  std::vector<Slot> previous_;  // by slot: the column before it in order
  Slot first_ = none;
  Slot last_ = none;
  Slot free_ = none;  // the slots of dropped columns, chained through `next_`
  bool in_slot_order_ = true;  // the vector holds the columns in order and nothing else
  std::size_t expected_ = 0;   // statements still to come, when the vector has not grown yet
};

}  // namespace tablewright::ddl
