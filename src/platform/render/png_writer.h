#pragma once
// PNG files from RGBA8 pixels (top row first).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes the image to `path` through a temporary file moved over it. On failure (an empty image,
// something other than a file at `path`, the disk) returns false with the reason in `error`, logs
// nothing (the caller does), and leaves whatever was at `path` as it was.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
