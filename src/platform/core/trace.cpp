#include "platform/core/trace.h"

#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
std::FILE*& File() {
    static std::FILE* file = nullptr;
    return file;
}
// Whether a line of the open trace could not be written (a full disk, a closed pipe).
bool& Failed() {
    static bool failed = false;
    return failed;
}
std::string& TracePath() {
    static std::string path;
    return path;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    File() = std::fopen(path.c_str(), "w");
    if (!File()) {
        Log::Error("Cannot open the trace file \"{}\"", path);
        return false;
    }
    Failed() = false;
    TracePath() = path;
    _enabled = true;
    return true;
}

bool Trace::Close() {
    if (!File()) return true;
    const bool closed = std::fclose(File()) == 0;
    if (!closed && !Failed()) Log::Error("Cannot finish the trace file \"{}\"", TracePath());
    const bool ok = closed && !Failed();
    File() = nullptr;
    Failed() = false;
    _enabled = false;
    return ok;
}

void Trace::Write(std::string_view type, const nlohmann::ordered_json& fields) {
    if (!_enabled) return;
    nlohmann::ordered_json line;
    if (Engine::HasCurrent()) {
        line["frame"] = Time::FrameCount();
        line["time"] = Time::TimeSinceStart();
        line["realTime"] = Time::UnscaledTime();
    }
    line["type"] = type;
    line["fields"] = fields;
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (Failed()) return;
    if (std::fputs(text.c_str(), File()) < 0 || std::fputc('\n', File()) == EOF ||
        std::fflush(File()) != 0) {
        // One line says so; the run goes on, and Close reports the trace as failed.
        Failed() = true;
        Log::Error("Cannot write to the trace file \"{}\"; the trace stops here", TracePath());
    }
}

}  // namespace engine
