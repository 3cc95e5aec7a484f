#pragma once
// Runs the real leaderboard server for tests: as a child process on a free loopback port, over
// SQLite in a temporary file or over a PostgreSQL cluster started from a temporary directory.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace mz::server::testing {

using mztest::TempDir;

// A throw-away PostgreSQL cluster listening on a Unix socket only. Started as the `postgres`
// system user when the tests run as root (PostgreSQL refuses root). Fails the test when it
// cannot start.
class TempPostgres {
  public:
    // The cluster of this test process, started on first use; nullptr (with a test failure
    // already reported) when it could not start.
    static TempPostgres* Shared();
    ~TempPostgres();
    const std::string& ConnectionString() const { return _connection; }

  private:
    TempPostgres() = default;
    bool Start(std::string* error);
    std::filesystem::path _dir;
    std::string _binDir;
    std::string _connection;
    bool _started = false;
};

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `mzleaderboard args...` to its end.
CommandResult RunLeaderboard(const std::vector<std::string>& args);
// Runs `mzleaderboard args...` and stops it with SIGTERM after `seconds` (a server's start lines).
CommandResult RunLeaderboardFor(int seconds, const std::vector<std::string>& args);

// `mzleaderboard serve --port 0 args...`, up once it has printed its ready line.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Ready() const { return _port > 0; }
    int Port() const { return _port; }
    const std::string& Url() const { return _url; }

    pid_t Pid() const { return _pid; }
    // Sends a signal without waiting (SIGHUP: reload the certificate).
    void Signal(int signal) const;
    // SIGTERM and wait; the exit status.
    int Stop();
    // SIGKILL and wait, at once.
    void Kill();

  private:
    pid_t _pid = -1;
    int _port = 0;
    std::string _url;
};

}  // namespace mz::server::testing
