#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright {

/// Leading white space, an optional sign and decimal digits, as a signed 32-bit number; 0
/// without a digit. Nothing after the digits counts. nullopt when the digits give a number
/// outside -2147483648..2147483647.
std::optional<std::int32_t> decimal_integer(std::string_view text);

/// Whether all of `text` is one decimal number: an optional sign, digits with at most one
/// point and at least one digit, and an optional exponent (e or E, an optional sign, digits).
bool is_decimal_number(std::string_view text);

/// The longest leading decimal number of `text` (white space, sign, digits with an optional
/// point, an optional exponent) as a double; 0 when the text does not begin with one.
/// "inf", "nan" and hexadecimal numbers are not numbers here.
double decimal_floating_point(std::string_view text);

/// "%ld" of the number.
std::string format_integer(std::int32_t value);

/// The value rounded to a 32-bit float and printed with "%f"; nullopt when that float is
/// infinite.
std::optional<std::string> format_float(double value);

}  // namespace tablewright
