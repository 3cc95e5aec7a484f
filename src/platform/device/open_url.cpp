#include "platform/device/open_url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"

extern char** environ;

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(var);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // control characters and spaces
    // A host must follow the scheme: "https://" alone or "https:///path" open nothing sensible.
    const auto rest = url.substr(schemeLength);
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // The address may hold control characters; quote it escaped so the log stays one line.
        std::string shown;
        for (unsigned char c : url) {
            if (c < 0x20 || c == 0x7f)
                shown += fmt::format("\\x{:02x}", c);
            else
                shown += static_cast<char>(c);
        }
        Log::Error("Refusing to open \"{}\": only http and https addresses are opened", shown);
        return false;
    }
    const std::string address(url);
    if (Engine::HasCurrent() && Engine::Current().Headless()) {
        Log::Info("Running headless: not opening {}", address);
        return false;
    }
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
        Log::Error("Could not open {}: starting xdg-open failed ({})", address, std::strerror(rc));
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
