#pragma once
// Tick counts of the current moment: 100-nanosecond intervals since 0001-01-01 00:00:00, in local
// time or in UTC. Records store them as plain 64-bit integers.

#include <chrono>
#include <cstdint>

namespace engine {

class DateTime {
  public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // Now in local time (UTC shifted by the local zone's current offset).
    static std::int64_t NowTicks();
    // Now in UTC.
    static std::int64_t UtcNowTicks();

    // Ticks of a system-clock moment, in UTC.
    static std::int64_t TicksFromSystemTime(std::chrono::system_clock::time_point time);

    DateTime() = delete;
};

}  // namespace engine
