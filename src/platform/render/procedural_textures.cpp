/*
 * Paints textures texel by texel from formulas, with no image files involved. The generators raise
 * sizes that are too small, create the texture, work out each colour as floats, store it through
 * ToBytes and mark the texture dirty once after the last texel. Their noise depends only on the
 * texel position, so equal arguments give equal images. ContactShadow and Particle are instead
 * built on the first call and shared by all callers afterwards.
 */
#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

glm::u8vec4 ToBytes(const glm::vec4& c) {
    // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128. Clamping first keeps the result
    // within a byte, as 1 gives 255.5 and is cut to 255.
    const glm::vec4 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g),
            static_cast<std::uint8_t>(k.b), static_cast<std::uint8_t>(k.a)};
}

// Small integer hash for repeatable noise.
float Hash(int x, int y) {
    // Unsigned arithmetic makes the overflow wrap in a defined way. The result runs from 0 to 1
    // inclusive.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

TexturePtr ProceduralTextures::GrassStripes(int size, int stripes, glm::vec4 light,
                                            glm::vec4 dark) {
    size = std::max(8, size);
    stripes = std::max(1, stripes);
    auto tex = Texture::Create(size, size);
    tex->Name = "GrassStripes";
    tex->wrapRepeat = true;
    tex->mipmaps = true;
    // Each stripe is a light and dark pair: size 256 with 2 stripes gives four bands of 64 texels.
    // The even number of bands puts a dark one last, next to the light one that starts the
    // following repeat.
    const float band = static_cast<float>(size) / static_cast<float>(stripes * 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int index = static_cast<int>(static_cast<float>(y) / band);
            // Soften the band edge over a couple of texels.
            const float within = std::fmod(static_cast<float>(y), band);
            const float edge = std::min(within, band - within);
            float t = (index % 2 == 0) ? 1.0f : 0.0f;
            // At the border itself t is 0.5. With bands of 64 texels, rows 63, 64 and 65 get about
            // 0.83, 0.5 and 0.17, and row 66 is fully dark.
            if (edge < 1.5f) t = glm::mix(0.5f, t, edge / 1.5f);
            glm::vec4 c = glm::mix(dark, light, t);
            // Blade noise: fine streaks along the mowing direction.
            const float n = Hash(x / 3, y) * 0.6f + Hash(x, y / 2) * 0.4f;
            // Scales the brightness by 0.93 to 1.05 and leaves alpha alone.
            c = glm::vec4(glm::vec3(c) * (0.93f + 0.12f * n), c.a);
            tex->SetPixel(x, y, ToBytes(c));
        }
    tex->MarkDirty();
    return tex;
}

TexturePtr ProceduralTextures::BallPattern(int width, int height, glm::vec4 panel,
                                           glm::vec4 patch) {
    width = std::max(16, width);
    height = std::max(8, height);
    auto tex = Texture::Create(width, height);
    tex->Name = "BallPattern";
    tex->wrapRepeat = true;
    tex->mipmaps = true;

    // Panel centres of the truncated icosahedron: the 12 icosahedron vertices (pentagons) and the
    // 20 face centres (hexagons). Every texel belongs to the nearest centre; seams run where two
    // centres are nearly equally near.
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::array<glm::vec3, 12> penta = {{{-1, phi, 0},
                                        {1, phi, 0},
                                        {-1, -phi, 0},
                                        {1, -phi, 0},
                                        {0, -1, phi},
                                        {0, 1, phi},
                                        {0, -1, -phi},
                                        {0, 1, -phi},
                                        {phi, 0, -1},
                                        {phi, 0, 1},
                                        {-phi, 0, -1},
                                        {-phi, 0, 1}}};
    // Unit length makes the dot products below cosines, so a larger one means a nearer centre.
    for (auto& p : penta) p = glm::normalize(p);
    std::vector<glm::vec3> hexa;
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c) {
                // The first two vertices are neighbours, with a cosine of about 0.447. Other pairs
                // give -0.447 or -1, so the small tolerance only absorbs rounding.
                const float edge = glm::dot(penta[0], penta[1]);  // neighbours' cosine
                auto near = [&](int i, int j) {
                    return glm::dot(penta[i], penta[j]) > edge - 1e-3f;
                };
                // Three mutual neighbours form one face of the icosahedron. As a < b < c, each of
                // the 20 faces is found once.
                if (near(a, b) && near(b, c) && near(a, c))
                    hexa.push_back(glm::normalize(penta[a] + penta[b] + penta[c]));
            }

    const float pi = glm::pi<float>();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Same mapping as the sphere primitive: u around Y, v from the top pole.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const float th = u * 2 * pi, ph = v * pi;
            const glm::vec3 d(std::sin(ph) * std::cos(th), std::cos(ph),
                              std::sin(ph) * std::sin(th));
            // Below any cosine, so the first two centres always replace these.
            float best = -2, second = -2;
            bool bestIsPenta = false;
            auto consider = [&](const glm::vec3& c, bool isPenta) {
                const float k = glm::dot(d, c);
                if (k > best) {
                    // The former best becomes the runner-up; without this the gap would be
                    // measured against the wrong centre.
                    second = best;
                    best = k;
                    bestIsPenta = isPenta;
                } else if (k > second) {
                    second = k;
                }
            };
            for (const auto& p : penta) consider(p, true);
            for (const auto& h : hexa) consider(h, false);
            glm::vec4 c = bestIsPenta ? patch : panel;
            // Seam: darken close to the border between two panels, with a soft edge.
            const float gap = best - second;
            // Full strength up to a gap of 0.004, half at 0.009 and none from 0.014 on. The next
            // line blends it in weakly on the dark patches and strongly on the light panels.
            const float seam = 1.0f - std::clamp((gap - 0.004f) / 0.01f, 0.0f, 1.0f);
            c = glm::mix(c, glm::vec4(0.35f, 0.35f, 0.38f, 1), seam * (bestIsPenta ? 0.2f : 0.7f));
            tex->SetPixel(x, y, ToBytes(c));
        }
    tex->MarkDirty();
    return tex;
}

TexturePtr ProceduralTextures::SoftDot(int size) {
    size = std::max(4, size);
    auto tex = Texture::Create(size, size);
    tex->Name = "SoftDot";
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre in units of the radius, taken at the middle of the texel so
            // the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f - r) / r;
            const float dy = (static_cast<float>(y) + 0.5f - r) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // The smoothstep curve flattens the falloff at both ends: a of 0.5 stays 0.5, while
            // 0.75 becomes about 0.84. Colour stays white even where alpha is 0, so filtering
            // brings no dark fringe; the corners lie beyond the radius and are fully transparent.
            tex->SetPixel(x, y, ToBytes({1, 1, 1, a * a * (3 - 2 * a)}));
        }
    tex->MarkDirty();
    return tex;
}

const TexturePtr& ProceduralTextures::ContactShadow() {
    // Dark core out to a third of the radius, then a long soft edge.
    static const TexturePtr tex = [] {
        const int size = 64;
        auto t = Texture::Create(size, size);
        t->Name = "ContactShadow";
        const float r = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - r) / r;
                const float dy = (static_cast<float>(y) + 0.5f - r) / r;
                // Dividing by 0.65 saturates the value up to 0.35 of the radius, which makes the
                // solid core. At 0.675 it is 0.5, and at the rim it reaches 0.
                const float a =
                    std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) / 0.65f, 0.0f, 1.0f);
                t->SetPixel(x, y, ToBytes({1, 1, 1, a * a * (3 - 2 * a)}));
            }
        t->MarkDirty();
        return t;
    }();
    return tex;
}

const TexturePtr& ProceduralTextures::Particle() {
    static const TexturePtr tex = [] {
        // SoftDot returns a fresh texture, so renaming it here affects no other dot.
        auto t = SoftDot(32);
        t->Name = "Particle";
        return t;
    }();
    return tex;
}

}  // namespace engine
