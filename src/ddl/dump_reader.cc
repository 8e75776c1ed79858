#include "ddl/dump_reader.h"

#include "ddl/alter_table_applier.h"
#include "ddl/create_table_parser.h"
#include "ddl/inherited_columns.h"
#include "ddl/parse_support.h"
#include "ddl/table_keys.h"
#include "ddl/user_types.h"
#include "ddl/virtual_tables.h"
#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "platform/screen_text.h"
#include "platform/text_hash.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tablewright::ddl {
namespace {

// The schema that the listed name of a table named `parts` shows, or "" when it shows none.
std::string_view shown_schema(const std::vector<std::string>& parts, const DialectRules& rules) {
  if (parts.size() < 2) return {};
  return shown_schema(parts[parts.size() - 2], rules);
}

// The name a table named `parts` is listed by, into `listed`: listed_name(table_named(parts)),
// without making the table.
void put_listed_name(const std::vector<std::string>& parts, const DialectRules& rules,
                     std::string& listed) {
  const std::string_view schema = shown_schema(parts, rules);
  listed.assign(schema);
  if (!schema.empty()) listed.push_back('.');
  listed.append(parts.back());
}

// Whether a table named `parts` is listed as `listed`.
bool is_listed_as(const std::vector<std::string>& parts, const DialectRules& rules,
                  std::string_view listed) {
  const std::string_view schema = shown_schema(parts, rules);
  const std::string_view name = parts.back();
  if (schema.empty()) return listed == name;
  return listed.size() == schema.size() + 1 + name.size() && listed.starts_with(schema) &&
         listed[schema.size()] == '.' && listed.ends_with(name);
}

// The key an ALTER TABLE target and a table's name meet under in the index: the name without
// its qualifiers, in lower case, so that every pair the dialect takes for one table meets there
// (the reader then compares them in full).
void put_alter_key(std::string_view last_part, std::string& key) {
  key.assign(last_part);
  make_ascii_lower(key);
}

// The `key_text_hash` of the key that `put_alter_key` makes, without making it.
std::uint64_t alter_key_hash(std::string_view last_part) {
  return key_text_hash_of(last_part, lower_word);
}

// The most CREATE TABLE or CREATE TYPE statements of one key that a search by the index reads;
// with more, it reads the whole file, so that its memory stays bounded.
constexpr std::size_t most_indexed = std::size_t{1} << 16;

// How many ALTER TABLE statements of one key a search by the index takes from it at a time: any
// number of them is read by the index, in the same memory.
constexpr std::size_t alter_batch = 4096;

// How deep the tables whose columns come from other tables are searched: deeper than any
// server's chain of inheritance in a dump, and a bound for a file that makes a loop.
constexpr std::size_t most_sources_deep = 64;

// How many times the types of a table's columns are looked for again, when a domain names
// another domain or an enumeration.
constexpr int most_type_rounds = 8;

// Whether `type` is the type named `name` of the kind looked for: a composite type for OF, else
// one a column is declared of (the first of these that a search meets is the one).
bool is_type(const UserType& type, std::string_view name, bool composite) {
  return type.name == name && (type.kind == UserType::Kind::composite) == composite;
}

// Why a table made of a query's columns is not listed.
constexpr std::string_view query_reason =
    "its columns are those of a query, which the reader does not run";

// Why the server's table of `header` is not listed, or "" when it is listed or the statement
// makes none.
std::string unlisted_reason(const CreateTableHeader& header) {
  if (header.source == CreateTableHeader::Source::query) return std::string(query_reason);
  if (header.source == CreateTableHeader::Source::virtual_table && !header.has_columns) {
    return "it is a virtual table of the module " + one_line_form(header.module) +
           ", whose columns the reader does not know";
  }
  return {};
}

}  // namespace

DumpReader::DumpReader(TextReader& file, const DialectRules& rules, std::string path,
                       DumpIndex* index, UnlistedTables* unlisted)
    : file_(file), index_(index), unlisted_(unlisted), lexer_(file, rules, std::move(path)) {}

bool DumpReader::left_out() {
  if (holds_line_break(listed_)) {
    broken_.push_back({listed_, lexer_.statement_place().offset, "its name holds a line break"});
    return true;
  }
  return left_out_before(listed_);
}

bool DumpReader::listable_header() {
  const std::vector<std::string>& name = header_.name;
  if (header_.source == CreateTableHeader::Source::virtual_table) {
    shadows_.note(name.back(), header_.module);
  } else if (shadows_.has(name.back())) {
    return false;
  }
  return header_.has_columns && !is_internal(name);
}

bool DumpReader::listed_header() {
  if (listable_header()) return true;
  std::string reason = unlisted_reason(header_);
  if (!reason.empty() && !is_internal(header_.name)) {
    put_listed_name(header_.name, lexer_.rules(), listed_);
    broken_.push_back({listed_, lexer_.statement_place().offset, std::move(reason)});
  }
  return false;
}

bool DumpReader::select_into() {
  if (!read_select_into(lexer_, target_) || is_internal(target_)) return false;
  put_listed_name(target_, lexer_.rules(), listed_);
  broken_.push_back({listed_, lexer_.statement_place().offset, std::string(query_reason)});
  return true;
}

void DumpReader::tell_broken_names() {
  if (unlisted_ != nullptr && !broken_.empty()) {
    // Noted in file order: the lines of all are counted in one reading of the file.
    std::vector<std::uint64_t> offsets;
    offsets.reserve(broken_.size());
    for (const BrokenName& broken : broken_) offsets.push_back(broken.offset);
    const std::vector<int> lines = lexer_.lines_of(offsets);
    for (std::size_t i = 0; i < broken_.size(); ++i) {
      unlisted_->leave_out(lexer_.path(), lines[i], broken_[i].listed, broken_[i].reason);
    }
  }
  broken_.clear();
}

bool DumpReader::index_ready() const {
  return index_ != nullptr && index_->describes(file_.stamp());
}

bool DumpReader::is_internal(const std::vector<std::string>& name) const {
  const std::string_view internal = lexer_.rules().internal_table_prefix;
  const std::string& table = name.back();
  return !internal.empty() && table.size() >= internal.size() &&
         equals_ignoring_case(std::string_view(table).substr(0, internal.size()), internal);
}

void DumpReader::list_tables(const std::function<void(const std::string&)>& visit) {
  if (!index_ready()) {
    list_from_file(visit);
    return;
  }
  std::string name;
  index_->visit_listing([this, &visit, &name](std::string_view listed) {
    name.assign(listed);
    if (!left_out_before(name)) visit(name);
  });
}

void DumpReader::print_listing(const std::function<void(std::string_view)>& print) {
  if (index_ready() && (unlisted_ == nullptr || unlisted_->empty())) {
    index_->print_listing([&print](std::string_view piece) { print(piece); });
    return;
  }
  if (index_ != nullptr) {
    // The pass makes the index, and its listing is printed whole from what it made.
    std::string line;
    list_from_file(
        [&print, &line](const std::string& name) {
          line.assign(name).push_back('\n');
          print(line);
        },
        &print);
    return;
  }
  std::string line;  // each name with its line feed, in one print
  list_tables([&print, &line](const std::string& name) {
    line.assign(name).push_back('\n');
    print(line);
  });
}

void DumpReader::note_statement(IndexedStatement kind, std::string_view key) {
  index_->add_statement(kind, key, statement_here());
}

void DumpReader::note_alter(std::string_view last_part) {
  index_->add_hashed_statement(IndexedStatement::alter_table, alter_key_hash(last_part),
                               statement_here());
}

void DumpReader::rewind() {
  lexer_.rewind();
  shadows_.clear();
}

bool DumpReader::listed_create(bool note_broken) {
  if (note_broken ? !listed_header() : !listable_header()) return false;
  put_listed_name(header_.name, lexer_.rules(), listed_);
  if (note_broken) return !left_out();
  return !holds_line_break(listed_) && !left_out_before(listed_);
}

void DumpReader::list_from_file(const std::function<void(const std::string&)>& visit,
                                const std::function<void(std::string_view)>* print) {
  if (index_ == nullptr) {
    list_living(visit);
    return;
  }
  // Every statement that a search reads is noted with its place: the ALTER TABLE targets and
  // the CREATE TYPE names are read without failing, as the listing does not fail on them. A
  // table may be dropped or renamed later on, so the listing is told once the pass is done,
  // from what the index made.
  rewind();
  index_->begin(file_.stamp());
  made_names_ = std::make_unique<KeyFilter>(pages_for_dump(file_.stamp().size));
  suspects_.clear();
  try {
    while (lexer_.next_statement()) {
      if (quick_statement()) continue;
      const Token& first = lexer_.peek();
      if (at_user_type(lexer_)) {
        lexer_.advance();
        lexer_.advance();
        if (!try_read_qualified_name(lexer_, target_)) {
          index_->note_unsure();
        } else {
          note_statement(IndexedStatement::create_type, joined_name(target_, lexer_.rules()));
        }
      } else if (at_unique_index(lexer_)) {
        // A unique index adds a key to its table: it is kept with the table's ALTER TABLEs.
        if (!try_read_unique_index_start(lexer_, key_, target_)) {
          index_->note_unsure();
        } else {
          note_alter(target_.back());
        }
      } else if (first.is("CREATE")) {
        if (!read_create_table_header(lexer_, header_) || !listed_create(true)) continue;
        add_created_table();
      } else if (select_into()) {
        continue;
      } else if (first.is("ALTER")) {
        const AlterTarget target = try_read_alter_table_target(lexer_, target_);
        if (target == AlterTarget::unreadable) index_->note_unsure();
        if (target != AlterTarget::named) continue;
        if (!only_sets_owner(lexer_)) note_alter(target_.back());
        read_alter_rename(lexer_, target_, statement_);
        if (statement_.kind != LifeStatement::Kind::none) suspect();
      } else if (at_drop_index(lexer_)) {
        // The index it drops may be a key of any table: searches read the whole file.
        index_->note_unsure();
      } else if (first.is("DROP") || first.is("RENAME")) {
        read_life_statement(lexer_, statement_);
        if (statement_.kind == LifeStatement::Kind::rename) {
          suspect();
        } else if (statement_.kind == LifeStatement::Kind::drop) {
          for (const std::vector<std::string>& name : statement_.names) {
            put_listed_name(name, lexer_.rules(), listed_);
            check_later(index_key_hash(listed_, lexer_.rules()), false);
          }
        }
      }
    }
  } catch (const FatalError&) {
    // The tables before the statement that ends the run are listed first, as they live there.
    index_->drop();
    made_names_.reset();
    suspects_.clear();
    checks_.clear();
    list_living(visit);
    throw;
  }
  settle_checks();
  made_names_.reset();
  index_->finish(file_.stamp());
  tell_broken_names();
  if (suspects_change_listing()) {
    // The index would list tables that are gone: the file is read whole, each time.
    index_->drop();
    suspects_.clear();
    list_living(visit);
    return;
  }
  suspects_.clear();
  if (print != nullptr && (unlisted_ == nullptr || unlisted_->empty()) &&
      index_->print_made_listing(*print)) {
    return;
  }
  std::string name;
  const bool made = index_->visit_made_listing([&visit, &name](std::string_view listed) {
    name.assign(listed);
    visit(name);
  });
  if (!made) list_living(visit);
}

void DumpReader::suspect() {
  suspects_.push_back({lexer_.statement_place(), index_->next_number(), lexer_.plain_delimiter()});
}

void DumpReader::add_created_table() {
  // The filter goes by the index's key too: names that only it takes for one, as "a.b" and
  // a.b, are told apart once the pass is done.
  const std::uint64_t key_hash = index_key_hash(listed_, lexer_.rules());
  check_later(key_hash, true);
  index_->add_table(listed_, key_hash, statement_here());
}

void DumpReader::check_later(std::uint64_t key_hash, bool add) {
  const std::uint64_t hash = KeyFilter::hash_of_text(key_hash);
  if (checks_.full()) settle_oldest_check();
  made_names_->prefetch(hash);
  checks_.next_room() = {hash, add, {lexer_.statement_place(), index_->next_number(),
                                      lexer_.plain_delimiter()}};
  checks_.push();
}

void DumpReader::settle_oldest_check() {
  const Check& check = checks_.oldest();
  checks_.pop();
  if (made_names_->may_hold(check.hash)) suspects_.push_back(check.at);
  if (check.adds) made_names_->add(check.hash);
}

void DumpReader::settle_checks() {
  while (!checks_.empty()) settle_oldest_check();
}

bool DumpReader::created_before(const std::vector<std::string>& name, std::uint64_t number,
                                bool& sure) {
  const DialectRules& rules = lexer_.rules();
  put_listed_name(name, rules, listed_);
  const std::string key = life_key(name, rules);
  if (!index_->statements(IndexedStatement::create_table, index_key(listed_, rules), most_indexed,
                          places_)) {
    sure = false;
    return true;
  }
  for (const IndexedPlace& at : places_) {
    if (at.number >= number) break;
    if (!at.plain) {
      sure = false;
      return true;
    }
    lexer_.seek_statement(at.place);
    if (read_create_table_header(lexer_, header_) && listed_create(false) &&
        life_key(header_.name, rules) == key) {
      return true;
    }
  }
  return false;
}

bool DumpReader::suspects_change_listing() {
  if (suspects_.empty()) return false;
  if (!index_->made()) return true;  // without the records, nothing can be told
  for (const Suspect& at : suspects_) {
    if (!at.plain) return true;
    lexer_.seek_statement(at.place);
    bool sure = true;
    if (lexer_.peek().is("CREATE")) {
      if (!read_create_table_header(lexer_, header_) || !listed_create(false)) continue;
      const std::vector<std::string> name = header_.name;
      if (created_before(name, at.number, sure) || !sure) return true;
      continue;
    }
    read_life_statement(lexer_, statement_);
    if (statement_.kind == LifeStatement::Kind::rename) return true;
    const std::vector<std::vector<std::string>> names = statement_.names;
    for (const std::vector<std::string>& name : names) {
      if (created_before(name, at.number, sure) || !sure) return true;
    }
  }
  return false;
}

void DumpReader::take_life_statement(TableLife& life, std::uint64_t number) {
  const DialectRules& rules = lexer_.rules();
  if (statement_.kind == LifeStatement::Kind::drop) {
    for (const std::vector<std::string>& name : statement_.names) life.drop(life_key(name, rules));
    return;
  }
  for (std::size_t i = 0; i + 1 < statement_.names.size(); i += 2) {
    const std::string from = life_key(statement_.names[i], rules);
    std::vector<std::string> name = renamed_name(statement_.names[i], statement_.names[i + 1]);
    put_listed_name(name, rules, listed_);
    std::string to = life_key(name, rules);
    life.rename(from, to, number, std::move(name), listed_);
  }
}

void DumpReader::follow_lives(TableLife& life, std::vector<std::string>* names,
                              bool note_broken) {
  rewind();
  std::uint64_t number = 0;
  std::uint64_t created = 0;
  while (lexer_.next_statement()) {
    ++number;
    if (at_user_type(lexer_)) {
      // The name read as the listing pass reads it, which may end the run alike.
      lexer_.advance();
      lexer_.advance();
      try_read_qualified_name(lexer_, target_);
      continue;
    }
    if (at_unique_index(lexer_)) {
      try_read_unique_index_start(lexer_, key_, target_);  // as the listing pass reads it too
      continue;
    }
    if (lexer_.peek().is("CREATE")) {
      if (!read_create_table_header(lexer_, header_) || !listed_create(note_broken)) {
        continue;
      }
      life.create(life_key(header_.name, lexer_.rules()), created++, header_.if_not_exists,
                  header_.or_replace);
      if (names != nullptr) names->push_back(listed_);
      continue;
    }
    if (note_broken && select_into()) continue;
    read_life_statement(lexer_, statement_);
    if (statement_.kind != LifeStatement::Kind::none) take_life_statement(life, number);
  }
}

void DumpReader::list_living(const std::function<void(const std::string&)>& visit) {
  TableLife life;
  std::vector<std::string> names;
  const auto visit_living = [&] {
    for (std::uint64_t id = 0; id < names.size(); ++id) {
      if (!life.lives(id)) continue;
      const std::vector<Rename>& renames = life.renames_of(id);
      const std::string& listed = renames.empty() ? names[id] : renames.back().listed;
      if (!holds_line_break(listed) && !left_out_before(listed)) visit(listed);
    }
  };
  try {
    follow_lives(life, &names, true);
  } catch (const FatalError&) {
    visit_living();  // the tables before the statement that ends the run, as they live there
    throw;
  }
  tell_broken_names();
  visit_living();
}

bool DumpReader::quick_statement() {
  // Most statements of a dump are CREATE TABLE and ALTER TABLE; the common shape of their
  // start is read from the read buffer, without a token for every word, and anything else
  // through the tokens.
  const std::string_view text = lexer_.statement_text();
  if (text.empty() || !lexer_.plain_delimiter()) return false;
  if (text[0] == 'C' || text[0] == 'c') {
    if (plain_passed_create(text)) {
      lexer_.pass_statement();
      return true;
    }
    if (!quick_create_table_header(text, lexer_.rules(), header_)) {
      if (!quick_passed_create(text, lexer_.rules())) return false;
      lexer_.pass_statement();
      return true;
    }
    lexer_.pass_statement();
    if (!listed_create(true)) return true;
    add_created_table();
    return true;
  }
  if (text[0] == 'D' || text[0] == 'd') {
    const std::size_t length = quick_drop_table(text, lexer_.rules(), target_);
    if (length == 0) return false;
    put_listed_name(target_, lexer_.rules(), listed_);
    check_later(index_key_hash(listed_, lexer_.rules()), false);
    lexer_.pass_statement_of(length);
    return true;
  }
  if (text[0] != 'A' && text[0] != 'a') return false;
  const QuickAlterTarget target = quick_alter_table_target(text, lexer_.rules());
  if (target.kind == QuickAlterTarget::Kind::unsure) return false;
  if (target.kind == QuickAlterTarget::Kind::named &&
      may_rename(text, target, lexer_.rules())) {
    return false;
  }
  if (target.kind == QuickAlterTarget::Kind::named && !target.owner_only) {
    note_alter(target.last_part);
  }
  if (target.end != 0) {
    lexer_.pass_statement_of(target.end);  // read to its end already
  } else {
    lexer_.pass_statement();
  }
  return true;
}

std::shared_ptr<const Table> DumpReader::find_table(std::string_view listed) {
  if (left_out_before(std::string(listed))) return nullptr;
  // A table kept has been through what follows here already, and was not left out. A search
  // for the sources of another table neither takes nor keeps one: what it finds depends on
  // the tables searched for around it.
  const bool nested = !sources_searched_.empty();
  if (index_ready() && !nested) {
    if (std::shared_ptr<const Table> kept = index_->found(listed)) return kept;
  }
  std::optional<Table> table = find_listed(listed);
  if (!table) return nullptr;
  if (unlisted_ != nullptr && table->from_query) {
    unlisted_->leave_out(lexer_.path(), lexer_.line_of(found_offset_), std::string(listed),
                         "its columns are in part those of a query, which the reader does not "
                         "run");
    return nullptr;
  }
  if (unlisted_ != nullptr) {
    for (const Column& column : table->columns) {
      if (!holds_line_break(column.name)) continue;
      unlisted_->leave_out(lexer_.path(), lexer_.line_of(found_offset_), std::string(listed),
                           "its column " + one_line_form(column.name) + " holds a line break");
      return nullptr;
    }
  }
  auto found = std::make_shared<const Table>(std::move(*table));
  if (index_ready() && !nested) index_->keep_found(listed, found);
  return found;
}

std::optional<Table> DumpReader::find_listed(std::string_view listed) {
  if (index_ready() && index_->searches_sure()) {
    std::optional<Table> table;
    if (find_by_index(listed, table) != Search::unsure) return table;
  }
  return find_living(listed);
}

std::optional<Table> DumpReader::find_living(std::string_view listed) {
  const DialectRules& rules = lexer_.rules();
  TableLife life;
  std::vector<std::string> names;
  follow_lives(life, &names, false);
  rewind();
  if (!life.changed()) return find_from_here(listed);
  // The first table that lives at the end under that listed name.
  std::optional<std::uint64_t> id;
  for (std::uint64_t at = 0; at < names.size() && !id; ++at) {
    const std::vector<Rename>& renames = life.renames_of(at);
    if (life.lives(at) && (renames.empty() ? names[at] : renames.back().listed) == listed) id = at;
  }
  if (!id) return std::nullopt;
  const std::vector<Rename>& renames = life.renames_of(*id);
  std::optional<Table> found;
  std::vector<std::string> name;  // the table's name as the statements read give it
  std::optional<AlteredColumns> altered;
  std::size_t next_rename = 0;
  std::uint64_t number = 0;
  std::uint64_t created = 0;
  while (lexer_.next_statement()) {
    ++number;
    const Token& first = lexer_.peek();
    if (found && at_unique_index(lexer_)) {
      add_unique_index(*found, name, altered);
    } else if (found && at_drop_index(lexer_)) {
      drop_indexes(*found, name);
    } else if (!found && first.is("CREATE")) {
      if (!read_create_table_header(lexer_, header_) || !listed_create(false) ||
          created++ != *id) {
        continue;
      }
      const SourcePlace place = lexer_.statement_place();
      found_offset_ = place.offset;
      Table table = table_named(header_.name);
      read_table_body(lexer_, table);
      name = header_.name;
      // The columns from elsewhere come before the ALTER TABLE statements that follow.
      if (!table.sources.empty() && lexer_.plain_delimiter()) {
        take_sources(table, listed);
        lexer_.seek_statement(place);
      }
      found = std::move(table);
    } else if (found && first.is("ALTER")) {
      if (read_alter_table_target(lexer_, target_) && same_table(target_, name, rules)) {
        if (!altered) altered.emplace(found->columns, rules);
        apply_alter_table(lexer_, *altered, found->keys);
      }
    }
    // A rename moves the table after the statement's other actions.
    while (found && next_rename < renames.size() && renames[next_rename].statement == number) {
      name = renames[next_rename++].name;
    }
  }
  if (altered) altered->finish();
  if (!found) return std::nullopt;
  if (!found->sources.empty()) take_sources(*found, listed);
  const Table named = table_named(name);
  found->schema = named.schema;
  found->name = named.name;
  resolve_user_types(*found);
  return found;
}

bool DumpReader::header_listed_as(const IndexedPlace& at, std::string_view listed) {
  lexer_.seek_statement(at.place);
  return read_create_table_header(lexer_, header_) && listable_header() &&
         is_listed_as(header_.name, lexer_.rules(), listed);
}

DumpReader::Search DumpReader::find_by_index(std::string_view listed, std::optional<Table>& table) {
  // The tables listed under a key of the same hash, in file order; a statement read under
  // another delimiter than ";" is not read from its place.
  if (!index_->statements(IndexedStatement::create_table, index_key(listed, lexer_.rules()),
                          most_indexed, places_)) {
    return Search::unsure;
  }
  std::size_t first = 0;
  for (; first < places_.size(); ++first) {
    if (!places_[first].plain) return Search::unsure;
    if (header_listed_as(places_[first], listed)) break;
  }
  if (first == places_.size()) return Search::none;
  found_offset_ = places_[first].place.offset;
  const std::uint64_t after = places_[first].number;
  Table found = table_named(header_.name);
  const std::vector<std::string> found_name = header_.name;
  read_table_body(lexer_, found);
  // A second table of that name: what follows belongs to it.
  std::uint64_t second = UINT64_MAX;
  for (std::size_t next = first + 1; next < places_.size(); ++next) {
    if (!places_[next].plain) return Search::unsure;
    if (header_listed_as(places_[next], listed)) {
      second = places_[next].number;
      break;
    }
  }
  if (!found.sources.empty()) take_sources(found, listed);
  if (!apply_indexed_alters(found, found_name, after, second) ||
      !resolve_indexed_user_types(found)) {
    return Search::unsure;
  }
  table = std::move(found);
  return Search::found;
}

bool DumpReader::apply_indexed_alters(Table& table, const std::vector<std::string>& name,
                                      std::uint64_t after, std::uint64_t before) {
  put_alter_key(name.back(), key_);
  std::optional<AlteredColumns> altered;
  added_.clear();
  additions_.forget();
  const bool sure = index_->each_statement(
      IndexedStatement::alter_table, key_, alter_batch, more_places_,
      [&](const std::vector<IndexedPlace>& places, std::size_t total) {
        for (const IndexedPlace& at : places) {
          --total;
          if (at.number <= after || at.number >= before) continue;
          if (!at.plain) return false;
          lexer_.seek_statement(at.place);
          apply_indexed_statement(table, name, altered, total);
        }
        return true;
      });
  if (altered) {
    add_waiting_additions(*altered);
    altered->finish();
  }
  return sure;
}

AlteredColumns& DumpReader::altering(Table& table, std::optional<AlteredColumns>& altered,
                                     std::size_t coming) const {
  if (!altered) {
    altered.emplace(table.columns, lexer_.rules());
    altered->expect_statements(coming);
  }
  return *altered;
}

void DumpReader::apply_indexed_statement(Table& table, const std::vector<std::string>& name,
                                         std::optional<AlteredColumns>& altered,
                                         std::size_t coming) {
  const DialectRules& rules = lexer_.rules();
  // A column added in the commonest shape is read from the read buffer, the rest by tokens.
  // A full ring has its oldest column put in first, so that the next one is read into its room.
  if (added_.full()) add_oldest_addition(*altered);
  Addition& next = added_.next_room();
  std::optional<Column>& added = next.column;
  if (lexer_.plain_delimiter() && additions_.read(lexer_.statement_text(), rules, added)) {
    // The same start up to the column's name names the same table.
    if (!additions_.head_repeated()) adds_to_table_ = same_table(additions_.target(), name, rules);
    if (adds_to_table_) {
      const AlteredColumns& columns = altering(table, altered, coming);
      next.hashed = columns.name_hash(added->name);
      columns.prefetch(next.hashed);
      added_.push();
    }
    return;
  }
  // Anything else changes the columns after the ones that wait.
  if (altered) add_waiting_additions(*altered);
  if (at_unique_index(lexer_)) {
    add_unique_index(table, name, altered, coming);
  } else if (read_alter_table_target(lexer_, target_) && same_table(target_, name, rules)) {
    apply_alter_table(lexer_, altering(table, altered, coming), table.keys);
  }
}

void DumpReader::add_waiting_additions(AlteredColumns& columns) {
  while (!added_.empty()) add_oldest_addition(columns);
}

void DumpReader::add_oldest_addition(AlteredColumns& columns) {
  // cppcheck-suppress constVariable ; its column is moved from
  Addition& oldest = added_.oldest();
  added_.pop();
  add_quick_addition(columns, std::move(*oldest.column), oldest.hashed);
}

bool DumpReader::find_indexed_type(const std::string& name, bool composite, UserType& type,
                                   bool& sure) {
  sure = index_->statements(IndexedStatement::create_type, name, most_indexed, more_places_);
  if (!sure) return false;
  for (const IndexedPlace& at : more_places_) {
    if (!at.plain) {
      sure = false;
      return false;
    }
  }
  for (const IndexedPlace& at : more_places_) {
    lexer_.seek_statement(at.place);
    if (read_user_type(lexer_, type) && is_type(type, name, composite)) return true;
  }
  return false;
}

bool DumpReader::resolve_indexed_user_types(Table& table) {
  UserType type;
  for (int round = 0; round < most_type_rounds; ++round) {
    bool domain = false;
    WaitingColumns waiting(table.columns);
    for (const Column& column : table.columns) {
      if (!wants_user_type(column)) continue;
      // A copy: the columns of the type change below.
      const std::string name = column.user_type();
      bool sure = true;
      const bool found = find_indexed_type(name, false, type, sure);
      if (!sure) return false;
      if (!found) continue;
      domain = domain || type.kind == UserType::Kind::domain;
      waiting.apply(name, type);
    }
    if (!domain) break;
  }
  return true;
}

void DumpReader::drop_indexes(Table& table, const std::vector<std::string>& name) {
  if (!read_drop_index(lexer_, index_names_, target_)) return;
  const DialectRules& rules = lexer_.rules();
  // MariaDB names the table, as ALTER TABLE ... DROP INDEX does; the others drop an index of
  // whichever table has one of that name.
  if (!target_.empty() && !same_table(target_, name, rules)) return;
  for (const std::string& index : index_names_) {
    if (target_.empty()) {
      drop_index_keys(table.keys, index, rules);
    } else {
      drop_named_key(table.keys, index, rules);
    }
  }
}

void DumpReader::add_unique_index(Table& table, const std::vector<std::string>& name,
                                  std::optional<AlteredColumns>& altered, std::size_t coming) {
  if (!try_read_unique_index_start(lexer_, key_, target_) ||
      !same_table(target_, name, lexer_.rules())) {
    return;
  }
  std::optional<TableKey> key = read_unique_index_rest(lexer_, key_);
  if (!key) return;
  AlteredColumns& columns = altering(table, altered, coming);
  const auto find = [&columns](std::string_view column) -> const Column* {
    const AlteredColumns::Slot found = columns.find(column);
    return found == AlteredColumns::none ? nullptr : &columns[found];
  };
  if (name_key_columns(*key, find)) add_key(table.keys, std::move(*key));
}

std::optional<Table> DumpReader::find_from_here(std::string_view listed) {
  const DialectRules& rules = lexer_.rules();
  std::optional<Table> found;
  std::vector<std::string> found_name;
  // The changes to the table found, made once its first ALTER TABLE comes.
  std::optional<AlteredColumns> altered;
  while (lexer_.next_statement()) {
    const Token& first = lexer_.peek();
    if (found && at_unique_index(lexer_)) {
      add_unique_index(*found, found_name, altered);
    } else if (found && at_drop_index(lexer_)) {
      drop_indexes(*found, found_name);
    } else if (first.is("CREATE")) {
      // A table of another name is passed over from its name on, its column list unread.
      if (!read_create_table_header(lexer_, header_) || !listable_header() ||
          !is_listed_as(header_.name, rules, listed)) {
        continue;
      }
      if (found) break;  // a second table of that name: what follows belongs to it
      const SourcePlace place = lexer_.statement_place();
      const bool plain = lexer_.plain_delimiter();
      found_offset_ = place.offset;
      Table table = table_named(header_.name);
      read_table_body(lexer_, table);
      found_name = header_.name;
      // The columns from elsewhere come before the ALTER TABLE statements that follow, which
      // can change them; the search goes on from the statement after this one.
      if (!table.sources.empty() && plain) {
        take_sources(table, listed);
        lexer_.seek_statement(place);
      }
      found = std::move(table);
    } else if (found && first.is("ALTER")) {
      if (read_alter_table_target(lexer_, target_) && same_table(target_, found_name, rules)) {
        if (!altered) altered.emplace(found->columns, rules);
        apply_alter_table(lexer_, *altered, found->keys);
      }
    }
  }
  if (altered) altered->finish();
  if (found && !found->sources.empty()) take_sources(*found, listed);
  if (found) resolve_user_types(*found);
  return found;
}

std::optional<std::string> DumpReader::used_database() {
  if (!lexer_.rules().use_database) return std::nullopt;
  rewind();
  while (lexer_.next_statement()) {
    if (!lexer_.peek().is("USE") || !is_name(lexer_.peek(1), lexer_.rules())) continue;
    lexer_.advance();
    return read_name(lexer_, "a database name");
  }
  return std::nullopt;
}

void DumpReader::resolve_user_types(Table& table) {
  UserType type;
  for (int round = 0; round < most_type_rounds; ++round) {
    WaitingColumns waiting(table.columns);
    std::size_t unresolved = waiting.size();
    if (unresolved == 0) return;
    rewind();
    bool domain = false;
    while (unresolved > 0 && lexer_.next_statement()) {
      if (!read_user_type(lexer_, type) || type.kind == UserType::Kind::composite) continue;
      const std::size_t given = waiting.apply(type.name, type);
      domain = domain || (given > 0 && type.kind == UserType::Kind::domain);
      unresolved -= given;
    }
    if (!domain) return;
  }
}

bool DumpReader::find_type_in_file(const std::string& name, bool composite, UserType& type) {
  rewind();
  while (lexer_.next_statement()) {
    if (read_user_type(lexer_, type) && is_type(type, name, composite)) return true;
  }
  return false;
}

std::vector<Column> DumpReader::source_columns(const ColumnSource& source) {
  if (source.kind == ColumnSource::Kind::of_type) {
    UserType type;
    const std::string name = joined_name(source.name, lexer_.rules());
    bool sure = false;
    bool found = false;
    if (index_ready() && index_->searches_sure()) {
      found = find_indexed_type(name, true, type, sure);
    }
    if (!sure) found = find_type_in_file(name, true, type);
    if (!found) return {};
    return std::move(type.columns);
  }
  std::string listed;
  put_listed_name(source.name, lexer_.rules(), listed);
  if (const auto found = sources_found_.find(listed); found != sources_found_.end()) {
    return found->second != nullptr ? found->second->columns : std::vector<Column>{};
  }
  std::shared_ptr<const Table> table;
  if (std::find(sources_searched_.begin(), sources_searched_.end(), listed) ==
          sources_searched_.end() &&
      sources_searched_.size() < most_sources_deep) {
    table = find_table(listed);
  }
  sources_found_.emplace(listed, table);
  return table != nullptr ? table->columns : std::vector<Column>{};
}

void DumpReader::take_sources(Table& table, std::string_view listed) {
  const std::uint64_t offset = found_offset_;
  sources_searched_.emplace_back(listed);
  std::vector<std::vector<Column>> found;
  found.reserve(table.sources.size());
  for (const ColumnSource& source : table.sources) found.push_back(source_columns(source));
  sources_searched_.pop_back();
  merge_sources(table, found, lexer_.rules());
  found_offset_ = offset;
  if (sources_searched_.empty()) sources_found_.clear();
}

}  // namespace tablewright::ddl
