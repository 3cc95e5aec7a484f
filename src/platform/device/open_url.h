#pragma once
// Opening a web page (the privacy policy) in the system browser. The address goes to the desktop's
// opener as a single argument, never through a shell, and only web addresses are accepted.

#include <string>
#include <string_view>

namespace engine {

// True for an http:// or https:// address with a host and no control characters or spaces.
bool IsOpenableUrl(std::string_view url);

// Starts the system browser on `url`. Refused addresses get an error line; without a display (or
// when the engine runs headless) a plain line is written and nothing starts. Returns whether the
// browser launch started.
bool OpenUrl(std::string_view url);
// Hands a checked address to the system's browser (a new tab in the page's own browser); false,
// with a line saying why, when nothing was started. OpenUrl's part that differs per platform.
bool LaunchBrowser(const std::string& address);

}  // namespace engine
