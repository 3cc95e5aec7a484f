/*
 * Checks the conversion from system clock time to ticks, then the UTC and local clocks built on
 * it. The zone test changes the process-wide TZ variable, so it saves the old value first and puts
 * it back at the end.
 */
#include "platform/random/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using engine::DateTime;
using std::chrono::system_clock;

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::TicksFromSystemTime(system_clock::time_point{}), 621355968000000000);
    // 2000-01-01 00:00:00 UTC.
    EXPECT_EQ(DateTime::TicksFromSystemTime(system_clock::from_time_t(946684800)),
              630822816000000000);
    // One microsecond is 10 ticks, so a tick lasts 100 nanoseconds.
    EXPECT_EQ(DateTime::TicksFromSystemTime(system_clock::time_point{std::chrono::microseconds(1)}),
              621355968000000010);
}

TEST(DateTimeTest, UtcNowIsNow) {
    const auto before = DateTime::TicksFromSystemTime(system_clock::now());
    const auto now = DateTime::UtcNowTicks();
    const auto after = DateTime::TicksFromSystemTime(system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(DateTimeTest, LocalTicksAddTheZoneOffset) {
    const char* saved = std::getenv("TZ");
    // Copied because a later setenv may invalidate the pointer getenv returned; afterwards saved
    // serves just as a was-it-set flag.
    const std::string savedZone = saved ? saved : "";
    constexpr std::int64_t kHour = 3600 * DateTime::kTicksPerSecond;
    struct Case {
        const char* zone;
        std::int64_t offset;
    };
    // POSIX zone strings count hours west of UTC.
    for (auto [zone, offset] :
         {Case{"UTC0", 0}, Case{"XYZ-2", 2 * kHour}, Case{"XYZ+5", -5 * kHour}}) {
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ.
        tzset();
        const auto difference = DateTime::NowTicks() - DateTime::UtcNowTicks();
        // The two clocks are read one after the other, so the difference may miss the exact offset
        // slightly.
        EXPECT_NEAR(static_cast<double>(difference), static_cast<double>(offset),
                    static_cast<double>(DateTime::kTicksPerSecond))
            << zone;
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
