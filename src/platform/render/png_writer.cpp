#include "platform/render/png_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

std::string Reason(int code) {
    return std::generic_category().message(code);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "empty image";
        return false;
    }
    // The rename below replaces whatever stands at the path: only a regular file (or nothing) may.
    std::error_code ec;
    const auto standing = std::filesystem::symlink_status(path, ec);
    if (!ec && std::filesystem::exists(standing) && !std::filesystem::is_regular_file(standing)) {
        error = "cannot write " + path + ": something other than a regular file is there";
        return false;
    }
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4) ||
        png.empty()) {
        error = "cannot encode the image";
        return false;
    }
    // Written to a new file of our own next to the target first and moved over it, so a failed
    // write never leaves half a file.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    std::size_t written = 0;
    int failure = 0;
    while (written < png.size()) {
        const ssize_t n = write(fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (fchmod(fd, 0644) != 0 && !failure) failure = errno;
    if (close(fd) != 0 && !failure) failure = errno;
    if (!failure) {
        std::filesystem::rename(temp, path, ec);
        if (!ec) return true;
        error = "cannot write " + path + ": " + ec.message();
    } else {
        error = "cannot write " + path + ": " + Reason(failure);
    }
    std::filesystem::remove(temp, ec);
    return false;
}

}  // namespace engine
