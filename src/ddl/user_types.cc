/*
 * Reads CREATE TYPE and CREATE DOMAIN statements into a UserType and gives the result to the
 * columns declared with that type. An enumeration hands over its members, a domain its base type,
 * default, nullability and CHECKs, while a composite leaves the column as it is. WaitingColumns
 * groups column positions by type name, so that applying a type visits only the columns that name
 * it, and a column whose type leads to another named type waits again under that name.
 */
#include "ddl/user_types.h"

#include "ddl/column_checks.h"
#include "ddl/column_definition.h"
#include "ddl/parse_support.h"

#include <utility>

namespace tablewright::ddl {
namespace {

// Starts after the opening parenthesis and stops at the first token that is no string, so an empty
// list gives no members. The closing parenthesis is left unread.
void read_enum_members(StatementLexer& in, UserType& type) {
  type.kind = UserType::Kind::enumeration;
  type.members.clear();
  while (in.peek().kind == Token::Kind::string) {
    type.members.push_back(in.take().text);
    if (!in.peek().is(',')) break;
    in.advance();
  }
}

void read_attributes(StatementLexer& in, UserType& type) {
  type.kind = UserType::Kind::composite;
  while (!in.peek().is(')') && !in.peek().at_end()) {
    type.columns.push_back(read_column_definition(in).column);
    if (!in.peek().is(',')) break;
    in.advance();
  }
}

// Reads what follows CREATE DOMAIN name: [AS] type and the domain's options, as a column of
// that type declares them.
void read_domain(StatementLexer& in, UserType& type) {
  type.kind = UserType::Kind::domain;
  if (in.peek().is("AS")) in.advance();
  Column column;
  std::string constraint;  // the name of the constraint that comes next
  const TypeSpelling spelling = read_type(in, column.declared_type);
  classify_type(spelling, in.rules(), column);
  column.array = spelling.array;
  while (!in.peek().at_end()) {
    const Token& token = in.peek();
    if (token.is("NOT") && in.peek(1).is("NULL")) {
      // Only NOT is passed below; NULL is passed on the next round, where it matches no option.
      column.nullable = false;
    } else if (token.is("DEFAULT")) {
      in.advance();
      read_default(in, column, "an expression after DEFAULT");
      continue;
    } else if (token.is("CONSTRAINT") && is_name(in.peek(1), in.rules())) {
      in.advance();
      constraint = read_name(in, "a constraint name");
      continue;
    } else if (token.is("CHECK") && in.peek(1).is('(')) {
      // its VALUE is the column's
      in.advance();
      CheckText check = read_check(in);
      // Taking the name also empties it, so a following CHECK without CONSTRAINT stays unnamed.
      check.name = std::exchange(constraint, {});
      give_check(check, {&column});
      continue;
    }
    if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
  type.columns.push_back(std::move(column));
}

}  // namespace

bool at_user_type(StatementLexer& in) {
  return in.peek().is("CREATE") && (in.peek(1).is("TYPE") || in.peek(1).is("DOMAIN"));
}

// False can also come after the name was read; the tokens are then used up and type.name is
// already set.
bool read_user_type(StatementLexer& in, UserType& type) {
  if (!at_user_type(in)) return false;
  const bool domain = in.peek(1).is("DOMAIN");
  in.advance();
  in.advance();
  type.name = joined_name(read_qualified_name(in, "a type name"), in.rules());
  // A reused `type` must start empty: the readers append to columns, and apply_user_type takes the
  // first one as the domain's base.
  type.members.clear();
  type.columns.clear();
  if (domain) {
    read_domain(in, type);
    return true;
  }
  if (!in.peek().is("AS")) return false;
  in.advance();
  if (in.peek().is("ENUM") && in.peek(1).is('(')) {
    in.advance();
    in.advance();
    read_enum_members(in, type);
    return true;
  }
  // Other forms, such as AS RANGE (...), end here.
  if (!in.peek().is('(')) return false;
  in.advance();
  read_attributes(in, type);
  return true;
}

void apply_user_type(Column& column, const UserType& type) {
  if (type.kind == UserType::Kind::enumeration) {
    column.type_class = TypeClass::enumeration;
    column.notes.change().members = type.members;
    return;
  }
  if (type.kind != UserType::Kind::domain) return;
  const Column& base = type.columns.front();
  column.type_class = base.type_class;
  column.integer_bits = base.integer_bits;
  column.is_unsigned = base.is_unsigned;
  column.single_precision = base.single_precision;
  column.length_limit = base.length_limit;
  column.precision = base.precision;
  column.scale = base.scale;
  column.limit_in_bytes = base.limit_in_bytes;
  column.fixed_length = base.fixed_length;
  column.with_time_zone = base.with_time_zone;
  column.member_set = base.member_set;
  column.array = column.array || base.array;
  // The base type's notes, but for what the column says itself: its own default, its
  // references, and its own CHECKs besides the domain's.
  ColumnNotes notes = base.notes.get();
  const ColumnNotes& own = column.notes.get();
  if (column.has_default) {
    notes.default_text = own.default_text;
  } else {
    column.default_null = base.default_null;
  }
  notes.references = own.references;
  for (std::size_t i = 0; i < own.checks.size(); ++i) {
    notes.checks.push_back(own.checks[i]);
    // An empty name stands in for a missing one, so names and checks stay paired by index.
    notes.check_names.push_back(i < own.check_names.size() ? own.check_names[i] : "");
  }
  notes.wider_checks.insert(notes.wider_checks.end(), own.wider_checks.begin(),
                            own.wider_checks.end());
  notes.wider_check_names.insert(notes.wider_check_names.end(), own.wider_check_names.begin(),
                                 own.wider_check_names.end());
  // This overwrites what `own` refers to, so everything needed from it must be copied before.
  column.notes.change() = std::move(notes);
  // NOT NULL on either side wins.
  column.nullable = column.nullable && base.nullable;
  // Joined only now, since the choice of default above needs the column's own flag.
  column.has_default = column.has_default || base.has_default;
  column.server_filled = column.server_filled || base.server_filled;
}

bool wants_user_type(const Column& column) {
  return !column.user_type().empty() && column.type_class != TypeClass::enumeration;
}

WaitingColumns::WaitingColumns(std::vector<Column>& columns) : columns_(columns) {
  for (std::size_t at = 0; at < columns.size(); ++at) note(at);
}

std::size_t WaitingColumns::apply(const std::string& name, const UserType& type) {
  const auto found = by_type_.find(name);
  if (found == by_type_.end()) return 0;
  // The list is moved out and its entry erased before the loop because note() may add to the same
  // key: a composite leaves its column waiting under the same name. With three such columns,
  // waiting_ drops by 3 and climbs back by 3, yet 3 is returned.
  const std::vector<std::size_t> named = std::move(found->second);
  by_type_.erase(found);
  waiting_ -= named.size();
  for (const std::size_t at : named) {
    apply_user_type(columns_[at], type);
    note(at);
  }
  return named.size();
}

// Positions are stored, so the order of the columns must not change while any wait. An enumeration
// keeps its user_type but no longer waits.
void WaitingColumns::note(std::size_t at) {
  if (!wants_user_type(columns_[at])) return;
  by_type_[columns_[at].user_type()].push_back(at);
  ++waiting_;
}

}  // namespace tablewright::ddl
