#include "ddl/inherited_columns.h"

#include "ddl/parse_support.h"

#include <cstddef>
#include <utility>

namespace tablewright::ddl {
namespace {

Column* find_column(std::vector<Column>& columns, std::string_view name,
                    const DialectRules& rules) {
  for (Column& column : columns) {
    if (same_column(column.name, name, rules)) return &column;
  }
  return nullptr;
}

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
void add_inherited(std::vector<Column>& columns, Column column, const DialectRules& rules) {
  if (Column* same = find_column(columns, column.name, rules)) {
    same->nullable = same->nullable && column.nullable;
    return;
  }
  columns.push_back(std::move(column));
}

void add_like(std::vector<Column>& columns, const ColumnSource& source,
              const std::vector<Column>& found, const DialectRules& rules) {
  for (Column column : found) {
    pass_on(column, source);
    add_inherited(columns, std::move(column), rules);
  }
}

}  // namespace

void merge_sources(Table& table, const std::vector<std::vector<Column>>& found,
                   const DialectRules& rules) {
  std::vector<Column> columns;
  for (std::size_t i = 0; i < table.sources.size(); ++i) {
    if (table.sources[i].kind == ColumnSource::Kind::like) continue;
    for (Column column : found[i]) {
      pass_on(column, table.sources[i]);
      add_inherited(columns, std::move(column), rules);
    }
  }
  const std::size_t inherited = columns.size();
  const auto add_likes_at = [&](std::size_t position) {
    for (std::size_t i = 0; i < table.sources.size(); ++i) {
      const ColumnSource& source = table.sources[i];
      if (source.kind == ColumnSource::Kind::like && source.position == position) {
        add_like(columns, source, found[i], rules);
      }
    }
  };
  for (std::size_t at = 0; at < table.columns.size(); ++at) {
    add_likes_at(at);
    Column& own = table.columns[at];
    Column* same = find_column(columns, own.name, rules);
    if (same != nullptr && same < columns.data() + inherited) {
      merge_own(*same, own);
    } else {
      columns.push_back(std::move(own));
    }
  }
  add_likes_at(table.columns.size());
  table.columns = std::move(columns);
  table.sources.clear();
}

}  // namespace tablewright::ddl
