/*
 * Evaluates a CHECK expression for one value of one column and tells whether the row passes, fails
 * or cannot be judged. `check_verdict` turns the expression into tokens and the value into an
 * `Operand`; an `Evaluator` then parses and computes in one pass by recursive descent, building no
 * tree. Doubt travels in two ways: as an unsure operand or truth, which a deciding AND or OR can
 * still override, and as a thrown `NotEvaluated`, which gives up the whole expression. What
 * reaches the end undecided becomes `CheckVerdict::unsure`.
 */
#include "dialects/check_constraint.h"

#include "ddl/parse_support.h"
#include "ddl/statement_lexer.h"
#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tablewright::dialects {
namespace {

// `null` is SQL's own third truth value and lets a row pass; `unsure` means the evaluator cannot
// tell which of the other three the server would get. They must stay apart, since NULL is an
// answer and unsure is not.
enum class Truth { yes, no, null, unsure };

// One value of the expression: NULL, a number, a text, a truth, a list, or one not known.
struct Operand {
  // Unsure by default, so an `Operand` that nobody filled in claims nothing about its value.
  enum class Kind { unsure, null, number, text, truth, list } kind = Kind::unsure;
  std::string text;          // number: as written; text: its bytes
  Truth truth = Truth::unsure;
  bool ordered = true;       // text: ordered as text (an enum's label is not)
  std::vector<Operand> items;  // list
};

Operand unsure() { return Operand{}; }
Operand of_truth(Truth truth) {
  Operand operand;
  operand.kind = Operand::Kind::truth;
  operand.truth = truth;
  return operand;
}

// The expression is of a form the dialogue does not read: nothing is refused.
struct NotEvaluated {};

// ---- numbers, compared exactly as decimals

struct Decimal {
  bool negative = false;
  std::string digits;  // without leading or trailing zeros; empty for zero
  long point = 0;      // the value is 0.digits times ten to `point`
};

// Reads an optional sign, digits with at most one point, and an optional exponent; anything else,
// blanks included, gives nothing. "12.50" collects the digits "1250" with `point` 2 and ends as
// "125" with 2, that is 0.125 times 100. Since equal numbers get the same digits and point, "12.5"
// and "1.25e1" compare equal without rounding.
std::optional<Decimal> decimal_of(std::string_view text) {
  Decimal number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) number.negative = text[at++] == '-';
  std::string digits;
  long point = 0;
  bool seen_point = false;
  bool any = false;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (is_digit(ch)) {
      any = true;
      digits += ch;
      // Only digits before the decimal point move it; those after it just lengthen `digits`.
      if (!seen_point) ++point;
    } else if (ch == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  // A lone sign, a lone point or empty text has no digit and is no number.
  if (!any) return std::nullopt;
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    ++at;
    bool minus = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) minus = text[at++] == '-';
    long exponent = 0;
    if (at == text.size()) return std::nullopt;
    for (; at < text.size(); ++at) {
      // The limit is tested before the multiplication, so `exponent` stays below about a million
      // and cannot overflow, however many digits follow.
      if (!is_digit(text[at]) || exponent > 100000) return std::nullopt;
      exponent = exponent * 10 + (text[at] - '0');
    }
    point += minus ? -exponent : exponent;
  }
  const std::size_t first = digits.find_first_not_of('0');
  // Zero drops its sign, digits and exponent here, so "-0", "0.00" and "0e5" are all the same
  // `Decimal`.
  if (first == std::string::npos) return Decimal{};
  // Each leading zero removed moves the point left by one: "0.05" has digits "005" and point 1,
  // and becomes "5" with point -1. Trailing zeros go without a change to `point`, as they do not
  // alter the fraction 0.digits.
  point -= static_cast<long>(first);
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  number.digits = std::move(digits);
  number.point = point;
  return number;
}

// -1, 0 or 1 as a is less than, equal to or greater than b.
int compare_magnitudes(const Decimal& a, const Decimal& b) {
  if (a.digits.empty() || b.digits.empty()) {
    return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
  }
  // With no leading zeros, the larger `point` means the larger number, whatever the digits: 100
  // has point 3 and 99 has point 2.
  if (a.point != b.point) return a.point < b.point ? -1 : 1;
  // At the same point the digits are fractions, so text order is number order even for unequal
  // lengths: "12" sorts before "125" just as 0.12 is less than 0.125.
  const int order = a.digits.compare(b.digits);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::optional<int> compare_numbers(std::string_view a, std::string_view b) {
  const std::optional<Decimal> x = decimal_of(a);
  const std::optional<Decimal> y = decimal_of(b);
  if (!x || !y) return std::nullopt;
  const bool x_negative = x->negative && !x->digits.empty();
  const bool y_negative = y->negative && !y->digits.empty();
  if (x_negative != y_negative) return x_negative ? -1 : 1;
  const int magnitude = compare_magnitudes(*x, *y);
  // Among negatives the larger magnitude is the smaller number, so the order is turned round.
  return x_negative ? -magnitude : magnitude;
}

// ---- the tokens and the grammar

bool is_plain_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; });
}

std::string_view without_trailing_spaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The form in which texts equal but for ASCII case and trailing spaces become identical;
// `texts_equal` uses it to find differences that go beyond those.
std::string folded(std::string_view text) {
  std::string fold(without_trailing_spaces(text));
  for (char& ch : fold) ch = ascii_upper(ch);
  return fold;
}

// One `Evaluator` serves one run: `at_` only moves forward, and `depth_` is not restored when
// `NotEvaluated` is thrown. It keeps references to the column and both rule sets, which must
// outlive it. From loosest to tightest, the methods run `disjunction`, `conjunction_`, `negation`,
// `predicate`, `term`, `primary`.
class Evaluator {
 public:
  Evaluator(std::vector<ddl::Token> tokens, const ddl::Column& column, Operand value,
            const ddl::DialectRules& rules, const CheckRules& check_rules)
      : tokens_(std::move(tokens)), column_(column), value_(std::move(value)), rules_(rules),
        check_rules_(check_rules) {}

  Truth run() {
    const Operand result = disjunction();
    // Tokens left over mean a form the grammar does not know. Without this test, the truth of the
    // part already read would pass for that of the whole expression.
    if (!peek().at_end()) throw NotEvaluated{};
    if (result.kind == Operand::Kind::null) return Truth::null;
    if (result.kind != Operand::Kind::truth) return Truth::unsure;
    return result.truth;
  }

 private:
  // The limit is shared by `disjunction`, `negation` and `primary`. A pair of parentheses costs
  // two levels, one in `primary` and one in `disjunction`, so 31 nested pairs around a value are
  // still read and 32 are not.
  static constexpr int most_depth = 64;

  // Looking past the end gives `end_`, so callers can look several tokens ahead without checking
  // bounds.
  const ddl::Token& peek(std::size_t ahead = 0) const {
    return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : end_;
  }
  ddl::Token take() { return at_ < tokens_.size() ? tokens_[at_++] : ddl::Token{}; }
  void expect(char symbol) {
    if (!peek().is(symbol)) throw NotEvaluated{};
    ++at_;
  }

  static Truth truth_of(const Operand& operand) {
    if (operand.kind == Operand::Kind::null) return Truth::null;
    if (operand.kind == Operand::Kind::truth) return operand.truth;
    return Truth::unsure;
  }

  // AND (`conjunction`) or OR over the truths met so far and `next`.
  static Truth combine(Truth a, Truth b, bool conjunction) {
    // The dominant value settles the result alone: false for AND, true for OR. It is tested first
    // so that unsure AND false is still false, even though one side was not evaluated.
    const Truth dominant = conjunction ? Truth::no : Truth::yes;
    const Truth neutral = conjunction ? Truth::yes : Truth::no;
    if (a == dominant || b == dominant) return dominant;
    // Unsure goes before NULL: in NULL AND unsure the unknown side could turn out false, which
    // would make the whole false and not NULL.
    if (a == Truth::unsure || b == Truth::unsure) return Truth::unsure;
    if (a == Truth::null || b == Truth::null) return Truth::null;
    return neutral;
  }

  Operand disjunction() {
    if (++depth_ > most_depth) throw NotEvaluated{};
    // With no OR after it, the operand goes back unchanged. This keeps a number or text in
    // parentheses usable as a value, as in `(a) > 5`, because `inner_primary` reads parentheses
    // through this method.
    Operand left = conjunction_();
    while (peek().is("OR")) {
      ++at_;
      const Operand right = conjunction_();
      left = of_truth(combine(truth_of(left), truth_of(right), false));
    }
    --depth_;
    return left;
  }

  Operand conjunction_() {
    Operand left = negation();
    while (peek().is("AND")) {
      ++at_;
      // The right side is parsed even when the left is already false, because its tokens must be
      // consumed for the parse to go on.
      const Operand right = negation();
      left = of_truth(combine(truth_of(left), truth_of(right), true));
    }
    return left;
  }

  Operand negation() {
    if (!peek().is("NOT")) return predicate();
    ++at_;
    if (++depth_ > most_depth) throw NotEvaluated{};
    // NOT is above the comparisons, so `NOT a = 1` negates the whole comparison; calling itself
    // lets NOT be repeated.
    const Truth inner = truth_of(negation());
    --depth_;
    if (inner == Truth::yes) return of_truth(Truth::no);
    if (inner == Truth::no) return of_truth(Truth::yes);
    // NULL and unsure are their own negations.
    return of_truth(inner);
  }

  // The comparison operator at the lexer, taken: "=", "<>", "<", "<=", ">", ">="; "" if none.
  std::string comparison_operator() {
    const ddl::Token& first = peek();
    if (first.kind != ddl::Token::Kind::symbol) return "";
    const char a = first.text[0];
    // The lexer gives symbols one character at a time, so an operator of two characters is two
    // tokens with no space between them. In `a <-1` the second symbol forms no pair, and "<" is
    // taken alone with the minus left for `primary`.
    const bool glued = peek(1).kind == ddl::Token::Kind::symbol && !peek(1).space_before;
    const char b = glued ? peek(1).text[0] : '\0';
    std::string op;
    if ((a == '!' && b == '=') || (a == '<' && b == '>')) op = "<>";
    else if ((a == '<' || a == '>') && b == '=') op = std::string{a, '='};
    else if (a == '<' || a == '>' || a == '=') op = std::string(1, a);
    // `<=>` is not read as "<=" followed by a stray ">". Nothing is taken, and the caller then
    // meets a token it does not expect and gives up.
    if (op.empty() || (a == '<' && b == '=' && peek(2).is('>'))) return "";
    at_ += op.size() == 2 ? 2 : 1;
    return op;
  }

  Operand predicate() {
    Operand left = term();
    bool negated = false;
    // NOT after a value belongs to BETWEEN or IN only; both tokens are checked before either is
    // taken.
    if (peek().is("NOT") && (peek(1).is("BETWEEN") || peek(1).is("IN"))) {
      negated = true;
      ++at_;
    }
    Operand result;
    if (peek().is("IS")) {
      ++at_;
      const bool is_not = peek().is("NOT");
      if (is_not) ++at_;
      if (!peek().is("NULL")) throw NotEvaluated{};
      ++at_;
      // A value that is not known might be NULL, so neither IS NULL nor IS NOT NULL can be
      // answered.
      if (left.kind == Operand::Kind::unsure) return unsure();
      const bool null = left.kind == Operand::Kind::null;
      return of_truth(null != is_not ? Truth::yes : Truth::no);
    }
    if (peek().is("BETWEEN")) {
      ++at_;
      const Operand low = term();
      // This AND belongs to BETWEEN. It is taken here, before `conjunction_` could see it, and
      // `term` stops in front of it because it reads no logical operators.
      if (!peek().is("AND")) throw NotEvaluated{};
      ++at_;
      const Operand high = term();
      result = of_truth(combine(compare(left, ">=", low), compare(left, "<=", high), true));
    } else if (peek().is("IN")) {
      ++at_;
      expect('(');
      Operand list;
      list.kind = Operand::Kind::list;
      for (;;) {
        list.items.push_back(term());
        if (!peek().is(',')) break;
        ++at_;
      }
      expect(')');
      result = of_truth(over_list(left, "=", list, false));
    } else if (const std::string op = comparison_operator(); !op.empty()) {
      if (peek().is("ANY") || peek().is("SOME") || peek().is("ALL")) {
        const bool all = take().is("ALL");
        expect('(');
        const Operand list = term();
        expect(')');
        // ANY and ALL are worked out only over a list built by ARRAY; an array written as a quoted
        // string is a text here and leaves the answer unsure.
        if (list.kind != Operand::Kind::list) return unsure();
        return of_truth(over_list(left, op, list, all));
      }
      return of_truth(compare(left, op, term()));
    } else {
      return left;
    }
    if (!negated) return result;
    // NULL stays NULL under NOT: for the value 2, `NOT IN (1, NULL)` combines false and NULL to
    // NULL, and the row passes.
    return of_truth(result.truth == Truth::yes  ? Truth::no
                    : result.truth == Truth::no ? Truth::yes
                                                : result.truth);
  }

  // x op ANY (list), or ALL with `all`; IN is = ANY.
  Truth over_list(const Operand& left, const std::string& op, const Operand& list, bool all) {
    // Starts from the neutral value, which is also the answer for an empty list: false for ANY,
    // true for ALL.
    Truth result = all ? Truth::yes : Truth::no;
    for (const Operand& item : list.items) result = combine(result, compare(left, op, item), all);
    return result;
  }

  // A value with its casts.
  Operand term() {
    Operand operand = primary();
    while (peek().is(':') && peek(1).is(':')) {
      at_ += 2;
      operand = cast(operand, type_name());
    }
    return operand;
  }

  // A type after :: or AS: its words, arguments and array marks; the base in lower case.
  std::string type_name() {
    std::string base;
    while (peek().kind == ddl::Token::Kind::word || peek().kind == ddl::Token::Kind::name ||
           peek().is('.')) {
      const ddl::Token token = take();
      if (token.is('.')) {
        // A qualifier before the point is dropped, so `pg_catalog.int4` gives "int4".
        base.clear();
        continue;
      }
      if (!base.empty()) base += ' ';
      base += ascii_lower(token.text);
      // A type name goes on only for these second words, as in "character varying". Stopping
      // otherwise keeps a following AND, OR or IS out of the name.
      if (!peek().is("varying") && !peek().is("precision") && !peek().is('.')) break;
    }
    if (base.empty()) throw NotEvaluated{};
    if (peek().is('(')) skip_group();
    while (peek().is('[')) {
      ++at_;
      expect(']');
      base += "[]";
    }
    return base;
  }

  // Starts on a "(" and ends after its matching ")", inner pairs included. Running out of tokens
  // throws, since `take` and `at_` would otherwise find no end.
  void skip_group() {
    int depth = 0;
    do {
      if (peek().at_end()) throw NotEvaluated{};
      if (peek().is('(')) ++depth;
      if (peek().is(')')) --depth;
      ++at_;
    } while (depth > 0);
  }

  Operand cast(const Operand& operand, const std::string& type) {
    // NULL stays NULL under a cast to whatever type, even one not listed below.
    if (operand.kind == Operand::Kind::null) return operand;
    if (type.size() > 2 && type.ends_with("[]")) {
      if (operand.kind != Operand::Kind::list) return unsure();
      Operand list = operand;
      const std::string element = type.substr(0, type.size() - 2);
      // An array cast is applied to each element with one "[]" removed, so "int[][]" expects lists
      // within the list.
      for (Operand& item : list.items) item = cast(item, element);
      return list;
    }
    static constexpr std::string_view texts[] = {"text", "varchar", "character varying",
                                                 "char varying", "bpchar", "character", "char"};
    static constexpr std::string_view numbers[] = {"integer", "int", "int2", "int4", "int8",
                                                   "smallint", "bigint", "numeric", "decimal",
                                                   "signed", "unsigned"};
    const auto among = [&type](const auto& names) {
      return std::find(std::begin(names), std::end(names), type) != std::end(names);
    };
    // Casting a text to a text type, or to the column's own named type such as an enum, keeps its
    // bytes. A number cast to text is left unsure, as its written form is not worked out here.
    if (among(texts) || (type == ascii_lower(column_.user_type()) && !type.empty())) {
      if (operand.kind != Operand::Kind::text) return unsure();
      return operand;
    }
    if (among(numbers)) {
      Operand number = operand;
      number.kind = Operand::Kind::number;
      const std::optional<Decimal> parsed = decimal_of(operand.text);
      // A number is whole when the point lies at or beyond its last nonzero digit: 1200 is "12"
      // with point 4, but 12.5 is "125" with point 2. A fraction cast to an integer type would
      // need rounding, so it stays unsure, while numeric and decimal keep it.
      const bool whole = parsed && (parsed->point >= static_cast<long>(parsed->digits.size()));
      const bool exact = type == "numeric" || type == "decimal" || whole;
      const bool numeric = operand.kind == Operand::Kind::number ||
                           (operand.kind == Operand::Kind::text && parsed);
      if (numeric && exact) return number;
      return unsure();
    }
    return unsure();
  }

  // Every nesting passes through here: a depth too great for the call stack is not evaluated.
  Operand primary() {
    if (++depth_ > most_depth) throw NotEvaluated{};
    Operand operand = inner_primary();
    --depth_;
    return operand;
  }

  Operand inner_primary() {
    const ddl::Token& token = peek();
    if (token.is('(')) {
      ++at_;
      Operand inner = disjunction();
      expect(')');
      return inner;
    }
    if (token.is('-') || token.is('+')) {
      const bool minus = take().is('-');
      Operand inner = primary();
      if (inner.kind != Operand::Kind::number) return unsure();
      // The sign is changed in the text itself, so no digits are lost to a conversion: "5" becomes
      // "-5", and "-5" becomes "5".
      if (minus) inner.text = inner.text[0] == '-' ? inner.text.substr(1) : "-" + inner.text;
      return inner;
    }
    if (token.kind == ddl::Token::Kind::number) {
      Operand number;
      number.kind = Operand::Kind::number;
      number.text = take().text;
      if (!decimal_of(number.text)) return unsure();
      return number;
    }
    if (token.kind == ddl::Token::Kind::string) {
      Operand text;
      text.kind = Operand::Kind::text;
      text.text = take().text;
      return text;
    }
    if (token.is("NULL")) {
      ++at_;
      Operand null;
      null.kind = Operand::Kind::null;
      return null;
    }
    // ARRAY and CAST are tested before the general function call, and a call before a column name,
    // because each is also an ordinary word to the lexer.
    if (token.is("ARRAY") && peek(1).is('[')) return array();
    if (token.is("CAST") && peek(1).is('(')) {
      at_ += 2;
      const Operand inner = disjunction();
      if (!peek().is("AS")) throw NotEvaluated{};
      ++at_;
      const std::string type = type_name();
      expect(')');
      return cast(inner, type);
    }
    if (token.kind == ddl::Token::Kind::word && peek(1).is('(')) return function();
    if (token.is("VALUE") && check_rules_.value_word) {
      ++at_;
      return value_;
    }
    if (token.kind == ddl::Token::Kind::word || token.kind == ddl::Token::Kind::name) {
      const ddl::Token name = take();
      // A name with a qualifier is not resolved, even where it might mean this column.
      if (peek().is('.')) throw NotEvaluated{};
      // An unquoted word is folded as the dialect folds it before the comparison; a quoted name is
      // compared as written.
      if (ddl::same_column(name.kind == ddl::Token::Kind::word && rules_.folds_to_lower
                               ? ascii_lower(name.text)
                               : name.text,
                           column_.name, rules_)) {
        return value_;
      }
    }
    // Another column or an unknown word ends here: only this column's value is known.
    throw NotEvaluated{};
  }

  Operand array() {
    at_ += 2;
    Operand list;
    list.kind = Operand::Kind::list;
    while (!peek().is(']')) {
      list.items.push_back(term());
      if (peek().is(',')) ++at_;
      else if (!peek().is(']')) throw NotEvaluated{};
    }
    ++at_;
    return list;
  }

  // Reads a call with exactly one argument; a comma fails at `expect`. Functions not known here
  // give unsure rather than an exception, so `f(a) = 1 AND a > 5` can still be false through its
  // second half.
  Operand function() {
    const std::string name = ascii_lower(take().text);
    ++at_;  // the "("
    Operand argument = disjunction();
    expect(')');
    const bool characters = name == "char_length" || name == "character_length" ||
                            (name == "length" && !check_rules_.length_in_bytes);
    const bool bytes = name == "octet_length" || (name == "length" && check_rules_.length_in_bytes);
    if ((characters || bytes) && argument.kind == Operand::Kind::null) return argument;
    if ((characters || bytes) && argument.kind == Operand::Kind::text) {
      Operand length;
      length.kind = Operand::Kind::number;
      // For the UTF-8 text "é", the character count is 1 and the byte count is 2.
      length.text = std::to_string(characters ? code_point_count(argument.text)
                                              : argument.text.size());
      return length;
    }
    if (name == "json_valid" && check_rules_.json_valid) {
      if (argument.kind == Operand::Kind::null) return argument;
      if (argument.kind != Operand::Kind::text) return unsure();
      return of_truth(json_fault(argument.text, *check_rules_.json_valid) ? Truth::no
                                                                          : Truth::yes);
    }
    return unsure();
  }

  // Values of different kinds, such as a number and a text, get no `order` and leave the result
  // unsure, because the server's conversions are not imitated.
  Truth compare(const Operand& a, const std::string& op, const Operand& b) const {
    if (a.kind == Operand::Kind::null || b.kind == Operand::Kind::null) return Truth::null;
    std::optional<int> order;
    if (a.kind == Operand::Kind::number && b.kind == Operand::Kind::number) {
      order = compare_numbers(a.text, b.text);
    } else if (a.kind == Operand::Kind::text && b.kind == Operand::Kind::text) {
      if (op != "=" && op != "<>") {
        // Less and greater are answered only if the server orders by bytes, the column names no
        // collation of its own, and neither side is an enum's label.
        if (!check_rules_.orders_text_by_bytes || column_.own_collation || !a.ordered ||
            !b.ordered) {
          return Truth::unsure;
        }
        order = a.text.compare(b.text);
      } else {
        const Truth equal = texts_equal(a.text, b.text);
        if (equal == Truth::unsure || op == "=") return equal;
        return equal == Truth::yes ? Truth::no : Truth::yes;
      }
    }
    if (!order) return Truth::unsure;
    const int o = *order;
    const bool holds = op == "=" ? o == 0 : op == "<>" ? o != 0 : op == "<" ? o < 0
                       : op == "<=" ? o <= 0 : op == ">" ? o > 0 : o >= 0;
    return holds ? Truth::yes : Truth::no;
  }

  Truth texts_equal(std::string_view a, std::string_view b) const {
    // Padding does not count in a fixed-length column, so 'ab' and 'ab  ' are equal there.
    if (column_.fixed_length) {
      a = without_trailing_spaces(a);
      b = without_trailing_spaces(b);
    }
    if (a == b) return Truth::yes;
    if (!check_rules_.text_ignores_case) return column_.own_collation ? Truth::unsure : Truth::no;
    // Printable ASCII that differs beyond letter case and trailing spaces differs in every
    // collation; other text may match by accents or weights. Text that differs only in case
    // or trailing spaces is equal in the default collations but not in a _bin or NO PAD one,
    // which the table may name: not known here.
    if (!is_plain_ascii(a) || !is_plain_ascii(b)) return Truth::unsure;
    // 'abc' and 'abd' are surely different; 'abc' and 'ABC ' are not decided.
    return folded(a) != folded(b) ? Truth::no : Truth::unsure;
  }

  std::vector<ddl::Token> tokens_;
  ddl::Token end_;  // what `peek` gives past the last token
  const ddl::Column& column_;
  Operand value_;
  const ddl::DialectRules& rules_;
  const CheckRules& check_rules_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

// Takes the tokens of the first statement only. If there is none, the empty list makes the
// evaluator throw at its first value, and the verdict is unsure.
std::vector<ddl::Token> tokens_of(std::string_view expression, const ddl::DialectRules& rules) {
  const auto file = TextReader::from_text(std::string(expression));
  ddl::StatementLexer lexer(*file, rules, "CHECK");
  std::vector<ddl::Token> tokens;
  if (!lexer.next_statement()) return tokens;
  while (!lexer.peek().at_end()) tokens.push_back(lexer.take());
  return tokens;
}

// The column's value as the CHECK sees it: a number or a text; unsure for other types.
Operand value_of(const ddl::Column& column, std::optional<std::string_view> value,
                 const CheckRules& check_rules) {
  Operand operand;
  if (!value) {
    operand.kind = Operand::Kind::null;
    return operand;
  }
  using ddl::TypeClass;
  const bool exact_decimal = column.type_class == TypeClass::decimal && check_rules.exact_decimals;
  if (column.type_class == TypeClass::integer || exact_decimal) {
    operand.kind = Operand::Kind::number;
    // `decimal_of` accepts no blanks, so they must go here or each comparison would be unsure.
    operand.text = std::string(without_blanks(*value));
    return operand;
  }
  // A column of type class `other` counts as text only when the dialect can evaluate json_valid; a
  // set of members stays unsure.
  const bool text = column.type_class == TypeClass::string ||
                    (column.type_class == TypeClass::enumeration && !column.member_set) ||
                    (column.type_class == TypeClass::other && check_rules.json_valid);
  if (!text) return operand;
  operand.kind = Operand::Kind::text;
  // Padding is removed here too, so that the length functions do not count it.
  operand.text = std::string(column.fixed_length ? without_trailing_spaces(*value) : *value);
  operand.ordered = column.type_class == TypeClass::string;
  return operand;
}

// Whether the "(" that opens `text` is closed by its last character, quotes passed over.
bool wrapped_whole(std::string_view text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  int depth = 0;
  char quote = '\0';
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    if (quote != '\0') {
      if (ch == quote) quote = '\0';  // a doubled quote closes and opens again
    } else if (ch == '\'' || ch == '"' || ch == '`') {
      quote = ch;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')' && --depth == 0) {
      // The first return to depth zero decides: in "(a) OR (b)" that happens at the third
      // character, so the outer characters are not a pair.
      return at + 1 == text.size();
    }
  }
  return false;
}

}  // namespace

std::string shown_check(std::string_view expression) {
  // Just one pair is removed: "(a > 0)" is shown as "CHECK (a > 0)", and "((a > 0))" keeps its
  // inner pair.
  if (wrapped_whole(expression)) expression = expression.substr(1, expression.size() - 2);
  return "CHECK (" + one_line(expression) + ")";
}

CheckVerdict check_verdict(std::string_view expression, const ddl::Column& column,
                           std::optional<std::string_view> value, const ddl::DialectRules& rules,
                           const CheckRules& check_rules) {
  // Tokenizing is inside the try as well, so a `FatalError` raised while reading the expression
  // gives an unsure verdict instead of ending the program.
  try {
    Evaluator evaluator(tokens_of(expression, rules), column, value_of(column, value, check_rules),
                        rules, check_rules);
    switch (evaluator.run()) {
      case Truth::yes:
      case Truth::null: return CheckVerdict::passes;
      case Truth::no: return CheckVerdict::fails;
      case Truth::unsure: break;
    }
  } catch (const NotEvaluated&) {
  } catch (const FatalError&) {
  }
  return CheckVerdict::unsure;
}

}  // namespace tablewright::dialects
