#pragma once
// The run's trace: one JSON line per published event and per scene switch, with the frame, game
// time and real time. Off unless a file is opened; callers test Enabled() before building fields.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Trace {
  public:
    static bool Enabled() { return _enabled; }
    // Starts writing to the file (closing a trace already open); false, with an error line and the
    // trace off, when the file cannot be created.
    static bool Open(const std::string& path);
    // False when a line could not be written or the file could not be finished (logged).
    static bool Close();
    static void Write(std::string_view type, const nlohmann::ordered_json& fields);

  private:
    static inline bool _enabled = false;
};

}  // namespace engine
