#pragma once
// The engine's log: plain lines, error lines, and development lines that are written only with the
// development flag. One switch turns the whole log on or off.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error, Dev };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (_enabled) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (_enabled) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    // Lines that only serve development: written only when the development flag is on.
    template <class... A>
    static void Dev(fmt::format_string<A...> f, A&&... a) {
        if (_enabled && _development) Write(LogLevel::Dev, fmt::format(f, std::forward<A>(a)...));
    }

    static void InfoText(std::string_view text) {
        if (_enabled) Write(LogLevel::Info, text);
    }
    static void ErrorText(std::string_view text) {
        if (_enabled) Write(LogLevel::Error, text);
    }

    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool on) { _enabled = on; }
    static bool Development() { return _development; }
    static void SetDevelopment(bool on) { _development = on; }

    // Replaces where lines go (tests capture them); an empty sink restores standard error.
    static void SetSink(Sink sink);

  private:
    static void Write(LogLevel level, std::string_view text);
    static inline bool _enabled = true;
    static inline bool _development = false;
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    bool ContainsError(std::string_view text) const;
    void Clear() { _lines.clear(); }

  private:
    friend class Log;
    std::vector<Line> _lines;
};

}  // namespace engine
