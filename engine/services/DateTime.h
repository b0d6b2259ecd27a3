#pragma once
// The device's local date and time with its UTC offset, counted in 100-ns ticks like the round-trip
// text form "2025-03-01T10:00:00.0000000+01:00".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
 public:
  static constexpr std::int64_t ticksPerSecond = 10'000'000;
  static constexpr std::int64_t ticksPerHour = 3600 * ticksPerSecond;
  static constexpr std::int64_t ticksPerDay = 24 * ticksPerHour;

  // 0001-01-01T00:00:00 at offset +00:00.
  DateTime() = default;

  static DateTime now();
  static DateTime earliest() { return {}; }
  // nullopt when a part is out of range (month 13, 30 February, offset beyond ±14:00, ...).
  static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, std::int64_t fractionTicks = 0,
                                           int offsetMinutes = 0);
  // Accepts only the round-trip form; anything else is nullopt (never throws).
  static std::optional<DateTime> parseRoundTrip(std::string_view text);
  std::string toRoundTrip() const;

  // Arithmetic keeps the offset; a step past the representable years, or a NaN, leaves the date
  // unchanged and is logged.
  DateTime addTicks(std::int64_t ticks) const;
  DateTime addSeconds(double seconds) const;
  DateTime addHours(double hours) const;
  DateTime addDays(double days) const;

  // Elapsed time from `earlier` to this, between the instants (offsets taken into account).
  std::int64_t ticksSince(const DateTime& earlier) const;
  double secondsSince(const DateTime& earlier) const;
  double hoursSince(const DateTime& earlier) const;
  double daysSince(const DateTime& earlier) const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  std::int64_t fractionTicks() const { return localTicks_ % ticksPerSecond; }
  int dayOfYear() const;  // 1..366
  int offsetMinutes() const { return offsetMinutes_; }
  // Local wall-clock ticks since 0001-01-01T00:00:00.
  std::int64_t localTicks() const { return localTicks_; }
  std::int64_t utcTicks() const { return localTicks_ - offsetMinutes_ * 60 * ticksPerSecond; }

  // Same instant (offsets taken into account).
  bool operator==(const DateTime& o) const { return utcTicks() == o.utcTicks(); }
  auto operator<=>(const DateTime& o) const { return utcTicks() <=> o.utcTicks(); }

 private:
  DateTime(std::int64_t localTicks, int offsetMinutes) : localTicks_(localTicks), offsetMinutes_(offsetMinutes) {}
  struct Civil {
    int year, month, day;
  };
  Civil civil() const;

  std::int64_t localTicks_ = 0;
  int offsetMinutes_ = 0;
};

}  // namespace engine
