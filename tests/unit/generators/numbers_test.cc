#include "generators/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tablewright {
namespace {

struct IntegerCase {
  std::string text;
  std::optional<std::int32_t> value;
};

TEST(DecimalInteger, TakesTheLeadingDigitsWithinThe32BitRange) {
  const std::int32_t widest = std::numeric_limits<std::int32_t>::max();
  const std::int32_t most_negative = std::numeric_limits<std::int32_t>::min();
  const IntegerCase cases[] = {
      {"7", 7},
      {"40000", 40000},
      {"3.9", 3},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  -17", -17},
      {" \t\n\v\f\r8", 8},
      {"+5", 5},
      {"-", 0},
      {"- 5", 0},
      {"--5", 0},
      {"+-5", 0},
      {"5 6", 5},
      {"0x10", 0},
      {"1e3", 1},
      {"007", 7},
      {"-0", 0},
      {"2147483647", widest},
      {"+2147483647", widest},
      {"00000000000000000002147483647", widest},
      {"-2147483648", most_negative},
      {"2147483647.9", widest},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967297", std::nullopt},
      {"-4294967297", std::nullopt},
      {" 2147483648abc", std::nullopt},
      {"100000000000000000000", std::nullopt},
      {std::string(10000, '9'), std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(decimal_integer(c.text), c.value) << '"' << c.text.substr(0, 40) << '"';
  }
}

struct FloatingCase {
  std::string text;
  double value;
};

const double infinity = std::numeric_limits<double>::infinity();

TEST(DecimalFloatingPoint, TakesTheLongestLeadingDecimalNumber) {
  const FloatingCase cases[] = {
      {"2.5", 2.5},
      {"0.1", 0.1},
      {"1e3", 1000.0},
      {"1.5E2", 150.0},
      {"1e+2", 100.0},
      {"25e-1", 2.5},
      {"3.14159265358979323846", 3.14159265358979323846},
      {"1234567890123456789012345", 1234567890123456789012345.0},
      {"  \t-2.5xyz", -2.5},
      {"+.5", 0.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-", 1.0},
      {"1e2e3", 100.0},
      {"1e+2.5", 100.0},
      {"1.2.3", 1.2},
      {"12abc", 12.0},
      {"abc", 0.0},
      {"", 0.0},
      {".", 0.0},
      {"-.", 0.0},
      {"e5", 0.0},
      {"- 2", 0.0},
      {"--2", 0.0},
      {"inf", 0.0},
      {"-inf", 0.0},
      {"infinity", 0.0},
      {"nan", 0.0},
      {"nan(1)", 0.0},
      {"0x10", 0.0},
      {"0x1p3", 0.0},
      {"-0.0", -0.0},
      {"1e-50", 1e-50},
      {"1e-400", 0.0},
      {"1e39", 1e39},
      {"1e400", infinity},
      {"-1e400", -infinity},
  };
  for (const FloatingCase& c : cases) {
    const double value = decimal_floating_point(c.text);
    // Exact comparison; the sign of a zero counts too.
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
  }
}

struct FormatCase {
  const char* what;
  double value;
  std::optional<std::string> text;
};

const char* const widest_float = "340282346638528859811704183484516925440.000000";
// Halfway between the widest float and the next step: it rounds to infinity.
const double float_halfway = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

TEST(FormatFloat, PrintsThe32BitFloatWithSixDecimals) {
  const FormatCase cases[] = {
      {"2.5", 2.5, "2.500000"},
      {"0.1", 0.1, "0.100000"},
      {"1e3", 1000.0, "1000.000000"},
      {"negative", -2.5, "-2.500000"},
      {"zero", 0.0, "0.000000"},
      {"negative zero", -0.0, "-0.000000"},
      {"more digits than a float holds", 123456789.0, "123456792.000000"},
      {"2^24 + 1", 16777217.0, "16777216.000000"},
      {"a fraction lost to float precision", 8388608.6, "8388609.000000"},
      {"underflow to zero", 1e-50, "0.000000"},
      {"widest float", static_cast<double>(std::numeric_limits<float>::max()), widest_float},
      {"just below the halfway point", std::nextafter(float_halfway, 0.0), widest_float},
      {"negative widest float", -static_cast<double>(std::numeric_limits<float>::max()),
       std::string("-") + widest_float},
      {"the halfway point", float_halfway, std::nullopt},
      {"1e39", 1e39, std::nullopt},
      {"-1e39", -1e39, std::nullopt},
      {"infinity", infinity, std::nullopt},
      {"negative infinity", -infinity, std::nullopt},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(format_float(c.value), c.text) << c.what;
}

TEST(FormatInteger, PrintsTheWhole32BitRange) {
  EXPECT_EQ(format_integer(0), "0");
  EXPECT_EQ(format_integer(-17), "-17");
  EXPECT_EQ(format_integer(std::numeric_limits<std::int32_t>::max()), "2147483647");
  EXPECT_EQ(format_integer(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

}  // namespace
}  // namespace tablewright
