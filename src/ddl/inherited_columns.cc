#include "ddl/inherited_columns.h"

#include "ddl/column_names.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace tablewright::ddl {
namespace {

// The columns of a table being merged from its sources and its own, with a look-up of the
// first column of each name among them.
class MergedColumns {
 public:
  explicit MergedColumns(const DialectRules& rules) : names_(columns_, rules) {}
  MergedColumns(const MergedColumns&) = delete;
  MergedColumns& operator=(const MergedColumns&) = delete;

  [[nodiscard]] std::size_t size() const { return columns_.size(); }
  [[nodiscard]] Column* find(std::string_view name) {
    const ColumnNames::Found found = names_.find(name);
    return found.count == 0 ? nullptr : &columns_[found.slot];
  }
  [[nodiscard]] std::size_t slot_of(const Column& column) const {
    return static_cast<std::size_t>(&column - columns_.data());
  }
  void push_back(Column column) {
    const auto slot = static_cast<ColumnNames::Slot>(columns_.size());
    const std::size_t hashed = names_.hash(column.name);
    columns_.push_back(std::move(column));
    names_.add_unless_named(slot, columns_.back().name, hashed);
  }
  std::vector<Column> take() { return std::move(columns_); }

 private:
  std::vector<Column> columns_;
  ColumnNames names_;  // reads the names from `columns_`
};

// Takes away what `source` does not pass on to a column it gives.
void pass_on(Column& column, const ColumnSource& source) {
  // A child or a partition of its own gets no identity: a row put into it directly must be
  // given the value.
  const bool keeps_identity = source.kind == ColumnSource::Kind::like && source.identity;
  if (column.identity && !keeps_identity) {
    column.identity = column.identity_always = false;
    column.server_filled = column.has_default && column.server_filled;
  }
  if (source.kind != ColumnSource::Kind::like) return;
  if (!source.defaults && column.has_default) {
    column.has_default = false;
    column.server_filled = column.identity;
  }
  if (!source.generated) column.generated = false;
  if (!source.indexes) column.primary_key = false;
}

// Merges `own`, a column the table declares, into `inherited`, one of the same name.
void merge_own(Column& inherited, const Column& own) {
  inherited.nullable = inherited.nullable && own.nullable;
  if (own.has_default) {
    inherited.has_default = true;
    inherited.server_filled = own.server_filled || inherited.identity;
  }
  if (own.generated) inherited.generated = true;
  if (own.primary_key) inherited.primary_key = true;
}

// Puts `column` behind `columns`, or merges it into one of the same name there.
void add_inherited(MergedColumns& columns, Column column) {
  if (Column* same = columns.find(column.name)) {
    same->nullable = same->nullable && column.nullable;
    return;
  }
  columns.push_back(std::move(column));
}

void add_like(MergedColumns& columns, const ColumnSource& source,
              const std::vector<Column>& found) {
  for (Column column : found) {
    pass_on(column, source);
    add_inherited(columns, std::move(column));
  }
}

// The LIKE sources of `table`, by the place of each in the column list, in their order where
// several stand at one place.
std::vector<std::size_t> likes_by_position(const Table& table) {
  std::vector<std::size_t> likes;
  for (std::size_t i = 0; i < table.sources.size(); ++i) {
    if (table.sources[i].kind == ColumnSource::Kind::like) likes.push_back(i);
  }
  std::stable_sort(likes.begin(), likes.end(), [&table](std::size_t a, std::size_t b) {
    return table.sources[a].position < table.sources[b].position;
  });
  return likes;
}

}  // namespace

void merge_sources(Table& table, const std::vector<std::vector<Column>>& found,
                   const DialectRules& rules) {
  MergedColumns columns(rules);
  for (std::size_t i = 0; i < table.sources.size(); ++i) {
    if (table.sources[i].kind == ColumnSource::Kind::like) continue;
    for (Column column : found[i]) {
      pass_on(column, table.sources[i]);
      add_inherited(columns, std::move(column));
    }
  }
  const std::size_t inherited = columns.size();
  const std::vector<std::size_t> likes = likes_by_position(table);
  std::size_t next_like = 0;
  const auto add_likes_at = [&](std::size_t position) {
    for (; next_like < likes.size() && table.sources[likes[next_like]].position == position;
         ++next_like) {
      add_like(columns, table.sources[likes[next_like]], found[likes[next_like]]);
    }
  };
  for (std::size_t at = 0; at < table.columns.size(); ++at) {
    add_likes_at(at);
    Column& own = table.columns[at];
    Column* same = columns.find(own.name);
    // The inherited columns come first, and a column's name is given to the first of it.
    if (same != nullptr && columns.slot_of(*same) < inherited) {
      merge_own(*same, own);
    } else {
      columns.push_back(std::move(own));
    }
  }
  add_likes_at(table.columns.size());
  table.columns = columns.take();
  table.sources.clear();
}

}  // namespace tablewright::ddl
