#include "generators/row_condition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/fatal_error.h"

namespace tablewright {
namespace {

// A console whose three streams are scratch files, so that messages can be read back.
class ConditionStep : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = std::tmpfile();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    ASSERT_TRUE(in_ && out_ && err_);
    console_ = std::make_unique<Console>(in_, out_, err_);
  }

  void TearDown() override {
    console_.reset();
    for (std::FILE* file : {in_, out_, err_}) {
      if (file) std::fclose(file);
    }
  }

  static std::string contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int ch = 0; (ch = std::getc(file)) != EOF;) text.push_back(static_cast<char>(ch));
    return text;
  }

  // The condition after one step on `column`, starting from `before`.
  std::string step(const sqltable& column, const ConditionAnswers& answers,
                   std::string before = "") {
    condition_step(column, answers, before, *console_);
    return before;
  }

  std::string messages() { return contents(err_); }
  std::string printed() { return contents(out_); }

  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  std::unique_ptr<Console> console_;
};

struct TypeCase {
  sqltable column;
  std::string value;  // as escaped by the questions
  std::string condition;
};

TEST_F(ConditionStep, BuildsTheConditionByTheColumnType) {
  const TypeCase cases[] = {
      {{"id", "INTEGER", 1}, "7", "WHERE id = 7"},
      {{"id", "INTEGER", 1}, "40000", "WHERE id = 40000"},
      {{"id", "INTEGER", 1}, "42abc", "WHERE id = 42"},
      {{"id", "INTEGER", 1}, "abc", "WHERE id = 0"},
      {{"id", "INTEGER", 1}, "", "WHERE id = 0"},
      {{"id", "INTEGER", 1}, "3.9", "WHERE id = 3"},
      {{"id", "INTEGER", 1}, " -12", "WHERE id = -12"},
      {{"id", "INTEGER", 1}, "2147483647", "WHERE id = 2147483647"},
      {{"id", "INTEGER", 1}, "-2147483648", "WHERE id = -2147483648"},
      {{"price", "FLOAT", 0}, "2.5", "WHERE price = 2.500000"},
      {{"price", "FLOAT", 0}, "123456789", "WHERE price = 123456792.000000"},
      {{"price", "FLOAT", 0}, "abc", "WHERE price = 0.000000"},
      {{"price", "FLOAT", 0}, "", "WHERE price = 0.000000"},
      {{"price", "FLOAT", 0}, "inf", "WHERE price = 0.000000"},
      {{"price", "FLOAT", 0}, "0x10", "WHERE price = 0.000000"},
      {{"price", "FLOAT", 0}, "1e-50", "WHERE price = 0.000000"},
      {{"name", "CHAR", 0}, "O\\'Brien", "WHERE name = 'O\\'Brien'"},
      {{"name", "CHAR", 0}, "a\\\\b", "WHERE name = 'a\\\\b'"},
      {{"name", "CHAR", 0}, "", "WHERE name = ''"},
      {{"name", "CHAR", 0}, "12", "WHERE name = '12'"},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(step(c.column, {c.column.name, c.value}), c.condition)
        << c.column.type << " \"" << c.value << '"';
  }
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(printed(), "");
}

TEST_F(ConditionStep, OtherTypesAreReportedAndLeaveTheConditionAsItWas) {
  for (const char* type : {"VARCHAR", "BIT", "DECIMAL"}) {
    EXPECT_EQ(step({"nick", type, 0}, {"nick", "Bo"}), "") << type;
    EXPECT_EQ(step({"nick", type, 0}, {"nick", "Bo"}, "WHERE id = 7"), "WHERE id = 7") << type;
  }
  EXPECT_EQ(messages(),
            "Datatype VARCHAR not supported\nDatatype VARCHAR not supported\n"
            "Datatype BIT not supported\nDatatype BIT not supported\n"
            "Datatype DECIMAL not supported\nDatatype DECIMAL not supported\n");
  EXPECT_EQ(printed(), "");
}

TEST_F(ConditionStep, TypeNamesAreComparedExactly) {
  EXPECT_EQ(step({"id", "integer", 0}, {"id", "7"}), "");
  EXPECT_EQ(messages(), "Datatype integer not supported\n");
}

TEST_F(ConditionStep, OnlyARecordOfExactlyTheTypedNameCounts) {
  const sqltable id{"id", "INTEGER", 1};
  EXPECT_EQ(step(id, {"ID", "7"}), "");
  EXPECT_EQ(step(id, {"id ", "7"}), "");
  EXPECT_EQ(step(id, {"", "7"}), "");
  EXPECT_EQ(step(id, {"ID", "7"}, "WHERE ID = 1"), "WHERE ID = 1");
  // No message for a record of an unsupported type that bears another name.
  EXPECT_EQ(step({"nick", "VARCHAR", 0}, {"Nick", "Bo"}), "");
  EXPECT_EQ(messages(), "");
}

TEST_F(ConditionStep, ALaterRecordOfTheSameNameBuildsTheConditionAgain) {
  EXPECT_EQ(step({"x", "CHAR", 0}, {"x", "5"}, "WHERE x = 5"), "WHERE x = '5'");
  EXPECT_EQ(step({"x", "INTEGER", 0}, {"x", "5"}, "WHERE x = '5'"), "WHERE x = 5");
}

TEST_F(ConditionStep, ANumberBeyondThe32BitRangeOfItsTypeIsFatal) {
  struct OutOfRange {
    sqltable column;
    std::string value;  // as escaped; the message shows it so
  };
  const OutOfRange cases[] = {
      {{"price", "FLOAT", 0}, "1e39"},        {{"price", "FLOAT", 0}, "-1e39"},
      {{"price", "FLOAT", 0}, "1e400"},       {{"price", "FLOAT", 0}, "1e39\\'"},
      {{"id", "INTEGER", 1}, "2147483648"},   {{"id", "INTEGER", 1}, "-2147483649"},
      {{"id", "INTEGER", 1}, "4294967297\\'"},
  };
  for (const OutOfRange& c : cases) {
    try {
      step(c.column, {c.column.name, c.value});
      ADD_FAILURE() << c.value << " was taken";
    } catch (const FatalError& error) {
      EXPECT_EQ(std::string(error.what()), "\nError: " + c.value +
                                               " is out of range for datatype " + c.column.type +
                                               ".\n");
      EXPECT_EQ(error.status(), exit_failure);
      EXPECT_EQ(error.channel(), Channel::standard_error);
    }
  }
  EXPECT_EQ(step({"price", "FLOAT", 0}, {"price", "3.4028235e38"}),
            "WHERE price = 340282346638528859811704183484516925440.000000");
}

TEST(CompletionCheck, EndsTheRunWithoutACondition) {
  try {
    completion_check("");
    ADD_FAILURE() << "an empty condition was taken";
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), "\nError: Invalid column name.\n");
    EXPECT_EQ(error.status(), exit_failure);
    EXPECT_EQ(error.channel(), Channel::standard_error);
  }
  EXPECT_NO_THROW(completion_check("WHERE id = 0"));
}

}  // namespace
}  // namespace tablewright
