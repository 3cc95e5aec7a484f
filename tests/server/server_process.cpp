#include "server/server_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace mz::server::testing {

namespace fs = std::filesystem;

namespace {

// The read ends belong to the caller, who must close them. err stays -1 when stderr is not
// captured, and the child then writes to the test's own stderr.
struct Spawned {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

Spawned Spawn(const std::vector<std::string>& argv, bool captureErr) {
    int outPipe[2];
    int errPipe[2] = {-1, -1};
    if (pipe(outPipe) != 0) return {};
    if (captureErr && pipe(errPipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, outPipe[1]);
    if (captureErr) {
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, errPipe[0]);
        posix_spawn_file_actions_addclose(&actions, errPipe[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Spawned s;
    if (posix_spawnp(&s.pid, args[0], &actions, nullptr, args.data(), environ) != 0) s.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    if (captureErr) close(errPipe[1]);
    s.out = outPipe[0];
    s.err = errPipe[0];
    return s;
}

// Takes over fd and closes it; returns once no process holds the write end any more.
std::string ReadAll(int fd) {
    std::string text;
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) text.append(buffer.data(), n);
    close(fd);
    return text;
}

// Reaps the child. A death by signal is reported the way shells do it, so SIGKILL (9) gives 137.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// Runs a command as `user` when given (through runuser), to its end.
CommandResult Run(std::vector<std::string> argv, const std::string& user = {}) {
    if (!user.empty()) argv.insert(argv.begin(), {"runuser", "-u", user, "--"});
    Spawned s = Spawn(argv, true);
    CommandResult r;
    if (s.pid < 0) {
        r.err = "cannot start " + argv[0];
        return r;
    }
    // Drain stderr beside stdout so neither pipe fills.
    std::string err;
    std::thread errReader([&] { err = ReadAll(s.err); });
    r.out = ReadAll(s.out);
    errReader.join();
    r.err = err;
    // Waiting comes after reading: a child blocked on a full pipe would never exit.
    r.exitCode = Wait(s.pid);
    return r;
}

}  // namespace

CommandResult RunLeaderboard(const std::vector<std::string>& args) {
    std::vector<std::string> argv{MZ_SERVER_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv);
}

CommandResult RunLeaderboardFor(int seconds, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"timeout", "-s", "TERM", std::to_string(seconds), MZ_SERVER_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv);
}

// Port 0 lets the system choose a free port, which is then read back from the ready line. The
// constructor blocks until that line or the end of the output.
ServerProcess::ServerProcess(std::vector<std::string> args) {
    std::vector<std::string> argv{MZ_SERVER_EXE, "serve", "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    Spawned s = Spawn(argv, false);
    if (s.pid < 0) return;
    _pid = s.pid;
    // The ready line; anything else (or the end of the output) means the start failed.
    std::string line;
    char c;
    while (read(s.out, &c, 1) == 1 && c != '\n') line.push_back(c);
    close(s.out);
    const std::string prefix = "listening on ";
    // Leaves _port at 0, so Ready is false, but keeps _pid so that the destructor still stops the
    // child.
    if (line.rfind(prefix, 0) != 0) return;
    _url = line.substr(prefix.size());
    auto colon = _url.rfind(':');
    if (colon != std::string::npos) _port = std::atoi(_url.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() {
    if (_pid > 0) Stop();
}

void ServerProcess::Signal(int signal) const {
    if (_pid > 0) kill(_pid, signal);
}

int ServerProcess::Stop() {
    if (_pid <= 0) return -1;
    kill(_pid, SIGTERM);
    int code = Wait(_pid);
    // Cleared so that a second Stop or the destructor cannot signal a pid the system has since
    // reused.
    _pid = -1;
    _port = 0;
    return code;
}

void ServerProcess::Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    // The wait ensures the process is gone before a caller restarts on the same store.
    Wait(_pid);
    _pid = -1;
    _port = 0;
}

TempPostgres* TempPostgres::Shared() {
    static std::unique_ptr<TempPostgres> shared;
    static std::string failure;
    // A failure is remembered, so later tests fail at once with the same message instead of trying
    // again.
    if (!shared && failure.empty()) {
        auto pg = std::unique_ptr<TempPostgres>(new TempPostgres());
        if (pg->Start(&failure))
            shared = std::move(pg);
        else if (failure.empty())
            failure = "unknown error";
    }
    if (!shared) ADD_FAILURE() << "PostgreSQL could not be started: " << failure;
    return shared.get();
}

bool TempPostgres::Start(std::string* error) {
    for (const auto& entry : fs::directory_iterator(
             "/usr/lib/postgresql", fs::directory_options::skip_permission_denied)) {
        if (fs::exists(entry.path() / "bin" / "initdb")) _binDir = (entry.path() / "bin").string();
    }
    if (_binDir.empty()) {
        *error = "no initdb under /usr/lib/postgresql (is the postgresql package installed?)";
        return false;
    }
    // Under /tmp whatever TMPDIR says: the postgres user must reach it, and the socket's path
    // must stay short.
    std::string pattern = "/tmp/mzpg.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        *error = "cannot make a temporary directory";
        return false;
    }
    _dir = pattern;
    std::string user;
    if (geteuid() == 0) {
        // PostgreSQL refuses to run as root: the cluster belongs to its system user.
        user = "postgres";
        passwd* pw = getpwnam(user.c_str());
        if (!pw) {
            *error = "no postgres system user";
            return false;
        }
        if (chown(_dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = "cannot hand the temporary directory to postgres";
            return false;
        }
    }
    std::string data = (_dir / "data").string();
    auto init =
        Run({_binDir + "/initdb", "-D", data, "-A", "trust", "-U", "mz", "-E", "UTF8", "--no-sync"},
            user);
    if (init.exitCode != 0) {
        *error = "initdb failed: " + init.err;
        return false;
    }
    std::string options = "-k " + _dir.string() + " -c listen_addresses= -p 5432";
    auto start = Run({_binDir + "/pg_ctl", "-D", data, "-o", options, "-l", (_dir / "log").string(),
                      "-w", "-t", "60", "start"},
                     user);
    if (start.exitCode != 0) {
        std::ifstream log(_dir / "log");
        std::stringstream text;
        text << log.rdbuf();
        *error = "pg_ctl start failed: " + start.err + text.str();
        return false;
    }
    _started = true;
    _connection = "host=" + _dir.string() + " port=5432 user=mz dbname=postgres";
    return true;
}

TempPostgres::~TempPostgres() {
    if (_started) {
        // An immediate stop skips the orderly shutdown, as the data is deleted next; -w waits so
        // that the files are no longer in use.
        Run({_binDir + "/pg_ctl", "-D", (_dir / "data").string(), "-m", "immediate", "-w", "stop"},
            geteuid() == 0 ? "postgres" : "");
    }
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (!_dir.empty()) fs::remove_all(_dir, ec);
}

}  // namespace mz::server::testing
