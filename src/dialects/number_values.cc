#include "dialects/number_values.h"

#include "dialects/checked_value.h"
#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace tablewright::dialects {
namespace {

// A number as typed: sign, the digits with the point taken out, and where the point stood.
struct NumberText {
  bool negative = false;
  std::string digits;      // the digits before and after the point, run together
  std::int64_t point = 0;  // how many digits stand before the point, after the exponent
};

std::size_t digits_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// An exponent large enough to make any number out of range, yet far from overflowing sums.
constexpr std::int64_t exponent_cap = 1'000'000'000;

// Reads [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
std::optional<NumberText> read_number(std::string_view text) {
  NumberText number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  const std::size_t integer_end = digits_end(text, at);
  number.digits = std::string(text.substr(at, integer_end - at));
  number.point = static_cast<std::int64_t>(number.digits.size());
  at = integer_end;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_end = digits_end(text, at + 1);
    number.digits += text.substr(at + 1, fraction_end - at - 1);
    at = fraction_end;
  }
  if (number.digits.empty()) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negative_exponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      negative_exponent = text[at++] == '-';
    const std::size_t exponent_end = digits_end(text, at);
    if (exponent_end == at) return std::nullopt;
    std::int64_t exponent = 0;
    for (; at < exponent_end; ++at) {
      exponent = std::min<std::int64_t>(exponent * 10 + (text[at] - '0'), exponent_cap);
    }
    number.point += negative_exponent ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;
  return number;
}

// Drops the leading zeros and the zeros that end the fraction: what is left are the digits
// that carry the value (none for zero).
void trim_zeros(NumberText& number) {
  std::size_t first = 0;
  while (first < number.digits.size() && number.digits[first] == '0') ++first;
  number.digits.erase(0, first);
  number.point -= static_cast<std::int64_t>(first);
  while (!number.digits.empty() && number.digits.back() == '0' &&
         static_cast<std::int64_t>(number.digits.size()) > number.point) {
    number.digits.pop_back();
  }
  if (number.digits.empty()) {
    number.negative = false;
    number.point = 0;
  }
}

std::int64_t integer_digit_count(const NumberText& number) {
  return std::max<std::int64_t>(number.point, 0);
}

std::int64_t fraction_digit_count(const NumberText& number) {
  return std::max<std::int64_t>(static_cast<std::int64_t>(number.digits.size()) - number.point, 0);
}

// The trimmed number in plain decimal: "0", "-12.5", "0.007", "1200".
std::string canonical_decimal(const NumberText& number) {
  if (number.digits.empty()) return "0";
  const auto size = static_cast<std::int64_t>(number.digits.size());
  std::string out = number.negative ? "-" : "";
  if (number.point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-number.point), '0');
    out += number.digits;
  } else if (number.point >= size) {
    out += number.digits;
    out.append(static_cast<std::size_t>(number.point - size), '0');
  } else {
    out.append(number.digits, 0, static_cast<std::size_t>(number.point));
    out += '.';
    out.append(number.digits, static_cast<std::size_t>(number.point));
  }
  return out;
}

// The magnitudes a column of a given width and signedness holds on either side of zero.
struct IntegerBounds {
  std::uint64_t most_negative = 0;
  std::uint64_t most_positive = 0;
};

IntegerBounds integer_bounds(const ddl::Column& column) {
  const int given = column.integer_bits;
  const int bits = (given == 8 || given == 16 || given == 24 || given == 32) ? given : 64;
  if (column.is_unsigned) {
    return {
        0, bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1};
  }
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  return {half, half - 1};
}

template <typename Float>
std::string shortest_text(Float value) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return {text.data(), result.ptr};
}

// The literal for a float: its shortest text, unless that text read as a double lies beyond
// the largest float (only for the largest float itself), which a server that checks the range
// as a double refuses; then the float's exact value as the shortest double text.
std::string single_literal(float value) {
  std::string text = shortest_text(value);
  double as_double = 0;
  std::from_chars(text.data(), text.data() + text.size(), as_double);
  if (std::fabs(as_double) > static_cast<double>(std::numeric_limits<float>::max())) {
    text = shortest_text(static_cast<double>(value));
  }
  return text;
}

// Position of the first digit that carries the value, as a power of ten (1e3 for 1234).
std::int64_t decimal_magnitude(const NumberText& trimmed) { return trimmed.point - 1; }

// The float nearest `number`, or the refusal of a number beyond the type's range or too close
// to zero for it.
template <typename Float>
std::variant<Float, Checked> nearest_float(const NumberText& number, std::string_view text,
                                           const std::string& type) {
  // The digits that carry the value with their power of ten, in the form from_chars reads.
  std::string plain = number.negative ? "-" : "";
  plain += number.digits + "e" +
           std::to_string(number.point - static_cast<std::int64_t>(number.digits.size()));
  Float value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  const bool beyond = result.ec == std::errc::result_out_of_range || std::isinf(value);
  if (beyond && decimal_magnitude(number) >= 0) {
    const std::string largest = shortest_text(std::numeric_limits<Float>::max());
    return refused(shown(text) + " is out of range for " + type + ": -" + largest + " to " +
                   largest);
  }
  // Subnormal numbers lie outside the documented range of some servers, which store them as 0.
  if (beyond || std::fabs(value) < std::numeric_limits<Float>::min()) {
    return refused(shown(text) + " is too close to zero for " + type +
                   ": the smallest magnitude other than 0 is " +
                   shortest_text(std::numeric_limits<Float>::min()));
  }
  return value;
}

template <typename Float>
Checked approximate_value(const NumberText& number, std::string_view text,
                          const std::string& type) {
  std::variant<Float, Checked> found = nearest_float<Float>(number, text, type);
  if (auto* refusal = std::get_if<Checked>(&found)) return std::move(*refusal);
  const Float value = std::get<Float>(found);
  if constexpr (sizeof(Float) == sizeof(float)) {
    return taken(single_literal(value));
  } else {
    return taken(shortest_text(value));
  }
}

// The refusal of a number that no 4-byte float holds exactly, naming the two nearest that do;
// none for one that a float holds (a number beyond the range is refused later).
std::optional<Checked> refused_as_inexact_single(const NumberText& number, std::string_view text,
                                                 const std::string& type) {
  std::variant<double, Checked> found = nearest_float<double>(number, text, type);
  const double* value = std::get_if<double>(&found);
  if (value == nullptr || std::fabs(*value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  const auto single = static_cast<float>(*value);
  if (static_cast<double>(single) == *value) return std::nullopt;
  const float infinity = std::numeric_limits<float>::infinity();
  const float below = static_cast<double>(single) < *value ? single
                                                           : std::nextafter(single, -infinity);
  const float above = static_cast<double>(single) > *value ? single
                                                           : std::nextafter(single, infinity);
  return refused(shown(text) + " is not held exactly by " + type +
                 ", whose 4-byte floats the server rounds outward: the nearest it holds are " +
                 shortest_text(static_cast<double>(below)) + " and " +
                 shortest_text(static_cast<double>(above)));
}

// `text`, a number that to_chars wrote, read and trimmed.
NumberText trimmed_number(std::string_view text) {
  NumberText number = read_number(text).value_or(NumberText{});
  trim_zeros(number);
  return number;
}

bool same_number(const NumberText& a, const NumberText& b) {
  return a.negative == b.negative && a.digits == b.digits && a.point == b.point;
}

// A double holds `number` as typed when it is the double's value exactly, or the shortest
// decimal that reads back as the double. An integer of 64 bits is kept as an integer.
std::optional<Checked> refused_as_double(const NumberText& number, std::string_view text,
                                         const std::string& type) {
  if (fraction_digit_count(number) == 0) {
    const std::string integer = canonical_decimal(number);
    std::int64_t value = 0;
    const auto result = std::from_chars(integer.data(), integer.data() + integer.size(), value);
    if (result.ec == std::errc{} && result.ptr == integer.data() + integer.size()) {
      return std::nullopt;
    }
  }
  std::variant<double, Checked> found = nearest_float<double>(number, text, type);
  if (auto* refusal = std::get_if<Checked>(&found)) return std::move(*refusal);
  const double value = std::get<double>(found);
  const std::string shortest = shortest_text(value);
  if (same_number(number, trimmed_number(shortest))) return std::nullopt;
  // Every double is exact in at most 767 significant digits.
  std::array<char, 800> exact{};
  const auto result = std::to_chars(exact.data(), exact.data() + exact.size(), value,
                                    std::chars_format::scientific, 766);
  if (same_number(number, trimmed_number({exact.data(), result.ptr}))) return std::nullopt;
  return refused(shown(text) + " has too many digits for " + type +
                 ", which holds it as a double: it would be stored as " + shortest);
}

}  // namespace

Checked check_integer(const ddl::Column& column, std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) negative = text[at++] == '-';
  if (at == text.size() || digits_end(text, at) != text.size()) {
    return refused('"' + shown(text) +
                   "\" is not a whole number: type digits with an optional sign");
  }
  while (at + 1 < text.size() && text[at] == '0') ++at;
  const std::string_view magnitude = text.substr(at);
  if (magnitude == "0") negative = false;
  const std::string canonical = (negative ? "-" : "") + std::string(magnitude);
  const IntegerBounds bounds = integer_bounds(column);
  std::uint64_t value = 0;
  const auto result = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
  if (result.ec == std::errc::result_out_of_range ||
      value > (negative ? bounds.most_negative : bounds.most_positive)) {
    const std::string lowest =
        bounds.most_negative == 0 ? "0" : "-" + std::to_string(bounds.most_negative);
    return refused(shown(canonical) + " is out of range for " + type_name(column) + ": " + lowest +
                   " to " + std::to_string(bounds.most_positive));
  }
  return taken(canonical);
}

Checked check_decimal(const SqlDialect& dialect, const ddl::Column& column,
                      std::string_view text) {
  std::optional<NumberText> number = read_number(text);
  if (!number) {
    return refused('"' + shown(text) +
                   "\" is not a decimal number: type digits with an optional "
                   "sign and point, as -12.50");
  }
  trim_zeros(*number);
  const std::string type = type_name(column);
  if (number->negative && column.is_unsigned) {
    return refused(shown(text) + " is out of range for " + type + ": no negative values");
  }
  // Without a declared precision the limits are the widest any of the servers keeps.
  const bool limited = column.precision > 0;
  const std::int64_t most_integer = limited ? column.precision - column.scale : 131072;
  const std::int64_t most_fraction = limited ? column.scale : 16383;
  if (integer_digit_count(*number) > most_integer) {
    return refused(shown(text) + " has too many digits for " + type + ": at most " +
                   std::to_string(most_integer) + " before the point");
  }
  if (fraction_digit_count(*number) > most_fraction) {
    return refused(shown(text) + " has too many digits for " + type + ": at most " +
                   std::to_string(most_fraction) + " after the point (nothing is rounded)");
  }
  if (dialect.keeps_decimals_as_doubles()) {
    if (auto bad = refused_as_double(*number, text, type)) return *bad;
  }
  return taken(canonical_decimal(*number));
}

Checked check_approximate(const SqlDialect& dialect, const ddl::Column& column,
                          std::string_view text) {
  std::optional<NumberText> number = read_number(text);
  if (!number) {
    return refused('"' + shown(text) +
                   "\" is not a number: type digits with an optional sign, "
                   "point and exponent, as -1.5 or 2e-7");
  }
  trim_zeros(*number);
  const std::string type = type_name(column);
  if (number->digits.empty()) return taken("0");
  if (number->negative && column.is_unsigned) {
    return refused(shown(text) + " is out of range for " + type + ": no negative values");
  }
  if (column.single_precision && column.rounded_outward) {
    if (auto inexact = refused_as_inexact_single(*number, text, type)) return *inexact;
    return approximate_value<float>(*number, text, type);
  }
  if (column.single_precision && dialect.keeps_single_precision()) {
    return approximate_value<float>(*number, text, type);
  }
  return approximate_value<double>(*number, text, type);
}

}  // namespace tablewright::dialects
