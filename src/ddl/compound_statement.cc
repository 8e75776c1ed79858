/*
 * Tells from a statement's words whether it is compound and, if so, counts the blocks open in it,
 * so that a ";" ends it only at depth zero. After a restart, the leading words move the stage
 * along until it is decided; from then on the words of a compound statement go to the block count
 * and those of any other are ignored. Tokens that are no words act through the shared flags, so
 * words and tokens must come in statement order.
 */
#include "ddl/compound_statement.h"

#include "platform/ascii_text.h"

#include <utility>

namespace tablewright::ddl {
namespace {

enum Word : int {
  other_word,
  create_word,
  or_word,
  replace_word,
  definer_word,
  aggregate_word,
  program_word,  // PROCEDURE, FUNCTION, TRIGGER, EVENT, PACKAGE
  begin_word,
  not_word,
  case_word,
  loop_word,
  while_word,
  if_word,
  repeat_word,
  for_word,
  end_word,
  then_word,
  else_word,
  do_word,
  row_word,
};

int word_code(std::string_view word) {
  static constexpr std::pair<std::string_view, int> words[] = {
      {"CREATE", create_word},   {"OR", or_word},          {"REPLACE", replace_word},
      {"DEFINER", definer_word}, {"AGGREGATE", aggregate_word},
      {"PROCEDURE", program_word}, {"FUNCTION", program_word}, {"TRIGGER", program_word},
      {"EVENT", program_word},   {"PACKAGE", program_word}, {"BEGIN", begin_word},
      {"NOT", not_word},         {"CASE", case_word},      {"LOOP", loop_word},
      {"WHILE", while_word},     {"IF", if_word},          {"REPEAT", repeat_word},
      {"FOR", for_word},         {"END", end_word},        {"THEN", then_word},
      {"ELSE", else_word},       {"DO", do_word},          {"ROW", row_word},
  };
  // The shortest words listed have two letters and the longest nine; a longer or shorter entry
  // needs these bounds moved.
  if (word.size() < 2 || word.size() > 9) return other_word;
  for (const auto& [text, code] : words) {
    if (equals_ignoring_case(word, text)) return code;
  }
  return other_word;
}

// The words that open a compound statement wherever they stand.
bool always_opens(int code) {
  return code == begin_word || code == case_word || code == loop_word || code == while_word;
}

// The words that open one only where a statement begins: IF(), REPEAT() and FOR EACH ROW are
// no compound statements.
bool opens_at_start(int code) {
  return code == if_word || code == repeat_word || code == for_word;
}

}  // namespace

void CompoundStatement::restart() {
  stage_ = Stage::first;
  compound_ = false;
  depth_ = 0;
  joined_ = after_end_ = false;
  at_start_ = true;
}

void CompoundStatement::decide(bool compound) {
  stage_ = Stage::decided;
  compound_ = compound;
}

void CompoundStatement::note_word(std::string_view word) {
  const int code = word_code(word);
  const bool joined = joined_;
  joined_ = false;
  switch (stage_) {
    case Stage::first:
      if (code == create_word) {
        stage_ = Stage::create;
      } else if (code == begin_word) {
        stage_ = Stage::begin;  // BEGIN NOT ATOMIC, or a transaction's BEGIN [WORK]
      } else if (always_opens(code) || opens_at_start(code)) {
        decide(true);
        // The deciding word also opens the first block, so it is counted here, which takes the
        // depth to 1.
        note_body_word(code);
      } else {
        decide(false);
      }
      return;
    case Stage::create:
      // CREATE [OR REPLACE] [DEFINER = user@host] [AGGREGATE] and what it makes.
      if (code == program_word) {
        decide(true);
      } else if (code != or_word && code != replace_word && code != definer_word &&
                 code != aggregate_word && !joined) {
        // In DEFINER = root@localhost, both names are unknown words but follow "=" or "@", so the
        // search for the program word goes on.
        decide(false);
      }
      return;
    case Stage::begin:
      decide(code == not_word);
      // BEGIN was taken before counting began, so its block is entered here.
      if (compound_) depth_ = 1;
      return;
    case Stage::decided:
      if (compound_) note_body_word(code);
      return;
  }
}

void CompoundStatement::note_body_word(int code) {
  // In END IF the IF names the block just closed; counting it would open another that nothing
  // closes.
  if (after_end_) {
    after_end_ = false;
    at_start_ = false;
    return;
  }
  if (always_opens(code) || (opens_at_start(code) && at_start_)) {
    ++depth_;
  } else if (code == end_word && depth_ > 0) {
    --depth_;
    after_end_ = true;
  }
  // After THEN, an IF opens a block; after SELECT it is the function.
  at_start_ = code == begin_word || code == then_word || code == else_word || code == do_word ||
              code == loop_word || code == repeat_word || code == row_word;
}

}  // namespace tablewright::ddl
