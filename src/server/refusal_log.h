#pragma once
// Log lines for refused requests and connections that a flood cannot turn into a flood of lines.
//
// Within each window (10 s) the first few refusals of each kind ("requests refused with 404",
// "connections refused over the per-address cap") are written as they come, one line each; the rest are only counted, and
// when the window ends one line sums the kind up: "N requests refused with 404 in the last 10 s".
// Safe from any thread; Flush() is called by the server's timer and at its stop.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace mz::server {

class RefusalLog {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kWindow{10};
    static constexpr int kLinesPerWindow = 5;

    // The log of this process (the service and the transport write to one).
    static RefusalLog& Shared();

    // One refused request or connection of `kind` ("requests refused with 429"); `line` is its own line, written
    // while the window's allowance for the kind lasts.
    void Note(std::string_view kind, std::string_view line, Clock::time_point now = Clock::now());
    // Ends the window once it has run out (or at once with `force`): the sum lines of kinds that
    // went past their allowance.
    void Flush(bool force = false, Clock::time_point now = Clock::now());

  private:
    struct Tally {
        int seen = 0;
        int written = 0;
    };
    void FlushLocked(Clock::time_point now);

    std::mutex _mutex;
    Clock::time_point _windowStart = Clock::now();
    std::map<std::string, Tally, std::less<>> _tallies;
};

}  // namespace mz::server
