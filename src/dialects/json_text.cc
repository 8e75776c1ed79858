#include "dialects/json_text.h"

#include "platform/ascii_text.h"

#include <cstddef>
#include <vector>

namespace tablewright::dialects {
namespace {

bool is_json_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

bool is_hex(char ch) {
  return is_digit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Reads JSON text one token at a time; containers are kept on a stack of their own, so that
// deep nesting costs memory, not the call stack.
class JsonReader {
 public:
  JsonReader(std::string_view text, const JsonRules& rules) : text_(text), rules_(rules) {}

  std::optional<std::string> fault() {
    skip_blanks();
    if (!value()) return fault_;
    for (;;) {
      skip_blanks();
      if (open_.empty()) break;
      if (!after_value()) return fault_;
    }
    if (at_ < text_.size()) {
      failed("text after the JSON value");
      return fault_;
    }
    return std::nullopt;
  }

 private:
  bool failed(const std::string& what) {
    fault_ = what + " at byte " + std::to_string(at_ + 1);
    return false;
  }

  void skip_blanks() {
    while (at_ < text_.size() && is_json_blank(text_[at_])) ++at_;
  }

  [[nodiscard]] char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  [[nodiscard]] bool at_end() const { return at_ >= text_.size(); }

  // After a value inside a container: a comma and the next member, or the container's end.
  bool after_value() {
    const char closing = open_.back() == '{' ? '}' : ']';
    if (peek() == closing) {
      ++at_;
      open_.pop_back();
      return true;
    }
    if (peek() != ',') return failed(open_.back() == '{' ? "no , or } after a member"
                                                         : "no , or ] after an element");
    ++at_;
    skip_blanks();
    return open_.back() == '{' ? member() : value();
  }

  // A key and its colon, and the blanks after them.
  bool key() {
    if (peek() != '"') return failed("no \"key\" where an object's member begins");
    if (!string()) return false;
    skip_blanks();
    if (peek() != ':') return failed("no : after an object's key");
    ++at_;
    skip_blanks();
    return true;
  }

  // A key, a colon and the start of its value.
  bool member() { return key() && value(); }

  // One value; an object or array is opened and left to `after_value` to close. The first
  // member or element of each container opened here is read in this same loop, so that no
  // depth of nesting calls deeper.
  bool value() {
    for (;;) {
      const char ch = peek();
      if (ch == '{' || ch == '[') {
        ++at_;
        skip_blanks();
        const char closing = ch == '{' ? '}' : ']';
        if (peek() == closing) {
          ++at_;
          return true;
        }
        open_.push_back(ch);
        if (ch == '{' && !key()) return false;
        continue;
      }
      if (ch == '"') return string();
      if (ch == '-' || is_digit(ch)) return number();
      for (const std::string_view word : {"true", "false", "null"}) {
        if (text_.substr(at_, word.size()) == word) {
          at_ += word.size();
          return true;
        }
      }
      return failed(at_end() ? "no value" : "no value where one begins");
    }
  }

  bool digits() {
    const std::size_t from = at_;
    while (is_digit(peek())) ++at_;
    return at_ > from;
  }

  bool number() {
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
      if (is_digit(peek())) return failed("a number with a leading zero");
    } else if (!digits()) {
      return failed("no digit after -");
    }
    if (peek() == '.') {
      ++at_;
      if (!digits() && !rules_.empty_fraction) return failed("no digit after the point");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digits()) return failed("no digit in the exponent");
    }
    return true;
  }

  // The code unit of the four hex digits at `at_`, or -1.
  int code_unit() {
    if (at_ + 4 > text_.size()) return -1;
    int unit = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char ch = text_[at_ + i];
      if (!is_hex(ch)) return -1;
      unit = unit * 16 + (is_digit(ch) ? ch - '0' : (ascii_lower(ch) - 'a' + 10));
    }
    at_ += 4;
    return unit;
  }

  // \u and its digits, at_ just after the u; a high surrogate takes its low half with it.
  bool unicode_escape() {
    const std::size_t start = at_ - 2;  // where its backslash stands, for the fault
    const auto failed_at_start = [this, start](const std::string& what) {
      at_ = start;
      return failed(what);
    };
    const int unit = code_unit();
    if (unit < 0) return failed_at_start("a \\u escape without four hex digits");
    if (unit == 0 && !rules_.nul_escape) {
      return failed_at_start("\\u0000, which this type cannot hold");
    }
    if (!rules_.paired_surrogates || unit < 0xD800 || unit > 0xDFFF) return true;
    if (unit >= 0xDC00) return failed_at_start("a \\u escape of a lone low surrogate");
    if (text_.substr(at_, 2) != "\\u") {
      return failed_at_start("a \\u escape of a lone high surrogate");
    }
    at_ += 2;
    const int low = code_unit();
    if (low < 0xDC00 || low > 0xDFFF) {
      return failed_at_start("a \\u escape of a lone high surrogate");
    }
    return true;
  }

  bool string() {
    ++at_;  // the opening quote
    for (;;) {
      if (at_end()) return failed("a string without its closing quote");
      const auto ch = static_cast<unsigned char>(text_[at_]);
      if (ch == '"') {
        ++at_;
        return true;
      }
      if (ch < 0x20) return failed("a control character inside a string");
      ++at_;
      if (ch != '\\') continue;
      const char escaped = peek();
      if (escaped == 'u') {
        ++at_;
        if (!unicode_escape()) return false;
      } else if (std::string_view("\"\\/bfnrt").find(escaped) != std::string_view::npos ||
                 (rules_.any_escape && !at_end() && static_cast<unsigned char>(escaped) >= 0x20)) {
        ++at_;
      } else {
        return failed("an escape that JSON does not know");
      }
    }
  }

  std::string_view text_;
  const JsonRules& rules_;
  std::size_t at_ = 0;
  std::vector<char> open_;
  std::string fault_;
};

}  // namespace

std::optional<std::string> json_fault(std::string_view text, const JsonRules& rules) {
  return JsonReader(text, rules).fault();
}

}  // namespace tablewright::dialects
