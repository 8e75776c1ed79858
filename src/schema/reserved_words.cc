#include "schema/reserved_words.h"

#include "platform/byte_vectors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace tablewright {
namespace {

constexpr std::size_t row_size = 15;

// The table as it has always been: `before` stands twice, "inacive", "reserv" and "stsrts" are
// rows of their own, and the last four rows are empty, so the empty word is reserved.
constexpr std::array<std::string_view, 326> reserved_word = {
    "absolute", "action", "add", "after", "all", "allocate",
    "alter", "and", "any", "are", "as", "asc",
    "ascending", "assertion", "at", "authorization", "auto", "autoinc",
    "avg", "backup", "before", "before", "begin", "between",
    "bit", "blob", "boolean", "both", "break", "browse",
    "bulk", "by", "bytes", "cache", "cascade", "case",
    "cast", "catalog", "char", "character", "check", "checkpoint",
    "close", "clustered", "coalesce", "collate", "column", "comment",
    "commit", "committed", "compute", "computed", "conditional", "confirm",
    "connect", "connection", "constraint", "constraints", "containing", "contains",
    "containstable", "continue", "controlrow", "convert", "count", "create",
    "cross", "cstring", "cube", "current", "cursor", "database",
    "date", "datetime", "day", "dbcc", "deallocate", "debug",
    "dec", "decimal", "declare", "default", "delete", "deny",
    "desc", "descending", "describe", "disconnect", "disk", "distinct",
    "distributed", "do", "domain", "double", "drop", "dummy",
    "dump", "else", "end", "errlvl", "errorexit", "escape",
    "except", "exception", "exec", "execute", "exists", "exit",
    "external", "extract", "false", "fetch", "file", "fillfactor",
    "filter", "float", "floppy", "for", "foreign", "found",
    "freetext", "freetexttable", "from", "full", "function", "generator",
    "get", "go", "goto", "grant", "group", "having",
    "holdlock", "hour", "identity", "if", "in", "inacive",
    "index", "indicator", "inner", "input", "insert", "int",
    "integer", "intersect", "interval", "into", "is", "isolation",
    "join", "key", "kill", "language", "last", "leading",
    "left", "length", "level", "like", "lineno", "load",
    "local", "logfile", "long", "lower", "manual", "match",
    "max", "merge", "message", "min", "minute", "mirrorexit",
    "module", "money", "month", "names", "national", "nchar",
    "next", "no", "nocheck", "nonclustered", "none", "not",
    "null", "nullif", "numeric", "of", "off", "offsets",
    "on", "once", "only", "open", "option", "or",
    "order", "outer", "output", "over", "overflow", "pad",
    "page", "pages", "parameter", "partial", "password", "percent",
    "perm", "permanent", "pipe", "plan", "position", "precision",
    "prepare", "primary", "print", "prior", "privileges", "proc",
    "procedure", "processexit", "protected", "public", "raiserror", "read",
    "readtext", "real", "references", "relative", "replication", "reserv",
    "reserving", "restore", "restrict", "retain", "return", "returns",
    "revoke", "right", "rollback", "rollup", "rowcount", "rule",
    "save", "schema", "second", "section", "segment", "select",
    "sequence", "set", "setuser", "shadow", "shared", "shutdown",
    "singular", "size", "smallint", "snapshot", "some", "sort",
    "space", "sql", "sqlcode", "sqlerror", "stability", "starting",
    "stsrts", "statistics", "substring", "sum", "suspend", "table",
    "tape", "temp", "temporary", "text", "textsize", "then",
    "time", "timestamp", "to", "top", "trailing", "tran",
    "transaction", "translate", "trigger", "trim", "true", "truncate",
    "uncommitted", "union", "unique", "update", "updatetext", "upper",
    "usage", "use", "user", "using", "value", "values",
    "varchar", "variable", "varying", "view", "volume", "wait",
    "waitfor", "when", "where", "while", "with", "work",
    "write", "writetext", "year", "zone",
    "", "", "", "",
};

// A row's first look, four to a vector: its length and its first three characters in one
// number. Only a group of rows where one of them matches the word is compared in full.
using Keys = std::uint32_t __attribute__((vector_size(16)));
constexpr std::size_t keys_per_vector = sizeof(Keys) / sizeof(std::uint32_t);
constexpr std::size_t group_size = 32;
constexpr std::size_t groups = (reserved_word.size() + group_size - 1) / group_size;
constexpr std::size_t key_count = groups * group_size;

constexpr std::uint32_t key_of(std::string_view word) {
  std::uint32_t key = static_cast<std::uint32_t>(word.size());
  for (std::size_t i = 0; i < 3 && i < word.size(); ++i) {
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(word[i])) << (8 * (i + 1));
  }
  return key;
}

// The keys in table order; those that fill up the last group have a length that no word has.
constexpr std::array<std::uint32_t, key_count> make_row_keys() {
  std::array<std::uint32_t, key_count> keys{};
  for (std::size_t row = 0; row < key_count; ++row) {
    keys[row] = row < reserved_word.size() ? key_of(reserved_word[row]) : 0xFF;
  }
  return keys;
}

alignas(Keys) constexpr std::array<std::uint32_t, key_count> row_keys = make_row_keys();

static_assert(row_size < 0xFF, "a word's length fits in the lowest byte of its key");

Keys four_keys(const std::uint32_t* keys) {
  Keys four;
  std::memcpy(&four, keys, sizeof four);
  return four;
}

// Whether one of the group's keys is `key`: all of them compared at once, written out so that
// no build leaves it a loop.
template <std::size_t... vector>
bool any_match(const std::uint32_t* keys, std::uint32_t key, std::index_sequence<vector...>) {
  const Keys matches = ((four_keys(keys + vector * keys_per_vector) == key) | ...);
  std::array<std::uint64_t, 2> halves{};
  std::memcpy(halves.data(), &matches, sizeof matches);
  return (halves[0] | halves[1]) != 0;
}

// For each length, the letters that a row of that length begins with, one bit each. Every row
// is made of the letters a to z alone, or is empty.
constexpr std::array<std::uint32_t, row_size> make_first_letters() {
  std::array<std::uint32_t, row_size> letters{};
  for (const std::string_view row : reserved_word) {
    if (!row.empty()) letters[row.size()] |= std::uint32_t{1} << (row[0] - 'a');
  }
  return letters;
}

constexpr std::array<std::uint32_t, row_size> first_letters = make_first_letters();

// The characters of `word`, at most 16, behind zero bytes. The loads stay within the word, and
// the vector is put together from numbers, not from memory that was just written in pieces,
// which would keep the processor waiting.
Bytes padded(std::string_view word) {
  const char* const at = word.data();
  const std::size_t size = word.size();
  using Halves = std::uint64_t __attribute__((vector_size(16)));
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (size >= 8) {
      std::memcpy(&low, at, 8);
      if (size > 8) {
        std::memcpy(&high, at + size - 8, 8);
        high >>= 8 * (16 - size);
      }
    } else if (size >= 4) {
      std::uint32_t head = 0;
      std::uint32_t tail = 0;
      std::memcpy(&head, at, 4);
      std::memcpy(&tail, at + size - 4, 4);
      low = head | (std::uint64_t{tail} << (8 * (size - 4)));
    } else {
      for (std::size_t i = 0; i < size; ++i) {
        low |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
      }
    }
  } else {
    for (std::size_t i = 0; i < size && i < 16; ++i) {
      std::uint64_t& half = i < 8 ? low : high;
      half |= std::uint64_t{static_cast<unsigned char>(at[i])} << (56 - 8 * (i % 8));
    }
  }
  const Halves halves = {low, high};
  return std::bit_cast<Bytes>(halves);
}

}  // namespace

bool chkres(std::string_view wordtocheck) {
  if (wordtocheck.size() >= row_size) return false;
  // A first look: a word with anything but letters, or whose length and first letter no row
  // has, is none of them, and the rows need not be scanned. The word is looked at all at once,
  // behind zero bytes, which are no letters; with the bit of case set, a letter is a small one.
  Bytes bytes = padded(wordtocheck) | 0x20;
  const std::uint64_t letters = bits_of((bytes >= 'a') & (bytes <= 'z'));
  const std::uint64_t all = (std::uint64_t{1} << wordtocheck.size()) - 1;
  if ((letters & all) != all) return false;
  alignas(Bytes) std::array<char, sizeof(Bytes)> copy{};
  std::memcpy(copy.data(), &bytes, sizeof bytes);
  if (!wordtocheck.empty() &&
      (first_letters[wordtocheck.size()] & (std::uint32_t{1} << (copy[0] - 'a'))) == 0) {
    return false;
  }
  const std::string_view folded(copy.data(), wordtocheck.size());
  const std::uint32_t key = key_of(folded);
  // The straight scan over the rows in table order, a group at a time.
  for (std::size_t group = 0; group < groups; ++group) {
    const std::size_t first = group * group_size;
    if (!any_match(row_keys.data() + first, key,
                   std::make_index_sequence<group_size / keys_per_vector>())) {
      continue;
    }
    const std::size_t end = std::min(first + group_size, reserved_word.size());
    for (std::size_t row = first; row < end; ++row) {
      if (reserved_word[row] == folded) return true;
    }
  }
  return false;
}

}  // namespace tablewright
