#pragma once
// The analytics log: report lines appended to "analytics.jsonl" in one folder, beside the store
// by default. At its size limit the file rotates ("analytics.jsonl" becomes "analytics.1.jsonl",
// that one "analytics.2.jsonl", ...) and the oldest beyond the kept number is deleted.
//
// Lines only ever go to the file whole, each batch with one write(), so a crash or a kill loses at
// most what was being written; a torn last line left by one is fenced off with a newline when the
// log is opened again, and reading skips it (and counts it) instead of failing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsLogLimits {
    // The active file rotates before a batch would take it past this size.
    std::uint64_t maxFileBytes = 1u << 20;
    // Files kept, the active one included.
    int keepFiles = 5;
};

class AnalyticsLog {
  public:
    // $XDG_DATA_HOME/mzfootball, else ~/.local/share/mzfootball (the store's folder).
    static std::filesystem::path DefaultDirectory();
    static constexpr const char* kFileName = "analytics.jsonl";

    // Opens (creating the folder and the file) for appending; on failure the log stays closed and
    // LastError says why. It writes no log lines itself (a writer thread may own it).
    explicit AnalyticsLog(std::filesystem::path directory, AnalyticsLogLimits limits = {});
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    bool IsOpen() const { return _fd >= 0; }
    const std::filesystem::path& Directory() const { return _directory; }
    // Appends whole lines (each ending in a newline) with one write, rotating first when needed.
    // False when they could not all be written; the caller keeps what is unwritten.
    bool Append(std::string_view lines, std::size_t* written = nullptr);

    // What went wrong last, as a log line.
    const std::string& LastError() const { return _lastError; }

    // The log files of a folder, oldest first (the active file last).
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& directory);

  private:
    // Opens (creating) the active file for appending and ends a torn last line; false, with the
    // reason in LastError() and the log left closed, when the file cannot be opened.
    bool Open();
    void Close();
    void Rotate();
    std::filesystem::path Numbered(int index) const;

    std::filesystem::path _directory;
    AnalyticsLogLimits _limits;
    int _fd = -1;
    std::uint64_t _size = 0;
    std::string _lastError;
};

struct AnalyticsLogLines {
    std::vector<std::string> lines;  // whole lines without their newline, oldest file first
    int tornLines = 0;               // a last line left unfinished by a kill
    int files = 0;
};

// Reads every log file of the folder; a missing folder reads as empty.
AnalyticsLogLines ReadAnalyticsLogLines(const std::filesystem::path& directory);

}  // namespace engine
