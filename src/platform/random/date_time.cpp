#include "platform/random/date_time.h"

#include <ctime>

namespace engine {

std::int64_t DateTime::TicksFromSystemTime(std::chrono::system_clock::time_point time) {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    // floor, so moments before 1970 round towards the past like every other tick.
    return kUnixEpochTicks + std::chrono::floor<Tick>(time.time_since_epoch()).count();
}

std::int64_t DateTime::UtcNowTicks() {
    return TicksFromSystemTime(std::chrono::system_clock::now());
}

std::int64_t DateTime::NowTicks() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The offset in force at this moment, so summer time is taken into account.
    const long offsetSeconds = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    return TicksFromSystemTime(now) + std::int64_t{offsetSeconds} * kTicksPerSecond;
}

}  // namespace engine
