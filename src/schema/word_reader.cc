#include "schema/word_reader.h"

#include "platform/fatal_error.h"

namespace tablewright {
namespace {

constexpr int end_of_file = TextReader::end_of_file;

bool is_white_space(int ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

bool is_word_character(int ch) { return ch >= 0x21 && ch <= 0x7E && ch != '-' && ch != '/'; }

void skip_line_comment(TextReader& fp) {
  int ch = 0;
  do {
    ch = fp.get();
  } while (ch != '\n' && ch != end_of_file);
}

void skip_block_comment(TextReader& fp) {
  // The star of the opening pair cannot begin the closing pair.
  bool after_star = false;
  for (;;) {
    const int ch = fp.get();
    if (ch == end_of_file) throw FatalError("Comment doesn't have an end.\n", exit_failure);
    if (ch == '/' && after_star) return;
    after_star = ch == '*';
  }
}

}  // namespace

bool skipcomment(SchemaFile& file) {
  TextReader& fp = file.fp;
  std::string& word = file.buffer;
  word.clear();
  int ch = fp.get();
  for (;;) {
    if (ch == end_of_file) return !word.empty();  // the end of the file also ends a word
    if (ch == '-') {
      // A lone dash is dropped together with the character after it.
      if (fp.get() == '-') skip_line_comment(fp);
    } else if (ch == '/') {
      if (fp.get() == '*') skip_block_comment(fp);
    } else if (is_word_character(ch)) {
      word.push_back(static_cast<char>(ch));
      ch = fp.get();
      while (is_word_character(ch)) {
        word.push_back(static_cast<char>(ch));
        ch = fp.get();
      }
      if (is_white_space(ch)) return true;
      // Anything else after a word character does not end the word: it is read again as it is.
      continue;
    }
    ch = fp.get();
  }
}

bool find_table(SchemaFile& file, const std::string& tablename) {
  file.fp.rewind();
  while (skipcomment(file)) {
    if (file.buffer == tablename) return true;
  }
  return false;
}

}  // namespace tablewright
