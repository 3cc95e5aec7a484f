#include "platform/core/trace.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
std::FILE*& File() {
    static std::FILE* file = nullptr;
    return file;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    File() = std::fopen(path.c_str(), "w");
    if (!File()) {
        Log::Error("Cannot open the trace file \"{}\"", path);
        return false;
    }
    _enabled = true;
    return true;
}

void Trace::Close() {
    if (File()) std::fclose(File());
    File() = nullptr;
    _enabled = false;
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
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fputs(text.c_str(), File());
    std::fputc('\n', File());
    std::fflush(File());
}

}  // namespace engine
