/*
 * Pins down json_fault, which gives nothing when the text holds exactly one JSON value with
 * optional blanks around it, and otherwise a message naming the fault and its byte, counted from
 * 1. Three JsonRules sets show what each flag loosens or tightens. The second test feeds nesting
 * far deeper than a call stack could follow.
 */
#include "dialects/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using dialects::JsonRules;

JsonRules strict() { return {}; }

JsonRules without_nul() {
  JsonRules rules;
  rules.nul_escape = false;
  rules.paired_surrogates = true;
  return rules;
}

// Loosens only two things, a point without digits after it and unknown escapes. A leading zero
// stays a fault, and surrogates must come in pairs.
JsonRules lenient() {
  JsonRules rules;
  rules.empty_fraction = rules.any_escape = rules.paired_surrogates = true;
  return rules;
}

TEST(JsonFault, TakesOneValueBetweenBlanksAndNamesWhereOtherTextGoesWrong) {
  struct Row {
    JsonRules rules;
    std::string text;
    std::optional<std::string> fault;  // nothing: taken
  };
  const std::vector<Row> rows = {
      {strict(), R"( {"a": [1, -2.5e+3, 0, -0, null, true, false, "x\n\u00e9"]} )", std::nullopt},
      {strict(), "\t\r\n[]\n", std::nullopt},
      {strict(), R"("it's")", std::nullopt},
      {strict(), std::string(20, '[') + std::string(20, ']'), std::nullopt},
      {strict(), R"({"theme": "dark")", "no , or } after a member at byte 17"},
      {strict(), R"({"a": 1,})", "no \"key\" where an object's member begins at byte 9"},
      {strict(), "[1,]", "no value where one begins at byte 4"},
      {strict(), "[1 2]", "no , or ] after an element at byte 4"},
      {strict(), "{1: 2}", "no \"key\" where an object's member begins at byte 2"},
      {strict(), R"({"a" 1})", "no : after an object's key at byte 6"},
      {strict(), "", "no value at byte 1"},
      {strict(), "   ", "no value at byte 4"},
      {strict(), "[1] 2", "text after the JSON value at byte 5"},
      {strict(), "01", "a number with a leading zero at byte 2"},
      {strict(), "1.", "no digit after the point at byte 3"},
      {strict(), ".5", "no value where one begins at byte 1"},
      {strict(), "-", "no digit after - at byte 2"},
      {strict(), "1e", "no digit in the exponent at byte 3"},
      {strict(), "+1", "no value where one begins at byte 1"},
      {strict(), "nul", "no value where one begins at byte 1"},
      {strict(), "TRUE", "no value where one begins at byte 1"},
      {strict(), "\f1", "no value where one begins at byte 1"},
      {strict(), "\"a\tb\"", "a control character inside a string at byte 3"},
      {strict(), R"("abc)", "a string without its closing quote at byte 5"},
      {strict(), R"("\x")", "an escape that JSON does not know at byte 3"},
      {strict(), R"("\u12")", "a \\u escape without four hex digits at byte 2"},
      {strict(), R"("\u0000 \ud800 \udc00")", std::nullopt},
      {without_nul(), R"("\u0000")", "\\u0000, which this type cannot hold at byte 2"},
      {without_nul(), R"("\ud83d\ude00")", std::nullopt},
      {without_nul(), R"("\ud800")", "a \\u escape of a lone high surrogate at byte 2"},
      {without_nul(), R"("\ud800\u0041")", "a \\u escape of a lone high surrogate at byte 2"},
      {without_nul(), R"("\udc00")", "a \\u escape of a lone low surrogate at byte 2"},
      {lenient(), "1.", std::nullopt},
      {lenient(), R"(["\x", 1.e5])", std::nullopt},
      {lenient(), R"("\ud800")", "a \\u escape of a lone high surrogate at byte 2"},
      {lenient(), "01", "a number with a leading zero at byte 2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(dialects::json_fault(row.text, row.rules), row.fault);
  }
}

// A reader that called itself for each bracket would run out of stack here. The opening and
// closing brackets make 2,000,000 bytes, so the surplus one is at byte 2000001.
TEST(JsonFault, DeepNestingCostsNoCallStack) {
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  EXPECT_EQ(dialects::json_fault(deep, JsonRules{}), std::nullopt);
  EXPECT_EQ(dialects::json_fault(deep + "]", JsonRules{}),
            "text after the JSON value at byte 2000001");
  // Objects and arrays alternate, 600,000 levels in all, so the reader has to remember for each
  // open level which of the two closes it.
  std::string objects;
  for (int depth = 0; depth < 300000; ++depth) objects += "{\"a\": [";
  objects += "1";
  for (int depth = 0; depth < 300000; ++depth) objects += "]}";
  EXPECT_EQ(dialects::json_fault(objects, JsonRules{}), std::nullopt);
}

}  // namespace
}  // namespace tablewright
