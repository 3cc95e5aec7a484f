#include "platform/analytics/analytics_uploader.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "platform/analytics/analytics_envelope.h"
#include "platform/analytics/analytics_log.h"
#include "platform/core/log.h"
#include "platform/device/network.h"
#include "platform/json/json.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The log read in one frame, at most.
constexpr std::size_t kReadBudget = std::size_t{64} * 1024;

}  // namespace

AnalyticsUploader::AnalyticsUploader() : _alive(std::make_shared<bool>(true)) {}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Start(AnalyticsUploadSettings settings, fs::path directory) {
    Stop();
    if (!settings.Configured()) return;
    _settings = std::move(settings);
    // With 0, Gather would find the batch full at once and nothing would be sent.
    if (_settings.batchLines == 0) _settings.batchLines = 1;
    _directory = std::move(directory);
    _running = true;
    _pause = std::chrono::milliseconds(0);
    _nextAt = {};
    LoadState();
}

void AnalyticsUploader::Stop() {
    if (_request && Engine::HasCurrent()) WebClient::Current().Cancel(*_request);
    _request.reset();
    _running = false;
    _batch.clear();
    // Lines dropped with the batch were already read past, so the offsets go too: a new Start
    // reads the files from the beginning and leaves out what the saved state covers.
    _readUpTo.clear();
    _acked.clear();
    _seenRuns.clear();
    _pruned = false;
}

void AnalyticsUploader::OnInput() {
    if (!_running || _request || Network::ForcedOffline()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < _nextAt) return;
    // A full batch that failed goes again without reading; a partly filled one may take on new
    // lines first.
    if (_batch.size() < _settings.batchLines) {
        const bool atEnd = Gather();
        if (!atEnd && _batch.size() < _settings.batchLines) return;  // more to read next frame
    }
    if (_batch.empty()) {
        _nextAt = now + _settings.idlePause;
        return;
    }
    Send();
}

bool AnalyticsUploader::Gather() {
    std::size_t budget = kReadBudget;
    for (const fs::path& file : AnalyticsLog::Files(_directory)) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) continue;
        std::uint64_t& offset = _readUpTo[static_cast<std::uint64_t>(st.st_ino)];
        const auto size = static_cast<std::uint64_t>(st.st_size);
        if (offset > size) offset = 0;  // a new file under a reused inode
        while (offset < size) {
            if (budget == 0 || _batch.size() >= _settings.batchLines) return false;
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(budget, size - offset));
            std::string chunk(want, '\0');
            std::ifstream in(file, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(chunk.data(), static_cast<std::streamsize>(want));
            chunk.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
            if (chunk.empty()) break;
            budget -= std::min(budget, chunk.size());
            std::size_t start = 0;
            for (std::size_t nl; (nl = chunk.find('\n', start)) != std::string::npos;
                 start = nl + 1) {
                if (_batch.size() >= _settings.batchLines) break;
                const std::string_view text(chunk.data() + start, nl - start);
                offset += nl + 1 - start;
                auto record = ParseAnalyticsEnvelope(text);
                if (!record) continue;  // torn or malformed: never sent
                if (!_pruned) _seenRuns.insert(record->run);
                auto acked = _acked.find(record->run);
                if (acked != _acked.end() && record->seq <= acked->second) continue;
                _batch.push_back({std::move(record->run), record->seq, std::string(text)});
            }
            if (_batch.size() >= _settings.batchLines) return false;
            if (start == 0 && chunk.size() == kReadBudget) {
                // A "line" longer than a whole slice is not the game's: step over it.
                offset += chunk.size();
                continue;
            }
            if (start < chunk.size()) {
                // At the file's end, a line still being written: it is read once it is whole.
                if (offset + (chunk.size() - start) >= size) break;
                return false;  // the slice ended inside a line: the rest next frame
            }
        }
    }
    if (!_pruned) {
        // The whole log has been read once: forget runs whose lines have all rotated away.
        std::erase_if(_acked,
                      [this](const auto& entry) { return !_seenRuns.contains(entry.first); });
        _seenRuns.clear();
        _pruned = true;
    }
    return true;
}

void AnalyticsUploader::Send() {
    std::string body = "[";
    for (std::size_t i = 0; i < _batch.size(); ++i) {
        if (i) body += ',';
        body += _batch[i].json;
    }
    body += ']';
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = _settings.url;
    request.body = std::move(body);
    request.contentType = "application/json";
    request.caFile = _settings.caFile;
    const std::size_t count = _batch.size();
    std::weak_ptr<bool> alive = _alive;
    _request =
        WebClient::Current().Send(std::move(request), [this, alive, count](const WebResponse& r) {
            if (alive.expired()) return;
            _request.reset();
            if (r.error.empty() && r.status == 200)
                OnAcknowledged(count);
            else
                Failed(r.Describe());
        });
}

void AnalyticsUploader::OnAcknowledged(std::size_t count) {
    count = std::min(count, _batch.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t& acked = _acked[_batch[i].run];
        // One number stands for the earlier lines of the run as well, which relies on lines being
        // gathered in log order. max keeps it from going down.
        acked = std::max(acked, _batch[i].seq);
    }
    _batch.erase(_batch.begin(), _batch.begin() + static_cast<std::ptrdiff_t>(count));
    _sentLines += count;
    if (_pause.count() > 0) Log::Info("Analytics: the collector takes reports again");
    _pause = std::chrono::milliseconds(0);
    _nextAt = {};
    SaveState();
}

void AnalyticsUploader::Failed(const std::string& why) {
    ++_failures;
    _pause = _pause.count() == 0 ? _settings.firstRetryPause
                                 : std::min(_pause * 2, _settings.maxRetryPause);
    _nextAt = std::chrono::steady_clock::now() + _pause;
    Log::Error("Analytics: the collector did not take {} reports ({}); trying again in {:.1f} s",
               _batch.size(), why, std::chrono::duration<double>(_pause).count());
}

void AnalyticsUploader::LoadState() {
    _acked.clear();
    const fs::path path = _directory / kStateFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // nothing sent yet
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<Json> j = ParseJson(text, &error);
    const Json* acked = j && j->is_object() && j->contains("acked") ? &(*j)["acked"] : nullptr;
    if (!acked || !acked->is_object()) {
        // Sending the log again is safe: the collector drops what it already has.
        Log::Error("Analytics: {} is unreadable, every report is sent again", path.string());
        return;
    }
    // An entry whose value is not an unsigned number is passed over, so that run counts as unsent.
    for (const auto& [run, seq] : acked->items())
        if (seq.is_number_unsigned()) _acked[run] = seq.get<std::uint64_t>();
}

void AnalyticsUploader::SaveState() {
    Json acked = Json::object();
    for (const auto& [run, seq] : _acked) acked[run] = seq;
    const Json state = {{"acked", acked}};
    const fs::path path = _directory / kStateFile;
    const fs::path temp = _directory / (std::string(kStateFile) + ".tmp");
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << JsonText(state) << '\n';
        ok = static_cast<bool>(out.flush());
    }
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        if (!_stateWriteFailed)
            Log::Error(
                "Analytics: cannot keep what the collector took in {}; it may get those reports again",
                path.string());
        _stateWriteFailed = true;
        return;
    }
    _stateWriteFailed = false;
}

}  // namespace engine
