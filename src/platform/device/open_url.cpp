#include "platform/device/open_url.h"

#include <cctype>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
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
    return LaunchBrowser(address);
}

}  // namespace engine
