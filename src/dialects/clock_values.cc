#include "dialects/clock_values.h"

#include "dialects/checked_value.h"
#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <string>

namespace tablewright::dialects {
namespace {

// The value of the `count` digits at `at`, or -1 when they are not all digits.
int digits_value(std::string_view text, std::size_t at, std::size_t count) {
  // More than nine digits are more than any part of a date or time holds, and than an int.
  if (text.size() < at + count || count > 9) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A year of the proleptic Gregorian calendar, astronomically numbered (0 is 1 BC).
bool is_leap_year(long year) {
  const auto rest = [year](long by) { return ((year % by) + by) % by; };
  return (rest(4) == 0 && rest(100) != 0) || rest(400) == 0;
}

int days_in_month(long year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

enum class Verdict { fits, bad_form, bad_value, too_precise };

// The year digits of a date: four, or up to seven where the last year has more.
std::size_t year_digits(std::string_view text, const ClockRules& clock) {
  const std::size_t dash = text.find('-');
  if (dash == 4 || (clock.last_year > 9999 && dash > 4 && dash <= 7)) return dash;
  return 0;
}

// YYYY-MM-DD (more year digits where the last year has them), then " BC" where `clock` takes
// eras; a zero year, month or day where it takes those.
Verdict read_date(std::string_view text, const ClockRules& clock) {
  bool before_christ = false;
  if (clock.eras && text.size() > 3 && equals_ignoring_case(text.substr(text.size() - 3), " BC")) {
    before_christ = true;
    text.remove_suffix(3);
  }
  const std::size_t digits = year_digits(text, clock);
  if (digits == 0 || text.size() != digits + 6 || text[digits + 3] != '-') {
    return Verdict::bad_form;
  }
  long year = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (!is_digit(text[i])) return Verdict::bad_form;
    year = year * 10 + (text[i] - '0');
  }
  const int month = digits_value(text, digits + 1, 2);
  const int day = digits_value(text, digits + 4, 2);
  if (month < 0 || day < 0) return Verdict::bad_form;
  if (clock.zero_parts && (year == 0 || month == 0 || day == 0) && month <= 12 && day <= 31) {
    return Verdict::fits;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1) return Verdict::bad_value;
  if (before_christ) {
    // The first day the server keeps is 4714-11-24 BC.
    const bool too_early = year > 4714 || (year == 4714 && (month < 11 || (month == 11 && day < 24)));
    if (too_early || day > days_in_month(1 - year, month)) return Verdict::bad_value;
    return Verdict::fits;
  }
  if (year > clock.last_year || day > days_in_month(year, month)) return Verdict::bad_value;
  return Verdict::fits;
}

bool is_infinity(std::string_view text) {
  return equals_ignoring_case(text, "infinity") || equals_ignoring_case(text, "-infinity");
}

// Whether a timestamp "YYYY-MM-DD HH:MM[:SS[.fraction]]" lies after 1970-01-01 00:00:00 and
// within 2038-01-19 03:14:07 (and its fraction); the zero timestamp, all zeros, counts as
// within, a date of other zero parts does not.
bool within_epoch(std::string_view date, std::string_view time) {
  std::string seconds = std::string(date) + " " + std::string(time.substr(0, 8));
  if (seconds.size() == 16) seconds += ":00";  // HH:MM
  const std::string_view fraction = time.size() > 9 ? time.substr(9) : std::string_view();
  const bool zero_fraction = fraction.find_first_not_of('0') == std::string_view::npos;
  if (seconds.find_first_not_of("0-: ") == std::string::npos) return zero_fraction;
  if (date.substr(0, 4) == "0000" || date.substr(5, 2) == "00" || date.substr(8, 2) == "00") {
    return false;
  }
  const std::string_view first = zero_fraction ? "1970-01-01 00:00:01" : "1970-01-01 00:00:00";
  return seconds >= first && seconds <= "2038-01-19 03:14:07";
}

// Z, +HH or +HH:MM (or with a minus), up to 15:59 either way.
bool is_zone(std::string_view text) {
  if (text == "Z") return true;
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
  // Three characters are a sign and hours, six add a colon and minutes; this also guarantees that
  // index 3 exists in the last test.
  if (text.size() != 3 && text.size() != 6) return false;
  const int hours = digits_value(text, 1, 2);
  if (hours < 0 || hours > 15) return false;
  if (text.size() == 3) return true;
  const int minutes = digits_value(text, 4, 2);
  return text[3] == ':' && minutes >= 0 && minutes <= 59;
}

struct TimeRules {
  int second_digits = 6;    // fractional digits the column keeps
  bool end_of_day = false;  // 24:00:00 is a time of day
  bool zone = false;        // a zone may follow
  bool long_hours = false;  // a span: a sign, and hours up to 838
};

// Where the zone starts in a time: at Z, + or - after the clock; the size when there is none.
std::size_t zone_start(std::string_view text) {
  // A clock holds none of these characters, so the first one found must begin the zone. A leading
  // minus, as in -01:00, leaves an empty clock, which read_time refuses as bad form.
  const std::size_t at = text.find_first_of("Z+-");
  return at == std::string_view::npos ? text.size() : at;
}

Verdict read_time(std::string_view text, const TimeRules& rules);

Verdict read_long_time(std::string_view text, const TimeRules& rules);

// D HH[:MM[:SS[.fraction]]], the sign taken off: D days (up to two digits), one blank and two
// digits of hours of a day, which the server reads as D * 24 + HH hours. (It takes more: two
// blanks, an hour of 24; not one digit of hours alone.)
Verdict read_days_and_time(std::string_view text, std::size_t space, const TimeRules& rules) {
  if (space < 1 || space > 2) return Verdict::bad_form;
  const int days = digits_value(text, 0, space);
  if (days < 0) return Verdict::bad_form;
  const std::string_view rest = text.substr(space + 1);
  const std::size_t colon = rest.find(':');
  const std::size_t hour_digits = colon == std::string_view::npos ? rest.size() : colon;
  if (hour_digits != 2) return Verdict::bad_form;
  const int hours = digits_value(rest, 0, hour_digits);
  if (hours < 0) return Verdict::bad_form;
  if (hours > 23) return Verdict::bad_value;
  const std::string span = std::to_string(days * 24 + hours) +
                           (colon == std::string_view::npos ? ":00" : std::string(rest.substr(colon)));
  return read_long_time(span, rules);
}

// [-]H..HHH:MM[:SS[.fraction]] of a span to 838:59:59 either way, or [-]D HH[:MM[:SS]].
Verdict read_long_time(std::string_view text, const TimeRules& rules) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
    return read_days_and_time(text, space, rules);
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 1 || colon > 3) return Verdict::bad_form;
  const int hours = digits_value(text, 0, colon);
  if (hours < 0) return Verdict::bad_form;
  TimeRules day = rules;
  day.long_hours = false;
  day.end_of_day = true;
  // The hours are checked here; the rest as a time of day of hour 00.
  const Verdict rest = read_time("00" + std::string(text.substr(colon)), day);
  if (rest != Verdict::fits) return rest;
  const bool beyond = hours > 838 || (hours == 838 && text.substr(colon, 6) > ":59:59");
  return beyond ? Verdict::bad_value : Verdict::fits;
}

// HH:MM[:SS[.fraction]] and the zone, as `rules` allow.
Verdict read_time(std::string_view text, const TimeRules& rules) {
  if (rules.long_hours) return read_long_time(text, rules);
  const std::size_t zone_at = zone_start(text);
  const std::string_view zone = text.substr(zone_at);
  const std::string_view clock = text.substr(0, zone_at);
  if (!zone.empty() && (!rules.zone || !is_zone(zone))) return Verdict::bad_form;
  if (clock.size() < 5 || clock[2] != ':') return Verdict::bad_form;
  const int hours = digits_value(clock, 0, 2);
  const int minutes = digits_value(clock, 3, 2);
  int seconds = 0;
  std::string_view fraction;
  if (clock.size() > 5) {
    if (clock.size() < 8 || clock[5] != ':') return Verdict::bad_form;
    seconds = digits_value(clock, 6, 2);
    if (clock.size() > 8) {
      if (clock[8] != '.' || clock.size() == 9) return Verdict::bad_form;
      fraction = clock.substr(9);
    }
  }
  if (hours < 0 || minutes < 0 || seconds < 0) return Verdict::bad_form;
  for (const char ch : fraction) {
    if (!is_digit(ch)) return Verdict::bad_form;
  }
  if (fraction.size() > 6) return Verdict::bad_form;
  if (fraction.size() > static_cast<std::size_t>(rules.second_digits)) return Verdict::too_precise;
  const bool end_of_day = hours == 24 && minutes == 0 && seconds == 0 &&
                          fraction.find_first_not_of('0') == std::string_view::npos;
  if (end_of_day) return rules.end_of_day ? Verdict::fits : Verdict::bad_value;
  if (hours > 23 || minutes > 59 || seconds > 59) return Verdict::bad_value;
  return Verdict::fits;
}

std::string time_form(const TimeRules& rules) {
  std::string form =
      rules.long_hours ? "[-]HHH:MM, [-]HHH:MM:SS, [-]D HH:MM:SS" : "HH:MM, HH:MM:SS";
  if (rules.second_digits > 0)
    form += " or HH:MM:SS." + std::string(static_cast<std::size_t>(rules.second_digits), 'f');
  if (rules.zone) form += ", then optionally a zone Z, +HH or +HH:MM";
  return form;
}

std::string time_range(const TimeRules& rules) {
  if (rules.long_hours) return "-838:59:59 to 838:59:59";
  std::string range = "00:00 to 23:59:59";
  if (rules.second_digits > 0)
    range += "." + std::string(static_cast<std::size_t>(rules.second_digits), '9');
  if (rules.end_of_day) range += ", or 24:00:00";
  return range;
}

TimeRules time_rules(const SqlDialect& dialect, const ddl::Column& column, bool end_of_day) {
  return TimeRules{dialect.second_digits(column), end_of_day, column.with_time_zone, false};
}

Checked refused_time(std::string_view text, const ddl::Column& column, const TimeRules& rules,
                     Verdict verdict) {
  if (verdict == Verdict::bad_form) {
    return refused('"' + shown(text) + "\" is not a time of day: type " + time_form(rules));
  }
  if (verdict == Verdict::too_precise) {
    return refused(shown(text) + " has more fractional digits than " + type_name(column) +
                   " keeps: at most " + std::to_string(rules.second_digits) +
                   " (nothing is rounded)");
  }
  // Only bad_value is left here, since callers do not come with a verdict that fits.
  return refused(shown(text) + " is not a time of day that " + type_name(column) +
                 " keeps: " + time_range(rules));
}

}  // namespace

// The years a date of `clock` may have, for a refusal.
std::string year_range(const ClockRules& clock) {
  std::string range = "years 0001 to " + std::to_string(clock.last_year);
  if (clock.eras) range += " (and BC back to 4714-11-24 BC)";
  return range;
}

Checked check_date(const SqlDialect& dialect, const ddl::Column& column, std::string_view text) {
  const ClockRules clock = dialect.clock_rules(column);
  if (clock.eras && is_infinity(text)) return taken(dialect.string_literal(text));
  switch (read_date(text, clock)) {
    case Verdict::fits: return taken(dialect.string_literal(text));
    case Verdict::bad_form:
      return refused('"' + shown(text) + "\" is not a date: type YYYY-MM-DD, as 2024-02-29");
    case Verdict::bad_value:
    case Verdict::too_precise: break;
  }
  return refused(shown(text) + " is not a date of the calendar for " + type_name(column) + ": " +
                 year_range(clock) + ", months 01 to 12, days the month has");
}

Checked check_time(const SqlDialect& dialect, const ddl::Column& column, std::string_view text) {
  TimeRules rules = time_rules(dialect, column, dialect.takes_end_of_day());
  rules.long_hours = dialect.clock_rules(column).long_hours;
  const Verdict verdict = read_time(text, rules);
  if (verdict != Verdict::fits) return refused_time(text, column, rules, verdict);
  return taken(dialect.string_literal(text));
}

Checked check_timestamp(const SqlDialect& dialect, const ddl::Column& column,
                        std::string_view text) {
  // A timestamp of 24:00 would be read back as the next day, not as typed.
  const TimeRules rules = time_rules(dialect, column, false);
  const ClockRules clock = dialect.clock_rules(column);
  if (clock.eras && is_infinity(text)) return taken(dialect.string_literal(text));
  std::string_view era;  // " BC" at the end belongs to the date
  if (clock.eras && text.size() > 3 && equals_ignoring_case(text.substr(text.size() - 3), " BC")) {
    era = text.substr(text.size() - 3);
  }
  const std::string_view stamp = text.substr(0, text.size() - era.size());
  const std::size_t date_size = std::max<std::size_t>(year_digits(stamp, clock), 4) + 6;
  const bool separated =
      stamp.size() > date_size && (stamp[date_size] == ' ' || stamp[date_size] == 'T');
  const std::string date_text = std::string(stamp.substr(0, date_size)) + std::string(era);
  const std::string_view clock_text = separated ? stamp.substr(date_size + 1) : "";
  const Verdict date = read_date(date_text, clock);
  const Verdict time = separated ? read_time(clock_text, rules) : Verdict::bad_form;
  if (!separated || date == Verdict::bad_form || time == Verdict::bad_form) {
    return refused('"' + shown(text) +
                   "\" is not a timestamp: type YYYY-MM-DD, a space or T, then " +
                   time_form(rules));
  }
  if (date == Verdict::bad_value) return check_date(dialect, column, date_text);
  if (time != Verdict::fits) return refused_time(clock_text, column, rules, time);
  if (clock.epoch_range && !within_epoch(date_text, clock_text)) {
    return refused(shown(text) + " is outside what " + type_name(column) +
                   " keeps: 1970-01-01 00:00:01 to 2038-01-19 03:14:07 UTC (the session's time "
                   "zone shifts both)");
  }
  return taken(dialect.string_literal(text));
}

}  // namespace tablewright::dialects
