#include "schema/reserved_words.h"

#include <array>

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

}  // namespace

bool chkres(std::string_view wordtocheck) {
  if (wordtocheck.size() >= row_size) return false;
  std::array<char, row_size> copy{};
  for (std::size_t i = 0; i < wordtocheck.size(); ++i) {
    const char ch = wordtocheck[i];
    copy[i] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  const std::string_view folded(copy.data(), wordtocheck.size());
  for (const std::string_view row : reserved_word) {
    if (row == folded) return true;
  }
  return false;
}

}  // namespace tablewright
