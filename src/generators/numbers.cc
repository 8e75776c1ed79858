#include "generators/numbers.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tablewright {
namespace {

bool is_space(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

std::size_t skip_sign(std::string_view text, std::size_t at) {
  return (at < text.size() && (text[at] == '+' || text[at] == '-')) ? at + 1 : at;
}

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// Where the decimal number that begins at `start` ends (an optional sign, digits with at most
// one point and at least one digit, an optional exponent), or `start` when none begins there.
std::size_t number_end(std::string_view text, std::size_t start) {
  const std::size_t digits_start = skip_sign(text, start);
  std::size_t at = skip_digits(text, digits_start);
  bool digits = at > digits_start;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = at + 1;
    const std::size_t end = skip_digits(text, fraction);
    if (digits || end > fraction) {
      digits = true;
      at = end;
    }
  }
  if (!digits) return start;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    const std::size_t exponent = skip_sign(text, at + 1);
    const std::size_t end = skip_digits(text, exponent);
    if (end > exponent) at = end;
  }
  return at;
}

// The length of the leading decimal number, white space before it included, or 0 when there
// is none.
std::size_t decimal_number_length(std::string_view text) {
  const std::size_t start = skip_space(text, 0);
  const std::size_t end = number_end(text, start);
  return end == start ? 0 : end;
}

}  // namespace

std::optional<std::int32_t> decimal_integer(std::string_view text) {
  std::size_t at = skip_space(text, 0);
  const bool negative = at < text.size() && text[at] == '-';
  at = skip_sign(text, at);
  // The size of the most negative number; the magnitude stops growing just past it, so no
  // string of digits, however long, can overflow it.
  constexpr std::uint64_t most_negative = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    magnitude = std::min(magnitude * 10U + static_cast<std::uint64_t>(text[at] - '0'),
                         most_negative + 1U);
  }
  if (magnitude > (negative ? most_negative : most_negative - 1U)) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -value : value);
}

bool is_decimal_number(std::string_view text) {
  return !text.empty() && number_end(text, 0) == text.size();
}

double decimal_floating_point(std::string_view text) {
  const std::size_t length = decimal_number_length(text);
  if (length == 0) return 0.0;
  const std::string number(text.substr(0, length));
  return std::strtod(number.c_str(), nullptr);
}

std::string format_integer(std::int32_t value) { return std::to_string(value); }

std::optional<std::string> format_float(double value) {
  // From this magnitude on, rounding to a 32-bit float gives infinity.
  const double float_overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
  if (!(std::fabs(value) < float_overflow)) return std::nullopt;
  const double widened = static_cast<float>(value);
  // The widest finite float, -340282346638528859811704183484516925440.000000, has 47 characters.
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), "%f", widened);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace tablewright
