#include "schema/table_reader.h"

#include "platform/fatal_error.h"
#include "platform/fixed_ring.h"
#include "platform/gathered_names.h"
#include "schema/pass_from_start.h"
#include "schema/reserved_words.h"
#include "schema/table_search.h"
#include "schema/word_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

bool is_white_space(int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// Reads raw characters up to and including the next "(", comments and all. Returns whether
// only white space came before it.
bool skip_to_parenthesis(TextReader& fp) {
  bool only_white_space = true;
  for (;;) {
    const int ch = fp.get();
    if (ch == '(') return only_white_space;
    if (ch == TextReader::end_of_file) {
      throw FatalError("There is an error in your CREATE TABLE query.\n", exit_failure);
    }
    only_white_space = only_white_space && is_white_space(ch);
  }
}

// A listing pass that only lists.
struct JustListing {
  std::string_view next_plain_create_table(SchemaFile& file) {
    return tablewright::next_plain_create_table(file, nullptr);
  }
  std::string_view next_create(SchemaFile& file) { return next_word_holding(file, "CREATE"); }
  bool next_word(SchemaFile& file) { return skipcomment(file); }
  void name_word(SchemaFile& /*file*/, std::string_view /*word*/, bool /*parenthesis*/) {}
  void skipped_to_parenthesis(bool /*only_white_space*/) {}
  void listed(std::string_view /*name*/) {}
};

// A listing pass that also makes the index: every name with where its word ends, and whether
// no word before that word is the name but the name words of the tables listed before it. An
// earlier table whose name word is the same is then marked as well (the words seen only grow,
// and a pass in step at the later one was in step at the earlier), so the first table of a name
// so marked has the first word of the file equal to its name, as the column walk would find it.
// Name words are not noted, so that millions of names leave the record of words seen as empty
// as the words of their columns do.
// The pass reads the words that the walk reads from the start, with one exception: the
// characters up to the "(" after a name word that holds none are read raw. When they are all
// white space the walk reads them as nothing but the "(" that starts its next word, and the pass
// goes on reading the same words (it sees that next word without its "("); otherwise the two may
// part, and no later name can be told the first of its kind.
class Indexing {
 public:
  explicit Indexing(SchemaFile& file) : file_(file) {
    file.index.begin(file.fp.stamp());
    file.seen.clear();
  }

  std::string_view next_plain_create_table(SchemaFile& file) {
    return tablewright::next_plain_create_table(file, &file.seen);
  }
  std::string_view next_create(SchemaFile& file) {
    return next_word_holding(file, "CREATE", file.seen);
  }
  bool next_word(SchemaFile& file) { return skipcomment(file, file.seen); }
  void name_word(SchemaFile& file, std::string_view word, bool parenthesis) {
    named_.behind = file.fp.position();
    named_.noted = noted_word(word);
    named_.key = WordFilter::key(word);
    named_.may_be_first = in_step_ && named_.noted && !parenthesis;
    if (named_.noted) file.seen.prefetch(named_.key);
  }
  void skipped_to_parenthesis(bool only_white_space) { in_step_ = in_step_ && only_white_space; }
  void listed(std::string_view /*name*/) {
    if (queue_.full()) settle_oldest();
    queue_.next_room() = named_;
    queue_.push();
  }

  /// Keeps the index, once the pass has read the whole file.
  void finish() {
    while (!queue_.empty()) settle_oldest();
    file_.index.finish(file_.fp.stamp(), in_step_ ? every_word_seen : 0);
  }

 private:
  // A listed table whose name word is looked up among the words seen only a few tables later:
  // the processor has fetched by then what the look-up needs, from far off in memory. The words
  // seen meanwhile all come after the name word, so a name found new among them was new where
  // it stands.
  struct Named {
    TextPosition behind;
    bool noted = false;
    bool may_be_first = false;
    std::uint64_t key = 0;
  };

  void settle_oldest() {
    const Named& table = queue_.oldest();
    queue_.pop();
    const bool first = table.may_be_first && !file_.seen.may_hold(table.key);
    file_.index.add_record(table.behind, first ? first_word_of_its_name : 0);
  }

  SchemaFile& file_;
  bool in_step_ = true;
  Named named_;  // the name word read last
  FixedRing<Named, 4> queue_;
};

// Takes the "(" after a name word where it comes the common way: after nothing but white space
// in what is at hand. False, with nothing taken, otherwise.
bool take_plain_parenthesis(TextReader& fp) {
  const std::string_view ahead = fp.ahead();
  std::size_t at = 0;
  while (at < ahead.size() && is_white_space(static_cast<unsigned char>(ahead[at]))) ++at;
  if (at == ahead.size() || ahead[at] != '(') return false;
  fp.take(at + 1);
  return true;
}

// The table name of the name word `word`: the word cut at its first "(" (at `parenthesis`), or
// the whole word, followed by a search for the "(" when it holds none. The name is a view that
// lasts until the next word is read; `word` is kept in `file.buffer` when the search may read
// on past the characters at hand.
template <class Notes>
std::string_view take_table_name(SchemaFile& file, std::string_view word, std::size_t parenthesis,
                                 Notes& notes) {
  if (parenthesis != std::string_view::npos) return word.substr(0, parenthesis);
  if (take_plain_parenthesis(file.fp)) return word;  // only white space came before it
  if (word.data() != file.buffer.data()) {
    file.buffer.assign(word);
    word = file.buffer;
  }
  notes.skipped_to_parenthesis(skip_to_parenthesis(file.fp));
  return word;
}

// Hands every table name to `each`, in file order, and tells `notes` what it reads.
template <class Each, class Notes>
void for_each_table_name(SchemaFile& file, const Each& each, Notes& notes) {
  for (;;) {
    // CREATE, TABLE and the name word, read the common way at once where they can be.
    std::string_view word = notes.next_plain_create_table(file);
    if (word.empty()) {
      if (notes.next_create(file).empty()) return;
      word = plain_table_name_word(file);
    }
    if (word.empty()) {
      if (!notes.next_word(file)) return;
      if (file.buffer != "TABLE") continue;
      if (!skipcomment(file)) return;
      word = file.buffer;
    }
    const std::size_t parenthesis = word.find('(');
    notes.name_word(file, word, parenthesis != std::string_view::npos);
    const std::string_view name = take_table_name(file, word, parenthesis, notes);
    if (chkres(name)) {
      throw FatalError("\nERROR: " + std::string(name) + " is a reserved word.\n", exit_failure);
    }
    each(name);
    notes.listed(name);
  }
}

// The listing's lines, handed to the console a large piece at a time, and to the index that the
// pass makes, if any.
class ListingOutput {
 public:
  ListingOutput(Console& console, TableIndex* index) : console_(console), index_(index) {}
  void add(std::string_view name) {
    pending_ += name;
    pending_ += '\n';
    if (pending_.size() >= piece_size) flush();
  }
  /// Hands the index the lines that it does not have yet.
  void index_pending() {
    if (index_ != nullptr) index_->add_listing(std::string_view(pending_).substr(indexed_));
    indexed_ = pending_.size();
  }
  void flush() {
    index_pending();
    console_.print(pending_);
    pending_.clear();
    indexed_ = 0;
  }

 private:
  static constexpr std::size_t piece_size = std::size_t{64} * 1024;
  Console& console_;
  TableIndex* index_;
  std::string pending_;
  std::size_t indexed_ = 0;  // how much of `pending_` the index has
};

// Lists the tables by reading the whole file, and makes the index on the way when it is in use.
void list_from_file(SchemaFile& file, ListingOutput& output) {
  const auto each = [&output](std::string_view name) { output.add(name); };
  try {
    if (!file.indexing) {
      JustListing notes;
      for_each_table_name(file, each, notes);
    } else {
      Indexing notes(file);
      for_each_table_name(file, each, notes);
      output.index_pending();
      notes.finish();
    }
  } catch (const FatalError&) {
    file.index.drop();
    output.flush();  // what was listed before the error is shown before its message
    throw;
  }
  output.flush();
}

// The names just listed, for completion at the table prompt, gathered at the first Tab so that
// the listing keeps none of them: a schema of millions of tables is listed in little memory.
GatheredNames table_names(SchemaFile& file) {
  return GatheredNames([&file](std::vector<std::string>& names) {
    // The index holds the listing as printed: no pass over the file is needed.
    if (file.indexing && file.index.describes(file.fp.stamp())) {
      file.index.visit_listing([&names](std::string_view name) { names.emplace_back(name); });
      return;
    }
    pass_from_start(file, [&file, &names] {
      JustListing notes;
      for_each_table_name(
          file, [&names](std::string_view name) { names.emplace_back(name); }, notes);
    });
  });
}

}  // namespace

const std::string& gettable(SchemaFile& file, Console& console, std::string& tablename) {
  if (file.indexing && file.index.describes(file.fp.stamp())) {
    console.print("\n\nTable name\n\n");
    file.index.print_listing([&console](std::string_view piece) { console.print(piece); });
  } else {
    file.fp.rewind();
    console.print("\n\nTable name\n\n");
    ListingOutput output(console, file.indexing ? &file.index : nullptr);
    list_from_file(file, output);
  }
  GatheredNames names = table_names(file);
  std::string answer = console.ask_line(
      "\nType in the name of the table you want to make a query for [" + tablename + "] ", &names);
  if (!answer.empty()) tablename = std::move(answer);
  return tablename;
}

bool lists_table(SchemaFile& file, const std::string& name) {
  file.fp.rewind();
  bool listed = false;
  JustListing notes;
  for_each_table_name(
      file, [&name, &listed](std::string_view table) { listed = listed || table == name; },
      notes);
  return listed;
}

}  // namespace tablewright
