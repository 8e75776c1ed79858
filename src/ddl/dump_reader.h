#pragma once

#include "ddl/altered_columns.h"
#include "ddl/create_table_parser.h"
#include "ddl/dump_index.h"
#include "ddl/quick_addition.h"
#include "ddl/statement_lexer.h"
#include "ddl/table_life.h"
#include "ddl/table_model.h"
#include "ddl/unlisted_tables.h"
#include "ddl/user_types.h"
#include "ddl/virtual_tables.h"
#include "platform/fixed_ring.h"
#include "platform/text_file.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tablewright::ddl {

/// Reads a schema dump of one server, streamed from the CREATE TABLE file: what the servers'
/// dump tools write and hand-written DDL. Only CREATE TABLE, ALTER TABLE and CREATE UNIQUE INDEX
/// statements are read, and DROP TABLE and renames, which end tables or move them to new names:
/// the tables listed and found are those that exist at the end of the file, each where its
/// CREATE TABLE stands (see TableLife); every other statement is passed over whole. A table
/// whose columns come from another table or a type (LIKE, OF, PARTITION OF, INHERITS) is given
/// them when it is searched for, and a SQLite virtual table of a module it knows the module's
/// columns. CREATE TABLE ... AS SELECT and a virtual table of another module are not listed, and
/// are told of once in the run; neither are the server's internal tables (in SQLite, names that
/// begin with "sqlite_", and the bookkeeping tables of a virtual table), which are not told of.
/// Memory stays the same however long the file is: one table is kept, the one searched for. A
/// statement it cannot read ends the run with "FILE:LINE:COLUMN: expected ..." (columns count
/// characters of UTF-8), status 1.
/// A table whose listed name holds a line break is not listed, nor, once it has been read, one
/// with such a column: no answer can name the one, and the output file cannot hold the other.
class DumpReader {
 public:
  /// Reads `file` as a dump by `rules`; `path` names it in messages. With an `index`, which
  /// lasts for the run, the listing makes it and the later reads go by it while it describes
  /// the file as it is. With `unlisted`, which lasts for the run too, the tables left out are
  /// noted there, and stay left out.
  DumpReader(TextReader& file, const DialectRules& rules, std::string path,
             DumpIndex* index = nullptr, UnlistedTables* unlisted = nullptr);

  /// Calls visit(listed_name) for each table that exists at the end of the file, in the order
  /// of their CREATE TABLE: from the index when it describes the file, else by reading the
  /// file from its start, which makes the index, and then from what it made. Each CREATE
  /// TABLE is read up to its name and the "(" of its column list; the list itself is read, and
  /// a fault in it found, only when `find_table` reads that table.
  void list_tables(const std::function<void(const std::string&)>& visit);

  /// As `list_tables`, handing `print` each listed name and a line feed, in pieces that may hold
  /// many of them.
  void print_listing(const std::function<void(std::string_view)>& print);

  /// The table listed as `listed` at the end of the file, with the columns of its sources and
  /// every later ALTER TABLE and CREATE UNIQUE INDEX of it applied, under each name it had;
  /// none when there is none. In PostgreSQL a column of a type made by CREATE TYPE ... AS ENUM
  /// gets its members, and one of a domain the domain's type, NOT NULL and DEFAULT. The index,
  /// when it describes the file, gives the places of the statements to read; otherwise, or when
  /// it cannot be sure, the whole file is read (and read again for the types). A table with a
  /// column whose name holds a line break is left out from then on: none. The table found is
  /// kept by the index while that describes the file, and a later search of the same name
  /// while it does takes it from there, unread and uncopied.
  std::shared_ptr<const Table> find_table(std::string_view listed);

  /// The database that the file's first USE statement names, where the server takes one;
  /// none when it names none. The whole file may be read.
  std::optional<std::string> used_database();

 private:
  enum class Search { found, none, unsure };

  /// A table left out, where its statement begins, and why.
  struct BrokenName {
    std::string listed;
    std::uint64_t offset;
    std::string reason;
  };

  /// Whether the table just read, listed as `listed_`, is left out: its name holds a line break
  /// (noted for `tell_broken_names`), or it has been left out before.
  bool left_out();
  /// Whether the CREATE TABLE header just read makes a table that is listed: one whose columns
  /// can be read, neither the server's own nor a virtual table's bookkeeping (a virtual table
  /// is noted for telling the latter).
  bool listable_header();
  /// As `listable_header`, and a table the server makes but the listing leaves out is noted
  /// for `tell_broken_names` with the reason.
  bool listed_header();
  /// Whether the statement at the lexer is a SELECT ... INTO that makes a table, noted for
  /// `tell_broken_names` as not listed.
  bool select_into();
  /// Goes back to the start of the file, no virtual table met.
  void rewind();
  /// Leaves out the tables noted, once the listing is done.
  void tell_broken_names();
  /// Whether `listed` has been left out before.
  [[nodiscard]] bool left_out_before(const std::string& listed) const {
    return unlisted_ != nullptr && !unlisted_->empty() && unlisted_->has(listed);
  }
  /// `find_table` but for the columns' names.
  std::optional<Table> find_listed(std::string_view listed);

  /// A statement the listing pass could not tell to leave the tables as listed: it may drop a
  /// table, make none, or rename one. It is read again once the pass is done.
  struct Suspect {
    SourcePlace place;
    std::uint64_t number = 0;  // the index's number for the next statement added then
    bool plain = true;
  };

  [[nodiscard]] bool is_internal(const std::vector<std::string>& name) const;
  /// Whether the CREATE TABLE just read into `header_` makes a listed table, into `listed_`;
  /// a name with a line break is noted for `tell_broken_names` where `note_broken`.
  bool listed_create(bool note_broken);
  /// Reads the whole file, following every table's life into `life`; `names` gets every listed
  /// CREATE TABLE's name, by its number; names with line breaks are noted where `note_broken`.
  void follow_lives(TableLife& life, std::vector<std::string>* names, bool note_broken);
  /// Gives `life` what the statement read into `statement_` does, as statement `number`.
  void take_life_statement(TableLife& life, std::uint64_t number);
  /// `list_from_file` by reading the file whole with its tables' lives, without the index.
  void list_living(const std::function<void(const std::string&)>& visit);
  /// `find_from_here` from the start, following the tables' lives.
  std::optional<Table> find_living(std::string_view listed);
  /// Notes the statement at the lexer as a suspect.
  void suspect();
  /// Adds the CREATE TABLE just read, listed as `listed_`, to the index, and notes it as a
  /// suspect when its name may exist already.
  void add_created_table();
  /// Notes the statement at the lexer as a suspect when a table of the index's key whose
  /// `key_text_hash` is `key_hash` may exist, once the filter's bits are fetched; with `add`,
  /// it then exists.
  void check_later(std::uint64_t key_hash, bool add);
  /// Takes the checks that wait, the oldest first.
  void settle_checks();
  /// Takes the oldest check that waits.
  void settle_oldest_check();
  /// Whether a suspect of the pass just done changes the listing, read again by the index.
  bool suspects_change_listing();
  /// Whether a table named `name` was made by the index's statements before `number`; when
  /// the index cannot tell, true with `sure` false.
  bool created_before(const std::vector<std::string>& name, std::uint64_t number, bool& sure);
  [[nodiscard]] bool index_ready() const;
  /// Reads the whole file for the listing, and makes the index on the way when there is one.
  /// With `print`, the listing made is handed to it in pieces instead, where that can be.
  void list_from_file(const std::function<void(const std::string&)>& visit,
                      const std::function<void(std::string_view)>* print = nullptr);
  void note_statement(IndexedStatement kind, std::string_view key);
  /// Notes the statement at the lexer as an ALTER TABLE (or a unique index) of the table whose
  /// name ends in `last_part`.
  void note_alter(std::string_view last_part);
  /// The place of the statement at the lexer, for the index.
  [[nodiscard]] IndexedPlace statement_here() const {
    return {0, lexer_.statement_place(), lexer_.plain_delimiter()};
  }
  /// Lists or notes the current statement when the read buffer shows it as a CREATE TABLE or
  /// ALTER TABLE of the common shape, and passes over it; false, with nothing read, when it
  /// cannot tell.
  bool quick_statement();
  /// `find_table` from where the lexer stands: the reading of a table can start at its CREATE
  /// TABLE once the place of that statement is known.
  std::optional<Table> find_from_here(std::string_view listed);
  /// Gives the columns of `table` declared of a type of the dump what the type makes of them.
  void resolve_user_types(Table& table);
  /// The first CREATE TYPE or CREATE DOMAIN named `name`, a composite type or else one that
  /// is not, by reading the whole file.
  bool find_type_in_file(const std::string& name, bool composite, UserType& type);
  /// As `find_type_in_file`, by the index; `sure` false when the index cannot tell.
  bool find_indexed_type(const std::string& name, bool composite, UserType& type, bool& sure);
  /// Puts the columns of `table`, listed as `listed`, from its sources into it, each table
  /// found as `find_table` finds it.
  void take_sources(Table& table, std::string_view listed);
  /// The columns of one source, as they are at the end of the file; none when it is not there
  /// or is being searched for already.
  std::vector<Column> source_columns(const ColumnSource& source);
  /// `find_table` by the index, into `table`; unsure when the index cannot tell.
  Search find_by_index(std::string_view listed, std::optional<Table>& table);
  /// Reads the CREATE TABLE header at `at` into `header_`; whether it is listed as `listed`.
  bool header_listed_as(const IndexedPlace& at, std::string_view listed);
  bool apply_indexed_alters(Table& table, const std::vector<std::string>& name,
                            std::uint64_t after, std::uint64_t before);
  bool resolve_indexed_user_types(Table& table);
  /// Applies the statement that the index handed over, at the lexer, to `table`, named `name`,
  /// whose columns `altered` changes (made here if need be, told that at most `coming` more
  /// statements change them): an ALTER TABLE of the table, or a CREATE UNIQUE INDEX on it.
  void apply_indexed_statement(Table& table, const std::vector<std::string>& name,
                               std::optional<AlteredColumns>& altered, std::size_t coming);
  /// Puts the columns that wait into `columns`, oldest first.
  void add_waiting_additions(AlteredColumns& columns);
  /// Puts the oldest of the columns that wait, of which there is one at least, into `columns`.
  void add_oldest_addition(AlteredColumns& columns);
  /// The changes to the columns of `table`, made first when there are none yet (told that at
  /// most `coming` more statements change them).
  AlteredColumns& altering(Table& table, std::optional<AlteredColumns>& altered,
                           std::size_t coming) const;
  /// Reads the DROP INDEX at the lexer and drops from `table`, named `name`, the keys it names.
  void drop_indexes(Table& table, const std::vector<std::string>& name);
  /// Reads the CREATE UNIQUE INDEX at the lexer and, when it is on the table named `name` and
  /// makes a key, adds that to `table`, whose columns `altered` changes (made here if need be,
  /// told that at most `coming` more statements change them).
  void add_unique_index(Table& table, const std::vector<std::string>& name,
                        std::optional<AlteredColumns>& altered, std::size_t coming = 0);

  TextReader& file_;
  DumpIndex* index_;
  UnlistedTables* unlisted_;
  std::vector<BrokenName> broken_;
  std::uint64_t found_offset_ = 0;  // where the statement of the table found last begins
  StatementLexer lexer_;
  // Room used again for every statement, so that passing over a table allocates nothing.
  CreateTableHeader header_;
  std::vector<std::string> target_;
  QuickAdditions additions_;
  // The added columns of the last few statements, in a ring: each waits to be put into the
  // table until as many more statements have been read, by when the processor has fetched
  // what its look-up needs (one statement is too short a wait for memory).
  struct Addition {
    std::optional<Column> column;
    std::size_t hashed = 0;  // the hash its name goes by
  };
  FixedRing<Addition, 4> added_;
  bool adds_to_table_ = false;  // the target of the last addition read is the table's
  std::vector<std::string> index_names_;
  std::string listed_;
  std::string key_;
  std::vector<IndexedPlace> places_;
  std::vector<IndexedPlace> more_places_;
  ShadowTables shadows_;
  // The tables whose sources are being searched for, the outermost first, and the sources
  // found while they are, so that each is searched once.
  std::vector<std::string> sources_searched_;
  std::unordered_map<std::string, std::shared_ptr<const Table>> sources_found_;
  LifeStatement statement_;
  std::unique_ptr<KeyFilter> made_names_;  // during the listing pass: the names made so far
  std::vector<Suspect> suspects_;
  // A check of the filter, which waits for the later ones so that the processor fetches its
  // bits meanwhile, from far off in memory.
  struct Check {
    std::uint64_t hash = 0;
    bool adds = false;
    Suspect at;
  };
  FixedRing<Check, 8> checks_;
};

}  // namespace tablewright::ddl
