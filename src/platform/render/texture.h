#pragma once
// A CPU-side RGBA8 image (row 0 is the top row). The GPU backend uploads it on first use and again
// whenever its version moves on, so code that edits Pixels() calls MarkDirty() afterwards.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
  public:
    Texture();
    Texture(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width * Height * 4 bytes, RGBA, rows top to bottom.
    std::vector<std::uint8_t>& Pixels() { return _pixels; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Resizes and fills; marks the texture dirty.
    void Resize(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 color);  // out-of-range writes are ignored

    // Tells the backend to upload again.
    void MarkDirty() { ++_version; }
    std::uint64_t Version() const { return _version; }
    // Run-unique id the backend keys its uploads by.
    std::uint64_t Id() const { return _id; }

    bool filterLinear = true;
    bool wrapRepeat = false;
    // Generates mipmaps on upload (for tiled world textures seen at a grazing angle).
    bool mipmaps = false;
    std::string Name;

    static TexturePtr Create(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
    // A shared 1x1 white texture (the neutral base map).
    static const TexturePtr& White();

    // The GPU backend hooks this to free its copy when a texture goes away.
    using ReleaseHook = void (*)(std::uint64_t id);
    static void SetReleaseHook(ReleaseHook hook);

  private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    std::uint64_t _id = 0;
};

}  // namespace engine
