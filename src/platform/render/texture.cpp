/*
 * Keeps RGBA8 pixels in memory under an id that is not reused during the run, so that a backend
 * can key its own copy by it. Resize raises the version itself, while the destructor passes the id
 * to the release hook if one is set.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{0};
Texture::ReleaseHook g_releaseHook = nullptr;
}  // namespace

Texture::Texture() : _id(++g_nextTextureId) {}

Texture::Texture(int width, int height, glm::u8vec4 fill) : Texture() {
    Resize(width, height, fill);
}

Texture::~Texture() {
    if (g_releaseHook) g_releaseHook(_id);
}

void Texture::Resize(int width, int height, glm::u8vec4 fill) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _pixels.resize(static_cast<std::size_t>(_width) * _height * 4);
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
    MarkDirty();
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // Row-major, four bytes a pixel: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36.
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Leaves the version alone, so a run of writes needs one MarkDirty at its end to be uploaded
// again.
void Texture::SetPixel(int x, int y, glm::u8vec4 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

TexturePtr Texture::Create(int width, int height, glm::u8vec4 fill) {
    return std::make_shared<Texture>(width, height, fill);
}

const TexturePtr& Texture::White() {
    static const TexturePtr white = [] {
        auto t = Create(1, 1);
        t->Name = "White";
        t->filterLinear = false;
        return t;
    }();
    return white;
}

void Texture::SetReleaseHook(ReleaseHook hook) {
    g_releaseHook = hook;
}

}  // namespace engine
