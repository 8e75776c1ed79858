/*
 * Pins down how a typed answer becomes SQL for one column: check_answer turns it into a literal,
 * NULL or DEFAULT or refuses it with a reason, and check_condition followed by condition turns it
 * into a comparison for a search. Small builders make the columns, and run sends each Case through
 * check_answer for the dialect it names or for all three, leaving the comparison to
 * expect_outcome. Most tests take one type class and go through its limits, its spelling in each
 * dialect and the wording of its refusals. The closing test adds CHECK constraints, which are
 * judged on the converted value.
 */
#include "dialects/sql_dialect.h"

#include "servers/server_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tablewright::dialects {
namespace {

using ddl::Column;
using ddl::TypeClass;
using servers::make_dialect;

// What checking an answer should give: a literal, NULL, DEFAULT, or a refusal whose reason
// holds the given words.
struct Expect {
  enum class What { literal, null, default_value, refusal } what;
  // For a literal this is the whole SQL text, compared exactly; for a refusal it is a piece that
  // the reason must contain. The other two outcomes do not look at it.
  std::string text;
};
Expect lit(std::string sql) { return {Expect::What::literal, std::move(sql)}; }
Expect no(std::string reason_part) { return {Expect::What::refusal, std::move(reason_part)}; }
const Expect null_value{Expect::What::null, {}};
const Expect default_value{Expect::What::default_value, {}};

// The ASSERT macros return from this function when they fail, so the lines below them may use
// checked.value. They leave only this function, and run goes on with its next row.
void expect_outcome(const Checked& checked, const Expect& expect) {
  switch (expect.what) {
    case Expect::What::refusal:
      ASSERT_FALSE(checked.value) << "took " << checked.value->sql;
      EXPECT_NE(checked.reason.find(expect.text), std::string::npos) << checked.reason;
      // A refusal has to fit on one line, so every refused row also proves that line breaks from
      // answers, names or types were escaped.
      EXPECT_EQ(checked.reason.find('\n'), std::string::npos) << checked.reason;
      return;
    case Expect::What::literal:
      ASSERT_TRUE(checked.value) << checked.reason;
      EXPECT_EQ(checked.value->kind, Value::Kind::literal);
      EXPECT_EQ(checked.value->sql, expect.text);
      return;
    case Expect::What::null:
      ASSERT_TRUE(checked.value) << checked.reason;
      EXPECT_EQ(checked.value->kind, Value::Kind::null);
      return;
    case Expect::What::default_value:
      ASSERT_TRUE(checked.value) << checked.reason;
      EXPECT_EQ(checked.value->kind, Value::Kind::default_value);
      return;
  }
}

// The declared text is more than a label for messages. Some columns below differ in nothing else
// and still behave differently: "bit(4)" wants exactly 4 bits in PostgreSQL where "bit varying(4)"
// takes up to 4, and MariaDB gives "timestamp" a narrower range than "datetime(6)".
Column typed(TypeClass type_class, std::string declared) {
  Column column;
  column.name = "c";
  column.declared_type = std::move(declared);
  column.type_class = type_class;
  return column;
}

// The range comes from bits and is_unsigned, not from the declared text, which only names the type
// in a refusal. A column of 8 bits declared as "smallint" therefore refuses 300.
Column integer(int bits, bool is_unsigned, std::string declared) {
  Column column = typed(TypeClass::integer, std::move(declared));
  column.integer_bits = bits;
  column.is_unsigned = is_unsigned;
  return column;
}

// A precision of 0 means that the type sets no limit, as in a bare "numeric". A scale of 0 next to
// a real precision is a limit: numeric(3) refuses 0.5.
Column decimal(int precision, int scale, std::string declared) {
  Column column = typed(TypeClass::decimal, std::move(declared));
  column.precision = precision;
  column.scale = scale;
  return column;
}

// The single flag matters for MariaDB and PostgreSQL, where the column holds 4-byte floats. SQLite
// keeps a double either way.
Column approximate(bool single, std::string declared) {
  Column column = typed(TypeClass::approximate, std::move(declared));
  column.single_precision = single;
  return column;
}

// The limit counts characters for strings, digits for bit strings and bytes for binary. 0 stands
// for a type that names no limit, though MariaDB still stops a plain bit at 64 digits.
Column limited(TypeClass type_class, std::size_t limit, std::string declared) {
  Column column = typed(type_class, std::move(declared));
  column.length_limit = limit;
  return column;
}

Column with_zone(Column column) {
  column.with_time_zone = true;
  return column;
}

// Takes a copy and hands it back, so it wraps around another builder. A column is nullable unless
// it goes through here, which is why an empty answer to a plain integer column gives NULL.
Column not_null(Column column) {
  column.nullable = false;
  return column;
}

struct Case {
  const char* dialect;
  Column column;
  std::string answer;
  Expect expect;
};

// Runs every row through check_answer, or through every dialect when the row names none.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::vector<std::string> names =
        c.dialect[0] != '\0' ? std::vector<std::string>{c.dialect}
                             : std::vector<std::string>{"mariadb", "postgresql", "sqlite"};
    // A row for all dialects must give the same SQL or the same piece of the reason in each. Where
    // the spelling differs, the tables repeat the row once per dialect.
    for (const std::string& name : names) {
      SCOPED_TRACE(name + " " + c.column.declared_type + " answer [" + c.answer + "]");
      const std::unique_ptr<SqlDialect> dialect = make_dialect(name);
      expect_outcome(check_answer(*dialect, c.column, c.answer), c.expect);
    }
  }
}

// The empty name has a meaning only in run, which looks at its first character. Tests that call
// make_dialect themselves have to give a real name.
constexpr const char* all = "";
constexpr const char* my = "mariadb";
constexpr const char* pg = "postgresql";
constexpr const char* lite = "sqlite";

// Only the dialect's own quote character is doubled inside a name; the other kind stays as it is.
// So a"b becomes "a""b" in PostgreSQL while x`y keeps its single backquote, and MariaDB does the
// reverse. Two quotes in a row become four, since each is doubled by itself.
TEST(SqlDialect, QuotesEveryIdentifierSoTheServerReadsItWhole) {
  struct Row {
    const char* dialect;
    std::string name;
    std::string quoted;
  };
  const Row rows[] = {
      {my, "order", "`order`"},
      {my, "we`ird\"name", "`we``ird\"name`"},
      {my, "prénom", "`prénom`"},
      {pg, "Order", "\"Order\""},
      {pg, "a\"b", "\"a\"\"b\""},
      {pg, "x`y", "\"x`y\""},
      {lite, "select", "\"select\""},
      {lite, "a\"\"b", "\"a\"\"\"\"b\""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(make_dialect(row.dialect)->quote_identifier(row.name), row.quoted) << row.name;
  }
  // SQLite does not accept DEFAULT as a value in a VALUES list, so code that writes an INSERT must
  // leave the column out there instead.
  EXPECT_TRUE(make_dialect(my)->writes_default_keyword());
  EXPECT_TRUE(make_dialect(pg)->writes_default_keyword());
  EXPECT_FALSE(make_dialect(lite)->writes_default_keyword());
}

// An empty answer means DEFAULT if the column has a default or the server fills it, else NULL if
// the column is nullable, and otherwise it is refused. \N asks for NULL outright and does not fall
// back to a default, so a NOT NULL column refuses it even when it has one. Two quotes, '', stand
// for the empty string, which only some types can take.
TEST(CheckAnswer, EmptyAnswerGivesTheDefaultThenNullElseAsksForAValue) {
  Column with_default = not_null(integer(32, false, "int"));
  with_default.has_default = true;
  Column serial = not_null(integer(32, false, "serial"));
  serial.server_filled = true;
  // Both flags are needed: server_filled lets the empty answer give DEFAULT, and identity_always
  // refuses a typed value. The serial column has only the first, so it takes 7.
  Column identity = not_null(integer(64, false, "bigint"));
  identity.server_filled = true;
  identity.identity_always = true;
  const Column required_number = not_null(integer(32, false, "int"));
  const Column required_text = not_null(limited(TypeClass::string, 10, "varchar(10)"));
  // A generated column refuses the empty answer too, unlike an identity column.
  Column generated = typed(TypeClass::integer, "int");
  generated.generated = true;
  run({
      {all, with_default, "", default_value},
      {all, serial, "", default_value},
      {all, identity, "", default_value},
      {all, integer(32, false, "int"), "", null_value},
      {all, required_number, "", no("c is NOT NULL and has no default: type a value")},
      {all, required_text, "", no("type a value, or '' for an empty string")},
      {all, integer(32, false, "int"), "\\N", null_value},
      {all, with_default, "\\N", no("c is NOT NULL")},
      {all, required_text, "''", lit("''")},
      {lite, typed(TypeClass::other, "json"), "''", lit("''")},
      {pg, typed(TypeClass::other, "json"), "''", no("not json: no value at byte 1")},
      {all, integer(32, false, "int"), "''", no("'' (the empty string) is not a value for int")},
      {all, typed(TypeClass::date, "date"), "''", no("is not a value for date")},
      {all, serial, "7", lit("7")},
      {all, identity, "7", no("c is GENERATED ALWAYS AS IDENTITY: leave the answer empty")},
      {all, identity, "\\N", no("GENERATED ALWAYS")},
      {all, generated, "", no("c is computed by the server")},
      {all, generated, "5", no("c is computed by the server")},
      // Only the whole answer is special: with blanks around it, it is text like any other.
      {my, required_text, " \\N", lit("_utf8mb4 X'205c4e'")},
      {pg, required_text, " \\N", lit("E' \\\\N'")},
  });
  // This gives the meaning of an empty answer without checking one, so it has to agree with the
  // rows above. An empty result means that the column needs a typed value.
  EXPECT_EQ(empty_answer_gives(with_default), "DEFAULT");
  EXPECT_EQ(empty_answer_gives(identity), "DEFAULT");
  EXPECT_EQ(empty_answer_gives(integer(8, false, "tinyint")), "NULL");
  EXPECT_EQ(empty_answer_gives(required_number), "");
}

// A signed width of n bits runs from -2^(n-1) to 2^(n-1) - 1 and an unsigned one from 0 to 2^n -
// 1, so 8 bits give -128 to 127 or 0 to 255. The literal drops a plus sign, leading zeros and the
// sign of a zero: "007" is written 7 and "-000" is written 0. Too many digits for 64 bits must be
// refused as out of range and not wrap around, yet a long row of zeros before a 1 is still 1, so
// the length of the text decides nothing.
TEST(CheckAnswer, IntegersKeepToTheRangeOfTheirWidthAndAreWrittenCanonically) {
  const Column tiny = integer(8, false, "tinyint");
  const Column tiny_unsigned = integer(8, true, "tinyint unsigned");
  const Column small = integer(16, false, "smallint");
  const Column medium = integer(24, false, "mediumint");
  const Column medium_unsigned = integer(24, true, "mediumint unsigned");
  const Column regular = integer(32, false, "int");
  const Column regular_unsigned = integer(32, true, "int(10) unsigned");
  const Column big = integer(64, false, "bigint");
  const Column big_unsigned = integer(64, true, "bigint unsigned");
  // For unsigned columns, -0 is taken as 0 while -1 is out of range, so the sign alone is not a
  // reason to refuse.
  run({
      {all, tiny, "-128", lit("-128")},
      {all, tiny, "127", lit("127")},
      {all, tiny, "128", no("128 is out of range for tinyint: -128 to 127")},
      {all, tiny, "-129", no("-129 is out of range for tinyint: -128 to 127")},
      {all, tiny, "300", no("300 is out of range for tinyint: -128 to 127")},
      {all, tiny_unsigned, "255", lit("255")},
      {all, tiny_unsigned, "256", no("256 is out of range for tinyint unsigned: 0 to 255")},
      {all, tiny_unsigned, "-1", no("-1 is out of range for tinyint unsigned: 0 to 255")},
      {all, tiny_unsigned, "-0", lit("0")},
      {all, small, "-32768", lit("-32768")},
      {all, small, "32768", no("out of range for smallint: -32768 to 32767")},
      {all, medium, "-8388608", lit("-8388608")},
      {all, medium, "8388608", no("out of range for mediumint: -8388608 to 8388607")},
      {all, medium_unsigned, "16777215", lit("16777215")},
      {all, medium_unsigned, "16777216", no("0 to 16777215")},
      {all, regular, "-2147483648", lit("-2147483648")},
      {all, regular, "2147483648", no("-2147483648 to 2147483647")},
      {all, regular_unsigned, "4294967295", lit("4294967295")},
      {all, regular_unsigned, "4294967296",
       no("out of range for int(10) unsigned: 0 to 4294967295")},
      {all, big, "-9223372036854775808", lit("-9223372036854775808")},
      {all, big, "9223372036854775807", lit("9223372036854775807")},
      {all, big, "9223372036854775808", no("-9223372036854775808 to 9223372036854775807")},
      {all, big_unsigned, "18446744073709551615", lit("18446744073709551615")},
      {all, big_unsigned, "18446744073709551616", no("0 to 18446744073709551615")},
      {all, big, "100000000000000000000000000000", no("is out of range for bigint")},
      {all, regular, "+42", lit("42")},
      {all, regular, "-0", lit("0")},
      {all, regular, "007", lit("7")},
      {all, regular, "-000", lit("0")},
      {all, regular, " \t12  ", lit("12")},
      {all, regular, "0000000000000000000000000000001", lit("1")},
      {all, regular, "1.0", no("\"1.0\" is not a whole number")},
      {all, regular, "1e3", no("not a whole number")},
      {all, regular, "12abc", no("not a whole number")},
      {all, regular, "1 2", no("not a whole number")},
      {all, regular, "-", no("not a whole number")},
      {all, regular, "+-5", no("not a whole number")},
      {all, regular, "0x10", no("not a whole number")},
      {all, regular, "\xd9\xa3", no("not a whole number")},  // an Arabic-Indic digit three
      {all, regular, "  ", no("not a whole number")},
      {all, regular, "1; DROP TABLE x", no("not a whole number")},
  });
}

TEST(CheckAnswer, DecimalsFitPrecisionAndScaleWithoutRounding) {
  const Column money = decimal(5, 2, "decimal(5,2)");
  const Column whole = decimal(3, 0, "numeric(3)");
  const Column any = decimal(0, 0, "numeric");
  Column money_unsigned = decimal(5, 2, "decimal(5,2) unsigned");
  money_unsigned.is_unsigned = true;
  // The rows with exponents of twelve digits must be settled without writing the number out.
  // 0e999999999999 is simply 0, and the other two have too many digits on one side of the point or
  // the other.
  run({
      {all, money, "999.99", lit("999.99")},
      {all, money, "-999.99", lit("-999.99")},
      {all, money, "1000",
       no("1000 has too many digits for decimal(5,2): at most 3 before the point")},
      {all, money, "1.234", no("at most 2 after the point (nothing is rounded)")},
      {all, money, "1.230", lit("1.23")},
      {all, money, "0001.50", lit("1.5")},
      {all, money, ".5", lit("0.5")},
      {all, money, "5.", lit("5")},
      {all, money, "+3", lit("3")},
      {all, money, "-0.00", lit("0")},
      {all, money, "1.5e2", lit("150")},
      {all, money, "12345e-2", lit("123.45")},
      {all, money, "1e3", no("at most 3 before the point")},
      {all, money, "1e-3", no("at most 2 after the point")},
      {all, money, "0e999999999999", lit("0")},
      {all, money, "1e999999999999", no("too many digits")},
      {all, money, "1e-999999999999", no("too many digits")},
      {all, money, " 2.50 ", lit("2.5")},
      {all, whole, "999", lit("999")},
      {all, whole, "0.5", no("at most 0 after the point")},
      {my, any, "-123456789012345678901234567890.000000000000000000001",
       lit("-123456789012345678901234567890.000000000000000000001")},
      {pg, any, "-123456789012345678901234567890.000000000000000000001",
       lit("-123456789012345678901234567890.000000000000000000001")},
      {all, any, "1e-5", lit("0.00001")},
      {all, money_unsigned, "-1", no("no negative values")},
      {all, money_unsigned, "-0", lit("0")},
      {all, money, "1,5", no("\"1,5\" is not a decimal number")},
      {all, money, ".", no("not a decimal number")},
      {all, money, "1e", no("not a decimal number")},
      {all, money, "1.2.3", no("not a decimal number")},
      {all, money, "NaN", no("not a decimal number")},
      {all, money, "e5", no("not a decimal number")},
  });
}

// SQLite keeps an exact number as an integer when it is one of 64 bits, else as a double: what
// that double does not hold as typed is refused.
TEST(CheckAnswer, SqliteDecimalsTakeWhatItsDoublesHoldAsTyped) {
  // A decimal that is no 64-bit integer gets in if the double equals it exactly or if the double's
  // shortest text is the same number. 0.1 passes the second way, although no double is exactly a
  // tenth. 2 to the -30th passes the first way, with more digits than the shortest text has.
  // 1234567890.123456789 passes neither, as it would read back as 1234567890.1234567.
  const Column any = decimal(0, 0, "numeric");
  // 123456789012345678.01 has 18 digits before the point and 2 after it, so it fits decimal(20,2).
  // It is refused only because of the double, which shows that the declared limits are not enough
  // in SQLite.
  const Column money = decimal(20, 2, "decimal(20,2)");
  const std::string as_double = "has too many digits for numeric, which holds it as a double";
  // The bound near zero is the smallest normal double, 2.2250738585072014e-308. A double could
  // still hold -5e-324 or 0.5e-308 as a subnormal number, but they are refused all the same. The
  // other servers have no such bounds for a decimal: MariaDB gets 1e400 as a 1 with 400 zeros.
  run({
      {lite, any, "1e400",
       no("1e400 is out of range for numeric: -1.7976931348623157e+308 to "
          "1.7976931348623157e+308")},
      {lite, any, "-1.8e308", no("is out of range")},
      {lite, any, "1e-400",
       no("1e-400 is too close to zero for numeric: the smallest magnitude other than 0 is "
          "2.2250738585072014e-308")},
      {lite, any, "-5e-324", no("is too close to zero")},
      {lite, any, "1234567890.123456789",
       no("1234567890.123456789 " + as_double + ": it would be stored as 1234567890.1234567")},
      {lite, any, "12345678901234567.5", no("it would be stored as 12345678901234568")},
      {lite, any, "123456789012345678901234567890", no("stored as 1.2345678901234568e+29")},
      {lite, any, "9223372036854775809", no(as_double)},
      {lite, money, "123456789012345678.01",
       no("for decimal(20,2), which holds it as a double: it would be stored as "
          "123456789012345680")},
      {lite, any, "0", lit("0")},
      {lite, any, "9223372036854775807", lit("9223372036854775807")},
      {lite, any, "-9223372036854775808", lit("-9223372036854775808")},
      {lite, any, "12345678901234567", lit("12345678901234567")},
      {lite, any, "9223372036854775808", lit("9223372036854775808")},  // 2 to the 63rd, exact
      {lite, any, "0.000000000931322574615478515625",  // 2 to the -30th, exact
       lit("0.000000000931322574615478515625")},
      {lite, any, "1e20", lit("100000000000000000000")},
      {lite, any, "0.30000000000000004", lit("0.30000000000000004")},
      {lite, any, "-0.1", lit("-0.1")},
      {lite, any, "0.5e-308", no("is too close to zero")},
      {lite, money, "999999.99", lit("999999.99")},
      {my, any, "1e400", lit("1" + std::string(400, '0'))},
      {pg, any, "1234567890.123456789", lit("1234567890.123456789")},
  });
}

// The number is read into the type that the column stores and written with the fewest digits that
// read back as the same value, so 0.1000000000000000055511151231257827 becomes 0.1. An exponent
// has at least two digits, as in 1e-07. Infinity, NaN and hexadecimal numbers are refused in every
// dialect, and so is whatever lies between 0 and the smallest normal value.
TEST(CheckAnswer, ApproximateNumbersTakeTheShortestTextThatReadsBackTheSame) {
  // As a 4-byte float, 0.1000000001 is the same value as 0.1 and is written so, and 16777217,
  // which is 2^24 + 1, becomes 16777216. SQLite keeps doubles, so there the same column leaves
  // 0.1000000001 alone. The largest float is written as 3.4028234663852886e+38, since its shorter
  // form 3.4028235e+38, read as a double, lies slightly above what a float can hold.
  const Column real = approximate(true, "real");
  const Column dbl = approximate(false, "double precision");
  Column unsigned_float = approximate(true, "float unsigned");
  unsigned_float.is_unsigned = true;
  run({
      {all, dbl, "0.1", lit("0.1")},
      {all, dbl, "1e-7", lit("1e-07")},
      {all, dbl, "-2.5", lit("-2.5")},
      {all, dbl, "0.30000000000000004", lit("0.30000000000000004")},
      {all, dbl, "0.1000000000000000055511151231257827", lit("0.1")},
      {all, dbl, "123456789012", lit("123456789012")},
      {all, dbl, "1e16", lit("1e+16")},
      {all, dbl, "1.7976931348623157e308", lit("1.7976931348623157e+308")},
      {all, dbl, "1.8e308", no("1.8e308 is out of range for double precision")},
      {all, dbl, "2.2250738585072014e-308", lit("2.2250738585072014e-308")},
      {all, dbl, "4e-320", no("4e-320 is too close to zero for double precision")},
      {all, dbl, "1e-400", no("too close to zero")},
      {all, dbl, "-0", lit("0")},
      {all, dbl, "0e500", lit("0")},
      {all, dbl, " 3 ", lit("3")},
      {all, dbl, "+.5", lit("0.5")},
      {all, dbl, "inf", no("\"inf\" is not a number")},
      {all, dbl, "-Infinity", no("is not a number")},
      {all, dbl, "nan", no("is not a number")},
      {all, dbl, "0x1p3", no("is not a number")},
      {all, dbl, "1,5", no("is not a number")},
      // A single-precision column holds 4-byte floats, except in SQLite, which keeps doubles.
      {my, real, "1.1", lit("1.1")},
      {pg, real, "1e-7", lit("1e-07")},
      {my, real, "0.1000000001", lit("0.1")},
      {lite, real, "0.1000000001", lit("0.1000000001")},
      {pg, real, "16777217", lit("16777216")},
      {my, real, "3.4028235e38", lit("3.4028234663852886e+38")},
      {pg, real, "-3.4028234663852886e38", lit("-3.4028234663852886e+38")},
      {pg, real, "3.4028236e38", no("out of range for real: -3.4028235e+38 to 3.4028235e+38")},
      {lite, real, "3.4028236e38", lit("3.4028236e+38")},
      {my, real, "1.17549435e-38", lit("1.1754944e-38")},
      {my, real, "1e-40",
       no("too close to zero for real: the smallest magnitude other than 0 is 1.1754944e-38")},
      {lite, real, "1e-40", lit("1e-40")},
      {my, unsigned_float, "-1.5", no("no negative values")},
      {my, unsigned_float, "-0.0", lit("0")},
  });
}

// Letter case and blanks around the word do not matter, but the word must be complete: "t" and
// "true" are taken, "tru" is not. The digits 1 and 0 count as words, while 2 is refused and not
// read as true. SQLite gets 1 or 0 in place of TRUE or FALSE.
TEST(CheckAnswer, TruthValuesAreWrittenAsEachServerSpellsThem) {
  const Column flag = typed(TypeClass::boolean, "boolean");
  for (const char* yes : {"true", "TRUE", "1", "yes", "On", "t", "Y", " true "}) {
    run({{my, flag, yes, lit("TRUE")}, {pg, flag, yes, lit("TRUE")}, {lite, flag, yes, lit("1")}});
  }
  for (const char* nay : {"false", "0", "NO", "off", "F", "n"}) {
    run({{my, flag, nay, lit("FALSE")}, {pg, flag, nay, lit("FALSE")},
         {lite, flag, nay, lit("0")}});
  }
  run({
      {all, flag, "2", no("\"2\" is not a truth value")},
      {all, flag, "yess", no("not a truth value")},
      {all, flag, "tru", no("not a truth value")},
  });
}

// The answer is either bare digits or b'...' with the letter in either case, and blanks around it
// are dropped. MariaDB takes fewer digits than bit(4) names, so b'11' passes there, while
// PostgreSQL refuses 101 for the same column. SQLite gets the digits as an ordinary string.
TEST(CheckAnswer, BitStringsCountTheirDigitsAsTheServerDoes) {
  const Column bits4 = limited(TypeClass::bit, 4, "bit(4)");
  const Column varying = limited(TypeClass::bit, 4, "bit varying(4)");
  // Both columns have a limit of 0, but the effect depends on the dialect: PostgreSQL takes 100
  // digits for varbit, and MariaDB stops a bare bit at 64.
  const Column unlimited = limited(TypeClass::bit, 0, "varbit");
  const Column plain_bit = limited(TypeClass::bit, 0, "bit");
  run({
      {my, bits4, "0101", lit("b'0101'")},
      {my, bits4, "b'11'", lit("b'11'")},
      {my, bits4, " B'1111' ", lit("b'1111'")},
      {my, bits4, "10101", no("10101 has 5 bits; bit(4) takes at most 4")},
      {my, plain_bit, std::string(64, '1'), lit("b'" + std::string(64, '1') + "'")},
      {my, plain_bit, std::string(65, '1'), no("takes at most 64")},
      // bit(n) refuses a bit string of any other length; bit varying(n) takes up to n.
      {pg, bits4, "0101", lit("B'0101'")},
      {pg, bits4, "101", no("101 has 3 bits; bit(4) takes exactly 4")},
      {pg, bits4, "10101", no("takes exactly 4")},
      {pg, varying, "1", lit("B'1'")},
      {pg, varying, "10101", no("bit varying(4) takes at most 4")},
      {pg, unlimited, std::string(100, '0'), lit("B'" + std::string(100, '0') + "'")},
      {lite, bits4, "0101", lit("'0101'")},
      {all, bits4, "0121", no("\"0121\" is not a bit string")},
      {all, bits4, "b''", no("not a bit string")},
      {all, bits4, "b'01", no("not a bit string")},
      {all, bits4, "0b01", no("not a bit string")},
  });
}

// A literal reads the same under every setting of its server: in MariaDB a string with a
// backslash or a byte that needs an escape is written in hex, in PostgreSQL one with a backslash
// is an escape string; a quote is only ever doubled.
TEST(CheckAnswer, StringsAreTheDialectsLiteralOfExactlyTheTypedBytes) {
  // Blanks count in a text column: "  spaced  " keeps its spaces, whereas numbers, truth values
  // and dates are trimmed.
  const Column text = typed(TypeClass::string, "text");
  // The literal is split after \x1a because the c that follows would otherwise be read as another
  // hex digit. The seven bytes are 61 0d 62 1a 63 09 64, as in the hex that MariaDB gets.
  // PostgreSQL needs no escape for them and gets them between plain quotes.
  const std::string control("a\rb\x1a" "c\td", 7);
  // With its quote doubled, the whole text stays inside one literal, and what follows the quote is
  // data like the rest.
  const std::string hostile = "x'); DROP TABLE victim; --";
  // A backslash in front of a quote is the case where doubling the quote is not enough. Whether
  // MariaDB reads \' as an escaped quote depends on its sql_mode, so the text goes over as hex,
  // beginning with 5c for the backslash and 27 for the quote. PostgreSQL gets an E'' string with
  // both characters doubled. In SQLite a backslash means nothing special, so only the quote is
  // doubled.
  const std::string attack = R"(\'); DROP TABLE canary; -- )";
  // Offsets in the UTF-8 refusals count from 0, unlike those in the JSON messages: "a\xff" is at
  // fault at byte 1, and "ok\xc3", whose last character is cut short, at byte 2. The offset is
  // that of the first byte of the faulty character.
  run({
      {all, text, "O'Brien", lit("'O''Brien'")},
      {all, text, hostile, lit("'x''); DROP TABLE victim; --'")},
      {my, text, attack,
       lit("_utf8mb4 X'5c27293b2044524f50205441424c452063616e6172793b202d2d20'")},
      {pg, text, attack, lit(R"(E'\\''); DROP TABLE canary; -- ')")},
      {lite, text, attack, lit(R"('\''); DROP TABLE canary; -- ')")},
      {my, text, R"(C:\dir\)", lit("_utf8mb4 X'433a5c6469725c'")},
      {pg, text, R"(C:\dir\)", lit(R"(E'C:\\dir\\')")},
      {lite, text, R"(C:\dir\)", lit(R"('C:\dir\')")},
      {my, text, "é\\", lit("_utf8mb4 X'c3a95c'")},
      {my, text, control, lit("_utf8mb4 X'610d621a630964'")},
      {pg, text, control, lit("'" + control + "'")},
      {my, text, "a\tb\x01", lit("'a\tb\x01'")},
      {all, text, "\"double\" `back`", lit("'\"double\" `back`'")},
      {pg, text, R"($$ E'\n' $1)", lit(R"(E'$$ E''\\n'' $1')")},
      {pg, text, "$$ E'' $1", lit("'$$ E'''' $1'")},
      {all, text, "prénom 日本 🎉", lit("'prénom 日本 🎉'")},
      {all, text, "  spaced  ", lit("'  spaced  '")},
      {all, text, "'", lit("''''")},
      {all, text, "a\xff" "b", no("the answer is not valid UTF-8 at byte 1")},
      {all, text, "ok\xc3", no("not valid UTF-8 at byte 2")},
      {all, text, "\xc0\xaf", no("at byte 0")},          // an overlong slash
      {all, text, "ab\xed\xa0\x80", no("at byte 2")},    // a surrogate
      {all, text, "\xf4\x90\x80\x80", no("at byte 0")},  // beyond U+10FFFF
  });
  // The length of 5 is needed because the text holds a NUL byte, where a plain C string would end.
  // This row calls string_literal directly, without the checks that an answer goes through.
  EXPECT_EQ(make_dialect(my)->string_literal(std::string("a\0b\nc", 5)), "_utf8mb4 X'6100620a63'");
}

// 日本語 is 9 bytes and é🎉ü is 8, yet each has 3 characters and fits varchar(3). Counting bytes would
// refuse both.
TEST(CheckAnswer, StringLengthCountsCharactersNotBytes) {
  const Column short_text = limited(TypeClass::string, 3, "varchar(3)");
  Column fixed = limited(TypeClass::string, 2, "char(2)");
  fixed.fixed_length = true;
  run({
      {pg, short_text, "abc", lit("'abc'")},
      {pg, short_text, "日本語", lit("'日本語'")},
      {pg, short_text, "é🎉ü", lit("'é🎉ü'")},
      {all, short_text, "abcd", no("the answer has 4 characters; varchar(3) takes at most 3")},
      {all, short_text, "日本語x", no("has 4 characters")},
      {pg, fixed, "ab", lit("'ab'")},
      {all, fixed, "abc", no("char(2) takes at most 2")},
  });
}

// The members are kept as plain text, so the answer is it's and the doubled quote appears only in
// the literal and in the declared type. Refusals list the members without doubling, as 'it's'.
// Blanks are part of the answer, so " Red" matches nothing.
TEST(CheckAnswer, EnumerationsTakeOneMemberWrittenAsDeclared) {
  Column colour = typed(TypeClass::enumeration, "enum('Red','green','it''s')");
  colour.notes.change().members = {"Red", "green", "it's"};
  // Two members differ only in letter case. OK matches one exactly, but oK would fit both ok and
  // OK when case is ignored, so MariaDB refuses it just as the servers that compare exactly do.
  Column cased = typed(TypeClass::enumeration, "mood");
  cased.notes.change().members = {"ok", "OK", "Ok!"};
  // This enumeration has an empty member, so '' is a valid choice here, while colour refuses the
  // same answer.
  Column with_empty = typed(TypeClass::enumeration, "enum('','x')");
  with_empty.notes.change().members = {"", "x"};
  run({
      {pg, colour, "Red", lit("'Red'")},
      // MariaDB matches a member in any letter case and stores it as declared; PostgreSQL
      // compares labels exactly.
      {my, colour, "red", lit("'Red'")},
      {my, colour, "GREEN", lit("'green'")},
      {my, colour, "IT'S", lit("'it''s'")},
      {pg, colour, "red", no("\"red\" is not one of: 'Red', 'green', 'it's'")},
      {pg, colour, "IT'S", no("is not one of")},
      {all, colour, "blue", no("\"blue\" is not one of: 'Red', 'green', 'it's'")},
      {all, colour, " Red", no("is not one of")},
      {all, colour, "''", no("'' (the empty string) is not one of")},
      {pg, cased, "OK", lit("'OK'")},
      {all, cased, "oK", no("is not one of: 'ok', 'OK', 'Ok!'")},
      {pg, with_empty, "''", lit("''")},
  });
}

// The answer is split at each comma and nothing is trimmed, so "a, b" looks for a member named "
// b", and a comma at either end leaves an empty name that matches nothing. The literal lists the
// members in declared order, with their declared letter case: "b,a" becomes 'a,b'. Since MariaDB
// ignores case, "a,b,A" names a twice and is refused. '' gives the empty set.
TEST(CheckAnswer, MemberSetsTakeDistinctMembersSeparatedByCommas) {
  Column flags = typed(TypeClass::enumeration, "set('a','b','it''s')");
  flags.notes.change().members = {"a", "b", "it's"};
  // The type class is the same as for an enum; this flag is what allows more than one member.
  flags.member_set = true;
  run({
      {my, flags, "a", lit("'a'")},
      {my, flags, "b,a", lit("'a,b'")},
      {my, flags, "it's,A", lit("'a,it''s'")},
      {my, flags, "''", lit("''")},
      {my, flags, "a,b,it's", lit("'a,b,it''s'")},
      {all, flags, "c", no("\"c\" is not one of: 'a', 'b', 'it's' (a set takes members separated")},
      {all, flags, "a, b", no("\" b\" is not one of")},
      {all, flags, "a,", no("\"\" is not one of")},
      {all, flags, ",a", no("\"\" is not one of")},
      {my, flags, "a,b,A", no("'a' is named twice")},
  });
}

// An answer goes through three questions, each with its own refusal: whether it has the right
// shape, whether such a date or time exists, and whether the column's type can hold it. So
// 2024-2-1 is "not a date", 2023-02-29 is "not a date of the calendar", and 2038-01-19 03:14:08 is
// "outside what timestamp keeps" in MariaDB. Blanks around the answer are dropped, and the rest is
// quoted just as typed, without adding seconds or changing a T to a space.
TEST(CheckAnswer, DatesAndTimesAreIsoAndRealAndQuotedAsTyped) {
  const Column day = typed(TypeClass::date, "date");
  const Column clock = typed(TypeClass::time, "time");
  // The 3 in the declared type is the number of fractional digits allowed. SQLite does not hold a
  // column to it and takes four digits here, while MariaDB and PostgreSQL refuse the fourth
  // instead of rounding.
  const Column clock_ms = typed(TypeClass::time, "time(3)");
  const Column clock_zone = with_zone(typed(TypeClass::time, "time with time zone"));
  const Column stamp = typed(TypeClass::timestamp, "timestamp");
  // A zone offset is optional in a column with a time zone and refused in one without. Z has to be
  // a capital letter, and the hours of an offset need two digits.
  const Column stamp_zone = with_zone(typed(TypeClass::timestamp, "timestamp with time zone"));
  // MariaDB keeps both this column and stamp as timestamps of the same type class. The declared
  // name decides that 1969-12-31 23:59:59 is fine here but too early for a "timestamp".
  const Column datetime6 = typed(TypeClass::timestamp, "datetime(6)");
  // Years divisible by 100 have a leap day only if 400 divides them, so 2000-02-29 is taken and
  // 1900-02-29 is not. A MariaDB time with days is measured by its total: 34 days and 22:59:59
  // make 34 * 24 + 22 = 838 hours and just fit, while 34 23:00:00 makes 839. PostgreSQL takes
  // 24:00 for a time column, but the table expects it to be refused as part of a timestamp.
  run({
      {pg, day, "2024-02-29", lit("'2024-02-29'")},
      {all, day, "2023-02-29", no("2023-02-29 is not a date of the calendar for date")},
      {all, day, "1900-02-29", no("not a date of the calendar")},
      {pg, day, "2000-02-29", lit("'2000-02-29'")},
      {pg, day, "0001-01-01", lit("'0001-01-01'")},
      {pg, day, "9999-12-31", lit("'9999-12-31'")},
      {pg, day, "0000-01-01", no("years 0001 to 5874897 (and BC back to 4714-11-24 BC)")},
      // PostgreSQL's dates run to 5874897, its timestamps to 294276, both from 4714-11-24 BC.
      {pg, day, "10000-01-01", lit("'10000-01-01'")},
      {pg, day, "5874897-12-31", lit("'5874897-12-31'")},
      {pg, day, "5874898-01-01", no("not a date of the calendar")},
      {pg, day, "4714-11-24 BC", lit("'4714-11-24 BC'")},
      {pg, day, "4714-11-23 BC", no("not a date of the calendar")},
      {pg, day, "0001-02-29 BC", lit("'0001-02-29 BC'")},  // 1 BC is a leap year
      {pg, day, "0002-02-29 BC", no("not a date of the calendar")},
      {pg, day, "-Infinity", lit("'-Infinity'")},
      {my, day, "10000-01-01", no("is not a date: type YYYY-MM-DD")},
      {lite, day, "infinity", no("is not a date")},
      {pg, stamp, "294276-12-31 23:59:59.999999", lit("'294276-12-31 23:59:59.999999'")},
      {pg, stamp, "294277-01-01 00:00:00", no("years 0001 to 294276")},
      {pg, stamp, "4714-11-24 00:00:00 BC", lit("'4714-11-24 00:00:00 BC'")},
      {pg, stamp_zone, "2000-01-01 00:00:00+02 BC", lit("'2000-01-01 00:00:00+02 BC'")},
      {pg, stamp, "infinity", lit("'infinity'")},
      {lite, day, "0000-01-01", no("years 0001 to 9999")},
      // MariaDB takes dates of zero parts unless its sql_mode says otherwise.
      {my, day, "0000-01-01", lit("'0000-01-01'")},
      {my, day, "2024-00-00", lit("'2024-00-00'")},
      {all, day, "2024-04-31", no("not a date of the calendar")},
      {all, day, "2024-13-01", no("not a date of the calendar")},
      {all, day, "2024-2-1", no("\"2024-2-1\" is not a date: type YYYY-MM-DD")},
      {all, day, "24-02-01", no("is not a date")},
      {all, day, "2024/02/01", no("is not a date")},
      {all, day, "2024-02-01x", no("is not a date")},
      {pg, day, " 2024-01-05 ", lit("'2024-01-05'")},
      {pg, clock, "23:59", lit("'23:59'")},
      {pg, clock, "23:59:59.999999", lit("'23:59:59.999999'")},
      {pg, clock, "00:00:00", lit("'00:00:00'")},
      {pg, clock, "24:00:00", lit("'24:00:00'")},
      {pg, clock, "24:00", lit("'24:00'")},
      {pg, clock, "24:00:01", no("00:00 to 23:59:59.999999, or 24:00:00")},
      // A MariaDB TIME is a span of up to 838 hours either way.
      {my, clock, "24:00:00", lit("'24:00:00'")},
      {my, clock, "838:59:59", lit("'838:59:59'")},
      {my, clock, "-838:59:59", lit("'-838:59:59'")},
      {my, clock, "839:00:00", no("is not a time of day that time keeps: -838:59:59 to 838:59:59")},
      {my, clock, "838:59:60", no("is not a time of day that")},
      {my, clock, "34 22:59:59", lit("'34 22:59:59'")},  // days and hours: 838:59:59
      {my, clock, "-1 02:30", lit("'-1 02:30'")},
      {my, clock, "34 23:00:00", no("-838:59:59 to 838:59:59")},
      {my, clock, "1 2:00:00", no("[-]D HH:MM:SS")},
      {my, clock, "12345678901234567890 01:00:00", no("[-]D HH:MM:SS")},
      {my, clock, "9 99999999999999999999", no("[-]D HH:MM:SS")},
      {pg, clock, "1 02:00:00", no("is not a time")},
      {lite, clock, "24:00:00", no("is not a time of day")},
      {all, clock, "12:60", no("is not a time of day that")},
      {all, clock, "12:00:60", no("is not a time of day that")},
      {pg, clock, "9:30", no("\"9:30\" is not a time of day: type HH:MM")},
      {my, clock, "9:30", lit("'9:30'")},
      {all, clock, "12:00:00.", no("is not a time of day: type")},
      {all, clock, "12:00:00.1234567", no("is not a time of day: type")},
      {all, clock, "12:00+02", no("is not a time of day: type")},
      // A type keeps whole seconds in MariaDB and microseconds elsewhere, unless it names digits.
      {my, clock, "12:00:00.5",
       no("12:00:00.5 has more fractional digits than time keeps: at most 0")},
      {pg, clock, "12:00:00.5", lit("'12:00:00.5'")},
      {my, clock_ms, "12:00:00.123", lit("'12:00:00.123'")},
      {my, clock_ms, "12:00:00.1234", no("at most 3 (nothing is rounded)")},
      {pg, clock_ms, "12:00:00.1234", no("at most 3 (nothing is rounded)")},
      {lite, clock_ms, "12:00:00.1234", lit("'12:00:00.1234'")},
      {pg, clock_zone, "12:00:00+02", lit("'12:00:00+02'")},
      {pg, clock_zone, "12:00-05:30", lit("'12:00-05:30'")},
      {pg, clock_zone, "12:00Z", lit("'12:00Z'")},
      {pg, clock_zone, "12:00+2", no("is not a time of day: type")},
      {pg, clock_zone, "12:00+16", no("is not a time of day: type")},
      {pg, stamp, "2024-02-29 10:00", lit("'2024-02-29 10:00'")},
      {pg, stamp, "2024-02-29T10:00:00.5", lit("'2024-02-29T10:00:00.5'")},
      {my, stamp, "2024-02-29 10:00:00", lit("'2024-02-29 10:00:00'")},
      // A MariaDB TIMESTAMP counts seconds after 1970 in 32 bits; DATETIME has no such edges.
      {my, stamp, "1970-01-01 00:00:00",
       no("is outside what timestamp keeps: 1970-01-01 00:00:01 to 2038-01-19 03:14:07 UTC")},
      {my, stamp, "1970-01-01 00:00:01", lit("'1970-01-01 00:00:01'")},
      {my, stamp, "2038-01-19 03:14:07", lit("'2038-01-19 03:14:07'")},
      {my, stamp, "2038-01-19 03:14:08", no("is outside what timestamp keeps")},
      {my, stamp, "1969-12-31 23:59:59", no("is outside what timestamp keeps")},
      {my, stamp, "0000-00-00 00:00:00", lit("'0000-00-00 00:00:00'")},
      {my, stamp, "2020-00-05 00:00:00", no("is outside what timestamp keeps")},
      {my, datetime6, "1969-12-31 23:59:59", lit("'1969-12-31 23:59:59'")},
      {my, datetime6, "2020-00-05 10:00:00", lit("'2020-00-05 10:00:00'")},
      {pg, stamp, "2038-01-19 03:14:08", lit("'2038-01-19 03:14:08'")},
      {all, stamp, "2023-02-29 10:00", no("2023-02-29 is not a date of the calendar")},
      {all, stamp, "2024-02-29 25:00", no("25:00 is not a time of day that")},
      {pg, stamp, "2024-02-29 24:00", no("is not a time of day that")},
      {all, stamp, "2024-02-29",
       no("\"2024-02-29\" is not a timestamp: type YYYY-MM-DD, a space or T")},
      {all, stamp, "2024-02-29  10:00", no("is not a timestamp")},
      {all, stamp, "2024-02-29 10:00Z", no("is not a timestamp")},
      {all, stamp, "2024-02-29t10:00", no("is not a timestamp")},
      {pg, stamp_zone, "2024-02-29 10:00z", no("is not a timestamp")},
      {pg, stamp_zone, "2024-02-29 10:00:00+02:00", lit("'2024-02-29 10:00:00+02:00'")},
      {pg, stamp_zone, "2024-02-29 10:00", lit("'2024-02-29 10:00'")},
      {my, datetime6, "2024-02-29 10:00:00.000001", lit("'2024-02-29 10:00:00.000001'")},
      {my, stamp, "2024-02-29 10:00:00.5", no("has more fractional digits than timestamp keeps")},
  });
}

// The answer needs a 0x, 0X or \x prefix and an even number of digits, two for each byte. The
// literal has them in lower case, and a bare prefix gives an empty value. PostgreSQL's form is an
// escape string, so its doubled backslash reaches bytea as the single one that starts its hex
// format. The limit counts bytes and not digits: 0xffff fits varbinary(2), 0xffffff does not.
TEST(CheckAnswer, BinaryIsTypedInHexAndWrittenAsEachServersByteLiteral) {
  const Column blob = typed(TypeClass::binary, "bytea");
  const Column short_blob = limited(TypeClass::binary, 2, "varbinary(2)");
  run({
      {my, blob, "0xDEADbeef", lit("X'deadbeef'")},
      {pg, blob, "0xdeadbeef", lit(R"(E'\\xdeadbeef'::bytea)")},
      {lite, blob, R"(\xDEADBEEF)", lit("X'deadbeef'")},
      {my, blob, "0x", lit("X''")},
      {pg, blob, R"(\x)", lit(R"(E'\\x'::bytea)")},
      {pg, blob, "0X00ff", lit(R"(E'\\x00ff'::bytea)")},
      {all, blob, "0xabc", no("\"0xabc\" is not bytes in hexadecimal")},
      {all, blob, "0xgg", no("not bytes in hexadecimal")},
      {all, blob, "deadbeef", no("not bytes in hexadecimal")},
      {all, blob, "x'de'", no("not bytes in hexadecimal")},
      {my, short_blob, "0xffff", lit("X'ffff'")},
      {all, short_blob, "0xffffff", no("the answer has 3 bytes; varbinary(2) takes at most 2")},
  });
}

// Such answers follow the same quoting rules as text: the \n inside the JSON holds a backslash, so
// MariaDB gets hex and PostgreSQL an E'' string. No cast is written, as the server converts the
// string to the column's type.
TEST(CheckAnswer, OtherTypesPassAsStringsForTheServerToCast) {
  const Column json = typed(TypeClass::other, "jsonb");
  run({
      {pg, json, R"({"a": "it's"})", lit(R"('{"a": "it''s"}')")},
      {my, json, R"({"a": "\n"})", lit("_utf8mb4 X'7b2261223a20225c6e227d'")},
      {pg, json, R"({"a": "\n"})", lit(R"(E'{"a": "\\n"}')")},
      {all, json, "\xff", no("not valid UTF-8 at byte 0")},
  });
}

// The quoted answer is cut after 40 characters and marked with three dots. Control characters and
// bytes that are not valid UTF-8 appear as \x and two hex digits, while a valid letter such as ü
// stays readable.
TEST(CheckAnswer, RefusalsShowTheAnswerOnOneLine) {
  const Column number = integer(32, false, "int");
  const std::string long_answer(60, 'x');
  run({
      {all, number, "a\rb", no(R"("a\x0db" is not a whole number)")},
      {all, number, "\xff", no(R"("\xff" is not)")},
      {all, number, "ü", no("\"ü\" is not")},
      {all, number, long_answer, no("\"" + std::string(40, 'x') + "...\" is not")},
  });
  // Column names and declared types can hold line breaks as well, so a refusal that quotes them
  // has to escape them the same way.
  Column odd = not_null(integer(32, false, "int\ncomment"));
  odd.name = "line\nbreak";
  run({
      {all, odd, "", no(R"(line\x0abreak is NOT NULL)")},
      {all, odd, "x", no(R"(not a whole number)")},
      {all, odd, "99999999999", no(R"(out of range for int\x0acomment)")},
  });
}

struct ConditionCase {
  const char* dialect;
  Column column;
  std::string answer;
  std::string where;
};

// condition has to find the row that the value would have been stored in. A 4-byte 1.1 is not
// equal to the double 1.1, so MariaDB and PostgreSQL cast the literal for a single-precision
// column; SQLite, which stores a double, needs no cast. PostgreSQL has no equality operator for
// json or xml, so these columns are compared as text, while jsonb is compared directly. NULL
// becomes IS NULL, because "= NULL" matches nothing.
TEST(DialectCondition, ComparesTheColumnAsTheServerStoresIt) {
  Column required = not_null(integer(32, false, "int"));
  required.name = "Order Id";
  Column real = approximate(true, "real");
  Column dbl = approximate(false, "double");
  Column json = typed(TypeClass::other, "json");
  // The type name comes with its schema, and the column still has to be recognised as xml and
  // compared as text.
  Column xml = typed(TypeClass::other, "pg_catalog.xml");
  Column jsonb = typed(TypeClass::other, "jsonb");
  Column identity = not_null(integer(64, false, "bigint"));
  // Identity and generated columns refuse a typed value in check_answer, but searching by one
  // writes nothing, so check_condition takes it. In the same way \N is accepted for a NOT NULL
  // column here.
  identity.identity_always = true;
  Column generated = typed(TypeClass::string, "text");
  generated.generated = true;
  Column text = typed(TypeClass::string, "text");
  text.name = "na\"me";
  const ConditionCase cases[] = {
      {my, required, "7", "`Order Id` = 7"},
      {pg, required, "007", "\"Order Id\" = 7"},
      {lite, required, "\\N", "\"Order Id\" IS NULL"},
      {my, real, "1.1", "`c` = CAST(1.1 AS FLOAT)"},
      {pg, real, "1e-7", "\"c\" = CAST(1e-07 AS real)"},
      {lite, real, "1.1", "\"c\" = 1.1"},
      {my, dbl, "0.1", "`c` = 0.1"},
      {pg, dbl, "0.1", "\"c\" = 0.1"},
      {pg, json, "[]", "\"c\"::text = '[]'"},
      {pg, xml, "<a/>", "\"c\"::text = '<a/>'"},
      {pg, jsonb, "[]", "\"c\" = '[]'"},
      {my, json, "[]", "`c` = '[]'"},
      {my, text, "x' OR '1'='1", R"(`na"me` = 'x'' OR ''1''=''1')"},
      {my, text, R"(a\b)", R"(`na"me` = _utf8mb4 X'615c62')"},
      {pg, text, R"(a\b)", R"("na""me" = E'a\\b')"},
      {pg, text, "x' OR '1'='1", R"("na""me" = 'x'' OR ''1''=''1')"},
      {lite, text, "''", R"("na""me" = '')"},
      {pg, identity, "5", "\"c\" = 5"},
      {my, generated, "abc", "`c` = 'abc'"},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(std::string(c.dialect) + " " + c.column.declared_type + " [" + c.answer + "]");
    const std::unique_ptr<SqlDialect> dialect = make_dialect(c.dialect);
    const Checked checked = check_condition(*dialect, c.column, c.answer);
    // This guards the dereference below; when it fails it ends the whole test, not just this case.
    ASSERT_TRUE(checked.value) << checked.reason;
    EXPECT_EQ(condition(*dialect, c.column, *checked.value), c.where);
  }
}

// Limits still apply in a search: 300 does not fit 8 bits, so no row could hold it. An empty
// answer is refused even though the column is nullable, because in a search it does not stand for
// NULL or DEFAULT and \N has to be typed instead.
TEST(DialectCondition, RefusesWhatTheValueWouldRefuseAndAnEmptyAnswer) {
  const std::unique_ptr<SqlDialect> dialect = make_dialect(pg);
  const Column tiny = integer(8, false, "smallint");
  const Checked empty = check_condition(*dialect, tiny, "");
  EXPECT_FALSE(empty.value);
  EXPECT_EQ(empty.reason, "type the value of c to look for, or \\N for NULL");
  EXPECT_FALSE(check_condition(*dialect, tiny, "300").value);
  EXPECT_FALSE(check_condition(*dialect, tiny, "1.5").value);
  // DEFAULT has no value to compare with, so a caller that passes it gets an exception and not a
  // condition that matches the wrong rows.
  EXPECT_THROW(condition(*dialect, tiny, Value{Value::Kind::default_value, {}}),
               std::invalid_argument);
}

// Checks are judged after the answer has been converted, and only a verdict of fails refuses it.
// When json_valid is what fails, the reason also says where the JSON goes wrong, so that the user
// can mend the text.
TEST(CheckAnswer, AValueThatSurelyBreaksACheckIsRefusedWithTheCheckNamed) {
  Column qty = integer(32, false, "int");
  qty.name = "qty";
  // The second expression holds for every value, NULL included, so the refusal of 0 has to name
  // the first one.
  qty.notes.change().checks = {"qty > 0", "qty IS NOT NULL OR qty IS NULL"};
  // An empty answer gives DEFAULT, whose value is not known at this point, so no check is applied
  // to it.
  Column counted = qty;
  counted.has_default = true;
  Column doc = limited(TypeClass::string, 0, "longtext");
  doc.name = "doc";
  // MariaDB's JSON type is a longtext with exactly this check, so such a column has its JSON
  // judged through the CHECK and not through its type.
  doc.notes.change().checks = {"json_valid(`doc`)"};
  Column mood = typed(TypeClass::enumeration, "enum('new','paid')");
  mood.name = "mood";
  mood.notes.change().members = {"new", "paid"};
  // The answer PAID is first matched to the declared member paid, and that is what the check sees.
  // Judged as typed, PAID would differ from 'paid' only in letter case and leave the verdict
  // unsure.
  mood.notes.change().checks = {"mood <> 'paid'"};
  Column shown_only = qty;
  // Clearing the checks of this copy must leave qty's own in place, since the first rows still
  // rely on them.
  shown_only.notes.change().checks.clear();
  // An expression in wider_checks does not refuse an answer: qty > other also needs the value of
  // another column, so 0 goes through.
  shown_only.notes.change().wider_checks = {"qty > other"};
  run({
      {all, qty, "0", no("the value breaks CHECK (qty > 0)")},
      {all, qty, "1", lit("1")},
      {all, qty, "\\N", null_value},  // NULL > 0 is NULL, which passes
      {all, counted, "", default_value},  // the default is the server's to hold
      {my, doc, "{\"a\" 1}",
       no("the value breaks CHECK (json_valid(`doc`)): not JSON: no : after an object's key")},
      {my, doc, "''", no("not JSON: no value at byte 1")},
      {my, doc, "[1]", lit("'[1]'")},
      {all, shown_only, "0", lit("0")},
      // an enum's CHECK sees the member as declared, not as typed
      {my, mood, "PAID", no("the value breaks CHECK (mood <> 'paid')")},
  });
}

}  // namespace
}  // namespace tablewright::dialects
