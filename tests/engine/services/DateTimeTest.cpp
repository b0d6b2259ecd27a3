/*
 * Exercises DateTime through its round-trip text: date, T, time, seven fractional digits and a
 * signed offset. Most dates here come from parseRoundTrip, so the arithmetic checks rest on the
 * parsing ones. Equality and differences go by the instant, while the calendar fields and the text
 * keep the local time at the written offset. Text that does not fit gives an empty result, and a
 * step that cannot be taken returns the date unchanged and logs it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/services/DateTime.h"

using namespace engine;

TEST(DateTime, RoundTripTextSurvivesParseAndFormat) {
  // Covers both ends of the calendar, a leap day, the last tick of a second, and offsets with half
  // and quarter hours on either side of UTC.
  const char* texts[] = {
      "2025-03-01T10:00:00.0000000+01:00", "2024-02-29T23:59:59.9999999-05:30",
      "0001-01-01T00:00:00.0000000+00:00", "9999-12-31T23:59:59.9999999+14:00",
      "2026-12-27T00:00:00.1234567-12:00", "2000-01-01T12:34:56.0000001+05:45",
  };
  for (const char* text : texts) {
    const auto d = DateTime::parseRoundTrip(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(d->toRoundTrip(), text);
  }
  const auto d = DateTime::parseRoundTrip("2024-02-29T23:59:58.1234567-05:30");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->year(), 2024);
  EXPECT_EQ(d->month(), 2);
  EXPECT_EQ(d->day(), 29);
  EXPECT_EQ(d->hour(), 23);
  EXPECT_EQ(d->minute(), 59);
  EXPECT_EQ(d->second(), 58);
  // Seven digits make one tick 100 nanoseconds, so .1234567 of a second is 1234567 ticks.
  EXPECT_EQ(d->fractionTicks(), 1234567);
  // 31 days of January plus 29 of February.
  EXPECT_EQ(d->dayOfYear(), 60);
  // The sign covers the minutes as well as the hours: -(5 * 60 + 30).
  EXPECT_EQ(d->offsetMinutes(), -330);
  // 'Z' is read as UTC and written back with an explicit offset.
  EXPECT_EQ(DateTime::parseRoundTrip("2025-03-01T09:00:00.0000000Z")->toRoundTrip(),
            "2025-03-01T09:00:00.0000000+00:00");
}

TEST(DateTime, MalformedTextIsRefused) {
  const char* texts[] = {
      "",
      "garbage",
      "2025-03-01",
      "2025-03-01T10:00:00+01:00",            // no fraction
      "2025-03-01T10:00:00.000+01:00",        // three fractional digits
      "2025-03-01T10:00:00.00000000+01:00",   // eight
      "2025-03-01T10:00:00.0000000",          // no offset
      "2025-03-01T10:00:00.0000000+0100",     // offset without colon
      "2025-03-01T10:00:00.0000000+01:00 ",   // trailing blank
      "2025-03-01 10:00:00.0000000+01:00",    // blank for T
      "2025-13-01T10:00:00.0000000+01:00",    // month 13
      "2025-02-29T10:00:00.0000000+01:00",    // not a leap year
      "2025-04-31T10:00:00.0000000+01:00",
      "2025-03-01T24:00:00.0000000+01:00",
      "2025-03-01T10:60:00.0000000+01:00",
      "2025-03-01T10:00:60.0000000+01:00",
      "2025-03-01T10:00:00.0000000+15:00",    // offset beyond ±14:00
      "2025-03-01T10:00:00.0000000+01:60",
      "0000-03-01T10:00:00.0000000+01:00",
      "2025-0a-01T10:00:00.0000000+01:00",
      "-025-03-01T10:00:00.0000000+01:00",
      "2025-03-01T10:00:00.0000000+-1:00",
  };
  for (const char* text : texts) EXPECT_FALSE(DateTime::parseRoundTrip(text)) << '"' << text << '"';
  // Embedded NUL is not a terminator that hides trailing junk.
  EXPECT_FALSE(DateTime::parseRoundTrip(std::string_view("2025-03-01T10:00:00.0000000+01:00\0x", 35)));
}

TEST(DateTime, ArithmeticAndDifferencesAcrossOffsets) {
  const auto a = *DateTime::parseRoundTrip("2025-12-31T22:00:00.0000000+01:00");
  // 22:00 plus 30 hours is 52 hours from midnight, which is two days and 04:00, so the year
  // changes too.
  const DateTime b = a.addHours(30);
  EXPECT_EQ(b.toRoundTrip(), "2026-01-02T04:00:00.0000000+01:00");
  EXPECT_EQ(b.dayOfYear(), 2);
  EXPECT_DOUBLE_EQ(b.hoursSince(a), 30.0);
  EXPECT_DOUBLE_EQ(a.hoursSince(b), -30.0);
  EXPECT_DOUBLE_EQ(a.addDays(2).daysSince(a), 2.0);
  EXPECT_EQ(a.addDays(-1).day(), 30);

  // The same instant written at two offsets compares equal and is zero hours apart.
  const auto london = *DateTime::parseRoundTrip("2025-03-01T09:00:00.0000000+00:00");
  const auto paris = *DateTime::parseRoundTrip("2025-03-01T10:00:00.0000000+01:00");
  const auto newYork = *DateTime::parseRoundTrip("2025-03-01T04:00:00.0000000-05:00");
  EXPECT_EQ(london, paris);
  EXPECT_EQ(paris, newYork);
  EXPECT_DOUBLE_EQ(paris.hoursSince(newYork), 0.0);
  // This is a single tick, the smallest step there is, and it must not be lost in the conversion
  // from seconds.
  EXPECT_LT(paris, paris.addSeconds(0.0000001));

  // Steps that would leave the calendar, or are not numbers, leave the date alone and are logged.
  LogCapture log;
  EXPECT_EQ(DateTime::earliest().addHours(-1).toRoundTrip(), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(a.addHours(std::nan("")).toRoundTrip(), a.toRoundTrip());
  EXPECT_EQ(a.addDays(1e30).toRoundTrip(), a.toRoundTrip());
  // INT64_MIN has no positive counterpart in 64 bits, so range checks that negate the step would
  // overflow.
  EXPECT_EQ(a.addTicks(INT64_MIN).toRoundTrip(), a.toRoundTrip());
  EXPECT_EQ(log.count("DateTime:"), 4);
}

TEST(DateTime, NowIsTheLocalClockWithItsOffset) {
  const DateTime before = DateTime::now();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const DateTime now = DateTime::now();
  // tm_gmtoff is in seconds east of UTC, so 3600 becomes 60 minutes.
  EXPECT_EQ(now.offsetMinutes(), local.tm_gmtoff / 60);
  // The C library counts years from 1900 and days of the year from 0.
  EXPECT_EQ(now.year(), local.tm_year + 1900);
  EXPECT_EQ(now.dayOfYear(), local.tm_yday + 1);
  EXPECT_GE(now, before);
  const auto back = DateTime::parseRoundTrip(now.toRoundTrip());
  ASSERT_TRUE(back);
  // Equality would accept the same instant at another offset, so the local ticks are compared to
  // show that the clock reading survived as well.
  EXPECT_EQ(back->localTicks(), now.localTicks());
}
