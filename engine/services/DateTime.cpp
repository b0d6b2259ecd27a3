/*
 * Holds a moment as local ticks of 100 ns counted from 0001-01-01, together with an offset from
 * UTC in minutes. Parsed text goes through fromParts, which checks the ranges, and the add methods
 * all end in addTicks, which refuses to leave the calendar. Calendar fields are not stored but
 * worked out from the ticks on each call, with civil() as the inverse of daysFromCivil.
 */
#include "engine/services/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int maxOffsetMinutes = 14 * 60;
constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly.
int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 in the proleptic Gregorian calendar (after H. Hinnant's civil algorithms).
std::int64_t daysFromCivil(int y, int m, int d) {
  // Years are counted from March, so that a leap day comes last; January and February belong to
  // the year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
  // negative years too.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // For 1970-01-01 the year becomes 1969, so era is 4, yoe 369 and doe 135080. Then 4 * 146097 +
  // 135080 = 719468, and the result is 719162.
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days lie between 0000-03-01 and 1970-01-01; 719162 between 0001-01-01 and 1970-01-01.
  return era * 146097 + doe - 719468 + 719162;
}

bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  // Accepts plain digits only, with no sign or space, and leaves out untouched on failure.
  if (pos + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

DateTime DateTime::now() {
  using namespace std::chrono;
  const auto sinceEpoch = system_clock::now().time_since_epoch();
  const std::int64_t unixTicks = duration_cast<nanoseconds>(sinceEpoch).count() / 100;
  const std::time_t secs = static_cast<std::time_t>(unixTicks / ticksPerSecond);
  std::tm local{};
  int offset = 0;
  // If the local time cannot be found, the offset stays 0 and the value is in UTC.
  if (localtime_r(&secs, &local)) offset = static_cast<int>(local.tm_gmtoff / 60);
  const std::int64_t epochTicks = daysFromCivil(1970, 1, 1) * ticksPerDay;
  return DateTime(epochTicks + unixTicks + offset * 60 * ticksPerSecond, offset);
}

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, int offsetMinutes) {
  // The month is tested before daysInMonth uses it as an index, so the order of these conditions
  // matters.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
      fractionTicks >= ticksPerSecond || offsetMinutes < -maxOffsetMinutes || offsetMinutes > maxOffsetMinutes)
    return std::nullopt;
  const std::int64_t ticks = daysFromCivil(year, month, day) * ticksPerDay + hour * ticksPerHour +
                             (minute * 60 + second) * ticksPerSecond + fractionTicks;
  return DateTime(ticks, offsetMinutes);
}

std::optional<DateTime> DateTime::parseRoundTrip(std::string_view s) {
  // yyyy-MM-ddTHH:mm:ss.fffffff then +hh:mm, -hh:mm or Z
  int y, mo, d, h, mi, sec, frac;
  // The length test comes before the first direct index into s. The fixed part takes 27 characters
  // and the zone at least one more.
  if (!digits(s, 0, 4, y) || s.size() < 28 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d) || s[10] != 'T' || !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) ||
      s[16] != ':' || !digits(s, 17, 2, sec) || s[19] != '.' || !digits(s, 20, 7, frac))
    return std::nullopt;
  int offset = 0;
  const std::string_view zone = s.substr(27);
  if (zone == "Z") {
    offset = 0;
  } else {
    int oh, om;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !digits(zone, 1, 2, oh) || zone[3] != ':' ||
        !digits(zone, 4, 2, om) || om > 59)
      return std::nullopt;
    // "-05:30" gives (5 * 60 + 30) * -1 = -330. The limit of 14 hours is left to fromParts.
    offset = (oh * 60 + om) * (zone[0] == '-' ? -1 : 1);
  }
  return fromParts(y, mo, d, h, mi, sec, frac, offset);
}

std::string DateTime::toRoundTrip() const {
  const Civil c = civil();
  // The sign is written apart from the digits, so -330 prints as -05:30. A zero offset prints as
  // +00:00, even if the text parsed had Z.
  const int off = std::abs(offsetMinutes_);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", c.year, c.month, c.day, hour(),
                     minute(), second(), fractionTicks(), offsetMinutes_ < 0 ? '-' : '+', off / 60, off % 60);
}

DateTime DateTime::addTicks(std::int64_t ticks) const {
  // The sum is never formed before it is known to fit in 0..maxTicks. Testing against -maxTicks
  // first also keeps -ticks from overflowing.
  const bool over = ticks > maxTicks || ticks < -maxTicks || (ticks > 0 ? localTicks_ > maxTicks - ticks : localTicks_ < -ticks);
  if (over) {
    Log::warning(fmt::format("DateTime: step of {} ticks leaves the calendar; ignored", ticks));
    return *this;
  }
  return DateTime(localTicks_ + ticks, offsetMinutes_);
}

DateTime DateTime::addSeconds(double seconds) const {
  const double t = seconds * static_cast<double>(ticksPerSecond);
  // Checked before rounding, because llround has no defined result for NaN or values out of range.
  // addTicks then makes the exact check.
  if (!std::isfinite(t) || std::abs(t) > static_cast<double>(maxTicks)) {
    Log::warning("DateTime: step of a non-finite or huge number of seconds ignored");
    return *this;
  }
  return addTicks(static_cast<std::int64_t>(std::llround(t)));
}
DateTime DateTime::addHours(double hours) const { return addSeconds(hours * 3600.0); }
DateTime DateTime::addDays(double days) const { return addSeconds(days * 86400.0); }

// Negative when the argument is in fact the later moment. The second, hour and day forms scale
// this same difference.
std::int64_t DateTime::ticksSince(const DateTime& earlier) const { return utcTicks() - earlier.utcTicks(); }
double DateTime::secondsSince(const DateTime& earlier) const {
  return static_cast<double>(ticksSince(earlier)) / static_cast<double>(ticksPerSecond);
}
double DateTime::hoursSince(const DateTime& earlier) const { return secondsSince(earlier) / 3600.0; }
double DateTime::daysSince(const DateTime& earlier) const { return secondsSince(earlier) / 86400.0; }

DateTime::Civil DateTime::civil() const {
  // Moves day 0 from 0001-01-01 back to 0000-03-01, a shift of 306 days.
  std::int64_t z = localTicks_ / ticksPerDay - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term holds the final day of an era in
  // year 399: 146096 - 100 + 4 - 1 = 145999, and 145999 / 365 = 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months run from 0 for March to 11 for February. Day 306 gives mp 10, hence month 1 and day 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February get back the year that counting from March took away.
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

int DateTime::year() const { return civil().year; }
int DateTime::month() const { return civil().month; }
int DateTime::day() const { return civil().day; }
int DateTime::hour() const { return static_cast<int>(localTicks_ % ticksPerDay / ticksPerHour); }
int DateTime::minute() const { return static_cast<int>(localTicks_ % ticksPerHour / (60 * ticksPerSecond)); }
int DateTime::second() const { return static_cast<int>(localTicks_ / ticksPerSecond % 60); }
int DateTime::dayOfYear() const {
  const Civil c = civil();
  // The 1 makes 1 January day 1; 1 March 2024 is day 61.
  return static_cast<int>(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1)) + 1;
}

}  // namespace engine
