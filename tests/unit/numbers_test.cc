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
  std::int32_t value;
};

class DecimalInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(DecimalInteger, TakesTheLeadingDigitsModulo2To32) {
  EXPECT_EQ(decimal_integer(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalInteger,
    ::testing::Values(
        IntegerCase{"7", 7}, IntegerCase{"40000", 40000}, IntegerCase{"3.9", 3},
        IntegerCase{"12abc", 12}, IntegerCase{"abc", 0}, IntegerCase{"", 0},
        IntegerCase{"  -17", -17}, IntegerCase{" \t\n\v\f\r8", 8}, IntegerCase{"+5", 5},
        IntegerCase{"-", 0}, IntegerCase{"- 5", 0}, IntegerCase{"--5", 0}, IntegerCase{"+-5", 0},
        IntegerCase{"5 6", 5}, IntegerCase{"0x10", 0}, IntegerCase{"1e3", 1},
        IntegerCase{"007", 7}, IntegerCase{"2147483647", 2147483647},
        IntegerCase{"2147483648", std::numeric_limits<std::int32_t>::min()},
        IntegerCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
        IntegerCase{"4294967295", -1}, IntegerCase{"4294967296", 0},
        IntegerCase{"4294967297", 1}, IntegerCase{"-4294967297", -1},
        IntegerCase{"100000000000000000000", 1661992960}));

// There is no optional here, unlike in IntegerCase: a number too large for a double is expected as
// an infinity with its sign.
struct FloatingCase {
  std::string text;
  double value;
};

class DecimalFloatingPoint : public ::testing::TestWithParam<FloatingCase> {};

TEST_P(DecimalFloatingPoint, TakesTheLongestLeadingDecimalNumber) {
  const double value = decimal_floating_point(GetParam().text);
  // Exact comparison; the sign of a zero counts too.
  EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
  EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value)) << '"' << GetParam().text << '"';
}

const double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalFloatingPoint,
    ::testing::Values(
        FloatingCase{"2.5", 2.5}, FloatingCase{"0.1", 0.1}, FloatingCase{"1e3", 1000.0},
        FloatingCase{"1.5E2", 150.0}, FloatingCase{"1e+2", 100.0}, FloatingCase{"25e-1", 2.5},
        FloatingCase{"3.14159265358979323846", 3.14159265358979323846},
        FloatingCase{"1234567890123456789012345", 1234567890123456789012345.0},
        FloatingCase{"  \t-2.5xyz", -2.5}, FloatingCase{"+.5", 0.5}, FloatingCase{".5", 0.5},
        FloatingCase{"5.", 5.0}, FloatingCase{"1e", 1.0}, FloatingCase{"1e+", 1.0},
        FloatingCase{"1e-", 1.0}, FloatingCase{"1e2e3", 100.0}, FloatingCase{"1e+2.5", 100.0},
        FloatingCase{"1.2.3", 1.2}, FloatingCase{"12abc", 12.0}, FloatingCase{"abc", 0.0},
        FloatingCase{"", 0.0}, FloatingCase{".", 0.0}, FloatingCase{"-.", 0.0},
        FloatingCase{"e5", 0.0}, FloatingCase{"- 2", 0.0}, FloatingCase{"--2", 0.0},
        FloatingCase{"inf", 0.0}, FloatingCase{"-inf", 0.0}, FloatingCase{"infinity", 0.0},
        FloatingCase{"nan", 0.0}, FloatingCase{"nan(1)", 0.0}, FloatingCase{"0x10", 0.0},
        FloatingCase{"0x1p3", 0.0}, FloatingCase{"-0.0", -0.0}, FloatingCase{"1e-50", 1e-50},
        FloatingCase{"1e-400", 0.0}, FloatingCase{"1e39", 1e39}, FloatingCase{"1e400", infinity},
        FloatingCase{"-1e400", -infinity}));

struct FormatCase {
  const char* what;
  double value;
  std::optional<std::string> text;
};

class FormatFloat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloat, PrintsThe32BitFloatWithSixDecimals) {
  EXPECT_EQ(format_float(GetParam().value), GetParam().text) << GetParam().what;
}

const char* const widest_float = "340282346638528859811704183484516925440.000000";
// Halfway between the widest float and the next step: it rounds to infinity.
const double float_halfway = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloat,
    ::testing::Values(
        FormatCase{"2.5", 2.5, "2.500000"}, FormatCase{"0.1", 0.1, "0.100000"},
        FormatCase{"1e3", 1000.0, "1000.000000"}, FormatCase{"negative", -2.5, "-2.500000"},
        FormatCase{"zero", 0.0, "0.000000"}, FormatCase{"negative zero", -0.0, "-0.000000"},
        FormatCase{"more digits than a float holds", 123456789.0, "123456792.000000"},
        FormatCase{"2^24 + 1", 16777217.0, "16777216.000000"},
        FormatCase{"a fraction lost to float precision", 8388608.6, "8388609.000000"},
        FormatCase{"underflow to zero", 1e-50, "0.000000"},
        FormatCase{"widest float", static_cast<double>(std::numeric_limits<float>::max()),
                   widest_float},
        FormatCase{"just below the halfway point", std::nextafter(float_halfway, 0.0),
                   widest_float},
        FormatCase{"negative widest float",
                   -static_cast<double>(std::numeric_limits<float>::max()),
                   std::string("-") + widest_float},
        FormatCase{"the halfway point", float_halfway, std::nullopt},
        FormatCase{"1e39", 1e39, std::nullopt}, FormatCase{"-1e39", -1e39, std::nullopt},
        FormatCase{"infinity", infinity, std::nullopt},
        FormatCase{"negative infinity", -infinity, std::nullopt}));

TEST(FormatInteger, PrintsTheWhole32BitRange) {
  EXPECT_EQ(format_integer(0), "0");
  EXPECT_EQ(format_integer(-17), "-17");
  EXPECT_EQ(format_integer(std::numeric_limits<std::int32_t>::max()), "2147483647");
  // The lowest value has no positive counterpart in 32 bits, so a formatter that negates first
  // would overflow here.
  EXPECT_EQ(format_integer(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

}  // namespace
}  // namespace tablewright
