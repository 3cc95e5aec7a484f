// Opening a page on the desktop: the desktop's opener (xdg-open), started without a shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/environment.h"
#include "platform/core/log.h"
#include "platform/device/open_url.h"

extern char** environ;

namespace engine {

namespace {

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (!EnvironmentValue(var).empty()) return true;
    return false;
}

}  // namespace

bool LaunchBrowser(const std::string& address) {
    if (!HasDisplay()) {
        Log::Info("No display: not opening {}", address);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error("Could not open {}: starting xdg-open failed ({})", address,
                   std::generic_category().message(rc));
        return false;
    }
    // The opener may live as long as the browser it hands over to; reap it off the main thread so
    // it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    Log::Info("Opening {}", address);
    return true;
}

}  // namespace engine
