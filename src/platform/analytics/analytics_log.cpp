#include "platform/analytics/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/data_folder.h"

namespace engine {

namespace fs = std::filesystem;

fs::path AnalyticsLog::DefaultDirectory() {
    return DataFolder();
}

AnalyticsLog::AnalyticsLog(fs::path directory, AnalyticsLogLimits limits)
    : _directory(std::move(directory)), _limits(limits) {
    // Rotate counts down from keepFiles - 1, so 0 would make it work on index -1.
    if (_limits.keepFiles < 1) _limits.keepFiles = 1;
    Open();
}

AnalyticsLog::~AnalyticsLog() {
    Close();
}

fs::path AnalyticsLog::Numbered(int index) const {
    if (index == 0) return _directory / kFileName;
    return _directory / ("analytics." + std::to_string(index) + ".jsonl");
}

namespace {

// Writes all of it, across partial writes and interruptions; the bytes written.
std::size_t WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

bool AnalyticsLog::Open() {
    std::error_code ec;
    fs::create_directories(_directory, ec);
    const fs::path path = Numbered(0);
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) {
        _lastError = fmt::format("Analytics: cannot open the log {}: {}", path.string(),
                                 std::generic_category().message(errno));
        return false;
    }
    struct stat st {};
    _size = ::fstat(_fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // A run that was killed mid-line left a torn line: end it, so the next line stands on its own.
    if (_size > 0) {
        char last = '\n';
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            if (::pread(reader, &last, 1, static_cast<off_t>(_size - 1)) != 1) last = '\n';
            ::close(reader);
        }
        if (last != '\n' && WriteAll(_fd, "\n") == 1) ++_size;
    }
    return true;
}

void AnalyticsLog::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

void AnalyticsLog::Rotate() {
    Close();
    std::error_code ec;
    fs::remove(Numbered(_limits.keepFiles - 1), ec);
    for (int i = _limits.keepFiles - 2; i >= 0; --i) {
        if (fs::exists(Numbered(i), ec)) fs::rename(Numbered(i), Numbered(i + 1), ec);
        if (ec)
            _lastError = fmt::format("Analytics: cannot rotate the log {}: {}",
                                     Numbered(i).string(), ec.message());
    }
    // With a single kept file the old lines simply go.
    if (_limits.keepFiles == 1) fs::remove(Numbered(0), ec);
    Open();
}

bool AnalyticsLog::Append(std::string_view lines, std::size_t* written) {
    if (written) *written = 0;
    if (lines.empty()) return true;
    if (_fd < 0 && !Open()) return false;
    if (_size > 0 && _size + lines.size() > _limits.maxFileBytes) Rotate();
    if (_fd < 0) return false;
    std::size_t done = WriteAll(_fd, lines);
    _size += done;
    if (done < lines.size()) {
        const int err = errno;
        // Keep only whole lines counted as written: the caller retries from the torn one, and the
        // next open fences the torn part off.
        const std::size_t whole = lines.substr(0, done).rfind('\n');
        done = whole == std::string_view::npos ? 0 : whole + 1;
        if (written) *written = done;
        _lastError = fmt::format("Analytics: cannot write the log {}: {}", Numbered(0).string(),
                                 std::generic_category().message(err));
        Close();
        return false;
    }
    if (written) *written = done;
    return true;
}

std::vector<fs::path> AnalyticsLog::Files(const fs::path& directory) {
    std::vector<std::pair<int, fs::path>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == kFileName) {
            found.emplace_back(0, entry.path());
            continue;
        }
        // analytics.<N>.jsonl
        constexpr std::string_view prefix = "analytics.", suffix = ".jsonl";
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        const std::string digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        found.emplace_back(std::stoi(digits), entry.path());
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> files;
    files.reserve(found.size());
    for (auto& [index, path] : found) files.push_back(std::move(path));
    return files;
}

AnalyticsLogLines ReadAnalyticsLogLines(const fs::path& directory) {
    AnalyticsLogLines out;
    for (const fs::path& file : AnalyticsLog::Files(directory)) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        ++out.files;
        std::string line;
        while (std::getline(in, line)) {
            // getline at the end of the file without a newline: a line torn by a kill.
            const bool whole = !in.eof();
            if (line.empty() && whole) continue;
            if (whole)
                out.lines.push_back(std::move(line));
            else
                ++out.tornLines;
        }
    }
    return out;
}

}  // namespace engine
