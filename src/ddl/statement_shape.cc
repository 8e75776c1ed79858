#include "ddl/statement_shape.h"

#include "platform/ascii_text.h"

#include <cstddef>
#include <utility>

namespace tablewright::ddl {
namespace {

// The words that decide how a statement ends.
enum Word : int {
  other_word,
  create_word,
  or_word,
  replace_word,
  temp_word,
  temporary_word,
  trigger_word,
  function_word,
  procedure_word,
  copy_word,
  begin_word,
  case_word,
  end_word,
  stdin_word,
};

int word_code(std::string_view word) {
  // Most words are none of these: tell them by their length and first letter at once.
  if (word.size() < 2 || word.size() > 9) return other_word;
  switch (word[0] | 0x20) {
    case 'b': case 'c': case 'e': case 'f': case 'o': case 'p': case 'r': case 's': case 't':
      break;
    default: return other_word;
  }
  static constexpr std::pair<std::string_view, int> words[] = {
      {"CREATE", create_word},       {"OR", or_word},
      {"REPLACE", replace_word},     {"TEMP", temp_word},
      {"TEMPORARY", temporary_word}, {"TRIGGER", trigger_word},
      {"FUNCTION", function_word},   {"PROCEDURE", procedure_word},
      {"COPY", copy_word},           {"BEGIN", begin_word},
      {"CASE", case_word},           {"END", end_word},
      {"STDIN", stdin_word},
  };
  for (const auto& [text, code] : words) {
    if (equals_ignoring_case(word, text)) return code;
  }
  return other_word;
}

}  // namespace

void StatementShape::restart(bool in_block) {
  block_ = in_block && rules_.block_statements;
  if (block_) compound_.restart();
  words_ = 0;
  first_words_ = {};
  trigger_ = routine_ = copy_ = copy_from_stdin_ = last_word_end_ = known_ = settled_ = false;
  begin_depth_ = 0;
}

void StatementShape::note_telling_word(std::string_view word) {
  if (block_) compound_.note_word(word);
  const int code = word_code(word);
  if (words_ < 4) note_first_word(code);
  ++words_;
  if (routine_) {
    if (code == begin_word || code == case_word) ++begin_depth_;
    else if (code == end_word && begin_depth_ > 0) --begin_depth_;
  }
  if (copy_ && code == stdin_word) copy_from_stdin_ = true;
  last_word_end_ = code == end_word;
  // Only CREATE and COPY statements can end otherwise than at their first delimiter, and only
  // bodies and COPY look further than the first four words.
  const bool shaped = first_words_[0] == create_word || first_words_[0] == copy_word;
  settled_ = (!shaped || (words_ >= 4 && !read_to_end())) &&
             (!block_ || (compound_.known() && !compound_.compound()));
}

void StatementShape::note_first_word(int code) {
  first_words_[static_cast<std::size_t>(words_)] = code;
  const int n = words_ + 1;
  const auto& w = first_words_;
  const bool temporary = w[1] == temp_word || w[1] == temporary_word;
  trigger_ = rules_.trigger_bodies && n >= 2 && w[0] == create_word &&
             (w[1] == trigger_word || (n >= 3 && temporary && w[2] == trigger_word));
  const auto routine = [](int word) { return word == function_word || word == procedure_word; };
  routine_ = rules_.atomic_bodies && n >= 2 && w[0] == create_word &&
             (routine(w[1]) || (n >= 4 && w[1] == or_word && w[2] == replace_word && routine(w[3])));
  copy_ = rules_.copy_data && w[0] == copy_word;
  // Only CREATE OR REPLACE and CREATE TEMP wait for a later word to tell.
  known_ = w[0] != create_word || n >= 4 ||
           (n >= 2 && w[1] != or_word && !temporary) || (n >= 3 && w[1] != or_word);
}

}  // namespace tablewright::ddl
