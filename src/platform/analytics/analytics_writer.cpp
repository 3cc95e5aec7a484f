#include "platform/analytics/analytics_writer.h"

#include <fmt/format.h>

#include <ctime>
#include <random>
#include <vector>

#include "platform/analytics/analytics_envelope.h"
#include "platform/analytics/analytics_writer_backend.h"
#include "platform/core/log.h"

namespace engine {

namespace {

std::string NewRunId() {
    std::random_device device;
    std::seed_seq seed{
        device(), device(), device(), device(),
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
    std::mt19937_64 gen(seed);
    return fmt::format("{:016x}{:016x}", gen(), gen());
}

}  // namespace

AnalyticsWriter::AnalyticsWriter() : _runId(NewRunId()) {
    _line.reserve(256);
}

AnalyticsWriter::~AnalyticsWriter() {
    if (!_writer) return;
    _writer->Stop();
    LogWriterErrors();
}

void AnalyticsWriter::OpenLog(const std::filesystem::path& directory, AnalyticsLogLimits limits) {
    if (_writer) {
        _writer->Stop();
        LogWriterErrors();
    }
    _writer.reset();
    _directory = directory;
    _writer = std::make_unique<Writer>(directory, limits);
    LogWriterErrors();
}

std::string_view AnalyticsWriter::WallClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const std::int64_t second = ms / 1000;
    if (second != _clockSecond) {
        _clockSecond = second;
        const std::time_t t = static_cast<std::time_t>(second);
        std::tm utc{};
        gmtime_r(&t, &utc);
        std::strftime(_clockText, sizeof _clockText, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    }
    // Only the milliseconds change within the second.
    const int milli = static_cast<int>(ms % 1000);
    char* digits = _clockText + 20;
    digits[0] = static_cast<char>('0' + milli / 100);
    digits[1] = static_cast<char>('0' + milli / 10 % 10);
    digits[2] = static_cast<char>('0' + milli % 10);
    return _clockText;
}

void AnalyticsWriter::Report(std::string_view report, std::string_view members) {
    ++_seq;
    if (!_writer) return;
    _line.clear();
    AppendAnalyticsLine(_line, _runId, _seq, WallClock(), report, members);
    _writer->Add(_line);
}

std::size_t AnalyticsWriter::Unwritten() const {
    return _writer ? _writer->Unwritten() : 0;
}

void AnalyticsWriter::Flush() {
    if (!_writer) return;
    _writer->Flush();
    LogWriterErrors();
}

void AnalyticsWriter::LogWriterErrors() {
    if (!_writer) return;
    _writer->Tick();
    for (const std::string& e : _writer->TakeErrors()) Log::ErrorText(e);
}

}  // namespace engine
