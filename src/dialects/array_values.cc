/*
 * Reads array text in braces and rewrites it as an ARRAY[...] constructor, in one pass from left
 * to right. `read_array` and `read_item` call each other for each level of braces, and
 * `read_element` hands single elements to the check that the caller passes in. They share the
 * position, the output string and the shape seen so far. The first failure sets the reason and
 * stops the reading, and `check_array` then returns it as a refusal.
 */
#include "dialects/array_values.h"

#include "dialects/checked_value.h"
#include "platform/ascii_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tablewright::dialects {
namespace {

// Reads the server's array text, an element at a time, into the constructor of its literals.
class ArrayText {
 public:
  // Keeps references and a view, so the dialect, the column and the text must outlive the reader.
  ArrayText(const SqlDialect& dialect, const ddl::Column& element_column, std::string_view text,
            ElementCheck element)
      : dialect_(dialect), column_(element_column), text_(text), element_(element) {}

  // The constructor of the whole array, or nullopt with `reason` set.
  std::optional<std::string> read() {
    // With integer literals written as typed, {{1,2},{3,4}} becomes ARRAY[ARRAY[1, 2], ARRAY[3,
    // 4]].
    std::string out;
    if (!read_array(0, out)) return std::nullopt;
    skip_blanks();
    if (at_ < text_.size()) return fail("text after the array's closing }");
    return out;
  }

  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  std::nullopt_t fail(std::string reason) {
    // A reason already set is kept, so the user reads of the first fault.
    if (reason_.empty()) reason_ = std::move(reason);
    return std::nullopt;
  }

  void skip_blanks() {
    while (at_ < text_.size() && (is_blank(text_[at_]) || text_[at_] == '\n' ||
                                  text_[at_] == '\r' || text_[at_] == '\v' || text_[at_] == '\f')) {
      ++at_;
    }
  }

  [[nodiscard]] bool at(char ch) const { return at_ < text_.size() && text_[at_] == ch; }

  // One array or sub-array at its "{", `depth` braces deep, as "ARRAY[...]" into `out`.
  bool read_array(int depth, std::string& out) {
    skip_blanks();
    if (!at('{')) {
      fail(depth == 0 ? "an array is written in braces, as {1,2,3}" : "a { to open a sub-array");
      return false;
    }
    // Depth counts from 0, so a brace at this depth would open one dimension too many.
    if (depth == most_array_dimensions) {
      fail("an array has at most " + std::to_string(most_array_dimensions) + " dimensions");
      return false;
    }
    ++at_;
    out += "ARRAY[";
    skip_blanks();
    std::size_t count = 0;
    // {} as the whole array is allowed and gives ARRAY[]; the same inside another array is
    // refused.
    if (at('}') && depth > 0) {
      fail("a sub-array holds at least one element");
      return false;
    }
    // Each round reads an item or returns, so text that ends early cannot loop forever. In {1,}
    // the comma is taken and the item after it is found empty, which refuses a trailing comma.
    while (!at('}')) {
      if (count > 0) {
        if (!at(',')) {
          fail(at_ < text_.size() ? "a , or } after an element of the array"
                                  : "a } to close the array");
          return false;
        }
        ++at_;
        out += ", ";
      }
      skip_blanks();
      if (!read_item(depth, out)) return false;
      ++count;
      skip_blanks();
    }
    ++at_;
    out += ']';
    return same_shape(depth, count);
  }

  // Whether the sub-arrays of a level are alike: as long, and holding elements as deep.
  bool same_shape(int depth, std::size_t count) {
    // An inner array closes before the one around it, so growing the list also adds zeros for
    // outer levels not yet measured. In {{1,2},{3}} the first sub-array sets level 1 to 2, and the
    // second, with 1, is refused.
    const auto level = static_cast<std::size_t>(depth);
    if (lengths_.size() <= level) lengths_.resize(level + 1, 0);
    if (lengths_[level] == 0) lengths_[level] = count;
    if (lengths_[level] != count && count != 0) {
      fail("the sub-arrays of a multidimensional array are all of one length");
      return false;
    }
    return true;
  }

  bool read_item(int depth, std::string& out) {
    const bool nested = at('{');
    // Levels are entered one at a time, so one push is enough. The first item of a level decides
    // for the rest: {1,{2}} is refused at its second item.
    if (nested_.size() <= static_cast<std::size_t>(depth)) nested_.push_back(nested);
    if (nested_[static_cast<std::size_t>(depth)] != nested) {
      fail("the sub-arrays of a multidimensional array are all of one depth");
      return false;
    }
    if (nested) return read_array(depth + 1, out);
    return read_element(out);
  }

  // One element, quoted or not, checked and put as its literal into `out`.
  bool read_element(std::string& out) {
    std::string value;
    bool quoted = false;
    bool escaped = false;
    if (at('"')) {
      quoted = true;
      ++at_;
      while (at_ < text_.size() && text_[at_] != '"') {
        // Steps over the backslash so that the next character is taken as it is; an escaped quote
        // therefore does not close the element. The bound is tested again because the backslash
        // may be the last character.
        if (text_[at_] == '\\') ++at_;
        if (at_ < text_.size()) value += text_[at_++];
      }
      if (!at('"')) return fail_element("a \" to close the quoted element");
      ++at_;
    } else {
      std::size_t kept = 0;  // the length without blanks at the end that no backslash keeps
      while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}') {
        const char ch = text_[at_];
        if (ch == '{' || ch == '"') {
          return fail_element("a \" around an element that holds { or \"");
        }
        if (ch == '\\') {
          escaped = true;
          if (++at_ == text_.size()) break;
          value += text_[at_++];
          kept = value.size();
          continue;
        }
        value += ch;
        ++at_;
        // Blanks inside an element stay and those at its end go: "a b  " keeps 3 characters. After
        // a backslash the blank counts as kept.
        if (!is_blank(ch) && ch != '\n' && ch != '\r') kept = value.size();
      }
      value.resize(kept);
      // Nothing between two commas is an error, while a quoted "" goes on to the check as an empty
      // string.
      if (value.empty() && !escaped) return fail_element("an element between the commas");
    }
    // Just the bare word is NULL; quoted or with a backslash in it, it is text and goes through
    // the element check.
    if (!quoted && !escaped && equals_ignoring_case(value, "NULL")) {
      out += "NULL";
    } else {
      const Checked checked = element_(dialect_, column_, value);
      if (!checked.value) return fail_element(checked.reason);
      out += checked.value->kind == Value::Kind::null ? "NULL" : checked.value->sql;
    }
    ++elements_;
    return true;
  }

  bool fail_element(const std::string& reason) {
    // The count runs across all sub-arrays: a fault at x in {{1,2},{x,4}} is told as element 3.
    fail("element " + std::to_string(elements_ + 1) + " of the array: " + reason);
    return false;
  }

  const SqlDialect& dialect_;
  const ddl::Column& column_;
  std::string_view text_;
  ElementCheck element_;
  std::size_t at_ = 0;
  std::size_t elements_ = 0;
  std::vector<std::size_t> lengths_;  // each level's sub-array length, 0 before the first
  std::vector<bool> nested_;          // each level: whether it holds sub-arrays
  std::string reason_;
};

// The element type as `declared` names it: without the array marks at its end ("[]", "[3]",
// ARRAY, ARRAY[3]); a domain's name stays as it is.
std::string element_type(std::string_view declared) {
  // Takes one mark off per round: "integer ARRAY[3]" becomes "integer ARRAY", then "integer". The
  // blank required before ARRAY keeps a name such as "myarray" whole.
  for (;;) {
    declared = without_blanks(declared);
    if (declared.ends_with(']')) {
      const std::size_t open = declared.rfind('[');
      if (open == std::string_view::npos) break;
      declared.remove_suffix(declared.size() - open);
    } else if (declared.size() > 5 &&
               equals_ignoring_case(declared.substr(declared.size() - 5), "ARRAY") &&
               is_blank(declared[declared.size() - 6])) {
      declared.remove_suffix(5);
    } else {
      break;
    }
  }
  return std::string(declared);
}

}  // namespace

Checked check_array(const SqlDialect& dialect, const ddl::Column& column, std::string_view text,
                    ElementCheck element) {
  // The copy stands for one element: no longer an array, and nullable even when the column is NOT
  // NULL, as that rule is about the array as a whole.
  ddl::Column element_column = column;
  element_column.array = false;
  element_column.nullable = true;
  element_column.declared_type = element_type(column.declared_type);
  ArrayText array(dialect, element_column, text, element);
  std::optional<std::string> constructor = array.read();
  if (!constructor) return refused(array.reason());
  // The literal is made with the original column, whose declared type still has its array marks.
  return taken(dialect.array_literal(column, *constructor));
}

}  // namespace tablewright::dialects
